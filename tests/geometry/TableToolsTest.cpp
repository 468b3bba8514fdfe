// The coordinate-table tools driven in a main window: the catalogue and the
// next free number over two copies, numbering a selected block, the contour
// sort after a click on the first column's caption.
#include "geometry/TableTools.h"
#include "FakeWindow.h"
#include "core/Protocol.h"
#include "drawing/PointCatalogue.h"
#include "geometry/DrawingRecords.h"
#include "mainwindow/GridFixture.h"
#include "platform/mapinfo/MapInfo.h"

namespace {

// Drives the table tools through a full main-window fixture. The catalogue globals are cleared on
// teardown so that one test's points never reach the next.
class TableTools : public GridFixture {
  protected:
    // Shows Чертеж twice and План once, adding a section each time, so Чертеж ends with two
    // copies. The dialog script and the modified flag start empty.
    void SetUp() override {
        GridFixture::SetUp();
        for (const char* s : {"Чертеж", "Чертеж", "План"}) {
            showSection(s);
            form->ДобавитьРаздел(QString(), false);
        }
        dlg::script::clear();
        ДокументИзменен = false;
    }
    void TearDown() override {
        ТочкиПрограммы.clear();
        ТочкиЧертежа.clear();
        КонтурыЧертежа.clear();
        GridFixture::TearDown();
    }
    // A copy's grid id is its tab number offset by 1000 per copy: copy 2 of a table on tab 5 is id
    // 1005.
    FlexGrid* copyGrid(const char* table, int copy) const {
        return form->таблицаПоля((copy - 1) * 1000 + НомерЗакладки(table));
    }
    // Rows of cells from column 1; the grid gets exactly these rows.
    static void fill(FlexGrid* g, const std::vector<QStringList>& rows) {
        // Every row is padded with empty cells up to the last column and the row count is set
        // exactly, so no old text survives a refill. The writes happen with ЗагрузкаТаблицы
        // raised.
        ЗагрузкаТаблицы = true;
        g->setRows(int(rows.size()) + 1);
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 1; c < g->Cols(); ++c)
                g->setTextMatrix(r + 1, c,
                                 c - 1 < rows[size_t(r)].size() ? rows[size_t(r)][c - 1] : QString());
        ЗагрузкаТаблицы = false;
    }
    // Formats each point as name@X,Y using QString's default number text, so 12.5 prints as
    // "12.5".
    static QStringList names(const СписокТочек& points) {
        QStringList out;
        for (const ТочкаЧертежа& p : points)
            out << QString("%1@%2,%3").arg(p.Имя).arg(p.X).arg(p.Y);
        return out;
    }
    // Selecting rows 1 to the last in column 1 and then entering the cell is how these tests stand
    // for a click on that column's caption.
    void headerClick(FlexGrid* g, const char* table) {
        select(g, 1, 1, g->Rows() - 1, 1);
        form->FG_EnterCell(form->ЭлементНомер(g));
        (void)table;
    }
};

// With План current, only н7 is taken from the drawing tables, while with Чертеж current the plain
// numbers 5 and 12 from both copies are taken too. Point 40, with "-" as X, and the unnamed row
// are left out in both cases.
TEST_F(TableTools, CatalogueAndNextNumberOverTwoCopies) {
    fill(copyGrid("ЧУТочки", 1), {{"1", "5", "10", "20"}, {"1", "н7", "12,5", "30"}, {"1", "40", "-", "1"}});
    fill(copyGrid("ЧУТочки", 2), {{"1", "12", "1", "1"}, {"1", "", "2", "2"}});
    fill(copyGrid("ПлТочки", 1), {{"", "н5", "3", "3"}});
    КлючТекущегоРаздела = "План";
    ТочкиВТаблицахПрограммы(*form);
    EXPECT_EQ(names(ТочкиПрограммы), QStringList({"н7@12.5,30", "н5@3,3"}));
    КлючТекущегоРаздела = "Чертеж";
    ТочкиВТаблицахПрограммы(*form);
    EXPECT_EQ(names(ТочкиПрограммы), QStringList({"5@10,20", "н7@12.5,30", "12@1,1", "н5@3,3"}));
    // A name without usable coordinates still counts; the second copy counts too.
    EXPECT_EQ(НомерТочкиБольш(*form), 41);
    fill(copyGrid("ЧУТочки", 1), {{}});
    EXPECT_EQ(НомерТочкиБольш(*form), 13);

    // Nothing usable: an empty catalogue (no blank point that (0, 0) could match) and number 1.
    for (int copy : {1, 2})
        fill(copyGrid("ЧУТочки", copy), {{"1", "н", "", ""}, {"1", "-", "0", "0"}});
    fill(copyGrid("ПлТочки", 1), {{}});
    ТочкиВТаблицахПрограммы(*form);
    EXPECT_TRUE(ТочкиПрограммы.empty());
    EXPECT_EQ(НомерТочкиБольш(*form), 1);
}

