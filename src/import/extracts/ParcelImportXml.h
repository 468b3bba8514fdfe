#pragma once
// Parcels of the newer cadastral formats ("Parcel", "OffspringParcel") and of
// the register's own plan of territory ("land_record", "forming_parcel") into
// the drawing section of the selected tab, followed by the block boundary,
// zones and boundaries the file holds.
#include "import/extracts/BoundsChoice.h"
#include "import/extracts/ParcelChoice.h"

#include <pugixml.hpp>

class MainWindowImport;

// Raised while the parcels of the newer cadastral formats are read.
inline bool РежимИмпортаУчастковXML = false;

// ИмпортУчастковXML (egrn false) and ИмпортУчастковXMLЕГРН (egrn true) with
// choosers in place of the windows of the parcel, parts and member choice and
// of the boundary and zone choice (tests, the fuzzer, the benchmark). Empty
// choosers show the windows.
void ИмпортУчастковXMLСВыбором(MainWindowImport& window, const pugi::xml_document& doc, bool egrn,
                               const ОкноВыбораИмпорта& choose, const ОкноВыбораГраницЗон& bounds);
