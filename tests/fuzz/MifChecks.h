#pragma once
// What every reading of a MIF must hold, whatever the file. Each point has
// both values written whole on one line of the data section: two of its
// items (a vertex line, the line of a LINE, RECT, ROUNDRECT or POINT), or
// the centre of the corners an ELLIPSE line gives. And a reading that says
// nothing of lines or objects passed over has a point for every line of two
// numbers there (but an ARC's angles): nothing is left out without a word.
#include "import/coordinates/CoordinateReaders.h"

#include <QSet>
#include <bit>
#include <cstdint>
#include <optional>
#include <utility>

namespace mifchecks {

// A value as a key: -0 and 0 are one place, as the reader compares them.
inline std::uint64_t ключ(double v) {
    return std::bit_cast<std::uint64_t>(v + 0.0);
}
using Место = std::pair<std::uint64_t, std::uint64_t>;
inline Место место(double x, double y) {
    return {ключ(x), ключ(y)};
}

// The lines of the data section (after the line "DATA" alone), trimmed, with
// their number (from 1) and items.
template <class F> void строкиДанных(const QString& mif, F&& f) {
    bool data = false;
    qsizetype number = 0;
    ДляСтрокТекста(mif, [&](QStringView raw) {
        ++number;
        const QStringView line = raw.trimmed();
        if (!data) {
            data = line.compare(u"DATA", Qt::CaseInsensitive) == 0;
            return;
        }
        QList<QStringView> items;
        for (qsizetype i = 0; i < line.size();) {
            const qsizetype from = i;
            while (i < line.size() && line[i] != u' ' && line[i] != u'\t')
                ++i;
            if (i > from) items << line.sliced(from, i - from);
            while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
                ++i;
        }
        f(number, line, items);
    });
}

// The places one line of the data section can give.
inline QSet<Место> местаСтрок(const QString& mif) {
    QSet<Место> places;
    строкиДанных(mif, [&](qsizetype, QStringView, const QList<QStringView>& items) {
        if (items.size() > 6) return; // no object's line has more
        std::optional<double> n[6];
        for (qsizetype i = 0; i < items.size(); ++i)
            n[i] = ЧислоЦеликом(items[i]);
        for (qsizetype i = 0; i < items.size(); ++i)
            for (qsizetype j = 0; j < items.size(); ++j)
                if (i != j && n[i] && n[j]) places.insert(место(*n[j], *n[i]));
        if (items.size() == 5 && n[1] && n[2] && n[3] && n[4])
            places.insert(место((*n[2] + *n[4]) / 2, (*n[1] + *n[3]) / 2));
    });
    return places;
}

// The first point that no line of the data section gives.
inline std::optional<size_t> точкаНеИзСтроки(const QString& mif, const ТочкиИзФайла& r) {
    if (r.точки.empty()) return std::nullopt;
    const QSet<Место> places = местаСтрок(mif);
    for (size_t i = 0; i < r.точки.size(); ++i)
        if (!places.contains(место(r.точки[i].X, r.точки[i].Y))) return i;
    return std::nullopt;
}

// The first line (from 1) of the data section of two numbers whose point the
// reading does not have, though it says nothing was passed over; an ARC
// line's angles on the line after it excepted.
inline std::optional<qsizetype> строкаБезТочки(const QString& mif, const ТочкиИзФайла& r) {
    if (r.отказ || r.пропущено > 0 || r.пропущеноОбъектов > 0 || r.пропущеноМультиточек > 0)
        return std::nullopt;
    QSet<Место> points;
    for (const ТочкаИмпорта& t : r.точки)
        points.insert(место(t.X, t.Y));
    std::optional<qsizetype> missing;
    bool afterArc = false;
    строкиДанных(mif, [&](qsizetype number, QStringView line, const QList<QStringView>& items) {
        if (items.isEmpty() || missing) return;
        const bool angles = afterArc;
        qsizetype word = 0;
        while (word < line.size() && line[word] != u' ' && line[word] != u'\t' && line[word] != u'(')
            ++word;
        afterArc = items.size() == 5 && line.first(word).compare(u"ARC", Qt::CaseInsensitive) == 0;
        if (items.size() != 2 || angles) return;
        const std::optional<double> y = ЧислоЦеликом(items[0]), x = ЧислоЦеликом(items[1]);
        if (x && y && !points.contains(место(*x, *y))) missing = number;
    });
    return missing;
}

} // namespace mifchecks
