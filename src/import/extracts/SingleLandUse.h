#pragma once
// The members of a single land use ("CompositionEZ"): the user ticks them in
// "Параметры импорта" and their contours are read into ТочкиЧертежа, each
// under its caption in the list, or each written into a section copy of its own.
#include "import/extracts/ParcelChoice.h"

#include <QString>
#include <pugixml.hpp>

class MainWindowImport;
struct ЦелиИмпорта;

// Lists the members of the container that have a spatial entity (either
// spelling), asks which to take and reads them behind the points already in
// ТочкиЧертежа. With ВыборИмпорта.УчасткиНаРазныеВкладки every member read
// goes into a new copy of the selected tab's section; copy comes back as the
// last copy written. designation heads the choice. An empty chooser shows the window.
void ИмпортКонтуров(MainWindowImport& window, const pugi::xml_node& composition, const QString& designation,
                    int& copy, const ЦелиИмпорта& targets, const ОкноВыбораИмпорта& choose = {});
// The members of a parcel's first "CompositionEZ", read afresh (the buffer is emptied first).
void ИмпортЕЗП(MainWindowImport& window, const pugi::xml_node& parcel, int& copy, const ЦелиИмпорта& targets,
               const ОкноВыбораИмпорта& choose = {});
