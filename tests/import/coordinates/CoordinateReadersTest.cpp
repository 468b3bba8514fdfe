// The readers of coordinate files on small texts: what a line gives, which
// lines are passed over, and the append routine of figure vertices.
#include "import/coordinates/CoordinateReaders.h"
#include "ReaderPoints.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "import/coordinates/CoordinateImport.h"
#include "import/coordinates/ImportParameters.h"

#include <QFile>
#include <QLocale>
#include <charconv>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace {

class TextReader : public ::testing::Test {
  protected:
    void SetUp() override { ИмпортКоординат = {}; }
    void TearDown() override { ИмпортКоординат = {}; }
    // Mode 0 of "Параметры импорта".
    static void set(QChar sep, bool names, bool many, bool leading, int name, int x, int y) {
        ::ПараметрыТекста& p = ИмпортКоординат.ПараметрыТекста;
        p.Разделитель[0] = sep;
        p.СОбозначениями[0] = names;
        p.МногоПробеловКакОдин[0] = many;
        p.УдалитьНачальныеПробелы[0] = leading;
        p.Столбцы[0] = name;
        p.Столбцы[1] = x;
        p.Столбцы[2] = y;
    }
};

TEST_F(TextReader, FieldsNamesAndNumbers) {
    set(u' ', true, true, true, 1, 2, 3);
    EXPECT_EQ(pts(ЧитатьТекст("1 100.5 200.25\r\n")), (std::vector<Pt>{{"1", 100.5, 200.25}}));
    EXPECT_EQ(pts(ЧитатьТекст("1 100,5 200,25")), (std::vector<Pt>{{"1", 100.5, 200.25}}));
    // Quotes around a name go; a name of two quotes keeps one.
    EXPECT_EQ(pts(ЧитатьТекст("\"12\" 1 2\n\"\" 3 4\nno-separator\n\n  \n")),
              (std::vector<Pt>{{"12", 1, 2}, {"\"", 3, 4}}));

    // Without names the accepted lines are counted, blank ones (and lines of
    // separators alone) not.
    set(u';', false, true, true, 0, 1, 2);
    EXPECT_EQ(pts(ЧитатьТекст("1;2\n\n3;4\r\n;\n5;6")),
              (std::vector<Pt>{{"1", 1, 2}, {"2", 3, 4}, {"3", 5, 6}}));
    // The name column asks no fields of its own when names are off.
    set(u';', false, true, true, 5, 1, 2);
    EXPECT_EQ(pts(ЧитатьТекст("1;2;3;4\n1;2;3;4;5")), (std::vector<Pt>{{"1", 1, 2}, {"2", 1, 2}}));
    // A name column of 0 takes no names: the points are numbered.
    set(u' ', true, true, true, 0, 2, 3);
    EXPECT_EQ(pts(ЧитатьТекст("a 1 2\nb 3 4")), (std::vector<Pt>{{"1", 1, 2}, {"2", 3, 4}}));
    // Runs of spaces in a name are made one; a CR inside a line is dropped, not a line end.
    set(u';', true, true, true, 1, 2, 3);
    EXPECT_EQ(pts(ЧитатьТекст(" \"a  b \";1;2\r\nc\rd;3,5;4\r\n")),
              (std::vector<Pt>{{"a b", 1, 2}, {"cd", 3.5, 4}}));
}

TEST_F(TextReader, EachSpaceBoxDoesWhatItSays) {
    const QString line = "  7  100 200";
    struct Case {
        bool many, leading;
        std::vector<Pt> expected;
    } cases[] = {
        {false, false, {}},              // fields "", "", "7", "", "100", "200": X is empty
        {true, false, {{"", 7, 100}}},   // runs made one: "", "7", "100", "200"
        {false, true, {}},               // leading gone: "7", "", "100", "200": X is empty
        {true, true, {{"7", 100, 200}}}, // both
    };
    for (const Case& c : cases) {
        set(u' ', true, c.many, c.leading, 1, 2, 3);
        const ТочкиИзФайла r = ЧитатьТекст(line);
        EXPECT_EQ(pts(r), c.expected) << c.many << c.leading;
        EXPECT_EQ(r.пропущено, c.expected.empty() ? 1 : 0) << c.many << c.leading;
    }
}

TEST(CsvReader, SeparatorLinesAndFields) {
    EXPECT_EQ(pts(ЧитатьCSV("100.5;200.25;x\r\n\r\n1;2\r\n7\r\n")),
              (std::vector<Pt>{{"", 100.5, 200.25}, {"", 1, 2}}));
    // One Tab anywhere: Tabs alone split, the ";" lines give nothing.
    EXPECT_EQ(pts(ЧитатьCSV("1;2\r\n3\t4\r\n")), (std::vector<Pt>{{"", 3, 4}}));
    // The separator is never a comma: a comma in a number is its decimal point.
    EXPECT_EQ(pts(ЧитатьCSV("100,5;200,25")), (std::vector<Pt>{{"", 100.5, 200.25}}));
    EXPECT_EQ(pts(ЧитатьCSV("100,5\t200")), (std::vector<Pt>{{"", 100.5, 200}}));
    // LF and a lone CR end lines as CR LF does.
    EXPECT_EQ(pts(ЧитатьCSV("1;2\n3;4\r5;6")), (std::vector<Pt>{{"", 1, 2}, {"", 3, 4}, {"", 5, 6}}));

    const ТочкиИзФайла none = ЧитатьCSV("1 2\r\n");
    EXPECT_TRUE(none.точки.empty());
    EXPECT_FALSE(none.отказ);
    EXPECT_EQ(none.сообщение,
              "Неверный формат файла: нет символа-разделителя. Должен быть либо символ ; (точка с "
              "запятой), либо символ Tab.");
    EXPECT_TRUE(ЧитатьCSV("1;2").сообщение.isEmpty());
}

