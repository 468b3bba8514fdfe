// The commands of field editing in the main window: the editing command of
// compound values, copy and paste, the side buttons of fields with their file,
// folder, template, font and colour choices, the XML editor command, the
// settings path fields, the governed field ranges, the column widths of the
// tables and the buttons of the exchange panel.
#include "mainwindow/Form1.h"

#include "content/CopyFromDocument.h"
#include "core/Choosers.h"
#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "core/Files.h"
#include "core/FontSymbol.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "core/UserPaths.h"
#include "definitions/Definitions.h"
#include "geometry/StyleCell.h"
#include "mainwindow/Copies.h"
#include "mainwindow/FieldRules.h"
#include "mainwindow/FieldWindows.h"
#include "mainwindow/FieldsInternal.h"
#include "platform/DatePicker.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/FlexGrid.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/StatusBarEx.h"
#include "platform/TabStrip.h"
#include "platform/ToolBarEx.h"
#include "platform/Twips.h"
#include "schema/frmEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <cmath>

using namespace поля;

namespace {

// Status-bar texts shared by the copy, paste and file-choice commands below. kNoFile is also
// passed twice to ПринятьВыбранныйФайл, for two of its messages.
const QString kCopied = QStringLiteral("Копирование в буфер обмена выполнено.");
const QString kNotCopied = QStringLiteral("Копирование в буфер обмена не выполнено.");
const QString kPasted = QStringLiteral("Вставка успешно выполнена.");
const QString kNotPasted = QStringLiteral("Вставка не выполнена.");
const QString kNoFile = QStringLiteral("Файл не выбран.");

// These field kinds open the address window instead of a subrecord. Редактирование gives
// LocationZon mode 2 and the other two mode 1. In a table cell, LocationNP also opens the address
// window, with mode 4.
bool адресныйВид(const QString& kind) {
    return kind == QStringLiteral("Location") || kind == QStringLiteral("LocationZon") ||
           kind == QStringLiteral("tAddressInpFull");
}

// Every "editing not provided" refusal in Редактирование goes through this one-button exclamation
// message.
void предупреждение(const QString& text) {
    dlg::message(text, dlg::Buttons::Ok, dlg::Icon::Exclamation);
}

// Returns the selection of whichever of the three text widgets w is. Any other widget, or null,
// gives an empty string, and КопироватьВБуфер reports that as "not copied". A combo box without a
// line edit also gives empty.
QString выделенныйТекст(QWidget* w) {
    if (auto* line = qobject_cast<QLineEdit*>(w)) return line->selectedText();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->lineEdit() ? combo->lineEdit()->selectedText() : QString();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        QString s = memo->textCursor().selectedText();
        s.replace(QChar(0x2029), QStringLiteral("\r\n")); // the text cursor's paragraph separator
        return s;
    }
    return QString();
}

