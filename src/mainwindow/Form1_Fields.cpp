// The events of the field controls of the main window: every control's Qt
// signals and focus, key and menu events reach one router per family and
// event with the field id; the combo-box, check-box and text-field handlers,
// the popup menus of the long text fields, the grid height spinner, the Enter
// navigation and the insertion of symbols.
#include "mainwindow/Form1.h"

#include "content/Conclusion.h"
#include "content/Templates.h"
#include "core/Combos.h"
#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "core/FontSymbol.h"
#include "core/GridHelpers.h"
#include "core/SymbolInsert.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/DocumentFile.h"
#include "mainwindow/FieldRules.h"
#include "mainwindow/FieldWindows.h"
#include "mainwindow/FieldsInternal.h"
#include "mainwindow/TemplateDocument.h"
#include "mainwindow/TextLimit.h"
#include "platform/Cp1251.h"
#include "platform/DatePicker.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/ProgramFolder.h"
#include "platform/TabStrip.h"
#include "platform/TextFile.h"
#include "schema/EditorBox.h"
#include "schema/frmEditor.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextCursor>
#include <sys/stat.h>

using namespace поля;

namespace {

// The last value a combo box showed other than "Найти...": the value a search
// started from, to tell whether the search changed it.
constexpr const char* kComboValue = "zvtFieldValue";
// The text a multi-line box held when its change was last handled: a text box
// reports changes of its document that leave the text as it was.
constexpr const char* kMemoValue = "zvtFieldValue";

// The keys of the multi-line fields whose context menu is replaced by a template or phrase menu.
// TextM_MouseUp picks its menu by these same keys.
const QString kMenuKeys[] = {QStringLiteral("ЗИ"), QStringLiteral("АктЗИ"), QStringLiteral("ТЛПодготовлен")};

bool естьМенюПоля(const QString& key) {
    for (const QString& k : kMenuKeys)
        if (k == key) return true;
    return false;
}

// A value change in any of these fields calls ДоступностьПолей, from Cm_Click or Cm_Change.
bool управляющееПоле(const QString& key) {
    return key == QStringLiteral("АктВидЗак") || key == QStringLiteral("КИТип") ||
           key == QStringLiteral("ЗакТип");
}

// Focus moving into a popup (a combo's list, a menu) or out of the window
// (a dialog opened over it) is no leaving of the field.
bool настоящийПереходФокуса(const QEvent* e) {
    const auto reason = static_cast<const QFocusEvent*>(e)->reason();
    // Every other reason counts as leaving or entering the field, mouse and Tab included.
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

// Forwards the focus, key and menu events of one field control to the routers.
class СобытияПоля : public QObject {
  public:
    // The filter is a child of its control, so it goes with the control. The form is only pointed
    // to.
    СобытияПоля(Form1* form, QWidget* control) : QObject(control), form_(form), control_(control) {}

    // consumed stays false unless route ran and returned true, and false lets the event go on to
    // the control.
    bool eventFilter(QObject*, QEvent* e) override {
        bool consumed = false;
        выполнитьЗащищенно([&] { consumed = route(e); });
        return consumed;
    }

  private:
    bool route(QEvent* e) {
        // The id is looked up at each event. A control that has no number (id below zero) has its
        // events passed on without routing.
        const int id = form_->ЭлементНомер(control_);
        if (id < 0) return false;
        auto* line = qobject_cast<QLineEdit*>(control_);
        auto* memo = qobject_cast<QPlainTextEdit*>(control_);
        auto* combo = qobject_cast<QComboBox*>(control_);
        auto* date = qobject_cast<DatePicker*>(control_);
        auto* check = qobject_cast<QCheckBox*>(control_);
        auto* button = qobject_cast<QPushButton*>(control_);
        // The focus branches only notify the form. They return false, so the control still handles
        // its focus itself.
        switch (e->type()) {
        case QEvent::FocusIn:
            if (!настоящийПереходФокуса(e)) return false;
            if (line)
                form_->Text_GotFocus(id);
            else if (memo)
                form_->TextM_GotFocus(id);
            else if (combo)
                form_->Cm_GotFocus(id);
            else if (date)
                form_->DT_GotFocus(id);
            else if (check)
                form_->Ch_GotFocus(id);
            else if (button)
                form_->Cmd_GotFocus(id);
            return false;
        case QEvent::FocusOut:
            if (!настоящийПереходФокуса(e)) return false;
            if (line)
                form_->Text_LostFocus(id);
            else if (memo)
                form_->TextM_LostFocus(id);
            else if (combo)
                form_->Cm_LostFocus(id);
            return false;
        // Only a line edit can swallow a key, by what Text_KeyDown returns. Combos, date pickers
        // and check boxes see the key as well.
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            const int code = vbKeyCode(k), shift = vbShiftState(k->modifiers());
            if (line) return form_->Text_KeyDown(id, code, shift);
            if (combo)
                form_->Cm_KeyDown(id, code, shift);
            else if (date)
                form_->DT_KeyDown(id, code, shift);
            else if (check)
                form_->Ch_KeyDown(id, code, shift);
            return false;
        }
        case QEvent::ContextMenu:
            // The right-button code 2 is what TextM_MouseUp expects. Returning true stops the
            // box's standard context menu from opening over the field's own menu.
            if (memo && естьМенюПоля(поля::ключ(id))) {
                form_->TextM_MouseUp(id, 2, static_cast<QContextMenuEvent*>(e)->globalPos());
                return true;
            }
            return false;
        default:
            return false;
        }
    }

    Form1* form_;
    QWidget* control_;
};

// Makes a slot that ignores every signal argument and runs a copy of f through выполнитьЗащищенно.
template <class F> auto защищенно(F f) {
    return [f](auto&&...) { выполнитьЗащищенно(f); };
}

// Items a page of a template menu shows. A longer list goes on in a submenu
// made when it is opened, so that a menu costs the same whatever the file holds.
constexpr qsizetype kШаблоновНаСтранице = 40;

// Adds the items of the list from `first` up to `end` to the menu, a page of
// them, and a submenu with the rest when there are more. An item carries its
// index in the list.
void добавитьПунктыШаблонов(QMenu* menu, const QStringList& list, qsizetype first, qsizetype end,
                            std::vector<QAction*>* added) {
    // With 95 items from 0, this menu shows 0..39 and a submenu. The submenu builds 40..79 plus a
    // further submenu for 80..94 when it is opened.
    const qsizetype stop = std::min(end, first + kШаблоновНаСтранице);
    for (qsizetype i = first; i < stop; ++i) {
        // "-" is a separator line, drawn without a caption.
        QAction* a =
            list[i] == QStringLiteral("-") ? menu->addSeparator() : menu->addAction(ПодписьШаблона(list[i]));
        // The index is into the whole list, so a handler maps any page's item back to the same
        // entry.
        a->setData(int(i));
        // An empty entry keeps its index but is not shown.
        a->setVisible(!list[i].isEmpty());
        if (added) added->push_back(a);
    }
    if (stop >= end) return;
    auto* more = new QMenu(QStringLiteral("Еще шаблоны"), menu);
    QAction* a = menu->addMenu(more);
    if (added) added->push_back(a);
    // The lambda holds its own copy of the list. The isEmpty test builds the page on the first
    // opening only.
    QObject::connect(more, &QMenu::aboutToShow, more, [more, list, stop, end] {
        if (more->isEmpty()) добавитьПунктыШаблонов(more, list, stop, end, nullptr);
    });
}

// Replaces the selection of a multi-line box (or inserts at its caret).
void вставитьВТекст(QPlainTextEdit* box, QString text) {
    // Windows line breaks become single "\n" breaks, so no carriage return enters the box.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextCursor cursor = box->textCursor();
    // insertText replaces the cursor's selection. Setting the cursor back puts the caret after the
    // inserted text.
    cursor.insertText(text);
    box->setTextCursor(cursor);
    box->setFocus();
}

// Opens a template file in an editor window of the program, shown without blocking.
void открытьВРедакторе(frmEditor* editor, const QString& path) {
    const FileSystemService& fs = ФайловаяСистема();
    // The file is stamped as the bytes read were, not as it is when the window is laid out.
    struct stat opened {};
    // The read reports success, text, encoding and whether the file existed, and fills opened for
    // the bytes it read.
    const textfile::Read read = textfile::read(path, textfile::kMaxListFileBytes, &opened);
    if (!read.ok()) {
        // What the file holds is unknown: an editor over it could only save something else over it.
        dlg::message(QStringLiteral("Файл ") + path + QStringLiteral(" не открыт: ") + read.error + u'.',
                     dlg::Buttons::Ok, dlg::Icon::Exclamation);
        // An editor that is not yet shown is dropped. A reused editor that is already visible
        // stays as it is.
        if (!editor->isVisible()) editor->deleteLater();
        return;
    }
    editor->txt = read.text;
    editor->sd = fs.GetParentFolderName(path);
    editor->sfl = fs.GetFileName(path);
    editor->sLog = true;
    // sEncode is set for every encoding other than Windows-1251.
    editor->sEncode = read.encoding != textfile::Encoding::Windows1251;
    // The hook is called only when one is set.
    if (frmEditor::seams::afterRead) frmEditor::seams::afterRead(path);
    editor->Form_Load();
    if (editor->Text1) editor->Text1->setPlainText(editor->txt);
    // A file that did not exist passes no stat.
    editor->takeFileAsShown(read.exists ? &opened : nullptr);
    editor->Заголовок();
    dlg::show(*editor);
    editor->raise();
}

QString файлШаблонов(bool act) {
    // The act templates and the text templates each have their own file in the program folder. A
    // missing file is created empty in Windows-1251 before its path is returned.
    const QString path = вПапкеПрограммы(act ? QStringLiteral("tempAct.txt") : QStringLiteral("temp.txt"));
    if (!ФайловаяСистема().FileExists(path))
        textfile::write(path, QString(), textfile::Encoding::Windows1251);
    return path;
}

} // namespace

