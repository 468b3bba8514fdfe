// The loader of registry files and the helpers every importer reads with.
#include "import/extracts/ExtractXml.h"
#include "platform/Cp1251.h"
#include "testsupport.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(ExtractXml, LoadsUtf8AndWindows1251AndDropsBlankTextAndComments) {
    pugi::xml_document doc;
    ASSERT_TRUE(
        ЗагрузитьXML(doc, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\n  <!-- c -->\n  <б>да</б></a>")
            .ok());
    EXPECT_STREQ(doc.document_element().first_child().name(), "б");

    const QByteArray cp = QByteArray("<?xml version=\"1.0\" encoding=\"windows-1251\"?><KP_OKS><Name>") +
                          cp1251::encode(QStringLiteral("Дом № 1")) + "</Name></KP_OKS>";
    ASSERT_TRUE(ЗагрузитьXML(doc, cp).ok());
    EXPECT_EQ(ТекстУзла(ДочернийЭлемент(doc.document_element(), "Name")), "Дом № 1");
}

TEST(ExtractXml, MalformedInputFailsWithTheParsersCodeAndAPlace) {
    struct Case {
        QByteArray bytes;
        int code;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"", pugi::status_no_document_element, "нет корневого элемента"},
        {"<a><b></a>", pugi::status_end_element_mismatch, "Строка 1, позиция"},
        {"<a>\n<b>\n", pugi::status_end_element_mismatch, "Строка 2"},
        {"\x01\x02\xff\xfe\x00garbage", 0, ""},
        {"not xml at all", pugi::status_no_document_element, ""},
        {"<?xml version=\"1.0\" encoding=\"koi8-r\"?><a/>", pugi::status_bad_pi, "koi8-r"},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        const ЗагрузкаXML r = ЗагрузитьXML(doc, c.bytes);
        EXPECT_FALSE(r.ok()) << c.bytes.toHex().constData();
        if (c.code) EXPECT_EQ(r.Код, c.code) << c.bytes.constData();
        EXPECT_TRUE(r.Причина.contains(QString::fromUtf8(c.reasonPart))) << r.Причина.toStdString();
        EXPECT_FALSE(doc.document_element());
    }
    pugi::xml_document doc;
    EXPECT_FALSE(ЗагрузитьФайлXML(doc, testsupport::home() + "/missing.xml").ok());
}

TEST(ExtractXml, AFileWithAByteOrderMarkIsReadLikeOneWithout) {
    // The register's own files begin with the UTF-8 mark; a mark before a
    // windows-1251 declaration still leads to the transcoding.
    const QByteArray bom = "\xEF\xBB\xBF";
    struct Case {
        QByteArray bytes;
        const char* text;
    };
    const Case cases[] = {
        {bom + "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a><б>да</б></a>", "да"},
        {bom + "<a><б>да</б></a>", "да"},
        {bom + "<?xml version=\"1.0\" encoding=\"windows-1251\"?><a><б>" +
             cp1251::encode(QStringLiteral("нет")) + "</б></a>",
         "нет"},
    };
    for (const Case& c : cases) {
        const QString path = testsupport::home() + "/bom.xml";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        pugi::xml_document doc;
        ASSERT_TRUE(ЗагрузитьФайлXML(doc, path).ok()) << c.bytes.constData();
        EXPECT_STREQ(doc.document_element().name(), "a");
        EXPECT_EQ(ТекстУзла(doc.document_element()), QString::fromUtf8(c.text));
    }
}

TEST(ExtractXml, DeepNestingIsLoadedAndWalkedWithoutRecursion) {
    const QByteArray xml = testsupport::nested("<a>", "<OMSPoints>x</OMSPoints>", "</a>", testsupport::kDeep);
    pugi::xml_document doc;
    ASSERT_TRUE(ЗагрузитьXML(doc, xml).ok());
    EXPECT_TRUE(ПервыйЭлемент(doc, {"a", "OMSPoints"}));
    EXPECT_FALSE(ПервыйЭлемент(doc, {"b", "OMSPoints"}));
    EXPECT_EQ(ТекстУзла(doc.document_element()), "x");
}

TEST(ExtractXml, NumbersAreReadFromTheStartWithAPointOnly) {
    const std::pair<const char*, double> cases[] = {
        {"1234.56", 1234.56},
        {"1234,56", 1234},
        {" 1 2.5 ", 12.5},
        {"-7", -7},
        {"+3e2", 300},
        {"abc", 0},
        {"", 0},
        {"1e999", 0},
        {"&H1F", 31},
        {"-", 0},
        {".", 0},
        {"-.5", -0.5},
        {"12.", 12},
        {"1.2.3", 1.2},
        {"0012.50", 12.5},
        {"7-1", 7},
        {"00000000000000000000000000000000000000000000000000000000000000000001.5", 1.5},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(ЗначениеЧислаUtf8(text), expected) << text;
}

TEST(ExtractXml, PathStepsMatchLocalNames) {
    pugi::xml_document doc;
    ASSERT_TRUE(ЗагрузитьXML(doc, "<r xmlns:p=\"u\"><p:Cadastral_Blocks><Cadastral_Block><p:OMSPoints/>"
                                  "</Cadastral_Block></p:Cadastral_Blocks></r>")
                    .ok());
    EXPECT_STREQ(ПервыйЭлемент(doc, {"Cadastral_Blocks", "Cadastral_Block", "OMSPoints"}).name(),
                 "p:OMSPoints");
    EXPECT_FALSE(ПервыйЭлемент(doc, {"Cadastral_Block", "Cadastral_Blocks", "OMSPoints"}));
}
