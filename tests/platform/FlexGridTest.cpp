#include "platform/FlexGrid.h"

#include "core/Globals.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A shown grid of 6 rows × 4 columns that writes down every event it raises,
// with the cursor as the handler saw it.
class GridFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        grid.resize(400, 300);
        grid.setRows(6);
        grid.setCols(4);
        grid.show();
        QApplication::processEvents();
        auto note = [this](const char* name) {
            return [this, name] {
                log.push_back(std::string(name) + "@" + std::to_string(grid.Row()) + "," +
                              std::to_string(grid.Col()));
            };
        };
        QObject::connect(&grid, &FlexGrid::LeaveCell, &grid, note("Leave"));
        QObject::connect(&grid, &FlexGrid::EnterCell, &grid, note("Enter"));
        QObject::connect(&grid, &FlexGrid::RowColChange, &grid, note("RowCol"));
        QObject::connect(&grid, &FlexGrid::SelChange, &grid, note("Sel"));
        QObject::connect(&grid, &FlexGrid::Click, &grid, note("Click"));
        QObject::connect(&grid, &FlexGrid::DblClick, &grid, note("DblClick"));
        QObject::connect(&grid, &FlexGrid::Scroll, &grid, note("Scroll"));
    }
    QPoint centreOf(int row, int col) const {
        return grid.visualRect(grid.model()->index(row - 1, col - 1)).center();
    }
    using Log = std::vector<std::string>;
    FlexGrid grid;
    Log log;
};

TEST_F(GridFixture, CodeMovesRaiseEventsInOrderWithTheOldCellCurrentOnLeave) {
    ASSERT_EQ(grid.Row(), 1);
    ASSERT_EQ(grid.Col(), 1);
    EXPECT_TRUE(grid.setRow(3));
    EXPECT_EQ(log, (Log{"Leave@1,1", "Enter@3,1", "RowCol@3,1", "Sel@3,1"}));
    log.clear();

    // Only the selection corner moves: SelChange alone.
    EXPECT_TRUE(grid.setRowSel(5));
    EXPECT_TRUE(grid.setColSel(3));
    EXPECT_EQ(log, (Log{"Sel@3,1", "Sel@3,1"}));
    EXPECT_EQ(grid.RowSel(), 5);
    log.clear();

    // Setting the current row again collapses the selection without moving the cell.
    EXPECT_TRUE(grid.setRow(3));
    EXPECT_EQ(log, (Log{"Sel@3,1"}));
    EXPECT_EQ(grid.RowSel(), 3);
    EXPECT_EQ(grid.ColSel(), 1);
    log.clear();

    // Nothing changes, nothing is raised; values outside the grid are refused.
    EXPECT_TRUE(grid.setRow(3));
    EXPECT_FALSE(grid.setRow(6));
    EXPECT_FALSE(grid.setCol(-1));
    EXPECT_FALSE(grid.setRowSel(17));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(grid.Row(), 3);

    // Texts and colours change no cursor.
    grid.setText(QStringLiteral("x"));
    grid.setTextMatrix(2, 2, QStringLiteral("y"));
    grid.setCellBackColor(255);
    EXPECT_TRUE(log.empty());

    // The fixed row can be made current by code, as the original allows.
    EXPECT_TRUE(grid.setRow(0));
    EXPECT_EQ(grid.Row(), 0);
}

TEST_F(GridFixture, AHandlerThatMovesTheCursorRunsNestedEvents) {
    // What the cell entry does for a hidden column: step one to the left.
    grid.setColWidth(3, 0);
    QObject::connect(&grid, &FlexGrid::EnterCell, &grid, [this] {
        if (grid.ColWidth(grid.Col()) == 0) grid.setCol(grid.Col() - 1);
    });
    grid.setCol(3);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(log, (Log{"Leave@1,1", "Enter@1,3", "Leave@1,3", "Enter@1,2", "RowCol@1,2", "Sel@1,2",
                        "RowCol@1,2", "Sel@1,2"}));
}