// ---- connecting the controls ----

void Form1::подключитьПоле(QWidget* control) {
    if (!control) return;
    // The first control connected also sets up the spinner and the template menus, once for the
    // form.
    if (!поляПодключены_) {
        поляПодключены_ = true;
        // The grid height spinner counts steps from the middle of its range.
        if (VSFg) {
            const QSignalBlocker block(VSFg);
            // The range is centred on 16384, so VSFg_Change can tell a step down from a step up
            // with room both ways. The blocker keeps this setup from calling VSFg_Change.
            VSFg->setRange(0, 32767);
            VSFg->setValue(16384);
            connect(VSFg, &QSpinBox::valueChanged, this, защищенно([this] { VSFg_Change(); }));
        }
        КРНаименование = new QMenu(QStringLiteral("КРНаименование"), this);
        КРНаименование->setObjectName(QStringLiteral("КРНаименование"));
        ОУВидИспользования = new QMenu(QStringLiteral("ОУВидИспользования"), this);
        ОУВидИспользования->setObjectName(QStringLiteral("ОУВидИспользования"));
        // For the Техплан menu, an action's index is its position in Техплан1, matched by pointer.
        // An action outside that list gives -1, which МенюВыбратьТекст rejects.
        auto indexIn = [](const std::vector<QAction*>& items, QAction* a) {
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i] == a) return int(i);
            return -1;
        };
        // A template item carries its index, on whichever page of the menu it is.
        auto itemIndex = [](QAction* a) { return a->data().isValid() ? a->data().toInt() : -1; };
        connect(КРНаименование, &QMenu::triggered, this, [this, itemIndex](QAction* a) {
            выполнитьЗащищенно([&] { МенюШаблонТекста(itemIndex(a)); });
        });
        connect(ОУВидИспользования, &QMenu::triggered, this,
                [this, itemIndex](QAction* a) { выполнитьЗащищенно([&] { МенюШаблонАкта(itemIndex(a)); }); });
        if (Техплан)
            connect(Техплан, &QMenu::triggered, this, [this, indexIn](QAction* a) {
                выполнитьЗащищенно([&] { МенюВыбратьТекст(indexIn(Техплан1, a)); });
            });
    }

    const int id = ЭлементНомер(control);
    auto* filter = new СобытияПоля(this, control);
    control->installEventFilter(filter);

    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        установитьПредел(line);
        connect(line, &QLineEdit::textChanged, this,
                [this, line] { выполнитьЗащищенно([&] { Text_Change(ЭлементНомер(line)); }); });
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        // A plain text edit gets its mouse and context menu events on the viewport, so the same
        // filter watches it too. route still works from the control it was made for.
        memo->viewport()->installEventFilter(filter);
        // The starting text is the baseline for the first textChanged comparison.
        memo->setProperty(kMemoValue, memo->toPlainText());
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] {
            const QString now = memo->toPlainText();
            if (now == memo->property(kMemoValue).toString()) return;
            memo->setProperty(kMemoValue, now);
            выполнитьЗащищенно([&] { TextM_Change(ЭлементНомер(memo)); });
        });
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        установитьПредел(combo);
        // The value shown at connection is Cm_Click's baseline for a first search.
        combo->setProperty(kComboValue, combo->currentText());
        // editTextChanged fires on typing and on any change of the shown item. activated fires
        // only when the user picks an item, even the same one again.
        connect(combo, &QComboBox::editTextChanged, this,
                [this, combo] { выполнитьЗащищенно([&] { Cm_Change(ЭлементНомер(combo)); }); });
        connect(combo, &QComboBox::activated, this,
                [this, combo] { выполнитьЗащищенно([&] { Cm_Click(ЭлементНомер(combo)); }); });
    } else if (auto* date = qobject_cast<DatePicker*>(control)) {
        // A date field starts on today's date: set before the builder sets it, so
        // that building the field is no change of the document.
        if (тип(id) == QStringLiteral("Дата")) {
            // Blocked so that setting the start date does not reach DT_Change.
            const QSignalBlocker block(date);
            date->setFormat(DatePicker::ShortDate);
            date->setValue(QDate::currentDate());
        }
        connect(date, &DatePicker::Change, this,
                [this, date] { выполнитьЗащищенно([&] { DT_Change(ЭлементНомер(date)); }); });
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        // A "ГалочкаДа" box starts ticked: ticked before the builder ticks it, so
        // that building the field clicks nothing.
        if (тип(id) == QStringLiteral("ГалочкаДа")) {
            const QSignalBlocker block(check);
            check->setChecked(true);
        }
        // toggled also fires for setChecked called from code. Ch_Click therefore checks
        // ИдетЗагрузка and ИдетУстановкаГалочки.
        connect(check, &QCheckBox::toggled, this,
                [this, check] { выполнитьЗащищенно([&] { Ch_Click(ЭлементНомер(check)); }); });
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        connect(button, &QPushButton::clicked, this,
                [this, button] { выполнитьЗащищенно([&] { КнопкаПоля(ЭлементНомер(button)); }); });
    }
}

