#pragma once
// The protocol of an import of parcels into the drawing section of the
// selected tab: the section check, the question about a filled point table,
// the insertion parameters and import styles, the parcel choice, one section
// copy per parcel on request, and the closing steps.
#include "import/extracts/ParcelChoice.h"

#include <pugixml.hpp>

class MainWindowImport;

// ИмпортУчастков with a chooser in place of the windows of the parcel and
// parts choice (tests and the fuzzer); mode 0 plan of territory, 1 extract, 2 passport.
void ИмпортУчастковСВыбором(MainWindowImport& window, pugi::xml_document& doc, int mode,
                            const ОкноВыбораИмпорта& choose);
