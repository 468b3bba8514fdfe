/*
 * Tests whether a section copy already holds entered data, and asks once per import what to do
 * about filled copies.
 */
#include "import/extracts/SectionServices.h"
#include "platform/Dialogs.h"

#include "core/GridHelpers.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/MainWindowImport.h"

#include <QDateTime>

bool РазделЗаполнен(const MainWindowImport& window, const QString& caption, const QString& key) {
    // The copy comes from the caption's digits, with 0 read as 1, as for tab copies elsewhere.
    int copy = int(ЦелоеОграниченное(ЧислоИзЦифр(caption), 0, 1000000));
    if (copy == 0) copy = 1;
    const int rows = ОписаниеПолей.ЧислоСтрок();
    for (int i = 0; i < rows; ++i) {
        if (ОписаниеПолей.Раздел[i] != key) continue;
        const int r = НомерЗакладки(ОписаниеПолей.Закладка[i]);
        if (r < 0) continue;
        // Field ids are offset by 1000 per copy: the first field row of copy 2 with tab 5 has id
        // 1005.
        const int id = (copy - 1) * 1000 + r;
        const QString& kind = ОписаниеПолей.ТипПоля[r];
        if (kind == u"Надпись" || kind == u"Разделитель" || kind == u"ГалочкаДа" || kind == u"ГалочкаНет")
            continue;
        if (kind == u"Таблица") {
            if (const FlexGrid* grid = window.таблицаПоля(id); grid && !ТаблицаПустая(grid, 0)) return true;
            continue;
        }
        const QString value = window.ЗначениеПоля(id);
        if (value.isEmpty()) continue;
        // A date equal to today, or a time equal to the current second, does not count as entered.
        if (kind == u"Дата") {
            if (value != QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))) return true;
        } else if (kind == u"Время") {
            if (value != QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))) return true;
        } else {
            return true;
        }
    }
    return false;
}

bool СпроситьОЗаполненных(ОтветОЗаполненных& answer, const QString& question) {
    // Once answered, later filled copies reuse the answer without showing the window again.
    if (answer != ОтветОЗаполненных::НеСпрошено) return true;
    const dlg::Answer a = dlg::message(question, dlg::Buttons::YesNoCancel, dlg::Icon::Question);
    if (a == dlg::Answer::Yes)
        answer = ОтветОЗаполненных::Очистить;
    else if (a == dlg::Answer::No)
        answer = ОтветОЗаполненных::Оставить;
    else
        return false;
    return true;
}
