/*
 * Runs the checks of a sub-record save in stages that share state: ПервыйПроход sets
 * run.электронные and c.представительПуст, which ПроверитьПоляСохранения (through ПроверитьПоле)
 * and ПроверитьСогласованность then read, so it must run first. Each stage returns an ИтогЭтапа,
 * and when it stops the save it leaves a status text in run.статус. Findings go to the
 * ПротоколПроверки passed in. The error and warning summaries are built from the global protocol
 * counters and appended straight to the saving protocol file. Some questions are asked only when
 * the editor was opened from the main window.
 */
#include "subrecord/SaveChecks.h"

#include "core/Protocol.h"
#include "core/Text.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"

namespace {

// Prefix of print-only field names: the first pass treats such fields as print fields outside
// StatementGKN, and the field checks skip them.
const QString kNotXml = QStringLiteral("NotXML_");
// Shared warnings line; %1 takes ЧислоПредупрежденийПротокола, and both summaries append it.
const QString kWarningsLine = QStringLiteral(
    "Предупреждений: %1. Предупреждения не являются ошибками, они выдаются, если есть сомнения "
    "(несоответствия) в правильности введенной информации. Если Вы уверены, что информация введена "
    "верно, то предупреждения можно игнорировать.");

// Compares through QStringView, so no temporary QString is built for the literal.
bool is(const QString& a, const char16_t* b) {
    return a == QStringView(b);
}

// Field kinds whose value the checks read as a text.
bool textKind(const QString& kind) {
    // Таблица is listed so that table rows reach the field checks and the representative test,
    // which read them cell by cell.
    static const QStringList kinds = {"Текст", "Комбо",     "Таблица", "ТекстДата", "Обзор", "Шрифт",
                                      "Цвет",  "Исправить", "ТекстН",  "Расчет",    "Выбор", "Пароль"};
    return kinds.contains(kind);
}

QString cleaned(QString v, bool dashToEmpty) {
    return ОчиститьЗначение(v, dashToEmpty);
}

// Writes summary lines straight to the saving protocol file through the cp1251 helper, not through
// a ПротоколПроверки.
void appendSummary(const QString& lines) {
    cp1251::appendText(protocolPath(ProtocolSaving), lines, false);
}

// Whether the field holds electronic data as the first pass counts it.
bool electronic(ПоляПодзаписи& f, int id, int r, const QString& kindKey) {
    const ОпределенияПодзаписи& d = f.определения();
    const QString kind = d.sEM.value(r), name = d.sIM.value(r);
    // A request field counts as empty while it is locked, whatever it shows.
    const bool locked = ЗаблокированноеПолеЗапроса(name) && f.заблокировано(id);
    static const QStringList texts = {"Текст",  "ТекстДата", "Шрифт", "Цвет",  "ТекстН",
                                      "Расчет", "Комбо",     "Выбор", "Пароль"};
    if (texts.contains(kind)) {
        // Text-like kinds are cleaned first, and a lone "-" still counts as empty.
        const QString v = cleaned(f.значение(id), false);
        return !locked && !v.isEmpty() && v != QStringLiteral("-");
    }
    // Browse and correction values are judged raw, without cleaning.
    if (is(kind, u"Обзор") || is(kind, u"Исправить")) {
        const QString v = f.значение(id);
        return !locked && !v.isEmpty() && v != QStringLiteral("-");
    }
    // In the Uncompleted section a yes box counts only when its value is "1".
    if (is(kind, u"ГалочкаДа") && kindKey == QStringLiteral("Uncompleted"))
        return f.значение(id) == QStringLiteral("1");
    // Dates and the other boxes count whatever their value, unless the name contains XMLTextNode.
    if (is(kind, u"Дата") || is(kind, u"ГалочкаДа") || is(kind, u"ГалочкаНет"))
        return !name.contains(QStringLiteral("XMLTextNode"));
    if (is(kind, u"Таблица")) {
        // A missing or disabled grid counts as empty; row 0 and column 0 are skipped, so a 3x3
        // grid checks cells (1,1) to (2,2).
        СеткаПоля* g = f.сетка(id);
        if (!g || !g->enabled()) return false;
        for (int i = 1; i < g->Rows(); ++i)
            for (int j = 1; j < g->Cols(); ++j)
                if (const QString t = g->TextMatrix(i, j); !t.isEmpty() && t != QStringLiteral("-"))
                    return true;
    }
    // Any other kind, and a table with no filled body cell, gives false.
    return false;
}

} // namespace