// A first line naming X and Y says which columns they are, in any order and
// case, Latin or Cyrillic, with blanks and quotes around; a column of names
// gives the names. Naming one of them alone refuses the file; a first line
// that names neither is read as before, X first and Y second.
TEST(CsvReader, AHeaderNamesTheColumns) {
    struct Case {
        const char* text;
        std::vector<Pt> points;
        int skipped;
    } cases[] = {
        {"Имя;X;Y\r\n1;100,5;200,25\r\n2;101;201\r\n", {{"1", 100.5, 200.25}, {"2", 101, 201}}, 0},
        {"Y;X\r\n1;2\r\n", {{"", 2, 1}}, 0},
        {" x ; Name ;y \r\n1;т5;2\r\n", {{"т5", 1, 2}}, 0},
        {"№\tХ\tУ\r\n7\t1\t2\r\n", {{"7", 1, 2}}, 0},
        {"обозначение;х;у\r\nн 1;1;2\r\n", {{"н 1", 1, 2}}, 0},
        {"\"Точка\";\"X\";\"Y\"\r\n\"н1\";1;2\r\n", {{"н1", 1, 2}}, 0},
        {"\r\nНОМЕР;N;X;Y\r\n\r\n5;6;1;2\r\nx;y;1\r\n", {{"5", 1, 2}}, 1},
        {"X;Y;Номер\r\n1;2\r\n", {{"", 1, 2}}, 0},
        {"Имя;Север;Восток\r\n1;2;3\r\n", {{"", 1, 2}}, 1},
        {"№;X, м;Y, м\r\n1;6170000,1;1302000,2\r\n", {{"1", 6170000.1, 1302000.2}}, 0},
        {"! * Х, м;! * У, м\r\n1;2\r\n", {{"", 1, 2}}, 0},
        {"\"X (м)\";\"Y [m]\";Имя, текст\r\n1;2;т\r\n", {{"т", 1, 2}}, 0},
        {"№;Точка;X м;Y метры\r\n1;н1;2;3\r\n", {{"н1", 2, 3}}, 0},
        {"Номер контура;X;Y\r\n1;2;3\r\n", {{"", 2, 3}}, 0},
        {"1;2;x\r\n3;4;y\r\n", {{"", 1, 2}, {"", 3, 4}}, 0}, // a point is no header
    };
    for (const Case& c : cases) {
        const ТочкиИзФайла r = ЧитатьCSV(QString::fromUtf8(c.text));
        EXPECT_EQ(pts(r), c.points) << c.text;
        EXPECT_EQ(r.пропущено, c.skipped) << c.text;
        EXPECT_FALSE(r.отказ) << c.text;
        EXPECT_TRUE(r.сообщение.isEmpty()) << c.text;
    }

    const std::pair<const char*, const char*> refused[] = {
        {"Имя;X;Z\r\n1;2;3\r\n",
         "Неверный формат файла: в первой строке назван столбец X, но нет столбца Y."},
        {"у;Высота\r\n1;2\r\n", "Неверный формат файла: в первой строке назван столбец Y, но нет столбца X."},
        {"Xm;Y, м\r\n1;2\r\n", "Неверный формат файла: в первой строке назван столбец Y, но нет столбца X."},
    };
    for (const auto& [text, message] : refused) {
        const ТочкиИзФайла r = ЧитатьCSV(QString::fromUtf8(text));
        EXPECT_TRUE(r.отказ) << text;
        EXPECT_TRUE(r.точки.empty()) << text;
        EXPECT_EQ(r.сообщение, QString::fromUtf8(message)) << text;
    }
}

