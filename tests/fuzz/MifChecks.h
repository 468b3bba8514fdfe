#pragma once
// What every reading of a MIF must hold, whatever the file. Each point is
// the north and east one line of the data section gives, as its object
// gives them: a vertex line's east then north; the line of a POINT; a LINE's
// start or its end; a corner of a RECT or ROUNDRECT; the centre of the
// corners of an ELLIPSE. Values are numbers by a rule of their own here, with
// nothing inside them. And a reading that says nothing of lines or objects
// passed over has a point for every line of two numbers there (but an ARC's
// angles): nothing is left out without a word. A line that ends in an
// argument list is a clause, however its word is spelt: written as another
// clause, it changes nothing. Nor does a string alone on its line written as
// another of as many items, with doubled quotes and brackets inside.
#include "import/coordinates/CoordinateReaders.h"

#include <QSet>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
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

// A number of a MIF line: a sign, digits with at most one decimal point
// ("." or ","), at least one digit, and an exponent (E or D, a sign, digits);
// nothing else, and finite.
inline std::optional<double> число(QStringView item) {
    std::string s;
    qsizetype i = 0;
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < item.size() && item[i] >= u'0' && item[i] <= u'9')
            s += char(item[i++].unicode());
        return i - from;
    };
    if (i < item.size() && (item[i] == u'+' || item[i] == u'-')) {
        if (item[i] == u'-') s += '-';
        ++i;
    }
    qsizetype count = digits();
    if (i < item.size() && (item[i] == u'.' || item[i] == u',')) {
        s += '.';
        ++i;
        count += digits();
    }
    if (count == 0) return std::nullopt;
    if (i < item.size() && (item[i] == u'e' || item[i] == u'E' || item[i] == u'd' || item[i] == u'D')) {
        s += 'e';
        ++i;
        if (i < item.size() && (item[i] == u'+' || item[i] == u'-')) s += char(item[i++].unicode());
        if (digits() == 0) return std::nullopt;
    }
    if (i != item.size()) return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The lines of the data section (after the line "DATA" alone), trimmed, with
// their number (from 1), first word (up to a blank or "(") and items.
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
        qsizetype word = 0;
        while (word < line.size() && line[word] != u' ' && line[word] != u'\t' && line[word] != u'(')
            ++word;
        f(number, line.first(word), items);
    });
}

