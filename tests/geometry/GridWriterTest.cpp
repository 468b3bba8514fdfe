#include "geometry/GridWriter.h"
#include "FakeWindow.h"
#include "core/DocumentState.h"
#include "platform/ImageCombo.h"

#include <QHeaderView>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

ТочкаЧертежа pt(double x, double y, const QString& name, const QString& label = QString()) {
    ТочкаЧертежа p;
    p.X = x;
    p.Y = y;
    p.Имя = name;
    p.Контур = label;
    return p;
}

// A drawing-section point table: contour, name, X, Y, sign, colour, line type, line colour, italic,
// underline, note.
const QStringList kHeader = {"",           "Номер контура", "Номера характерных точек контура",
                             "X, м",       "Y, м",          "Тип точки",
                             "Цвет точки", "Тип линии",     "Цвет линии",
                             "Курсив",     "Подчеркивание", "Примечание"};

СтолбцыТочек drawingColumns(bool withContour) {
    СтолбцыТочек c;
    c.Контур = withContour ? 1 : 0;
    c.Имя = 2;
    c.X = 3;
    c.Y = 4;
    c.Знак = 5;
    c.Цвет = 6;
    c.ТипЛинии = 7;
    c.ЦветЛинии = 8;
    c.Курсив = 9;
    c.Подчеркнутый = 10;
    c.Примечание = 11;
    return c;
}

TEST(GridWriter, AppendModeFillsAnEmptyTableFromItsLastEmptyRow) {
    FlexGrid g;
    fillGrid(g, kHeader, {{}, {}, {}});
    ТочкиВТаблицу(g, {}, {0}, drawingColumns(true), false, false, false);
    EXPECT_EQ(g.Rows(), 4); // nothing written, no row added

    const СписокТочек pts{pt(1, 1, "1", "1"), pt(2.5, 1, "2", "1"), pt(2, 2, "3", "1")};
    ТочкиВТаблицу(g, pts, {0}, drawingColumns(true), false, false, false);
    // The first point goes into the last empty row; A B C gets its closing row.
    EXPECT_EQ(gridRows(g, 4), (std::vector<QStringList>{{"", "", "", ""},
                                                        {"", "", "", ""},
                                                        {"1", "1", "1", "1"},
                                                        {"1", "2", "2.5", "1"},
                                                        {"1", "3", "2", "2"},
                                                        {"1", "1", "1", "1"}}));
    // A table with data gets new rows for every point, old rows stay.
    ТочкиВТаблицу(g, {pt(7, 7, "9")}, {0}, drawingColumns(true), false, false, false);
    EXPECT_EQ(g.Rows(), 8);
    EXPECT_EQ(g.TextMatrix(7, 2), "9");
    EXPECT_EQ(g.TextMatrix(6, 2), "1");
}

TEST(GridWriter, LabelRowsEmptyRowsAndClosingRows) {
    FlexGrid g;
    fillGrid(g, {"", "Номера", "X", "Y"}, {{}});
    СтолбцыТочек c;
    c.Имя = 1;
    c.X = 2;
    c.Y = 3;
    ТочкаЧертежа fixed = pt(9, 9, "f", "3");
    fixed.КонтурЗакреплен = true;
    const СписокТочек pts{pt(1, 1, "a", "1"),
                          pt(1, 2, "b", "1"),
                          pt(1, 1, "a", "1"),
                          pt(5, 5, "c", "2"),
                          pt(5, 6, "d", "2"),
                          pt(8, 8, "e", ""),
                          fixed,
                          pt(9, 8, "g", "3")};
    ТочкиВТаблицу(g, pts, {0, 3, 5, 6}, c, false, true, false);
    EXPECT_EQ(gridRows(g),
              (std::vector<QStringList>{{"1", "", ""}, // label of the first contour: column 1 only
                                        {"a", "1", "1"},
                                        {"b", "1", "2"},
                                        {"a", "1", "1"}, // closed by the source
                                        {"", "", ""},
                                        {"2", "", ""},
                                        {"c", "5", "5"},
                                        {"d", "5", "6"},
                                        {"c", "5", "5"}, // closing row added
                                        {"", "", ""},
                                        {"e", "8", "8"}, // no label: none written, one point: no closing
                                        {"", "", ""},
                                        {"3", "", ""},
                                        {"f", "9", "9"},
                                        {"g", "9", "8"}})); // fixed contour: no closing row
    EXPECT_EQ(g.TextMatrix(6, 0), "2");                     // a later label row also writes column 0
    EXPECT_EQ(g.TextMatrix(1, 0), "");
}