// Of the columns a caption could give the names from, the one that names
// the points most exactly wins: the points themselves, then a bare name, then
// a bare number; a caption of something else of a point gives none. Of two
// alike the first gives the names; whenever another caption could have given
// them, or holds a word of points, the status says which column did. Captions
// of registry tables, total-station exports and spreadsheets engineers keep.
TEST(CsvReader, TheCaptionThatNamesThePointsMostExactlyGivesTheNames) {
    const QString notFound = "Столбец имен точек не найден, имена из файла не взяты; не использованы столбцы: ";
    const auto taken = [](const char* from, const char* notFrom) {
        return QStringLiteral("Имена точек взяты из столбца «") + QString::fromUtf8(from) + "», а не из «" +
               QString::fromUtf8(notFrom) + "».";
    };
    struct Case {
        const char* caption;
        const char* row; // its X and Y are 1 and 2
        const char* name;
        QString note = {};
    } cases[] = {
        // clang-format off
        {"Название;Точка;X;Y", "ЗУ1;н1;1;2", "н1", taken("Точка", "Название")},
        {"Точка стояния;Точка;X;Y", "ст1;н1;1;2", "н1", taken("Точка", "Точка стояния")},
        {"Точек в контуре;Точка;X;Y", "3;н1;1;2", "н1"},
        {"Point code;Point;X;Y", "FNC;1;1;2", "1"},
        {"Наименование точки;X;Y", "н1;1;2", "н1"},
        {"Характерная точка;X;Y", "н1;1;2", "н1"},
        {"Наименование пункта;X;Y", "ОМЗ 12;1;2", "ОМЗ 12"},
        {"Номер межевого знака;X;Y", "мз7;1;2", "мз7"},
        {"Межевой знак;X;Y", "мз7;1;2", "мз7"},
        {"№ т.;X;Y", "н1;1;2", "н1"},
        {"Наименование;X;Y", "н1;1;2", "н1"},
        {"№ п/п;№точки;X;Y", "1;н1;1;2", "н1", taken("№точки", "№ п/п")},
        {"№;Имя;X;Y", "1;н1;1;2", "н1", taken("Имя", "№")},
        {"ID;Name;X;Y", "1;н1;1;2", "н1", taken("Name", "ID")},
        {"Имя;Номер точки;X;Y", "ЗУ1;н1;1;2", "н1", taken("Номер точки", "Имя")},
        {"№ п/п;Обозначение характерной точки;X, м;Y, м;Средняя квадратическая погрешность, м", "1;н1;1;2;0,1", "н1", taken("Обозначение характерной точки", "№ п/п")},
        {"Номер точки;Координата X;Координата Y", "н1;1;2", "н1"},
        {"№;Х, м;У, м", "н1;1;2", "н1"},
        {"Имя точки;X (м);Y (м)", "н1;1;2", "н1"},
        {"PointName;Coord X;Coord Y;Code", "н1;1;2;FNC", "н1"},
        {"Pt;X;Y;H", "н1;1;2;150", "н1"},
        {"Номер контура;Номера характерных точек контура;X;Y", "1;н1;1;2", "н1"},
        {"Точка №;Номер;X;Y", "н1;1;1;2", "н1", taken("Точка №", "Номер")},
        {"Номер п/п;Обозн. хар. точки;X_м;Y_м", "1;н1;1;2", "н1", taken("Обозн. хар. точки", "Номер п/п")},
        {"Ном. точки;X-координата;Y-координата", "н1;1;2", "н1"},
        {"Код;Номер;Имя;X;Y;H", "FNC;1;н1;1;2;150", "н1", taken("Имя", "Номер")},
        {"PtID;Station;X;Y", "н1;ст1;1;2", "н1"},
        {"Номер поворотной точки;X;Y", "н1;1;2", "н1"},
        {"№ вершины;X;Y", "н1;1;2", "н1"},
        {"Характеристика;Точка;X;Y", "х;н1;1;2", "н1"},
        {"Имя;Название;X;Y", "н1;ЗУ1;1;2", "н1", "Имена точек взяты из столбца «Имя», а не из «Название»."},
        {"Точка;X;Y;Пункт", "н1;1;2;ОМЗ", "н1", "Имена точек взяты из столбца «Точка», а не из «Пункт»."},
        {"Код точки;X;Y", "FNC;1;2", "", notFound + "«Код точки»."},
        {"Тип точки;Описание точки;Высота точки;X;Y", "а;б;150;1;2", "", notFound + "«Тип точки», «Описание точки», «Высота точки»."},
        {"Точность;Т;X;Y", "0,1;н1;1;2", "", notFound + "«Точность», «Т»."},
        {"X;Y", "1;2", ""},
        {"X;Y;", "1;2;", ""},
        // clang-format on
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.caption) + "\r\n" + QString::fromUtf8(c.row) + "\r\n";
        const ТочкиИзФайла r = ЧитатьCSV(text);
        EXPECT_EQ(pts(r), (std::vector<Pt>{{QString::fromUtf8(c.name), 1, 2}})) << c.caption;
        EXPECT_EQ(r.примечание, c.note) << c.caption;
        EXPECT_EQ(r.пропущено, 0) << c.caption;
    }
}

// A header of many captions that could give the names: the status names the
// first few columns passed over and says how many more there are, whether the
// column chosen stands among those first ones or after them.
TEST(CsvReader, TheNoteOfAWideHeaderNamesAFewColumnsAndCountsTheRest) {
    const auto captions = [](const char* word, int from, int to) {
        QStringList out;
        for (int i = from; i <= to; ++i)
            out << QString::fromUtf8(word) + ' ' + QString::number(i);
        return out;
    };
    const auto quoted = [](const QStringList& captions) { return "«" + captions.join("», «") + "»"; };
    const QString taken = "Имена точек взяты из столбца «Точка 1», а не из ";
    const QString notFound = "Столбец имен точек не найден, имена из файла не взяты; не использованы столбцы: ";
    struct Case {
        QStringList header; // before X and Y
        QString name, note;
    } cases[] = {
        {captions("Точка", 1, 6), "1", taken + quoted(captions("Точка", 2, 6)) + "."},
        {captions("Точка", 1, 7), "1", taken + quoted(captions("Точка", 2, 6)) + " и ещё 1."},
        {captions("Точка", 1, 20000), "1", taken + quoted(captions("Точка", 2, 6)) + " и ещё 19994."},
        {QStringList(9, "Номер") << "Точка 10", "10",
         "Имена точек взяты из столбца «Точка 10», а не из «Номер», «Номер», «Номер», «Номер», «Номер» и ещё 4."},
        {captions("Код", 1, 5), "", notFound + quoted(captions("Код", 1, 5)) + "."},
        {captions("Код", 1, 20000), "", notFound + quoted(captions("Код", 1, 5)) + " и ещё 19995."},
    };
    for (const Case& c : cases) {
        QStringList row;
        for (qsizetype i = 1; i <= c.header.size(); ++i)
            row << QString::number(i);
        const ТочкиИзФайла r = ЧитатьCSV(c.header.join(';') + ";X;Y\r\n" + row.join(';') + ";1;2\r\n");
        EXPECT_EQ(pts(r), (std::vector<Pt>{{c.name, 1, 2}})) << c.header.size();
        EXPECT_EQ(r.примечание, c.note) << c.header.size();
    }
}

