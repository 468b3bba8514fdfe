/*
 * Gathers named points from the points tables of every added copy into ТочкиПрограммы and finds
 * the next free point number, walking the same source tables for both. ИндексКаталога and
 * МестаКаталога index a catalogue by exact coordinates. An open-addressing table with linear
 * probing maps each place to its first catalogue entry, stored as index + 1, with 0 marking an
 * empty slot. The table covers a prefix of the catalogue, its first учтено_ entries: учесть
 * extends that prefix, забыть cuts it back, and перваяПеред looks up a place before it adds the
 * entry there. Growth keeps the table at most half full, with a power-of-two size.
 */
#include "drawing/PointCatalogue.h"

#include "core/GridHelpers.h"
#include "core/Protocol.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/TableTools.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowGrids.h"
#include "platform/FlexGrid.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <functional>
#include <utility>

namespace {

struct ИсточникТочек {
    const char16_t* раздел;
    const char16_t* таблица;
    int имя, x, y;
};

// Each source gives the columns of the name, X and Y; version 3 lists МКоордИныхОН in place of
// ЧастиА.
constexpr ИсточникТочек ИсточникиВерсии2[] = {
    {u"Местоположение", u"МЗТочкиС", 2, 3, 4}, {u"Части", u"ЧастиА", 1, 2, 3},
    {u"Построения", u"ГПТочки", 2, 3, 4},      {u"Расположение", u"РУТочки", 2, 3, 4},
    {u"Чертеж", u"ЧУТочки", 2, 3, 4},          {u"План", u"ПлТочки", 2, 3, 4}};
constexpr ИсточникТочек ИсточникиВерсии3[] = {
    {u"Местоположение", u"МЗТочкиС", 2, 3, 4}, {u"Местоположение", u"МКоордИныхОН", 2, 3, 4},
    {u"Построения", u"ГПТочки", 2, 3, 4},      {u"Расположение", u"РУТочки", 2, 3, 4},
    {u"Чертеж", u"ЧУТочки", 2, 3, 4},          {u"План", u"ПлТочки", 2, 3, 4}};

// Calls visit(grid, tab tag, source) for the grid of every added copy of every
// source table, in source order and, within a source, in tab order.
void каждаяТаблица(const MainWindowGrids& window,
                   const std::function<void(const FlexGrid&, const QString&, const ИсточникТочек&)>& visit) {
    const bool v2 = ТаблицыВерсии2();
    for (const ИсточникТочек& s : v2 ? ИсточникиВерсии2 : ИсточникиВерсии3) {
        const int row = НомерЗакладки(QString::fromUtf16(s.таблица));
        if (row < 0) continue;
        // The parts table of version 2 lies on the tab of the section that holds it.
        const int holder = РазделСтроки(row);
        // The section that holds the table's row comes before the listed one; a row outside every
        // known section falls back to the listed name.
        const QString section = holder >= 0 && holder < КлючиРазделов.size() ? КлючиРазделов[holder]
                                                                             : QString::fromUtf16(s.раздел);
        for (int tab = 1; tab <= window.ЧислоВкладок(); ++tab) {
            const QString tag = window.ТегВкладки(tab);
            if (tag != section) continue;
            // A tab's copy number comes from the digits of its title; a title without digits
            // counts as copy 1.
            int copy = int(ЧислоИзЦифр(window.ЗаголовокВкладки(tab)));
            if (copy <= 0) copy = 1;
            if (!ЭкземплярДобавлен(copy, НомерРаздела(tag))) continue;
            if (const FlexGrid* grid = window.таблицаПоля((copy - 1) * 1000 + row)) visit(*grid, tag, s);
        }
    }
}

quint64 ключКоординаты(double v) {
    // Places compare by their bits; −0 is folded into +0 so both zeros are one place, while 1.0
    // and 1.0000000001 stay apart.
    return std::bit_cast<quint64>(v == 0 ? 0.0 : v);
}

} // namespace

КлючМеста ключМеста(double x, double y) {
    return {ключКоординаты(x), ключКоординаты(y)};
}

ТочкаЧертежа ЗаписьКаталога(double x, double y, const QString& name) {
    ТочкаЧертежа p;
    p.X = x;
    p.Y = y;
    p.Имя = name;
    return p;
}

