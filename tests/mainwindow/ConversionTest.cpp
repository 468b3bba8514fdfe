/*
 * Tests that converting a document between format versions moves values from older fields into
 * their newer forms and back again. Each test builds a blank document of one version, fills fields
 * by key with set, and calls преобразоватьДокументИзВерсии with the version the data is taken to
 * come from. It then reads the results by key with get, or from grid cells. Every helper forms a
 * field id as (copy - 1) * 1000 plus the key's number from НомерЗакладки, so copy 1 uses the key's
 * number alone and copy 2 adds 1000.
 */
#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Settings.h"
#include "platform/TabStrip.h"
#include "FormFixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// A blank document of the target version whose hidden legacy fields the test fills
// as the reader would from a file of an older version.
class Conversion : public ::testing::Test {
protected:
    void SetUp() override {
        загрузитьОписанияОдинРаз();
        // The setting is stored as "0" before the form is made, so every Form1 starts from the
        // same stored value.
        settings::save("User", "QNewPart", "0");
        form = std::make_unique<Form1>();
    }
    void build(int version, QStringList addSections = {}) { построитьДокумент(*form, version, addSections); }
    QString get(const QString& key, int copy = 1) { return form->ЗначениеПоля((copy - 1) * 1000 + НомерЗакладки(key)); }
    void set(const QString& key, const QString& v, int copy = 1) {
        // A fatal assertion here returns only from this helper, and the failure prints the key. A
        // key that is unknown to the built version gives a negative number, and without the check
        // that number would become a wrong field id.
        ASSERT_GE(НомерЗакладки(key), 0) << key.toStdString();
        form->УстановитьЗначениеПоля((copy - 1) * 1000 + НомерЗакладки(key), v);
    }
    FlexGrid* grid(const QString& key, int copy = 1) {
        // qobject_cast gives null when the control is not a FlexGrid, which is why the tests
        // assert on the pointer before using it.
        return qobject_cast<FlexGrid*>(form->Элемент((copy - 1) * 1000 + НомерЗакладки(key), 0).control);
    }
    std::unique_ptr<Form1> form;
};

} // namespace

// The full name is split on spaces into family, first and patronymic names, and the SNILS value
// appears twice inside GroupSnils. In the second case the upper-case type still selects
// Organization. The name is escaped as &amp;, &lt; and &gt; with its quotes kept, and the number
// becomes the INN.
TEST_F(Conversion, CustomerOfVersion02BecomesClientsXml) {
    build(3);
    set("ЗакТип", "Физическое лицо");
    set("ЗакНаим", "Иванов Пётр Сергеевич");
    set("ЗакСНИЛС", "112-233-445 95");
    form->преобразоватьДокументИзВерсии(2);
    EXPECT_EQ(get("ТЛЗаказчикXML"),
              "<Clients><Person><FamilyName>Иванов</FamilyName><FirstName>Пётр</FirstName><Patronymic>Сергеевич"
              "</Patronymic><GroupSnils><XMLTextNode>Да</XMLTextNode><SNILS>112-233-445 95</SNILS><XMLText>"
              "112-233-445 95</XMLText></GroupSnils></Person></Clients>");

    build(3);
    set("ЗакТип", "ЮРИДИЧЕСКОЕ ЛИЦО");
    set("ЗакНаим", "ООО \"Рога & Копыта\" <филиал>");
    set("ЗакСНИЛС", "7701");
    form->преобразоватьДокументИзВерсии(2);
    EXPECT_EQ(get("ТЛЗаказчикXML"),
              "<Clients><Organization><XMLText>2</XMLText><Name>ООО \"Рога &amp; Копыта\" &lt;филиал&gt;</Name>"
              "<INN>7701</INN></Organization></Clients>");
}

// INN and OGRN are joined with ", " into ЗакСНИЛС. For the person, the empty FirstName is left out
// of the joined name. Because XMLTextNode is "Нет", ЗакСНИЛС keeps "прежний".
TEST_F(Conversion, CustomerBackIntoVersion02) {
    build(2);
    set("ТЛЗаказчикXML", "<Clients><Organization><XMLText>2</XMLText><Name>ООО Ромашка</Name><INN>7701</INN>"
                         "<OGRN>1027</OGRN></Organization></Clients>");
    form->преобразоватьДокументИзВерсии(6);
    EXPECT_EQ(get("ЗакТип"), "Юридическое лицо");
    EXPECT_EQ(get("ЗакНаим"), "ООО Ромашка");
    EXPECT_EQ(get("ЗакСНИЛС"), "7701, 1027");

    set("ЗакСНИЛС", "прежний");
    set("ТЛЗаказчикXML", "<Clients><Person><FamilyName>Иванов</FamilyName><FirstName></FirstName><Patronymic>"
                         "Сергеевич</Patronymic><GroupSnils><XMLTextNode>Нет</XMLTextNode><SNILS>1</SNILS>"
                         "</GroupSnils></Person></Clients>");
    form->преобразоватьДокументИзВерсии(6);
    EXPECT_EQ(get("ЗакТип"), "Физическое лицо");
    EXPECT_EQ(get("ЗакНаим"), "Иванов Сергеевич");
    EXPECT_EQ(get("ЗакСНИЛС"), "прежний");
}

