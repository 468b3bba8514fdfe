/*
 * Tests the FlexGrid helpers: emptiness checks, reading row texts, pasting tab-separated text over
 * a selection, copying a selection to the clipboard, setting the selection and numbering rows. Row
 * 0 holds headers and column 0 holds row numbers. fill and dataOf write and read only the data
 * cells, as "a,b|c,d" text, so each case fits on one line. Questions are answered in order through
 * dlg::script::answer, and askedTexts compares the recorded ones with the exact texts below.
 * GridServices carries the hooks the helpers call in place of the main window: status line, hiding
 * cell editors, editor selection, field id and the list of all grids.
 */
#include "core/GridHelpers.h"
#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using dlg::Answer;

// Whole message texts, compared exactly; they must change together with the messages.
const QString kAsk = QStringLiteral("Вставить данные в выделенную область?");
const QString kWiden = QStringLiteral(
    "Выделенная Вами область меньше вставляемой. Расширить выделенную область? \"Да\" - расширить, \"Нет\" - "
    "вставить только в выделенную область, \"Отмена\" - не вставлять.");
const QString kColumns = QStringLiteral("Не хватает столбцов для вставки. Все равно вставить?");
const QString kCopyAsk = QStringLiteral("Скопировать все выделенные ячейки - нажмите \"Да\", скопировать "
                                        "только содержимое одной ячейки - нажмите "
                                        "\"Нет\"?");

// Data cells as text: rows joined by "|", cells by ",".
QString dataOf(const FlexGrid& g) {
    // Starts at 1 in both loops, so header texts and row numbers never show up.
    QStringList rows;
    for (int r = 1; r < g.Rows(); ++r) {
        QStringList cells;
        for (int c = 1; c < g.Cols(); ++c)
            cells << g.TextMatrix(r, c);
        rows << cells.join(u',');
    }
    return rows.join(u'|');
}

// A grid filled from "a,b|c,d": data rows by "|", cells by ",".
void fill(FlexGrid& g, const QString& data) {
    const QStringList rows = data.split(u'|');
    g.setRows(int(rows.size()) + 1);
    // The column count comes from the first row alone, so every row of the text is expected to
    // have that many cells.
    g.setCols(int(rows.front().split(u',').size()) + 1);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split(u',');
        for (int c = 0; c < cells.size(); ++c)
            g.setTextMatrix(r + 1, c + 1, cells[c]);
    }
}

QStringList askedTexts() {
    QStringList r;
    for (const auto& a : dlg::script::asked())
        r << a.text;
    return r;
}

// The second argument of ТаблицаПустая picks the whole table (0) or a column pair (1, 2). Expected
// results: a dash counts as empty for the pairs, for ТаблицаПустаяИлиПрочерки and for the
// non-strict row check. It does not count for the whole table, for СтрокаТаблицыПустая, or for the
// strict row check. A value in column 4 does not disturb the pair checks.
TEST(GridEmptiness, WholeGridColumnPairsRowsAndColumns) {
    FlexGrid g;
    // Header and number texts never count.
    fill(g, QStringLiteral(",,,|,,,"));
    g.setTextMatrix(0, 1, QStringLiteral("Заголовок"));
    g.setTextMatrix(1, 0, QStringLiteral("1"));
    EXPECT_TRUE(ТаблицаПустая(&g, 0));
    EXPECT_TRUE(СтрокаТаблицыПустая(&g, 1));

    struct Case {
        QString data;
        bool whole, pair1, pair2, dashes, row1, row1Dash, row1Strict, col3;
    } cases[] = {
        {QStringLiteral(",,,|,,,"), true, true, true, true, true, true, true, true},
        {QStringLiteral("-,-,-,-|-,-,-,-"), false, true, true, true, false, true, false, false},
        {QStringLiteral(",,x,|,,,"), false, true, false, false, false, false, false, false},
        {QStringLiteral(",,,|-,,,"), false, true, true, true, true, true, true, true},
        {QStringLiteral(",,,|,,,y"), false, true, true, false, true, true, true, true},
        {QStringLiteral(",,,|y,,,"), false, false, true, false, true, true, true, true},
    };
    for (const Case& c : cases) {
        fill(g, c.data);
        SCOPED_TRACE(c.data.toStdString());
        EXPECT_EQ(ТаблицаПустая(&g, 0), c.whole);
        EXPECT_EQ(ТаблицаПустая(&g, 1), c.pair1); // columns 1 and 2, dash empty
        EXPECT_EQ(ТаблицаПустая(&g, 2), c.pair2); // columns 2 and 3
        EXPECT_EQ(ТаблицаПустаяИлиПрочерки(&g), c.dashes);
        EXPECT_EQ(СтрокаТаблицыПустая(&g, 1), c.row1);
        EXPECT_EQ(СтрокаПустаяИлиПрочерк(&g, 1), c.row1Dash);
        EXPECT_EQ(СтрокаПустаяИлиПрочерк(&g, 1, true), c.row1Strict);
        EXPECT_EQ(СтолбецПустой(&g, 3), c.col3);
    }

    // A grid with only a header row has no data cells, and every check is expected to call it
    // empty.
    FlexGrid headerOnly;
    headerOnly.setRows(1);
    headerOnly.setCols(5);
    EXPECT_TRUE(ТаблицаПустая(&headerOnly, 0));
    EXPECT_TRUE(ТаблицаПустая(&headerOnly, 1));
    EXPECT_TRUE(ТаблицаПустаяИлиПрочерки(&headerOnly));
    EXPECT_TRUE(СтолбецПустой(&headerOnly, 2));
}