void ТочкиВТаблицахПрограммы(const MainWindowGrids& window, МестаКаталога* places) {
    ТочкиПрограммы.clear();
    if (places) *places = {};
    каждаяТаблица(window, [places](const FlexGrid& grid, const QString& tag, const ИсточникТочек& s) {
        if (ТаблицаПустая(&grid, 0)) return;
        for (int r = 1; r < grid.Rows(); ++r) {
            QString name = grid.TextMatrix(r, s.имя), x = grid.TextMatrix(r, s.x),
                    y = grid.TextMatrix(r, s.y);
            ОчиститьЗначение(name, false);
            ОчиститьЗначение(x, false);
            ОчиститьЗначение(y, false);
            // A lone dash counts as empty, so a row lacking a name or either coordinate is left
            // out.
            const auto usable = [](const QString& t) { return !t.isEmpty() && t != QStringLiteral("-"); };
            if (!usable(name) || !usable(x) || !usable(y)) continue;
            // Plain numbers are numbered per section; only the current section's count.
            if (ВыделитьЧисло(name, 1).isEmpty() && tag != КлючТекущегоРаздела) continue;
            ТочкаЧертежа p;
            p.X = ЧислоКоординаты(x);
            p.Y = ЧислоКоординаты(y);
            p.Имя = name;
            ТочкиПрограммы.push_back(std::move(p));
        }
    });
    // All at once: counted in while the list grows, they cost twice as much.
    if (places) places->учесть(ТочкиПрограммы, ТочкиПрограммы.size());
}

int НомерТочкиБольш(const MainWindowGrids& window) {
    double largest = 0;
    каждаяТаблица(window, [&largest](const FlexGrid& grid, const QString&, const ИсточникТочек& s) {
        if (ТаблицаПустая(&grid, 0)) return;
        for (int r = 1; r < grid.Rows(); ++r) {
            const QString name = grid.TextMatrix(r, s.имя);
            if (name.isEmpty()) continue;
            double n = ЗначениеЧисла(name);
            // When the whole name reads as 0 and begins with Н, the rest is read instead, so "Н15"
            // counts as 15.
            if (name[0].toUpper() == QChar(u'Н') && n == 0) n = ЗначениеЧисла(name.mid(1));
            n = std::nearbyint(n);
            // Values at or above INT_MAX are ignored so the +1 cannot overflow; with no numbered
            // point the result is 1.
            if (n > largest && n < double(INT_MAX)) largest = n;
        }
    });
    return int(largest) + 1;
}

ИндексКаталога::ИндексКаталога(const СписокТочек& catalogue) {
    // When several entries share a place, the index keeps the first of them.
    места_.учесть(catalogue, catalogue.size());
    for (const ТочкаЧертежа& entry : catalogue)
        имена_.insert(entry.Имя.toUpper());
}

int ИндексКаталога::найти(double x, double y) const {
    // The result is −1 when no entry lies exactly at (x, y).
    return int(места_.первая(x, y));
}

bool ИндексКаталога::имяЗанято(const QString& name) const {
    return имена_.contains(name.toUpper());
}

void ИндексКаталога::добавить(СписокТочек& catalogue, double x, double y, const QString& name) {
    catalogue.push_back(ЗаписьКаталога(x, y, name));
    места_.учесть(catalogue, catalogue.size());
    // Names are stored upper-cased so that имяЗанято ignores case.
    имена_.insert(name.toUpper());
}

namespace {

quint32 хешМеста(const КлючМеста& key) {
    quint64 h = key.first * 0x9E3779B97F4A7C15ull ^ std::rotl(key.second, 29) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    // The top half of the mixed value is returned; its low bits pick the slot.
    return quint32(h >> 32);
}

} // namespace

МестаКаталога::Искомое МестаКаталога::искомое(double x, double y) const {
    const КлючМеста key = ключМеста(x, y);
    const quint32 h = хешМеста(key);
    // The slot is only prefetched here; перваяПеред probes it later with this key and hash, so the
    // memory read can overlap other work.
    if (!ячейки_.empty()) __builtin_prefetch(&ячейки_[h & (ячейки_.size() - 1)]);
    return {key, h};
}

qsizetype МестаКаталога::первая(double x, double y) const {
    if (ячейки_.empty()) return -1;
    const КлючМеста key = ключМеста(x, y);
    return qsizetype(ячейки_[ячейка(key, хешМеста(key))].запись) - 1;
}