// Every two captions of caption_ranks.txt side by side, before X and Y or one
// on each side of them: the one that names the points more exactly gives the
// names, of two alike the first, and a caption that names none never does;
// points named after the coordinates without a name or number word of their
// own give no names where a name or a number stands before them, the points'
// former designation gives way to any name or number on either side, and
// another point's name or number to a former designation too.
TEST(CsvReader, OfTwoCaptionsTheOneNamingThePointsMoreExactlyGivesTheNames) {
    QFile list(QStringLiteral(ZVT_FIXTURES "/import/coordinates/caption_ranks.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    // The rank of a caption, and whether it names the points by a name or
    // number word of its own.
    const QStringList ranks{"нет", "номер другой точки", "прежнее обозначение", "номер", "имя", "точки", "номер точки"};
    constexpr qsizetype number = 3, points = 5;
    struct Caption {
        QString text;
        qsizetype rank;
        bool own;
    };
    std::vector<Caption> captions;
    for (const QByteArray& bytes : list.readAll().split('\n')) {
        const QString line = QString::fromUtf8(bytes);
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const qsizetype rank = ranks.indexOf(line.section(u'|', 1));
        ASSERT_GE(rank, 0) << bytes.toStdString();
        captions.push_back({line.section(u'|', 0, 0), std::min(rank, points), rank > points});
    }
    ASSERT_FALSE(captions.empty());
    for (const auto& [a, rankA, ownA] : captions)
        for (const auto& [b, rankB, ownB] : captions)
            for (const bool around : {false, true}) {
                const QString text = around ? a + ";X;Y;" + b + "\r\nа;1;2;б\r\n" : a + ";" + b + ";X;Y\r\nа;б;1;2\r\n";
                const bool described = around && rankB == points && !ownB && rankA >= number;
                const QString name = rankA > 0 && (rankA >= rankB || described) ? "а" : rankB > 0 ? "б" : "";
                const ТочкиИзФайла r = ЧитатьCSV(text);
                EXPECT_EQ(pts(r), (std::vector<Pt>{{name, 1, 2}})) << text.toStdString();
            }
}

// A CSV written with the captions of any coordinate table of the program (as
// its grid shows them, "№" over the row numbers) is read from the columns
// they name: X, Y and the points' names.
TEST(CsvReader, TheCaptionsOfTheProgramsCoordinateTablesNameTheColumns) {
    ЗагрузитьОписаниеПолей();
    const std::pair<const НаборОписанияГраф*, int> sets[] = {
        {&ОписаниеГраф02, 0}, {&ОписаниеГраф03, 1}, {&ОписаниеГраф06, 1}};
    int tables = 0;
    for (const auto& [set, version] : sets)
        for (const ГрафыТаблицы& g : ГрафыИмпорта[version]) {
            const QString key = QString::fromUtf16(g.таблица);
            if (key.isEmpty()) continue;
            QStringList captions{"№"};
            for (int r = 0; r < set->ЧислоСтрок(); ++r)
                if (set->Таблица[r] == key) captions << set->Наименование[r];
            if (captions.size() == 1) continue;
            ++tables;
            QStringList row(captions.size(), QStringLiteral("0"));
            row[0] = "7";
            row[g.имя] = "н1";
            row[g.x] = "6170000,10";
            row[g.y] = "1302000,20";
            const QString text = captions.join(u';') + "\r\n" + row.join(u';') + "\r\n";
            const ТочкиИзФайла r = ЧитатьCSV(text);
            EXPECT_EQ(pts(r), (std::vector<Pt>{{"н1", 6170000.1, 1302000.2}})) << text.toStdString();
            EXPECT_EQ(r.пропущено, 0) << text.toStdString();
        }
    EXPECT_GE(tables, 16);
}

TEST(TotalStationReaders, Lines) {
    EXPECT_EQ(
        pts(ЧитатьLeica("12 1000.25 2000.5 x\r\n12 1000,25   2000,5\n 13 1 2\r1,5 3 4\n7\t8\t9\n1 2\n")),
        (std::vector<Pt>{{"12", 1000.25, 2000.5},
                         {"12", 1000.25, 2000.5},
                         {"13", 1, 2}, // a leading blank keeps the name in its place
                         {"1.5", 3, 4}}));
    EXPECT_EQ(pts(Читать2ТА5("a b c d\r\na b 5 6 7\r\n")), (std::vector<Pt>{{"5", 6, 7}}));
}

// A line whose X or Y is not a number and nothing else gives no point and is
// counted; a number is never cut at a character it cannot read.
TEST_F(TextReader, LinesWithoutNumbersAreSkippedAndCounted) {
    set(u' ', true, true, true, 1, 2, 3);
    struct Case {
        const char* what;
        std::function<ТочкиИзФайла(const QString&)> read;
        QString text;
        std::vector<Pt> points;
        int skipped;
    } cases[] = {
        {"csv header of other words",
         ЧитатьCSV,
         "Север;Восток\r\n100,5;200\r\n101;201\r\n",
         {{"", 100.5, 200}, {"", 101, 201}},
         1},
        {"csv grouped and signed", ЧитатьCSV, "6 170 010,10;-1e3\r\n", {{"", 6170010.1, -1000}}, 0},
        {"csv both separators", ЧитатьCSV, "1,234.5;2\r\n1;2,5,0\r\n", {}, 2},
        {"csv unit and letter", ЧитатьCSV, "12,5 м;1\r\n20O;1\r\n;\r\n;;\r\n", {}, 2},
        {"csv one field", ЧитатьCSV, "1;2\r\nИтого\r\n", {{"", 1, 2}}, 1},
        {"csv no separator", ЧитатьCSV, "1 2\r\n\r\n3 4\r\n", {}, 2},
        {"text header", ЧитатьТекст, "Имя X Y\n1 100,5 200\n2 x 7\n\n", {{"1", 100.5, 200}}, 2},
        {"text short line", ЧитатьТекст, "1 2\nкаталог\n", {}, 2},
        {"leica", ЧитатьLeica, "Имя X Y\r\n1 100,5 200\r\n2 1.2.3 4\r\n", {{"1", 100.5, 200}}, 2},
        {"2ta5", Читать2ТА5, "a b c d e\r\na b 5 6 7\r\n", {{"5", 6, 7}}, 1},
    };
    for (const Case& c : cases) {
        const ТочкиИзФайла r = c.read(c.text);
        EXPECT_EQ(pts(r), c.points) << c.what;
        EXPECT_EQ(r.пропущено, c.skipped) << c.what;
    }
}

// The lines handed one by one are the lines of the text, whatever ends them
// and wherever the end stands among the characters passed over together:
// lines of every length from 0 to 9 under each ending, and the endings mixed.
TEST(TextLines, EveryEndingAtEveryPlace) {
    QStringList texts;
    for (const char* end : {"\r\n", "\n", "\r"})
        for (int tail = 0; tail < 2; ++tail) {
            QString text;
            for (int n = 0; n < 10; ++n)
                text += QString(n, QChar(u'a' + n)) + QString::fromLatin1(end);
            texts << (tail ? text + QStringLiteral("zz") : text);
        }
    texts << "a\r\rb\n\nc\r\n\r\nd\n\re"
          << "abc\r"
          << "abcd"
          << "\n"
          << "";
    for (const QString& text : texts) {
        QStringList lines;
        ДляСтрокТекста(text, [&](QStringView line) { lines << line.toString(); });
        EXPECT_EQ(lines, СтрокиТекста(text)) << text.toStdString();
    }
}

TEST(WholeNumbers, OnlyANumberAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"100", 100},
        {" -100,5 ", -100.5},
        {"+.5", 0.5},
        {"6 170 010,10", 6170010.1},
        {"1\u00A0234.5", 1234.5},
        {"1e3", 1000},
        {"2D-1", 0.2},
        {"5.", 5},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1,2.3", std::nullopt},
        {"12 м", std::nullopt},
        {"&H10", std::nullopt},
        {"1e", std::nullopt},
        {"1e999", std::nullopt},
        {"nan", std::nullopt},
        {"--1", std::nullopt},
        {"1-", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ЧислоЦеликом(QString::fromUtf8(c.text)), c.value) << c.text;
}

// A drawing's value holds no blank: where a file's own digit groups are a
// number, the same value of a drawing is none.
TEST(WholeNumbers, ADrawingsValueHoldsNoBlank) {
    struct Case {
        const char* text;
        std::optional<double> grouped, drawing;
    } cases[] = {
        {"2250002.20", 2250002.2, 2250002.2},
        {"-1e3", -1000, -1000},
        {"12345678901234567.5", 12345678901234567.5, 12345678901234567.5},
        {"2250002 20", 225000220, std::nullopt},
        {"6170004\u00A040", 617000440, std::nullopt},
        {"6\t170", 6170, std::nullopt},
        {"1 234 567 890 123 456 789", 1234567890123456789.0, std::nullopt},
        {"1e 3", 1000, std::nullopt},
        {"x", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ЧислоЦеликом(text), c.grouped) << c.text;
        double value = 0;
        const bool read = ЧислоБезПробелов(text, value);
        EXPECT_EQ(read ? std::optional<double>(value) : std::nullopt, c.drawing) << c.text;
    }
}

// Every layout of a line in one table: separators, the two blank boxes,
// quotes and blanks around names, CRs, short lines, lines with a number that
// does not stand alone, and what is counted as skipped.
TEST_F(TextReader, LinesUnderEveryLayout) {
    struct Case {
        const char* what;
        QChar separator;
        bool names, many, leading;
        int name, x, y;
        QString text;
        std::vector<Pt> points;
        int skipped;
    } cases[] = {
        // clang-format off
        {"tabs", u'\t', true, true, true, 1, 2, 3, "a\t1\t2\r\n\tb\t3\t4\r\n", {{"a", 1, 2}}, 1},
        {"tab runs not made one", u'\t', true, true, true, 1, 2, 3, "a\t\t1\t2\n", {}, 1},
        {"tab with spaces in numbers", u'\t', false, true, true, 0, 1, 2, " 1 000,5\t2 000\t\n", {{"1", 1000.5, 2000}}, 0},
        {"name and fields beyond", u';', true, true, true, 4, 1, 2, "1;2;3;н 4 ;5\n1;2;3\n", {{"н 4", 1, 2}}, 1},
        {"name with runs and quotes", u' ', true, true, true, 3, 1, 2, "1 2 \"a\" x\n", {{"a", 1, 2}}, 0},
        {"name runs kept without the box", u';', true, false, false, 1, 2, 3, "\"a  b\";1;2\n", {{"a  b", 1, 2}}, 0},
        {"name runs made one", u';', true, true, false, 1, 2, 3, "  a   b  ;1;2\n", {{"a b", 1, 2}}, 0},
        {"name of one quote", u';', true, true, true, 1, 2, 3, "\";1;2\n\"\"\";3;4\n", {{"\"", 1, 2}, {"\"", 3, 4}}, 0},
        {"lone CRs join lines", u' ', true, true, true, 1, 2, 3, "1 2 3\r4 5 6\nx y\n7 8 9\r\r\n", {{"1", 2, 34}, {"7", 8, 9}}, 1},
        {"CR at the line start", u' ', true, true, true, 1, 2, 3, "\r1 2 3\n", {{"1", 2, 3}}, 0},
        {"trailing separators", u' ', true, true, true, 1, 2, 3, "1 2 3   \n4 5 6 7\n", {{"1", 2, 3}, {"4", 5, 6}}, 0},
        {"blank lines", u';', false, true, true, 0, 1, 2, "\n \n;;\n\t\n \t; \n1;2", {{"1", 1, 2}}, 0},
        {"numbers that do not stand alone", u';', false, true, true, 0, 1, 2,
         "1;2x\n1,2.3;4\n1;--2\n1;2e\n1;.\n1;\n;2\n+1;-2\n1e2;2D1\n", {{"1", 1, -2}, {"2", 100, 20}}, 7},
        {"one field", u';', false, true, true, 0, 1, 2, "5\n", {}, 1},
        {"same column for X and Y", u';', true, true, true, 1, 2, 2, "a;7\n", {{"a", 7, 7}}, 0},
        {"no last line end", u' ', true, true, true, 1, 2, 3, "1 2 3", {{"1", 2, 3}}, 0},
        {"no-break space is no separator", u' ', true, true, true, 1, 2, 3, "1 2\u00A0000 3\n", {{"1", 2000, 3}}, 0},
        // clang-format on
    };
    for (const Case& c : cases) {
        set(c.separator, c.names, c.many, c.leading, c.name, c.x, c.y);
        const ТочкиИзФайла r = ЧитатьТекст(c.text);
        EXPECT_EQ(pts(r), c.points) << c.what;
        EXPECT_EQ(r.пропущено, c.skipped) << c.what;
        EXPECT_TRUE(r.сообщение.isEmpty()) << c.what;
        EXPECT_FALSE(r.отказ) << c.what;
    }
}

// A number is read into the double nearest to it, as the C++ library reads
// it, wherever a quick conversion of short numbers gives way to the full one:
// past 2^53 in the digits and past 10^22 in the scale.
TEST(WholeNumbers, TheNearestDouble) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"0.1", 0.1},
        {"0,3", 0.3},
        {"6170000.51", 6170000.51},
        {"-2250000,07", -2250000.07},
        {"9007199254740991", 9007199254740991.0},
        {"9007199254740993", 9007199254740993.0},
        {"9007199254740995", 9007199254740995.0},
        {"900719925474099.35", 900719925474099.35},
        {"0.0000000000000000000001", 1e-22},
        {"0.00000000000000000000001", 1e-23},
        {"1.0000000000000000000001", 1.0000000000000000000001},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"0000000000000000000000000012.5", 12.5},
        {"12.50000000000000000000000000", 12.5},
        {"-0", -0.0},
        {"1e22", 1e22},
        {"1e23", 1e23},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"4.9e-324", 4.9e-324},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ЧислоЦеликом(QString::fromUtf8(c.text)), c.value) << c.text;

    // Numbers of random digits on both sides of the point, against the library.
    std::mt19937_64 random(58);
    for (int i = 0; i < 20000; ++i) {
        std::string s = random() % 2 ? "-" : "";
        for (int d = int(random() % 20); d > 0; --d)
            s += char('0' + random() % 10);
        const int fraction = int(random() % 26);
        if (fraction > 0 || s.empty() || s == "-") s += '.';
        for (int d = fraction; d > 0; --d)
            s += char('0' + random() % 10);
        if (s.back() == '.') s += '0';
        const char* from = s.c_str();
        double expected = 0;
        std::from_chars(from, from + s.size(), expected);
        QString text = QString::fromLatin1(s);
        if (i % 2) text.replace(u'.', u',');
        EXPECT_EQ(ЧислоЦеликом(text), expected) << s;
    }
}

