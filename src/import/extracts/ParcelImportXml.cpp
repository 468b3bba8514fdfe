/*
 * Imports parcels from a parsed cadastral XML document into the drawing section of the selected
 * tab. ИмпортУчастковXMLСВыбором checks that the tab has an import target, makes sure the section
 * copy exists, asks about a filled table and shows the insert parameters and styles. It then walks
 * the document once for parcels, boundaries and zones, lets the user choose, and imports one
 * parcel, several, or only boundaries and zones before ЗавершитьИмпорт. State is shared through
 * ЗапускИмпорта and ВыборИмпорта, and ФлагРежима keeps the format flag raised only for the run.
 */
#include "import/extracts/ParcelImportXml.h"

#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "geometry/DrawingRecords.h"
#include "import/coordinates/InsertDialog.h"
#include "import/extracts/BoundaryImport.h"
#include "import/extracts/BoundsZones.h"
#include "import/extracts/ContourWriter.h"
#include "import/extracts/ImportState.h"
#include "import/extracts/Importers.h"
#include "import/extracts/ParcelImport.h"
#include "import/extracts/ParcelLists.h"
#include "import/extracts/PlanImport.h"
#include "import/extracts/SingleLandUse.h"
#include "import/extracts/StyleDialog.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowImport.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

#include <QStringList>

namespace {

// The format flag of a run, raised while the run lasts and lowered by every way out.
class ФлагРежима {
  public:
    // Raising in the constructor and lowering in the destructor covers each early return of the
    // import as well as its normal end.
    explicit ФлагРежима(bool& flag) : flag_(flag) { flag_ = true; }
    ~ФлагРежима() { flag_ = false; }
    ФлагРежима(const ФлагРежима&) = delete;
    ФлагРежима& operator=(const ФлагРежима&) = delete;

  private:
    // Held by reference, so the guard must not outlive the flag it was built on.
    bool& flag_;
};

} // namespace