TEST_F(GridFixture, MouseMovesTheCellAndFixedCellsSelectWholeColumnsOrRows) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centreOf(4, 2));
    EXPECT_EQ(log, (Log{"Leave@1,1", "Enter@4,2", "RowCol@4,2", "Sel@4,2", "Click@4,2"}));
    log.clear();

    // Shift-click extends the selection and keeps the current cell.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, centreOf(5, 3));
    EXPECT_EQ(log, (Log{"Sel@4,2", "Click@4,2"}));
    EXPECT_EQ(grid.RowSel(), 5);
    EXPECT_EQ(grid.ColSel(), 3);
    log.clear();

    // A caption selects its whole column from the first data row; the header
    // cell itself never becomes current.
    QHeaderView* h = grid.horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(0) + h->sectionSize(0) / 2, h->height() / 2));
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.RowSel(), grid.Rows() - 1);
    EXPECT_EQ(grid.ColSel(), 1);
    EXPECT_EQ(log.back(), "Click@1,1");

    // A row number selects its whole row.
    QHeaderView* v = grid.verticalHeader();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                      QPoint(v->width() / 2, v->sectionViewportPosition(2) + v->sectionSize(2) / 2));
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.RowSel(), 3);
    EXPECT_EQ(grid.ColSel(), grid.Cols() - 1);
    log.clear();

    // A double click follows the click that moved the cell.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centreOf(2, 2));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centreOf(2, 2));
    EXPECT_EQ(log.back(), "DblClick@2,2");
}

// Rows are selected together as the number column is clicked with Shift or
// dragged over, from the row pressed first, in either direction.
TEST_F(GridFixture, ShiftClickAndDragOverRowNumbersSelectARangeOfRows) {
    QHeaderView* v = grid.verticalHeader();
    auto number = [v](int row) {
        return QPoint(v->width() / 2, v->sectionViewportPosition(row - 1) + v->sectionSize(row - 1) / 2);
    };
    auto selection = [this] {
        return std::vector<int>{grid.Row(), grid.Col(), grid.RowSel(), grid.ColSel()};
    };
    const int last = grid.Cols() - 1;
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, number(2));
    EXPECT_EQ(selection(), (std::vector<int>{2, 1, 2, last}));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ShiftModifier, number(5));
    EXPECT_EQ(selection(), (std::vector<int>{2, 1, 5, last}));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ShiftModifier, number(1));
    EXPECT_EQ(selection(), (std::vector<int>{2, 1, 1, last}));

    // A drag from row 4 down to 5 and back up to 3.
    QTest::mousePress(v->viewport(), Qt::LeftButton, {}, number(4));
    EXPECT_EQ(selection(), (std::vector<int>{4, 1, 4, last}));
    QTest::mouseMove(v->viewport(), number(5));
    EXPECT_EQ(selection(), (std::vector<int>{4, 1, 5, last}));
    QTest::mouseMove(v->viewport(), number(3));
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, number(3));
    EXPECT_EQ(selection(), (std::vector<int>{4, 1, 3, last}));

    // Without Shift a click selects one row again, and a move without a pressed button selects nothing.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, number(1));
    QTest::mouseMove(v->viewport(), number(4));
    EXPECT_EQ(selection(), (std::vector<int>{1, 1, 1, last}));
}

TEST_F(GridFixture, KeysMoveTheCellUnlessAHandlerSwallowsThem) {
    std::vector<int> downs, presses;
    int swallow = -1;
    QObject::connect(&grid, &FlexGrid::KeyDown, &grid, [&](int& key, int shift) {
        downs.push_back(key * 10 + shift);
        if (key == swallow) key = 0;
    });
    QObject::connect(&grid, &FlexGrid::KeyPress, &grid, [&](int& ascii) { presses.push_back(ascii); });

    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(log, (Log{"Leave@1,1", "Enter@2,1", "RowCol@2,1", "Sel@2,1"}));
    log.clear();
    QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(log, (Log{"Sel@2,1"}));
    EXPECT_EQ(grid.ColSel(), 2);
    log.clear();

    swallow = 40; // Down
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(grid.Row(), 2);

    QTest::keyClick(&grid, Qt::Key_Return);
    QTest::keyClick(&grid, Qt::Key_Delete, Qt::ShiftModifier);
    // The Shift key itself arrives first (16 with shift 1), as in the original.
    EXPECT_EQ(downs, (std::vector<int>{400, 161, 391, 400, 130, 161, 461}));
    EXPECT_EQ(presses, (std::vector<int>{13}));
}

