#pragma once
// The look of a cell of a style column after its text changed: a colour
// column shows the colour, a line-type or point-sign column its picture.
class FlexGrid;
class QString;

// The picture number of a style word (case ignored, no trimming) among the
// line types (isLine) or the point signs; -1 for any other word.
int НомерКартинкиСтиля(const QString& word, bool isLine);

// Dresses cell (row, column) by the caption of its column in header row 0 and
// leaves it the current cell; cells of other columns keep their look.
void ОформитьЯчейкуСтиля(FlexGrid& grid, int row, int column);
// The same, the cursor left where it is (writers of many rows).
void ОформитьЯчейкуСтиляНаМесте(FlexGrid& grid, int row, int column);
