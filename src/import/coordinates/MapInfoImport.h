#pragma once
// "Импорт координат из MapInfo": the objects selected in a running MapInfo
// written, as numbered and ordered contours, into the point table that has
// the focus in the current section copy. The tables and their columns are
// those of the coordinate file import (ГрафыИмпорта).
class MainWindowGrids;

void ИмпортИзMapInfo(MainWindowGrids& window);