TEST(GridEmptiness, ShortAndLimitedRowsAndMissingGrid) {
    FlexGrid g;
    fill(g, QStringLiteral(",,,,x"));
    // The only text sits in column 5. The expected result differs with the third argument, 1 or 0,
    // and the fourth argument of СтрокаПустаяИлиПрочерк also lets the row count as empty.
    EXPECT_TRUE(СтрокаПустаяКратко(&g, 1, 1));
    EXPECT_FALSE(СтрокаПустаяКратко(&g, 1, 0));
    EXPECT_TRUE(СтрокаПустаяИлиПрочерк(&g, 1, false, true));

    g.setCols(121);
    g.setTextMatrix(1, 5, QString());
    g.setTextMatrix(1, 91, QStringLiteral("за пределом"));
    // The limit of 90 stops the check after column 90, so text in column 91 is not seen while text
    // in column 90 is. With only 10 columns, the limit does not hide column 9.
    EXPECT_TRUE(СтрокаПустаяИлиПрочерк(&g, 1, false, false, 90));
    g.setTextMatrix(1, 90, QStringLiteral("x"));
    EXPECT_FALSE(СтрокаПустаяИлиПрочерк(&g, 1, false, false, 90));
    g.setCols(10);
    g.setTextMatrix(1, 9, QStringLiteral("x"));
    EXPECT_FALSE(СтрокаПустаяИлиПрочерк(&g, 1, false, false, 90));

    // A row the grid does not have cannot be read: it holds a value.
    EXPECT_FALSE(СтрокаТаблицыПустая(&g, 7));

    // For a null grid, each helper has its own expected answer: some report empty, others not.
    EXPECT_TRUE(ТаблицаПустая(nullptr, 0));
    EXPECT_TRUE(СтрокаПустаяИлиПрочерк(nullptr, 1));
    EXPECT_FALSE(ТаблицаПустаяИлиПрочерки(nullptr));
    EXPECT_FALSE(СтрокаТаблицыПустая(nullptr, 1));
    EXPECT_FALSE(СтрокаПустаяКратко(nullptr, 1, 1));
    EXPECT_FALSE(СтолбецПустой(nullptr, 1));
}

