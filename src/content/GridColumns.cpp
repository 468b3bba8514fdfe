/*
 * Maps a table field's grid columns to rows of ОписаниеГраф by counting rows whose table key
 * matches the field. It also moves a grid's current cell across paired address columns: moving
 * right from an address text column skips the XML column behind it, and moving left from that XML
 * column lands on the text.
 */
#include "content/GridColumns.h"

#include "definitions/Definitions.h"
#include "platform/FlexGrid.h"

#include <algorithm>

int НайтиИдентификаторСправочника(const QString& column) {
    // Only rows that exist in both lists are searched, so the shorter list bounds the scan.
    const int rows = int(std::min(ОписаниеГраф.Графа.size(), ОписаниеГраф.Справочник.size()));
    for (int k = 0; k < rows; ++k)
        if (ОписаниеГраф.Графа[k].compare(column, Qt::CaseInsensitive) == 0 &&
            !ОписаниеГраф.Справочник[k].isEmpty())
            return k;
    return -1;
}

int ГрафаТаблицыПоПорядку(int row, int n) {
    if (row < 0 || row >= ОписаниеПолей.Закладка.size() || n < 1) return -1;
    const QString& key = ОписаниеПолей.Закладка[row];
    int count = 0;
    for (int k = 0; k < ОписаниеГраф.Таблица.size(); ++k)
        if (ОписаниеГраф.Таблица[k] == key && ++count == n) return k;
    return -1;
}

namespace {

bool columnKeyContains(int index, int col, const QString& part) {
    const int k = ГрафаТаблицыПоПорядку(index, col);
    return k >= 0 && k < ОписаниеГраф.Графа.size() && ОписаниеГраф.Графа[k].contains(part);
}

} // namespace

int addressColumnRight(int index, int col) {
    return col + (columnKeyContains(index, col, QStringLiteral("АдресОН")) ? 2 : 1);
}

int addressColumnLeft(int index, int col) {
    return columnKeyContains(index, col, QStringLiteral("АдресXML")) ? col - 1 : col;
}

void СдвигВправоАдрес(FlexGrid& fg, int Index) {
    fg.setCol(addressColumnRight(Index, fg.Col()));
}

void СдвигВлевоАдрес(FlexGrid& fg, int Index) {
    fg.setCol(addressColumnLeft(Index, fg.Col()));
}
