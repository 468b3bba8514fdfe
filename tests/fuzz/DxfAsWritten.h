#pragma once
// The places a DXF text writes, read apart from the reader, for checking what
// it gives whatever damage the text holds: every point must be a place the
// text writes, a text whose pairs break off must be refused, and a reading
// that says nothing was skipped must give every place of the entities it
// reads. The pairs, the numbers and the places are read here by rules of
// their own, so that a fault of the reader's is not shared by its check.
// And a class is known wherever its CLASSES section stands: the text with its
// classes declared again before it reads the same.
#include "import/coordinates/CoordinateReaders.h"
#include "import/coordinates/CoordinateText.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>

using МестаDXF = std::set<std::pair<double, double>>; // north, east

// A value that is a number: a sign, digits with one decimal point ("." or
// ","), an exponent (E or D) with its own sign and digits, and nothing else;
// blanks only about it.
inline std::optional<double> ЧислоDXF(QStringView value) {
    value = value.trimmed();
    std::string s;
    qsizetype i = 0;
    const qsizetype n = value.size();
    const auto digits = [&] {
        const qsizetype from = i;
        for (; i < n && value[i] >= u'0' && value[i] <= u'9'; ++i)
            s += char(value[i].unicode());
        return i - from;
    };
    if (i < n && (value[i] == u'+' || value[i] == u'-')) {
        if (value[i] == u'-') s += '-';
        ++i;
    }
    qsizetype mantissa = digits();
    if (i < n && (value[i] == u'.' || value[i] == u',')) {
        s += '.';
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return std::nullopt;
    if (i < n && QStringView(u"eEdD").contains(value[i])) {
        s += 'e';
        ++i;
        if (i < n && (value[i] == u'+' || value[i] == u'-')) s += char(value[i++].unicode());
        if (digits() == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// The code and value pairs of a text: two lines at a time from the first,
// up to the pair 0/EOF; values trimmed, their escapes opened. False when a
// code line before that is no whole number, so that the pairs from there on
// are unknown (a blank code line with nothing after it but blank lines ends
// the text).
template <class F> bool ДляПарDXF(const QString& text, F&& f) {
    enum { Код, Значение, Пусто, Конец, Обрыв } next = Код;
    int code = 0;
    QString opened;
    ДляСтрокТекста(text, [&](QStringView line) {
        line = line.trimmed();
        if (next == Пусто && !line.isEmpty()) next = Обрыв;
        if (next == Значение) {
            next = Код;
            if (line.contains(u"\\U+")) line = opened = РаскрытьЭкраныDXF(line.toString());
            if (code == 0 && line == u"EOF")
                next = Конец;
            else
                f(code, line);
        } else if (next == Код && line.isEmpty()) {
            next = Пусто;
        } else if (next == Код) {
            // A whole number: a sign, then digits.
            const qsizetype sign = line[0] == u'-' || line[0] == u'+';
            next = line.size() > sign && line.size() <= 9 ? Значение : Обрыв;
            code = 0;
            for (qsizetype i = sign; i < line.size() && next == Значение; ++i) {
                if (line[i] < u'0' || line[i] > u'9') next = Обрыв;
                code = code * 10 + (line[i].unicode() - u'0');
            }
            if (line[0] == u'-') code = -code;
        }
    });
    return next != Обрыв;
}

// The places of the entities the reader reads (LWPOLYLINE, VERTEX, LINE,
// POINT, CIRCLE) in the ENTITIES section (the section whose first pair names
// it so), comments passed over. A place is one vertex's east (group 10, 11
// of a line's end) and north (20, 21), both numbers. A LWPOLYLINE's vertex
// begins at its 10 and takes the first 20 after it before the next 10; the
// other entities have one vertex (a line two: its start and its end), whose
// first east and first north stand in either order. False when the pairs
// break off.
inline bool местаDXF(const QString& text, МестаDXF& places) {
    enum { Нет, Имя, Другой, Объекты } section = Нет;
    enum { Никакой, Ломаная, ОдноМесто, Отрезок } entity = Никакой;
    // A vertex being read: its east and north once given; spoiled when the
    // first of them is no number.
    struct Вершина {
        std::optional<double> east, north;
        bool spoiled = false;
        void set(std::optional<double>& to, QStringView value) {
            if (to || spoiled) return;
            to = ЧислоDXF(value);
            spoiled = !to;
        }
    } vertex[2];
    const auto vertexEnds = [&](Вершина& v) {
        if (v.east && v.north && !v.spoiled) places.insert({*v.north, *v.east});
        v = {};
    };
    const bool whole = ДляПарDXF(text, [&](int code, QStringView value) {
        if (code == 999) return;
        if (code == 0) {
            vertexEnds(vertex[0]);
            vertexEnds(vertex[1]);
            entity = Никакой;
            if (value == u"SECTION") {
                section = Имя;
            } else if (value == u"ENDSEC") {
                section = Нет;
            } else if (section == Имя) {
                section = Другой;
            } else if (section == Объекты) {
                if (value == u"LWPOLYLINE")
                    entity = Ломаная;
                else if (value == u"LINE")
                    entity = Отрезок;
                else if (value == u"VERTEX" || value == u"POINT" || value == u"CIRCLE")
                    entity = ОдноМесто;
            }
            return;
        }
        if (section == Имя) {
            section = code == 2 && value == u"ENTITIES" ? Объекты : Другой;
            return;
        }
        const bool end = entity == Отрезок && (code == 11 || code == 21);
        const bool east = code == 10 || (end && code == 11), north = code == 20 || (end && code == 21);
        if (entity == Никакой || (!east && !north)) return;
        Вершина& v = vertex[end ? 1 : 0];
        if (entity == Ломаная && east) vertexEnds(v);      // a polyline's vertex begins at its 10
        if (entity == Ломаная && north && !v.east) return; // a north before any east of its vertex
        v.set(east ? v.east : v.north, value);
    });
    vertexEnds(vertex[0]); // the text ends the last vertex
    vertexEnds(vertex[1]);
    return whole;
}

// Whether every point read is a place the text writes, and a refusal gives
// none. A text whose pairs break off before its end must be refused.
inline bool КакЗаписаноDXF(const QString& text, const ТочкиИзФайла& read) {
    if (read.отказ) return read.точки.empty();
    МестаDXF places;
    if (!местаDXF(text, places)) return false;
    for (const ТочкаИмпорта& p : read.точки)
        if (!places.count({p.X, p.Y})) return false;
    return true;
}

// Whether a reading that says nothing was skipped gave a point of every
// place of the entities it reads.
inline bool НичегоНеПотеряноDXF(const QString& text, const ТочкиИзФайла& read) {
    if (read.отказ || read.пропущено > 0 || read.пропущеноОбъектов > 0) return true;
    МестаDXF got, places;
    for (const ТочкаИмпорта& p : read.точки)
        got.insert({p.X, p.Y});
    местаDXF(text, places);
    for (const auto& place : places)
        if (!got.count(place)) return false;
    return true;
}

// The entity names the CLASSES sections of a text declare (group 1 in a
// section whose first pair names it so), comments passed over. False when a
// name could not be written on a line of its own and read back as it is (it
// holds a line break or an escape, or blanks at its ends).
inline bool КлассыDXF(const QString& text, QStringList& names) {
    enum { Нет, Имя, Классы, Другой } section = Нет;
    bool writable = true;
    ДляПарDXF(text, [&](int code, QStringView value) {
        if (code == 999) return;
        if (code == 0 && (value == u"SECTION" || value == u"ENDSEC")) {
            section = value == u"SECTION" ? Имя : Нет;
        } else if (section == Имя) {
            section = code == 2 && value == u"CLASSES" ? Классы : Другой;
        } else if (section == Классы && code == 1) {
            names << value.toString();
            writable = writable && !value.contains(u'\r') && !value.contains(u'\n') &&
                       !value.contains(u"\\U+") && value.trimmed() == value;
        }
    });
    return writable;
}

// The text with a CLASSES section before it that declares the names.
inline QString СКлассамиВНачале(const QString& text, const QStringList& names) {
    QString out = QStringLiteral("  0\r\nSECTION\r\n  2\r\nCLASSES\r\n");
    for (const QString& name : names)
        out += QStringLiteral("  0\r\nCLASS\r\n  1\r\n") + name + QStringLiteral("\r\n");
    return out + QStringLiteral("  0\r\nENDSEC\r\n") + text;
}
