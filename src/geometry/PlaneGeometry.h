#pragma once
// Plane geometry of the document's coordinates (X north, Y east, metres):
// directional angles, distances, distance to a segment, contour area and the
// point-in-contour test. Nothing here fails: indices outside a list give 0 or
// false.
#include "geometry/DrawingRecords.h"

#include <array>
#include <vector>

// The π of the angle rules, fifteen significant digits.
inline constexpr double ПиУглов = 3.14159265358979;

// Element [0][k] is X and [1][k] is Y of point k.
using МассивКоординат = std::array<std::vector<double>, 2>;

// Directional angle from the first point to the second: radians from north
// turning east, in [0, 2π); two coincident points give π/2.
double ТангенсУгла(double X1, double Y1, double X2, double Y2);
double ДирекционныйУголЗаписей(const ТочкаЧертежа& p1, const ТочкаЧертежа& p2);
double ДирекционныйУголМассива(const МассивКоординат& xy, long i, long j);

// Distance rounded to 0.01 m, halves to the even neighbour.
double Расстояние(double x1, double y1, double x2, double y2);
double ДлинаЛинии(const ЛинияЧертежа& line);

// Perpendicular distance from P to the segment, not rounded; 1e9 when the foot
// of the perpendicular falls outside the segment.
double РасстояниеДоОтрезка(double X1, double Y1, double X2, double Y2, const ТочкаЧертежа& P);
double РасстояниеДоЛинии(const ЛинияЧертежа& line, const ТочкаЧертежа& P);

// Area of the contour first..last in either direction; a repeated closing point adds nothing.
double ПлощадьКонтура(const СписокТочек& points, long first, long last);
// True when P lies inside the contour first..last or on its boundary.
bool ТочкаВнутриКонтура(const СписокТочек& points, const ТочкаЧертежа& P, long first, long last);

// The number a coordinate cell holds: "," read as ".", then the leading
// decimal number of the text; 0 when it does not begin with one. The locale
// plays no part.
class QString;
double ЧислоКоординаты(const QString& text);
