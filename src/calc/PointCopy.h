#pragma once
// Copying the points of one coordinate table into another: where each table
// keeps its contour, point name, X, Y, styles, extra text and radius.
#include <QString>
#include <string_view>

struct РазметкаТаблицыТочек {
    std::u16string_view key;
    int contour; // 0: the table has no contour column
    int name;
    int x;
    int y;
    bool styles; // the four columns after Y: point sign, point colour, line type, line colour
    int extra;   // a column copied as text; 0 for none
    int radius;  // 0: the table keeps no radius
};

// The layout of a point table in the open document's definition set; nullptr
// for a key that is no copyable point table there.
const РазметкаТаблицыТочек* РазметкаТочек(const QString& key);
