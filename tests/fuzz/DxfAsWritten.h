#pragma once
// The places a DXF text writes, read apart from the reader: an east (group
// 10, or 11 of an end) and its north (group 20, or 21) next to each other
// within one entity, no other place group between them. Pairs are taken two lines at
// a time until a code line that is no whole number. Every point the reader
// gives must be one of them, whatever damage the text holds.
#include "import/coordinates/CoordinateReaders.h"
#include "import/coordinates/CoordinateText.h"

#include <set>
#include <utility>

inline std::set<std::pair<double, double>> местаDXF(const QString& text) {
    std::set<std::pair<double, double>> places; // north, east
    bool codeRead = false, stop = false;
    int code = 0;
    int last = 0; // the place group (10, 20, 11 or 21) just before, when a number
    double lastValue = 0;
    ДляСтрокТекста(text, [&](QStringView line) {
        if (stop) return;
        if (!codeRead) {
            bool ok = false;
            code = line.trimmed().toInt(&ok);
            if (!ok) stop = true;
            codeRead = true;
            return;
        }
        codeRead = false;
        QString value = line.trimmed().toString();
        if (value.contains(u"\\U+")) value = РаскрытьЭкраныDXF(value);
        if (code == 0) {
            last = 0;
            return;
        }
        if (code != 10 && code != 20 && code != 11 && code != 21) return;
        double number = 0;
        if (!ЧислоЦеликом(value, number)) {
            last = 0;
            return;
        }
        // An east and a north next to each other, in either order.
        if (last == (code < 20 ? code + 10 : code - 10))
            places.insert(code < 20 ? std::pair{lastValue, number} : std::pair{number, lastValue});
        last = code;
        lastValue = number;
    });
    return places;
}

// Whether every point read is a place the text writes, and a refusal gives none.
inline bool КакЗаписаноDXF(const QString& text, const ТочкиИзФайла& read) {
    if (read.отказ) return read.точки.empty();
    const std::set<std::pair<double, double>> places = местаDXF(text);
    for (const ТочкаИмпорта& p : read.точки)
        if (!places.count({p.X, p.Y})) return false;
    return true;
}

// The places of the entities read (LWPOLYLINE, VERTEX, LINE, POINT, CIRCLE)
// in the ENTITIES section: an east followed by its north, no other place
// group between them.
inline std::set<std::pair<double, double>> местаФигурDXF(const QString& text) {
    std::set<std::pair<double, double>> places; // north, east
    bool codeRead = false, stop = false, section = false, entities = false, read = false;
    int code = 0, last = 0;
    double east = 0;
    ДляСтрокТекста(text, [&](QStringView line) {
        if (stop) return;
        if (!codeRead) {
            bool ok = false;
            code = line.trimmed().toInt(&ok);
            if (!ok) stop = true;
            codeRead = true;
            return;
        }
        codeRead = false;
        QString value = line.trimmed().toString();
        if (value.contains(u"\\U+")) value = РаскрытьЭкраныDXF(value);
        if (code == 0) {
            last = 0;
            if (value == u"EOF") stop = true;
            if (value == u"ENDSEC" || value == u"SECTION") entities = false;
            if (value == u"ENDSEC") section = false;
            if (value == u"SECTION") section = true;
            read = entities && (value == u"LWPOLYLINE" || value == u"VERTEX" || value == u"LINE" ||
                                value == u"POINT" || value == u"CIRCLE");
            return;
        }
        if (code == 2 && value == u"ENTITIES" && section) entities = true;
        if (code != 10 && code != 20 && code != 11 && code != 21) return;
        double number = 0;
        const bool whole = ЧислоЦеликом(value, number);
        if (whole && read && code >= 20 && last == code - 10) places.insert({number, east});
        last = whole && code < 20 ? code : 0;
        east = number;
    });
    return places;
}

// Whether a reading that says nothing was skipped gave a point of every
// place of the entities it reads.
inline bool НичегоНеПотеряноDXF(const QString& text, const ТочкиИзФайла& read) {
    if (read.отказ || read.пропущено > 0 || read.пропущеноОбъектов > 0) return true;
    std::set<std::pair<double, double>> got;
    for (const ТочкаИмпорта& p : read.точки)
        got.insert({p.X, p.Y});
    for (const auto& place : местаФигурDXF(text))
        if (!got.count(place)) return false;
    return true;
}