ИтогЭтапа ПервыйПроход(ПоляПодзаписи& f, ХодПроверок& run, УсловияПроверки& c) {
    const ОпределенияПодзаписи& d = f.определения();
    // Only the first section key selects the special cases (StatementGKN, Uncompleted, Declarant).
    const QString kindKey = d.КлючиРазделовM.value(0);
    // Reset on each call; once true it stays true and no further field is tested.
    run.электронные = false;
    // -1 means no print field seen, -2 some print field filled, otherwise the id of the first
    // empty one. Example: empty field 5 then a filled field gives 5, then -2, so no placeholder is
    // written.
    int printStatus = -1;
    bool emptyPrint = false;
    for (int r = 0; r < d.ЧислоСтрок(); ++r) {
        const QString kind = d.sEM.value(r), name = d.sIM.value(r);
        if (is(kind, u"Разделитель")) continue;
        // The lambda cannot break КаждоеПолеСтроки, so stop makes the remaining ids return at once
        // and is checked after the row.
        bool stop = false;
        КаждоеПолеСтроки(f, r, [&](int id) {
            if (stop || !f.естьЭлемент(id)) return;
            if (name.startsWith(kNotXml) && kindKey != QStringLiteral("StatementGKN")) {
                const QString v = cleaned(f.значение(id), false);
                if (!v.isEmpty() && v != QStringLiteral("-"))
                    printStatus = -2;
                else if (!emptyPrint) {
                    // Asked only for the first empty print field and only for the main-window
                    // parent; No ends the pass with Стоп.
                    if (run.главноеРодитель &&
                        dlg::message(
                            QStringLiteral("Не заполнено обязательное поле для печатного документа \"") +
                                d.sCM.value(r) + QStringLiteral("\". Продолжить сохранение?"),
                            dlg::Buttons::YesNo, dlg::Icon::Question) == dlg::Answer::No) {
                        stop = true;
                        return;
                    }
                    if (printStatus != -2) printStatus = id;
                    emptyPrint = true;
                }
                return;
            }
            // In StatementGKN, prefixed fields reach this test like any other field.
            if (run.электронные || name.isEmpty() ||
                !ПолеУчаствует(kindKey, d.НовыйЗаявительM, run.видЗаявителя, name))
                return;
            run.электронные = electronic(f, id, r, kindKey);
        });
        if (stop) {
            run.статус = QStringLiteral("Сохранение не выполнено.");
            return ИтогЭтапа::Стоп;
        }
    }
    // Print data without electronic data: from another editor it stops the save, from the main
    // window it asks, and for any other parent the save goes on.
    if (printStatus == -2 && !run.электронные) {
        if (run.редакторРодитель) {
            dlg::message(QStringLiteral(
                             "Не удалось сохранить документ, так как не заполнены сведения для электронного "
                             "документа."),
                         dlg::Buttons::Ok, dlg::Icon::Exclamation);
            run.статус = QStringLiteral("Сохранение не выполнено.");
            return ИтогЭтапа::Стоп;
        }
        if (run.главноеРодитель &&
            dlg::message(
                QStringLiteral("Не заполнены сведения для электронного документа. Продолжить сохранение?"),
                dlg::Buttons::OkCancel, dlg::Icon::Question) == dlg::Answer::Cancel) {
            run.статус = QStringLiteral("Сохранение не выполнено.");
            return ИтогЭтапа::Стоп;
        }
    }
    // The first empty print field receives the placeholder text only when no print field was
    // filled and electronic data exist.
    if (printStatus >= 0 && emptyPrint && run.электронные)
        f.задать(printStatus, QStringLiteral("добавлены сведения"));

    // Stays true unless electronic data exist in a Declarant section of an older declarant and
    // some Agent field of a text kind holds a value; the row loop ends at the first value found.
    c.представительПуст = true;
    if (run.электронные && kindKey == QStringLiteral("Declarant") && !d.НовыйЗаявительM)
        for (int r = 0; r < d.ЧислоСтрок() && c.представительПуст; ++r) {
            const QString kind = d.sEM.value(r);
            if (!textKind(kind) || !d.sIM.value(r).contains(QStringLiteral("Agent"))) continue;
            КаждоеПолеСтроки(f, r, [&](int id) {
                if (!c.представительПуст) return;
                if (is(kind, u"Таблица")) {
                    // A table counts when any body cell is non-empty after cleaning with
                    // dashToEmpty set.
                    if (СеткаПоля* g = f.сетка(id))
                        for (int i = 1; i < g->Rows(); ++i)
                            for (int j = 1; j < g->Cols(); ++j)
                                if (!cleaned(g->TextMatrix(i, j), true).isEmpty())
                                    c.представительПуст = false;
                    return;
                }
                // Browse and correction values are taken raw; the others are cleaned with
                // dashToEmpty set.
                const QString v = is(kind, u"Обзор") || is(kind, u"Исправить")
                                      ? f.значение(id)
                                      : cleaned(f.значение(id), true);
                if (!v.isEmpty()) c.представительПуст = false;
            });
        }
    return ИтогЭтапа::Дальше;
}

