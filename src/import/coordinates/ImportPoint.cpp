// ДобавитьТочкуИмпорта: the vertices of DXF and MIF figures become points.
#include "core/Text.h"
#include "import/coordinates/CoordinateReaders.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
    points.push_back(std::move(t));
    // With «Один номер» the point joins the catalogue when it is named.
    if (каталог) {
        if (одинНомер)
            ждут.push_back(points.size() - 1);
        else
            каталог->push_back(записьТочки(points.back(), r));
    }
}

ТочкаЧертежа ПриемТочек::записьТочки(const ТочкаИмпорта& point, const QString& radius) {
    ТочкаЧертежа entry = ЗаписьКаталога(point.X, point.Y, point.Имя);
    entry.Радиус = radius;
    return entry;
}

void ПриемТочек::назвать() {
    if (ждут.empty()) return;
    СписокТочек& catalogue = *каталог;
    ТочкиИмпорта& points = итог.точки;
    // The room made first, the slots of a few places are fetched ahead of
    // their look-ups, and the entries found ahead of their names.
    места.запас(catalogue, ждут.size());
    constexpr size_t batch = 16;
    МестаКаталога::Искомое places[batch];
    qsizetype found[batch];
    for (size_t from = 0; from < ждут.size(); from += batch) {
        const size_t n = std::min(batch, ждут.size() - from);
        for (size_t j = 0; j < n; ++j) {
            const ТочкаИмпорта& p = points[ждут[from + j]];
            places[j] = места.искомое(доСотых(p.X), доСотых(p.Y));
        }
        const size_t first = catalogue.size();
        for (size_t j = 0; j < n; ++j) {
            const ТочкаИмпорта& p = points[ждут[from + j]];
            catalogue.push_back(записьТочки(p, естьРадиус ? итог.данныеТочки(ждут[from + j]).Радиус : QString()));
            found[j] = места.перваяПеред(catalogue, first + j, places[j]);
            if (found[j] >= 0) __builtin_prefetch(&catalogue[size_t(found[j])].Имя);
        }
        for (size_t j = 0; j < n; ++j)
            if (found[j] >= 0)
                catalogue[first + j].Имя = points[ждут[from + j]].Имя = catalogue[size_t(found[j])].Имя;
    }
    ждут.clear();
}

void ПриемТочек::убратьС(size_t from) {
    ТочкиИмпорта& points = итог.точки;
    if (from < points.size()) {
        // Every point has its entry before the entries go.
        назвать();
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

namespace {

// The integer nearest to v >= 0, a half to the even one, as nearbyint gives it
// in the default rounding, without its changes of the floating-point state.
double ближайшееЦелое(double v) {
    constexpr double big = 0x1p52; // from here on every double is an integer
    return v >= big ? v : (v + big) - big;
}

} // namespace

double ПриемТочек::доСотых(double value) {
    // A number of at most four decimals, as almost every coordinate is: its
    // text is the digits of the integer nearest to it times a power of ten
    // (the first power that gives it back), rounded here as the text is; the
    // hundredths below 2^53 go to the nearest double as the text reads back.
    const double a = std::fabs(value);
    if (a >= 1e-4 && a < 1e13) {
        // At most two decimals: the number is its own text rounded (a number
        // of fewer decimals passes this test too).
        if (ближайшееЦелое(a * 100) / 100 == a) return value;
        static constexpr double powers[] = {1000, 10000};
        for (int k = 0; k < 2; ++k) {
            const double scaled = ближайшееЦелое(a * powers[k]);
            if (scaled / powers[k] != a) continue;
            auto hundredths = quint64(scaled);
            const quint64 step = k == 0 ? 10 : 100, rest = hundredths % step;
            hundredths /= step;
            if (rest > step / 2 || (rest == step / 2 && hundredths % 2 == 1)) ++hundredths;
            if (hundredths == 0) return 0;
            const double rounded = double(hundredths) / 100;
            return value < 0 ? -rounded : rounded;
        }
    }
    return ЗначениеЧисла(ОкруглитьДесятичное(value, 2, true));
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