// Inserts at the caret of a text box, over its selection. True when something
// went in or the selection went away; false for a box that takes no typing and
// for an empty text at a caret without selection, which changes nothing.
bool вставитьПриКаретке(QWidget* w, QString text) {
    bool changed = !text.isEmpty();
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        if (line->isReadOnly() || !line->isEnabled()) return false;
        changed = changed || line->hasSelectedText();
        if (changed) line->insert(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (!combo->lineEdit() || !combo->isEnabled()) return false;
        changed = changed || combo->lineEdit()->hasSelectedText();
        if (changed) combo->lineEdit()->insert(text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        if (memo->isReadOnly() || !memo->isEnabled()) return false;
        // Clipboard text with CRLF pairs is reduced to plain LF line ends before it goes into the
        // memo.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QTextCursor c = memo->textCursor();
        changed = changed || c.hasSelection();
        if (changed) {
            c.insertText(text);
            // textCursor() returns a copy, so it is written back to move the widget's own caret
            // past the inserted text.
            memo->setTextCursor(c);
        }
    } else {
        return false;
    }
    // Focus returns to the box whether or not anything changed. Boxes refused above never get it.
    w->setFocus();
    return changed;
}

// A single-line box takes the pasted lines as one line.
QString однойСтрокой(QString text) {
    // CRLF pairs go first so each pair becomes one space, not two: "a\r\nb" gives "a b", while a
    // lone "\n" or "\r" also becomes a single space.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

} // namespace

// ---- the editing command of compound values ----

void Form1::Редактирование(bool itsCopy, bool rj, bool setFocusOnLogin) {
    // owner comes from the window title and is passed as isOwner to every dialog opened by this
    // method.
    QString caption = windowTitle();
    const QString owner = УбратьЗвездочки(caption);
    // Settings mode opens the "Настройки" subrecord with rejim -1 and returns before any field or
    // table is looked at. setFocusOnLogin is used only on this path.
    if (rj) {
        ВызовПодзаписи call;
        call.sRVers = QStringLiteral("Настройки");
        call.rejim = -1;
        call.formname = QStringLiteral("Настройки");
        call.isOwner = owner;
        call.itsCopy = itsCopy;
        call.setFocusOnLogin = setFocusOnLogin;
        показатьПодзапись(*this, call);
        return;
    }
    auto warning = [] {
        предупреждение(
            QStringLiteral("Извините, но для данного показателя редактирование не предусмотрено."));
    };
    // The caption of the selected tab prefixes the dialog titles below; it is empty when there is
    // no TS1.
    const QString tab = TS1 ? TS1->Caption(TS1->SelectedItem()) : QString();
    // The entry the user chose; ПараметрДиалога goes on to carry the address mode.
    const int copyIndex = itsCopy ? ПараметрДиалога : -1;
    // Without itsCopy the field's own value is used. With it, the XML of the chosen plan document
    // is used instead, and an index out of range (including -1) gives an empty start value rather
    // than reading past ДокументыПлана.
    auto stored = [&](const QString& own) {
        if (!itsCopy) return own;
        return copyIndex >= 0 && copyIndex < ДокументыПлана.size() ? ДокументыПлана[copyIndex].XML
                                                                   : QString();
    };

    // Field path: both numbers are set only while КнопкаПоля's editLinked runs this method, and it
    // resets them to -1 afterwards. A field id keeps its description row in the last three digits:
    // id 2015 gives row 15.
    if (НомерПоляТекста >= 0 && НомерПоляXML >= 0) {
        const int xmlRow = НомерПоляXML % 1000;
        // Only a value field of type "Исправить" can be edited here; anything else just warns.
        if (тип(НомерПоляXML) != QStringLiteral("Исправить")) return warning();
        const QString kind = at(ОписаниеПолей.Справочник, xmlRow);
        if (адресныйВид(kind)) {
            ВызовОкнаАдреса call;
            call.исходный = stored(ЗначениеПоля(НомерПоляXML));
            // ПараметрДиалога is given the same mode before the window opens, so the window can
            // read it.
            call.режим = kind == QStringLiteral("LocationZon") ? 2 : 1;
            call.isOwner = owner;
            ПараметрДиалога = call.режим;
            // Cancelling the address window writes nothing. On success the combo is removed first,
            // then the value field and its text field are both written.
            if (!показатьОкноАдреса(*this, call)) return;
            УбратьКомбо();
            УстановитьЗначениеПоля(НомерПоляXML, call.новоеЗначение);
            УстановитьЗначениеПоля(НомерПоляТекста, ОчиститьТекстАдреса(call.новыйТекст));
            return;
        }
        ВызовПодзаписи call;
        // The subrecord kind is worked out from the field kind, the field's current value, the
        // МПЗаявлениеВерсия setting (default "0", read as a logical value) and the document
        // version.
        call.sRVers = ВидПодзаписиПоля(
            kind, ЗначениеПоля(НомерПоляXML),
            ЛогическоеЗначение(settings::get(QStringLiteral("Settings"), QStringLiteral("МПЗаявлениеВерсия"),
                                             QStringLiteral("0"))),
            ВерсияДокумента);
        QString name = tab + QStringLiteral(" - ") + at(ОписаниеПолей.Наименование, xmlRow);
        call.formname = УбратьЗвездочки(name);
        call.qMain = НомерПоляXML;
        call.kMain = НомерПоляТекста;
        call.isOwner = owner;
        call.itsCopy = itsCopy;
        call.индексКопии = copyIndex;
        // РезультатДиалога is cleared before each subrecord opens.
        РезультатДиалога = 0;
        // The combo is removed only when the subrecord reports success; otherwise it stays.
        if (показатьПодзапись(*this, call)) УбратьКомбо();
        return;
    }

    // A compound cell of a table: the first compound column of the table, and
    // the hidden column that keeps the stored value of its row.
    // The row of the table whose cell editor or whose grid itself has the focus.
    QWidget* focused = активныйЭлемент(this);
    // A focused grid counts only when it has a field number. A focused cell editor stands for the
    // grid of АктивнаяТаблица.
    const bool gridFocused = qobject_cast<FlexGrid*>(focused) && ЭлементНомер(focused) >= 0;
    if (!редакторЯчейки(focused) && !gridFocused) return warning();
    const int id = gridFocused ? ЭлементНомер(focused) : АктивнаяТаблица;
    auto* grid = qobject_cast<FlexGrid*>(Элемент(id, 0).control);
    if (!grid) return warning();
    const QString table = ключ(id);
    const int first = НомерНачальныйТаблицы(table, false);
    if (first < 0) return warning();
    const НаборОписанияГраф& g = ОписаниеГраф;
    // The scan stops at the first row of another table, so the column descriptions of one table
    // must follow each other, starting at first. s is the first of them whose editor code is "20".
    int s = -1, v = -1;
    for (int i = first; i < g.ЧислоСтрок() && g.Таблица[i] == table; ++i)
        if (g.Редактор[i] == QStringLiteral("20")) {
            s = i;
            break;
        }
    if (s < 0) return warning();
    const QString column = g.Графа[s];
    for (int i = first; i < g.ЧислоСтрок() && g.Таблица[i] == table; ++i) {
        const QString list = g.Справочник[i];
        // The value column v is the first whose list names column s exactly or as a
        // space-separated word. For column "Адрес", the list "Код Адрес" matches through " Адрес".
        if (list == column || list.contains(column + u' ') || list.contains(u' ' + column)) {
            v = i;
            break;
        }
    }
    if (v < 0) return warning();
    const QString kind = g.Справочник[s];
    const int row = grid->Row();
    if (адресныйВид(kind) || kind == QStringLiteral("LocationNP")) {
        const int valueCol = НомерГрафы(g.Таблица[v], g.Графа[v]);
        const int textCol = НомерГрафы(g.Таблица[s], g.Графа[s]);
        ВызовОкнаАдреса call;
        call.исходный = stored(grid->TextMatrix(row, valueCol));
        // The "<ENTER>" markers are stripped from the stored cell value before the address window
        // sees it.
        call.исходный.remove(QStringLiteral("<ENTER>"));
        // The modes are chosen as follows: LocationNP gives 4, LocationZon gives 2, and Location
        // or tAddressInpFull give 1.
        call.режим = kind == QStringLiteral("LocationNP") ? 4 : kind == QStringLiteral("LocationZon") ? 2 : 1;
        call.isOwner = owner;
        ПараметрДиалога = call.режим;
        if (!показатьОкноАдреса(*this, call)) return;
        УбратьКомбо();
        grid->setTextMatrix(row, valueCol, call.новоеЗначение);
        grid->setTextMatrix(row, textCol, ОчиститьТекстАдреса(call.новыйТекст));
        // Cells written by code raise no event of their own.
        ДокументИзменен = true;
        ЗаголовокОкна();
        return;
    }
    ВызовПодзаписи call;
    call.sRVers = kind;
    // Example title: tab "Раздел", field "Таблица", row 3 and column "Адрес" give "Раздел -
    // Таблица - строка 3 - Адрес".
    QString name = tab + QStringLiteral(" - ") + at(ОписаниеПолей.Наименование, id % 1000) +
                   QStringLiteral(" - строка ") + QString::number(row) + QStringLiteral(" - ") +
                   g.Наименование[s];
    call.formname = УбратьЗвездочки(name);
    // Unlike the field path, qMain here gets the bare description row, while kMain gets the full
    // table id and rowMain the grid row.
    call.qMain = id % 1000;
    call.kMain = id;
    call.rowMain = row;
    call.isOwner = owner;
    call.itsCopy = itsCopy;
    call.индексКопии = copyIndex;
    РезультатДиалога = 0;
    // Closing the row's editor without saving is the user's choice: no message,
    // and the cell is left as it was, its editor gone.
    показатьПодзапись(*this, call);
    УбратьКомбо();
}

// ---- clipboard ----

void Form1::КопироватьВБуфер() {
    // The cell-editor check comes first, so a cell being edited copies the active table's selected
    // cells and not the editor's own text.
    QWidget* w = активныйЭлемент(this);
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto copyGrid = [&](FlexGrid* grid) {
        if (!grid) return Статус(kNotCopied);
        КопироватьЯчейки(*grid);
        Статус(kCopied);
    };
    if (редакторЯчейки(w)) return copyGrid(qobject_cast<FlexGrid*>(Элемент(АктивнаяТаблица, 0).control));
    QString text;
    // The tab strip and TextFile are handled before the field-number test, so they can copy even
    // without a field number. For the tab strip, the copied text is the caption of the selected
    // tab.
    if (w && w == TS1) {
        text = TS1->Caption(TS1->SelectedItem());
    } else if (w && w == TextFile) {
        text = TextFile->selectedText();
    } else if (ЭлементНомер(w) < 0) {
        return Статус(kNotCopied);
    } else if (auto* grid = qobject_cast<FlexGrid*>(w)) {
        return copyGrid(grid);
    } else if (qobject_cast<DatePicker*>(w)) {
        // A date field copies its stored value, not a selection.
        text = ЗначениеПоля(ЭлементНомер(w));
    } else {
        text = выделенныйТекст(w);
    }
    // Empty text (no selection, or an empty value) leaves the clipboard as it was and reports
    // failure.
    if (text.isEmpty()) return Статус(kNotCopied);
    clipboard->setText(text);
    Статус(kCopied);
}

// Returns false only for TextFile when ins is false, and for a widget this method does not handle.
// Every other path returns true, even after a failed paste.
bool Form1::Вставить(bool ins) {
    QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) {
        Статус(QStringLiteral("Буфер обмена пуст. Вставка не выполнена."));
        return true;
    }
    // The block check and every paste below use the text after this removal.
    text.remove(QChar(30));
    // This is decided once for the whole text: a block goes to ВставитьИзБуфера, anything else to
    // the one-line cell paste.
    const bool block = ЭтоБлокЯчеек(text);
    QWidget* w = активныйЭлемент(this);

    // The guard covers only the paste and the rounding. Redraw and focus are restored after it
    // ends, whether or not the paste succeeded.
    auto blockPaste = [&](FlexGrid* grid) {
        УбратьКомбо();
        bool pasted = false;
        {
            ПодъемЗагрузкиТаблицы guard;
            pasted = ВставитьИзБуфера(*grid, text);
            // Leaving a cell rounds its own row; the rows pasted are rounded here.
            if (pasted)
                округлениеТаблиц(ЭлементНомер(grid), std::min(grid->Row(), grid->RowSel()),
                                 std::max(grid->Row(), grid->RowSel()));
        }
        grid->setRedraw(true);
        grid->setFocus();
        if (!pasted) return; // the block paste has said so
        ДокументИзменен = true;
        ЗаголовокОкна();
        Статус(kPasted);
    };
    // One line into the current cell, or into every selected cell.
    auto cellPaste = [&](FlexGrid* grid, QWidget* target) {
        // The selection is normalised so that a selection dragged upward, Row 5 and RowSel 2,
        // becomes rows 2 to 5. It is then re-applied in that order.
        int r1 = grid->Row(), r2 = grid->RowSel(), c1 = grid->Col(), c2 = grid->ColSel();
        if (r1 > r2) std::swap(r1, r2);
        if (c1 > c2) std::swap(c1, c2);
        {
            ПодъемЗагрузкиТаблицы guard;
            ВыделитьЯчейки(*grid, r1, c1, r2, c2);
        }
        // A single cell skips the question. With several cells selected, "No" falls through and
        // pastes into the current cell only.
        if ((r1 != r2 || c1 != c2) &&
            dlg::message(QStringLiteral("Вставить текст во все выделенные ячейки?"), dlg::Buttons::YesNo,
                         dlg::Icon::Question) == dlg::Answer::Yes) {
            УбратьКомбо();
            // After the loop the earlier redraw state is restored; it is not forced on.
            const bool redraw = grid->Redraw();
            grid->setRedraw(false);
            {
                ПодъемЗагрузкиТаблицы guard;
                for (int r = r1; r <= r2; ++r)
                    for (int c = c1; c <= c2; ++c) {
                        grid->setTextMatrix(r, c, text);
                        ОформитьЯчейкуСтиля(*grid, r, c);
                    }
                // These cells are written by code, so their rows are rounded here rather than on
                // leaving a cell.
                округлениеТаблиц(ЭлементНомер(grid), r1, r2);
                ВыделитьЯчейки(*grid, r1, c1, r2, c2);
            }
            grid->setRedraw(redraw);
            ДокументИзменен = true;
            ЗаголовокОкна();
            return Статус(kPasted);
        }
        // One cell (or "No" to all of them): the current cell alone.
        if (target == grid) {
            {
                ПодъемЗагрузкиТаблицы guard;
                grid->setTextMatrix(r1, c1, text + grid->TextMatrix(r1, c1));
                ОформитьЯчейкуСтиля(*grid, r1, c1);
            }
            ДокументИзменен = true;
            ЗаголовокОкна();
            return Статус(kPasted);
        }
        // Otherwise the target is the cell editor. It is shown, and the text is inserted at its
        // caret with the usual result message.
        target->setVisible(true);
        Статус(вставитьПриКаретке(target, text) ? kPasted : kNotPasted);
    };

    if (редакторЯчейки(w)) {
        auto* grid = qobject_cast<FlexGrid*>(Элемент(АктивнаяТаблица, 0).control);
        if (!grid) {
            Статус(kNotPasted);
            return true;
        }
        if (block)
            blockPaste(grid);
        else
            cellPaste(grid, w);
        return true;
    }
    if (w && w == TextFile) {
        // TextFile takes a paste only when ins is set, and then always as one line.
        if (!ins) return false;
        Статус(вставитьПриКаретке(TextFile, однойСтрокой(text)) ? kPasted : kNotPasted);
        return true;
    }
    const int id = ЭлементНомер(w);
    if (id < 0) return false;
    if (auto* grid = qobject_cast<FlexGrid*>(w)) {
        if (block)
            blockPaste(grid);
        else
            cellPaste(grid, grid);
        return true;
    }
    if (auto* date = qobject_cast<DatePicker*>(w)) {
        // Day-first dotted dates are tried first, then the ISO form. Text matching neither leaves
        // the date unchanged and reports "not pasted".
        QDate d = QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
        if (!d.isValid()) d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid()) date->setValue(d);
        Статус(d.isValid() ? kPasted : kNotPasted);
        return true;
    }
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
        // Only the pasted text loses its line breaks; the clipboard keeps them.
        const bool single = !qobject_cast<QPlainTextEdit*>(w);
        Статус(вставитьПриКаретке(w, single ? однойСтрокой(text) : text) ? kPasted : kNotPasted);
        return true;
    }
    return false;
}