TEST(ReaderChoice, ByLastFourCharactersAndEntry) {
    using R = ЧитательФайла;
    struct Case {
        const char* path;
        int entry;
        R reader;
    } cases[] = {
        {"/a/p.TXT", 9, R::ТА5},    {"/a/p.txt", 4, R::Текст},   {"/a/p.txt", 11, R::Текст},
        {"/a/p.csv", 9, R::CSV},    {"/a/p.Tob", 1, R::Leica},   {"/a/p.dxf", 1, R::DXF},
        {"/a/p.mif", 1, R::MIF},    {"/a/p.qwh", 1, R::Объекты}, {"/a/p.doc", 1, R::Word},
        {"/a/p.docx", 1, R::Word},  {"/a/p.odt", 1, R::Word},    {"/a/p.xls", 1, R::Excel},
        {"/a/p.XLSX", 1, R::Excel}, {"/a/p.ods", 10, R::Excel},  {"/a/ptxt", 4, R::Нет},
        {"/a/p.text", 4, R::Нет},   {"/a/p.mid", 7, R::Нет},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ВыбратьЧитателя(c.path, c.entry), c.reader) << c.path;
}

TEST(ImportColumns, PerTableAndVersion) {
    EXPECT_EQ(ГрафыДляТаблицы("МЗТочкиС", 3).примечание, 11);
    EXPECT_EQ(ГрафыДляТаблицы("МЗТочкиС", 6).примечание, 0);
    EXPECT_EQ(ГрафыДляТаблицы("МЗТочкиС", 4).примечание, 7);
    EXPECT_EQ(ГрафыДляТаблицы("МЗТочкиС", 2).примечание, 7);
    EXPECT_EQ(ГрафыДляТаблицы("ЧастиА", 2).x, 2);
    EXPECT_EQ(ГрафыДляТаблицы("ЧастиА", 6).x, 0);
    EXPECT_EQ(ГрафыДляТаблицы("МКоордИныхОН", 2).x, 0);
    EXPECT_EQ(ГрафыДляТаблицы("РУЛинии", 6).x, 0);
}

