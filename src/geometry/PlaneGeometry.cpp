/*
 * Plane measurements on X-north, Y-east coordinates: directional angles, rounded distances,
 * distance to a segment, contour area and a point-in-contour test. Functions that take indices
 * check them first and return 0 or false instead of reading outside the list.
 */
#include "geometry/PlaneGeometry.h"

#include "core/Text.h"

#include <cmath>

double ТангенсУгла(double X1, double Y1, double X2, double Y2) {
    const double dX = X2 - X1, dY = Y2 - Y1;
    // Equal X means due east or west, so π/2 is taken instead of dividing by zero.
    double a = X2 == X1 ? ПиУглов / 2 : std::fabs(std::atan(dY / dX));
    // Folds the quarter angle into [0, 2π): dX = -1, dY = 1 gives π/4, then π - a = 3π/4.
    if (dX < 0 && dY >= 0)
        a = ПиУглов - a;
    else if (dX <= 0 && dY < 0)
        a = a + ПиУглов;
    else if (dX > 0 && dY < 0)
        a = 2 * ПиУглов - a;
    return a;
}

double ДирекционныйУголЗаписей(const ТочкаЧертежа& p1, const ТочкаЧертежа& p2) {
    return ТангенсУгла(p1.X, p1.Y, p2.X, p2.Y);
}

double ДирекционныйУголМассива(const МассивКоординат& xy, long i, long j) {
    const long n = long(std::min(xy[0].size(), xy[1].size()));
    if (i < 0 || j < 0 || i >= n || j >= n) return 0;
    return ТангенсУгла(xy[0][size_t(i)], xy[1][size_t(i)], xy[0][size_t(j)], xy[1][size_t(j)]);
}

double Расстояние(double x1, double y1, double x2, double y2) {
    const double d = std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
    // A NaN or infinite distance gives 0; d = 0.125 becomes 12.5 hundredths, rounded to 12, so
    // 0.12.
    if (!std::isfinite(d)) return 0;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return std::nearbyint(d * 100) / 100;
}

double ДлинаЛинии(const ЛинияЧертежа& line) {
    return Расстояние(line.X1, line.Y1, line.X2, line.Y2);
}

double РасстояниеДоОтрезка(double X1, double Y1, double X2, double Y2, const ТочкаЧертежа& P) {
    double fx, fy;
    // Axis-parallel segments are handled apart, as k or -1/k would divide by zero.
    if (X2 == X1) {
        fx = X1;
        fy = P.Y;
    } else if (Y2 == Y1) {
        fx = P.X;
        fy = Y1;
    } else {
        const double k = (Y2 - Y1) / (X2 - X1), b = Y1 - k * X1;
        const double k2 = -1 / k, b2 = P.Y - k2 * P.X;
        fx = (b2 - b) / (k - k2);
        fy = k * fx + b;
    }
    const auto between = [](double v, double a, double b) {
        return (v >= a && v <= b) || (v >= b && v <= a);
    };
    if (!between(fx, X1, X2) || !between(fy, Y1, Y2)) return 1e9;
    return std::sqrt((fx - P.X) * (fx - P.X) + (fy - P.Y) * (fy - P.Y));
}

double РасстояниеДоЛинии(const ЛинияЧертежа& line, const ТочкаЧертежа& P) {
    return РасстояниеДоОтрезка(line.X1, line.Y1, line.X2, line.Y2, P);
}

namespace {
bool диапазон(const СписокТочек& points, long first, long last) {
    return first >= 0 && first <= last && last < long(points.size());
}
} // namespace

double ПлощадьКонтура(const СписокТочек& points, long first, long last) {
    if (!диапазон(points, first, last)) return 0;
    double s = 0;
    for (long i = first; i <= last; ++i) {
        const ТочкаЧертежа& p = points[size_t(i)];
        const ТочкаЧертежа& next = points[size_t(i == last ? first : i + 1)];
        const ТочкаЧертежа& prev = points[size_t(i == first ? last : i - 1)];
        // Both shoelace forms are added, so s is four times the signed area: the unit square gives
        // |s| = 4, area 1.
        s += p.X * (next.Y - prev.Y) + p.Y * (prev.X - next.X);
    }
    return std::fabs(s) / 4;
}

bool ТочкаВнутриКонтура(const СписокТочек& points, const ТочкаЧертежа& P, long first, long last) {
    if (!диапазон(points, first, last)) return false;
    double sum = 0;
    for (long i = first; i <= last; ++i) {
        const ТочкаЧертежа& I = points[size_t(i)];
        const ТочкаЧертежа& N = points[size_t(i == last ? first : i + 1)];
        const double ex = N.X - I.X, ey = N.Y - I.Y;
        // c is the same cross product for I - P and N - P, so the arctangent difference is the
        // angle the edge subtends at P.
        const double c = ex * (I.Y - P.Y) - ey * (I.X - P.X);
        if (c == 0) continue; // P on the line through the edge
        const double u = ex * (I.X - P.X) + ey * (I.Y - P.Y);
        const double w = ex * (N.X - P.X) + ey * (N.Y - P.Y);
        sum += std::atan(u / c) - std::atan(w / c);
    }
    // These angles sum to about ±2π around an enclosed point and about 0 outside it.
    return std::fabs(sum) > 0.0001;
}

double ЧислоКоординаты(const QString& text) {
    // The copy is edited, so the caller's text stays unchanged.
    return ЗначениеЧисла(QString(text).replace(u',', u'.'));
}
