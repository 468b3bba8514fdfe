#pragma once
// Converting stored addresses without the address window: the version-02
// list and the Address XML of later versions both ways (version conversion),
// a list into the children of an older Location element (table rows written
// as XML), and an imported address element into the current Address XML.
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

// toXml true: version-02 parts (KLADR, OKATO, PostalCode, Region, District,
// City, Locality, Street, Level1, Level2, Apartment, Level3, UrbanDistrict,
// SovietVillage, Note, Other) become the Address XML; false: the other way.
// A text that is blank once its apostrophes are removed becomes empty.
void СобратьАдресXML(QString& text, bool toXml);

// Writes a stored list (15 to 17 parts) into the children of an address
// element laid out as the older Location (Code_OKATO … Note, then an optional
// Name_consolidation), by position; children of empty parts are removed.
// False only when no child is left and dropParent is false; with dropParent
// the element's parent is removed instead.
bool АдресВXML(pugi::xml_node node, const QStringList& parts, bool dropParent);

// The Address XML of an imported address element, older element names
// (Code_OKATO, Postal_Code, Urban_District …) renamed to the current ones.
QString АдресИзXML(const pugi::xml_node& node);