// ТекстыСтрок returns the rows from the given row to the last and the cells from the given column
// to the last. Passing 0 takes in the header row or the number column.
TEST(GridTexts, RowsFromTheGivenRowAndColumn) {
    FlexGrid g;
    g.setRows(3);
    g.setCols(3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            g.setTextMatrix(r, c, QString::number(r * 10 + c));
    EXPECT_EQ(ТекстыСтрок(&g, 1, 0), (QList<QStringList>{{"10", "11", "12"}, {"20", "21", "22"}}));
    EXPECT_EQ(ТекстыСтрок(&g, 0, 1), (QList<QStringList>{{"1", "2"}, {"11", "12"}, {"21", "22"}}));
    EXPECT_TRUE(ТекстыСтрок(nullptr, 1, 0).isEmpty());
}

// A grid of the main window as the paste meets it, with the window's services recorded.
class GridPaste : public ::testing::Test {
  protected:
    // The hooks keep the last status text and count how many times the editors were hidden.
    void SetUp() override {
        dlg::script::clear();
        services.showStatus = [this](const QString& s) { status = s; };
        services.hideCellEditors = [this] { ++hidden; };
    }
    // Every queued answer must have been used, and each paste must leave ЗагрузкаТаблицы false
    // again.
    void TearDown() override {
        EXPECT_EQ(dlg::script::pending(), 0u);
        EXPECT_FALSE(ЗагрузкаТаблицы);
        dlg::script::clear();
    }
    // The arguments are the cursor cell (Row, Col) followed by the other corner (RowSel, ColSel).
    void select(int row, int col, int rowSel, int colSel) { ВыделитьЯчейки(grid, row, col, rowSel, colSel); }
    bool paste(const QString& text) { return ВставитьИзБуфера(grid, text, services); }

    FlexGrid grid;
    GridServices services;
    QString status;
    int hidden = 0;
};

// A one-line block over a 3-by-2 selection asks one question, fills every row, and keeps the
// selection corners.
TEST_F(GridPaste, OneLineRepeatedOverTheSelection) {
    fill(grid, QStringLiteral("1,2|3,4|5,6"));
    select(1, 1, 3, 2);
    dlg::script::answer(Answer::Yes);
    EXPECT_TRUE(paste(QStringLiteral("a\tb")));
    EXPECT_EQ(askedTexts(), QStringList{kAsk});
    EXPECT_EQ(dataOf(grid), QStringLiteral("a,b|a,b|a,b"));
    EXPECT_EQ(grid.RowSel(), 3);
    EXPECT_EQ(grid.ColSel(), 2);

    // Side by side too: a block of two columns fills four.
    fill(grid, QStringLiteral(",,,|,,,"));
    select(2, 4, 1, 1); // the selection may run either way
    dlg::script::answer(Answer::Yes);
    paste(QStringLiteral("x\ty"));
    EXPECT_EQ(dataOf(grid), QStringLiteral("x,y,x,y|x,y,x,y"));

    // No refuses: nothing changes and the status line says so.
    dlg::script::answer(Answer::No);
    EXPECT_FALSE(paste(QStringLiteral("p\tq")));
    EXPECT_EQ(dataOf(grid), QStringLiteral("x,y,x,y|x,y,x,y"));
    EXPECT_EQ(status, QStringLiteral("Вставка не выполнена."));
    EXPECT_EQ(hidden, 1);
}

// A 3-by-2 block into a single cell asks the widening question. Yes writes it all and adds a third
// data row. No writes only the selected cell. Cancel writes nothing and sets the status line.
TEST_F(GridPaste, BlockLargerThanTheSelection) {
    const QString block = QStringLiteral("1\t2\r\n3\t4\r\n5\t6");
    struct Case {
        Answer answer;
        QString data;
        bool pasted;
    } cases[] = {
        {Answer::Yes, QStringLiteral("1,2|3,4|5,6"), true}, // widened; the table grows by a row
        {Answer::No, QStringLiteral("1,b|c,d"), true},      // only the selected cell
        {Answer::Cancel, QStringLiteral("a,b|c,d"), false},
    };
    for (const Case& c : cases) {
        fill(grid, QStringLiteral("a,b|c,d"));
        status.clear();
        select(1, 1, 1, 1);
        // Cleared per case, so askedTexts sees only this case's question.
        dlg::script::clear();
        dlg::script::answer(c.answer);
        EXPECT_EQ(paste(block), c.pasted);
        EXPECT_EQ(askedTexts(), QStringList{kWiden});
        EXPECT_EQ(dataOf(grid), c.data);
        EXPECT_EQ(status, c.pasted ? QString() : QStringLiteral("Вставка не выполнена."));
    }
    // The added row is numbered.
    fill(grid, QStringLiteral("a,b|c,d"));
    select(1, 1, 1, 1);
    dlg::script::answer(Answer::Yes);
    paste(block);
    // A header row plus three data rows. The added row's number cell is filled in.
    ASSERT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.TextMatrix(3, 0), QStringLiteral("3"));
}

