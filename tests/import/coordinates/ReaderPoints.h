#pragma once
// The points a coordinate reader gave, as name, X and Y, for comparing with a
// table of expected points.
#include "import/coordinates/CoordinateReaders.h"

#include <ostream>
#include <vector>

struct Pt {
    QString name;
    double x, y;
    bool operator==(const Pt&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Pt& p) {
    return os << '{' << p.name.toStdString() << ' ' << p.x << ' ' << p.y << '}';
}
inline std::vector<Pt> pts(const ТочкиИзФайла& r) {
    std::vector<Pt> out;
    for (const ТочкаИмпорта& t : r.точки)
        out.push_back({t.Имя, t.X, t.Y});
    return out;
}
