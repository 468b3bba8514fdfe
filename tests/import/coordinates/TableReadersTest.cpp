// The object-file, Word-table and spreadsheet readers on small inputs.
#include "ReaderPoints.h"
#include "import/coordinates/CoordinateReaders.h"
#include "import/coordinates/ImportParameters.h"
#include "import/coordinates/OfficeTables.h"

#include <gtest/gtest.h>

namespace {

// The first header line passes in any case and with text after it ("Тирлант 5.2"). The second
// header line must be the bare word: a trailing space or a second word fails. Plot lines count
// only with the capital, quoted marker, and LF ends lines as CRLF does.
TEST(ObjectFile, ChecksAndPlots) {
    const QString notOurs = "Файл не является файлом программы \"Тирлант\".";
    const QString notInverse =
        "В файле программы \"Тирлант\" не содержатся координаты точек. Для получения "
        "координат в программе \"Тирлант\" конвертируйте в Обратную геодезическую задачу.";
    const QString noPlots =
        "В этом файле программы \"Тирлант\" не содержатся данные об участках и координатах точек.";
    struct Case {
        QString text, error;
    } cases[] = {
        {"", notOurs},
        {"Тирл", notOurs},
        {"Тирлант 5.2\r\nОбратная\r\n\"ТЧ\",1,0,1,2,0,a\r\n", noPlots},
        {"ТИРЛАНТ\r\nОБРАТНАЯ \r\n", notInverse},
        {"ТИРЛАНТ\r\nОБРАТНАЯ ЗАДАЧА\r\n", notInverse},
        {"ТИРЛАНТ\nОБРАТНАЯ\n\"уч\",1\nx\n", noPlots},
        {"ТИРЛАНТ\nОБРАТНАЯ\n\"УЧ\",1\nx\n", ""}, // LF ends lines too
    };
    for (const Case& c : cases)
        EXPECT_EQ(РазобратьФайлОбъектов(c.text).ошибка, c.error) << c.text.toStdString();

    // A plot's number is read quoted or bare, and the next line is kept verbatim as its caption,
    // quotes included. Point lines are read only with the quoted marker, so the bare line with 9,9
    // is neither a point nor counted. The name field keeps its comma when quoted.
    const УчасткиФайлаОбъектов f = РазобратьФайлОбъектов(
        "ТИРЛАНТ\r\nОБРАТНАЯ\r\n\"УЧ\",2,\"a\"\r\n\"Участок 2\"\r\n\"УЧ\",\"3\"\r\nтретий\r\n"
        "\"ТЧ\",\"2\",\"0\",\"6032.15\",\"1205.40\",\"0\",\"н12\"\r\n\"ТЧ\",3,0,1,2,0,\"a,b\",x\r\n"
        "ТЧ,2,0,9,9,0,z\r\n\"ТЧ\",2,0,1,2,0,н13\r\n\"ТЧ\",2,0,1.2.3,4,0,н14\r\n");
    EXPECT_EQ(f.подписи, (QStringList{"\"Участок 2\"", "третий"}));
    EXPECT_EQ(f.номера, (QList<int>{2, 3}));
    const ТочкиИзФайла plot2 = ТочкиУчастка(f.строки, 2);
    EXPECT_EQ(pts(plot2), (std::vector<Pt>{{"н12", 6032.15, 1205.4}, {"н13", 1, 2}}));
    EXPECT_EQ(plot2.пропущено, 1); // X is no number
    EXPECT_EQ(pts(ТочкиУчастка(f.строки, 3)), (std::vector<Pt>{{"a,b", 1, 2}}));
}

// Builds a table by storing each cell and placing it at its row and column, then marks it present.
// A default ТаблицаОфиса counts as no table.
ТаблицаОфиса table(const std::vector<QStringList>& rows) {
    ТаблицаОфиса t;
    t.строки.resize(rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            t.поставить(int(r), int(c), t.сохранить(rows[r][c]));
    t.естьТаблица = true;
    return t;
}

TEST(WordTable, ChecksRowsAndCells) {
    const ТаблицаОфиса t = table({{"№", "X", "Y"},
                                  {"12\rа", "1 234,56", "12,5"},
                                  {"", "", ""},
                                  {"3", "1\u00A0234,5", "абв"},
                                  {"4", "7", "8"}});
    ПараметрыExcel p;
    p.Столбцы = {2, 3, 1};
    p.Строки = {2, 100};
    p.ДоПустойСтроки = false;
    // A row whose X or Y is not a number gives no point and is counted; an empty one is not.
    const ТочкиИзФайла all = ЧитатьТаблицуWord(t, p);
    EXPECT_EQ(pts(all), (std::vector<Pt>{{"12а", 1234.56, 12.5}, {"4", 7, 8}}));
    EXPECT_EQ(all.пропущено, 1);
    EXPECT_EQ(p.Строки[1], 5); // lowered to the table's rows

    p.Строки = {5, 100};
    p.ДоПустойСтроки = true;
    // Starting at row 5 leaves only the row named "4". A name column of 0 then gives an empty
    // name.
    EXPECT_EQ(pts(ЧитатьТаблицуWord(t, p)), (std::vector<Pt>{{"4", 7, 8}}));
    p.Столбцы = {2, 3, 0};
    EXPECT_EQ(pts(ЧитатьТаблицуWord(t, p)), (std::vector<Pt>{{"", 7, 8}}));

    struct Case {
        std::array<int, 3> columns;
        int first;
        QString message;
    } cases[] = {
        {{2, 3, 1}, 6, "Номер начальной строки больше общего количества строк в таблице."},
        {{5, 6, 1}, 1, "Номер столбца X больше количества столбцов в таблице."},
        {{2, 6, 9}, 1, "Номер столбца Y больше количества столбцов в таблице."},
    };
    for (const Case& c : cases) {
        p.Столбцы = c.columns;
        p.Строки = {c.first, 100};
        const ТочкиИзФайла r = ЧитатьТаблицуWord(t, p);
        EXPECT_EQ(r.сообщение, c.message);
        EXPECT_TRUE(r.точки.empty());
        // Each bad range gives a message and no points, but it is not a refusal.
        EXPECT_FALSE(r.отказ);
    }
    ТаблицаОфиса none;
    EXPECT_EQ(ЧитатьТаблицуWord(none, p).сообщение, "В данном документе нет таблиц.");
}

TEST(ExcelSheet, RowsModesAndLetters) {
    std::vector<QStringList> rows(12);
    rows[3] = {"1", "10", "20"};
    rows[4] = {"", "5", ""}; // X alone
    rows[5] = {"2", "", ""}; // a name alone
    rows[6] = {"3", "1 234,5", "1\u00A0234,5"};
    rows[8] = {"4", "1", "2"}; // after an empty row
    rows[10] = {"", "", "", "", "", "", "", "", "", "", "", "", "", "",
                "", "", "", "", "", "", "", "", "", "", "", "", "", "x"};
    ПараметрыExcel p;
    p.Буквы = {"B", "C", "A"};
    p.Строки = {4, 100};
    p.ДоПустойСтроки = true;
    const ТаблицаОфиса t = table(rows);
    // Row 4 reads as 10 and 20 from B and C. Row 5 has no Y, so with the stop-at-empty mode on,
    // reading ends after one point.
    EXPECT_EQ(pts(ЧитатьЛистExcel(t, p)), (std::vector<Pt>{{"1", 10, 20}}));

    // A name without X and Y gives no point and is counted.
    p.ДоПустойСтроки = false;
    const ТочкиИзФайла all = ЧитатьЛистExcel(t, p);
    EXPECT_EQ(pts(all), (std::vector<Pt>{{"1", 10, 20}, {"3", 1234.5, 1234.5}, {"4", 1, 2}}));
    EXPECT_EQ(all.пропущено, 1);

    // No name letters: no names, and an empty Y cell ends the reading.
    p.Буквы = {"C", "B", ""};
    p.Строки = {4, 100};
    p.ДоПустойСтроки = true;
    const ТочкиИзФайла noNames = ЧитатьЛистExcel(t, p);
    EXPECT_EQ(pts(noNames), (std::vector<Pt>{{"", 20, 10}}));
    EXPECT_EQ(noNames.пропущено, 1); // Y 5 without X
    p.Буквы = {"B", "C", "A"};
    // Row 11 holds only a cell in the 28th column (AB), outside B, C and A, so it gives no point.
    p.Строки = {11, 11};
    p.ДоПустойСтроки = false;
    EXPECT_TRUE(ЧитатьЛистExcel(t, p).точки.empty());
}

} // namespace
