// Rules of table editing that need no window: number rules of columns, the
// row questions, what the Delete key counts as empty, which keys open the
// sub-record editor, and the "Строка N" references of line tables.
#include "mainwindow/GridRules.h"

#include <gtest/gtest.h>

// The cases show the rules. "00" gives two decimals, "0" or "x" one, and "0000" four. "-2" gives a
// whole number, while "-1" and an empty rule keep the text. A comma becomes a point, spaces and a
// trailing unit are dropped, and halves round away from zero, so "-7,125" becomes "-7.13". Text
// that is not a number stays as it is.
TEST(GridRules, NumberRulesOfColumns) {
    const struct {
        const char* text;
        const char* rule;
        const char* expected;
    } cases[] = {
        {"123,4", "00", "123.40"},
        {"123.456", "00", "123.46"},
        {"0", "00", "0"},
        {"0,000", "00", "0.000"},
        {"абв", "00", "абв"},
        {"1 234.5", "00", "1234.50"},
        {"12.3 м", "00", "12.30"},
        {"12.5", "00", "12.50"},
        {"-7,125", "00", "-7.13"},
        {"12,25", "0", "12.3"},
        {"7.6", "-2", "8"},
        {"7.4", "-2", "7"},
        {"7", "-2", "7"},
        {"12.0", "-2", "12"},
        {"-12.5", "-2", "-13"},
        {"12.49", "-2", "12"},
        {"12,5", "-1", "12.5"},
        {"12.50", "-1", "12.50"},
        {"-", "00", "-"},
        {"", "00", ""},
        {"12,5", "", "12,5"},
        // Texts already as the rounding writes them, and ones that only look so.
        {"512345.67", "00", "512345.67"},
        {"-0.01", "00", "-0.01"},
        {"-0.00", "00", "-0.00"},
        {"0.0001", "0000", "0.0001"},
        {"0.000001", "000000", "0.000000"},
        {"012.30", "00", "12.30"},
        {"123", "", "123"},
        {"123", "0", "123.0"},
        {"7", "x", "7.0"},
        {"-5.", "0", "-5.0"},
        {"1234567890123.45", "00", "1234567890123.45"},
        {"12345678901234.56", "00", "12345678901234.60"},
        {"9999999999999.999", "000", "10000000000000.000"},
        {".5", "00", "0.50"},
        {"+1.50", "00", "1.50"},
    };
    // The failure output names both the text and the rule.
    for (const auto& c : cases)
        EXPECT_EQ(ОкруглитьПоПравилу(QString::fromUtf8(c.text), QString::fromUtf8(c.rule)),
                  QString::fromUtf8(c.expected))
            << c.text << " under " << c.rule;
}

TEST(GridRules, RuleOfACharacteristicFollowsItsKind) {
    // Only the input rule "-1" is tried: codes "01" and "03" give "-2", codes "02" to "07" give
    // "0", and an empty or unlisted code keeps "-1".
    EXPECT_EQ(ПравилоВидаХарактеристики("01", "-1"), "-2"); // length: whole metres
    EXPECT_EQ(ПравилоВидаХарактеристики("03", "-1"), "-2"); // volume
    for (const char* code : {"02", "04", "05", "06", "07"})
        EXPECT_EQ(ПравилоВидаХарактеристики(code, "-1"), "0");
    EXPECT_EQ(ПравилоВидаХарактеристики("", "-1"), "-1");
    EXPECT_EQ(ПравилоВидаХарактеристики("08", "-1"), "-1");
    // The first pair is recognised and the second is not, although both names follow the same
    // pattern of a name plus "Тип".
    EXPECT_TRUE(ЭтоТаблицаХарактеристик("ХхарактерТабл", "ХхарактерТаблТип"));
    EXPECT_FALSE(ЭтоТаблицаХарактеристик("ДХарОснТабл", "ДХарОснТаблТип"));
}

TEST(GridRules, DashesBecomeOneDash) {
    // Text made only of dashes, spaces and line breaks collapses to one dash.
    EXPECT_EQ(ПрочеркВместо("- -"), QStringLiteral("-"));
    EXPECT_EQ(ПрочеркВместо("-\r\n"), QStringLiteral("-"));
    EXPECT_EQ(ПрочеркВместо(" --- "), QStringLiteral("-"));
    // A lone dash, a dash inside other text and empty text all give an empty result.
    EXPECT_FALSE(ПрочеркВместо("-"));
    EXPECT_FALSE(ПрочеркВместо("1-2"));
    EXPECT_FALSE(ПрочеркВместо(""));
}