// The plan table holds н3 at (10, 20) and 14 at (0, 0), so the first new number is 15.
TEST_F(TableTools, NumberingASelectedBlock) {
    showSection("Чертеж");
    FlexGrid* g = copyGrid("ЧУТочки", 1);
    fill(copyGrid("ПлТочки", 1), {{"", "н3", "10", "20"}, {"", "14", "0", "0"}});
    const std::vector<QStringList> rows = {{"1", "", "10,0", "20"}, {"1", "", "1,5", "2"},
                                           {"1", "", "", ""},       {"1", "", "1.5", "2"},
                                           {"1", "9", "5", "5"},    {"1", "", "1.501", "2"}};
    fill(g, rows);

    // Answering No to the warning leaves every cell as it was and the document unmodified.
    dlg::script::answer(dlg::Answer::No);
    ПронумероватьТочки(*form, "ЧУТочки", g, 1, 6);
    EXPECT_EQ(messages(), std::vector<QString>{"Пронумеровать точки? (отмена будет невозможна)"});
    EXPECT_EQ(gridRows(*g, 4), rows);
    EXPECT_FALSE(ДокументИзменен);

    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Yes);
    form->Статус("Файл успешно открыт.");
    // The status is set first so that the check proves the numbering replaced it with "Готово.".
    ПронумероватьТочки(*form, "ЧУТочки", g, 1, 6);
    EXPECT_EQ(status(), "Готово.");
    // On a point of another section: its name; new places: the next free number
    // with "н"; a row without coordinates is not numbered; a named row keeps its name.
    QStringList got;
    for (int r = 1; r <= 6; ++r)
        got << g->TextMatrix(r, 2);
    // Row 1 matches н3 by coordinates ("10,0" reads as 10). Rows 2 and 4 share (1.5, 2) and share
    // н15, row 6 at 1.501 is a different place and gets н16, and row 3 has no coordinates.
    EXPECT_EQ(got, QStringList({"н3", "н15", "", "н15", "9", "н16"}));
    EXPECT_TRUE(ДокументИзменен);
    EXPECT_TRUE(form->windowTitle().contains('*'));

    // A block that begins with a plain number gets plain numbers.
    fill(g, {{"1", "12", "7", "7"}, {"1", "", "8", "8"}});
    dlg::script::answer(dlg::Answer::Yes);
    // The first row, 12, sets the plain style, and the new number 15 follows the 14 of the plan
    // table.
    ПронумероватьТочки(*form, "ЧУТочки", g, 1, 2);
    EXPECT_EQ(g->TextMatrix(2, 2), "15");

    // A table the numbering has no layout for: said in the status bar, nothing asked.
    dlg::script::clear();
    // No question is asked for ГПТочки; only the status line reports that it is not numbered.
    ПронумероватьТочки(*form, "ГПТочки", copyGrid("ГПТочки", 1), 1, 2);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(status(), "Нумерация точек в этой таблице не выполняется.");
}

