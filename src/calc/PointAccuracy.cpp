/*
 * Fills the measurement-points table from the characteristic-points tables of the added
 * "Местоположение" copies, in the order of the main tabs. ТочкиИзмерений asks once, before the
 * first non-empty source. It then appends each new (contour, points) pair one time, with the
 * accuracy formula from ФормулаСКП or the method text in column 3. Optional gap rows separate the
 * sources and their blank rows. ТочностьТочекЧастей only checks whether any parts table holds
 * points.
 */
#include "calc/PointAccuracy.h"

#include "calc/Branches.h"
#include "calc/CalcCommon.h"
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/TabStrip.h"

#include <QSet>
#include <cmath>
#include <optional>
#include <utility>

ФормулаТочности ФормулаСКП(const QString& mtCell, bool shortForm) {
    ФормулаТочности result;
    double mt = ЗначениеЧисла(QString(mtCell).replace(u',', u'.'));
    if (mt == 0) {
        mt = 0.1;
        result.поУмолчанию = true;
    }
    const QString mo = ОкруглитьДесятичное(mt / std::sqrt(2.0), 2, true);
    const QString values = QStringLiteral("<sqrt>(") + mo + QStringLiteral("<2>+") + mo +
                           QStringLiteral("<2>)=") + ОкруглитьДесятичное(mt, 2);
    result.текст =
        shortForm ? QStringLiteral("Mt=") + values : QStringLiteral("Mt=<sqrt>(Mo<2>+M1<2>)=") + values;
    return result;
}

namespace {

// A cell holds a value unless it is blank or "-".
bool задано(const QString& cell) {
    const QString t = cell.trimmed();
    return !t.isEmpty() && t != QStringLiteral("-");
}

// Contour cells "" and "-" stand for the same missing contour.
using КлючТочки = std::pair<QString, QString>;
// A "-" contour and an empty contour with the same points make one key.
КлючТочки ключ(const QString& contour, const QString& points) {
    return {contour == QStringLiteral("-") ? QString() : contour, points};
}

QString подпись(const QString& key) {
    return ОписаниеПолей.Наименование.value(НомерЗакладки(key));
}

} // namespace

