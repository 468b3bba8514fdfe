#pragma once
// Converting a stored address between its two forms: the apostrophe-separated
// parts of version 02 documents and the Address XML of later versions. The
// rest of the address subsystem (the address window, the classifier) builds
// on the same shapes.
#include <QString>

// The full-address template the XML form is built from.
extern const char* const ШаблонПолногоАдреса;

// toXml true: version-02 parts (KLADR, OKATO, PostalCode, Region, District,
// City, Locality, Street, Level1, Level2, Apartment, Level3, UrbanDistrict,
// SovietVillage, Note, Other) become the Address XML; false: the other way.
// A text that is blank once its apostrophes are removed becomes empty.
void СобратьАдресXML(QString& text, bool toXml);
