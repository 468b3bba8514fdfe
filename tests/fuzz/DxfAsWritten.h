#pragma once
// The places a DXF text writes, read apart from the reader, for checking what
// it gives whatever damage the text holds: every point must be a place the
// text writes, and a reading that says nothing was skipped must give every
// place of the entities it reads.
#include "import/coordinates/CoordinateReaders.h"
#include "import/coordinates/CoordinateText.h"

#include <set>
#include <utility>

using МестаDXF = std::set<std::pair<double, double>>; // north, east

// The code and value pairs of a text, two lines at a time until a code line
// that is no whole number; values trimmed, their escapes opened.
template <class F> void ДляПарDXF(const QString& text, F&& f) {
    bool codeRead = false, stop = false;
    int code = 0;
    ДляСтрокТекста(text, [&](QStringView line) {
        if (stop) return;
        if (!codeRead) {
            bool ok = false;
            code = line.trimmed().toInt(&ok);
            stop = !ok;
            codeRead = true;
            return;
        }
        codeRead = false;
        QString value = line.trimmed().toString();
        if (value.contains(u"\\U+")) value = РаскрытьЭкраныDXF(value);
        stop = !f(code, value);
    });
}

// Group codes of an east (10, 11 of an end) or a north (20, 21).
inline bool группаМеста(int code) {
    return code == 10 || code == 20 || code == 11 || code == 21;
}

// Every east (group 10, or 11 of an end) and north (20, or 21) next to each
// other within one entity, in either order, no other place group between.
inline МестаDXF местаDXF(const QString& text) {
    МестаDXF places;
    int last = 0; // the place group just before, when a number
    double lastValue = 0;
    ДляПарDXF(text, [&](int code, const QString& value) {
        double number = 0;
        if (code == 0 || (группаМеста(code) && !ЧислоЦеликом(value, number))) {
            last = 0;
        } else if (группаМеста(code)) {
            if (last == (code < 20 ? code + 10 : code - 10))
                places.insert(code < 20 ? std::pair{lastValue, number} : std::pair{number, lastValue});
            last = code;
            lastValue = number;
        }
        return true;
    });
    return places;
}

// The places of the entities read (LWPOLYLINE, VERTEX, LINE, POINT, CIRCLE)
// in the ENTITIES section: an east followed by its north.
inline МестаDXF местаФигурDXF(const QString& text) {
    МестаDXF places;
    bool section = false, entities = false, read = false;
    int last = 0;
    double east = 0;
    ДляПарDXF(text, [&](int code, const QString& value) {
        if (code == 0) {
            last = 0;
            if (value == u"EOF") return false;
            if (value == u"ENDSEC" || value == u"SECTION") entities = false;
            if (value == u"ENDSEC" || value == u"SECTION") section = value == u"SECTION";
            read = entities && (value == u"LWPOLYLINE" || value == u"VERTEX" || value == u"LINE" ||
                                value == u"POINT" || value == u"CIRCLE");
            return true;
        }
        if (code == 2 && value == u"ENTITIES" && section) entities = true;
        if (!группаМеста(code)) return true;
        double number = 0;
        const bool whole = ЧислоЦеликом(value, number);
        if (whole && read && code >= 20 && last == code - 10) places.insert({number, east});
        last = whole && code < 20 ? code : 0;
        east = number;
        return true;
    });
    return places;
}

// Whether every point read is a place the text writes, and a refusal gives none.
inline bool КакЗаписаноDXF(const QString& text, const ТочкиИзФайла& read) {
    if (read.отказ) return read.точки.empty();
    const МестаDXF places = местаDXF(text);
    for (const ТочкаИмпорта& p : read.точки)
        if (!places.count({p.X, p.Y})) return false;
    return true;
}

// Whether a reading that says nothing was skipped gave a point of every
// place of the entities it reads.
inline bool НичегоНеПотеряноDXF(const QString& text, const ТочкиИзФайла& read) {
    if (read.отказ || read.пропущено > 0 || read.пропущеноОбъектов > 0) return true;
    МестаDXF got;
    for (const ТочкаИмпорта& p : read.точки)
        got.insert({p.X, p.Y});
    for (const auto& place : местаФигурDXF(text))
        if (!got.count(place)) return false;
    return true;
}
