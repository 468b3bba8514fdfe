// The cells of a flex grid as its model keeps them: every change of size
// keeps the cells that stay and gives new ones empty, and a table of many
// rows is made in a few allocations, not one a row.
#include "platform/FlexGridModel.h"

#include <QCoreApplication>
#include <QString>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>

namespace {
// Allocations made through operator new while counting is on (-1: off).
thread_local long allocations = -1;
} // namespace

// Counts every allocation of this thread while the counter is 0 or more, so only the calls a test
// brackets are counted. A request for 0 bytes asks malloc for 1, so a null return can only mean
// failure, and failure throws as operator new must.
void* operator new(std::size_t size) {
    if (allocations >= 0) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Memory from the operator new above came from malloc, so it goes back through free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// What the grid should hold: each cell's text and back colour, by row and column.
struct Expected {
    // One row of pairs per grid row. A default pair, empty text and colour 0, is what a cell never
    // written reads.
    std::vector<std::vector<std::pair<QString, OleColor>>> cells;
    int cols = 1;
};

// Sizes are asserted first, so the loop below never indexes past the expected cells. An ASSERT
// here returns from this helper only.
void expectSame(const FlexGridModel& m, const Expected& e, const std::string& step) {
    ASSERT_EQ(m.rows(), int(e.cells.size())) << step;
    ASSERT_EQ(m.cols(), e.cols) << step;
    for (int r = 0; r < m.rows(); ++r)
        for (int c = 0; c < m.cols(); ++c) {
            const FlexCell* cell = m.cell(r, c);
            ASSERT_NE(cell, nullptr) << step;
            EXPECT_EQ(cell->text, e.cells[size_t(r)][size_t(c)].first) << step << " at " << r << "," << c;
            EXPECT_EQ(cell->back(), e.cells[size_t(r)][size_t(c)].second) << step << " at " << r << "," << c;
        }
}

// Every cell written with a text and a colour of its place and the step.
void fill(FlexGridModel& m, Expected& e, int step) {
    for (int r = 0; r < m.rows(); ++r)
        for (int c = 0; c < m.cols(); ++c) {
            const QString text = QStringLiteral("%1:%2,%3").arg(step).arg(r).arg(c);
            // Text and colour are told apart by step, row and column: step 3, row 2, column 1
            // gives "3:2,1" and 3022. Steps start at 1, so a written colour is never the 0 of an
            // empty cell.
            const OleColor back = OleColor(step * 1000 + r * 10 + c + 1);
            m.cell(r, c)->text = text;
            m.cell(r, c)->look().back = back;
            e.cells[size_t(r)][size_t(c)] = {text, back};
        }
}

TEST(FlexGridModel, CellsStayWithTheirRowsThroughEveryChangeOfSize) {
    struct Step {
        const char* what;
        void (*grid)(FlexGridModel&);
        void (*expected)(Expected&);
    };
    // The steps run in order on one grid, each from the size the one before it left.
    static const Step steps[] = {
        {"grown to many rows", [](FlexGridModel& m) { m.setRows(300); },
         [](Expected& e) { e.cells.resize(300, std::vector<std::pair<QString, OleColor>>(size_t(e.cols))); }},
        {"shrunk a little", [](FlexGridModel& m) { m.setRows(250); },
         [](Expected& e) { e.cells.resize(250); }},
        {"grown again: the rows taken away come back empty", [](FlexGridModel& m) { m.setRows(280); },
         [](Expected& e) { e.cells.resize(280, std::vector<std::pair<QString, OleColor>>(size_t(e.cols))); }},
        {"rows inserted one by one",
         [](FlexGridModel& m) {
             // Each insert lands in rows already moved by the inserts before it. The expected side
             // inserts at the same places in the same order.
             for (int i = 0; i < 40; ++i)
                 m.insertGridRow(1 + i * 3);
         },
         [](Expected& e) {
             for (int i = 0; i < 40; ++i)
                 e.cells.insert(e.cells.begin() + 1 + i * 3,
                                std::vector<std::pair<QString, OleColor>>(size_t(e.cols)));
         }},
        {"a row appended", [](FlexGridModel& m) { m.insertGridRow(m.rows()); },
         [](Expected& e) { e.cells.emplace_back(size_t(e.cols)); }},
        {"rows removed one by one",
         [](FlexGridModel& m) {
             // Each removal moves the later rows up, so this takes every other row from row 2:
             // first the row at 2, then the one that was at 4, and so on.
             for (int i = 0; i < 30; ++i)
                 m.removeGridRow(2 + i);
         },
         [](Expected& e) {
             for (int i = 0; i < 30; ++i)
                 e.cells.erase(e.cells.begin() + 2 + i);
         }},
        {"a run of rows removed", [](FlexGridModel& m) { m.removeGridRows(10, 100); },
         [](Expected& e) { e.cells.erase(e.cells.begin() + 10, e.cells.begin() + 110); }},
        {"more columns", [](FlexGridModel& m) { m.setCols(7); },
         [](Expected& e) {
             e.cols = 7;
             for (auto& row : e.cells)
                 row.resize(7);
         }},
        {"fewer columns", [](FlexGridModel& m) { m.setCols(3); },
         [](Expected& e) {
             e.cols = 3;
             for (auto& row : e.cells)
                 row.resize(3);
         }},
        {"shrunk to a few rows", [](FlexGridModel& m) { m.setRows(3); },
         [](Expected& e) { e.cells.resize(3); }},
        {"grown from a few", [](FlexGridModel& m) { m.setRows(60); },
         [](Expected& e) { e.cells.resize(60, std::vector<std::pair<QString, OleColor>>(size_t(e.cols))); }},
        {"rows inserted at the top after growing",
         [](FlexGridModel& m) {
             for (int i = 0; i < 20; ++i)
                 m.insertGridRow(1);
         },
         [](Expected& e) {
             for (int i = 0; i < 20; ++i)
                 e.cells.insert(e.cells.begin() + 1,
                                std::vector<std::pair<QString, OleColor>>(size_t(e.cols)));
         }},
        {"grown, most rows removed in the middle and the event loop run",
         [](FlexGridModel& m) {
             // 400 rows less 390 leaves 10. The posted events run before the check, so giving back
             // unused rows must not lose the cells that stay.
             m.setRows(400);
             m.removeGridRows(3, 390);
             QCoreApplication::sendPostedEvents();
         },
         [](Expected& e) {
             e.cells.resize(400, std::vector<std::pair<QString, OleColor>>(size_t(e.cols)));
             e.cells.erase(e.cells.begin() + 3, e.cells.begin() + 393);
         }},
        {"every row but the header removed", [](FlexGridModel& m) { m.removeGridRows(1, m.rows()); },
         [](Expected& e) { e.cells.resize(1); }},
        {"to one cell", [](FlexGridModel& m) { m.setRows(1); }, [](Expected& e) { e.cells.resize(1); }},
    };
    FlexGridModel m;
    Expected e;
    // The expected grid starts as one row of one cell; five columns then widen that row.
    e.cells.resize(1, std::vector<std::pair<QString, OleColor>>(1));
    m.setCols(5);
    e.cols = 5;
    e.cells[0].resize(5);
    int n = 0;
    // Checked once after the change, for kept cells and empty new ones, and again after the fill,
    // which leaves what the next step must keep.
    for (const Step& s : steps) {
        s.grid(m);
        s.expected(e);
        expectSame(m, e, s.what);
        fill(m, e, ++n);
        expectSame(m, e, std::string(s.what) + ", written");
    }
    // Cleared cells read as default pairs, and the size stays.
    m.clearCells();
    for (auto& row : e.cells)
        for (auto& cell : row)
            cell = {};
    expectSame(m, e, "cleared");
}

TEST(FlexGridModel, ATableOfManyRowsIsMadeInAFewAllocations) {
    FlexGridModel m;
    m.setCols(8);
    m.setRows(2);
    // Counting starts after the grid has 8 columns and 2 rows, so only the growth to 50,001 rows
    // is counted. It stops before the EXPECT, so the test's own allocations are left out.
    allocations = 0;
    m.setRows(50001);
    const long made = allocations;
    allocations = -1;
    EXPECT_LE(made, 8) << "allocations for 50,000 rows of 8 cells";
    // Appended a row at a time, the rows still come in blocks.
    m.setRows(2);
    allocations = 0;
    // 5,000 appends in at most 200 allocations: on average 25 rows or more to a block.
    for (int i = 0; i < 5000; ++i)
        m.insertGridRow(m.rows());
    const long appended = allocations;
    allocations = -1;
    EXPECT_LE(appended, 200) << "allocations for 5,000 rows appended one by one";
    EXPECT_EQ(m.rows(), 5002);
    // The last appended row, index 5001, reads empty in its last column, index 7.
    EXPECT_TRUE(m.cell(5001, 7)->text.isEmpty());
}

// A table cleared for an import takes its rows back at once without
// allocating; the rows still unused when the event loop runs are given back.
TEST(FlexGridModel, ATableClearedTakesItsRowsBackAndGivesUnusedOnesBackLater) {
    FlexGridModel m;
    m.setCols(8);
    m.setRows(50001);
    m.cell(1, 1)->text = QStringLiteral("stays");
    m.cell(40000, 3)->text = QStringLiteral("taken");
    m.cell(40000, 3)->look().back = 5;
    // Rows 0 and 1 stay; row 40000, written above, goes with the rest.
    m.removeGridRows(2, 49999);
    ASSERT_EQ(m.rows(), 2);
    allocations = 0;
    // Before the event loop runs, the rows just removed are taken back without allocating, and
    // they come back empty, not with the text and colour they held.
    m.setRows(50001);
    const long refilled = allocations;
    allocations = -1;
    EXPECT_EQ(refilled, 0) << "allocations for the rows of a cleared table filled again";
    EXPECT_TRUE(m.cell(40000, 3)->text.isEmpty());
    EXPECT_EQ(m.cell(40000, 3)->back(), 0u);

    m.removeGridRows(2, 49999);
    // Once the posted events run, the unused rows are given back, so growing again must allocate,
    // while row 1 keeps its text.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m.cell(1, 1)->text, QStringLiteral("stays"));
    allocations = 0;
    m.setRows(50001);
    const long regrown = allocations;
    allocations = -1;
    EXPECT_GE(regrown, 1) << "the rows taken away were given back";
}

} // namespace
