/*
 * Implements КонтекстРасчета over the form's fields. A field id joins a copy and a definition row
 * as (copy - 1) * 1000 + row. Reads go through ЗначениеПоля, and writes go through
 * УстановитьЗначениеПоля only for fields of the derived types. Small helpers join texts and strip
 * list codes.
 */
#include "calc/PassContext.h"

#include "core/DocumentState.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/FieldsInternal.h"
#include "mainwindow/Form1.h"
#include "platform/FlexGrid.h"
#include "platform/TabStrip.h"

#include <QSignalBlocker>

КонтекстРасчета::КонтекстРасчета(Form1& f, bool onlyEngineer, bool forXml, int xmlVersion)
    : form(f), толькоКИ(onlyEngineer), дляXML(forXml), версияXML(xmlVersion), V(ВерсияДокумента) {}

// Definition row 42 in copy 3 gives 2042. A copy outside 1 … МаксЭкземпляров, or an unknown key,
// gives -1.
int КонтекстРасчета::id(const QString& key, int copy) {
    const int row = НомерЗакладки(key);
    if (row < 0 || copy < 1 || copy > МаксЭкземпляров) return -1;
    return (copy - 1) * 1000 + row;
}

QString КонтекстРасчета::сырое(const QString& key, int copy) const {
    const int i = id(key, copy);
    return i < 0 ? QString() : form.ЗначениеПоля(i);
}

QString КонтекстРасчета::значение(const QString& key, int copy) const {
    return Очищенное(сырое(key, copy));
}

bool КонтекстРасчета::отмечено(const QString& key, int copy) const {
    // Only the exact raw text "1" counts as checked.
    return сырое(key, copy) == QStringLiteral("1");
}

void КонтекстРасчета::записать(const QString& key, int copy, const QString& value) {
    const int i = id(key, copy);
    if (i < 0) return;
    // i % 1000 recovers the definition row from the id.
    const QString type = ОписаниеПолей.ТипПоля.value(i % 1000);
    if (type != QStringLiteral("Расчет") && type != QStringLiteral("ТекстН")) return;
    // The program's own write: no change handler runs, so the document stays as modified as it was.
    поля::ПодъемЗагрузки loading;
    // Signals of the control are blocked only while this call runs.
    const QSignalBlocker quiet(form.Элемент(i, 0).control);
    form.УстановитьЗначениеПоля(i, value);
}

FlexGrid* КонтекстРасчета::таблица(const QString& key, int copy) const {
    const int i = id(key, copy);
    if (i < 0 || ОписаниеПолей.ТипПоля.value(i % 1000) != QStringLiteral("Таблица")) return nullptr;
    // Gives nullptr when the control is not a FlexGrid.
    return qobject_cast<FlexGrid*>(form.Элемент(i, 0).control);
}

QList<int> КонтекстРасчета::копии(const QString& sectionKey) {
    QList<int> r;
    const int s = НомерРаздела(sectionKey);
    if (s < 0) return r;
    // Copies come in ascending order.
    for (int c = 1; c <= МаксЭкземпляров; ++c)
        if (ЭкземплярДобавлен(c, s)) r << c;
    return r;
}

QList<int> КонтекстРасчета::копииПоля(const QString& fieldKey) {
    const int row = НомерЗакладки(fieldKey);
    if (row < 0) return {};
    return копии(ОписаниеПолей.Раздел.value(row));
}

QList<int> КонтекстРасчета::копииПоВкладкам(const QString& sectionKey) const {
    QList<int> r;
    const int s = НомерРаздела(sectionKey);
    if (s < 0 || !form.TS1) return r;
    for (int t = 1; t <= form.TS1->Count(); ++t) {
        if (form.TS1->Tag(t) != sectionKey) continue;
        // The copy number is read from the tab caption, and tabs of other sections are skipped.
        const int c = Form1::НомерЭкземпляраВкладки(form.TS1->Caption(t));
        if (c >= 1 && c <= МаксЭкземпляров && ЭкземплярДобавлен(c, s)) r << c;
    }
    return r;
}

// {"a", "", "b"} with ", " gives "a, b".
QString Соединить(const QStringList& parts, const QString& separator) {
    QString out;
    for (const QString& p : parts) {
        if (p.isEmpty()) continue;
        if (!out.isEmpty()) out += separator;
        out += p;
    }
    return out;
}

void Присоединить(QString& text, const QString& part, const QString& separator) {
    if (part.isEmpty()) return;
    if (!text.isEmpty()) text += separator;
    text += part;
}

QString Очищенное(QString text) {
    return ОчиститьЗначение(text, true);
}

QString БезКода(const QString& text) {
    // "12 - abc" gives "abc". A text of exactly five characters also gives "".
    return text.size() < 5 ? QString() : text.mid(5);
}
