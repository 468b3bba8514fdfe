// ДобавитьТочкуИмпорта: the vertices of DXF and MIF figures become points.
#include "core/Text.h"
#include "import/coordinates/CoordinateReaders.h"

#include <algorithm>
#include <bit>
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
    if (одинНомер && каталог && !каталог->empty()) {
        if (const qsizetype found = места.первая(*каталог, доСотых(x), доСотых(y)); found >= 0)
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

double ПриемТочек::доСотых(double value) {
    // A number of at most four decimals, as almost every coordinate is: its
    // text is the digits of the integer nearest to it times a power of ten
    // (the first power that gives it back), rounded here as the text is; the
    // hundredths below 2^53 go to the nearest double as the text reads back.
    const double a = std::fabs(value);
    if (a >= 1e-4 && a < 1e13) {
        static constexpr double powers[] = {1, 10, 100, 1000, 10000};
        for (int k = 0; k <= 4; ++k) {
            const double scaled = std::nearbyint(a * powers[k]);
            if (scaled / powers[k] != a) continue;
            auto hundredths = quint64(scaled);
            if (k <= 2) {
                hundredths *= k == 0 ? 100 : k == 1 ? 10 : 1;
            } else {
                const quint64 step = k == 3 ? 10 : 100, rest = hundredths % step;
                hundredths /= step;
                if (rest > step / 2 || (rest == step / 2 && hundredths % 2 == 1)) ++hundredths;
            }
            if (hundredths == 0) return 0;
            const double rounded = double(hundredths) / 100;
            return value < 0 ? -rounded : rounded;
        }
    }
    return ЗначениеЧисла(ОкруглитьДесятичное(value, 2, true));
}

namespace {

quint32 хешМеста(const КлючМеста& key) {
    quint64 h = key.first * 0x9E3779B97F4A7C15ull ^ std::rotl(key.second, 29) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    return quint32(h >> 32);
}

КлючМеста местоЗаписи(const СписокТочек& catalogue, quint32 запись) {
    const ТочкаЧертежа& c = catalogue[запись - 1];
    return ключМеста(c.X, c.Y);
}

} // namespace

size_t ПриемТочек::МестаКаталога::ячейка(const СписокТочек& catalogue, const КлючМеста& key,
                                         quint32 h) const {
    const size_t mask = ячейки_.size() - 1;
    size_t k = h & mask;
    while (ячейки_[k].запись && !(ячейки_[k].хеш == h && местоЗаписи(catalogue, ячейки_[k].запись) == key))
        k = (k + 1) & mask;
    return k;
}

void ПриемТочек::МестаКаталога::место(size_t entries) {
    if (entries * 2 <= ячейки_.size()) return;
    const size_t size = std::bit_ceil(std::max<size_t>(entries * 2, 16));
    std::vector<Ячейка> old = std::exchange(ячейки_, std::vector<Ячейка>(size));
    const size_t mask = size - 1;
    for (const Ячейка& c : old)
        if (c.запись) {
            size_t k = c.хеш & mask;
            while (ячейки_[k].запись)
                k = (k + 1) & mask;
            ячейки_[k] = c;
        }
}

qsizetype ПриемТочек::МестаКаталога::первая(const СписокТочек& catalogue, double x, double y) {
    if (учтено_ < catalogue.size()) {
        место(занято_ + catalogue.size() - учтено_);
        // A few entries at a time: their places read and their slots fetched
        // first, so that the reads of memory overlap.
        constexpr size_t batch = 16;
        КлючМеста keys[batch];
        quint32 hashes[batch];
        while (учтено_ < catalogue.size()) {
            const size_t n = std::min(batch, catalogue.size() - учтено_);
            for (size_t j = 0; j < n; ++j) {
                keys[j] = ключМеста(catalogue[учтено_ + j].X, catalogue[учтено_ + j].Y);
                hashes[j] = хешМеста(keys[j]);
                __builtin_prefetch(&ячейки_[hashes[j] & (ячейки_.size() - 1)]);
            }
            for (size_t j = 0; j < n; ++j) {
                Ячейка& c = ячейки_[ячейка(catalogue, keys[j], hashes[j])];
                if (c.запись) continue; // an entry before it is at the place
                c = {quint32(учтено_ + j + 1), hashes[j]};
                ++занято_;
            }
            учтено_ += n;
        }
    }
    if (ячейки_.empty()) return -1;
    const КлючМеста key = ключМеста(x, y);
    return qsizetype(ячейки_[ячейка(catalogue, key, хешМеста(key))].запись) - 1;
}

void ПриемТочек::МестаКаталога::забыть(const СписокТочек& catalogue, size_t from) {
    const size_t mask = ячейки_.size() - 1;
    for (size_t i = from; i < учтено_; ++i) {
        const КлючМеста key = ключМеста(catalogue[i].X, catalogue[i].Y);
        size_t k = ячейка(catalogue, key, хешМеста(key));
        // An entry leaving is the first at its place only when none before it is there.
        if (ячейки_[k].запись <= from) continue;
        // The slots after it move back where their places were looked for first.
        for (size_t next = (k + 1) & mask; ячейки_[next].запись; next = (next + 1) & mask)
            if (((next - ячейки_[next].хеш) & mask) >= ((next - k) & mask)) {
                ячейки_[k] = ячейки_[next];
                k = next;
            }
        ячейки_[k] = {};
        --занято_;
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