// ---- routers that mark, refresh or hint ----

void Form1::Text_Change(int) {
    // The id is ignored: any text edit marks the document changed and retitles the window.
    // Parameters are saved only outside loading.
    ДокументИзменен = true;
    ЗаголовокОкна();
    if (!ИдетЗагрузка) запомнитьПараметрыXML();
}

// A multi-line box reaches this only when its text really differed, and then goes the same way as
// a line edit.
void Form1::TextM_Change(int id) {
    Text_Change(id);
}

void Form1::DT_Change(int) {
    // A date change only marks the document and retitles the window. It saves no parameters.
    ДокументИзменен = true;
    ЗаголовокОкна();
}

void Form1::Text_GotFocus(int id) {
    Подсказка(id);
}
void Form1::TextM_GotFocus(int id) {
    Подсказка(id);
}
void Form1::DT_GotFocus(int id) {
    Подсказка(id);
}
void Form1::Ch_GotFocus(int id) {
    Подсказка(id);
}
void Form1::Cmd_GotFocus(int id) {
    Подсказка(id);
}

void Form1::Cm_KeyDown(int id, int keyCode, int) {
    // 13 is the Enter key code, which moves on to the next field.
    if (keyCode == 13) ПерейтиКСледующемуПолю(id);
}
void Form1::Ch_KeyDown(int id, int keyCode, int) {
    if (keyCode == 13) ПерейтиКСледующемуПолю(id);
}
void Form1::DT_KeyDown(int id, int keyCode, int) {
    if (keyCode == 13) ПерейтиКСледующемуПолю(id);
}

