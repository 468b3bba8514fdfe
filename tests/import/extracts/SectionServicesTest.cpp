// Whether a section copy holds entered data, and reference texts by code.
#include "import/extracts/SectionServices.h"
#include "ImportFixture.h"
#include "platform/DatePicker.h"

#include <QDate>

// Codes and list names are compared after trimming, but the text comes back untrimmed, and the
// first matching row wins: " dB "/" 7" answers before "dB"/"7". Names are case-sensitive ("db"
// finds nothing). A missing code or empty tables give an empty string. The global tables are
// restored at the end.
TEST(ReferenceValue, ByTrimmedListAndCode) {
    const ТаблицаСправочников saved = Справочники;
    Справочники = {};
    Справочники.Справочник = {"dA", " dB ", "dB", "dB"};
    Справочники.Код = {"1", " 7", "7", "8"};
    Справочники.Текст = {"один", " первый ", "второй", "восемь"};
    Справочники.Признак = {"", "", "", ""};
    EXPECT_EQ(ЗначениеСправочника("7 ", "  dB"), " первый ");
    EXPECT_EQ(ЗначениеСправочника("8", "db"), "");
    EXPECT_EQ(ЗначениеСправочника("9", "dB"), "");
    Справочники = {};
    EXPECT_EQ(ЗначениеСправочника("1", "dA"), "");
    Справочники = saved;
}

class SectionFilled : public ImportWindow {};

// A text field or any grid cell, even "-", counts as entered data. A ticked check box does not
// count, and a date counts only when it is not today.
TEST_F(SectionFilled, TextsTablesDatesCountTicksDoNot) {
    build(6, {"Характеристики", "Исходные"});
    const QString key = "Характеристики";
    EXPECT_FALSE(РазделЗаполнен(*form, "Характеристики", key));
    // Copy numbers come from every digit of the caption; copy 2 has no controls here.
    set("ХКадНомер", "50:1", 1);
    EXPECT_TRUE(РазделЗаполнен(*form, "Характеристики", key));
    // The caption "Характеристики (2)" asks about copy 2, which has no controls in this form, so
    // it is empty.
    EXPECT_FALSE(РазделЗаполнен(*form, "Характеристики (2)", key));
    set("ХКадНомер", "", 1);

    FlexGrid* g = grid("ХКадНомераЗУ");
    ASSERT_TRUE(g);
    g->setTextMatrix(1, 1, "-");
    EXPECT_TRUE(РазделЗаполнен(*form, "Характеристики", key));
    g->setTextMatrix(1, 1, "");
    EXPECT_FALSE(РазделЗаполнен(*form, "Характеристики", key));

    // Check boxes never count.
    set("СведДокXML", "1");
    EXPECT_FALSE(РазделЗаполнен(*form, "Содержание", "Содержание"));

    // A date field counts when it holds another day than today.
    int dateRow = -1;
    for (int r = 0; r < ОписаниеПолей.ЧислоСтрок() && dateRow < 0; ++r)
        if (ОписаниеПолей.Раздел[r] == "Исходные" && ОписаниеПолей.ТипПоля[r] == "Дата" &&
            form->ЭлементУправления(r, 0))
            dateRow = r;
    // Skipped when the section has no date field with a control; `before` checks that today's date
    // on its own counts as not filled.
    if (dateRow >= 0) {
        const QString caption = "Исходные";
        form->УстановитьЗначениеПоля(dateRow, QDate::currentDate().toString("dd.MM.yyyy"));
        const bool before = РазделЗаполнен(*form, caption, "Исходные");
        form->УстановитьЗначениеПоля(dateRow, "01.01.2001");
        EXPECT_TRUE(РазделЗаполнен(*form, caption, "Исходные"));
        EXPECT_FALSE(before);
    }
}