// ---- side buttons ----

void Form1::КнопкаПоля(int id) {
    // A negative id is ignored. Otherwise the field's type, key and mode are read from its
    // description row (id % 1000).
    if (id < 0) return;
    const int row = id % 1000;
    const QString type = тип(id), key = ключ(id), kind = at(ОписаниеПолей.РежимПоля, row);
    const QString current = ЗначениеПоля(id);
    // The cancel flag is cleared first, so a cancel left over from an earlier choice cannot make
    // the folder branch keep the old value.
    ВыборПапкиОтменен = false;
    const ОкноВыбора window = ОкноВыбораГлавного();

    if (type == QStringLiteral("Обзор")) {
        // Browse buttons are dispatched by the field's mode. Mode "12" picks a file: the KLADR
        // chooser for the key ПутьККладр, and an XML file for any other key.
        if (kind == QStringLiteral("77")) return ВыбратьZIPАрхив(window, id);
        if (kind == QStringLiteral("pdf") || kind == QStringLiteral("jpg"))
            return выбратьКартинкуПоля(*this, id, kind);
        if (kind == QStringLiteral("12"))
            return key == QStringLiteral("ПутьККладр") ? ВыбратьФайлКЛАДР(id) : ВыбратьФайлXML(id);
        if (kind == QStringLiteral("5")) {
            const QString chosen = ВыбратьПапкуПоля(window, current, true, id);
            // When the folder choice is cancelled, the current value is written back unchanged.
            УстановитьЗначениеПоля(id, ВыборПапкиОтменен ? current : chosen);
            return;
        }
        const QString section = at(ОписаниеПолей.Раздел, row);
        const int s = НомерРаздела(section);
        const QString prefix = QStringLiteral("КР") + section;
        // A picture is chosen only in a graphic section, and only for a key starting with "КР"
        // plus the section name, compared without case. In section "А", the key "краФото" matches.
        if (s >= 0 && s < ГрафическиеРазделы.size() && ГрафическиеРазделы[s] &&
            key.toUpper().startsWith(prefix.toUpper()))
            return выбратьКартинкуПоля(*this, id, QString());

        // A print template.
        return ВыбратьШаблонПоля(window, id, current);
    }

    if (type == QStringLiteral("Исправить")) {
        УбратьКомбо();
        // editLinked looks for the first later description row whose list names this key, and
        // builds its id in the same copy: copy 2 and row 40 give 1040. Both field numbers return
        // to -1 afterwards, so Редактирование sees them only for this one call.
        const int copy = копия(id);
        // The field that shows the readable text names this field in its list column.
        auto editLinked = [&] {
            НомерПоляXML = id;
            for (int k = row + 1; k < ОписаниеПолей.ЧислоСтрок(); ++k) {
                if (ОписаниеПолей.Справочник[k] != key) continue;
                НомерПоляТекста = (copy - 1) * 1000 + k;
                Редактирование(false, false, false);
                НомерПоляXML = НомерПоляТекста = -1;
                return true;
            }
            НомерПоляXML = НомерПоляТекста = -1;
            return false;
        };
        // From document version 3, any key first tries a linked text field. Below that, only the
        // two XMLЗаявление keys do.
        if (ВерсияДокумента >= 3 && editLinked()) return;
        if ((key == QStringLiteral("XMLЗаявлениеXML") || key == QStringLiteral("XMLЗаявление")) &&
            editLinked())
            return;
        // Otherwise the first address pair whose value key matches opens the address window in
        // mode 0. The text field is taken from the pair, in the same copy. A key with no linked
        // field and no pair does nothing.
        for (const ПараАдресныхПолей& pair : АдресныеПары) {
            if (key != QString::fromUtf16(pair.значение)) continue;
            ВызовОкнаАдреса call;
            call.режим = 0;
            call.полеЗначения = id;
            call.полеТекста = полеКопии(QString::fromUtf16(pair.текст), copy);
            call.исходный = ЗначениеПоля(id);
            // Both prefix flags are read from settings fields compared with "1".
            call.преф = ЗначениеПоля(полеКопии(QStringLiteral("МПАдресПреф"))) == QStringLiteral("1");
            call.неБезПреф = ЗначениеПоля(полеКопии(QStringLiteral("МПАдресБезПреф"))) != QStringLiteral("1");
            call.вариант2 = false;
            QString caption = windowTitle();
            call.isOwner = УбратьЗвездочки(caption);
            ПараметрДиалога = 0;
            // The window writes both fields itself when it sees this window's
            // caption; otherwise (an opener of its own in tests) they are written here.
            if (показатьОкноАдреса(*this, call) && !call.записаноОкном) {
                УстановитьЗначениеПоля(call.полеЗначения, call.новоеЗначение);
                if (call.полеТекста >= 0) УстановитьЗначениеПоля(call.полеТекста, call.новыйТекст);
            }
            return;
        }
        return;
    }

    if (type == QStringLiteral("Шрифт")) {
        QString name = current;
        if (ВыбратьШрифт(name, this)) УстановитьЗначениеПоля(id, name);
        return;
    }

    if (type == QStringLiteral("Цвет")) ВыбратьЦветПоля(window, id);
}

