/*
 * Turns the parts' location table ЧастиП into a readable text and adds plan-file rows for it.
 * ТекстЧастей asks before replacing a filled field and builds the text with
 * ТекстМестоположенияЧастей. It marks the document changed only when the text differs. ФайлыЧастей
 * gives the target table one row numbered n for each data row n of ЧастиП that is not already
 * listed there.
 */
#include "calc/PartsLocation.h"

#include "calc/Branches.h"
#include "calc/CalcCommon.h"
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "definitions/Definitions.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

namespace {

const QString ПереводСтроки = QStringLiteral("\r\n");

bool пустая(const QStringList& row) {
    for (const QString& cell : row)
        if (!cell.isEmpty()) return false;
    return true;
}

QList<QStringList> строкиТаблицы(const FlexGrid& grid) {
    return ТекстыСтрок(&grid, 0, 1);
}

QString подпись(const QString& key) {
    return ОписаниеПолей.Наименование.value(НомерЗакладки(key));
}

QString сначалаЗаполните(const QString& key) {
    return QStringLiteral("Сначала заполните таблицу \"") + подпись(key) + QStringLiteral("\".");
}

} // namespace

// A row opens a new group when its designation differs from the row above, and an empty row above
// also counts as "above". The break before a group is left out only for row 1, so an empty first
// row makes the text start with a line break.
QString ТекстМестоположенияЧастей(const QList<QStringList>& rows, bool version2) {
    QString text;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        if (пустая(row)) continue;
        const QStringList& above = rows[r - 1];
        const auto cell = [&row](int column) { return row.value(column - 1); };
        const bool newGroup = cell(1) != above.value(0);
        if (newGroup) {
            if (r != 1) text += ПереводСтроки;
            text += cell(1);
        }
        if (!version2) {
            if (!cell(4).isEmpty()) text += ПереводСтроки + cell(4);
            if (!cell(5).isEmpty()) text += ПереводСтроки + cell(5);
            continue;
        }
        // In version 2 the floor is written again only on a new group or a new floor. Its kind is
        // shown without its first five characters: "12 - надземный" gives " (надземный)".
        if (newGroup || cell(2) != above.value(1)) {
            if (!cell(2).isEmpty()) text += ПереводСтроки + QStringLiteral("       Этаж № ") + cell(2);
            if (!cell(3).isEmpty()) text += QStringLiteral(" (") + cell(3).mid(5) + u')';
        }
        if (!cell(4).isEmpty()) text += ПереводСтроки + QStringLiteral("              Помещение ") + cell(4);
        if (!cell(5).isEmpty()) text += QStringLiteral(" - ") + cell(5);
    }
    return text;
}

// Returns false only when the user declines to refill the field.
bool ТекстЧастей(ПолеКоманды& f) {
    if (!f.form.ЗначениеПоля(f.id).isEmpty() &&
        dlg::message(QStringLiteral("Поле уже заполнено, заполнить заново?"), dlg::Buttons::YesNo,
                     dlg::Icon::Question) != dlg::Answer::Yes)
        return false;
    const FlexGrid* table = ТаблицаПоля(f.form, f.вКопии(QStringLiteral("ЧастиП")));
    // The typed text stays until there is a table to build the new one from.
    if (!table || ТаблицаПустая(table)) {
        dlg::message(сначалаЗаполните(QStringLiteral("ЧастиП")), dlg::Buttons::Ok, dlg::Icon::Exclamation);
        return true;
    }
    const QString before = f.form.ЗначениеПоля(f.id);
    f.form.УстановитьЗначениеПоля(f.id,
                                  ТекстМестоположенияЧастей(строкиТаблицы(*table), ВерсияДокумента == 2));
    if (f.form.ЗначениеПоля(f.id) != before) ОтметитьИзменение(f.form);
    return true;
}

bool ФайлыЧастей(ПолеКоманды& f) {
    const FlexGrid* location = ТаблицаПоля(f.form, f.вКопии(QStringLiteral("ЧастиП")));
    FlexGrid* target = ТаблицаПоля(f.form, f.id);
    if (!target) return true;
    if (!location || ТаблицаПустая(location)) {
        dlg::message(сначалаЗаполните(QStringLiteral("ЧастиП")), dlg::Buttons::Ok, dlg::Icon::None);
        return true;
    }
    f.form.УбратьКомбо();
    bool added = false;
    // Every data row number of ЧастиП is searched for in column 1 of the target, so numbers
    // already listed are not added twice.
    for (int n = 1; n < location->Rows(); ++n) {
        const QString number = QString::number(n);
        bool listed = false;
        for (int r = 1; r < target->Rows() && !listed; ++r)
            listed = target->TextMatrix(r, 1) == number;
        if (listed) continue;
        target->setTextMatrix(СтрокаДляДобавления(*target), 1, number);
        added = true;
    }
    ПронумероватьВсеТаблицы();
    if (added) ОтметитьИзменение(f.form);
    return true;
}
