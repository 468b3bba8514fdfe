/*
 * Unit tests for the plane helpers on drawing points: directional angles, centimetre-rounded
 * distances, distance to a segment, contour area, point-in-contour and reading coordinate text.
 * Each case table runs under SCOPED_TRACE so that a failure names its input. Angles are measured
 * with X pointing north and Y pointing east.
 */
#include "geometry/PlaneGeometry.h"

#include <gtest/gtest.h>

namespace {

ТочкаЧертежа pt(double x, double y) {
    ТочкаЧертежа p;
    p.X = x;
    p.Y = y;
    return p;
}

// Keeps the pairs in the order given, so the literal sets a contour's direction of travel.
СписокТочек list(std::initializer_list<std::pair<double, double>> xy) {
    СписокТочек out;
    for (auto [x, y] : xy)
        out.push_back(pt(x, y));
    return out;
}

// Three entry points are checked against one expected angle. (1, 0) is due north at 0, (0, 1) is
// east at π/2, and (1, -1) gives 2π − π/4, so results stay in [0, 2π). A zero vector gives π/2.
TEST(PlaneGeometry, DirectionalAngleFromNorthTurningEast) {
    constexpr double pi = ПиУглов;
    struct Case {
        double x, y, angle;
    } cases[] = {{1, 0, 0},           {0, 1, pi / 2},           {-1, 0, pi},
                 {0, -1, 3 * pi / 2}, {1, -1, 2 * pi - pi / 4}, {-1, 1, 3 * pi / 4},
                 {0, 0, pi / 2},      {-1, -1, pi + pi / 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_DOUBLE_EQ(ТангенсУгла(0, 0, c.x, c.y), c.angle);
        EXPECT_DOUBLE_EQ(ДирекционныйУголЗаписей(pt(0, 0), pt(c.x, c.y)), c.angle);
        const МассивКоординат xy{std::vector<double>{0, c.x}, std::vector<double>{0, c.y}};
        EXPECT_DOUBLE_EQ(ДирекционныйУголМассива(xy, 0, 1), c.angle);
    }
    // The rule's own π, not the full double value.
    EXPECT_EQ(ТангенсУгла(0, 0, -1, 0), 3.14159265358979);
    EXPECT_EQ(ДирекционныйУголМассива({}, 0, 1), 0); // an index outside the array is not followed
}

// The 3-4-5 triangle gives 5, and √2 ≈ 1.4142 gives 1.41. 0.125 lies exactly halfway and goes down
// to the even 0.12, while 0.375 goes up to the even 0.38.
TEST(PlaneGeometry, DistancesRoundedToCentimetresHalfToEven) {
    EXPECT_EQ(Расстояние(0, 0, 3, 4), 5);
    EXPECT_EQ(Расстояние(0, 0, 1, 1), 1.41);
    EXPECT_EQ(Расстояние(0, 0, 0, 0.125), 0.12); // a half goes to the even neighbour
    EXPECT_EQ(Расстояние(0, 0, 0, 0.375), 0.38);
    ЛинияЧертежа l;
    l.X2 = 3;
    l.Y2 = 4;
    EXPECT_EQ(ДлинаЛинии(l), 5);
}

// A distance comes back only when the perpendicular foot lies on the segment, ends included;
// otherwise the result is 1e9. For ends (0,0)-(2,2) and P (2,0), the foot is (1,1), which gives
// √2.
TEST(PlaneGeometry, DistanceToSegmentOnlyWhenTheFootLiesOnIt) {
    struct Case {
        double x1, y1, x2, y2, px, py, d;
    } cases[] = {
        {0, 0, 2, 0, 1, 5, 5},                                       // foot (1, 0)
        {0, 0, 2, 0, 2, 5, 5},                                       // foot at the end (2, 0)
        {0, 0, 2, 0, 3, 5, 1e9},                                     // foot (3, 0) beyond the end
        {0, 0, 0, 2, 5, 1, 5},                                       // a segment running east
        {1, 1, 1, 1, 4, 1, 3},                                       // coincident ends: foot (X1, Y(P))
        {1, 1, 1, 1, 4, 2, 1e9}, {0, 0, 2, 2, 2, 0, std::sqrt(2.0)}, // oblique
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
        EXPECT_DOUBLE_EQ(РасстояниеДоОтрезка(c.x1, c.y1, c.x2, c.y2, pt(c.px, c.py)), c.d);
    }
}

// The square is given clockwise and open, and closedBack is given the other way with its first
// point repeated. Both give area 100, so the turning direction is dropped and a repeated end adds
// nothing.
TEST(PlaneGeometry, AreaAndInsideOfASquareInEitherDirection) {
    const СписокТочек square = list({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    const СписокТочек closedBack = list({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    EXPECT_EQ(ПлощадьКонтура(square, 0, 3), 100);
    EXPECT_EQ(ПлощадьКонтура(closedBack, 0, 4), 100);
    EXPECT_EQ(ПлощадьКонтура(square, 0, 1), 0);
    EXPECT_EQ(ПлощадьКонтура(square, 2, 2), 0);
    EXPECT_EQ(ПлощадьКонтура(square, 0, 9), 0); // past the list: nothing is read

    struct Case {
        double x, y;
        bool inside;
    } cases[] = {{5, 5, true}, {15, 5, false}, {0, 5, true}, {0, 0, true}, {-1, -1, false}};
    // A point on an edge or at a vertex counts as inside in both lists.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(ТочкаВнутриКонтура(square, pt(c.x, c.y), 0, 3), c.inside);
        EXPECT_EQ(ТочкаВнутриКонтура(closedBack, pt(c.x, c.y), 0, 4), c.inside);
    }
    // When the start index comes after the end index, no contour is read and the answer is false.
    EXPECT_FALSE(ТочкаВнутриКонтура(square, pt(5, 5), 3, 0));
}

// A comma is read as the decimal point and inner spaces are dropped. A trailing unit is ignored,
// and text that starts with a letter reads as 0.
TEST(PlaneGeometry, CoordinateCellsReadWithCommaAsPoint) {
    EXPECT_EQ(ЧислоКоординаты(QStringLiteral("12,50")), 12.5);
    EXPECT_EQ(ЧислоКоординаты(QStringLiteral(" 1 234.5")), 1234.5);
    EXPECT_EQ(ЧислоКоординаты(QStringLiteral("-7,25м")), -7.25);
    EXPECT_EQ(ЧислоКоординаты(QStringLiteral("н5")), 0);
}

} // namespace
