// The rules of the import parameter windows that need no window: the start
// number typed into "Параметры вставки", the checks of the spreadsheet and
// table import, the stored text import settings.
#include "import/coordinates/ImportParameters.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

namespace {

// Out-of-range or unreadable text falls back to 1, leading digits are kept ("12абв" gives 12), and
// halves round to the even number (2.5 gives 2, 3.5 gives 4). Values past the integer range give
// the second argument, 40, instead.
TEST(InsertParameters, StartNumberFromTypedText) {
    struct Case {
        const char* typed;
        int expected;
    } cases[] = {{"0", 1},   {"-5", 1},  {"абв", 1}, {"", 1},      {"12абв", 12},
                 {"2.5", 2}, {"3.5", 4}, {" 7 ", 7}, {"9e99", 40}, {"4294967296", 40}};
    for (const Case& c : cases)
        EXPECT_EQ(НачальныйНомерИзТекста(QString::fromUtf8(c.typed), 40), c.expected) << c.typed;
}

TEST(InsertParameters, StartUpValues) {
    // Resetting the shared ИмпортКоординат first makes every value checked below come from
    // НачальныеЗначенияИмпорта, not from an earlier test.
    ИмпортКоординат = {};
    НачальныеЗначенияИмпорта();
    const ПараметрыВставки& p = ИмпортКоординат.ПараметрыВставки;
    EXPECT_TRUE(p.СевероЗапад && p.ПоЧасовой && p.ПустаяСтрока && p.ПропускатьВершины);
    EXPECT_FALSE(p.ПоменятьXY || p.СТекущейСтроки || p.Уточняемые || p.ОдинНомер);
    EXPECT_EQ(p.Нумерация, 1);
    EXPECT_EQ(p.ПрефиксН, 1);
    EXPECT_EQ(p.НачальныйНомер, 1);
    const ПараметрыExcel& e = ИмпортКоординат.ПараметрыExcel;
    EXPECT_EQ(e.Буквы, (std::array<QString, 3>{"B", "C", "A"}));
    EXPECT_EQ(e.Столбцы, (std::array<int, 3>{2, 3, 1}));
    EXPECT_EQ(e.Строки, (std::array<int, 2>{4, 100}));
    EXPECT_TRUE(e.ДоПустойСтроки);
}

// Each case expects only the first failing check. For example, " " with rows 0 to 0 reports the X
// column, not the rows. "ABC" with an empty Y reports the missing Y before the bad X name, so
// emptiness is checked before names.
TEST(SpreadsheetParameters, ChecksInOrder) {
    struct Case {
        bool word;
        std::array<QString, 3> columns;
        const char* first;
        const char* last;
        bool toRow;
        const char* message;
    } cases[] = {
        {false, {"B", "C", "A"}, "4", "100", false, ""},
        {false, {" ", "C", "A"}, "0", "0", true, "Не выбран столбец для ввода координаты X."},
        {false, {"B", "", ""}, "4", "", false, "Не выбран столбец для ввода координаты Y."},
        {false, {"ABC", "", ""}, "4", "", false, "Не выбран столбец для ввода координаты Y."},
        {false,
         {"ABC", "C", ""},
         "4",
         "",
         false,
         "Некорректное наименование столбца для ввода координаты X."},
        {false,
         {"AB", "CDE", ""},
         "4",
         "",
         false,
         "Некорректное наименование столбца для ввода координаты Y."},
        {false,
         {"AB", "C", "XYZ"},
         "4",
         "",
         false,
         "Некорректное наименование столбца для ввода наименований точек."},
        {false, {"B", " B ", ""}, "4", "", false, "Столбцы для ввода координат X и Y совпадают."},
        {true, {"2", "2", ""}, "4", "", false, ""},
        {true, {"0", "3", "1"}, "4", "", false, "Не выбран столбец для ввода координаты X."},
        {true, {"2", "", "1"}, "4", "", false, "Не выбран столбец для ввода координаты Y."},
        {true, {"2", "3", "1"}, "65536", "", false, ""},
        {true, {"2", "3", "1"}, "65537", "", false, "Некорректный номер начальной строки."},
        {true, {"2", "3", "1"}, "", "", false, "Некорректный номер начальной строки."},
        {true, {"2", "3", "1"}, "10", "0", true, "Некорректный номер конечной строки."},
        {true, {"2", "3", "1"}, "10", "65537", true, "Некорректный номер конечной строки."},
        {true, {"2", "3", "1"}, "10", "5", true, "Номер конечной строки меньше, чем номер начальной строки."},
        {true, {"2", "3", "1"}, "10", "5", false, ""},
    };
    // When the first field is true, columns are numbers. Equal numbers ("2", "2") pass, rows are
    // allowed up to 65536, and the last row is checked only when the final flag is set: "10" to
    // "5" fails with it and passes without it.
    for (const Case& c : cases) {
        ВводExcel in{c.word, c.columns, c.first, c.last, c.toRow};
        EXPECT_EQ(ПроверитьПараметрыExcel(in), QString::fromUtf8(c.message))
            << c.columns[0].toStdString() << "|" << c.columns[1].toStdString() << " " << c.first << "-"
            << c.last;
    }
}

TEST(SpreadsheetParameters, StoredAsTypedWithTheLastRowAlways) {
    ПараметрыExcel out;
    // Letters are stored trimmed, and an empty last row is stored as 0. ДоПустойСтроки is stored
    // as the opposite of the final flag.
    СохранитьПараметрыExcel({false, {" AB", "C ", ""}, "7", "", false}, out);
    EXPECT_EQ(out.Буквы, (std::array<QString, 3>{"AB", "C", ""}));
    EXPECT_EQ(out.Строки, (std::array<int, 2>{7, 0}));
    EXPECT_TRUE(out.ДоПустойСтроки);
    // A save in number mode leaves the stored letters untouched, which is why Буквы[0] is still
    // "AB".
    СохранитьПараметрыExcel({true, {"5", "6", "0"}, "2", "9", true}, out);
    EXPECT_EQ(out.Столбцы, (std::array<int, 3>{5, 6, 0}));
    EXPECT_EQ(out.Буквы[0], "AB");
    EXPECT_FALSE(out.ДоПустойСтроки);

    // A Latin lowercase letter is accepted and changed to upper case in place. Cyrillic letters,
    // digits and spaces are refused.
    QChar c = u'b';
    EXPECT_TRUE(ДопустимаБукваСтолбца(c));
    EXPECT_EQ(c, u'B');
    for (QChar refused : {QChar(u'ж'), QChar(u'1'), QChar(u' ')})
        EXPECT_FALSE(ДопустимаБукваСтолбца(refused));
    EXPECT_TRUE(ДопустимаЦифра(u'7'));
    // Character code 8 is accepted along with the digits.
    EXPECT_TRUE(ДопустимаЦифра(QChar(8)));
    EXPECT_FALSE(ДопустимаЦифра(u'-'));
}

TEST(TextParameters, StoredSettingsAndTheirFallbacks) {
    // With the keys removed, the first load shows the fallbacks: a tab separator, СОбозначениями
    // set, and columns 1 to 3 for set 1 in Столбцы[3..5].
    for (const char* key : {"sImT1", "bImTp01", "bImTp11", "bImTp21", "iImT01", "iImT11", "iImT21"})
        settings::remove("User", key);
    ЗагрузитьПараметрыТекста(1);
    const ПараметрыТекста& t = ИмпортКоординат.ПараметрыТекста;
    EXPECT_EQ(t.Разделитель[1], u'\t');
    EXPECT_TRUE(t.СОбозначениями[1]);
    EXPECT_EQ(t.Столбцы[3], 1);
    EXPECT_EQ(t.Столбцы[5], 3);

    // An empty separator loads as a space. An unreadable boolean ("abc") keeps its fallback true,
    // while "0" reads as false. An unreadable or overflowing number keeps its column fallback (2
    // and 3).
    settings::save("User", "sImT1", "");
    settings::save("User", "bImTp01", "abc");
    settings::save("User", "bImTp11", "0");
    settings::save("User", "iImT11", "x");
    settings::save("User", "iImT21", "99999999999");
    ЗагрузитьПараметрыТекста(1);
    EXPECT_EQ(t.Разделитель[1], u' ');
    EXPECT_TRUE(t.СОбозначениями[1]);
    EXPECT_FALSE(t.МногоПробеловКакОдин[1]);
    EXPECT_EQ(t.Столбцы[4], 2);
    EXPECT_EQ(t.Столбцы[5], 3);

    // Modes outside the accepted range, such as 7 or -1, map to 0, while 2 is kept.
    EXPECT_EQ(РежимТекста(7), 0);
    EXPECT_EQ(РежимТекста(-1), 0);
    EXPECT_EQ(РежимТекста(2), 2);
}

} // namespace