// The area row becomes row 1 of ДХарОснТабл, holding the kind code text and the value 120. The
// plan kinds are mapped in both directions, and "План этажа", which has no mapping, stays
// unchanged.
TEST_F(Conversion, MainCharacteristicAndPlanKindsBothWays) {
    build(6, {"Декларация", "План"});
    set("ДХарОсн", "площадь (кв. м)");
    set("ДПлощадь", "120");
    set("ВидПлана", "План здания");
    form->преобразоватьДокументИзВерсии(3);
    FlexGrid* g = grid("ДХарОснТабл");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->TextMatrix(1, 1), "05 - Площадь");
    EXPECT_EQ(g->TextMatrix(1, 2), "120");
    EXPECT_EQ(get("ВидПлана"), "План объекта недвижимости");

    build(3, {"Декларация", "План"});
    set("ДХарОсн", "Глубина залегания");
    set("ВидПлана", "План части объекта недвижимости");
    form->преобразоватьДокументИзВерсии(6);
    EXPECT_EQ(get("ДХарОсн"), "глубина (глубина залегания) (м)");
    EXPECT_EQ(get("ВидПлана"), "План части здания");
    set("ВидПлана", "План этажа");
    form->преобразоватьДокументИзВерсии(6);
    EXPECT_EQ(get("ВидПлана"), "План этажа");
}

// Only the element name AppliedFilePDF changes, while the attributes and child content are kept.
// The final conversion writes "-" into row 2 if that row exists, otherwise into row 1, and checks
// only that the call returns.
TEST_F(Conversion, AppliedFilesAreRenamedKeepingContent) {
    build(6);
    FlexGrid* g = grid("ИДДокументы");
    ASSERT_TRUE(g);
    const int last = g->Cols() - 1;
    g->setTextMatrix(1, last, "<Document><AppliedFilePDF Name=\"a.pdf\" Kind=\"1\"><Part>x</Part></AppliedFilePDF>"
                              "<AppliedFilePDF Name=\"b.pdf\"/></Document>");
    form->преобразоватьДокументИзВерсии(6);
    EXPECT_EQ(g->TextMatrix(1, last), "<Document><AppliedFile Name=\"a.pdf\" Kind=\"1\"><Part>x</Part></AppliedFile>"
                                      "<AppliedFile Name=\"b.pdf\"/></Document>");
    g->setTextMatrix(2 < g->Rows() ? 2 : 1, last, "-");
    form->преобразоватьДокументИзВерсии(6);
}

// Converting from version 6 leaves a filled table unchanged. Converting from version 3 copies
// ХАдресЗд into column 1, and with ХКадАдресГал set to "Да", column 2 gets the description text.
TEST_F(Conversion, AddressTableOnlyFromLegacyFieldsAndNeverEmptiesData) {
    build(6, {"Характеристики"});
    FlexGrid* g = grid("ХАдресЗдТабл");
    ASSERT_TRUE(g);
    g->setTextMatrix(1, 1, "Москва, ул. Тверская, 7");
    // A version-06 file kept its address in the table already.
    form->преобразоватьДокументИзВерсии(6);
    EXPECT_EQ(g->TextMatrix(1, 1), "Москва, ул. Тверская, 7");
    // A version-03 file kept it in the single fields.
    set("ХАдресЗд", "Москва, ул. Новая, 1");
    set("ХКадАдресГал", "Да");
    form->преобразоватьДокументИзВерсии(3);
    EXPECT_EQ(g->TextMatrix(1, 1), "Москва, ул. Новая, 1");
    EXPECT_EQ(g->TextMatrix(1, 2), "Описание местоположения объекта недвижимости");
}

// For 2017 the zone is copied into МЗСистКоорд. RN and DateReg are renamed and reordered to
// RegNumber and RegDate, and Mail becomes Email placed after Location.
TEST_F(Conversion, Version2017ZoneAndOrganisation) {
    build(6, {"Местоположение"});
    set("МЗЗона", "МСК-77");
    set("ТЛЗаказчикXML", "<Clients><Organization><Name>А</Name><DateReg>2001-01-01</DateReg><RN>12</RN><Mail>a@b.ru"
                         "</Mail><Location>x</Location></Organization></Clients>");
    form->преобразоватьДокументИзВерсии(2017);
    EXPECT_EQ(get("МЗСистКоорд"), "МСК-77");
    EXPECT_EQ(get("ТЛЗаказчикXML"), "<Clients><Organization><Name>А</Name><RegNumber>12</RegNumber><RegDate>"
                                    "2001-01-01</RegDate><Location>x</Location><Email>a@b.ru</Email></Organization>"
                                    "</Clients>");
}

// The list is split on commas and the "-" item is dropped, so the third item lands in row 2 with
// its leading space. Column 0 of that row numbers it as 2.
TEST_F(Conversion, QuartersIntoRows) {
    build(3, {"Характеристики"});
    set("ХКадКвартал", "77:01:0001001, -, 77:01:0001002");
    form->преобразоватьДокументИзВерсии(2);
    FlexGrid* g = grid("ХКадКварталТабл");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->TextMatrix(1, 1), "77:01:0001001");
    EXPECT_EQ(g->TextMatrix(2, 1), " 77:01:0001002");
    EXPECT_EQ(g->TextMatrix(2, 0), "2");
}
