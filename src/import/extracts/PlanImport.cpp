/*
 * Runs the import of chosen parcels into the point table of the selected tab's section.
 * НачатьИмпортУчастков checks the section, asks about a filled table and shows the insertion and
 * style windows. ИмпортВыбранныхУчастков then offers the parcel choice, clears the table only once
 * something was chosen, and hands each parcel to a reader; with several parcels,
 * ИмпортНесколькихУчастков can give each one its own section copy. State moves through the globals
 * ЗапускИмпорта, ВыборИмпорта and ТочкиЧертежа, which each step resets before reading.
 * ЗавершитьИмпорт runs only after a run that took data.
 */
#include "import/extracts/PlanImport.h"

#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "geometry/DrawingRecords.h"
#include "import/coordinates/InsertDialog.h"
#include "import/extracts/ContourWriter.h"
#include "import/extracts/ImportState.h"
#include "import/extracts/Importers.h"
#include "import/extracts/ParcelImport.h"
#include "import/extracts/ParcelLists.h"
#include "import/extracts/StyleDialog.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowImport.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

#include <QStringList>

namespace {

// The refusal endings indexed by import mode: 0 plan of territory, 1 extract, 2 passport.
const char16_t* const Окончания[] = {
    u" не предусмотрен импорт сведений кадастрового плана территории. Выберите графический раздел и "
    u"повторите "
    u"операцию.",
    u" не предусмотрен импорт из государственного кадастра недвижимости. Выберите графический раздел и "
    u"повторите операцию.",
    u" не предусмотрен импорт сведений кадастрового паспорта. Выберите графический раздел и повторите "
    u"операцию.",
};

} // namespace

int КопияВкладки(const MainWindowImport& window) {
    // The caption's digits are clamped to 0..1000000, and a result of 0 is read as copy 1, so a
    // caption without digits names the first copy.
    const int copy =
        int(ЦелоеОграниченное(ЧислоИзЦифр(window.ЗаголовокВкладки(window.ВыбраннаяВкладка())), 0, 1000000));
    return copy == 0 ? 1 : copy;
}

void НоваяКопияРаздела(MainWindowImport& window) {
    window.ДобавитьРаздел(QString(), true);
    ЗапускИмпорта.РазделыИзменены = true;
}

bool НачатьИмпортУчастков(MainWindowImport& window, int mode, ХодИмпортаУчастков& step) {
    // Each run starts with the style window not yet shown and the parcel not flagged as a single
    // land use.
    СостояниеИмпорта& run = ЗапускИмпорта;
    run.ДиалогТиповПоказан = false;
    run.УчастокЕЗП = false;
    const ЦелиИмпорта& targets = step.Цели;

    const QString tag = window.ТегВыбраннойВкладки();
    const int section = НомерРаздела(tag);
    step.Копия = КопияВкладки(window);
    step.Позиция = targets.Позиция(tag);
    // A negative position means the tab's section is not a target of this import; a mode outside
    // 0..2 falls back to the first ending.
    if (step.Позиция < 0) {
        dlg::warning(QStringLiteral("В данный раздел \"") +
                     window.ЗаголовокВкладки(window.ВыбраннаяВкладка()) + u'"' +
                     QString::fromUtf16(Окончания[mode >= 0 && mode <= 2 ? mode : 0]));
        return false;
    }
    // When ЭкземплярДобавлен does not list this copy of the section, a new copy is added before
    // anything is written.
    if (section >= 0 && !ЭкземплярДобавлен.at(step.Копия, section)) НоваяКопияРаздела(window);
    window.УбратьКомбо();
    // A section missing from ГрафическиеРазделы reads as false, so the style window is skipped for
    // it.
    run.ИмпортВГрафическийРаздел = ГрафическиеРазделы.value(section);

    const QString& table = targets.Таблицы[size_t(step.Позиция)];
    // Only the answer is stored here; the table is cleared later, once a parcel has been chosen.
    step.Очистить = СпроситьОЗаполненнойТаблице(window, table, step.Копия);
    run.ТаблицаГраницУточненных = false;
    // A refusal in the insertion parameters ends the run before any choice is offered.
    if (!ПоказатьПараметрыВставки(window)) return false;
    if (run.ИмпортВГрафическийРаздел) {
        run.ТипыИзДиалога = false;
        if (!run.ДиалогТиповПоказан) {
            ПоказатьСтилиИмпорта();
            run.ДиалогТиповПоказан = true;
        }
    }
    return true;
}

bool СпроситьОЗаполненнойТаблице(MainWindowImport& window, const QString& table, int& copy) {
    bool clear = false;
    // Field ids of copy n are offset by (n-1)*1000, so tab 17 in copy 3 has id 2017.
    if (const FlexGrid* grid = window.таблицаПоля((copy - 1) * 1000 + НомерЗакладки(table));
        grid && !ТаблицаПустая(grid, 0)) {
        const dlg::Answer a = dlg::message(
            QStringLiteral("Таблица с координатами не пуста. Очистить таблицу? - \"Да\", добавить "
                           "новые строки - \"Нет\", добавить новый раздел - \"Отмена\"."),
            dlg::Buttons::YesNoCancel, dlg::Icon::Exclamation);
        // Yes clears later and No appends; Cancel or a closed window adds a new copy. In every
        // case copy is then re-read from the selected tab.
        if (a == dlg::Answer::Yes)
            clear = true;
        else if (a != dlg::Answer::No)
            НоваяКопияРаздела(window);
    }
    copy = КопияВкладки(window);
    return clear;
}

