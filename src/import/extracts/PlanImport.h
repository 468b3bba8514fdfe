#pragma once
// The protocol of an import of parcels into the drawing section of the
// selected tab: the section check, the question about a filled point table,
// the insertion parameters and import styles, the parcel choice, one section
// copy per parcel on request, and the closing steps.
#include "import/extracts/ContourWriter.h"
#include "import/extracts/ParcelChoice.h"
#include "import/extracts/ParcelLists.h"

#include <functional>
#include <pugixml.hpp>

class MainWindowImport;

// The steps of the protocol, shared by the importers of the older and the
// newer plans. The run's target: the section position, the copy written into
// and whether the user asked to clear its point table.
struct ХодИмпортаУчастков {
    ЦелиИмпорта Цели;
    int Позиция = -1;
    int Копия = 1;
    bool Очистить = false; // "Да" to the table question: cleared once something is chosen
};
// The reader of one parcel (ИмпортУчастка or ИмпортУчасткаКПТ).
using ЧтениеУчастка =
    std::function<void(MainWindowImport&, const pugi::xml_node& parcel, int position, int copy,
                       const ЦелиИмпорта&, bool single, const ОкноВыбораИмпорта&)>;

// The copy number of the selected tab: the digits of its caption, 1 without any.
int КопияВкладки(const MainWindowImport& window);
// Adds the next copy of the selected tab's section, silently at its limits.
void НоваяКопияРаздела(MainWindowImport& window);
// Up to the parcel choice: the section check with its refusal, the table
// question, the insertion parameters and the styles; false when the run ends.
bool НачатьИмпортУчастков(MainWindowImport& window, int mode, ХодИмпортаУчастков& step);
// The question about a filled point table of the target in that copy: true
// when the user asked to clear it, which the caller does only once something
// is chosen to go into it (a cancel on the way leaves it whole); "Отмена" adds
// a new copy. copy becomes the copy written into.
bool СпроситьОЗаполненнойТаблице(MainWindowImport& window, const QString& table, int& copy);
// Clears the target's point table when the user asked for it.
void ОчиститьЦельПоОтвету(MainWindowImport& window, ХодИмпортаУчастков& step);
// The parcel choice and the reading of every chosen parcel (one copy each on
// request); gives РезультатВыбораУчастков, 2 when nothing was chosen. found:
// the parcel nodes when the caller's walk over the document gathered them.
int ИмпортВыбранныхУчастков(MainWindowImport& window, pugi::xml_document& doc, ХодИмпортаУчастков& step,
                            const ЧтениеУчастка& read, const ОкноВыбораИмпорта& choose,
                            const УзлыУчастков* found = nullptr);
// The parcels of a choice of several (ВыборИмпорта.ВыборУчастков), each read
// from an empty point list by read(parcel, copy); with УчасткиНаРазныеВкладки
// a parcel after one that wrote goes into a new section copy, and copy follows.
void ИмпортНесколькихУчастков(MainWindowImport& window, const УзлыУчастков& nodes, int& copy,
                              const std::function<void(const pugi::xml_node& parcel, int copy)>& read);
// The closing steps of a run that took data.
void ЗавершитьИмпорт(MainWindowImport& window);

// ИмпортУчастков with a chooser in place of the windows of the parcel and
// parts choice (tests and the fuzzer); mode 0 plan of territory, 1 extract, 2 passport.
void ИмпортУчастковСВыбором(MainWindowImport& window, pugi::xml_document& doc, int mode,
                            const ОкноВыбораИмпорта& choose);