TEST_F(GridFixture, TextArrayIndexesRowTimesColsPlusColIncludingFixedCells) {
    grid.setTextArray(0, QStringLiteral("corner"));
    grid.setTextArray(3, QStringLiteral("caption 3"));
    grid.setTextArray(2 * 4 + 0, QStringLiteral("2"));
    grid.setTextArray(5 * 4 + 3, QStringLiteral("last"));
    EXPECT_EQ(grid.TextMatrix(0, 0), QStringLiteral("corner"));
    EXPECT_EQ(grid.TextMatrix(0, 3), QStringLiteral("caption 3"));
    EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("caption 3"));
    EXPECT_EQ(grid.TextMatrix(2, 0), QStringLiteral("2"));
    EXPECT_EQ(grid.TextMatrix(5, 3), QStringLiteral("last"));
    EXPECT_EQ(grid.TextArray(5 * 4 + 3), QStringLiteral("last"));
    // Outside the grid: nothing read, nothing written.
    grid.setTextMatrix(6, 1, QStringLiteral("no"));
    EXPECT_EQ(grid.TextMatrix(6, 1), QString());
    EXPECT_EQ(grid.TextArray(6 * 4), QString());
}

// Removing many rows at once leaves what removing them one by one leaves:
// the same rows, cursor and answer, at the start, the middle, the end and past it.
TEST_F(GridFixture, RemoveItemsLeavesWhatRemoveItemLeavesOneByOne) {
    struct Case {
        int rows, row, count;
    };
    for (const Case c : {Case{10, 1, 3}, Case{10, 4, 6}, Case{10, 1, 9}, Case{10, 1, 20}, Case{10, 9, 5},
                         Case{10, 12, 2}, Case{2, 1, 1}, Case{10, 3, 0}}) {
        FlexGrid one, many;
        for (FlexGrid* g : {&one, &many}) {
            g->setCols(3);
            g->setRows(c.rows);
            for (int r = 1; r < c.rows; ++r)
                g->setTextMatrix(r, 1, QString::number(r));
            g->setRow(c.rows - 1);
        }
        GridError expected = GridError::None;
        for (int i = 0; i < c.count; ++i) {
            const GridError e = one.RemoveItem(c.row);
            if (e == GridError::LastNonFixedRow) {
                expected = e;
                break;
            }
            if (i == 0 && e == GridError::InvalidRow) expected = e; // a row that is not there
        }
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.count << " at " << c.row);
        EXPECT_EQ(many.RemoveItems(c.row, c.count), expected);
        ASSERT_EQ(many.Rows(), one.Rows());
        EXPECT_EQ(many.Row(), one.Row());
        for (int r = 1; r < one.Rows(); ++r)
            EXPECT_EQ(many.TextMatrix(r, 1), one.TextMatrix(r, 1));
    }
}