// Bundles the main form's callbacks, so the shared choosers can read and write fields and the
// status bar. разделГлавного gives the tag of the selected tab, or an empty string without TS1.
ОкноВыбора Form1::ОкноВыбораГлавного() {
    ОкноВыбора window;
    window.окно = this;
    window.главное = true;
    window.статус = [this](const QString& s) { Статус(s); };
    window.текстПоля = [this](int i) { return ЗначениеПоля(i); };
    window.установитьТекстПоля = [this](int i, const QString& s) { УстановитьЗначениеПоля(i, s); };
    window.разделГлавного = [this] { return TS1 ? TS1->Tag(TS1->SelectedItem()) : QString(); };
    return window;
}

// The start folder is the parent folder of the current value, resolved by путьОтПапкиПрограммы,
// with the program folder as the fallback. The current file name is preselected.
void Form1::ВыбратьФайлКЛАДР(int id) {
    const FileSystemService& fs = ФайловаяСистема();
    const QString current = ЗначениеПоля(id).trimmed();
    QString start = путьОтПапкиПрограммы(fs.GetParentFolderName(current).trimmed());
    if (start.isEmpty()) start = ПапкаПрограммы();
    Статус(QStringLiteral("Выберите файл КЛАДР..."));
    dlg::FileRequest request;
    request.title = QStringLiteral("Выберите файл");
    request.filter = ФильтрQt(ФильтрКЛАДР);
    request.filterIndex = 1;
    request.folder = start;
    request.fileName = current.isEmpty() ? QString() : fs.GetFileName(current);
    const QStringList files = dlg::openFiles(request, this);
    if (files.isEmpty()) return Статус(kNoFile);
    // Only the first of the chosen files is used, trimmed. It is written only if
    // ПринятьВыбранныйФайл accepts it.
    const QString file = files.first().trimmed();
    if (!ПринятьВыбранныйФайл(ОкноВыбораГлавного(), file, kNoFile, kNoFile,
                              QStringLiteral("Файл не существует.")))
        return;
    УстановитьЗначениеПоля(id, file);
    Статус(QStringLiteral("Файл КЛАДР успешно выбран."));
}

