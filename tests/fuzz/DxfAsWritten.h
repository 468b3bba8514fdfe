#pragma once
// The places a DXF text writes, read apart from the reader: an east (group
// 10, or 11 of an end) followed within one entity by its north (group 20, or
// 21), with no other place group between them. Pairs are taken two lines at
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
    int eastGroup = 0; // 10 or 11 when the last place group was an east read as a number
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
            eastGroup = 0;
        } else if (code == 10 || code == 11) {
            eastGroup = ЧислоЦеликом(value, east) ? code : 0;
        } else if (code == 20 || code == 21) {
            double north = 0;
            if (eastGroup == code - 10 && ЧислоЦеликом(value, north)) places.insert({north, east});
            eastGroup = 0;
        }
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