void Form1::ПерейтиКСледующемуПолю(int id) {
    // Searches ids after id up to ПоследнийВидимыйЭлемент, testing row i % 1000 of the
    // description. With id 1005, the candidates are 1006 onward, at rows 6 onward.
    if (id < 0) return;
    // Separators take no input, and fields that are never shown on the page
    // (no height) cannot take the focus.
    auto search = [&](int last) {
        for (int i = id + 1; i <= last; ++i) {
            const int r = i % 1000;
            if (тип(i) == QStringLiteral("Разделитель") || at(ОписаниеПолей.Высота, r) == QStringLiteral("0"))
                continue;
            return i;
        }
        return -1;
    };
    int found = search(ПоследнийВидимыйЭлемент);
    // While nothing is found, the page scrolls one step and the search runs again. Each pass
    // raises VS1's value, so the loop ends at its maximum.
    while (found < 0 && VS1 && VS1->value() < VS1->maximum()) {
        VS1->setValue(VS1->value() + 1); // lays the page out again at once
        found = search(ПоследнийВидимыйЭлемент);
    }
    if (found < 0) return;
    QWidget* w = Элемент(found, 0).control;
    // A compound field shows only its side button.
    if (w && w->isHidden())
        if (QWidget* side = Элемент(found, 3).control; side && !side->isHidden()) w = side;
    // Focus goes only to an enabled, shown control. Otherwise the caret stays where it was.
    if (w && w->isEnabled() && !w->isHidden()) w->setFocus(Qt::TabFocusReason);
}

// ---- combo boxes ----

void Form1::Cm_Click(int id) {
    auto* box = qobject_cast<QComboBox*>(Элемент(id, 0).control);
    if (!box) return;
    const int row = id % 1000;
    const QString key = ключ(id);
    const QString list = at(ОписаниеПолей.Справочник, row);
    // Only a box with a reference list can search or change the availability of fields.
    if (!list.isEmpty()) {
        // Choosing "Найти..." runs the search inside a ПодъемЗагрузки scope. The document is
        // marked changed here only when the value after the search differs from the one before it.
        if (box->currentText() == ПунктНайти) {
            const QString before = box->property(kComboValue).toString();
            {
                ПодъемЗагрузки loading;
                НайтиВСправочнике(*box, at(ОписаниеПолей.Наименование, row), list);
            }
            const QString after = box->currentText();
            box->setProperty(kComboValue, after);
            if (after != before) ДокументИзменен = true;
            if (управляющееПоле(key)) ДоступностьПолей(id);
        } else if (управляющееПоле(key)) {
            ДоступностьПолей(id);
        }
    }
    // Choosing from the engineer chooser offers to fill the engineer's fields from the chosen
    // record.
    if (key == QStringLiteral("КИВыбрать")) ЗаполнитьКИИзСписка(row, box);
    ЗаголовокОкна();
    // Parameters are saved on every click, even when the value is unchanged.
    запомнитьПараметрыXML();
}

void Form1::Cm_Change(int id) {
    auto* box = qobject_cast<QComboBox*>(Элемент(id, 0).control);
    if (!box) return;
    const QString text = box->currentText();
    // "Найти..." stands in the box only until the search window has answered.
    if (text == ПунктНайти) return;
    // The last real value becomes the baseline for the next search.
    box->setProperty(kComboValue, text);
    // While loading, only the baseline is updated. The document is neither marked nor saved.
    if (ИдетЗагрузка) return;
    const QString key = ключ(id);
    // The engineer chooser keeps no value of its own.
    if (key != QStringLiteral("КИВыбрать")) {
        ДокументИзменен = true;
        ЗаголовокОкна();
        запомнитьПараметрыXML();
    }
    if (управляющееПоле(key)) ДоступностьПолей(id);
}

void Form1::Cm_GotFocus(int id) {
    Подсказка(id);
    const QString key = ключ(id);
    // The list of copies of the characteristics section is refreshed on entry for these keys. For
    // ПлХАр and ПомХАр this happens only in document version 6.
    if (key == QStringLiteral("ХЧастиХАр") || key == QStringLiteral("ХМестополХАр") ||
        ((key == QStringLiteral("ПлХАр") || key == QStringLiteral("ПомХАр")) && ВерсияДокумента == 6))
        ЗаполнитьСписокКопийРаздела(id);
    if (key != QStringLiteral("МЗСистКоорд") && key != QStringLiteral("ОбразЧастиСК")) return;

    // The coordinate systems of the document, offered again whenever the box is
    // entered; the box keeps its value and nothing of the document changes.
    auto* box = qobject_cast<QComboBox*>(Элемент(id, 0).control);
    auto* table =
        qobject_cast<FlexGrid*>(Элемент(полеКопии(QStringLiteral("ИДСистемыКоординат")), 0).control);
    if (!box || !table) return;
    const QString current = box->currentText();
    QStringList items;
    // With an empty or dash-only coordinate table, only the single-system field is offered.
    // Otherwise column 1 of rows 1 onward is offered, without empty texts and dashes.
    if (ТаблицаПустаяИлиПрочерки(table)) {
        const QString single = ЗначениеПоля(полеКопии(QStringLiteral("ИДСистемаКоординат")));
        if (!single.isEmpty() && single != QStringLiteral("-")) items << single;
    } else {
        for (int r = 1; r < table->Rows(); ++r) {
            const QString v = table->TextMatrix(r, 1);
            if (!v.isEmpty() && v != QStringLiteral("-")) items << v;
        }
    }
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
    // indexOf gives -1 when the old text is not in the new list, leaving no item selected. The
    // edit text is then put back, so a typed value survives. The blocker keeps the refill from
    // reaching Cm_Change.
    box->setCurrentIndex(int(items.indexOf(current)));
    if (box->currentText() != current) box->setEditText(current);
}