ИтогЭтапа ПроверитьПоляСохранения(ПоляПодзаписи& f, ОпределенияПодзаписи& d, ХодПроверок& run,
                                  const УсловияПроверки& c, ПротоколПроверки& out) {
    const QString kindKey = d.КлючиРазделовM.value(0);
    for (int r = 0; r < d.ЧислоСтрок(); ++r) {
        const QString name = d.sIM.value(r);
        // Rows without a name, print-only rows, non-text kinds and rows that ПолеУчаствует leaves
        // out for this declarant kind are not checked.
        if (name.isEmpty() || name.startsWith(kNotXml) || !textKind(d.sEM.value(r)) ||
            !ПолеУчаствует(kindKey, d.НовыйЗаявительM, run.видЗаявителя, name))
            continue;
        bool stop = false;
        КаждоеПолеСтроки(f, r, [&](int id) {
            // Locked request fields are skipped, as in the first pass.
            if (stop || !f.естьЭлемент(id) || (ЗаблокированноеПолеЗапроса(name) && f.заблокировано(id)))
                return;
            // A filled folder field asks once per copy; No returns СтопКакЕсть, which leaves the
            // close request as it was and sets no status.
            if (name == QStringLiteral("Requests_GZK_Realty/ReqRegFolder") &&
                !cleaned(f.значение(id), true).isEmpty() &&
                dlg::message(QStringLiteral("Поле \"") + d.sCM.value(r) +
                                 QStringLiteral(
                                     "\" заполнено. В этом случае сформируется заявление о представлении "
                                     "дополнительных документов на кадастровый учет. Продолжить сохранение?"),
                             dlg::Buttons::YesNo, dlg::Icon::Question) == dlg::Answer::No) {
                stop = true;
                return;
            }
            // Findings go to out; the summary below reads ЧислоОшибокПротокола and
            // ЧислоПредупрежденийПротокола.
            ПроверитьПоле(f, d, id, c, out);
        });
        if (stop) return ИтогЭтапа::СтопКакЕсть;
    }
    // With no errors the save goes on, and warnings found here are left for
    // ПроверитьСогласованность to summarise.
    if (ЧислоОшибокПротокола <= 0) return ИтогЭтапа::Дальше;
    QString lines =
        QStringLiteral("\r\nОшибок: ") + QString::number(ЧислоОшибокПротокола) +
        QStringLiteral(". При сохранении обнаружены ошибки, рекомендуется исправить ошибки, то есть "
                       "заполнить или изменить информацию и повторить сохранение.\r\n");
    if (ЧислоПредупрежденийПротокола > 0)
        lines += kWarningsLine.arg(ЧислоПредупрежденийПротокола) + QStringLiteral("\r\n");
    appendSummary(lines);
    // Either answer stops the save; only OK also opens the protocol.
    if (dlg::message(QStringLiteral(
                         "При сохранении в введенных данных обнаружены критические ошибки. \"ОК\" - открыть "
                         "протокол ошибок."),
                     dlg::Buttons::OkCancel, dlg::Icon::Question) == dlg::Answer::Ok)
        showProtocol(ProtocolSaving);
    run.статус = QStringLiteral("Сохранение не выполнено. Обнаружены ошибки.");
    return ИтогЭтапа::Стоп;
}