TEST(ImportPoint, RepeatsCatalogueAndRadius) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Russian));
    ТочкиИзФайла r;
    СписокТочек catalogue(1);
    catalogue[0].X = 10.12;
    catalogue[0].Y = 20.12;
    catalogue[0].Имя = "н5";
    ПриемТочек in{r, true, &catalogue, true, true};
    in.добавить(1, 2, "a", 2.5, "1", "note", true);
    in.добавить(1, 2, "b"); // repeats the last vertex of the contour
    r.контуры = {0, 1};
    in.добавить(1, 2, "c");           // a new contour begins: kept
    in.добавить(10.125, 20.115, "d"); // rounds half to even onto 10.12, 20.12
    in.добавить(1.004, 2.001, "e");   // rounds onto the first point added
    in.назвать();
    QLocale::setDefault(saved);

    ASSERT_EQ(r.точки.size(), 4u);
    EXPECT_EQ(r.данныеТочки(0).Радиус, "2.5");
    EXPECT_EQ(r.данныеТочки(0).Контур, "1");
    EXPECT_EQ(r.данныеТочки(0).Примечание, "note");
    EXPECT_TRUE(r.точки[0].КонтурЗакреплен);
    EXPECT_EQ(r.точки[1].Имя, "a"); // lies on the first point added
    EXPECT_FALSE(r.точки[1].КонтурЗакреплен);
    EXPECT_EQ(r.точки[2].Имя, "н5");
    EXPECT_EQ(r.точки[3].Имя, "a");
    EXPECT_EQ(catalogue.size(), 5u);

    ТочкиИзФайла plain;
    ПриемТочек noRadius{plain, false, nullptr, false, false};
    noRadius.добавить(1, 2, "a", 2.5, "1", "note");
    EXPECT_TRUE(plain.данныеТочки(0).Радиус.isEmpty());
    EXPECT_TRUE(plain.данныеТочки(0).Контур.isEmpty());
}

