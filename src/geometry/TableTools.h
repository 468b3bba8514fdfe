#pragma once
// The coordinate-table tools of the main window: numbering the unnamed points
// of a selected block, sorting a contour table by designation, the row test
// of the calculate command and the extent of a MapInfo table.
#include <QString>
#include <optional>

class FlexGrid;
class MainWindowGrids;
namespace mapinfo {
class Приложение;
}

// Documents of version 2 and the linear-object variants 33 and 63 have the
// table layouts of version 2.
bool ТаблицыВерсии2();

// Names the rows first..last of a coordinate table whose name cell is empty
// and which hold X and Y: a row on exactly a point of the document takes that
// point's name, every other row the next free number ("н" before it when the
// block begins with a new or unnamed point). Asks first.
void ПронумероватьТочки(MainWindowGrids& window, const QString& tableKey, FlexGrid* grid, int firstRow,
                        int lastRow);

// Reorders the contours of a contour table by their designation (column 1),
// one empty row between contours, after asking. Called when the whole first
// column is selected.
void SortContours(MainWindowGrids& window, FlexGrid* grid, const QString& tableKey);

// True when columns 2 … 4 (shortForm) or 2 … last of the row are empty, and
// for no grid; false for a row past the last.
bool Пустая(const FlexGrid* grid, int row, bool shortForm);

// The minimum or maximum X or Y ("minX", "maxX", "minY", "maxY") of a MapInfo
// table; 0.99999 for any other word, without asking. A failed call comes back
// as the error.
struct ЧислоMapInfo {
    std::optional<double> значение;
    QString ошибка;
};
ЧислоMapInfo GetCoordLimit(mapinfo::Приложение& mapinfo, const QString& tbName, const QString& CoordLimits);