TEST_F(GridFixture, RemoveItemRefusesTheLastDataRowAndAddItemFillsFromColumnZero) {
    grid.setRows(3);
    grid.setTextMatrix(1, 1, QStringLiteral("a"));
    grid.setTextMatrix(2, 1, QStringLiteral("b"));
    EXPECT_EQ(grid.RemoveItem(1), GridError::None);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("b"));
    EXPECT_EQ(grid.RemoveItem(1), GridError::LastNonFixedRow);
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("b"));
    EXPECT_EQ(grid.RemoveItem(0), GridError::InvalidRow);
    EXPECT_EQ(grid.RemoveItem(2), GridError::InvalidRow);

    EXPECT_EQ(grid.AddItem(QStringLiteral("\tx\ty\tz\tbeyond")), GridError::None);
    EXPECT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(2, 0), QString());
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("x"));
    EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("z"));
    EXPECT_EQ(grid.AddItem(QStringLiteral("n\tfirst"), 1), GridError::None);
    EXPECT_EQ(grid.TextMatrix(1, 0), QStringLiteral("n"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("first"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("b"));
    EXPECT_EQ(grid.AddItem(QStringLiteral("x"), 0), GridError::InvalidRow);
    EXPECT_TRUE(log.empty());
}

TEST_F(GridFixture, ShrinkingKeepsTheCursorInsideWithoutEvents) {
    grid.setRow(5);
    grid.setCol(3);
    log.clear();
    grid.setRows(3);
    grid.setCols(2);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(GridFixture, ColumnWidthsInTwipsRoundTripAndZeroHides) {
    struct Case {
        int col, set, read;
        bool hidden;
    };
    const Case cases[] = {
        {1, 1500, 1500, false}, {2, 0, 0, true},      {2, 975, 975, false}, {3, 1507, 1500, false},
        {3, 7, 0, true},        {0, 600, 600, false}, {0, 0, 0, true},
    };
    for (const Case& c : cases) {
        grid.setColWidth(c.col, c.set);
        EXPECT_EQ(grid.ColWidth(c.col), c.read) << c.col << " " << c.set;
        if (c.col == 0)
            EXPECT_EQ(grid.verticalHeader()->isHidden(), c.hidden);
        else
            EXPECT_EQ(grid.isColumnHidden(c.col - 1), c.hidden);
    }
    grid.setRowHeight(2, 300);
    EXPECT_EQ(grid.RowHeight(2), 300);
    grid.setRowHeight(0, 450);
    EXPECT_EQ(grid.RowHeight(0), 450);
}

TEST_F(GridFixture, CellColoursKeepTheirWindowsValuesAndPaint) {
    struct Case {
        OleColor ole;
        QColor shown;
    };
    const Case cases[] = {
        {0x0080C0FF, QColor(255, 192, 128)},
        {255, QColor(255, 0, 0)},
        {16763904, QColor(0, 204, 255)},
        {1, QColor(1, 0, 0)},
        {0x80000005, QGuiApplication::palette().color(QPalette::Base)},
        {0x80000010, QGuiApplication::palette().color(QPalette::Dark)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(colorFromOle(c.ole), c.shown) << c.ole;
        if (!(c.ole & 0x80000000u)) EXPECT_EQ(oleFromColor(c.shown), c.ole);
    }

    grid.setRow(2);
    grid.setCol(2);
    grid.setCellBackColor(0x80C0FF);
    grid.setCellForeColor(0x80000012);
    EXPECT_EQ(grid.CellBackColor(), 0x80C0FFu);
    EXPECT_EQ(grid.CellForeColor(), 0x80000012u);
    grid.setRow(3);
    EXPECT_EQ(grid.CellBackColor(), 0u); // a cell never coloured reads 0
    grid.setCellBackColor(255);
    grid.setRow(2);

    // What is painted: the light orange cell, and the red one below it (the
    // current cell has its frame at the edge only).
    const QImage shot = grid.grab().toImage();
    const QRect orange = grid.visualRect(grid.model()->index(1, 1)).translated(grid.viewport()->pos());
    const QRect red = grid.visualRect(grid.model()->index(2, 1)).translated(grid.viewport()->pos());
    EXPECT_EQ(QColor(shot.pixel(orange.center())), QColor(255, 192, 128));
    EXPECT_EQ(QColor(shot.pixel(red.center())), QColor(255, 0, 0));

    // 0 gives the cell back the grid's colour.
    grid.setCellBackColor(0);
    EXPECT_EQ(grid.CellBackColor(), 0u);
    const QImage after = grid.grab().toImage();
    EXPECT_EQ(QColor(after.pixel(orange.center())), grid.palette().color(QPalette::Base));

    grid.setForeColorFixed(0x80000010);
    EXPECT_EQ(grid.ForeColorFixed(), 0x80000010u);
    EXPECT_EQ(grid.horizontalHeader()->palette().color(QPalette::ButtonText),
              QGuiApplication::palette().color(QPalette::Dark));
}

TEST_F(GridFixture, PicturesBelongToTheCurrentCell) {
    QPixmap pic(8, 8);
    pic.fill(Qt::blue);
    grid.setRow(2);
    grid.setCellPicture(pic);
    grid.setCellPictureAlignment(7);
    EXPECT_FALSE(grid.CellPicture().isNull());
    EXPECT_EQ(grid.CellPictureAlignment(), 7);
    grid.setRow(3);
    EXPECT_TRUE(grid.CellPicture().isNull());
    grid.setRow(2);
    grid.setCellPicture(QPixmap());
    EXPECT_TRUE(grid.CellPicture().isNull());
}

TEST_F(GridFixture, TopRowScrollsAndRaisesScroll) {
    grid.setRows(101);
    log.clear();
    EXPECT_EQ(grid.TopRow(), 1);
    grid.setTopRow(40);
    EXPECT_EQ(grid.TopRow(), 40);
    EXPECT_EQ(log, (Log{"Scroll@1,1"}));
    log.clear();
    grid.setTopRow(40);
    EXPECT_TRUE(log.empty());

    // Past the end the grid stops with the last row at the bottom.
    grid.setTopRow(100);
    EXPECT_LT(grid.TopRow(), 100);
    EXPECT_GT(grid.TopRow(), 80);

    // Reading the current cell's place brings it into view, as the in-cell
    // editors rely on.
    grid.setTopRow(1);
    grid.setRow(90);
    log.clear();
    const int top = grid.CellTop();
    EXPECT_EQ(log, (Log{"Scroll@90,1"}));
    EXPECT_GT(top, 0);
    EXPECT_LT(top, grid.height() * 15);
    EXPECT_LE(grid.TopRow(), 90);
}

TEST_F(GridFixture, CellGeometryIsInTwipsOfTheGridControl) {
    grid.setColWidth(0, 600);
    grid.setColWidth(1, 1500);
    grid.setColWidth(2, 900);
    grid.setRow(1);
    grid.setCol(2);
    QApplication::processEvents();
    const int left = grid.CellLeft();
    EXPECT_EQ(grid.CellWidth(), 900);
    // The cell begins after the number column and column 1, inside the frame.
    EXPECT_GE(left, 600 + 1500);
    EXPECT_LE(left, 600 + 1500 + 4 * 15);
    EXPECT_EQ(grid.CellHeight(), grid.RowHeight(1));
    EXPECT_GE(grid.CellTop(), grid.RowHeight(0));
}

TEST_F(GridFixture, RedrawSuspendsPaintingButNotTheData) {
    grid.setRedraw(false);
    EXPECT_FALSE(grid.Redraw());
    EXPECT_FALSE(grid.updatesEnabled());
    grid.setTextMatrix(1, 1, QStringLiteral("during"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("during"));
    grid.setRedraw(true);
    EXPECT_TRUE(grid.updatesEnabled());
    EXPECT_TRUE(grid.Redraw());
}

// Writers nest: each sets repainting back as it found it, and one whose grid
// went away meanwhile leaves it alone.
TEST_F(GridFixture, RedrawOffNestsAndOutlivesItsGrid) {
    {
        const FlexGridRedrawOff outer(&grid);
        EXPECT_FALSE(grid.Redraw());
        {
            const FlexGridRedrawOff inner(&grid);
            EXPECT_FALSE(grid.Redraw());
        }
        EXPECT_FALSE(grid.Redraw());
        EXPECT_FALSE(grid.updatesEnabled());
    }
    EXPECT_TRUE(grid.Redraw());
    EXPECT_TRUE(grid.updatesEnabled());

    auto* gone = new FlexGrid;
    {
        const FlexGridRedrawOff hold(gone);
        delete gone;
    }
    const FlexGridRedrawOff none(nullptr);
}

TEST_F(GridFixture, ClearEmptiesEveryCellButKeepsTheSize) {
    grid.setTextMatrix(0, 1, QStringLiteral("caption"));
    grid.setTextMatrix(1, 0, QStringLiteral("1"));
    grid.setTextMatrix(3, 3, QStringLiteral("v"));
    grid.setRow(3);
    grid.setCellBackColor(255);
    grid.Clear();
    EXPECT_EQ(grid.TextMatrix(0, 1), QString());
    EXPECT_EQ(grid.TextMatrix(1, 0), QString());
    EXPECT_EQ(grid.TextMatrix(3, 3), QString());
    EXPECT_EQ(grid.CellBackColor(), 0u);
    EXPECT_EQ(grid.Rows(), 6);
    EXPECT_EQ(grid.Cols(), 4);
}

TEST_F(GridFixture, SymbolMarksAreShownAsTheirCharactersButStoredAsMarks) {
    struct Case {
        const char16_t *stored, *shown;
    };
    const Case cases[] = {
        {u"Mt=<sqrt>(0.07<2>+0.07<2>)=0.10", u"Mt=\u221A(0.07\u00B2+0.07\u00B2)=0.10"},
        {u"<delta><rho><alpha><beta><sigma><pi><summa>", u"\u2206\u03C1\u03B1\u03B2\u03C3\u03C0\u03A3"},
        {u"<SQRT> <x> <sqrt <2", u"<SQRT> <x> <sqrt <2"}, // only whole marks of the nine names
    };
    for (const Case& c : cases)
        EXPECT_EQ(ТекстССимволами(QString::fromUtf16(c.stored)), QString::fromUtf16(c.shown));

    // The cell with the marks paints exactly as a cell holding the characters.
    grid.setColWidth(1, 5000);
    grid.setRow(3);
    const QRect cell = grid.visualRect(grid.model()->index(0, 0)).translated(grid.viewport()->pos());
    auto painted = [&](const QString& text) {
        grid.setTextMatrix(1, 1, text);
        return grid.grab().toImage().copy(cell);
    };
    const QString stored = QString::fromUtf16(cases[0].stored);
    EXPECT_EQ(painted(stored), painted(QString::fromUtf16(cases[0].shown)));
    EXPECT_NE(painted(stored), painted(QStringLiteral("Mt=")));
    grid.setTextMatrix(1, 1, stored);
    EXPECT_EQ(grid.TextMatrix(1, 1), stored);
}

// A text wider than its cell is painted cut with "…", exactly as the cut text
// would be painted, and the whole text is the cell's tooltip; a text that fits
// is painted as it is and has none. A label cut without a sign would read as
// another parcel's number ("70:14:0109003:1").
TEST_F(GridFixture, ACutTextShowsThatItIsCutAndItsWholeTextAsATooltip) {
    const QString label = QStringLiteral("70:14:0109003:12");
    const QFontMetrics fm = grid.viewport()->fontMetrics();
    grid.setRow(3); // the current cell's frame stays out of the cells compared
    grid.horizontalHeader()->resizeSection(0, fm.horizontalAdvance(label) - 6);
    grid.horizontalHeader()->resizeSection(1, fm.horizontalAdvance(label) + 20);
    const QRect narrow = grid.visualRect(grid.model()->index(0, 0));
    const QRect shot = narrow.translated(grid.viewport()->pos());
    auto painted = [&](const QString& text) {
        grid.setTextMatrix(1, 1, text);
        return grid.grab().toImage().copy(shot);
    };
    const QString cut = fm.elidedText(label, Qt::ElideRight, narrow.width() - 4);
    ASSERT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    EXPECT_EQ(painted(label), painted(cut));

    auto tooltipAt = [&](int row, int col) {
        const QPoint at = centreOf(row, col);
        QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &help);
        const QString text = QToolTip::text();
        QToolTip::hideText();
        return text;
    };
    struct Case {
        int col;
        QString text;
        bool cut;
    };
    const Case cases[] = {
        {2, label, false},                                                // the wide column shows it whole
        {1, QStringLiteral("7"), false},                                  // a short text in the narrow one
        {1, label, true},                                                 // a label
        {1, QStringLiteral("123456789012345678.25"), true},               // a number, right-aligned
        {1, QStringLiteral("a <alpha> and <beta> and <pi> shown"), true}, // marks count as their characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        grid.setTextMatrix(2, c.col, c.text);
        EXPECT_EQ(grid.isCellTextCut(2, c.col), c.cut);
        EXPECT_EQ(tooltipAt(2, c.col), c.cut ? ТекстССимволами(c.text) : QString());
    }
}

// A column widened to the width of its widest text shows every text whole,
// whatever its characters (marks, tabs, letters wider than digits); a
// narrower text never narrows it, a hidden column stays hidden, and a text
// measured after the font grew measures wider.
TEST_F(GridFixture, AColumnFittedToItsWidestTextShowsEachWhole) {
    const QStringList texts = {QStringLiteral("70:14:0109003:12"), QStringLiteral("70:14:0109003:1234(12)"),
                               QStringLiteral("ЖЖЖШШШ"), QStringLiteral("a <alpha>\tand <beta>\nshown"),
                               QStringLiteral("7")};
    grid.setRows(1000);
    int widest = 0;
    for (int r = 1; r < grid.Rows(); ++r) {
        const QString& text = texts[r % texts.size()];
        grid.setTextMatrix(r, 1, text);
        widest = std::max(widest, grid.cellTextWidth(text));
    }
    grid.setColWidth(1, 300);
    grid.fitColumnToTextWidth(1, widest);
    for (int r = 1; r <= texts.size(); ++r)
        EXPECT_FALSE(grid.isCellTextCut(r, 1)) << grid.TextMatrix(r, 1).toStdString();
    const int fitted = grid.ColWidth(1);
    grid.fitColumnToTextWidth(1, grid.cellTextWidth(QStringLiteral("7")));
    EXPECT_EQ(grid.ColWidth(1), fitted) << "a fitted column is never narrowed";
    // The engineer may still narrow it.
    grid.setColWidth(1, 300);
    EXPECT_TRUE(grid.isCellTextCut(1, 1));

    grid.setTextMatrix(1, 2, QStringLiteral("70:14:0109003:12"));
    grid.setColWidth(2, 0);
    grid.fitColumnToTextWidth(2, grid.cellTextWidth(QStringLiteral("70:14:0109003:12")));
    EXPECT_EQ(grid.ColWidth(2), 0) << "a hidden column stays hidden";

    const int before = grid.cellTextWidth(texts[1]);
    QFont larger = grid.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    grid.setFont(larger);
    EXPECT_GT(grid.cellTextWidth(texts[1]), before + before / 2);
}

} // namespace
