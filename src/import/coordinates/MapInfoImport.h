#pragma once
// "Импорт координат из MapInfo": the objects selected in a running MapInfo
// written, as numbered and ordered contours, into the point table that has
// the focus in the current section copy.
class MainWindowGrids;

// The column set of a point table: grid columns of name, X, Y, contour,
// note and radius for the open document's version; all 0 when the table
// takes no imported points.
struct СтолбцыMapInfo {
    int имя = 0, x = 0, y = 0, контур = 0, примечание = 0, радиус = 0;
    bool есть() const { return x != 0; }
};
СтолбцыMapInfo СтолбцыИмпортаMapInfo(const char16_t* tableKey, int version);

void ИмпортИзMapInfo(MainWindowGrids& window);
