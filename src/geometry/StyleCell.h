#pragma once
// The look of a cell of a style column after its text changed: a colour
// column shows the colour, a line-type or point-sign column its picture.
class FlexGrid;

// Dresses cell (row, column) by the caption of its column in header row 0 and
// leaves it the current cell; cells of other columns keep their look.
void ОформитьЯчейкуСтиля(FlexGrid& grid, int row, int column);