TEST(GridWriter, CurrentRowModeOverwritesAndEmptiesTheRowBetweenContours) {
    FlexGrid g;
    fillGrid(g, kHeader,
             {{"x1"},
              {"x2"},
              {"old", "old", "old", "old", "", "", "", "", "", "", "keep"},
              {"old", "old"},
              {"old", "old", "", "", "", "", "", "", "", "x", "between"}});
    ЗагрузкаТаблицы = true;
    g.setRow(3);
    ЗагрузкаТаблицы = false;
    ТочкаЧертежа a = pt(1, 1, "1", "1"), b = pt(2, 2, "2", "2");
    a.Подчеркнутый = true;
    a.ТипЛинии = "пунктирная";
    a.Цвет = "желтый";
    a.XТекст = "1,000";
    a.YТекст = "1";
    b.XТекст = "2";
    b.YТекст = "2,0";
    b.Курсив = true;
    a.КонтурЗакреплен = b.КонтурЗакреплен = true;
    СтолбцыТочек columns = drawingColumns(true);
    columns.Примечание = 0;
    ТочкиВТаблицу(g, {a, b}, {0, 1}, columns, true, true, true);
    EXPECT_EQ(g.TextMatrix(3, 3), "1,000"); // the texts as they stood
    EXPECT_EQ(g.TextMatrix(3, 11), "keep"); // a column not written keeps its text
    EXPECT_EQ(g.TextMatrix(3, 10), "+");
    EXPECT_EQ(g.TextMatrix(3, 9), "");
    EXPECT_EQ(gridRows(g)[3], QStringList(11, QString())); // old text never joins two contours
    EXPECT_EQ(g.TextMatrix(5, 11), "between");
    EXPECT_EQ(g.TextMatrix(5, 4), "2,0");
    EXPECT_EQ(g.TextMatrix(5, 9), "+");
    EXPECT_EQ(g.TextMatrix(5, 10), ""); // a cleared flag overwrites what was there
    EXPECT_EQ(g.Rows(), 6);
    EXPECT_EQ(g.Row(), 3); // the current row is left where it was
    // Style cells are dressed as they are written.
    ЗагрузкаТаблицы = true;
    g.setRow(3);
    g.setCol(7);
    EXPECT_FALSE(g.CellPicture().isNull());
    g.setCol(6);
    EXPECT_EQ(g.CellBackColor(), 65535u);
    ЗагрузкаТаблицы = false;

    // Writing past the last row adds rows; numbers are written with ".".
    ЗагрузкаТаблицы = true;
    g.setRow(5);
    ЗагрузкаТаблицы = false;
    ТочкиВТаблицу(g, {pt(0.5, -3, "7"), pt(1.25, 2, "8")}, {0}, drawingColumns(true), true, false, false);
    EXPECT_EQ(g.Rows(), 8);
    EXPECT_EQ(gridRows(g, 4)[5], QStringList({"", "8", "1.25", "2"}));
    EXPECT_EQ(gridRows(g, 4)[6], QStringList({"", "7", "0.5", "-3"})); // the closing row
}

