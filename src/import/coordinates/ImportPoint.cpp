// ДобавитьТочкуИмпорта: the vertices of DXF and MIF figures become points.
#include "core/Text.h"
#include "import/coordinates/CoordinateReaders.h"

void ПриемТочек::добавить(double x, double y, const QString& name, double radius, const QString& contour,
                          const QString& note, bool fixed) {
    ТочкиИмпорта& points = итог.точки;
    if (!points.empty()) {
        const int last = int(points.size()) - 1;
        const bool current = итог.контуры.empty() || last >= итог.контуры.back();
        if (current && points.back().X == x && points.back().Y == y) return;
    }
    ТочкаИмпорта t;
    t.Имя = name;
    if (одинНомер && каталог && !каталог->empty()) {
        const double rx = ЗначениеЧисла(ОкруглитьДесятичное(x, 2, true));
        const double ry = ЗначениеЧисла(ОкруглитьДесятичное(y, 2, true));
        for (const ТочкаЧертежа& c : *каталог)
            if (c.X == rx && c.Y == ry) {
                t.Имя = c.Имя;
                break;
            }
    }
    t.X = x;
    t.Y = y;
    if (естьРадиус && radius > 0) t.Радиус = ЧислоВТекст(radius);
    if (mif) {
        t.Контур = contour;
        t.Примечание = note;
    }
    t.КонтурЗакреплен = fixed;
    points.push_back(t);
    if (каталог) {
        ТочкаЧертежа copy;
        copy.X = t.X;
        copy.Y = t.Y;
        copy.Имя = t.Имя;
        copy.Радиус = t.Радиус;
        каталог->push_back(std::move(copy));
    }
}
