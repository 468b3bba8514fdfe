#pragma once
// The contours of a construction-object document: spatial elements read into
// ТочкиЧертежа (one point per unit, labels k/N, radius and error texts) and
// written through the contour engine into a point table; the conditional
// parts of a linear object, each into a new pair of characteristics and
// location copies.
#include <QList>
#include <QString>
#include <pugixml.hpp>

class MainWindowImport;
class УзлыПутей;

// Grid columns the writer fills (0: not written); the radius goes to column 5.
struct СтолбцыКонтураОКС {
    int X = 3, Y = 4, Имя = 2, Погрешность = 6, Знак = 0, Контур = 1;
};

// Appends one record per spatial unit of every element that the path matches
// (by its last two steps) below container, in one walk; counts them in
// ЗапускИмпорта.СчетчикТочекИмпорта.
void ЧитатьЭлементКонтура(const pugi::xml_node& container, const QString& path, bool camelCase);

// Reads the spatial elements of the paths (separated by blanks) below element
// and writes their points into the table of field id; nothing read leaves the
// table as it was. An element holding a parent parcel's contour has its first
// match passed over.
// Paths below the root of `found` are looked up there.
void ИмпортЭлементовКонтура(MainWindowImport& window, const pugi::xml_node& element, const QString& paths,
                            int id, const СтолбцыКонтураОКС& columns, bool camelCase,
                            const УзлыПутей* found = nullptr);

// The parts the user imports: positions among all children of the parts
// element; empty when nothing is chosen.
QList<int> ВыбратьЧастиОКС(MainWindowImport& window, const pugi::xml_node& parts);

// Each chosen conditional part gets a fresh characteristics copy (with the
// object's parcel numbers) and a fresh location copy with the part's points
// and the link to that characteristics copy.
void ИмпортКонтураОКС(MainWindowImport& window, const pugi::xml_node& object, const pugi::xml_node& parts,
                      bool camelCase);