// The selection is 2 rows by 1 column and the block 1 row by 3. Widening makes it 3 columns wide,
// the two selected rows each get the block, row 3 is untouched, and ColSel becomes 3.
TEST_F(GridPaste, WideningKeepsTheRepeatsDownTheSelection) {
    // Too narrow for the block, tall enough for it twice: widened, and written twice.
    fill(grid, QStringLiteral("1,2,3|4,5,6|7,8,9"));
    select(1, 1, 2, 1);
    dlg::script::answer(Answer::Yes);
    EXPECT_TRUE(paste(QStringLiteral("a\tb\tc")));
    EXPECT_EQ(askedTexts(), QStringList{kWiden});
    EXPECT_EQ(dataOf(grid), QStringLiteral("a,b,c|a,b,c|7,8,9"));
    EXPECT_EQ(grid.RowSel(), 2);
    EXPECT_EQ(grid.ColSel(), 3);
}

TEST_F(GridPaste, NoFillsTheSelectionWithoutEmptyingItsOtherRows) {
    // A taller selection than the block but narrower: the block is cut to one
    // column and repeated down the selection; column 2 stays as it was.
    fill(grid, QStringLiteral("1,2|3,4|5,6"));
    select(1, 1, 3, 1);
    dlg::script::answer(Answer::No);
    paste(QStringLiteral("a\tb"));
    EXPECT_EQ(dataOf(grid), QStringLiteral("a,2|a,4|a,6"));
}

// Every case pastes over a 2-by-2 selection. Rows() stays 4, so no row is ever added. When a text
// uses CR LF, a lone LF is taken out of the cell ("a\nb" gives "ab"), and the character 30 before
// a line end is dropped.
TEST_F(GridPaste, LineEndsAndFields) {
    struct Case {
        QString text, data;
    } cases[] = {
        {QStringLiteral("1\t2\r\n3\t4"), QStringLiteral("1,2|3,4|x,y")},
        {QStringLiteral("1\t2\n3\t4"), QStringLiteral("1,2|3,4|x,y")},       // LF alone separates rows too
        {QStringLiteral("1\t2\r\n3\t4\r\n"), QStringLiteral("1,2|3,4|x,y")}, // a closing line end adds no row
        {QStringLiteral("1\t2\n3\t4\n"), QStringLiteral("1,2|3,4|x,y")},
        {QStringLiteral("1\t2\r\n3"), QStringLiteral("1,2|3,q|x,y")}, // a short line keeps the rest
        {QStringLiteral("1\t2\r\n3\t4\t5"),
         QStringLiteral("1,2|3,4|x,y")}, // fields past the first line's width drop
        {QStringLiteral("a\nb\tc\r\nd\te"),
         QStringLiteral("ab,c|d,e|x,y")}, // LF inside a cell of a CR LF text
        {QStringLiteral("1\t2") + QChar(30) + QStringLiteral("\n3\t4"), QStringLiteral("1,2|3,4|x,y")},
    };
    for (const Case& c : cases) {
        fill(grid, QStringLiteral("p,p|q,q|x,y"));
        select(1, 1, 2, 2);
        dlg::script::clear();
        dlg::script::answer(Answer::Yes);
        paste(c.text);
        EXPECT_EQ(askedTexts(), QStringList{kAsk}) << c.text.toStdString();
        EXPECT_EQ(dataOf(grid), c.data) << c.text.toStdString();
        EXPECT_EQ(grid.Rows(), 4);
    }
}

TEST_F(GridPaste, HeaderAndNumberColumnAreNeverPastedInto) {
    fill(grid, QStringLiteral("a,b|c,d"));
    grid.setTextMatrix(0, 1, QStringLiteral("Графа"));
    // A selection on the header and number cells is moved to cell 1,1 before pasting, and the
    // header text stays.
    select(0, 0, 0, 0);
    dlg::script::answer(Answer::Yes);
    paste(QStringLiteral("1\t2"));
    EXPECT_EQ(dataOf(grid), QStringLiteral("1,2|c,d"));
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Графа"));
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
}

// The selection is at the last column, so a 3-wide block first asks to widen and then asks about
// too few columns. Yes pastes what fits (x into column 2); No pastes nothing.
TEST_F(GridPaste, TooFewColumns) {
    for (Answer second : {Answer::Yes, Answer::No}) {
        fill(grid, QStringLiteral("a,b|c,d"));
        select(1, 2, 1, 2);
        dlg::script::clear();
        dlg::script::answer(Answer::Yes);
        dlg::script::answer(second);
        paste(QStringLiteral("x\ty\tz"));
        EXPECT_EQ(askedTexts(), (QStringList{kWiden, kColumns}));
        EXPECT_EQ(dataOf(grid),
                  second == Answer::Yes ? QStringLiteral("a,x|c,d") : QStringLiteral("a,b|c,d"));
    }
}