// The name a vertex takes by a walk over the catalogue: that of the first
// entry lying on its place rounded to 2 decimals, else its own.
QString nameByWalk(const СписокТочек& catalogue, double x, double y, const QString& own) {
    const double rx = ЗначениеЧисла(ОкруглитьДесятичное(x, 2, true));
    const double ry = ЗначениеЧисла(ОкруглитьДесятичное(y, 2, true));
    for (const ТочкаЧертежа& c : catalogue)
        if (c.X == rx && c.Y == ry) return c.Имя;
    return own;
}

// What a reader does with the append routine, one step at a time.
struct Step {
    enum Kind { Vertex, Contour, TakeBack, Outside, Name } kind;
    double x = 0, y = 0;
    QString name;
    size_t from = 0;
};
Step vertex(double x, double y, const QString& name) {
    return {Step::Vertex, x, y, name};
}
Step contour() {
    return {Step::Contour};
}
Step takeBack(size_t from) {
    return {Step::TakeBack, 0, 0, {}, from};
}
// An entry the reader appends to the catalogue itself (a MIF point object named onto a point).
Step outside(double x, double y, const QString& name) {
    return {Step::Outside, x, y, name};
}
// The points added so far named before the read goes on.
Step named() {
    return {Step::Name};
}

// The steps through the routine with ОдинНомер on, beside a model catalogue
// where every point added is named at once by the walk; the names of the
// points at the end, the catalogue named as the model is. `madeAhead`: the
// places of the catalogue counted in before, as the catalogue is made.
QStringList nameSteps(СписокТочек& catalogue, const std::vector<Step>& steps, bool madeAhead = false) {
    ТочкиИзФайла r;
    МестаКаталога places;
    if (madeAhead) places.учесть(catalogue, catalogue.size());
    ПриемТочек in{r, true, &catalogue, false, false, std::move(places)};
    СписокТочек model = catalogue;
    QStringList names;
    for (const Step& s : steps) {
        switch (s.kind) {
        case Step::Vertex: {
            const QString walked = nameByWalk(model, s.x, s.y, s.name);
            const size_t before = r.точки.size();
            in.добавить(s.x, s.y, s.name);
            if (r.точки.size() > before) {
                model.push_back(ЗаписьКаталога(s.x, s.y, walked));
                names << walked;
            }
            break;
        }
        case Step::Contour:
            if (r.контуры.empty() || r.контуры.back() < int(r.точки.size()))
                r.контуры.push_back(int(r.точки.size()));
            break;
        case Step::TakeBack:
            if (s.from < r.точки.size()) {
                model.resize(model.size() - std::min(model.size(), r.точки.size() - s.from));
                names = names.mid(0, qsizetype(s.from));
            }
            in.убратьС(s.from);
            break;
        case Step::Outside:
            in.назвать(); // as a reader does before it appends to the catalogue itself
            catalogue.push_back(ЗаписьКаталога(s.x, s.y, s.name));
            model.push_back(catalogue.back());
            break;
        case Step::Name:
            in.назвать();
            break;
        }
    }
    in.назвать();
    QStringList read;
    for (const ТочкаИмпорта& t : r.точки)
        read << t.Имя;
    EXPECT_EQ(read, names);
    EXPECT_EQ(catalogue.size(), model.size());
    for (size_t i = 0; i < std::min(catalogue.size(), model.size()); ++i)
        EXPECT_EQ(catalogue[i].Имя, model[i].Имя) << "catalogue entry " << i;
    return read;
}

