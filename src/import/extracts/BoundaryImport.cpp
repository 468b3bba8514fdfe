/*
 * Imports the non-parcel contours of a territory plan into the point table of a drawing section.
 * It takes the boundaries and zones found (walking the document when the caller gave none) and
 * lets the chooser pick among them. Each chosen contour is read into ТочкиЧертежа, and the points
 * are written into the section copies through ЗаписатьКонтурыВРазделы. The block boundary and the
 * zones are read first; when boundaries are chosen as well, those points are written and cleared
 * before the boundaries are read. ФорматЕГРН is read once per call and picks the reader for every
 * contour. РазделПуст decides whether a copy already holds data.
 */
#include "import/extracts/BoundaryImport.h"

#include "core/GridHelpers.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "geometry/DrawingRecords.h"
#include "import/extracts/BoundsZones.h"
#include "import/extracts/ContourWriter.h"
#include "import/extracts/ImportState.h"
#include "import/extracts/Ordinates.h"
#include "import/extracts/ParcelImport.h"
#include "import/extracts/PlanImport.h"
#include "mainwindow/MainWindowImport.h"

namespace {

void очиститьТочки() {
    ТочкиЧертежа.clear();
    ЗапускИмпорта.СчетчикТочекИмпорта = 0;
}

// The reader of the format: the register's own names, or the attributes of the older plans.
void читать(const pugi::xml_node& entity, const QString& label, bool egrn) {
    if (!entity) return;
    if (egrn)
        ЧитатьОрдинатыНов(entity, label);
    else
        ЧитатьКонтур(entity, label);
}

} // namespace

void ИмпортГраницЗон(MainWindowImport& window, int& copy, const pugi::xml_document& doc,
                     const ЦелиИмпорта& targets, bool skip, bool newCopy, const ОкноВыбораГраницЗон& choose,
                     const ГраницыЗоныДокумента* given, const std::function<void()>& chosen) {
    if (skip) return;
    СостояниеВыбораГраницЗон& v = ВыборГраницЗон;
    // Cleared before any early return, so a call that finds nothing never keeps the flag of an
    // earlier document.
    v.ЕстьГраницаКвартала = false;
    const QString tag = window.ТегВыбраннойВкладки();
    // Only sections marked in РазделыСКоординатами take contours; any other selected tab ends the
    // call here.
    if (!РазделыСКоординатами.value(НомерРаздела(tag))) return;
    const bool egrn = ФорматЕГРН;
    ГраницыЗоныДокумента walked;
    if (!given) walked = НайтиГраницыЗоны(doc, egrn);
    // walked stays default-built when the caller passed its own found.
    const ГраницыЗоныДокумента& found = given ? *given : walked;
    if (!found.ЕстьЧтоВыбрать()) return;
    v.ЕстьГраницаКвартала = bool(found.Квартал);

    // Each box stands for one record: its label and its contours are read inside it.
    СпискиГраницЗон items;
    // A caller's chooser wins when set; otherwise the main window's chooser is used.
    const ОкноВыбораГраницЗон chooser = choose ? choose : ОкноВыбораГраницЗонОкна(window);
    const int result = egrn ? СписокГраницЗонЕГРН(window, found, items, chooser)
                            : СписокГраницЗон(window, found, items, chooser);
    // 2 means cancelled, or nothing ticked (see списки); nothing is read or written then, and copy
    // is left as it was.
    if (result == 2) {
        ВыборГраницОтменен = true;
        return;
    }
    if (chosen) chosen();
    // A new copy is made only when asked and the current copy already holds data; copy then
    // follows the tab.
    if (newCopy && !РазделПуст(window, tag, copy)) {
        НоваяКопияРаздела(window);
        copy = КопияВкладки(window);
    }
    очиститьТочки();

    if (v.ИмпортГраницыКвартала) {
        window.Статус(QStringLiteral("Импорт границы кадастрового квартала..."));
        // The block boundary is found under any of its three spellings, and its label is the block
        // number, falling back to the CadastralBlock spelling.
        читать(КонтурКвартала(found, true), НомерКвартала(found, true), egrn);
    }
    if (!v.СписокЗон.isEmpty() && found.КонтейнерЗон) {
        for (const ПунктГраницЗон& zone : ВыбранныеПункты(v.СписокЗон, items.Зоны)) {
            // Status counts are 1-based positions in the zone list.
            window.Статус(QStringLiteral("Импорт зон ") + QString::number(zone.Позиция + 1));
            if (egrn) {
                for (const КонтурЗаписи& c : КонтурыЗаписиЕГРН(zone.Запись, zone.Подпись))
                    читать(c.Узел, c.Подпись, true);
            } else {
                // Older plans keep one spatial element per zone, read under the zone's caption.
                читать(ПервыйДочерний(zone.Запись, {"Entity_Spatial", "EntitySpatial"}), zone.Подпись, false);
            }
        }
    }
    if (!v.СписокГраниц.isEmpty()) {
        // The block boundary and the zones go into the table before the boundaries.
        if (!ТочкиЧертежа.empty()) {
            ЗаписатьКонтурыВРазделы(window, targets, copy);
            copy = КопияВкладки(window);
            очиститьТочки();
        }
        // Older plans read boundaries only when a Bounds container was found; the register's
        // format always tries.
        if (egrn || found.КонтейнерГраниц) {
            for (const ПунктГраницЗон& bound : ВыбранныеПункты(v.СписокГраниц, items.Границы)) {
                window.Статус(QStringLiteral("Импорт границ субъектов ") +
                              QString::number(bound.Позиция + 1));
                // Each contour carries its own label, e.g. "12(1)" and "12(2)" when a boundary has
                // two.
                const std::vector<КонтурЗаписи> contours =
                    egrn ? КонтурыЗаписиЕГРН(bound.Запись, bound.Подпись)
                         : КонтурыГраницы(bound.Запись, bound.Подпись);
                for (const КонтурЗаписи& c : contours)
                    читать(c.Узел, c.Подпись, egrn);
            }
        }
    }
    // Runs even when no contour was read.
    ЗаписатьКонтурыВРазделы(window, targets, copy);
}

bool РазделПуст(const MainWindowImport& window, const QString& key, int copy) {
    const int rows = ОписаниеПолей.ЧислоСтрок();
    for (int i = 0; i < rows; ++i) {
        if (ОписаниеПолей.Раздел[i] != key) continue;
        // Fields whose tab gives no number are skipped.
        const int r = НомерЗакладки(ОписаниеПолей.Закладка[i]);
        if (r < 0) continue;
        // Field ids step by 1000 per copy: copy 3, field 7 gives 2007.
        const int id = (copy - 1) * 1000 + r;
        const QString& kind = ОписаниеПолей.ТипПоля[r];
        // Ticks and date or time pickers always hold a value.
        if (kind == u"Надпись" || kind == u"Разделитель" || kind == u"ГалочкаДа" || kind == u"ГалочкаНет" ||
            kind == u"Дата" || kind == u"Время")
            continue;
        // A missing table counts as empty.
        if (kind == u"Таблица") {
            if (const FlexGrid* grid = window.таблицаПоля(id); grid && !ТаблицаПустая(grid, 0)) return false;
            continue;
        }
        if (!window.ЗначениеПоля(id).isEmpty()) return false;
    }
    // Also true when no field belongs to the section.
    return true;
}
