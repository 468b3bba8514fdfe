#pragma once
// The caption row of a table: long column captions wrap onto as many lines as
// they need, so that no caption is cut at any window size.
class FlexGrid;

// Makes the grid's caption row wrap its texts and high enough for the longest
// of them once the grid is widthPx wide (its columns scaled with it). Returns
// how many pixels the row grew over one line; the grid's page row adds them,
// so its data rows keep their room.
int ПодогнатьЗаголовкиГраф(FlexGrid& grid, int widthPx);
