#pragma once
// The caption row of a table: long column captions wrap onto as many lines as
// they need, so that no caption is cut at any window size.
class FlexGrid;

// Makes the grid's caption row wrap its texts and high enough for the longest
// of them once the grid is widthPx wide (its columns scaled with it). Returns
// how many pixels a grid heightPx high must grow so that two data rows still
// show whole under that caption row (0 when they do).
int ПодогнатьЗаголовкиГраф(FlexGrid& grid, int widthPx, int heightPx);
