/*
 * Gathers what the main window's exchange panel holds of the open document into a ДокументОбмена
 * and hands it, with a status-line callback, to the plain exchange commands. The document is built
 * afresh from Form1's controls on every call, so it always reflects the current field values.
 */
#include "exchange/ExchangeCommands.h"

#include "definitions/Definitions.h"
#include "exchange/SendStatus.h"
#include "mainwindow/Form1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString field(const Form1& form, const char16_t* key) {
    // A key with no row (-1) yields an empty value rather than a failed lookup.
    const int row = НомерЗакладки(QString::fromUtf16(key));
    return row >= 0 ? form.ЗначениеПоля(row) : QString();
}

ДокументОбмена документ(const Form1& form) {
    ДокументОбмена d;
    d.имяФайла = form.TextFile ? form.TextFile->text() : QString();
    const QString all = field(form, u"МПВсеФайлыОдинПуть").trimmed();
    // Only "1", "-1" or "True" in any case count as true; an empty or other value means false.
    d.всеФайлыОдинПуть = all == QLatin1String("1") || all == QLatin1String("-1") ||
                         all.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    d.путьПлана = field(form, u"МППутьПлана");
    d.путьФайлМП = field(form, u"МППутьФайлМП");
    d.путьZip = field(form, u"XMLПутьКФайлуZIP");
    return d;
}

СтрокаСостояния строка(Form1& form) {
    // The callback holds the form by reference, so it must not outlive it.
    return [&form](const QString& text) { form.Статус(text); };
}

} // namespace

void ОткрытьОбмен(Form1& form) {
    ОткрытьОбмен(документ(form), строка(form));
}

void КомандаОбмена(Form1& form, int mode) {
    КомандаОбмена(mode, документ(form), строка(form));
}

void ОбновитьСтатусОтправки(Form1& form) {
    // The sending buttons are disabled on every refresh, before the status is computed.
    if (form.btnSend) form.btnSend->setEnabled(false);
    if (form.btnRefresh) form.btnRefresh->setEnabled(false);
    const ДокументОбмена d = документ(form);
    const СтатусОтправкиИтог s = СтатусОтправки(ПолныйПутьФайла(d.имяФайла, d));
    if (form.status) form.status->setText(s.текст);
    // The counter's text and its bold weight both come from the same status result.
    if (form.lblSendUpd) {
        form.lblSendUpd->setText(s.счетчик());
        QFont font = form.lblSendUpd->font();
        font.setBold(s.жирный());
        form.lblSendUpd->setFont(font);
    }
}
