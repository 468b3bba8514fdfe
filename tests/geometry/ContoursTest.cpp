/*
 * Tests of the contour-list routines: splitting a point list into contours, reading a contour's
 * numeric designation, the extent of points widened by signs and drawing lines, ordering contours
 * by start and direction, sorting contours by designation, and numbering imported points. The
 * helpers build points and reduce lists to coordinates, names or labels, so each expectation
 * compares one aspect only. Tests that touch the global drawing lines ЛинииЧертежа save them first
 * and restore them afterwards, because the extent and ordering routines read them. The numbering
 * fixture sets up a version-6 document with one drawing section and a points grid, and undoes it
 * after each test.
 */
#include "geometry/Contours.h"
#include "FakeWindow.h"
#include "core/DocumentState.h"
#include "core/Protocol.h"
#include "definitions/Definitions.h"
#include "drawing/PointCatalogue.h"
#include "import/coordinates/ImportParameters.h"
#include "mainwindow/Copies.h"
#include "mainwindow/FormFixture.h"

#include <gtest/gtest.h>

namespace {

// Builds a point with an optional contour label (Контур) and name (Имя); every other field keeps
// its default.
ТочкаЧертежа pt(double x, double y, const QString& label = QString(), const QString& name = QString()) {
    ТочкаЧертежа p;
    p.X = x;
    p.Y = y;
    p.Контур = label;
    p.Имя = name;
    return p;
}

// Coordinates only, so list equality ignores names, labels and signs.
std::vector<std::pair<double, double>> coords(const СписокТочек& points) {
    std::vector<std::pair<double, double>> out;
    for (const ТочкаЧертежа& p : points)
        out.emplace_back(p.X, p.Y);
    return out;
}

QStringList names(const СписокТочек& points) {
    QStringList out;
    for (const ТочкаЧертежа& p : points)
        out << p.Имя;
    return out;
}

QStringList labels(const СписокТочек& points) {
    QStringList out;
    for (const ТочкаЧертежа& p : points)
        out << p.Контур;
    return out;
}

// The cases show a contour closes only where a point exactly repeats its contour's first point, a
// label change also starts a new contour, and the starts always begin with 0, even for an empty
// list.
TEST(ContourLists, SplitAtClosingPointsAndLabelChanges) {
    const ТочкаЧертежа A = pt(1, 1), B = pt(2, 1), C = pt(2, 2), D = pt(5, 5), E = pt(6, 5);
    ТочкаЧертежа nearA = A;
    // nextafter gives the nearest larger double, so nearA differs from A by one unit in the last
    // place; the "inexact repeat" case shows no tolerance is used.
    nearA.X = std::nextafter(A.X, 2.0); // differs in the last digit: does not close
    struct Case {
        const char* what;
        СписокТочек points;
        НачалаКонтуров starts;
    } cases[] = {
        {"empty", {}, {0}},
        {"one point", {A}, {0}},
        {"closed", {A, B, C, A}, {0}},
        {"two closed", {A, B, C, A, D, E, D}, {0, 4}},
        {"labels", {pt(0, 0, "1"), pt(0, 1, "1"), pt(1, 1, "1"), pt(5, 5, "2"), pt(5, 6, "2")}, {0, 3}},
        {"point left over after a closed contour", {A, B, C, A, D}, {0, 4}},
        {"inexact repeat", {A, B, nearA, C, D}, {0}},
        {"exact repeat", {A, B, A, C, D}, {0, 3}},
    };
    for (const Case& c : cases) {
        // Seeded with values no case expects, so a pass proves РазбитьНаКонтуры replaces the list
        // rather than appending to it.
        НачалаКонтуров starts{7, 8};
        РазбитьНаКонтуры(c.points, starts);
        EXPECT_EQ(starts, c.starts) << c.what;
    }
}

// Per the cases, a number before "/" or "\" is kept, with its leading zeros, inner space, minus
// sign and decimal point; a letter anywhere, a leading space or a bare "-" gives an empty
// designation.
TEST(ContourLists, NumericDesignationOfAContour) {
    struct Case {
        QString label, number;
    } cases[] = {{"5", "5"},      {"5/1", "5"}, {"5\\2", "5"},  {"05", "05"}, {"1 000", "1 000"},
                 {"12\\а", "12"}, {"-7", "-7"}, {"3.5", "3.5"}, {"", ""},     {"-", ""},
                 {"5а", ""},      {"I", ""},    {"н5", ""},     {" 5", ""}};
    for (const Case& c : cases) {
        const СписокТочек points{pt(0, 0, c.label)};
        EXPECT_EQ(НомерКонтура(points, {0}, 0), c.number) << c.label.toStdString();
    }
    // Index 1 is past the only contour and gives an empty string rather than a failure.
    EXPECT_EQ(НомерКонтура({pt(0, 0, "5")}, {0}, 1), QString()); // no such contour
}

TEST(ContourLists, ExtentWidenedBySignsAndByTheDrawingsLinesForAWholeList) {
    const СписокЛиний savedLines = ЛинииЧертежа;
    ЛинииЧертежа.clear();
    double minX, maxX, minY, maxY;
    int last = -1;
    // With no points the bounds stay at their starting values, min 1e15 and max -1e15, so the
    // first real point replaces them.
    ГраницыТочек({}, minX, maxX, minY, maxY, 0, last);
    EXPECT_EQ(minX, 1e15);
    EXPECT_EQ(maxY, -1e15);

    СписокТочек one{pt(100, 200)};
    // The sign "2,5" widens each side by 2.5, read with a decimal comma: X 100 gives 97.5 … 102.5
    // and Y 200 gives 197.5 … 202.5.
    one[0].Знак = "2,5";
    last = -1;
    ГраницыТочек(one, minX, maxX, minY, maxY, 0, last);
    // last comes back as the index of the range's last point, here 0.
    EXPECT_EQ(last, 0);
    EXPECT_EQ(std::vector<double>({minX, maxX, minY, maxY}),
              std::vector<double>({97.5, 102.5, 197.5, 202.5}));
    // A sign text holding the number 2 widens each side by 2: 98 … 102 and 198 … 202.
    one[0].Знак = "квадрат 2 мм";
    ГраницыТочек(one, minX, maxX, minY, maxY, 0, last);
    EXPECT_EQ(std::vector<double>({minX, maxX, minY, maxY}), std::vector<double>({98, 102, 198, 202}));

    ЛинияЧертежа line;
    line.X1 = -50;
    line.Y1 = 0;
    line.X2 = 0;
    line.Y2 = 900;
    // Over the whole list from index 0, the line's ends widen the extent to X -50 … 20 and Y 0 …
    // 900; from index 1 to last 1 only (20, 20) counts and the line does not.
    ЛинииЧертежа = {line};
    const СписокТочек two{pt(10, 10), pt(20, 20)};
    last = -1;
    ГраницыТочек(two, minX, maxX, minY, maxY, 0, last);
    EXPECT_EQ(std::vector<double>({minX, maxX, minY, maxY}), std::vector<double>({-50, 20, 0, 900}));
    last = 1;
    ГраницыТочек(two, minX, maxX, minY, maxY, 1, last);
    EXPECT_EQ(std::vector<double>({minX, maxX, minY, maxY}), std::vector<double>({20, 20, 20, 20}));
    ЛинииЧертежа = savedLines;

    СписокТочек swapped{pt(1, 2)}, none;
    // ПоменятьXY swaps X and Y of every point and takes an empty list too.
    ПоменятьXY(swapped);
    ПоменятьXY(none);
    EXPECT_EQ(coords(swapped), (std::vector<std::pair<double, double>>{{2, 1}}));
}

// ---- ordering ----

СписокТочек square(std::initializer_list<std::pair<double, double>> xy) {
    СписокТочек out;
    for (auto [x, y] : xy)
        out.push_back(pt(x, y));
    return out;
}

// With СевероЗапад the start moves to the point nearest the corner of largest X and smallest Y,
// here (10, 0); with ПоЧасовой a contour running the other way is reversed about its first point.
// Closed contours stay closed, and a closing contour of three points is rotated but never
// reversed.
TEST(ContourOrdering, NorthWestStartAndClockwiseRunning) {
    ПараметрыВставки both;
    both.СевероЗапад = true;
    both.ПоЧасовой = true;
    ПараметрыВставки clockwiseOnly;
    clockwiseOnly.ПоЧасовой = true;
    using C = std::vector<std::pair<double, double>>;
    struct Case {
        const char* what;
        СписокТочек points;
        const ПараметрыВставки& options;
        C expected;
    } cases[] = {
        {"anticlockwise square, both options",
         square({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}),
         both,
         {{10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}}},
        {"clockwise square stays",
         square({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}),
         clockwiseOnly,
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"reversed, first point kept",
         square({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}),
         clockwiseOnly,
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"open contour reversed",
         square({{0, 0}, {0, 10}, {10, 10}, {10, 0}}),
         clockwiseOnly,
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"open contour rotated",
         square({{0, 0}, {0, 10}, {10, 10}, {10, 0}}),
         both,
         {{10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"two points", square({{0, 0}, {5, 5}}), both, {{5, 5}, {0, 0}}},
        {"three points closing: rotated, never reversed",
         square({{0, 0}, {5, 5}, {0, 0}}),
         both,
         {{5, 5}, {0, 0}, {5, 5}}},
    };
    for (Case& c : cases) {
        УпорядочитьКонтуры(c.points, {0}, c.options);
        EXPECT_EQ(coords(c.points), c.expected) << c.what;
    }
}

TEST(ContourOrdering, FixedContoursAndSignsDoNotMoveTheStart) {
    ПараметрыВставки both;
    both.СевероЗапад = true;
    both.ПоЧасовой = true;
    СписокТочек points =
        square({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}, {20, 20}, {20, 30}, {30, 30}, {20, 20}});
    // Marking the first point fixes the whole first contour, which comes back unchanged although
    // both options are on.
    points[0].КонтурЗакреплен = true;
    // A big circle sign on the second contour must not decide its start or direction.
    points[6].Знак = "100";
    const СписокЛиний savedLines = ЛинииЧертежа;
    // A drawing line far beyond both contours, so neither it nor the sign can be what places the
    // second contour's start at (30, 30).
    ЛинииЧертежа = {ЛинияЧертежа{{}, 0, false, -500, -500, 500, 500}};
    УпорядочитьКонтуры(points, {0, 5}, both);
    ЛинииЧертежа = savedLines;
    EXPECT_EQ(coords(points),
              (std::vector<std::pair<double, double>>{
                  {0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}, {30, 30}, {20, 30}, {20, 20}, {30, 30}}));
}

// run places the contour a … d at rows 1 … last between the neighbours x and y, which must stay at
// the ends.
TEST(ContourOrdering, StartAndReversalKeepWhichPointIsWhich) {
    // A contour between two others: only its rows move; a closed one drops its
    // old closing point and is closed by a copy of its new first point.
    const auto run = [](bool closed, int start) {
        СписокТочек points{pt(-1, -1, {}, "x"), pt(0, 0, {}, "a"), pt(0, 10, {}, "b"), pt(10, 10, {}, "c"),
                           pt(10, 0, {}, "d")};
        if (closed) points.push_back(pt(0, 0, {}, "a'"));
        points.push_back(pt(-2, -2, {}, "y"));
        int last = int(points.size()) - 2;
        // In the closed cases start 5 is the closing point a' itself, and the rotation then starts
        // there, as "x a' b c d a' y" shows.
        if (start > 0)
            НачатьКонтурС(points, start, 1, last);
        else
            РазвернутьКонтур(points, 1, last);
        return names(points).join(u' ');
    };
    const struct {
        bool closed;
        int start; // 0: reversed
        const char* expected;
    } cases[] = {
        {false, 3, "x c d a b y"},   {false, 4, "x d a b c y"},    {true, 3, "x c d a' b c y"},
        {true, 2, "x b c d a' b y"}, {true, 5, "x a' b c d a' y"}, {false, 0, "x a d c b y"},
        {true, 0, "x a d c b a y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.closed, c.start), QString::fromUtf8(c.expected)) << c.closed << ' ' << c.start;
}

// The tie between index 1 and index 2 goes to index 2, (10, 1), for its larger Y; last is set to
// 3, the list's end, and an empty list gives index 0.
TEST(ContourOrdering, TiesAtTheCornerGoToTheLargerY) {
    // (9,0) and (10,1) are equally near the corner (10,0) and its diagonal.
    СписокТочек points = square({{0, 0}, {9, 0}, {10, 1}, {5, 8}});
    int last = -1;
    EXPECT_EQ(НачальнаяТочкаКонтура(points, 0, last), 2);
    EXPECT_EQ(last, 3);
    last = -1;
    EXPECT_EQ(НачальнаяТочкаКонтура({}, 0, last), 0);
    EXPECT_TRUE(КонтурПоЧасовой(points, 0, last = 1));
}

// Per the cases, contours are ordered by the number of their designation, an undesignated contour
// keeps its position, equal numbers keep their order, and exchanges can reorder equal numbers
// ("2/1" passes "2/2").
TEST(ContourOrdering, SortByDesignation) {
    struct Case {
        const char* what;
        QStringList designations; // one contour of two points each
        QStringList sorted;
    } cases[] = {
        {"numbers with one undesignated", {"3", "1", "", "2"}, {"1", "2", "", "3"}},
        {"equal numbers keep their order", {"2", "2/1"}, {"2", "2/1"}},
        {"suffix after a backslash", {"12\\а", "7"}, {"7", "12\\а"}},
        {"fractions are not rounded", {"3.7", "3.5"}, {"3.5", "3.7"}},
        {"exchange, not a stable sort", {"2/1", "2/2", "1"}, {"1", "2/2", "2/1"}},
        {"negative first", {"5", "-99999", "-99998"}, {"-99999", "-99998", "5"}},
    };
    for (const Case& c : cases) {
        СписокТочек points;
        НачалаКонтуров starts;
        for (const QString& d : c.designations) {
            starts.push_back(int(points.size()));
            // X is the running point count, so no two points coincide and no contour is taken as
            // closed.
            points.push_back(pt(points.size(), 0, d));
            points.push_back(pt(points.size(), 1, d));
        }
        СортироватьКонтуры(points, starts);
        QStringList got;
        for (int s : starts)
            got << points[size_t(s)].Контур;
        EXPECT_EQ(got, c.sorted) << c.what;
        // Every contour keeps its two points together.
        for (size_t k = 0; k < starts.size(); ++k)
            EXPECT_EQ(points[size_t(starts[k]) + 1].Контур, points[size_t(starts[k])].Контур) << c.what;
    }
    // Contours of different lengths: the starts follow the moved contours.
    СписокТочек points{pt(0, 0, "2"), pt(1, 0, "2"), pt(2, 0, "2"), pt(3, 0, "1")};
    НачалаКонтуров starts{0, 3};
    СортироватьКонтуры(points, starts);
    EXPECT_EQ(starts, (НачалаКонтуров{0, 1}));
    EXPECT_EQ(labels(points), QStringList({"1", "2", "2", "2"}));
    НачалаКонтуров single{0};
    СортироватьКонтуры(points, single);
    EXPECT_EQ(single, НачалаКонтуров{0});
}

// ---- numbering of imported points ----

class ImportNumbering : public ::testing::Test {
  protected:
    // Loads the descriptions once, switches to version 6, selects one drawing section whose copy 1
    // counts as added, and gives the ЧУТочки grid a header and one empty row for the numbering to
    // look into.
    void SetUp() override {
        загрузитьОписанияОдинРаз();
        savedVersion = ВерсияДокумента;
        ВерсияДокумента = 6;
        ПереключитьОписание();
        ПрименитьВерсиюОписаний();
        window.tabs = {{"Чертеж", "Чертеж"}};
        window.selected = 1;
        ЭкземплярДобавлен.reset();
        ЭкземплярДобавлен(1, НомерРаздела("Чертеж")) = true;
        fillGrid(table, {"", "Номер контура", "Номера характерных точек контура", "X, м", "Y, м"}, {{}});
        window.grids[НомерЗакладки("ЧУТочки")] = &table;
    }
    // Clears the catalogue ТочкиПрограммы, which the numbering fills, so tests do not see each
    // other's points.
    void TearDown() override {
        ЭкземплярДобавлен.reset();
        ВерсияДокумента = savedVersion;
        ТочкиПрограммы.clear();
    }
    FakeWindow window;
    FlexGrid table;
    int savedVersion = 6;
};

// Per the cases, mode 2 renumbers every point, mode 1 only unnamed ones and names "0", and mode 0
// only prefixes; a closing point repeats its contour's first number, and НачальныйНомер ends on
// the next free number.
TEST_F(ImportNumbering, ModesPrefixesAndClosingPoints) {
    const ТочкаЧертежа A = pt(1, 1), B = pt(2, 1), C = pt(2, 2);
    const auto named = [](ТочкаЧертежа p, const QString& n) {
        p.Имя = n;
        return p;
    };
    struct Case {
        const char* what;
        int mode, prefix;
        СписокТочек points;
        НачалаКонтуров starts;
        QStringList names;
        int next;
    } cases[] = {
        {"all, prefix on numbered", 2, 1, {A, B, C, A}, {0}, {"н1", "н2", "н3", "н1"}, 4},
        {"only unnamed", 1, 1, {A, named(B, "7"), C, A}, {0}, {"н1", "7", "н2", "н1"}, 3},
        {"first keeps its name, closing takes the first number",
         1,
         0,
         {named(A, "9"), B, C, A},
         {0},
         {"9", "1", "2", "1"},
         3},
        {"a zero name is renumbered", 1, 0, {named(A, "0"), B}, {0}, {"1", "2"}, 3},
        {"prefix only",
         0,
         2,
         {named(A, " 5 "), B, named(C, "Н3"), named(A, "N5")},
         {0},
         {"н5", "н", "Н3", "нN5"},
         1},
        {"open contour and a contour of one point",
         2,
         0,
         {A, B, C, pt(9, 9)},
         {0, 3},
         {"1", "2", "3", "4"},
         5},
        {"two contours closed", 2, 0, {A, B, A, C, pt(7, 7), C}, {0, 3}, {"1", "2", "1", "3", "4", "3"}, 5},
    };
    for (Case& c : cases) {
        ПараметрыВставки options;
        options.Нумерация = c.mode;
        options.ПрефиксН = c.prefix;
        options.НачальныйНомер = 1;
        НумерацияИмпортируемыхТочек(c.points, c.starts, options, window);
        EXPECT_EQ(names(c.points), c.names) << c.what;
        EXPECT_EQ(options.НачальныйНомер, c.next) << c.what;
    }
    // The numbering leaves the drawing section as the current section key.
    EXPECT_EQ(КлючТекущегоРаздела, "Чертеж");
}

TEST_F(ImportNumbering, OneNumberForCoincidingPoints) {
    // Two document points in the grid: н5 at (100.5, 200), written with a decimal comma, and н6 at
    // (0, 1).
    table.setRows(3);
    table.setTextMatrix(1, 2, "н5");
    table.setTextMatrix(1, 3, "100,5");
    table.setTextMatrix(1, 4, "200");
    table.setTextMatrix(2, 2, "н6");
    table.setTextMatrix(2, 3, "0");
    table.setTextMatrix(2, 4, "1");
    ПараметрыВставки options;
    options.Нумерация = 2;
    options.ПрефиксН = 1;
    options.ОдинНомер = true;
    options.НачальныйНомер = 5;
    // A point on н5, a new one (5 and 6 are taken), the same new place again in
    // a second contour, and a place that differs in the last digit of Y.
    СписокТочек points{pt(100.5, 200), pt(0, 0), pt(3, 3), pt(0, 0), pt(3, std::nextafter(3.0, 4.0))};
    // The starts {0, 1, 3} make three contours: one point, two points, then two more; ОдинНомер
    // gives coinciding points one number across contours, so (0, 0) is н7 both times.
    НумерацияИмпортируемыхТочек(points, {0, 1, 3}, options, window);
    EXPECT_EQ(names(points), QStringList({"н5", "н7", "н8", "н7", "н9"}));
    EXPECT_EQ(options.НачальныйНомер, 10);
    // The catalogue holds the document's points and the new places once each.
    EXPECT_EQ(ТочкиПрограммы.size(), 2u + 3u);
}

} // namespace