void Form1::Cm_LostFocus(int id) {
    auto* box = qobject_cast<QComboBox*>(Элемент(id, 0).control);
    if (!box) return;
    QString text = box->currentText();
    // The cleaned text replaces the box's text only when it differs, so an unchanged box fires no
    // edit-text change.
    const QString clean = ОчиститьЗначение(text, false);
    if (clean != box->currentText()) box->setEditText(clean);
    // The builder keeps the maximum length in the box's tag (-1: none); it
    // limits typing only, a longer stored text stays whole.
    const int max = box->property("Tag").isValid() ? box->property("Tag").toInt() : -1;
    // A box without a length tag saves no parameters on leaving.
    if (max == -1) return;
    запомнитьПараметрыXML();
}

void Form1::ЗаполнитьКИИзСписка(int row, QComboBox* combo) {
    if (!combo || combo->currentIndex() < 0) return;
    const int n = combo->currentIndex();
    QComboBox* chooser = Cm.at(row);
    if (!chooser) return;
    const QString name = chooser->currentText();
    auto clearChooser = [chooser] {
        chooser->setCurrentIndex(-1);
        chooser->setEditText(QString());
    };
    const auto answer = dlg::message(QStringLiteral("Заполнить данные о кадастровом инженере \"") + name +
                                         QStringLiteral("\"?"),
                                     dlg::Buttons::YesNo, dlg::Icon::Question);
    // Declining empties the chooser and fills nothing.
    if (answer != dlg::Answer::Yes) {
        clearChooser();
        return;
    }
    // An index past the records fills nothing and leaves the chooser as it is.
    if (n >= ЗаписиКИ.size()) return;
    const int first = НомерЗакладки(QStringLiteral("КИФФам"));
    if (first < 0) return;
    // The record fills the engineer's fields and nothing after them.
    int last = НомерЗакладки(QStringLiteral("КИДатаРеестра"));
    // Without КИДатаРеестра, or with it before first, the fill ends at the last row of first's
    // section. If the section starts at 110 and the next one at 140, last is 139.
    if (last < first) {
        const int s = РазделСтроки(first);
        last = s >= 0 ? ПерваяСтрокаРаздела[s + 1] - 1 : first;
    }
    const QString record = ЗаписиКИ[n];
    // The record is tab-separated and fills consecutive rows from first. Extra values past last
    // are dropped, and with fewer values the rows after them keep their values.
    const QStringList values = record.isEmpty() ? QStringList() : record.split(u'\t');
    for (int j = 0; j < values.size() && first + j <= last; ++j)
        УстановитьЗначениеПоля(first + j, values[j]);
    clearChooser();
}

void Form1::ЗаполнитьСписокКопийРаздела(int id) {
    // Version 2 documents get no list of copies here.
    if (ВерсияДокумента == 2) return;
    auto* box = qobject_cast<QComboBox*>(Элемент(id, 0).control);
    if (!box) return;
    const int own = копия(id), row = id % 1000;
    const QString current = box->currentText();
    const int s = НомерРаздела(QStringLiteral("Характеристики"));
    QStringList items;
    const int linearRow = НомерЗакладки(QStringLiteral("ХВсеСооружение"));
    // Each added copy of Характеристики is offered: copy 1 as "Характеристики", copy 3 as
    // "Характеристики (3)".
    for (int h = 1; h <= ЧислоКопийМакс && s >= 0; ++h) {
        if (!ЭкземплярДобавлен(h, s)) continue;
        // Outside versions 3 and 6, a copy whose ХВсеСооружение value is non-empty and nonzero is
        // left out.
        if (ВерсияДокумента != 6 && ВерсияДокумента != 3 && linearRow >= 0) {
            const QString v = ЗначениеПоля((h - 1) * 1000 + linearRow);
            if (!v.isEmpty() && ЗначениеЧисла(v) != 0) continue;
        }
        items << (h == 1 ? QStringLiteral("Характеристики")
                         : QStringLiteral("Характеристики (") + QString::number(h) + u')');
    }
    const QString section = at(ОписаниеПолей.Раздел, row);
    // In the plan and room sections, names already chosen in this field by the other added copies
    // are removed from the list.
    if (!items.isEmpty() && (section == QStringLiteral("План") || section == QStringLiteral("Помещения"))) {
        const int s2 = НомерРаздела(section);
        for (int h = 1; h <= ЧислоКопийМакс && s2 >= 0; ++h) {
            if (h == own || !ЭкземплярДобавлен(h, s2)) continue;
            const QString taken = ЗначениеПоля((h - 1) * 1000 + row);
            if (!taken.isEmpty()) items.removeAll(taken);
        }
    }
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(int(items.indexOf(current)));
    if (box->currentText() != current) box->setEditText(current);
}

// ---- check boxes ----