// Contour 3's run and contour 1's run swap places while the blank row between them stays. A row's
// style cells move with it, as row 2's do.
TEST_F(TableTools, SortAfterAClickOnTheFirstCaption) {
    showSection("Чертеж");
    FlexGrid* g = copyGrid("ЧУТочки", 1);
    fill(g, {{"3", "a", "1,50", "1"},
             {"3", "b", "2", "2", "точка", "красный", "", "", "x", " "},
             {"3", "c", "3", "3"},
             {},
             {"1", "d", "4", "4"},
             {"1", "e", "5", "5"},
             {"1", "f", "6", "6"}});
    dlg::script::answer(dlg::Answer::Yes);
    headerClick(g, "ЧУТочки");
    EXPECT_EQ(messages(), std::vector<QString>{"Сортировать контуры по обозначению?"});
    // After the sort, the italic cell "x" is written as "+" and the underline cell " " is written
    // as "", so flag cells are rewritten rather than copied.
    EXPECT_EQ(gridRows(*g, 10),
              (std::vector<QStringList>{{"1", "d", "4", "4", "", "", "", "", "", ""},
                                        {"1", "e", "5", "5", "", "", "", "", "", ""},
                                        {"1", "f", "6", "6", "", "", "", "", "", ""},
                                        {"", "", "", "", "", "", "", "", "", ""},
                                        {"3", "a", "1,50", "1", "", "", "", "", "", ""},
                                        {"3", "b", "2", "2", "точка", "красный", "", "", "+", ""},
                                        {"3", "c", "3", "3", "", "", "", "", "", ""}}));
    // Column 0 is renumbered 1..n after the sort, and the moved point type still shows its
    // picture.
    for (int r = 1; r < g->Rows(); ++r)
        EXPECT_EQ(g->TextMatrix(r, 0), QString::number(r));
    EXPECT_TRUE(picture(g, 6, 5));
    EXPECT_TRUE(ДокументИзменен);
    EXPECT_TRUE(form->windowTitle().contains('*'));

    // Undesignated runs come first in reading order with empty contour cells;
    // blank runs shrink to one row; a row with only a note is no separator.
    fill(g, {{"1", "z", "9", "9"},
             {},
             {"", "a", "1", "1"},
             {"", "", "", "", "", "", "", "", "", "", "примечание"},
             {"", "b", "2", "2"},
             {},
             {},
             {},
             {"", "c", "3", "3"},
             {"-5", "d", "4", "4"}});
    // The rows without a designation (a, the note row, b, c, and d with "-5") come first. Three
    // blank rows shrink to one, and the designated run z follows.
    dlg::script::answer(dlg::Answer::Yes);
    headerClick(g, "ЧУТочки");
    std::vector<QStringList> got = gridRows(*g, 4);
    EXPECT_EQ(got, (std::vector<QStringList>{{"", "a", "1", "1"},
                                             {"", "", "", ""},
                                             {"", "b", "2", "2"},
                                             {"", "", "", ""},
                                             {"", "c", "3", "3"},
                                             {"", "d", "4", "4"},
                                             {"", "", "", ""},
                                             {"1", "z", "9", "9"}}));
    EXPECT_EQ(g->TextMatrix(2, 11), "примечание");

    // Answering No, or a contour column empty everywhere: nothing changes.
    const std::vector<QStringList> before = gridRows(*g);
    // Answering No leaves the grid unchanged. A contour column that is empty on every row asks
    // nothing at all.
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::No);
    headerClick(g, "ЧУТочки");
    EXPECT_EQ(gridRows(*g), before);
    fill(g, {{"", "a", "1", "1"}, {"", "b", "2", "2"}});
    dlg::script::clear();
    headerClick(g, "ЧУТочки");
    EXPECT_TRUE(messages().empty());
}