// The places one line of the data section can give: north and east in the
// order its kind writes them.
inline QSet<Место> местаСтрок(const QString& mif) {
    QSet<Место> places;
    строкиДанных(mif, [&](qsizetype, QStringView word, const QList<QStringView>& items) {
        const auto is = [&](QStringView w) { return word.compare(w, Qt::CaseInsensitive) == 0; };
        // Items from..: all numbers, as many as n holds.
        double n[6];
        const auto numbers = [&](qsizetype from, qsizetype count) {
            if (items.size() != from + count) return false;
            for (qsizetype i = 0; i < count; ++i) {
                const std::optional<double> v = число(items[from + i]);
                if (!v) return false;
                n[i] = *v;
            }
            return true;
        };
        // east, north of a vertex; LINE, RECT and the rest: east 1, north 1, east 2, north 2.
        if (numbers(0, 2)) {
            places.insert(место(n[1], n[0]));
        } else if (is(u"POINT") && numbers(1, 2)) {
            places.insert(место(n[1], n[0]));
        } else if (is(u"LINE") && numbers(1, 4)) {
            places.insert(место(n[1], n[0]));
            places.insert(место(n[3], n[2]));
        } else if ((is(u"RECT") && numbers(1, 4)) || (is(u"ROUNDRECT") && (numbers(1, 4) || numbers(1, 5)))) {
            for (const double north : {n[1], n[3]})
                for (const double east : {n[0], n[2]})
                    places.insert(место(north, east));
        } else if (is(u"ELLIPSE") && numbers(1, 4)) {
            places.insert(место((n[1] + n[3]) / 2, (n[0] + n[2]) / 2));
        }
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
    строкиДанных(mif, [&](qsizetype number, QStringView word, const QList<QStringView>& items) {
        if (items.isEmpty() || missing) return;
        const bool angles = afterArc;
        afterArc = items.size() == 5 && word.compare(u"ARC", Qt::CaseInsensitive) == 0;
        if (items.size() != 2 || angles) return;
        const std::optional<double> y = число(items[0]), x = число(items[1]);
        if (x && y && !points.contains(место(*x, *y))) missing = number;
    });
    return missing;
}

// Whether a trimmed line of the data section is a clause by its shape: its
// first word (up to a blank or "(") begins no object and is no number, and
// the line ends in an argument list, a ")" last after a "(".
inline bool предложениеПоВиду(QStringView line) {
    if (!line.endsWith(u')') || !line.contains(u'(')) return false;
    qsizetype word = 0;
    while (word < line.size() && line[word] != u' ' && line[word] != u'\t' && line[word] != u'(')
        ++word;
    for (const char* w : {"None", "Region", "Pline", "Line", "Ellipse", "Rect", "Roundrect", "Arc", "Point",
                          "Text", "Multipoint", "Collection"})
        if (line.first(word).compare(QLatin1StringView(w), Qt::CaseInsensitive) == 0) return false;
    return !число(line.first(word));
}

// Whether a trimmed line is a string alone: between its two end quotes, any
// quote stands doubled.
inline bool строкаЦеликом(QStringView line) {
    if (line.size() < 2 || !line.startsWith(u'"') || !line.endsWith(u'"')) return false;
    const QStringView inside = line.sliced(1, line.size() - 2);
    for (qsizetype i = 0; i < inside.size(); ++i)
        if (inside[i] == u'"' && (++i == inside.size() || inside[i] != u'"')) return false;
    return true;
}

// The MIF text with each line of its data section that `other` gives another
// for (given the trimmed line and its items) written so; none when it gives
// none.
template <class F> std::optional<QString> строкиИначе(const QString& mif, F&& other) {
    QString out;
    qsizetype from = 0;
    bool data = false;
    ДляСтрокТекста(mif, [&](QStringView raw) {
        const QStringView line = raw.trimmed();
        if (!data) {
            data = line.compare(u"DATA", Qt::CaseInsensitive) == 0;
            return;
        }
        qsizetype items = line.isEmpty() ? 0 : 1;
        for (qsizetype i = 1; i < line.size(); ++i)
            items += (line[i] == u' ' || line[i] == u'\t') && line[i - 1] != u' ' && line[i - 1] != u'\t';
        const std::optional<QString> written = other(line, items);
        if (!written) return;
        const qsizetype at = raw.utf16() - QStringView(mif).utf16();
        out += QStringView(mif).sliced(from, at - from);
        out += *written;
        from = at + raw.size();
    });
    if (from == 0) return std::nullopt;
    out += QStringView(mif).sliced(from);
    return out;
}

// Every clause by its shape written as "Pen (1,2,0)".
inline std::optional<QString> предложенияИначе(const QString& mif) {
    return строкиИначе(mif, [](QStringView line, qsizetype) -> std::optional<QString> {
        if (!предложениеПоВиду(line)) return std::nullopt;
        return QStringLiteral("Pen (1,2,0)");
    });
}

// Every string alone written as one of as many items, each a bracket between
// doubled quotes: """(а)"" ""(а)""".
inline std::optional<QString> строкиСКавычками(const QString& mif) {
    return строкиИначе(mif, [](QStringView line, qsizetype items) -> std::optional<QString> {
        if (!строкаЦеликом(line)) return std::nullopt;
        QStringList inside(items, QStringLiteral("\"\"(а)\"\""));
        return QString(u'"') + inside.join(u' ') + u'"';
    });
}

} // namespace mifchecks