TEST(GridWriter, ARadiusInTheSignColumnStays) {
    FlexGrid g;
    fillGrid(g, {"", "Номера", "X", "Y", "Тип точки"}, {{"", "", "", "2,5"}});
    СтолбцыТочек c;
    c.Имя = 1;
    c.X = 2;
    c.Y = 3;
    c.Радиус = 4;
    c.Знак = 4;
    ТочкаЧертежа p = pt(1, 1, "1");
    p.Радиус = "3,5";
    p.Знак = "точка";
    ЗагрузкаТаблицы = true;
    g.setRow(1);
    ЗагрузкаТаблицы = false;
    ТочкиВТаблицу(g, {p}, {0}, c, true, false, false);
    EXPECT_EQ(g.TextMatrix(1, 4), "3,5");
}

// After an import the contour column is wide enough for its longest label, in
// either writing mode; a column wide enough already keeps its width.
TEST(GridWriter, TheContourColumnShowsItsLongestLabelWhole) {
    const QString longest = QStringLiteral("70:14:0109003:12");
    for (const bool fromCurrentRow : {false, true}) {
        SCOPED_TRACE(fromCurrentRow ? "from the current row" : "appended");
        FlexGrid g;
        fillGrid(g, kHeader, {{}});
        g.setColWidth(1, 600);
        const СписокТочек pts{pt(1, 1, "1", "70:14:0109003:1"), pt(2, 1, "2", "70:14:0109003:1"),
                              pt(5, 5, "1", longest), pt(6, 5, "2", longest)};
        ТочкиВТаблицу(g, pts, {0, 2}, drawingColumns(true), fromCurrentRow, true, false);
        const int needed = g.viewport()->fontMetrics().horizontalAdvance(longest) + 4;
        EXPECT_GE(g.horizontalHeader()->sectionSize(0), needed);
        for (int r = 1; r < g.Rows(); ++r)
            EXPECT_FALSE(g.isCellTextCut(r, 1)) << r;

        const int wide = g.ColWidth(1) * 2;
        g.setColWidth(1, wide);
        ТочкиВТаблицу(g, {pt(9, 9, "1", "7")}, {0}, drawingColumns(true), false, false, false);
        EXPECT_EQ(g.ColWidth(1), wide);
    }
}

// An import writes parcel after parcel, in one write or in one write each:
// the column ends as wide as the widest label of them all needs, wherever it
// came and however many characters it has, and no wider.
TEST(GridWriter, TheContourColumnFitsTheWidestLabelOfEveryParcel) {
    const QStringList labels = {QStringLiteral("70:14:0109003:1"), QStringLiteral("ЖШЖШЖ:1"),
                                QStringLiteral("70:14:0109003:12"), QStringLiteral("7")};
    const auto parcel = [&](int k) {
        const double y = k * 10;
        return СписокТочек{pt(1, y, "1", labels[k]), pt(2, y, "2", labels[k]), pt(2, y + 1, "3", labels[k])};
    };
    for (const bool oneWrite : {true, false}) {
        SCOPED_TRACE(oneWrite ? "in one write" : "a write each");
        FlexGrid g;
        fillGrid(g, kHeader, {{}});
        g.setColWidth(1, 150);
        if (oneWrite) {
            СписокТочек all;
            std::vector<int> begins;
            for (int k = 0; k < labels.size(); ++k) {
                begins.push_back(int(all.size()));
                for (const ТочкаЧертежа& p : parcel(k))
                    all.push_back(p);
            }
            ТочкиВТаблицу(g, all, begins, drawingColumns(true), false, true, false);
        } else {
            for (int k = 0; k < labels.size(); ++k)
                ТочкиВТаблицу(g, parcel(k), {0}, drawingColumns(true), false, true, false);
        }
        for (int r = 1; r < g.Rows(); ++r)
            EXPECT_FALSE(g.isCellTextCut(r, 1)) << g.TextMatrix(r, 1).toStdString();
        const QFontMetrics fm = g.viewport()->fontMetrics();
        int widest = 0;
        for (const QString& label : labels)
            widest = std::max(widest, fm.horizontalAdvance(label));
        // Margins, the grid line and the room kerning may add.
        EXPECT_LE(g.horizontalHeader()->sectionSize(0), widest + fm.averageCharWidth() + 8);
    }
}

} // namespace
