#pragma once
// The importers the XML import entry hands a recognised document to. Each
// takes the loaded document, writes into the open plan through the main
// window and sets ЗапускИмпорта.ИмпортВыполнен when it took data.
#include <pugixml.hpp>

class MainWindowImport;

// Passport of an object of unfinished construction, schema "01".
void ИмпортПаспортаОКС(MainWindowImport& window, pugi::xml_document& doc);
// Documents of construction objects: extract true for an extract (KVOKS,
// KV_OKS), false for a passport; noUnderscore for the schemas whose element
// names have none (KPOKS, KVOKS).
void ИмпортОКС(MainWindowImport& window, pugi::xml_document& doc, bool extract, bool noUnderscore);
// Older (ИмпортУчастков) and newer (ИмпортКПТ) plans of territory, parcel
// extracts and parcel passports; mode 0 plan of territory, 1 extract, 2 passport.
void ИмпортУчастков(MainWindowImport& window, pugi::xml_document& doc, int mode);
void ИмпортКПТ(MainWindowImport& window, pugi::xml_document& doc, int mode);
// Parcels of a file whose root the entry does not name, and the
// unified-register plan of territory.
void ИмпортУчастковXML(MainWindowImport& window, pugi::xml_document& doc);
void ИмпортУчастковXMLЕГРН(MainWindowImport& window, pugi::xml_document& doc);