void Form1::Ch_Click(int id) {
    auto* box = Ch.at(id);
    if (!box) return;
    const QString key = ключ(id);
    // During loading, only the one-path setting is applied, with false, and nothing is marked.
    if (ИдетЗагрузка) {
        if (key == QStringLiteral("МПВсеФайлыОдинПуть")) НастроитьПутиФайлов(false);
        return;
    }
    ДокументИзменен = true;
    ЗаголовокОкна();
    запомнитьПараметрыXML();
    // Ticked, the saved table settings are loaded and laid out as kept. Unticked, the defaults
    // return. Both calls are forced with width -1, so ПодогнатьШиринуГраф passes its early
    // returns.
    if (key == QStringLiteral("МПШиринаГраф")) {
        if (box->isChecked()) {
            ЗагрузитьНастройкиТаблиц();
            ПодогнатьШиринуГраф(-1, true, true);
        } else {
            ОписаниеГраф.Ширина = ОписаниеГраф.ШиринаПоУмолчанию;
            ПодогнатьШиринуГраф(-1, true, false);
        }
        return;
    }
    if (key == QStringLiteral("МПВсеФайлыОдинПуть")) НастроитьПутиФайлов(true);
    // This method's own setChecked calls re-enter it. The flag sends such a re-entry back from
    // here.
    if (ИдетУстановкаГалочки) {
        ИдетУстановкаГалочки = false;
        return;
    }
    // Documents of version 3 and above have no purpose group.
    if (ВерсияДокумента >= 3) return;

    // The purpose of the works (version 02): exactly one box of the group is
    // ticked, and the purpose offers the sections its plan needs.
    static const QStringList group = {QStringLiteral("ТЛУчет"), QStringLiteral("ТЛИзменение"),
                                      QStringLiteral("ТЛЧасти")};
    static const QList<QStringList> needed = {
        {"Титульный", "Содержание", "Исходные", "Измерения", "Местоположение", "Характеристики",
         "Расположение", "Чертеж"},
        {"Титульный", "Содержание", "Исходные", "Измерения", "Характеристики", "Расположение", "Чертеж"},
        {"Титульный", "Содержание", "Исходные", "Измерения", "Расположение", "Чертеж"}};
    // k picks the section list: ТЛУчет needs 8 sections, ТЛИзменение 7 and ТЛЧасти 6.
    const int k = int(group.indexOf(key));
    if (k < 0) return;
    ИдетУстановкаГалочки = true;
    // The clicked box is ticked again, so a click that unticks a group box ticks it back, and one
    // box of the group stays ticked.
    box->setChecked(true);
    ИдетУстановкаГалочки = false;
    for (int j = 0; j < group.size(); ++j) {
        if (j == k) continue;
        ИдетУстановкаГалочки = true;
        if (QCheckBox* other = Ch.at(полеКопии(group[j]))) other->setChecked(false);
        ИдетУстановкаГалочки = false;
    }
    ИдетУстановкаГалочки = false;
    if (!box->isChecked()) return;

    QString missing;
    QList<int> sections;
    for (const QString& s : needed[k]) {
        bool present = false;
        // A section counts as present when a tab carries its tag and that tab's copy of the
        // section is added.
        for (int t = 1; t <= TS1->Count() && !present; ++t)
            present = TS1->Tag(t) == s &&
                      ЭкземплярДобавлен(НомерЭкземпляраВкладки(TS1->Caption(t)), НомерРаздела(s));
        if (present) continue;
        missing += QStringLiteral(", \"") + s + u'"';
        sections << НомерРаздела(s);
    }
    if (missing.isEmpty()) return;
    // Drops the leading ", ": ', "Чертеж", "Измерения"' becomes '"Чертеж", "Измерения"'.
    missing.remove(0, 2);
    const QLabel* caption = Label.at(id);
    const auto answer = dlg::message(QStringLiteral("Для оформления технического плана ") +
                                         (caption ? caption->text() : QString()) +
                                         QStringLiteral(" необходимо заполнить разделы: \n") + missing +
                                         QStringLiteral(".\nДобавить эти разделы?"),
                                     dlg::Buttons::YesNo, dlg::Icon::Question);
    if (answer != dlg::Answer::Yes) return;
    // For each missing section, a tab of that section is selected before ДобавитьРаздел is called.
    // The first tab is selected again at the end.
    for (int s : sections) {
        for (int t = 1; t <= TS1->Count(); ++t)
            if (НомерРаздела(TS1->Tag(t)) == s) {
                TS1->setSelectedItem(t);
                break;
            }
        ДобавитьРаздел(QString(), false);
    }
    TS1->setSelectedItem(1);
}

// ---- text fields ----

void Form1::Text_LostFocus(int id) {
    const int row = id % 1000;
    // "Обзор" fields are neither cleaned nor rounded here.
    if (тип(id) == QStringLiteral("Обзор")) return;
    auto* box = qobject_cast<QLineEdit*>(Элемент(id, 0).control);
    if (!box) return;
    QString text = box->text();
    const QString clean = ОчиститьЗначение(text, false);
    if (clean != box->text()) box->setText(clean);
    // A field without a number rule is only cleaned.
    QString rule = at(ОписаниеПолей.ФорматЧисла, row);
    if (rule.isEmpty()) return;
    // An empty value or a dash has no number to round, whatever its kind.
    if (box->text().isEmpty() || box->text() == QStringLiteral("-")) return;

    const QString key = ключ(id);
    // For a characteristic value in versions before 6 or in 33, the rule comes from the parameter
    // kind. When no rule is found, a message is shown and nothing is rounded or saved.
    if ((key == QStringLiteral("Ххарактер") || key == QStringLiteral("ХхарактерВеличина")) &&
        (ВерсияДокумента < 6 || ВерсияДокумента == 33)) {
        // The kind chosen in the same copy of the characteristics decides the rounding.
        const QString kind = ЗначениеПоля(полеКопии(QStringLiteral("ХхарактерВидПарам"), копия(id)));
        const auto kindRule =
            ПравилоХарактеристики(НайтиВКлассификаторе(kind, QStringLiteral("dType_Parameter"), false), rule);
        if (!kindRule) {
            const QString q = QStringLiteral("\"");
            const QString section = q + QStringLiteral("Характеристики") + q;
            dlg::message(QStringLiteral("Возможно, некорректно заполнено поле ") + q +
                             at(ОписаниеПолей.Наименование, row) + q + QStringLiteral(" в разделе ") +
                             section +
                             QStringLiteral(". Невозможно определить правило округления показателя, т.к. не "
                                            "заполнено или некорретно заполнено поле ") +
                             q + QStringLiteral("* Вид параметра (характеристики)") + q +
                             QStringLiteral(" в разделе ") + section + u'.',
                         dlg::Buttons::Ok, dlg::Icon::Information);
            return;
        }
        rule = *kindRule;
    }
    QString value = box->text();
    // A decimal comma becomes a point before rounding, and again in the result.
    value.replace(u',', u'.');
    if (value != box->text()) box->setText(value);
    QString rounded = ПрименитьПравилоЧисла(value, rule);
    rounded.replace(u',', u'.');
    if (rounded != box->text()) box->setText(rounded);
    запомнитьПараметрыXML();
}

