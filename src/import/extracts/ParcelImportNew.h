#pragma once
// A parcel of a newer plan of territory, parcel extract or parcel passport:
// its own spatial entity, its contours and its sub-parcels (all, the ticked
// ones, or none) read with ЧитатьКонтур under designations built from its
// cadastral number, then written into the point table of the target.
#include "import/extracts/ParcelChoice.h"

#include <pugixml.hpp>

class MainWindowImport;
struct ЦелиИмпорта;

// Reads the parcel (a "Parcel" or "OffspringParcel" element) and writes its
// points into the target at position in the section copy; sets
// ЗапускИмпорта.УчастокЗаписан when it wrote. A cancelled choice of
// sub-parcels writes nothing. An empty chooser shows the window.
void ИмпортУчасткаКПТ(MainWindowImport& window, const pugi::xml_node& parcel, int position, int copy,
                      const ЦелиИмпорта& targets, bool single, const ОкноВыбораИмпорта& choose = {});