size_t МестаКаталога::ячейка(const КлючМеста& key, quint32 h) const {
    const size_t mask = ячейки_.size() - 1;
    size_t k = h & mask;
    // A probe ends at the key or at an empty slot; at most half the slots are in use, so an empty
    // slot exists.
    while (ячейки_[k].запись && ячейки_[k].место != key)
        k = (k + 1) & mask;
    return k;
}

void МестаКаталога::место(size_t entries) {
    if (entries * 2 <= ячейки_.size()) return;
    // A 16-slot table asked for 9 entries needs 18 slots and grows to 32.
    const size_t size = std::bit_ceil(std::max<size_t>(entries * 2, 16));
    std::vector<Ячейка> old = std::exchange(ячейки_, std::vector<Ячейка>(size));
    const size_t mask = size - 1;
    // Old slots are reinserted without comparing keys, because each key is held once.
    for (const Ячейка& c : old)
        if (c.запись) {
            size_t k = хешМеста(c.место) & mask;
            while (ячейки_[k].запись)
                k = (k + 1) & mask;
            ячейки_[k] = c;
        }
}

void МестаКаталога::запас(const СписокТочек& catalogue, size_t more) {
    // The min keeps the difference from wrapping when the index has gone past the end of the list.
    место(занято_ + catalogue.size() - std::min(учтено_, catalogue.size()) + more);
}

void МестаКаталога::учесть(const СписокТочек& catalogue, size_t end) {
    if (учтено_ >= end) return;
    место(занято_ + end - учтено_);
    // A few entries at a time: their places read and their slots fetched
    // first, so that the reads of memory overlap.
    constexpr size_t batch = 16;
    КлючМеста keys[batch];
    quint32 hashes[batch];
    while (учтено_ < end) {
        const size_t n = std::min(batch, end - учтено_);
        for (size_t j = 0; j < n; ++j) {
            keys[j] = ключМеста(catalogue[учтено_ + j].X, catalogue[учтено_ + j].Y);
            hashes[j] = хешМеста(keys[j]);
            __builtin_prefetch(&ячейки_[hashes[j] & (ячейки_.size() - 1)]);
        }
        for (size_t j = 0; j < n; ++j) {
            Ячейка& c = ячейки_[ячейка(keys[j], hashes[j])];
            if (c.запись) continue; // an entry before it is at the place
            // Entry 0 is stored as 1, so 0 still means an empty slot.
            c = {keys[j], quint32(учтено_ + j + 1)};
            ++занято_;
        }
        учтено_ += n;
    }
}

qsizetype МестаКаталога::перваяПеред(const СписокТочек& catalogue, size_t entry, const Искомое& place) {
    учесть(catalogue, entry);
    // Room for one more is made before the probe, because growing after it would leave c pointing
    // into the old slots.
    место(занято_ + 1);
    Ячейка& c = ячейки_[ячейка(place.ключ, place.хеш)];
    const qsizetype found = qsizetype(c.запись) - 1;
    // This call also adds the entry itself only when the index stops exactly at it.
    if (учтено_ == entry) {
        // The entry, most often at the place looked up, goes where the look-up ended.
        if (ключМеста(catalogue[entry].X, catalogue[entry].Y) == place.ключ) {
            if (!c.запись) {
                c = {place.ключ, quint32(entry + 1)};
                ++занято_;
            }
            учтено_ = entry + 1;
        } else {
            // An entry at a different place needs its own probe.
            учесть(catalogue, entry + 1);
        }
    }
    return found;
}

void МестаКаталога::забыть(const СписокТочек& catalogue, size_t from) {
    const size_t mask = ячейки_.size() - 1;
    for (size_t i = from; i < учтено_; ++i) {
        const КлючМеста key = ключМеста(catalogue[i].X, catalogue[i].Y);
        size_t k = ячейка(key, хешМеста(key));
        // An entry leaving is the first at its place only when none before it is there.
        if (ячейки_[k].запись <= from) continue;
        // The slots after it move back where their places were looked for first.
        for (size_t next = (k + 1) & mask; ячейки_[next].запись; next = (next + 1) & mask)
            if (((next - хешМеста(ячейки_[next].место)) & mask) >= ((next - k) & mask)) {
                ячейки_[k] = ячейки_[next];
                k = next;
            }
        // Only the last hole is emptied, so probes for other keys still reach them.
        ячейки_[k] = {};
        --занято_;
    }
    // Entries from `from` on count as not indexed, so a later учесть reads them again.
    учтено_ = std::min(учтено_, from);
}
