/*
 * Reads and extends the engineers list file. РазобратьСписокКИ turns the file's lines into chooser
 * entries, and ЗаполнитьСписокКИ loads them into the КИВыбрать combo box and into Form1::ЗаписиКИ
 * in the same order, so an entry's index finds its full line. ЗаписатьКИВФайл joins the title
 * page's engineer fields into one line, checks it against the file, puts it in front of the
 * existing text and refills the chooser.
 */
#include "content/Engineers.h"

#include "core/DocumentState.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/Form1.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"

#include <QComboBox>
#include <QDir>
#include <QSignalBlocker>

namespace {
const QString kEnter = QStringLiteral("<ENTER>");
const QString kCrLf = QStringLiteral("\r\n");

// CRLF is collapsed before splitting, so no "\r" is left at the end of a line; a lone "\r" stays
// inside its line.
QStringList splitAnyLineEnd(const QString& text) {
    QString t = text;
    t.replace(kCrLf, QStringLiteral("\n"));
    return t.split(u'\n');
}
} // namespace

QString ФайлСпискаКИ() {
    return QDir(ПапкаПрограммы()).filePath(QStringLiteral("cadastral.txt"));
}

QString ТекстИнженера(const QStringList& values) {
    // Example: {"Иванов","Иван","Иванович","123"} gives "Иванов Иван Иванович (123)". With a
    // fourth value of "-" no parentheses are added, and with only two values nothing is trimmed.
    if (values.size() < 2) return QString();
    QString text = values[0] + u' ' + values[1];
    if (values.size() >= 3) text = ОбрезатьПробелы(text + u' ' + values[2]);
    if (values.size() >= 4 && !values[3].isEmpty() && values[3] != QStringLiteral("-"))
        text += QStringLiteral(" (") + values[3] + u')';
    return text;
}

QList<ИнженерСписка> РазобратьСписокКИ(QString content) {
    QList<ИнженерСписка> result;
    ОчиститьЗначение(content, false);
    if (content.isEmpty()) return result;
    for (QString line : splitAnyLineEnd(content)) {
        // "<ENTER>" is restored before the blank test, so a line holding only markers and TABs is
        // skipped as well.
        line.replace(kEnter, kCrLf);
        QString probe = line;
        probe.remove(u'\t');
        probe.remove(u'\r');
        probe.remove(u'\n');
        if (ОчиститьЗначение(probe, false).isEmpty()) continue;
        const QStringList values = line.split(u'\t');
        const QString text = ТекстИнженера(values);
        if (!text.isEmpty()) result.append({text, line});
    }
    return result;
}

void ЗаполнитьСписокКИ(Form1& form) {
    // Version 2 returns before ЗаписиКИ is cleared, so it keeps whatever it held.
    if (ВерсияДокумента == 2) return;
    form.ЗаписиКИ.clear();
    const int row = НомерЗакладки(QStringLiteral("КИВыбрать"));
    auto* combo = row < 0 ? nullptr : qobject_cast<QComboBox*>(form.Элемент(row, 0).control);
    if (!combo) return;
    const QString path = ФайлСпискаКИ();
    const textfile::Read content = textfile::read(path);
    if (!content.exists || !content.ok()) return;
    // The combo box emits no change signals while it is cleared and refilled.
    const QSignalBlocker block(combo);
    combo->clear();
    for (const ИнженерСписка& e : РазобратьСписокКИ(content.text)) {
        combo->addItem(e.текст);
        form.ЗаписиКИ.append(e.строка);
    }
    // No entry is left selected and the edit text is emptied, so loading the list never picks an
    // engineer.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

ИтогЗаписиКИ ЗаписатьКИВФайл(Form1& form, QString* error) {
    if (ВерсияДокумента == 2) return ИтогЗаписиКИ::НеДляВерсии;
    const int first = НомерЗакладки(QStringLiteral("КИФФам"));
    const int last = НомерЗакладки(QStringLiteral("КИДатаРеестра"));
    if (first < 0 || last < first) return ИтогЗаписиКИ::НетЗначения;
    QString record;
    for (int r = first; r <= last; ++r) {
        // A TAB inside a value would split it on reading: it is kept as a blank.
        QString value = ОбрезатьПробелы(form.ЗначениеПоля(r)).replace(u'\t', u' ');
        const bool required = r < ОписаниеПолей.ОбязательностьXML.size() &&
                              ОписаниеПолей.ОбязательностьXML[r] == QStringLiteral("1");
        // The first required field that is empty ends the write before the file is read.
        if ((value.isEmpty() || value == QStringLiteral("-")) && required) return ИтогЗаписиКИ::НетЗначения;
        if (r > first) record += u'\t';
        record += value;
    }
    ОчиститьЗначение(record, false);
    if (QString(record).remove(u'\t').isEmpty()) return ИтогЗаписиКИ::НетЗначения;
    // CRLF is replaced first so that one line break becomes one marker and not two.
    record.replace(kCrLf, kEnter);
    record.replace(u'\n', kEnter);
    record.replace(u'\r', kEnter);

    const QString path = ФайлСпискаКИ();
    const textfile::Read read = textfile::read(path);
    if (!read.ok()) {
        if (error) *error = read.error;
        return ИтогЗаписиКИ::НеЗаписан;
    }
    const QString& content = read.text;
    // Present means a whole line of the file is this record.
    if (!content.isEmpty() && splitAnyLineEnd(content).contains(record)) return ИтогЗаписиКИ::УжеЕсть;
    const QString text = content.isEmpty() ? record : record + kCrLf + content;
    // Written back in the encoding it was read in; a new list as the program always wrote it.
    const bool written = textfile::write(path, text, read.encoding, {}, error);
    ЗаполнитьСписокКИ(form);
    return written ? ИтогЗаписиКИ::Добавлен : ИтогЗаписиКИ::НеЗаписан;
}
