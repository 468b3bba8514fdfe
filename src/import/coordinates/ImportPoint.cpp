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
        if (const qsizetype found = места.первая(*каталог, rx, ry); found >= 0)
            t.Имя = (*каталог)[size_t(found)].Имя;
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
        if (каталог) {
            const size_t kept = каталог->size() - std::min(каталог->size(), points.size() - from);
            места.забыть(*каталог, kept);
            каталог->resize(kept);
        }
        points.resize(from);
    }
    // A contour begun at the end, before its first point, goes too.
    while (!итог.контуры.empty() && итог.контуры.back() >= int(from))
        итог.контуры.pop_back();
}

qsizetype ПриемТочек::МестаКаталога::первая(const СписокТочек& catalogue, double x, double y) {
    if (учтено_ < catalogue.size()) {
        первая_.reserve(qsizetype(catalogue.size()));
        for (; учтено_ < catalogue.size(); ++учтено_) {
            qsizetype& first = первая_[ключМеста(catalogue[учтено_].X, catalogue[учтено_].Y)];
            if (first == 0) first = qsizetype(учтено_) + 1;
        }
    }
    return первая_.value(ключМеста(x, y)) - 1;
}

void ПриемТочек::МестаКаталога::забыть(const СписокТочек& catalogue, size_t from) {
    // An entry leaving is the first at its place only when none before it is there.
    for (size_t i = from; i < учтено_; ++i) {
        const auto it = первая_.find(ключМеста(catalogue[i].X, catalogue[i].Y));
        if (it != первая_.end() && size_t(*it) > from) первая_.erase(it);
    }
    учтено_ = std::min(учтено_, from);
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
