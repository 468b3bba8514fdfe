#pragma once
// The contour of the oldest passport schema: spatial elements of units whose
// Type_Unit is "Точка" or "Линия" (of a line only its start is a point, the
// end of the last line closes the element), read into ТочкиЧертежа and
// written through the contour engine into a coordinate table.
#include <QString>
#include <pugixml.hpp>

class MainWindowImport;

// Adds the points of every element that the path finds under parent (by its
// last two steps) to ТочкиЧертежа at ЗапускИмпорта.СчетчикТочекИмпорта.
void ЧитатьЭлементКоординат(const pugi::xml_node& parent, const QString& path);

// Column numbers of the target grid (0: not written).
struct СтолбцыОрдинат {
    int X = 3, Y = 4, Имя = 2, Текст1 = 5, Текст2 = 0, Контур = 1;
};
// The points of the element paths (separated by blanks) under root become rows
// of the table of field id; nothing found leaves the table as it was.
void ИмпортЭлементовКоординат(MainWindowImport& window, const pugi::xml_node& root, const QString& paths,
                              int id, const СтолбцыОрдинат& columns);
