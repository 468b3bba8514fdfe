#pragma once
// The last step of every import of points and of the contour sort: the points
// written contour by contour into the rows of a coordinate table, each field
// into the column the caller names (0: not written), style cells dressed.
#include "geometry/DrawingRecords.h"

class FlexGrid;

// Grid columns of the point fields; 0 leaves a field out. Name, X and Y are always written.
struct СтолбцыТочек {
    int Имя = 0, X = 0, Y = 0;
    int Контур = 0; // 0: a label goes into a label row of its own before its contour
    int Примечание = 0, Радиус = 0, Погрешность = 0;
    int Знак = 0, ТипЛинии = 0, Цвет = 0, ЦветЛинии = 0; // dressed as style cells
    int Подчеркнутый = 0, Курсив = 0;                    // "+" or empty
};

// fromCurrentRow: overwrite rows from the current row on (rows added as
// needed), else append rows after the last one (an empty table is filled from
// its last empty row). emptyRow: an empty row before every contour but the
// first. useTexts: X and Y as XТекст and YТекст hold them, else the numbers
// written with ".". A contour that does not end on its first point gets that
// point once more, unless it is КонтурЗакреплен. Rows are never removed. The
// contour column is widened, never narrowed, to show its widest label whole.
void ТочкиВТаблицу(FlexGrid& grid, const СписокТочек& points, const НачалаКонтуров& starts,
                   const СтолбцыТочек& columns, bool fromCurrentRow, bool emptyRow, bool useTexts);