// The column header matters here. The test expects the word pasted under it to set the cell's back
// and fore colors to the values checked below; the second column's text is not checked.
TEST_F(GridPaste, PastedStyleWordsAreDressed) {
    fill(grid, QStringLiteral(","));
    grid.setTextMatrix(0, 1, QStringLiteral("Цвет линии"));
    select(1, 1, 1, 2);
    dlg::script::answer(Answer::Yes);
    paste(QStringLiteral("красный\tчто-то"));
    grid.setRow(1);
    grid.setCol(1);
    EXPECT_EQ(grid.CellBackColor(), 255u);
    EXPECT_EQ(grid.CellForeColor(), 16777215u);
}

class GridCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        dlg::script::clear();
        fill(grid, QStringLiteral("a,b,c|d,e,f|g,h,i"));
        // Known text on the clipboard shows whether a copy wrote anything.
        QGuiApplication::clipboard()->setText(QStringLiteral("прежнее"));
    }
    void TearDown() override { dlg::script::clear(); }
    static QString clip() { return QGuiApplication::clipboard()->text(); }

    FlexGrid grid;
    GridServices services;
};

// A single cell is copied without a question; a selectedEditorText hook takes the place of the
// cell text.
TEST_F(GridCopy, SingleCellCopiesItsTextOrTheEditorsSelection) {
    ВыделитьЯчейки(grid, 2, 3, 2, 3);
    КопироватьЯчейки(grid, services);
    EXPECT_EQ(clip(), QStringLiteral("f"));
    EXPECT_TRUE(dlg::script::asked().empty());

    services.selectedEditorText = [] { return QStringLiteral("часть"); };
    КопироватьЯчейки(grid, services);
    EXPECT_EQ(clip(), QStringLiteral("часть"));

    // Without a hook: the selection of the focused in-cell editor.
    QLineEdit editor;
    editor.setText(QStringLiteral("правка ячейки"));
    editor.show();
    editor.activateWindow();
    editor.setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &editor);
    editor.setSelection(0, 6);
    // Resetting the services removes the hook, so the selected text of the focused QLineEdit is
    // used. processEvents lets the focus change take effect, and the ASSERT stops the test where
    // the window cannot take focus.
    КопироватьЯчейки(grid, services = {});
    EXPECT_EQ(clip(), QStringLiteral("правка"));
}

TEST_F(GridCopy, RangeAsksAndRoundTrips) {
    // The corners 3,2 and 2,1 cover rows 2–3 and columns 1–2. Yes copies cells joined by tabs and
    // rows by CR LF, with no line end after the last row.
    ВыделитьЯчейки(grid, 3, 2, 2, 1); // made from the bottom right
    dlg::script::answer(Answer::Yes);
    КопироватьЯчейки(grid, services);
    EXPECT_EQ(askedTexts(), QStringList{kCopyAsk});
    EXPECT_EQ(clip(), QStringLiteral("d\te\r\ng\th"));

    dlg::script::answer(Answer::No);
    // No copies only the cursor cell, 3,2, which holds "h".
    КопироватьЯчейки(grid, services);
    EXPECT_EQ(clip(), QStringLiteral("h"));

    // Pasting the copied block into a selection of the same size reproduces it.
    ВыделитьЯчейки(grid, 1, 1, 2, 3);
    dlg::script::answer(Answer::Yes);
    КопироватьЯчейки(grid, services);
    FlexGrid other;
    fill(other, QStringLiteral(",,|,,|,,"));
    ВыделитьЯчейки(other, 2, 1, 3, 3);
    dlg::script::answer(Answer::Yes);
    ВставитьИзБуфера(other, clip(), services);
    EXPECT_EQ(dataOf(other), QStringLiteral(",,|a,b,c|d,e,f"));
}