// The start folder is tried in this order: the current file's folder, then the remembered
// sOpenXMLPath, then the XML folder setting of this copy, then the full export folder. A folder is
// used only if it exists.
void Form1::ВыбратьФайлXML(int id) {
    const FileSystemService& fs = ФайловаяСистема();
    const QString current = ЗначениеПоля(id).trimmed();
    QString start = путьОтПапкиПрограммы(fs.GetParentFolderName(current).trimmed());
    if (start.isEmpty()) {
        if (fs.FolderExists(sOpenXMLPath)) {
            start = sOpenXMLPath;
        } else {
            const QString setting =
                путьОтПапкиПрограммы(ЗначениеПоля(полеКопии(QStringLiteral("МППутьXMLПапка"))).trimmed());
            if (fs.FolderExists(setting)) start = setting;
        }
        if (start.isEmpty()) start = ПапкаЭкспортаПолная();
    }
    // The remembered folder is updated to the start folder, and then to the chosen file's folder
    // before acceptance, so it changes even if the file is later rejected.
    sOpenXMLPath = start;
    Статус(QStringLiteral("Выберите XML-файл..."));
    dlg::FileRequest request;
    request.title = QStringLiteral("Выберите файл");
    request.filter = ФильтрQt(ФильтрXML);
    request.filterIndex = 1;
    request.folder = start;
    request.fileName = current.isEmpty() ? QString() : fs.GetFileName(current);
    const QStringList files = dlg::openFiles(request, this);
    if (files.isEmpty()) return Статус(kNoFile);
    const QString file = files.first().trimmed();
    if (!file.isEmpty()) sOpenXMLPath = fs.GetParentFolderName(file);
    if (!ПринятьВыбранныйФайл(ОкноВыбораГлавного(), file, kNoFile, kNoFile,
                              QStringLiteral("Файл не существует.")))
        return;
    УстановитьЗначениеПоля(id, file);
    Статус(QStringLiteral("XML-файл успешно выбран."));
}

