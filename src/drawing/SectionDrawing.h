#pragma once
// The drawing of the section copy on the main window's selected tab: its
// point and line tables collected into the drawing lists, and the styles the
// viewer changed written back into the rows they came from.
class MainWindowGrids;

// Rebuilds ТочкиЧертежа and ЛинииЧертежа from the tables of the selected
// section copy and sets РазделЧертежа and ЭкземплярЧертежа. A contour's
// outline stops (ТипЛинии "нет") at its closing point, at the table's last
// point, before a point of another label and before a row without
// coordinates. hasTables becomes true when the section has one of the tables.
// True when a point was collected.
bool ЧертежИзТаблиц(const MainWindowGrids& window, bool& hasTables);

// Writes the style fields of every changed point and line into its grid row
// and dresses the cells; a write marks the document modified.
void ЧертежВТаблицы(MainWindowGrids& window);
