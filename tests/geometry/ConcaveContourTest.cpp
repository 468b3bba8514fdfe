// Area and inside test of a concave contour, walked both ways: the parts'
// areas and holes rest on them.
#include "geometry/PlaneGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

СписокТочек contour(std::initializer_list<std::pair<double, double>> xy) {
    СписокТочек points;
    for (const auto& [x, y] : xy) {
        ТочкаЧертежа p;
        p.X = x;
        p.Y = y;
        points.push_back(p);
    }
    return points;
}

ТочкаЧертежа at(double x, double y) {
    ТочкаЧертежа p;
    p.X = x;
    p.Y = y;
    return p;
}

TEST(ConcaveContour, AreaAndInsideEitherWay) {
    // An L: 10 × 10 less its 5 × 5 corner at X, Y ≥ 5.
    СписокТочек clockwise = contour({{0, 0}, {0, 10}, {5, 10}, {5, 5}, {10, 5}, {10, 0}});
    СписокТочек counter = clockwise;
    std::reverse(counter.begin(), counter.end());
    struct Case {
        double x, y;
        bool inside;
    } cases[] = {{2, 2, true}, {2, 8, true}, {8, 2, true}, {8, 8, false}, {6, 6, false}, {11, 2, false}};
    for (const СписокТочек* points : {&clockwise, &counter}) {
        EXPECT_DOUBLE_EQ(ПлощадьКонтура(*points, 0, 5), 75);
        for (const Case& c : cases)
            EXPECT_EQ(ТочкаВнутриКонтура(*points, at(c.x, c.y), 0, 5), c.inside) << c.x << "," << c.y;
    }
    // A triangle of a larger list, by its indices.
    const СписокТочек many = contour({{100, 100}, {0, 0}, {4, 0}, {0, 3}, {100, 100}});
    EXPECT_DOUBLE_EQ(ПлощадьКонтура(many, 1, 3), 6);
    EXPECT_TRUE(ТочкаВнутриКонтура(many, at(1, 1), 1, 3));
    EXPECT_FALSE(ТочкаВнутриКонтура(many, at(3, 2), 1, 3));
}

} // namespace