namespace {

// The table of the import's section in the tab being written.
FlexGrid* таблицаЦели(MainWindowImport& window, const ХодИмпортаУчастков& step) {
    // Guards the index into Таблицы, since a run that failed its section check has position -1.
    if (step.Позиция < 0 || step.Позиция >= int(step.Цели.Таблицы.size())) return nullptr;
    const QString& table = step.Цели.Таблицы[size_t(step.Позиция)];
    return window.таблицаПоля((step.Копия - 1) * 1000 + НомерЗакладки(table));
}

} // namespace

void ОчиститьЦельПоОтвету(MainWindowImport& window, ХодИмпортаУчастков& step) {
    // The flag is reset at once, so the table is cleared at most once per run.
    if (!step.Очистить) return;
    step.Очистить = false;
    if (FlexGrid* grid = таблицаЦели(window, step)) {
        window.ОчиститьТаблицу(grid);
        ЗапускИмпорта.РазделыИзменены = true;
    }
}

int ИмпортВыбранныхУчастков(MainWindowImport& window, pugi::xml_document& doc, ХодИмпортаУчастков& step,
                            const ЧтениеУчастка& read, const ОкноВыбораИмпорта& choose,
                            const УзлыУчастков* found) {
    СостояниеИмпорта& run = ЗапускИмпорта;
    СостояниеВыбораУчастков& v = ВыборИмпорта;
    v.ВыборЧастей.clear();
    УзлыУчастков own;
    // Without nodes from the caller, the document is walked here.
    if (!found) own = НайтиУчастки(doc, false);
    const УзлыУчастков& nodes = found ? *found : own;
    run.РезультатВыбораУчастков = СписокУчастков(window, doc, false, nodes, choose);
    run.СчетчикТочекИмпорта = 0;
    ТочкиЧертежа.clear();
    // Result 2 (nothing chosen) returns before the clearing, so the table stays as it was.
    if (run.РезультатВыбораУчастков == 2) return 2;
    ОчиститьЦельПоОтвету(window, step);

    if (run.РезультатВыбораУчастков == 0) {
        const pugi::xml_node node =
            nodes.Узел(QString(v.ВыборУчастков).remove(QStringLiteral("/*/")).toLongLong());
        // A parcel whose Name attribute is "02" is flagged as a single land use for the reader.
        run.УчастокЕЗП = std::string_view(node.attribute("Name").value()) == "02";
        run.СчетчикТочекИмпорта = 0;
        ТочкиЧертежа.clear();
        window.Статус(QStringLiteral("Импорт участка..."));
        read(window, node, step.Позиция, step.Копия, step.Цели, true, choose);
    } else if (run.РезультатВыбораУчастков == 1) {
        // The table is repainted once, after the last parcel.
        const FlexGridRedrawOff hold(таблицаЦели(window, step));
        ИмпортНесколькихУчастков(window, nodes, step.Копия, [&](const pugi::xml_node& parcel, int copy) {
            read(window, parcel, step.Позиция, copy, step.Цели, false, choose);
        });
        // Each parcel rounded the rows it wrote: the table needs no second pass.
    }
    return run.РезультатВыбораУчастков;
}

void ИмпортНесколькихУчастков(MainWindowImport& window, const УзлыУчастков& nodes, int& copy,
                              const std::function<void(const pugi::xml_node& parcel, int copy)>& read) {
    СостояниеИмпорта& run = ЗапускИмпорта;
    const СостояниеВыбораУчастков& v = ВыборИмпорта;
    run.УчастокЗаписан = false;
    const QStringList pieces = v.ВыборУчастков.split(QStringLiteral("/*/"));
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        // Each parcel starts from an empty point buffer and a zero counter.
        run.СчетчикТочекИмпорта = 0;
        ТочкиЧертежа.clear();
        // A new copy is taken only after a parcel set УчастокЗаписан, and the flag is then reset
        // for the next parcel.
        if (v.УчасткиНаРазныеВкладки && run.УчастокЗаписан) {
            НоваяКопияРаздела(window);
            copy = КопияВкладки(window);
            run.УчастокЗаписан = false;
        }
        const long long p = pieces[i].toLongLong();
        // The status counts from 1, so index 0 shows as parcel 1.
        window.Статус(QStringLiteral("Импорт участка ") + QString::number(p + 1));
        read(nodes.Узел(p), copy);
    }
}

void ЗавершитьИмпорт(MainWindowImport& window) {
    // Marks the document modified, then refreshes the window title, the recent-file entry and the
    // status.
    ДокументИзменен = true;
    window.ЗаголовокОкна();
    window.ПоследнийФайл();
    window.Статус(СтатусИмпортЗавершен());
    ЗапускИмпорта.ИмпортВыполнен = true;
}

void ИмпортУчастковСВыбором(MainWindowImport& window, pugi::xml_document& doc, int mode,
                            const ОкноВыбораИмпорта& choose) {
    ХодИмпортаУчастков step;
    if (!НачатьИмпортУчастков(window, mode, step)) return;
    // Adapts ИмпортУчастка to the reader signature shared with the newer plan importer.
    const ЧтениеУчастка read = [](MainWindowImport& w, const pugi::xml_node& parcel, int position, int copy,
                                  const ЦелиИмпорта& targets, bool single, const ОкноВыбораИмпорта& c) {
        ИмпортУчастка(w, parcel, position, copy, targets, single, c);
    };
    // When nothing was chosen, the run ends without the closing steps, so the document is not
    // marked modified.
    if (ИмпортВыбранныхУчастков(window, doc, step, read, choose) == 2) return;
    ЗавершитьИмпорт(window);
}

void ИмпортУчастков(MainWindowImport& window, pugi::xml_document& doc, int mode) {
    ИмпортУчастковСВыбором(window, doc, mode, {});
}
