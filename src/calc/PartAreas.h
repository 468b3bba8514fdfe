#pragma once
// The general data of the parts (ОбразЧастиБ) from the coordinates of their
// contours (ЧастиА): one row per part with its designation and its area.
#include <QList>
#include <QStringList>

// A table as text: rows[0] is the header row, every row lists the grid's
// columns 1 … last.
using СтрокиТаблицы = QList<QStringList>;

struct ОбходЧастей {
    bool взято = false;    // a heading or a point was read
    QList<int> нечисловые; // rows of the source whose X or Y is no number
};

// Reads the part table source (columns designation or point name, X, Y) and
// writes into target one row per part heading and the sum of its contours'
// areas in square metres, holes subtracted. protectedRow (0 for none) is a
// row the user kept, which never receives an area. version2: the area stands
// in column 2; otherwise in column 3 with the word "Площадь" in column 2.
ОбходЧастей ОбойтиЧасти(const СтрокиТаблицы& source, СтрокиТаблицы& target, int protectedRow, bool version2);