// In a version 2 parts table, each designation is a label row in column 1 with its points below
// it. Sorting moves whole label blocks, here 1 before 2, with one blank row between them.
TEST_F(TableTools, PartsOfAVersion2DocumentSortUnderTheirLabelRows) {
    построитьДокумент(*form, 2, {"Характеристики"});
    showSection("Характеристики");
    FlexGrid* g = copyGrid("ЧастиА", 1);
    ASSERT_TRUE(g);
    fill(g,
         {{"2"}, {"a", "1", "1", "0.1", "прим"}, {"b", "1", "2"}, {"1"}, {"c", "5", "5"}, {"d", "5,5", "6"}});
    dlg::script::answer(dlg::Answer::Yes);
    headerClick(g, "ЧастиА");
    EXPECT_EQ(gridRows(*g, 5), (std::vector<QStringList>{{"1", "", "", "", ""},
                                                         {"c", "5", "5", "", ""},
                                                         {"d", "5,5", "6", "", ""},
                                                         {"", "", "", "", ""},
                                                         {"2", "", "", "", ""},
                                                         {"a", "1", "1", "0.1", "прим"},
                                                         {"b", "1", "2", "", ""}}));
    // Designations without points stay as they are.
    fill(g, {{"2"}, {"1"}});
    // Label rows with no points below them are not reordered.
    dlg::script::answer(dlg::Answer::Yes);
    headerClick(g, "ЧастиА");
    EXPECT_EQ(gridRows(*g, 1), (std::vector<QStringList>{{"2"}, {"1"}}));
    fill(g,
         {{"2"}, {"a", "1", "1", "0.1", "прим"}, {"b", "1", "2"}, {"1"}, {"c", "5", "5"}, {"d", "5,5", "6"}});
    // The catalogue reads the parts table of version 2 with its name in column 1.
    КлючТекущегоРаздела = "Характеристики";
    // The catalogue reads this table with the point name in column 1, and "5,5" is read as 5.5.
    ТочкиВТаблицахПрограммы(*form);
    EXPECT_EQ(names(ТочкиПрограммы), QStringList({"a@1,1", "b@1,2", "c@5,5", "d@5.5,6"}));
}

// Row 1 has text only in column 1 and still counts as empty. With the flag set, row 2's text in
// column 5 is not looked at. A row past the last one is not empty, while a null grid is.
TEST(TableToolsPlain, RowTestOfTheCalculateCommand) {
    FlexGrid g;
    fillGrid(g, {"", "1", "2", "3", "4", "5"}, {{"x"}, {"", "", "", "", "y"}, {"", "", "z"}});
    EXPECT_TRUE(Пустая(&g, 1, false)); // column 1 is not looked at
    EXPECT_FALSE(Пустая(&g, 2, false));
    EXPECT_TRUE(Пустая(&g, 2, true));
    EXPECT_FALSE(Пустая(&g, 3, true));
    EXPECT_FALSE(Пустая(&g, 4, false)); // past the last row
    EXPECT_TRUE(Пустая(nullptr, 1, false));
}

// Records each call as method(args) and answers either a fixed comma-decimal number or an error
// with no value.
class FakeMapInfo : public mapinfo::Приложение {
  public:
    QStringList calls;
    bool fail = false;
    mapinfo::Ответ Вызвать(const QString& method, const QStringList& arguments) override {
        calls << method + "(" + arguments.join(",") + ")";
        if (fail) return {std::nullopt, "Ошибка MapInfo"};
        return {QString("6170123,5"), {}};
    }
};

// Each limit name maps to its own TableInfo argument, and the answer "6170123,5" is read with the
// comma as the decimal point.
TEST(TableToolsPlain, ExtentOfAMapInfoTable) {
    FakeMapInfo mi;
    const ЧислоMapInfo maxY = GetCoordLimit(mi, "Участки", "maxY");
    EXPECT_EQ(mi.calls, QStringList({"TableInfo(Участки,28)"}));
    EXPECT_EQ(maxY.значение, 6170123.5);
    GetCoordLimit(mi, "Участки", "minX");
    GetCoordLimit(mi, "Участки", "minY");
    GetCoordLimit(mi, "Участки", "maxX");
    EXPECT_EQ(mi.calls.mid(1),
              QStringList({"TableInfo(Участки,25)", "TableInfo(Участки,26)", "TableInfo(Участки,27)"}));
    mi.calls.clear();
    // An unknown limit name makes no call and returns 0.99999.
    EXPECT_EQ(GetCoordLimit(mi, "Участки", "maxZ").значение, 0.99999);
    EXPECT_TRUE(mi.calls.isEmpty());
    mi.fail = true;
    // A failed call leaves the value empty and passes the error text through.
    const ЧислоMapInfo failed = GetCoordLimit(mi, "Участки", "minX");
    EXPECT_FALSE(failed.значение);
    EXPECT_EQ(failed.ошибка, "Ошибка MapInfo");
    EXPECT_EQ(mapinfo::Подключиться(), nullptr); // no MapInfo runs here
}

} // namespace