TEST(GridSelection, RefusedValuesAreSkipped) {
    FlexGrid g;
    fill(g, QStringLiteral(",,|,,|,,"));
    // A row beyond the grid is refused; the column and the selection corner are still set.
    ВыделитьЯчейки(g, 2, 1, 2, 1);
    ВыделитьЯчейки(g, 9, 2, 3, 3);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 2);
    EXPECT_EQ(g.RowSel(), 3);
    EXPECT_EQ(g.ColSel(), 3);
    // RowSel reads 1 afterwards, not the earlier 3, although -1 is refused.
    ВыделитьЯчейки(g, 1, 1, -1, 2);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.RowSel(), 1);
    EXPECT_EQ(g.ColSel(), 2);
}

// Loads the field descriptions for version 6, so that the bookmark rows and the СоставнаяТаблица
// flags are those of that version.
TEST(GridNumbering, NumbersAndCompoundTint) {
    ЗагрузитьОписаниеПолей();
    ВерсияДокумента = 6;
    ПрименитьВерсиюОписаний();
    const int compoundRow = НомерЗакладки(QStringLiteral("ИДДокументы"));
    const int plainRow = НомерЗакладки(QStringLiteral("XMLДопФайлы"));
    ASSERT_GE(compoundRow, 0);
    ASSERT_LT(compoundRow, 1000);
    ASSERT_GE(plainRow, 0);
    ASSERT_EQ(ОписаниеПолей.СоставнаяТаблица[compoundRow], QStringLiteral("1"));

    // Copy 3 of the field: the id carries the copy in its thousands.
    int fieldId = 2 * 30000 + compoundRow;
    GridServices services;
    services.fieldId = [&](const FlexGrid&) { return fieldId; };

    FlexGrid g;
    fill(g, QStringLiteral(",,|,,|,,"));
    g.setTextMatrix(2, 0, QStringLiteral("7"));
    // The cursor and the other corner are set apart, so the check that both come back in place
    // means something.
    ВыделитьЯчейки(g, 3, 3, 2, 2);
    int id = 0;
    // Writes the numbers 1..3, replacing the stray "7", and gets the field id from the hook.
    ПронумероватьСтроки(g, id, services);
    EXPECT_EQ(id, fieldId);
    EXPECT_FALSE(ЗагрузкаТаблицы);
    // The cursor comes back where it was.
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.Col(), 3);
    EXPECT_EQ(g.RowSel(), 2);
    EXPECT_EQ(g.ColSel(), 2);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(g.TextMatrix(r, 0), QString::number(r));
        for (int c = 1; c <= 3; ++c) {
            g.setRow(r);
            g.setCol(c);
            // Document name and details are compound values; the third column is plain.
            EXPECT_EQ(g.CellBackColor(), c <= 2 ? 0x0080C0FFu : 0u) << r << "," << c;
        }
    }

    // A plain row or an id of -1 still gets numbers written, but no cell tint.
    for (int other : {plainRow, -1}) {
        fieldId = other;
        FlexGrid p;
        fill(p, QStringLiteral(",,|,,"));
        ПронумероватьСтроки(p, id, services);
        EXPECT_EQ(id, other);
        EXPECT_EQ(p.TextMatrix(2, 0), QStringLiteral("2"));
        p.setRow(1);
        p.setCol(1);
        EXPECT_EQ(p.CellBackColor(), 0u);
    }
}

// ПронумероватьВсеТаблицы skips null grids. It renumbers wrongLast, which had no numbers, and
// leaves wrongMiddle, whose last row already reads 3, with its "9" in row 2.
TEST(GridNumbering, AllTablesRenumberOnlyWhereTheLastRowIsWrong) {
    FlexGrid wrongLast, wrongMiddle;
    fill(wrongLast, QStringLiteral("a|b|c"));
    fill(wrongMiddle, QStringLiteral("a|b|c"));
    for (int r = 1; r <= 3; ++r)
        wrongMiddle.setTextMatrix(r, 0, QString::number(r));
    wrongMiddle.setTextMatrix(2, 0, QStringLiteral("9"));
    GridServices services;
    services.allGrids = [&] { return QList<FlexGrid*>{&wrongLast, nullptr, &wrongMiddle}; };
    ПронумероватьВсеТаблицы(services);
    EXPECT_EQ(wrongLast.TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(wrongLast.TextMatrix(3, 0), QStringLiteral("3"));
    EXPECT_EQ(wrongMiddle.TextMatrix(2, 0), QStringLiteral("9"));
}

} // namespace