void Form1::TextM_LostFocus(int id) {
    if (!qobject_cast<QPlainTextEdit*>(Элемент(id, 0).control)) return;
    // The field value functions are used rather than the box text for both the read and the write.
    QString text = ЗначениеПоля(id);
    const QString clean = ОчиститьЗначение(text, false);
    if (clean != ЗначениеПоля(id)) УстановитьЗначениеПоля(id, clean);
}

bool Form1::Text_KeyDown(int id, int keyCode, int shift) {
    auto* box = qobject_cast<QLineEdit*>(Элемент(id, 0).control);
    if (!box) return false;
    const int row = id % 1000;
    // Enter moves to the next field and still passes the key on to the box.
    if (keyCode == 13) {
        ПерейтиКСледующемуПолю(id);
        return false;
    }
    // A locked field that shows the readable text of a compound value.
    const QString holder = at(ОписаниеПолей.Справочник, row);
    // Only a locked field in mode "1" with a holder key takes the keys below.
    if (at(ОписаниеПолей.РежимПоля, row) != QStringLiteral("1") || holder.isEmpty()) return false;
    // An editable, enabled box types normally.
    if (!box->isReadOnly() && box->isEnabled()) return false;
    // Delete (46) and Backspace (8) ask before clearing, and the key is swallowed whatever the
    // answer. A clear also empties the field just before this one when its key equals the holder.
    if (keyCode == 46 || keyCode == 8) {
        const auto answer = dlg::message(
            QStringLiteral("Очистить сведения для печатного и электронного документа в данном поле?"),
            dlg::Buttons::YesNo, dlg::Icon::Question);
        if (answer != dlg::Answer::Yes) return true;
        box->clear();
        if (holder == at(ОписаниеПолей.Закладка, row - 1)) УстановитьЗначениеПоля(id - 1, QString());
        return true;
    }
    // Keys that type nothing (Esc, Caps Lock, the function keys, Tab and the
    // modifier keys alone) and Ctrl combinations leave the value alone.
    if (keyCode == 27 || keyCode == 20 || (keyCode >= 112 && keyCode <= 123) || shift == 2 || keyCode == 9 ||
        (keyCode >= 16 && keyCode <= 18))
        return false;
    // Any other key opens editing through the "keyRed" toolbar action and is swallowed.
    Toolbar1_ButtonClick(QStringLiteral("keyRed"));
    return true;
}

void Form1::TextM_MouseUp(int id, int button, const QPoint& globalPos) {
    if (button != 2) return;
    const QString key = ключ(id);
    QMenu* menu = nullptr;
    // ЗИ gets the text templates and АктЗИ the act templates, both refilled from their file.
    // ТЛПодготовлен gets the fixed phrase menu as it stands.
    if (key == QStringLiteral("ЗИ")) {
        ЗаполнитьМенюШаблонов(QString());
        menu = КРНаименование;
    } else if (key == QStringLiteral("АктЗИ")) {
        ЗаполнитьМенюШаблонов(QStringLiteral("ОУВидИспользования"));
        menu = ОУВидИспользования;
    } else if (key == QStringLiteral("ТЛПодготовлен")) {
        menu = Техплан;
    }
    if (!menu) return;
    // The field is remembered because popup does not block. The menu handlers insert into ПолеМеню
    // after the menu closes.
    ПолеМеню = id;
    menu->popup(globalPos);
}

void Form1::VSFg_Change() {
    if (!VSFg) return;
    // A last value of 0 means no step yet, and the middle value 16384 is used instead.
    const int last = VSFgПоследнее_ == 0 ? 16384 : VSFgПоследнее_;
    QWidget* grid = Элемент(АктивнаяТаблица, 0).control;
    if (АктивнаяТаблица > 0 && qobject_cast<FlexGrid*>(grid) && grid->isVisible()) {
        const int r = АктивнаяТаблица % 1000;
        int rows = int(ЗначениеЧисла(QStringLiteral("0") + ОписаниеПолей.Высота[r]));
        // A value below the last one shrinks the active grid by one row, and any other value grows
        // it, clamped to 3..25. With height "10" and value 16383, the height becomes 9 and the
        // section is laid out again.
        rows += VSFg->value() < last ? -1 : 1;
        rows = std::clamp(rows, 3, 25);
        ОписаниеПолей.Высота[r] = QString::number(rows);
        int copy = РазмещенЭкземпляр;
        РазместитьЭлементыРаздела(РазмещенРаздел, copy);
    }
    // The value is remembered even when no grid was resized.
    VSFgПоследнее_ = VSFg->value();
}

