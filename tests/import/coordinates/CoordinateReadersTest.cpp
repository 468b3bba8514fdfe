// The readers of coordinate files on small texts: what a line gives, which
// lines are passed over, and the append routine of figure vertices.
#include "import/coordinates/CoordinateReaders.h"
#include "ReaderPoints.h"
#include "import/coordinates/CoordinateImport.h"
#include "import/coordinates/ImportParameters.h"

#include <QLocale>
#include <gtest/gtest.h>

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

    // Without names the accepted lines are counted, blank ones not.
    set(u';', false, true, true, 0, 1, 2);
    EXPECT_EQ(pts(ЧитатьТекст("1;2\n\n3;4\r\n;\n5;6")),
              (std::vector<Pt>{{"1", 1, 2}, {"2", 3, 4}, {"3", 0, 0}, {"4", 5, 6}}));
    // A name column of 5 still asks five fields when names are off.
    set(u';', false, true, true, 5, 1, 2);
    EXPECT_EQ(pts(ЧитатьТекст("1;2;3;4\n1;2;3;4;5")), (std::vector<Pt>{{"1", 1, 2}}));
    // An X column of 0 leaves X 0; a field without a number gives 0.
    set(u';', true, true, true, 1, 0, 2);
    EXPECT_EQ(pts(ЧитатьТекст("a;x7")), (std::vector<Pt>{{"a", 0, 0}}));
    // Runs of spaces in a name are made one; a CR inside a line is dropped, not a line end.
    set(u';', true, true, true, 1, 2, 3);
    EXPECT_EQ(pts(ЧитатьТекст(" \"a  b \";1;2\r\nc\rd;3,5;4\r\n")),
              (std::vector<Pt>{{"a b", 1, 2}, {"cd", 3.5, 4}}));
}

TEST_F(TextReader, EachSpaceBoxDoesWhatItSays) {
    const QString line = "  7  100 200";
    struct Case {
        bool many, leading;
        Pt expected;
    } cases[] = {
        {false, false, {"", 0, 7}},    // fields "", "", "7", "", "100", "200"
        {true, false, {"", 7, 100}},   // runs made one: "", "7", "100", "200"
        {false, true, {"7", 0, 100}},  // leading gone: "7", "", "100", "200"
        {true, true, {"7", 100, 200}}, // both
    };
    for (const Case& c : cases) {
        set(u' ', true, c.many, c.leading, 1, 2, 3);
        EXPECT_EQ(pts(ЧитатьТекст(line)), (std::vector<Pt>{c.expected})) << c.many << c.leading;
    }
}

TEST(CsvReader, SeparatorLinesAndFields) {
    EXPECT_EQ(pts(ЧитатьCSV("100.5;200.25;x\r\n\r\n1;2\r\n7\r\n")),
              (std::vector<Pt>{{"", 100.5, 200.25}, {"", 1, 2}}));
    // One Tab anywhere: Tabs alone split, the ";" lines give nothing.
    EXPECT_EQ(pts(ЧитатьCSV("1;2\r\n3\t4\r\n")), (std::vector<Pt>{{"", 3, 4}}));
    // A comma ends the number.
    EXPECT_EQ(pts(ЧитатьCSV("100,5;200")), (std::vector<Pt>{{"", 100, 200}}));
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

TEST(TotalStationReaders, Lines) {
    EXPECT_EQ(
        pts(ЧитатьLeica("12 1000.25 2000.5 x\r\n12 1000,25   2000,5\n 13 1 2\r1,5 3 4\n7\t8\t9\n1 2\n")),
        (std::vector<Pt>{{"12", 1000.25, 2000.5},
                         {"12", 1000.25, 2000.5},
                         {"13", 1, 2}, // a leading blank keeps the name in its place
                         {"1.5", 3, 4}}));
    EXPECT_EQ(pts(Читать2ТА5("a b c d\r\na b 5 6 7\r\n")), (std::vector<Pt>{{"5", 6, 7}}));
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

} // namespace