// Acts on the list result: 0 imports the one chosen node, 1 several, and 2 leaves only the
// boundaries and zones.
void ИмпортУчастковXMLСВыбором(MainWindowImport& window, const pugi::xml_document& doc, bool egrn,
                               const ОкноВыбораИмпорта& choose, const ОкноВыбораГраницЗон& bounds) {
    СостояниеИмпорта& run = ЗапускИмпорта;
    СостояниеВыбораУчастков& v = ВыборИмпорта;
    // Reset before anything else, so a run that stops early leaves no value from the previous run.
    run.ДиалогТиповПоказан = false;
    run.УчастокЕЗП = false;
    // ФорматЕГРН is raised for the register's format and РежимИмпортаУчастковXML otherwise.
    const ФлагРежима mode(egrn ? ФорматЕГРН : РежимИмпортаУчастковXML);
    const ЦелиИмпорта targets;

    const QString tag = window.ТегВыбраннойВкладки();
    const int section = НомерРаздела(tag);
    int copy = КопияВкладки(window);
    const int position = targets.Позиция(tag);
    // A negative position means the tab's tag is not an import target; the run warns and stops
    // before the document changes.
    if (position < 0) {
        dlg::warning(
            QStringLiteral("В данный раздел \"") + window.ЗаголовокВкладки(window.ВыбраннаяВкладка()) +
            QStringLiteral("\" не предусмотрен импорт сведений из XML-файла выписки, паспорта на ЗУ, "
                           "КПТ. Выберите графический раздел и повторите операцию."));
        return;
    }
    // A section whose copy is not yet added gets one before anything is written into it.
    if (section >= 0 && !ЭкземплярДобавлен.at(copy, section)) НоваяКопияРаздела(window);
    window.УбратьКомбо();
    run.ИмпортВГрафическийРаздел = ГрафическиеРазделы.value(section);

    const QString& table = targets.Таблицы[size_t(position)];
    // Only the answer is kept here; clearTable acts on it later.
    bool clear = СпроситьОЗаполненнойТаблице(window, table, copy);
    run.ТаблицаГраницУточненных = false;
    // A cancel of the insert parameters returns with the table untouched.
    if (!ПоказатьПараметрыВставки(window)) return;
    run.ТипыИзДиалога = false;
    ПоказатьСтилиИмпорта();
    run.ДиалогТиповПоказан = true;
    // The table is cleared once the user has chosen what comes into it: a
    // cancel on the way leaves its rows.
    const auto clearTable = [&] {
        if (!clear) return;
        // Lowered before clearing, so a second call does nothing.
        clear = false;
        // The grid id joins copy and bookmark: copy 2 and bookmark 15 give 1015.
        if (FlexGrid* grid = window.таблицаПоля((copy - 1) * 1000 + НомерЗакладки(table))) {
            window.ОчиститьТаблицу(grid);
            run.РазделыИзменены = true;
        }
    };

    v.ВыборЧастей.clear();
    // One walk over the document finds the parcels, the block, the boundaries and the zones.
    УзлыУчастков nodes;
    const ГраницыЗоныДокумента found = НайтиГраницыЗоны(doc, egrn, &nodes);
    run.РезультатВыбораУчастков = СписокУчастков(window, doc, egrn, nodes, choose);
    run.СчетчикТочекИмпорта = 0;
    ТочкиЧертежа.clear();
    // With result 2 the table is kept here; the boundaries-only branch hands clearTable to
    // ИмпортГраницЗон instead.
    if (run.РезультатВыбораУчастков != 2) clearTable();

    if (run.РезультатВыбораУчастков == 1) {
        ИмпортНесколькихУчастков(window, nodes, copy, [&](const pugi::xml_node& parcel, int into) {
            ИмпортУчастка(window, parcel, position, into, targets, false, choose);
        });
        // Each parcel rounded the rows it wrote: the table needs no second pass.
    } else if (run.РезультатВыбораУчастков == 0) {
        const pugi::xml_node node =
            nodes.Узел(QString(v.ВыборУчастков).remove(QStringLiteral("/*/")).toLongLong());
        run.УчастокЕЗП = false;
        window.Статус(QStringLiteral("Импорт участка..."));
        ИмпортУчастка(window, node, position, copy, targets, true, choose);
        if (!egrn) {
            // Only the older formats are checked for a single land use, and its members are
            // imported only when the user asked for separate tabs.
            run.УчастокЕЗП = ЕдиноеЗемлепользование(node);
            if (run.УчастокЕЗП && v.УчасткиНаРазныеВкладки) ИмпортЕЗП(window, node, copy, targets, choose);
        }
    } else {
        // Without a parcel and with nothing else to offer, the run took nothing.
        if (!run.ИмпортВГрафическийРаздел || !found.ЕстьЧтоВыбрать()) return;
        // Lowered first, so a cancel inside ИмпортГраницЗон can be told from one left by an
        // earlier run.
        ВыборГраницОтменен = false;
        ИмпортГраницЗон(window, copy, doc, targets, false, false, bounds, &found, clearTable);
        if (ВыборГраницОтменен) return;
    }
    if (run.РезультатВыбораУчастков != 2) {
        // The tab's copy is read again after the parcel imports, before the boundaries and zones
        // are written.
        copy = КопияВкладки(window);
        if (run.ИмпортВГрафическийРаздел)
            ИмпортГраницЗон(window, copy, doc, targets, false, true, bounds, &found);
    }

    ЗавершитьИмпорт(window);
}

// Empty choosers make the run show its windows.
void ИмпортУчастковXML(MainWindowImport& window, pugi::xml_document& doc) {
    ИмпортУчастковXMLСВыбором(window, doc, false, {}, {});
}

void ИмпортУчастковXMLЕГРН(MainWindowImport& window, pugi::xml_document& doc) {
    ИмпортУчастковXMLСВыбором(window, doc, true, {}, {});
}
