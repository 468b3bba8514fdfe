#pragma once
// The newer plans of territory, parcel extracts and parcel passports: the
// parcels by the protocol of the older plans with the newer parcel reader,
// then, from a plan of territory, the chosen block boundary, zones and
// boundaries, all written together into one further copy of the section (the
// shown copy when no parcel was taken).
#include "import/extracts/BoundsChoice.h"
#include "import/extracts/ParcelChoice.h"

#include <pugixml.hpp>

class MainWindowImport;

// ИмпортКПТ with choosers in place of the windows of the parcel and parts
// choice and of the boundary and zone choice (tests and the fuzzer); mode 0
// plan of territory, 1 extract, 2 passport.
void ИмпортКПТСВыбором(MainWindowImport& window, pugi::xml_document& doc, int mode,
                       const ОкноВыбораИмпорта& choose, const ОкноВыбораГраницЗон& chooseBounds);
