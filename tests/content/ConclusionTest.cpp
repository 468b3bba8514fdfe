// The default conclusion: each block's condition and form, and the command
// on the conclusion field of the main window.
#include "content/Conclusion.h"
#include "mainwindow/FieldsFixture.h"

namespace {

// Together with kInfo and kPlotAddress these form the frame that the conclusion has even with no
// data.
const QString kHead = "Настоящий технический план объекта незавершенного строительства подготовлен для ";
const QString kInfo = "\r\n\r\nКадастровым инженером были внесены следующие сведения:\r\n";
const QString kPlotAddress = "\r\nАдрес земельного участка:";

TEST(ConclusionText, TheFrameAloneWithoutData) {
    EXPECT_EQ(ТекстЗаключения({}), kHead + kInfo + kPlotAddress);
    // kInfo holds three CRLFs and kPlotAddress one, and kHead has none, so four separators split
    // the frame into 5 parts.
    EXPECT_EQ(ТекстЗаключения({}).split("\r\n").size(), 5);
}

TEST(ConclusionText, PurposesAndPreviousNumbers) {
    ДанныеЗаключения d;
    // Both purposes are set, so the text for registration with previous numbers comes first and
    // the text for the change follows it directly.
    d.учет = d.изменение = true;
    // Traced: a date and an issuer print as "(date, issuer)". An issuer of "-" drops out, leaving
    // only the date. An empty date leaves only the issuer. An entry with only a kind and a number
    // has no brackets and ends with the period that runs into the next purpose.
    d.номераДо = {{"Инвентарный", "12", "01.02.2003", "БТИ"},
                  {"Условный", "7", "04.05.2006", "-"},
                  {"Кадастровый", "8", "", "ГУП"},
                  {"Иной", "9"}};
    d.номераДоДанные = true;
    EXPECT_EQ(
        ТекстЗаключения(d),
        kHead +
            "постановки на государственный кадастровый учет объекта незавершенного строительства с ранее "
            "присвоенным с инвентарным / условным номером:\r\nИнвентарный 12 (01.02.2003, БТИ)\r\nУсловный 7 "
            "(04.05.2006)\r\nКадастровый 8 (ГУП)\r\nИной 9.государственного кадастрового учета изменения "
            "объекта незавершенного строительства." +
            kInfo + kPlotAddress);
    ДанныеЗаключения parts;
    // The parts flag alone produces its own purpose sentence, which is followed straight by kInfo.
    parts.части = true;
    EXPECT_TRUE(ТекстЗаключения(parts).startsWith(
        kHead +
        "государственного кадастрового учета изменений объекта незавершенного строительства в связи с "
        "образованием части объекта незавершенного строительства." +
        kInfo));
}

TEST(ConclusionText, ContoursAddressPlotsAndSources) {
    struct Case {
        QStringList contours;
        QString expected;
    };
    // The first case gives only a count line for three entries. The second gives a count of 2 and
    // lists three contours, with equal neighbouring numbers shown once.
    const Case cases[] = {
        {{"1", "1/2", "2/2"}, "Количество контуров объекта незавершенного строительства: 1"},
        {{"1/2", "1/2", "2/2", "2/2", "1/2"},
         "Количество контуров объекта незавершенного строительства: 2\r\nКонтур 1/2 - тип\r\nКонтур 2/2 - "
         "тип\r\nКонтур 1/2 - тип"},
    };
    for (const Case& c : cases) {
        ДанныеЗаключения d;
        for (const QString& n : c.contours)
            d.контуры << QStringList({n, "", "", "", "", "", "тип"});
        d.контурыДанные = true;
        EXPECT_EQ(ТекстЗаключения(d), kHead + kInfo + c.expected + kPlotAddress);
    }

    ДанныеЗаключения d;
    d.естьАдрес = true;
    // When every value is "-", the address sentence and the whole "образован" block are left out,
    // but the plots heading is still written with no numbers under it.
    d.адрес = "-";
    d.участки = {{"-"}, {"-"}};
    d.участкиДанные = true;
    d.образован = {{"-"}};
    d.образованДанные = true;
    EXPECT_EQ(
        ТекстЗаключения(d),
        kHead + kInfo +
            "\r\nОбъект незавершенного строительства находится в пределах земельного участка (земельных "
            "участков) с кадастровым(и) номером (номерами):" +
            kPlotAddress);
    d.адрес = "г. Москва";
    // An empty plot number is skipped. A "-" among the source objects is skipped while the real
    // number beside it is listed.
    d.участки = {{"77:01:1:1"}, {""}, {"77:01:1:2"}};
    d.образован = {{"-"}, {"77:01:1:5"}};
    EXPECT_EQ(
        ТекстЗаключения(d),
        kHead + kInfo +
            "\r\nАдрес объекта незавершенного строительства: г. Москва.\r\nОбъект незавершенного "
            "строительства находится в пределах земельного участка (земельных участков) с кадастровым(и) "
            "номером (номерами):\r\n77:01:1:1\r\n77:01:1:2" +
            kPlotAddress +
            "\r\nОбъект незавершенного строительства был образован из объектов недвижимости с кадастровым "
            "номером (номерами):\r\n77:01:1:5");
}

class ConclusionCommand : public FieldsFixture {};

// A field holding only spaces counts as empty, so it is filled without a question and the document
// is marked modified. A filled field asks first, and No keeps both the text and the unmodified
// flag. A menu opened on a field that is not a text field does nothing.
TEST_F(ConclusionCommand, FillsTheFieldOfTheMenuAndAsksBeforeReplacing) {
    build(6, {"Заключение", "Характеристики"});
    set("ХАдресЗд", "г. Тверь");
    // ПолеМеню tells ЗаполнитьЗаключение which field to fill.
    form->ПолеМеню = id("ЗИ");
    set("ЗИ", "   ");
    ДокументИзменен = false;
    form->ЗаполнитьЗаключение();
    EXPECT_TRUE(messages().empty());
    EXPECT_TRUE(value("ЗИ").contains("Адрес объекта незавершенного строительства: г. Тверь."));
    EXPECT_TRUE(value("ЗИ").startsWith(kHead));
    EXPECT_TRUE(ДокументИзменен);

    set("ЗИ", "своё");
    ДокументИзменен = false;
    // Queues No as the answer to the next question shown.
    dlg::script::answer(dlg::Answer::No);
    form->ЗаполнитьЗаключение();
    EXPECT_EQ(messages(), std::vector<QString>(
                              {"Заключение кадастрового инженера уже было заполнено. Заполнить заново?"}));
    EXPECT_EQ(value("ЗИ"), "своё");
    EXPECT_FALSE(ДокументИзменен);

    // A menu of a field that is no text field: nothing happens.
    dlg::script::clear();
    form->ПолеМеню = id("ХКадНомераЗУ");
    form->ЗаполнитьЗаключение();
    EXPECT_TRUE(messages().empty());
}

} // namespace
