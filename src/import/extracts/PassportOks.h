#pragma once
// The passport of an object of unfinished construction in its oldest schema
// (KP_OKS "01"): every field whose definition row carries an import path
// receives its value; handlers by field key, the address composed from its
// parts, the contour through the older ordinate reader.
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <pugixml.hpp>

class FlexGrid;

// The row the next item of a table goes into: the last row when it is empty in
// the tested columns, else a row appended (the header row counts as one with text).
int СтрокаДляЗаписи(FlexGrid& grid, std::initializer_list<int> tested);

// The first three colon-separated parts of a cadastral number, trimmed first.
QString КварталИзНомера(const QString& number);

struct АдресПаспорта {
    QString Строка;   // the parts' values joined by "," (codes left out); empty when none
    QString Хранимый; // the 16 slots joined by "'"
};
// The address of a Location (or Address) element; region codes are translated
// through the list "dRegionsRF"; the slots are named in the document's naming.
АдресПаспорта АдресИзПаспорта(const pugi::xml_node& location, bool camelCase = false);