int Form1::СколькоМинут() const {
    // Without an autosave field row, the answer is 0 minutes.
    if (СтрокаАвтоФайла < 0) return 0;
    return МинутыАвтосохранения(ЗначениеПоля(СтрокаАвтоФайла));
}

// ---- popup menus ----

void Form1::ЗаполнитьМенюШаблонов(const QString& kind) {
    const bool act = !kind.isEmpty();
    // The template file is read again each time the menu is filled, so edits in the file show on
    // the next opening.
    ПунктыШаблонов = ПунктыМенюШаблонов(textfile::read(файлШаблонов(act)).text, act);

    QMenu* menu = act ? ОУВидИспользования : КРНаименование;
    std::vector<QAction*>& items = act ? ОУВидИспользования1 : КРНаименование1;
    if (!menu) return;
    items.clear();
    menu->clear();
    // menu->clear() drops the actions, but page submenus are children of the menu, so they are
    // deleted here.
    qDeleteAll(menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly));
    // The templates, a page at a time; the separator and the editing item end the menu itself.
    const qsizetype templates = ПунктыШаблонов.size() - 2;
    добавитьПунктыШаблонов(menu, ПунктыШаблонов, 0, templates, &items);
    добавитьПунктыШаблонов(menu, ПунктыШаблонов, templates, ПунктыШаблонов.size(), &items);
}

void Form1::МенюВыбратьТекст(int index) {
    if (index < 0 || index >= int(Техплан1.size())) return;
    // Indexes within ФразыЦелиРабот insert the full phrase. Later items insert their caption.
    const QString phrase =
        index < ФразыЦелиРабот.size() ? ФразыЦелиРабот[index] : Техплан1[size_t(index)]->text();
    УстановитьЗначениеПоля(ПолеМеню, phrase);
}

void Form1::МенюШаблонТекста(int index) {
    if (index < 0 || index >= ПунктыШаблонов.size()) return;
    const QString t = ПунктыШаблонов[index];
    if (t == QStringLiteral("Редактировать шаблон")) {
        // The АктЗИ field edits the act template file, and every other field edits the text
        // template file.
        const QString path = файлШаблонов(ключ(ПолеМеню) == QStringLiteral("АктЗИ"));
        auto* editor = qobject_cast<frmEditor*>(редакторШаблонов_.data());
        // One editor is kept. When the pointer no longer yields an editor, a new one is made, and
        // it is deleted when closed.
        if (!editor) {
            editor = new frmEditor(this);
            editor->setAttribute(Qt::WA_DeleteOnClose);
            редакторШаблонов_ = editor;
        }
        открытьВРедакторе(editor, path);
        return;
    }
    if (t == QStringLiteral("Расчет по умолчанию")) {
        ЗаполнитьЗаключение();
        return;
    }
    // Any other item is parsed as a template and inserted only when the remembered field is a
    // multi-line box.
    const QString text = РазобратьШаблон(1, t);
    if (auto* target = qobject_cast<QPlainTextEdit*>(Элемент(ПолеМеню, 0).control))
        вставитьВТекст(target, text);
}

void Form1::МенюШаблонАкта(int index) {
    if (index < 0 || index >= ПунктыШаблонов.size()) return;
    const QString t = ПунктыШаблонов[index];
    if (t == QStringLiteral("Редактировать шаблон")) {
        // The act menu makes a new editor on every choice.
        auto* editor = new frmEditor(this);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        открытьВРедакторе(editor, файлШаблонов(true));
        return;
    }
    const QString text = РазобратьШаблон(1, t);
    if (auto* target = qobject_cast<QPlainTextEdit*>(Элемент(ПолеМеню, 0).control))
        вставитьВТекст(target, text);
}

QString Form1::РазобратьШаблон(int start, const QString& text) {
    // start is counted from 1 here and passed counted from 0: a start of 1 becomes 0.
    return ::РазобратьШаблон(*документШаблоновГлавного(*this), text, start - 1);
}

void Form1::ЗаполнитьЗаключение() {
    ::ЗаполнитьЗаключение(*this);
}

// ---- symbols ----

void Form1::ВставкаСимвола() {
    // The combo's caret and selection are saved before the symbol window takes the focus away.
    ЗапомнитьКаретКомбо(активныйЭлемент(this), НачалоВыделенияКомбо, ДлинаВыделенияКомбо);
    QString symbol;
    if (ВыбратьСимвол(symbol, this)) ВставитьСИМВ(symbol);
}

void Form1::ВставитьСИМВ(const QString& sSimv) {
    ОкноВставкиСимвола w;
    w.активный = активныйЭлемент(this);
    // The target table is АктивнаяТаблица when it is not negative, otherwise FGIndex.
    w.таблица = qobject_cast<FlexGrid*>(Элемент(АктивнаяТаблица >= 0 ? АктивнаяТаблица : FGIndex, 0).control);
    w.началоКомбо = НачалоВыделенияКомбо;
    w.длинаКомбо = ДлинаВыделенияКомбо;
    w.статус = [this](const QString& text) { Статус(text); };
    w.отметитьИзменение = [this] {
        ДокументИзменен = true;
        ЗаголовокОкна();
    };
    w.убратьКомбо = [this] { УбратьКомбо(); };
    // тихо runs the given work entirely inside a ПодъемЗагрузкиТаблицы guard.
    w.тихо = [](const std::function<void()>& work) {
        const ПодъемЗагрузкиТаблицы guard;
        work();
    };
    ВставитьСимволВЭлемент(sSimv, w);
}