ИтогЭтапа ПроверитьСогласованность(ПоляПодзаписи& f, ХодПроверок& run, ПротоколПроверки& out) {
    const ОпределенияПодзаписи& d = f.определения();
    const QString kindKey = d.КлючиРазделовM.value(0);
    // The row index from НомерЗакладки also serves as the element id; an unknown name or a missing
    // element gives an empty text.
    auto text = [&](const QString& name) {
        const int r = d.НомерЗакладки(name);
        return r >= 0 && f.естьЭлемент(r) ? cleaned(f.значение(r), false) : QString();
    };
    auto caption = [&](const QString& name) { return d.sCM.value(d.НомерЗакладки(name)); };
    // Element 1 is taken as the print text, and row 1's caption names it in the warnings.
    const QString print = f.естьЭлемент(1) ? cleaned(f.значение(1), false) : QString();
    const QString printCaption = d.sCM.value(1);
    // Containment, not equality: an empty print text never matches, while an empty electronic text
    // matches any non-empty print text. Example: print "a b" with electronic "" gives no warning.
    auto contains = [&](const QString& value) { return !print.isEmpty() && print.contains(value); };
    // The second argument true files the finding as a warning that names the print field, the
    // current section and the electronic field or fields.
    auto warn = [&](const QString& middle, const QString& electronicCaption, const QString& tail) {
        out.запись(QStringLiteral("Возможно, некорректно заполнено поле \"") + printCaption +
                       QStringLiteral("\" в разделе \"") + КлючТекущегоРаздела +
                       QStringLiteral("\". Значение реквизита печатного документа \"") + printCaption +
                       middle + electronicCaption + tail,
                   true);
    };
    const QString m1 =
        QStringLiteral("\" отличается от сведений, внесенных в поле электронного документа \"");
    if (run.электронные &&
        (kindKey == QStringLiteral("GroupSnils") || kindKey == QStringLiteral("GroupSnils06"))) {
        // The XMLTextNode switch decides what the print text must contain: the SNILS when it is
        // set, otherwise both the address and the document texts.
        const int sw = d.НомерЗакладки(QStringLiteral("GroupSnils/XMLTextNode"));
        if (sw >= 0 && ЛогическоеЗначение(f.значение(sw))) {
            if (!contains(text(QStringLiteral("GroupSnils/SNILS"))))
                warn(m1, caption(QStringLiteral("GroupSnils/SNILS")),
                     QStringLiteral(
                         "\". Сведения о СНИЛС для печатного и электронного документов должны совпадать"));
        } else if (!contains(text(QStringLiteral("GroupSnils/Address/XMLText"))) ||
                   !contains(text(QStringLiteral("GroupSnils/Document/XMLText"))))
            warn(QStringLiteral("\" отличается от сведений, внесенных в поля электронного документа \""),
                 caption(QStringLiteral("GroupSnils/Address/XMLText")) + QStringLiteral("\" и \"") +
                     caption(QStringLiteral("GroupSnils/Document/XMLText")),
                 QStringLiteral(
                     "\". Сведения об адресе и документе заказчика для печатного и электронного документов "
                     "должны совпадать"));
    } else if (run.электронные && kindKey == QStringLiteral("InputData/Documents/Document") &&
               run.главноеРодитель && d.sIM.value(1) == QStringLiteral("NotXML_ИДокНаим")) {
        // Document names are compared exactly, and only for the main-window parent when row 1 is
        // named NotXML_ИДокНаим.
        if (print != text(QStringLiteral("InputData/Documents/Document/Name")))
            warn(m1, caption(QStringLiteral("InputData/Documents/Document/Name")),
                 QStringLiteral(
                     "\". Сведения о наименовании для печатного и электронного документов должны совпадать"));
    }
    // The counter also holds any warnings left by the field checks.
    if (ЧислоПредупрежденийПротокола <= 0) return ИтогЭтапа::Дальше;
    appendSummary(QStringLiteral("\r\n") + kWarningsLine.arg(ЧислоПредупрежденийПротокола) +
                  QStringLiteral("\r\n"));
    const dlg::Answer answer = dlg::message(
        QStringLiteral(
            "При сохранении в введенных данных сформированы предупреждения. Предупреждения не являются "
            "ошибками, они выдаются, если есть сомнения (несоответствия) в правильности введенной "
            "информации. \"ОК\" - не сохранять и открыть протокол ошибок, \"Отмена\" - продолжить "
            "сохранение."),
        dlg::Buttons::OkCancel, dlg::Icon::Question);
    // The protocol opens whatever the answer; OK stops the save and Cancel lets it go on.
    showProtocol(ProtocolSaving);
    if (answer == dlg::Answer::Ok) {
        run.статус = QStringLiteral("Сохранение отменено.Сформированы предупреждения.");
        return ИтогЭтапа::Стоп;
    }
    return ИтогЭтапа::Дальше;
}
