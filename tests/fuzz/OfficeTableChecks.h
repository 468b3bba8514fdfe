#pragma once
// What every table an office file gives must hold, whatever the file: no
// more rows and columns than a sheet, no line break in a cell.
#include "import/coordinates/OfficeTables.h"

inline void checkOfficeTable(const ТаблицаОфиса& table) {
    if (!table.открыта() && !table.строки.empty()) __builtin_trap();
    if (table.строки.size() > 65536) __builtin_trap();
    for (const QList<QStringView>& row : table.строки) {
        if (row.size() > 702) __builtin_trap();
        for (const QStringView cell : row)
            if (cell.size() > 32767 || cell.contains(u'\n') || cell.contains(u'\r')) __builtin_trap();
    }
}