void Form1::ОткрытьРедакторXML() {
    const QString last = settings::get(QStringLiteral("User"), QStringLiteral("LastFileXML"));
    const QString head = QStringLiteral("Нажмите для открытия редактора электронных документов: \n");
    enum class Что { Последний, Выбрать, Пустой, Ничего } what = Что::Ничего;
    // The three buttons mean different things depending on whether the last document from the
    // settings still exists. Only the no-file form can cancel outright.
    if (ФайловаяСистема().FileExists(last)) {
        const auto a =
            dlg::message(head + QStringLiteral("\"Да\" - открыть последний сформированный электронный "
                                               "документ, \"Нет\" - выбрать файл открываемого документа, "
                                               "\"Отмена\" - открыть пустое окно редактора."),
                         dlg::Buttons::YesNoCancel, dlg::Icon::Question, 2);
        what = a == dlg::Answer::Yes ? Что::Последний : a == dlg::Answer::No ? Что::Выбрать : Что::Пустой;
    } else {
        const auto a =
            dlg::message(head + QStringLiteral("\"Да\" - выбрать файл открываемого документа, \"Нет\" - "
                                               "открыть пустое окно редактора, \"Отмена\" - не открывать."),
                         dlg::Buttons::YesNoCancel, dlg::Icon::Question, 2);
        what = a == dlg::Answer::Yes ? Что::Выбрать : a == dlg::Answer::No ? Что::Пустой : Что::Ничего;
    }
    if (what == Что::Ничего) return;
    auto* editor = new frmEditor(this);
    // The editor frees itself on close. If it fails to open the last document it is deleted here,
    // before it is shown or connected.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    // A last document that cannot be read is not shown: the editor says why.
    if (what == Что::Последний && !editor->ОткрытьФайл(last)) {
        delete editor;
        return;
    }
    const QString opened = QStringLiteral("Редактор XML открыт.");
    // "Готово." replaces the status only if the status still shows the opening message, so
    // messages written later are not overwritten.
    connect(editor, &QObject::destroyed, this, [this, opened] {
        if (SB1 && SB1->PanelText(1) == opened) Статус(QStringLiteral("Готово."));
    });
    dlg::show(*editor);
    // In the file-choice case, the choice is made only after the editor has been shown.
    if (what == Что::Выбрать) editor->Открыть();
    Статус(opened);
}