TEST(ImportPoint, TheFirstCatalogueEntryAtTheRoundedPlaceNamesTheVertex) {
    const double nan = std::nan("");
    const struct {
        const char* label;
        СписокТочек document;
        std::vector<Step> steps;
        QStringList names;
    } cases[] = {
        {"the first of two entries at a place",
         {ЗаписьКаталога(1, 2, "P"), ЗаписьКаталога(1, 2, "Q")},
         {vertex(1.004, 2.001, "a")},
         {"P"}},
        {"0 and -0 are one place",
         {ЗаписьКаталога(-0.0, 5, "m"), ЗаписьКаталога(0.0, 7, "z")},
         {vertex(0.001, 5, "a"), vertex(-0.0, 7, "b")},
         {"m", "z"}},
        {"an entry at a NaN lies on no place; a NaN vertex rounds to 0",
         {ЗаписьКаталога(nan, 5, "n"), ЗаписьКаталога(0, 5, "z")},
         {vertex(nan, 5, "a")},
         {"z"}},
        {"an entry not rounded is not at the rounded place",
         {ЗаписьКаталога(10.123, 20.12, "u")},
         {vertex(10.123, 20.12, "a"), contour(), vertex(10.1249, 20.12, "b")},
         {"a", "b"}},
        {"the points of the file join the catalogue as they are",
         {ЗаписьКаталога(9, 9, "X")},
         {vertex(1, 2, "a"), vertex(1.234, 2, "b"), contour(), vertex(1.001, 2.004, "c"),
          vertex(1.234, 2, "d")},
         {"a", "b", "a", "d"}},
        {"an empty catalogue is joined by the first point",
         {},
         {vertex(1, 2, "a"), contour(), vertex(1, 2, "b")},
         {"a", "a"}},
        {"a point taken back leaves the catalogue",
         {ЗаписьКаталога(9, 9, "X")},
         {vertex(1, 2, "a"), vertex(3, 4, "q"), vertex(5, 6, "r"), takeBack(1), outside(7, 8, "o"),
          vertex(3, 4, "s"), contour(), vertex(3, 4, "t")},
         {"a", "s", "s"}},
        {"a point taken back leaves the entry before it at its place",
         {ЗаписьКаталога(1, 2, "P")},
         {vertex(3, 4, "a"), vertex(1, 2, "b"), vertex(5, 6, "c"), takeBack(0), vertex(1, 2, "d")},
         {"P"}},
        {"the points after the first taken back",
         {ЗаписьКаталога(9, 9, "X")},
         {vertex(1, 2, "a"), vertex(3, 4, "b"), takeBack(1), contour(), vertex(3, 4, "c"), contour(),
          vertex(1, 2, "d")},
         {"a", "c", "a"}},
        {"an entry the reader appends itself",
         {ЗаписьКаталога(9, 9, "X")},
         {vertex(1, 2, "a"), outside(5, 6, "o"), vertex(5, 6, "b")},
         {"a", "o"}},
    };
    for (const auto& c : cases)
        for (const bool madeAhead : {false, true}) {
            SCOPED_TRACE(std::string(c.label) + (madeAhead ? ", places made ahead" : ""));
            СписокТочек catalogue = c.document;
            EXPECT_EQ(nameSteps(catalogue, c.steps, madeAhead), c.names);
        }
}

// The place a coordinate is looked up by is the number its rounded text reads
// back as: halves, carries, signs, many decimals, large and small numbers.
TEST(ImportPoint, HundredthsAsTheRoundedTextReadsBack) {
    const auto byText = [](double v) { return ЗначениеЧисла(ОкруглитьДесятичное(v, 2, true)); };
    const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    for (const double v : {0.0,
                           -0.0,
                           0.005,
                           0.015,
                           0.025,
                           -0.025,
                           0.0051,
                           0.0049,
                           1.005,
                           2.675,
                           1.125,
                           1.135,
                           9.995,
                           99.9951,
                           -9.995,
                           6170010.125,
                           6170010.135,
                           2250000.999,
                           0.00005,
                           0.0001,
                           1e-5,
                           123456789012.345,
                           9999999999999.995,
                           1e13,
                           1e15,
                           1e16,
                           1.0 / 3,
                           6170010.12345,
                           std::numeric_limits<double>::infinity(),
                           std::nan("")})
        EXPECT_TRUE(same(ПриемТочек::доСотых(v), byText(v))) << v;
    std::mt19937_64 random(93);
    for (int i = 0; i < 200000; ++i) {
        const int decimals = int(random() % 7);
        const double scale = std::pow(10.0, decimals);
        const double digits = double(random() % 2000000000000ull) / std::pow(10.0, double(random() % 9));
        const double v = std::nearbyint(digits * scale) / scale * (random() % 2 ? 1 : -1);
        ASSERT_TRUE(same(ПриемТочек::доСотых(v), byText(v))) << v;
    }
}

// Random steps over a few places, among them 0, -0, NaN, halves and places
// off the hundredths, each vertex named as the walk names it.
TEST(ImportPoint, RandomStepsNameAsTheWalk) {
    const double values[] = {0,     -0.0, 0.01, -0.01, 0.005, 0.015, 0.0149,      0.02,
                             0.025, 1e-9, 1.5,  1.499, 1.51,  -1.5,  std::nan("")};
    std::mt19937 random(93);
    const auto pick = [&] { return values[random() % std::size(values)]; };
    for (int run = 0; run < 1000; ++run) {
        SCOPED_TRACE(run);
        СписокТочек catalogue;
        for (int i = int(random() % 20); i > 0; --i)
            catalogue.push_back(ЗаписьКаталога(pick(), pick(), QString::number(i)));
        std::vector<Step> steps;
        for (int k = 0; k < 100; ++k) {
            const unsigned kind = random() % 20;
            const QString name = QStringLiteral("v%1").arg(k);
            if (kind < 12)
                steps.push_back(vertex(pick(), pick(), name));
            else if (kind < 15)
                steps.push_back(contour());
            else if (kind < 17)
                steps.push_back(takeBack(random() % 40));
            else if (kind < 19)
                steps.push_back(outside(pick(), pick(), name));
            else
                steps.push_back(named());
        }
        nameSteps(catalogue, steps, run % 2 == 1);
    }
}

} // namespace
