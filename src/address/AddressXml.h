#pragma once
// The address XML of the plan: the templates of its variants (full, with a
// room, locality, the applicant's Location with the adrInp4 prefix, and the
// older Location), the writers that fill them from the address window's boxes
// or the stored list, and the reader that turns them back into the list.
// Questions go through the dialog service; "Error!" means the user refused.
#include "address/AddressList.h"
#include "definitions/AddressTypes.h"

#include <QString>
#include <pugixml.hpp>

extern const char* const ШаблонПолногоАдреса;
extern const char* const ШаблонАдресаСКомнатой;
extern const char* const ШаблонАдресаНаселенногоПункта;
extern const char* const ШаблонМестоположенияЗаявителя; // mode 3, prefix adrInp4
extern const char* const ШаблонLocation;                // the older Location form

// ---- shared by the address XML code ----
// The first element of that name in document order, the root included; names
// are matched as written, a prefix being part of the name.
pugi::xml_node firstElementNamed(const pugi::xml_node& root, const char* name);
// The element without declaration, line breaks or indentation.
QString serialiseElement(const pugi::xml_node& node);
// Every text below the node, in document order.
QString innerText(const pugi::xml_node& node);
// A house-level value of several words: the type is the first abbreviation of
// the level's pairs equal (case ignored) to its last word, as the list writes
// it, and the value the words before it; without a match the default type and
// the whole value.
struct HouseValue {
    QString type;
    QString value;
};
HouseValue splitHouseValue(const QString& value, const ПарыТиповАдреса& pairs);

namespace addressWindow {
// The older Location element of a stored list; "Error!" on a refused question.
QString ЗаписатьАдресLocation(const ЭлементыАдреса& list);
// The address XML of the window's boxes in a mode 1–6 (3 the applicant's
// Location, 4 locality, 5 with a room, else full); "" when nothing is filled.
QString ЗаписатьАдресXML(const ПоляАдреса& boxes, int mode);
// The stored list of an address XML (18 parts in mode 5), chkRF set from it;
// "" with chkRF unchanged for an empty value or one that is no address XML.
QString ПрочитатьАдресXML(const QString& stored, int mode, bool& chkRF);
} // namespace addressWindow