// ---- settings path fields ----

void Form1::НастроитьПутиФайлов(bool move) {
    // With one common folder, the three separate path fields are locked and the two plan folder
    // fields are unlocked; otherwise it is the reverse. Only controls already built are touched.
    const bool oneFolder =
        ЗначениеПоля(полеКопии(QStringLiteral("МПВсеФайлыОдинПуть"))) == QStringLiteral("1");
    // Controls still to be built are locked when they are built.
    auto lock = [this](const char16_t* key, bool locked) {
        const int id = полеКопии(QString::fromUtf16(key));
        if (QLineEdit* box = Text.built(id)) box->setReadOnly(locked);
        if (QPushButton* button = Cmd.built(id)) button->setEnabled(!locked);
    };
    for (const char16_t* key : {u"МППутьФайлМП", u"МППутьДокументы", u"МППутьXMLПапка"})
        lock(key, oneFolder);
    for (const char16_t* key : {u"МППутьПлана", u"МППутьНовыхПланов"})
        lock(key, !oneFolder);
    // move only rewrites TextFile's text. It is skipped when there is no TextFile.
    if (!move || !TextFile) return;

    const FileSystemService& fs = ФайловаяСистема();
    const int planField = полеКопии(QStringLiteral("МППутьПлана"));
    if (oneFolder) {
        QString path = TextFile->text();
        // A bare name is taken as being in the full plans folder. The folder then goes to the plan
        // field, and TextFile keeps just ИмяФайлаДокумента of the path.
        if (fs.GetParentFolderName(path).isEmpty()) path = ПапкаПлановПолная() + u'/' + path;
        УстановитьЗначениеПоля(planField, fs.GetParentFolderName(path));
        TextFile->setText(ИмяФайлаДокумента(path));
    } else {
        QString folder = ЗначениеПоля(planField);
        // The default plans folder adds no prefix. Any other folder gets a slash if it lacks one:
        // "D:/plans" gives "D:/plans/" plus the name.
        if (сравнимыйПуть(folder) == сравнимыйПуть(ПапкаПлановПолная())) folder.clear();
        if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\')) folder += u'/';
        QString name = TextFile->text();
        TextFile->setText(folder + ИмяФайлаДокумента(name));
    }
    ЗаголовокОкна();
}

// ---- governed fields ----

void Form1::ДоступностьПолей(int id) {
    const QStringList keys = УправляющиеПоля(ВерсияДокумента);
    // With several matching rules the last one wins, as the loop does not stop early. The
    // governing value is looked up in the classifier of its own list.
    auto apply = [this](const QString& governing, int governingRow, int copy) {
        const ПравилоДоступности* rule = nullptr;
        for (const ПравилоДоступности& r : ПравилаДоступности)
            if (governing == QString::fromUtf16(r.управляющее)) rule = &r;
        if (!rule) return;
        const QString v = НайтиВКлассификаторе(ЗначениеПоля((copy - 1) * 1000 + governingRow),
                                               at(ОписаниеПолей.Справочник, governingRow), false);
        const int first = НомерЗакладки(QString::fromUtf16(rule->first));
        const int last = НомерЗакладки(QString::fromUtf16(rule->last));
        const int split1 = НомерЗакладки(QString::fromUtf16(rule->split1));
        const QString split2Key = QString::fromUtf16(rule->split2);
        const int split2 = split2Key.isEmpty() ? -1 : НомерЗакладки(split2Key);
        // A missing bookmark or an inverted range changes nothing.
        if (first < 0 || last < first) return;
        for (int r = first; r <= last; ++r) {
            // Rows are split into parts: with first 10, split1 14, split2 18 and last 20, rows
            // 10–13 are part 0, rows 14–17 part 1 and rows 18–20 part 2.
            const int part = split2 >= 0 && r >= split2 ? 2 : split1 >= 0 && r >= split1 ? 1 : 0;
            const bool on = ЧастьДоступна(governing, part, v);
            const int field = (copy - 1) * 1000 + r;
            // A separator's line has no state of its own; its caption shows the state.
            if (ОписаниеПолей.ТипПоля[r] != QStringLiteral("Разделитель"))
                if (QWidget* input = Элемент(field, 0).control) input->setEnabled(on);
            if (QWidget* caption = Элемент(field, 1).control) caption->setEnabled(on);
        }
    };
    // A nonzero id re-applies only that field, and only if it is a governing key of this version.
    // Zero re-applies every governing key on the selected tab.
    if (id != 0) {
        const qsizetype i = keys.indexOf(ключ(id));
        if (i < 0) return;
        const int row = НомерЗакладки(keys[i]);
        if (row >= 0) apply(keys[i], row, копия(id));
        return;
    }
    // Zero does nothing when there is no TS1 or the first tab is selected. A tab copy that has not
    // been added is skipped.
    if (!TS1 || TS1->SelectedItem() <= 0) return;
    for (const QString& key : keys) {
        const int row = НомерЗакладки(key);
        if (row < 0) continue;
        const QString section = ОписаниеПолей.Раздел[row];
        if (section != TS1->Tag(TS1->SelectedItem())) continue;
        const int copy = НомерЭкземпляраВкладки(TS1->Caption(TS1->SelectedItem()));
        if (!ЭкземплярДобавлен(copy, НомерРаздела(section))) continue;
        apply(key, row, copy);
    }
}

