#pragma once
// Reading parcels of registry extracts: whether an element carries
// coordinates, and whether a parcel is a single land use.
#include <pugixml.hpp>

// A child "Entity_Spatial" or "EntitySpatial".
bool ЕстьEntitySpatial(const pugi::xml_node& node);
// Coordinates of the node's own, or of a contour of its "Contours" or
// "contours_location".
bool ЕстьКоординаты(const pugi::xml_node& node);
// A member of "CompositionEZ" with a child "EntitySpatial".
bool ЕстьEntitySpatialВСоставе(const pugi::xml_node& member);
// The parcel's name code ("Name" attribute, else its first "Name" child) is "02".
bool ЕдиноеЗемлепользование(const pugi::xml_node& parcel);

#include "import/extracts/ParcelChoice.h"

#include <QString>
#include <functional>

class MainWindowImport;
struct ЦелиИмпорта;

// True while the parcels of the register's own plan of territory are read:
// lower-case names ("land_record", "contours_location", "cad_number").
inline bool ФорматЕГРН = false;

// The parts of a parcel's "SubParcels" as ВыборИмпорта.РежимЧастей says: 0
// every part, 1 the ones the user ticks among those with spatial data (the
// parts window, through choose). designate names the k-th part (label: as the
// window lists it); read reads a part under its designation. False when the
// choice was cancelled.
using ОбозначениеЧасти = std::function<QString(const pugi::xml_node& part, int k, bool label)>;
using ЧтениеЧасти = std::function<void(const pugi::xml_node& part, const QString& designation)>;
bool ЧитатьЧастиУчастка(const pugi::xml_node& parts, const QString& number, const ОкноВыбораИмпорта& choose,
                        const ОбозначениеЧасти& designate, const ЧтениеЧасти& read);

// Reads the contours of one parcel (its own, its "Contours", its parts as
// ВыборИмпорта.РежимЧастей says, the members of a single land use) into
// ТочкиЧертежа under designations built from its cadastral number, and writes
// them into the point table of the target at position in the section copy.
// A cancelled choice of parts writes nothing. An empty chooser shows the window.
void ИмпортУчастка(MainWindowImport& window, const pugi::xml_node& parcel, int position, int copy,
                   const ЦелиИмпорта& targets, bool single, const ОкноВыбораИмпорта& choose = {});
