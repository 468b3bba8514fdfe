// ДобавитьТочкуИмпорта: the vertices of DXF and MIF figures become points.
#include "core/Text.h"
#include "import/coordinates/CoordinateReaders.h"

#include <algorithm>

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
    static const QString none;
    const QString& c = mif ? contour : none;
    const QString& n = mif ? note : none;
    const QString r = естьРадиус && radius > 0 ? ЧислоВТекст(radius) : QString();
    if (!c.isEmpty() || !n.isEmpty() || !r.isEmpty()) {
        // The points of one figure share their entry.
        std::vector<ДанныеТочки>& data = итог.данные;
        if (data.empty() || data.back().Контур != c || data.back().Примечание != n || data.back().Радиус != r)
            data.push_back({c, n, r});
        t.Данные = int(data.size()) - 1;
    }
    t.КонтурЗакреплен = fixed;
    if (каталог) {
        ТочкаЧертежа copy;
        copy.X = t.X;
        copy.Y = t.Y;
        copy.Имя = t.Имя;
        copy.Радиус = r;
        каталог->push_back(std::move(copy));
    }
    points.push_back(std::move(t));
}

void ПриемТочек::убратьС(size_t from) {
    ТочкиИмпорта& points = итог.точки;
    if (from < points.size()) {
        if (каталог) каталог->resize(каталог->size() - std::min(каталог->size(), points.size() - from));
        points.resize(from);
    }
    // A contour begun at the end, before its first point, goes too.
    while (!итог.контуры.empty() && итог.контуры.back() >= int(from))
        итог.контуры.pop_back();
}

const ДанныеТочки& ТочкиИзФайла::данныеТочки(size_t i) const {
    static const ДанныеТочки none;
    const int k = i < точки.size() ? точки[i].Данные : -1;
    return k >= 0 && size_t(k) < данные.size() ? данные[size_t(k)] : none;
}

ДанныеТочки& ТочкиИзФайла::своиДанные(size_t i) {
    данные.push_back(данныеТочки(i));
    точки[i].Данные = int(данные.size()) - 1;
    return данные.back();
}