TEST(GridRules, FileColumnsAndHiddenColumnsKeepTheirText) {
    // Column names that start with "!" and name a path, file or PDF file keep double spaces, as
    // does text containing "AppliedFile". A true third argument keeps the text in any column.
    EXPECT_TRUE(ТекстЯчейкиНеЧистится("a  b", "! Путь к файлу или папке с файлами", false));
    EXPECT_TRUE(ТекстЯчейкиНеЧистится("a  b", "! * Имя файла", false));
    EXPECT_TRUE(ТекстЯчейкиНеЧистится("a  b", "! Имя PDF-файла", false));
    EXPECT_TRUE(ТекстЯчейкиНеЧистится("x AppliedFile y", "Примечание", false));
    EXPECT_TRUE(ТекстЯчейкиНеЧистится("a  b", "Примечание", true));
    EXPECT_FALSE(ТекстЯчейкиНеЧистится("a  b", "Примечание", false));
}

TEST(GridRules, QuestionsOfRowsNameWhatEachButtonDoes) {
    Выделение one = НормализоватьВыделение(3, 2, 3, 2);
    // With a column count of 6 the data columns are 1 to 5, so one cell of column 2 is a single
    // cell. With a count of 2, column 1 is the only data column, so the same cell is the whole
    // row.
    EXPECT_EQ(ВидВопроса(one, 6), ВидВопросаСтрок::ОднаЯчейка);
    // A table of one data column: the one cell is the whole row.
    EXPECT_EQ(ВидВопроса(one, 2), ВидВопросаСтрок::ВсеГрафы);
    // The corners are given in reverse and come back sorted: rows 2 to 5 and columns 1 to 5.
    const Выделение rows = НормализоватьВыделение(5, 5, 2, 1);
    EXPECT_EQ(rows.r1, 2);
    EXPECT_EQ(rows.c2, 5);
    EXPECT_EQ(rows.высота(), 4);
    EXPECT_EQ(ВидВопроса(rows, 6), ВидВопросаСтрок::ВсеГрафы);
    // A count of 7 adds a sixth data column that the selection misses, so it becomes a block.
    EXPECT_EQ(ВидВопроса(rows, 7), ВидВопросаСтрок::Блок);

    // Single-cell and block questions offer Yes, No and Cancel, where No shifts the cells.
    // Whole-row questions offer only Ok and Cancel, and the flag picks "строку" or "строки".
    EXPECT_EQ(
        ВопросВставки(ВидВопросаСтрок::ОднаЯчейка, true),
        "Вставить одну строку - нажмите \"Да\", вставить одну ячейку со сдвигом вниз содержимого столбца - "
        "нажмите \"Нет\", не выполнять вставку - нажмите \"Отмена\"?");
    EXPECT_EQ(ВопросВставки(ВидВопросаСтрок::ВсеГрафы, true),
              "Вставить строку - нажмите \"Ok\", не выполнять вставку - нажмите \"Отмена\"?");
    EXPECT_EQ(ВопросВставки(ВидВопросаСтрок::ВсеГрафы, false),
              "Вставить строки - нажмите \"Ok\", не выполнять вставку - нажмите \"Отмена\"?");
    EXPECT_EQ(
        ВопросВставки(ВидВопросаСтрок::Блок, false),
        "Вставить строки - нажмите \"Да\", вставить ячейки (блок) со сдвигом вниз содержимого столбцов - "
        "нажмите \"Нет\", не выполнять вставку - нажмите \"Отмена\"?");
    EXPECT_EQ(
        ВопросУдаления(ВидВопросаСтрок::ОднаЯчейка, true),
        "Удалить одну строку - нажмите \"Да\", удалить одну ячейку со сдвигом вверх содержимого столбца - "
        "нажмите \"Нет\", не выполнять удаление - нажмите \"Отмена\"?");
    EXPECT_EQ(ВопросУдаления(ВидВопросаСтрок::ВсеГрафы, true),
              "Удалить строку - нажмите \"Ok\", не выполнять удаление - нажмите \"Отмена\"?");
    EXPECT_EQ(ВопросУдаления(ВидВопросаСтрок::ВсеГрафы, false),
              "Удалить строки - нажмите \"Ok\", не выполнять удаление - нажмите \"Отмена\"?");
    EXPECT_EQ(
        ВопросУдаления(ВидВопросаСтрок::Блок, false),
        "Удалить строки - нажмите \"Да\", удалить ячейки (блок) со сдвигом вверх содержимого столбцов - "
        "нажмите \"Нет\", не выполнять удаление - нажмите \"Отмена\"?");
}

