#include "address/AddressConvert.h"
#include "core/DocumentState.h"
#include "definitions/Definitions.h"

#include <gtest/gtest.h>

namespace {
void loadDefinitions() {
    static bool loaded = false;
    if (loaded) return;
    ВерсияДокумента = 6;
    ЗагрузитьОписаниеПолей();
    ПрименитьВерсиюОписаний();
    loaded = true;
}
} // namespace

TEST(AddressConvert, PartsToXmlAndBack) {
    loadDefinitions();
    // KLADR, OKATO, index, region, district, city, locality, street, house, korpus, flat, building, …
    QStringList in(16);
    in[0] = "7700000000000";
    in[1] = "45286575000";
    in[2] = "101000";
    in[3] = "Москва г";
    in[7] = "Тверская ул";
    in[8] = "7 д";
    in[10] = "12 кв";
    in[14] = " & \"примечание\"";
    QString text = in.join('\'');
    СобратьАдресXML(text, true);
    EXPECT_TRUE(text.startsWith("<Address><OKATO>45286575000</OKATO><KLADR>7700000000000</KLADR><OKTMO/>"
                                "<PostalCode>101000</PostalCode><RussianFederation>Российская Федерация"
                                "</RussianFederation><Region>77!Москва г</Region>"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("<Street Name=\"Тверская\" Type=\"ул\"/>"));
    EXPECT_TRUE(text.contains("<Level1 Type=\"д\" Value=\"7\"/>"));
    EXPECT_TRUE(text.contains("<Apartment Type=\"кв\" Value=\"12\"/>"));
    EXPECT_TRUE(text.contains("<Note> &amp; \"примечание\"</Note>")) << "texts are escaped";
    EXPECT_FALSE(text.contains("<District")) << "empty parts leave no element";

    СобратьАдресXML(text, false);
    const QStringList parts = text.split('\'');
    ASSERT_EQ(parts.size(), 16);
    EXPECT_EQ(parts[0], "7700000000000");
    EXPECT_EQ(parts[3], "Москва г");
    EXPECT_EQ(parts[7], "Тверская ул");
    EXPECT_EQ(parts[8], "7 д");
    EXPECT_EQ(parts[14], " & \"примечание\"");
}

TEST(AddressConvert, RegionCodesAndEmptyValues) {
    loadDefinitions();
    QString xml = "<Address><Region>01</Region></Address>";
    СобратьАдресXML(xml, false);
    EXPECT_EQ(xml.split('\'')[3], НайтиВКлассификатореТекст("01", "dRegionsRF"));
    xml = "<Address><Region>99</Region></Address>";
    СобратьАдресXML(xml, false);
    EXPECT_EQ(xml.split('\'')[3], "");
    QString blank = " '' ' ";
    СобратьАдресXML(blank, true);
    EXPECT_EQ(blank, "");
    QString broken = "<Address><Region>";
    СобратьАдресXML(broken, false);
    EXPECT_EQ(broken, QString(15, '\''));
}
