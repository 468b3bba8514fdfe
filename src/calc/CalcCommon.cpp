/*
 * Helpers shared by the calculate branches: turning field keys into ids within a copy, the
 * questions asked before a filled field or table is overwritten, picking the row to append to, and
 * marking the document modified. A field id holds the copy in its thousands and the key row in the
 * remainder. Both the key lookups and the caption lookups rely on that.
 */
#include "calc/CalcCommon.h"

#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

int ПолеКоманды::вКопии(const QString& otherKey) const {
    // Example: focused id 2005 (copy 3) and a key at row 12 give 2012; an undefined key gives -1.
    const int row = НомерЗакладки(otherKey);
    return row < 0 ? -1 : base() + row;
}

int ПолеКоманды::первой(const QString& otherKey) {
    return НомерЗакладки(otherKey);
}

void ОтказатьВРасчете() {
    dlg::message(QStringLiteral("К сожалению, расчет для данного реквизита не предусмотрен."),
                 dlg::Buttons::Ok, dlg::Icon::Exclamation);
}

QString БезЛишнихПробелов(QString text) {
    return ОчиститьЗначение(text, false);
}

bool ОчиститьЗаполненноеПоле(Form1& form, int id) {
    // An empty field is used without asking.
    if (БезЛишнихПробелов(form.ЗначениеПоля(id)).isEmpty()) return true;
    // The caption is found by the row part, id % 1000, so every copy of a field shows the same
    // caption.
    const QString caption = ОписаниеПолей.Наименование.value(id % 1000);
    const auto answer =
        dlg::message(QStringLiteral("Поле \"") + caption + QStringLiteral("\" уже заполнено. Очистить поле?"),
                     dlg::Buttons::OkCancel, dlg::Icon::Exclamation);
    if (answer != dlg::Answer::Ok) return false;
    form.УстановитьЗначениеПоля(id, QString());
    return true;
}

bool СпроситьПроТаблицу(Form1& form, int id, const QString& firstSentence) {
    FlexGrid* grid = ТаблицаПоля(form, id);
    if (!grid || ТаблицаПустая(grid)) return true;
    const QString first = firstSentence.isEmpty()
                              ? QStringLiteral("Таблица \"") + ОписаниеПолей.Наименование.value(id % 1000) +
                                    QStringLiteral("\" не пуста.")
                              : firstSentence;
    const auto answer =
        dlg::message(first + QStringLiteral(" Очистить таблицу? - \"Да\", добавить новые строки - "
                                            "\"Нет\", отменить расчет - \"Отмена\"."),
                     dlg::Buttons::YesNoCancel, dlg::Icon::Exclamation);
    // Closing the dialog without a choice (None) counts as a cancel.
    if (answer == dlg::Answer::Cancel || answer == dlg::Answer::None) return false;
    if (answer == dlg::Answer::Yes) {
        form.ОчиститьТаблицу(grid);
        ДокументИзменен = true;
    }
    return true;
}

int СтрокаДляДобавления(FlexGrid& grid) {
    const int last = grid.Rows() - 1;
    // Row 0 is the header, so an empty last row is reused only when it is a data row.
    if (last >= 1 && СтрокаТаблицыПустая(&grid, last)) return last;
    grid.setRows(grid.Rows() + 1);
    return grid.Rows() - 1;
}

void ОтметитьИзменение(Form1& form) {
    ДокументИзменен = true;
    form.ЗаголовокОкна();
}

FlexGrid* ТаблицаПоля(const Form1& form, int id) {
    if (id < 0) return nullptr;
    return qobject_cast<FlexGrid*>(form.Элемент(id, 0).control);
}
