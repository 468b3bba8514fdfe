/*
 * Imports a newer plan, extract or passport. Parcels go through the shared protocol, with
 * ИмпортУчасткаКПТ as the reader. From a plan of territory (mode 0), the user may then pick the
 * block boundary, zones and subject boundaries. читатьГраницыЗоны gathers those contours in
 * ТочкиЧертежа, and ЗаписатьКонтурыВРазделы writes them all at once. The deferred table clearing
 * applies only when no parcel was taken.
 */
#include "import/extracts/PlanImportNew.h"

#include "geometry/DrawingRecords.h"
#include "import/extracts/BoundsZones.h"
#include "import/extracts/ContourWriter.h"
#include "import/extracts/ImportState.h"
#include "import/extracts/Importers.h"
#include "import/extracts/Ordinates.h"
#include "import/extracts/ParcelImportNew.h"
#include "import/extracts/PlanImport.h"
#include "mainwindow/MainWindowImport.h"

namespace {

// The block boundary, the chosen zones and the chosen boundaries, each read
// inside its own record, into the list in that order.
void читатьГраницыЗоны(MainWindowImport& window, const ГраницыЗоныДокумента& found,
                       const СпискиГраницЗон& items) {
    const СостояниеВыбораГраницЗон& v = ВыборГраницЗон;
    if (v.ИмпортГраницыКвартала) {
        window.Статус(QStringLiteral("Импорт границы кадастрового квартала..."));
        if (const pugi::xml_node entity = КонтурКвартала(found, false))
            ЧитатьКонтур(entity, НомерКвартала(found, false));
    }
    // Zones are read only when some were ticked and the document has a zone container; an item
    // without Entity_Spatial adds nothing.
    if (!v.СписокЗон.isEmpty() && found.КонтейнерЗон) {
        for (const ПунктГраницЗон& zone : ВыбранныеПункты(v.СписокЗон, items.Зоны)) {
            // Status numbers count from 1.
            window.Статус(QStringLiteral("Импорт зон ") + QString::number(zone.Позиция + 1));
            if (const pugi::xml_node entity = ПервыйДочерний(zone.Запись, {"Entity_Spatial"}))
                ЧитатьКонтур(entity, zone.Подпись);
        }
    }
    if (!v.СписокГраниц.isEmpty() && found.КонтейнерГраниц) {
        for (const ПунктГраницЗон& bound : ВыбранныеПункты(v.СписокГраниц, items.Границы)) {
            window.Статус(QStringLiteral("Импорт границ субъектов ") + QString::number(bound.Позиция + 1));
            if (const pugi::xml_node entity = КонтурГраницы(bound.Запись))
                ЧитатьКонтур(entity, bound.Подпись);
        }
    }
}

} // namespace

void ИмпортКПТСВыбором(MainWindowImport& window, pugi::xml_document& doc, int mode,
                       const ОкноВыбораИмпорта& choose, const ОкноВыбораГраницЗон& chooseBounds) {
    СостояниеИмпорта& run = ЗапускИмпорта;
    ХодИмпортаУчастков step;
    if (!НачатьИмпортУчастков(window, mode, step)) return;
    const ЧтениеУчастка read = [](MainWindowImport& w, const pugi::xml_node& parcel, int position, int copy,
                                  const ЦелиИмпорта& targets, bool single, const ОкноВыбораИмпорта& c) {
        ИмпортУчасткаКПТ(w, parcel, position, copy, targets, single, c);
    };
    // One walk over the document finds the parcels, the block, the boundaries and the zones.
    УзлыУчастков parcels;
    const ГраницыЗоныДокумента found = НайтиГраницыЗоны(doc, false, &parcels);
    const bool parcelsSkipped = ИмпортВыбранныхУчастков(window, doc, step, read, choose, &parcels) == 2;
    // Outside a plan of territory there is nothing beyond parcels, so an empty parcel choice ends
    // the run.
    if (parcelsSkipped && mode != 0) return;
    if (!parcelsSkipped) {
        // Set now: a cancelled boundary choice still has the source document recorded.
        run.ИмпортВыполнен = true;
        // Extracts and passports finish right after their parcels.
        if (mode != 0) {
            ЗавершитьИмпорт(window);
            return;
        }
    }

    // Reset before the early return, so a previous run's block flag does not carry over.
    ВыборГраницЗон.ЕстьГраницаКвартала = false;
    if (!found.ЕстьЧтоВыбрать()) {
        // Without a parcel and with nothing else to offer, the run took nothing.
        if (!parcelsSkipped) ЗавершитьИмпорт(window);
        return;
    }
    ВыборГраницЗон.ЕстьГраницаКвартала = bool(found.Квартал);
    СпискиГраницЗон items;
    // The boundary choice reuses РезультатВыбораУчастков. Any result but 1 ends the run; if
    // parcels were taken, ИмпортВыполнен stays set but the closing steps are not run.
    run.РезультатВыбораУчастков = СписокГраницЗон(window, found, items, chooseBounds);
    if (run.РезультатВыбораУчастков != 1) return;

    // Without parcels, the contours go into the shown copy, which is cleared now if the user
    // asked. After parcels, they go into a fresh copy so they do not mix with the parcels.
    if (parcelsSkipped) {
        ОчиститьЦельПоОтвету(window, step);
    } else {
        НоваяКопияРаздела(window);
        step.Копия = КопияВкладки(window);
    }
    // The buffer is emptied so that only the chosen boundaries and zones are written.
    ТочкиЧертежа.clear();
    run.СчетчикТочекИмпорта = 0;
    читатьГраницыЗоны(window, found, items);
    ЗаписатьКонтурыВРазделы(window, step.Цели, step.Копия);
    ЗавершитьИмпорт(window);
}

void ИмпортКПТ(MainWindowImport& window, pugi::xml_document& doc, int mode) {
    ИмпортКПТСВыбором(window, doc, mode, {}, {});
}
