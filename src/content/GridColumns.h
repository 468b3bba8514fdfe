#pragma once
// Lookups of a table field's columns in the grid-column table, and the moves
// of a table's current cell that step over the paired address columns (the
// text of an address and, behind it, its stored XML).
#include <QString>

class FlexGrid;

// The first ОписаниеГраф row whose column key equals `column` in any letter
// case and that names a reference list; -1 when there is none.
int НайтиИдентификаторСправочника(const QString& column);

// The ОписаниеГраф row of column n (from 1) of the table field whose
// definition row is `row`: the n-th row whose table key equals the field key
// exactly. -1 for n below 1, beyond the table's columns, or a row that is no
// field definition.
int ГрафаТаблицыПоПорядку(int row, int n);

// The column a move reaches from `col` of the table field `index`: right, two
// columns from a column whose key contains "АдресОН", else one; left, one
// column from the XML column of an address ("АдресXML" in its key), else none.
int addressColumnRight(int index, int col);
int addressColumnLeft(int index, int col);

// The same moves applied to a grid's current cell; a column outside the grid
// is refused by the grid, and the cell stays.
void СдвигВправоАдрес(FlexGrid& fg, int Index);
void СдвигВлевоАдрес(FlexGrid& fg, int Index);