bool ТочкиИзмерений(ПолеКоманды& f) {
    Form1& form = f.form;
    FlexGrid* target = ТаблицаПоля(form, f.id);
    if (!target) return true;
    const bool accuracy = f.key == QStringLiteral("ИРТочностьТочек");
    const bool gaps =
        form.ЗначениеПоля(ПолеКоманды::первой(QStringLiteral("СВставитьПустую"))) == QStringLiteral("1");
    const bool shortForm =
        form.ЗначениеПоля(ПолеКоманды::первой(QStringLiteral("Cформула"))) == QStringLiteral("1");
    const QString tag = QStringLiteral("Местоположение");
    const int section = НомерРаздела(tag);
    const int pointsRow = НомерЗакладки(QStringLiteral("МЗТочкиС"));

    // Holds keys already in the target and every key added since, so a rerun or a second source
    // adds no duplicates.
    QSet<КлючТочки> listed;
    const auto запомнитьЦель = [&] {
        listed.clear();
        for (int r = 1; r < target->Rows(); ++r)
            listed.insert(ключ(target->TextMatrix(r, 1), target->TextMatrix(r, 2)));
    };
    int tables = 0;
    bool rowsAdded = false, changed = false;
    std::optional<ДобавлениеСтрок> rows; // after the question, which may clear the table
    for (int t = 1; t <= form.TS1->Count(); ++t) {
        if (form.TS1->Tag(t) != tag) continue;
        const int copy = Form1::НомерЭкземпляраВкладки(form.TS1->Caption(t));
        if (section < 0 || pointsRow < 0 || !ЭкземплярДобавлен(copy, section)) continue;
        const FlexGrid* source = ТаблицаПоля(form, (copy - 1) * 1000 + pointsRow);
        if (!source || ТаблицаПустая(source)) continue;
        // Only the first non-empty source asks the question. changed then records whether the
        // answer cleared a table that had data.
        if (tables++ == 0) {
            const bool hadData = !ТаблицаПустая(target);
            if (!СпроситьПроТаблицу(form, f.id, QStringLiteral("Выбранная таблица не пуста."))) return false;
            changed = hadData && ТаблицаПустая(target);
            target->setRedraw(false);
            rows.emplace(*target);
            запомнитьЦель();
        } else if (!ТаблицаПустая(target) && !СтрокаТаблицыПустая(target, rows->строк() - 1)) {
            rows->добавить();
            rowsAdded = false;
            changed = true;
        }
        bool usedDefault = false;
        rows->резерв(2 * source->Rows()); // a point row, at most one gap after it
        for (int r = 1; r < source->Rows(); ++r) {
            const QString contour = source->TextMatrix(r, 1), points = source->TextMatrix(r, 2);
            // With gaps on, a blank source row adds a gap only after a point added since the last
            // gap, so runs of blank rows give one gap.
            if (!задано(contour) && !задано(points)) {
                if (!gaps) continue;
                if (rowsAdded) {
                    rows->добавить();
                    changed = true;
                }
                rowsAdded = false;
                continue;
            }
            const КлючТочки point = ключ(contour, points);
            if (listed.contains(point)) continue;
            listed.insert(point);
            // A lone data row without a point is filled rather than followed.
            const bool loneEmpty = rows->строк() == 2 && target->TextMatrix(1, 1).isEmpty() &&
                                   target->TextMatrix(1, 2).isEmpty();
            // A new point row comes from ДобавлениеСтрок, unless the lone data row is still empty.
            const int row = loneEmpty ? 1 : rows->добавить();
            target->setTextMatrix(row, 1, contour);
            target->setTextMatrix(row, 2, points);
            if (accuracy) {
                const ФормулаТочности formula = ФормулаСКП(source->TextMatrix(r, 6), shortForm);
                usedDefault = usedDefault || formula.поУмолчанию;
                target->setTextMatrix(row, 3, formula.текст);
            } else {
                target->setTextMatrix(row, 3, QStringLiteral("Геодезический метод"));
            }
            rowsAdded = changed = true;
        }
        if (usedDefault) {
            rows->завершить(); // the message shows the table as it now stands
            target->setRedraw(true);
            dlg::message(
                QStringLiteral("В таблице координат характерных точек в разделе \"") + form.TS1->Caption(t) +
                    QStringLiteral("\" в некоторых строках не указана средняя квадратическая погрешность "
                                   "положения точек, при расчете использовано значение по умолчанию "
                                   "\"0.1\". Введите нужное значение в таблицу и повторите расчет при "
                                   "необходимости."),
                dlg::Buttons::Ok, dlg::Icon::Information);
            target->setRedraw(false);
        }
    }
    if (rows) rows->завершить();
    target->setRedraw(true);
    // No source table held points, so nothing was asked or changed.
    if (tables == 0) {
        dlg::message(QStringLiteral("Сначала заполните таблицу \"") + подпись(QStringLiteral("МЗТочкиС")) +
                         QStringLiteral("\" в разделе \"Местоположение\"."),
                     dlg::Buttons::Ok, dlg::Icon::Information);
        return true;
    }
    ПронумероватьВсеТаблицы();
    if (changed) ОтметитьИзменение(form);
    form.Статус(QStringLiteral("Готово."));
    return true;
}

bool ТочностьТочекЧастей(ПолеКоманды& f) {
    // The parts' points are not carried into the measurements; with no part
    // points at all the user is told where to begin.
    const int partsRow = НомерЗакладки(QStringLiteral("ЧастиА"));
    const int section = НомерРаздела(QStringLiteral("Характеристики"));
    bool anyPoints = false;
    // Stops at the first of copies 1 … 300 whose parts table holds points, and hands over to
    // ОтказатьВРасчете.
    for (int copy = 1; copy <= 300 && !anyPoints && partsRow >= 0 && section >= 0; ++copy) {
        if (!ЭкземплярДобавлен(copy, section)) continue;
        const FlexGrid* parts = ТаблицаПоля(f.form, (copy - 1) * 1000 + partsRow);
        anyPoints = parts && !ТаблицаПустая(parts);
    }
    if (anyPoints) {
        ОтказатьВРасчете();
        return true;
    }
    dlg::message(QStringLiteral("Сначала заполните таблицу \"") + подпись(QStringLiteral("ЧастиА")) +
                     QStringLiteral("\"."),
                 dlg::Buttons::Ok, dlg::Icon::Information);
    return true;
}
