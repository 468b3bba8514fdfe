#pragma once
// The caption row of a table: long column captions wrap between their words
// onto as many lines as they need, so that no caption is cut at any window
// size, and a word is never broken.
#include <QFont>
#include <QString>

class FlexGrid;

inline constexpr double kНаименьшийШрифтЗаголовка = 6.0; // points

// The font a column caption is drawn in: the caption row's own, or smaller
// (down to kНаименьшийШрифтЗаголовка) where the longest word of the caption is
// wider than its column of widthPx.
QFont ШрифтЗаголовкаГрафы(const QFont& font, const QString& caption, int widthPx);

// Makes the grid's caption row wrap its texts and high enough for the longest
// of them once the grid is widthPx wide (its columns scaled with it). Returns
// how many pixels a grid heightPx high must grow so that two data rows still
// show whole under that caption row (0 when they do).
int ПодогнатьЗаголовкиГраф(FlexGrid& grid, int widthPx, int heightPx);