// ---- column widths of the tables ----

void Form1::ПодогнатьШиринуГраф(double width, bool restore, bool keep) {
    if (isMinimized()) return;
    // Unless МПШиринаГраф is "1", every call restores the defined widths.
    if (ЗначениеПоля(полеКопии(QStringLiteral("МПШиринаГраф"))) != QStringLiteral("1")) restore = true;
    double old = 0;
    if (!restore) {
        // Width 0 does nothing. Any other width except -1 is taken in twips and resizes every
        // built grid, leaving the columns as they are.
        if (width == 0) return;
        if (width != -1) {
            FG.forEachBuilt([&](int, FlexGrid* g) { g->resize(ТвипыВПиксели(width), g->height()); });
            return;
        }
        // -1 rescales the columns against the earlier table width. It stops when that width is
        // unknown, when the current width is not positive, or when the ratio is exactly 1.
        old = ШиринаТаблицыДо;
        if (old <= 0) return;
        const double now = ШиринаТаблицы();
        if (now <= 0 || now / old == 1) return;
    } else if (!keep) {
        // Restoring without keep resets the stored widths to their defaults first. With keep, the
        // current percentages are used.
        ОписаниеГраф.Ширина = ОписаниеГраф.ШиринаПоУмолчанию;
    }
    НаборОписанияГраф& g = ОписаниеГраф;
    // Grids still to be built get their widths when they are built.
    FG.forEachBuilt([&](int id, FlexGrid* grid) {
        const QString table = ключ(id);
        const int first = НомерНачальныйТаблицы(table, false);
        if (first < 0) return;
        const double gridWidth = ПикселиВТвипыЧисло(grid->width());
        // Columns of width -1 are never built, so grid column c is the c-th other row.
        int col = 1;
        for (int k = first; k < g.ЧислоСтрок() && g.Таблица[k] == table && col < grid->Cols(); ++k) {
            const double defined = ЗначениеЧисла(g.Ширина[k]);
            if (defined <= -1) continue;
            if (!restore) {
                const int current = grid->ColWidth(col);
                if (current > 0) {
                    // A column's share of the old table width becomes its stored percentage. Old
                    // width 10000 and column 2500 give 25, and in a 12000-twip grid the column
                    // becomes 3000.
                    const double p = std::nearbyint(current * 100.0 / old);
                    if (p > 0) {
                        g.Ширина[k] = QString::number(int(p));
                        grid->setColWidth(col, int(gridWidth * p / 100));
                    }
                }
            } else {
                grid->setColWidth(col, int(gridWidth * defined / 100));
            }
            ++col;
        }
        // Column 0 always takes one tenth of the grid width.
        grid->setColWidth(0, int(gridWidth / 10));
    });
}

void Form1::СтолбцыИсходныхДанных(bool onlyClear) {
    // The calculated values are cleared on every call. Only then are source-data tables trimmed,
    // unless onlyClear is set.
    ВычисляемыеЗначения.clear();
    if (onlyClear) return;
    struct Предел {
        bool below3;
        const char16_t* table;
        int cols;
    };
    // Below version 3, ИДДокументы is cut to 23 columns and ИДГеоОснова to 7. From version 3,
    // ИДГеоОснова is cut to 9. Columns are only ever removed, never added.
    static const Предел limits[] = {
        {true, u"ИДДокументы", 23}, {true, u"ИДГеоОснова", 7}, {false, u"ИДГеоОснова", 9}};
    for (const Предел& l : limits) {
        if (l.below3 != (ВерсияДокумента < 3)) continue;
        auto* grid = qobject_cast<FlexGrid*>(Элемент(полеКопии(QString::fromUtf16(l.table)), 0).control);
        if (grid && grid->Cols() > l.cols) {
            ПодъемЗагрузкиТаблицы guard;
            grid->setCols(l.cols);
        }
    }
}

// ---- exchange panel ----

void Form1::btnSend_Click() {
    выполнитьЗащищенно([this] {
        // Marking the document as changed makes СохранитьСпросить handle saving before the send.
        // An answer of 2 stops the send.
        ДокументИзменен = true;
        int answer = 0;
        СохранитьСпросить(&answer);
        if (answer == 2) return;
        выполнитьОбмен(*this, 3);
    });
}

void Form1::btnRefresh_Click() {
    выполнитьЗащищенно([this] { выполнитьОбмен(*this, 1); });
}

void Form1::btnInfo_Click() {
    выполнитьЗащищенно([this] { выполнитьОбмен(*this, 2); });
}

void Form1::btnMinPan_Click() {
    выполнитьЗащищенно([this] {
        // The portal button is reset to 0 before Form_Resize recomputes the layout. Without a
        // toolbar or that button, only the resize runs.
        if (ToolBarButton* b = Toolbar1 ? Toolbar1->Buttons(QStringLiteral("keyPortal")) : nullptr)
            b->setValue(0);
        Form_Resize();
    });
}