TEST(GridRules, DefaultStyleWordsCountAsEmptyForDelete) {
    // Blank text and the words "нет" and "Черный", alone or together in any case, count as empty.
    for (const char* empty : {"", "   ", "Черный", "нет", " НЕТ черный "})
        EXPECT_TRUE(ЯчейкаПустаДляУдаления(empty)) << empty;
    // Any other word, a digit or a dash counts as filled.
    for (const char* filled : {"красный", "1", "-", "нет 2"})
        EXPECT_FALSE(ЯчейкаПустаДляУдаления(filled)) << filled;
}

TEST(GridRules, ASelectionIsEmptyForDeleteWhenEveryCellIs) {
    const Выделение s{1, 2, 1, 2};
    // The callback supplies each cell's text.
    EXPECT_TRUE(ВыделениеПустоДляУдаления(s, [](int, int) { return QStringLiteral("нет"); }));
    // A single filled cell at (2, 2) is enough to make the selection count as filled.
    EXPECT_FALSE(ВыделениеПустоДляУдаления(
        s, [](int r, int c) { return r == 2 && c == 2 ? QStringLiteral("1") : QString(); }));
}

TEST(GridRules, KeysThatOpenTheSubRecordEditor) {
    const struct {
        int key, shift;
        bool opens;
    } cases[] = {
        {65, 0, true},  {65, 1, true},   {65, 4, true},   {46, 0, true},   {32, 0, true},  {65, 2, false},
        {27, 0, false}, {20, 0, false},  {112, 0, false}, {123, 0, false}, {16, 1, false}, {17, 2, false},
        {18, 4, false}, {36, 0, false},  {35, 0, false},  {33, 0, false},  {34, 0, false}, {9, 0, false},
        {45, 0, false}, {144, 0, false}, {0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(КлавишаОткрываетЗапись(c.key, c.shift), c.opens) << c.key << " " << c.shift;
}

TEST(GridRules, PointItemsAndRowReferences) {
    // Both numbers are trimmed and joined with " | " when both coordinates are present.
    EXPECT_EQ(ПунктТочки(" 1 ", " 5 ", "10.00", "20.00", "3"), "1 | 5");
    EXPECT_EQ(ПунктТочки("", "5", "10", "20", "3"), "| 5");
    // An empty second number turns the item into a reference to the row given last.
    EXPECT_EQ(ПунктТочки("1", "", "10", "20", "7"), "Строка 7");
    // A dash or a blank coordinate gives no item at all.
    EXPECT_EQ(ПунктТочки("1", "5", "-", "20", "7"), "");
    EXPECT_EQ(ПунктТочки("1", "5", "10", " ", "7"), "");
    // These swap the suffix "Линии" for "Точки" and back; a name with neither suffix gives empty
    // text.
    EXPECT_EQ(ТаблицаТочекЛиний("ЧУЛинии"), "ЧУТочки");
    EXPECT_EQ(ТаблицаЛинийТочек("ПлТочки"), "ПлЛинии");
    EXPECT_EQ(ТаблицаЛинийТочек("ЧастиА"), "");

    // Reading the reference ignores case and the spaces around it, and it round-trips with
    // СсылкаНаСтроку.
    EXPECT_EQ(СтрокаСсылки(" строка 12 "), 12);
    EXPECT_EQ(СтрокаСсылки(СсылкаНаСтроку(4)), 4);
    EXPECT_FALSE(СтрокаСсылки("1 | 5"));
    EXPECT_FALSE(СтрокаСсылки("Строка"));
    // Two rows inserted before row 3; rows 3 and 4 deleted.
    EXPECT_EQ(СтрокаПослеВставки(2, 3, 2), 2);
    // A row at the insert point moves down by the count, so 3 becomes 5.
    EXPECT_EQ(СтрокаПослеВставки(3, 3, 2), 5);
    EXPECT_EQ(СтрокаПослеУдаления(2, 3, 2), 2);
    // Rows inside the deleted range, 3 and 4, have no new number.
    EXPECT_FALSE(СтрокаПослеУдаления(3, 3, 2));
    EXPECT_FALSE(СтрокаПослеУдаления(4, 3, 2));
    // A row after the deleted range moves up by the count, so 5 becomes 3.
    EXPECT_EQ(СтрокаПослеУдаления(5, 3, 2), 3);
}

TEST(GridRules, TypingLimitOfAColumn) {
    // Empty text and values above 32767 both give 32767.
    EXPECT_EQ(ПределПоМаксДлине(""), 32767);
    EXPECT_EQ(ПределПоМаксДлине("4"), 4);
    EXPECT_EQ(ПределПоМаксДлине("40000"), 32767);
    // Text that is not a number gives an empty result.
    EXPECT_FALSE(ПределПоМаксДлине("много"));
}
