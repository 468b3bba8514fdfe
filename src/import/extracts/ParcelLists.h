#pragma once
// The choice lists of a registry import: the parcels of a whole document
// (plans of territory, parcel extracts and passports, the register's own
// format) and the child objects of one node that carry coordinates. Each
// builder shows the choice and gives 0 (one entry chosen), 1 (several) or 2
// (nothing listed, nothing chosen, or cancelled); the answer stays in
// ВыборИмпорта.ВыборУчастков as the positions of the chosen nodes.
#include "import/extracts/ParcelChoice.h"

#include <pugixml.hpp>
#include <vector>

class MainWindowGrids;

// The parcel nodes of a document, from one pass over its tree in document
// order: "Parcel" and "OffspringParcel", or "land_record" and "forming_parcel"
// in the register's format. A list position i < Участки.size() is Участки[i],
// the next ones are the offspring in order.
struct УзлыУчастков {
    std::vector<pugi::xml_node> Участки;
    std::vector<pugi::xml_node> Потомки;
    // The node of a list position; empty outside the list.
    pugi::xml_node Узел(long long position) const;
};
УзлыУчастков НайтиУчастки(const pugi::xml_document& doc, bool egrn);

// Lists the parcels that have coordinates of their own, parts or members with
// coordinates; warns when there is none. An empty chooser shows the window.
int СписокУчастков(MainWindowGrids& window, const pugi::xml_document& doc, bool egrn,
                   const УзлыУчастков& nodes, const ОкноВыбораИмпорта& choose = {});
// Lists the children of node that have coordinates (positions: the child's
// index among all children of node); says nothing when there is none.
int ВыбратьОбъекты(MainWindowGrids& window, const pugi::xml_node& node, const ОкноВыбораИмпорта& choose = {});
