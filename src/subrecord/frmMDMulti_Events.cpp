// The events of the editor's field controls, its grids and the in-cell
// editors of the grids: each handler computes the field id of its control at
// the moment of the event and hands it to one worker per family and event.
#include "core/Choosers.h"
#include "core/Combos.h"
#include "core/DialogState.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "core/XmlPaths.h"
#include "mainwindow/FieldsInternal.h"
#include "mainwindow/Form1.h"
#include "mainwindow/GridRules.h"
#include "mainwindow/TextLimit.h"
#include "platform/DatePicker.h"
#include "platform/FlexGrid.h"
#include "platform/LockedControl.h"
#include "platform/StatusBarEx.h"
#include "platform/ToolBarEx.h"
#include "platform/Twips.h"
#include "subrecord/DependencyRules.h"
#include "subrecord/EditorGuards.h"
#include "subrecord/frmMDMulti.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <exception>

using namespace ЗависимостиПолей;

namespace {
// Runs the work and reports any std::exception through dlg::unexpected with its what() text, so a
// failure does not leave the Qt slot or event filter that called it. Exceptions of other types are
// not caught here.
template <class F> void защищенно(F&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        dlg::unexpected(0, QString::fromUtf8(e.what()));
    }
}

// Builds the QString from the view's pointer and length, so the view need not end in a null
// character.
QString имя(std::u16string_view s) {
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// Focus moving into a popup or out of the window (a dialog over it) leaves no field.
bool настоящийПереходФокуса(const QEvent* e) {
    // Valid only for FocusIn and FocusOut events, because the event is cast to QFocusEvent without
    // a check.
    const auto reason = static_cast<const QFocusEvent*>(e)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

// The events of one control of the window, handled so that an unexpected
// failure is reported and the window goes on.
class СобытияЭлемента : public QObject {
  public:
    // The filter object is parented to the control, so Qt deletes it together with the control.
    // The form pointer is kept as given.
    СобытияЭлемента(frmMDMulti* form, QWidget* control) : QObject(control), form_(form), control_(control) {}
    // Returns what route decided. If route throws, consumed stays false and the event still
    // reaches the control.
    bool eventFilter(QObject*, QEvent* e) override {
        bool consumed = false;
        защищенно([&] { consumed = route(e); });
        return consumed;
    }

  protected:
    // Returns true to swallow the event and false to let the control handle it as usual.
    virtual bool route(QEvent* e) = 0;

    frmMDMulti* form_;
    QWidget* control_;
};

// The focus and key events of one field control.
class СобытияПоля : public СобытияЭлемента {
  public:
    using СобытияЭлемента::СобытияЭлемента;

  private:
    bool route(QEvent* e) override {
        // A negative number means the form maps no field to this control at this moment, so the
        // event is left alone.
        const int id = form_->ЭлементНомер(control_);
        if (id < 0) return false;
        auto* line = qobject_cast<QLineEdit*>(control_);
        auto* memo = qobject_cast<QPlainTextEdit*>(control_);
        auto* combo = qobject_cast<QComboBox*>(control_);
        switch (e->type()) {
        case QEvent::FocusIn:
            // Only combos have a focus-in worker. The event is never swallowed, so the control
            // still takes the focus.
            if (combo && настоящийПереходФокуса(e)) form_->Cm_GotFocus(id);
            return false;
        case QEvent::FocusOut:
            // Each kind of field has its own lost-focus worker. Check boxes and date pickers have
            // none. Returning false lets the control lose focus normally.
            if (!настоящийПереходФокуса(e)) return false;
            if (line)
                form_->Text_LostFocus(id);
            else if (memo)
                form_->TextM_LostFocus(id);
            else if (combo)
                form_->Cm_LostFocus(id);
            return false;
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            // vbKeyCode and vbShiftState turn the Qt key event into the key code and shift mask
            // that the workers compare against, such as 13 for Enter.
            const int code = vbKeyCode(k), shift = vbShiftState(k->modifiers());
            // A line edit swallows a key only when Text_KeyDown returns true.
            if (line) return form_->Text_KeyDown(id, code, shift);
            if (memo) return false; // Enter makes a new line there
            // Combos, check boxes and date pickers take only Enter, which КлавишаПоля turns into a
            // move to the next field.
            return form_->КлавишаПоля(id, code);
        }
        default:
            return false;
        }
    }
};

// The keys and the double click of the in-cell editors; a key whose code the
// worker clears is taken, the Enter character among them.
class СобытияРедактора : public СобытияЭлемента {
  public:
    using СобытияЭлемента::СобытияЭлемента;

  private:
    bool route(QEvent* e) override {
        // A double click on the cell text editor goes to its worker and then still reaches the
        // line edit.
        if (e->type() == QEvent::MouseButtonDblClick && control_ == form_->txtEdit) {
            form_->txtEdit_DblClick();
            return false;
        }
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        int code = vbKeyCode(k);
        // A key without a code is left to the control.
        if (!code) return false;
        // The column of a list editor is read from its "Index" property.
        if (control_ == form_->txtEdit)
            form_->txtEdit_KeyDown(code, vbShiftState(k->modifiers()));
        else
            form_->CmT_KeyDown(control_->property("Index").toInt(), code, vbShiftState(k->modifiers()));
        // The workers take the code by reference and clear it to 0 to claim the key. For example,
        // Enter in txtEdit is cleared by навигация and then swallowed here.
        return code == 0;
    }
};

// Returns the shown text of a line edit, a memo or a combo, and an empty string for any other
// kind.
QString текстЭлемента(QWidget* w) {
    if (auto* le = qobject_cast<QLineEdit*>(w)) return le->text();
    if (auto* te = qobject_cast<QPlainTextEdit*>(w)) return te->toPlainText();
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentText();
    return QString();
}

// Other kinds of widget are ignored. For a combo, only the edit text is set and no item is
// selected.
void задатьТекст(QWidget* w, const QString& text) {
    if (auto* le = qobject_cast<QLineEdit*>(w))
        le->setText(text);
    else if (auto* te = qobject_cast<QPlainTextEdit*>(w))
        te->setPlainText(text);
    else if (auto* cb = qobject_cast<QComboBox*>(w))
        cb->setEditText(text);
}

// The typing limit of a column: its length in characters, none when empty.
int пределГрафы(const QString& length) {
    return ПределДлины(length.isEmpty() ? 0 : ЧислоЯчейки(length));
}

// Tidies the text a field control holds when the field is left; an unchanged
// text is not written back.
void очиститьТекстЭлемента(QWidget* box) {
    // Writing back only a changed text avoids a change signal, which would mark the record as
    // changed. QPlainTextEdit emits that signal on every setPlainText.
    QString text = текстЭлемента(box);
    const QString before = text;
    const QString tidy = ОчиститьЗначение(text, false);
    if (tidy != before) задатьТекст(box, tidy);
}

// Switch rules 3 to 6 belong to list fields: the combo workers apply them, and Ch_Click leaves
// them out.
bool переключательСписка(int rule) {
    return rule >= 3 && rule <= 6;
}
// The editor as the file choosers reach it.
ОкноВыбора окноВыбора(frmMDMulti& f) {
    // The callbacks capture the form by reference, so the returned object must not outlive the
    // form. разделГлавного is copied only when a main window is set.
    ОкноВыбора w;
    w.окно = &f;
    w.главное = false;
    w.статус = [&f](const QString& s) { f.Статус(s); };
    w.текстПоля = [&f](int id) { return текстЭлемента(f.ЭлементУправления(id, 0)); };
    w.установитьТекстПоля = [&f](int id, const QString& s) { задатьТекст(f.ЭлементУправления(id, 0), s); };
    w.ключПоля = [&f](int row) { return f.опр.sIM.value(row); };
    if (f.главное) w.разделГлавного = f.главное->ОкноВыбораГлавного().разделГлавного;
    return w;
}
} // namespace

// ---- connecting the controls ----

void frmMDMulti::подключитьПоле(QWidget* w) {
    // Null pointers, labels and buttons get no hooks. The shared cell editors are hooked once,
    // when the first field arrives.
    if (!w || qobject_cast<QLabel*>(w) || qobject_cast<QPushButton*>(w)) return;
    if (!редакторыПодключены_) подключитьРедакторыЯчеек();
    if (auto* grid = qobject_cast<FlexGrid*>(w)) {
        // The number is looked up each time a grid signal fires, not once when the signal is
        // connected.
        auto id = [this, grid] { return ЭлементНомер(grid); };
        connect(grid, &FlexGrid::EnterCell, this, [this, id] { защищенно([&] { FG_EnterCell(id()); }); });
        connect(grid, &FlexGrid::LeaveCell, this, [this, id] { защищенно([&] { FG_LeaveCell(id()); }); });
        connect(grid, &FlexGrid::Click, this, [this, id] { защищенно([&] { FG_Click(id()); }); });
        connect(grid, &FlexGrid::Scroll, this, [this, id] { защищенно([&] { FG_Scroll(id()); }); });
        // KeyDown and KeyPress pass the key by reference, so the workers can clear it and stop the
        // grid's own handling.
        connect(grid, &FlexGrid::KeyDown, this,
                [this, id](int& key, int shift) { защищенно([&] { FG_KeyDown(id(), key, shift); }); });
        connect(grid, &FlexGrid::KeyPress, this,
                [this, id](int& ascii) { защищенно([&] { FG_KeyPress(id(), ascii); }); });
        return;
    }
    // The meta-object is compared exactly, so only plain QFrame instances are skipped and QFrame
    // subclasses still get hooks.
    if (w->metaObject() == &QFrame::staticMetaObject) return; // a separator line
    w->installEventFilter(new СобытияПоля(this, w));
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        // Gives the line edit its typing-limit object. Other workers later set the limit on it.
        установитьПредел(le);
        connect(le, &QLineEdit::textChanged, this,
                [this, le] { защищенно([&] { Text_Change(ЭлементНомер(le)); }); });
    } else if (auto* te = qobject_cast<QPlainTextEdit*>(w)) {
        connect(te, &QPlainTextEdit::textChanged, this,
                [this, te] { защищенно([&] { TextM_Change(ЭлементНомер(te)); }); });
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        connect(cb, &QComboBox::editTextChanged, this,
                [this, cb] { защищенно([&] { Cm_Change(ЭлементНомер(cb)); }); });
        // Index -1, which comes when the list is cleared or nothing is selected, is not treated as
        // a choice.
        connect(cb, &QComboBox::currentIndexChanged, this, [this, cb](int i) {
            if (i >= 0) защищенно([&] { Cm_Click(ЭлементНомер(cb)); });
        });
        установитьПредел(cb);
    } else if (auto* ch = qobject_cast<QCheckBox*>(w)) {
        connect(ch, &QCheckBox::toggled, this,
                [this, ch] { защищенно([&] { Ch_Click(ЭлементНомер(ch)); }); });
    } else if (auto* dt = qobject_cast<DatePicker*>(w)) {
        connect(dt, &DatePicker::Change, this,
                [this, dt] { защищенно([&] { DT_Change(ЭлементНомер(dt)); }); });
    }
}

void frmMDMulti::подключитьРедакторыЯчеек() {
    // The flag is set first so this runs once. CmU2 gets a limit but no filter here; the column
    // lists get their filters in FG_EnterCell.
    редакторыПодключены_ = true;
    txtEdit->installEventFilter(new СобытияРедактора(this, txtEdit));
    установитьПредел(txtEdit);
    установитьПредел(CmU2);
    connect(txtEdit, &QLineEdit::textChanged, this, [this] { защищенно([&] { txtEdit_Change(); }); });
}

// ---- field workers ----

void frmMDMulti::Text_Change(int) {
    // Typing in a plain field only marks the record as changed, so the field number is unused.
    отметитьИзменение();
}
void frmMDMulti::TextM_Change(int) {
    отметитьИзменение();
}
void frmMDMulti::DT_Change(int) {
    отметитьИзменение();
}

void frmMDMulti::Ch_Click(int id) {
    // While the editor is loading, a programmatic toggle neither marks a change nor applies rules.
    if (состояниеMDMulti().ИдетЗагрузкаMDMulti) return;
    отметитьИзменение();
    // The row in the definitions is id % 1000. The layout numbers controls as (copy - 1) * 1000 +
    // row, so for example 1037 is row 37 of the second copy.
    const QString name = опр.sIM.value(id % 1000);
    if (name == имя(ПолучитьЛично)) ЗаблокироватьПоляЗапроса();
    // The check-box switches apply their rule in every schema version, as the layout does.
    const int rule = ПравилоПереключателя(name, опр.КлючиРазделовM.value(0));
    // A negative rule means the field has no switch rule. List rules 3 to 6 are left to the combo
    // workers.
    if (rule >= 0 && !переключательСписка(rule)) ПрименитьЗависимостиПолей(id);
}

void frmMDMulti::Cm_Change(int id) {
    if (состояниеMDMulti().ИдетЗагрузкаMDMulti) return;
    отметитьИзменение();
    // A combo applies dependencies only when its field has a list switch rule, which is 3 to 6.
    if (переключательСписка(ПравилоПереключателя(опр.sIM.value(id % 1000), опр.КлючиРазделовM.value(0))))
        ПрименитьЗависимостиПолей(id);
}

void frmMDMulti::Cm_Click(int id) {
    if (состояниеMDMulti().ИдетЗагрузкаMDMulti) return;
    отметитьИзменение();
    const int r = id % 1000;
    // Cm.at may return null for a number that has no combo, hence the check that follows.
    auto* combo = Cm.at(id);
    // A hidden list is being filled, not chosen from.
    if (combo && !combo->isHidden() && combo->currentText() == ПунктНайти && !опр.idCSM.value(r).isEmpty()) {
        ИдетЗагрузкаРедактора loading;
        НайтиВСправочнике(*combo, опр.sCM.value(r), опр.idCSM.value(r), filtrDoc, this);
    }
    if (переключательСписка(ПравилоПереключателя(опр.sIM.value(r), опр.КлючиРазделовM.value(0))))
        ПрименитьЗависимостиПолей(id);
}

void frmMDMulti::Text_LostFocus(int id) {
    if (опр.sEM.value(id % 1000) == QStringLiteral("Обзор")) return; // paths keep their blanks
    очиститьТекстЭлемента(ЭлементУправления(id, 0));
}

void frmMDMulti::TextM_LostFocus(int id) {
    очиститьТекстЭлемента(ЭлементУправления(id, 0));
}

void frmMDMulti::Cm_LostFocus(int id) {
    if (состояниеMDMulti().ИдетЗагрузкаMDMulti) return;
    const int r = id % 1000;
    // Combos bound to a reference list keep the text they were given. Only free-text combos are
    // tidied.
    if (!опр.idCSM.value(r).isEmpty()) return;
    auto* combo = Cm.at(id);
    if (!combo) return;
    // The list's length limits typing only: a longer stored text stays whole.
    очиститьТекстЭлемента(combo);
}

void frmMDMulti::Cm_GotFocus(int id) {
    // Only this one field refills its list when it takes the focus.
    if (опр.sIM.value(id % 1000) != QStringLiteral("Requests_GZK_Realty/ReqRegFolder")) return;
    auto* combo = Cm.at(id);
    if (!combo) return;
    // The typed text is kept, the list is refilled with the numbers found for the main window's
    // file (an empty name when there is no main window), no item is selected, and the text is put
    // back. The index -1 that the refill produces is ignored by the Cm_Click hook.
    const QString text = combo->currentText();
    ИдетЗагрузкаРедактора loading; // refilling the list is no edit
    combo->clear();
    QStringList numbers;
    НомераОбращений(главное && главное->TextFile ? главное->TextFile->text() : QString(), &numbers);
    combo->addItems(numbers);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

bool frmMDMulti::КлавишаПоля(int id, int keyCode) {
    // Enter (13) moves to the next field and is swallowed. Any other key is left to the control.
    if (keyCode != 13) return false;
    ПерейтиКСледующемуПолю(id);
    return true;
}

bool frmMDMulti::Text_KeyDown(int id, int keyCode, int shift) {
    if (keyCode == 13) {
        ПерейтиКСледующемуПолю(id);
        return true;
    }
    const int r = id % 1000;
    auto* box = Text.at(id);
    // Apart from Enter, only fields defined as read-only (redM "1") that have a reference list
    // take keys here, and only while the box is read-only or disabled.
    if (!box || опр.redM.value(r) != QStringLiteral("1") || опр.idCSM.value(r).isEmpty()) return false;
    if (!box->isReadOnly() && box->isEnabled()) return false;
    // The read-only text of a compound value.
    if (keyCode == 46 || keyCode == 8) {
        if (dlg::message(
                QStringLiteral("Очистить сведения для печатного и электронного документа в данном поле?"),
                dlg::Buttons::YesNo, dlg::Icon::Question) == dlg::Answer::Yes) {
            box->clear();
            if (r > 0 && опр.idCSM.value(r) == опр.sIM.value(r - 1))
                задатьТекст(ЭлементУправления(id - 1, 0), QString());
        }
        return true;
    }
    // Any other key that КлавишаОткрываетЗапись accepts acts as the toolbar's keyRed button.
    if (!КлавишаОткрываетЗапись(keyCode, shift)) return false;
    Toolbar1_ButtonClick(QStringLiteral("keyRed"));
    return true;
}

void frmMDMulti::ПерейтиКСледующемуПолю(int id) {
    const auto kindOf = [this](int r) { return опр.sEM.value(r); };
    // A field can take the focus only when its control exists and is shown, enabled and focusable.
    const auto focusable = [this](int k) {
        QWidget* w = ЭлементУправления(k, 0);
        return w && !w->isHidden() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
    };
    // A search runs only when the field comes before the last visible field. Otherwise it starts
    // at -1 and the scrolling loop looks further.
    int k = id < ПоследнееВидимоеПолеM ? СледующееПоле(id, ПоследнееВидимоеПолеM, kindOf, focusable) : -1;
    // Below the page: scroll one step at a time until such a field comes into view.
    while (k < 0 && VS1->value() < VS1->maximum()) {
        VS1->setValue(VS1->value() + 1);
        k = СледующееПоле(id, ПоследнееВидимоеПолеM, kindOf, focusable);
    }
    // TabFocusReason counts as a real focus move, so the combo focus-in worker runs for the field
    // that is reached.
    if (k >= 0) ЭлементУправления(k, 0)->setFocus(Qt::TabFocusReason);
}

// ---- grids ----

int frmMDMulti::графаТаблицы(int r, int col) const {
    // Returns the definition index of a grid column, or -1. Column 0 has no definition. Columns
    // whose iWtM is "-1" are skipped. For example, if the widths are "100","-1","50", grid column
    // 2 maps to the third definition.
    if (col < 1) return -1;
    const QString table = опр.sIM.value(r);
    int k = 0;
    for (int c = std::max(опр.НомерНачальныйТаблицы(table), 0); c < опр.ЧислоГраф() && опр.sRtM[c] == table;
         ++c) {
        if (опр.iWtM[c] == QStringLiteral("-1")) continue; // a column the grid does not have
        if (++k == col) return c;
    }
    return -1;
}

void frmMDMulti::FG_Click(int id) {
    // A click on a cell that is already current still shows its editor again.
    FG_EnterCell(id);
}

void frmMDMulti::FG_Scroll(int) {
    // The editors are placed at cell coordinates, so any scroll hides them.
    УбратьКомбо();
}

void frmMDMulti::FG_KeyDown(int id, int& keyCode, int shift) {
    FlexGrid* grid = FG.at(id);
    if (!grid) return;
    if (keyCode == 13) {
        // The hidden XML column of a compound table is no stop: entering it would step back.
        const int last = grid->ColWidth(grid->Cols() - 1) < 20 ? grid->Cols() - 2 : grid->Cols() - 1;
        // Enter on the last cell appends a row. On the last column of another row it wraps to
        // column 1 of the next row. Otherwise it moves one column right.
        if (grid->Col() >= last && grid->Row() == grid->Rows() - 1) {
            ДобавитьСтрокуВКонец();
        } else if (grid->Col() >= last) {
            grid->setCol(1);
            grid->setRow(grid->Row() + 1);
        } else {
            grid->setCol(grid->Col() + 1);
        }
        return;
    }
    if (keyCode == 46 && (grid->Row() != grid->RowSel() || grid->Col() != grid->ColSel())) {
        keyCode = 0;
        // The window's key preview may have asked about this key press already.
        if (!удалениеСпрошено_.взять()) УдалитьСтроку(true);
    }
    // Shift+Delete (shift mask 1) calls УдалитьСтроку with false, and the key is cleared.
    if (keyCode == 46 && shift == 1) {
        keyCode = 0;
        УдалитьСтроку(false);
    }
    // Insert (45) inserts a row. Every key handled here is cleared to 0 so the grid does nothing
    // with it.
    if (keyCode == 45) {
        keyCode = 0;
        ВставитьСтроку();
    }
}

// A character typed on a cell that is not being edited starts its editing
// with that character, in place of the cell's text.
void frmMDMulti::FG_KeyPress(int id, int& keyAscii) {
    if (const FlexGrid* grid = FG.at(id))
        поля::начатьПравкуСимволом(this, grid->Row(), keyAscii, [&] { FG_EnterCell(id); });
}

void frmMDMulti::FG_EnterCell(int id) {
    // FGIndexM is set before any guard, so the cell editor workers always use the grid that was
    // entered last, even during a table load.
    FGIndexM = id;
    if (состояниеMDMulti().ЗагрузкаТаблицыMDMulti) return;
    // Cleared now so an early return does not leave the previous cell's text as the original.
    ИсходныйТекстЯчейкиM.clear();
    FlexGrid* grid = FG.at(id);
    if (!grid || grid->Row() == 0) return;
    // A zero-width column cannot be edited, so the cell to its left is entered instead. Setting
    // the column fires EnterCell again for that cell.
    if (grid->Col() > 1 && grid->ColWidth(grid->Col()) == 0) {
        grid->setCol(grid->Col() - 1); // enters that cell itself
        return;
    }
    УбратьКомбо();
    const int c = графаТаблицы(id % 1000, grid->Col());
    if (c >= 0) {
        // Kinds 0 and 20 are edited in txtEdit. Kind 20 is read-only there when its column has a
        // list id. Every other kind uses a list.
        const int kind = ЧислоЯчейки(опр.ICmm.value(c));
        // The cell's place in the editors' parent; scrolling it into view comes first.
        const int left = grid->CellLeft(), top = grid->CellTop(), w = grid->CellWidth(),
                  h = grid->CellHeight();
        // Cell coordinates are in twips. They are converted to pixels and mapped into Frame1, the
        // parent of the editors.
        const QPoint at = grid->mapTo(Frame1, QPoint(ТвипыВПиксели(left), ТвипыВПиксели(top)));
        if (kind == 0 || kind == 20) {
            txtEdit->setText(grid->Text());
            // The whole text is selected, so the first keystroke replaces it.
            txtEdit->setSelection(0, int(txtEdit->text().size()));
            QPalette p = txtEdit->palette();
            p.setColor(QPalette::Base, colorFromOle(grid->BackColor()));
            txtEdit->setPalette(p);
            // The editor takes the cell's background colour and is 8 twips narrower and lower than
            // the cell.
            txtEdit->setGeometry(at.x(), at.y(), ТвипыВПиксели(w - 8), ТвипыВПиксели(h - 8));
            txtEdit->show();
            txtEdit->raise();
            txtEdit->setFocus();
            // A column whose iWtM is "0" gets a disabled editor.
            txtEdit->setEnabled(опр.iWtM.value(c) != QStringLiteral("0"));
            txtEdit->setReadOnly(kind == 20 && !опр.idCSTM.value(c).isEmpty());
        } else {
            // Kind 10 uses the column's own list when it has one. Any other kind, or a column
            // without a list, uses the shared CmU2.
            QComboBox* list = kind == 10 ? CmT.value(c) : nullptr;
            if (!list) list = CmU2;
            // A column list is hooked once, on first use, and the "Подключен" property marks it as
            // hooked. Its signals are tied to column c.
            if (list != CmU2 && !list->property("Подключен").toBool()) {
                list->setProperty("Подключен", true);
                list->installEventFilter(new СобытияРедактора(this, list));
                connect(list, &QComboBox::editTextChanged, this,
                        [this, c] { защищенно([&] { CmT_Change(c); }); });
                connect(list, &QComboBox::currentIndexChanged, this, [this, c](int i) {
                    if (i >= 0) защищенно([&] { CmT_Click(c); });
                });
            }
            list->move(at);
            list->resize(ТвипыВПиксели(grid->ColWidth(grid->Col()) - 8), list->height());
            list->show();
            list->raise();
            list->setFocus();
            if (kind == 10) {
                // установитьПредел returns the limit object. Its limit is set from the column's
                // length in characters.
                установитьПредел(list)->limit = пределГрафы(опр.kolSimvTM.value(c));
                const QString text = grid->Text();
                list->setEditText(text);
                if (!text.isEmpty()) {
                    // An item is selected only when it matches exactly. Otherwise the text stays
                    // only as typed text.
                    const int i = list->findText(text, Qt::MatchExactly);
                    if (i >= 0) list->setCurrentIndex(i);
                }
                list->setFocus();
            }
        }
    }
    // The text recorded after the editor is set up is what CmT_Click restores when a lookup
    // chooses nothing. ИзмененоДоЯчейкиM keeps the NoSaveM that held when the cell was entered.
    ИсходныйТекстЯчейкиM = grid->Text();
    ИзмененоДоЯчейкиM = NoSaveM;
}

void frmMDMulti::FG_LeaveCell(int id) {
    // During a table load the cell is neither tidied nor rounded.
    if (состояниеMDMulti().ЗагрузкаТаблицыMDMulti) return;
    const int r = id % 1000;
    if (опр.sEM.value(r).toUpper() != QStringLiteral("ТАБЛИЦА")) return;
    FlexGrid* grid = FG.at(id);
    if (!grid || grid->Row() == 0) return;
    // Walks the grid columns until графаТаблицы returns -1 and hides each visible column list. The
    // grid takes the focus first, so hiding the list does not send the focus to another field.
    for (int col = 1;; ++col) {
        const int c = графаТаблицы(r, col);
        if (c < 0) break;
        QComboBox* list = CmT.value(c);
        if (list && !list->isHidden()) {
            grid->setFocus();
            list->hide();
        }
    }
    if (!txtEdit->isHidden()) {
        grid->setFocus();
        txtEdit->hide();
        // The text editor's limit is lifted when it is hidden. FG_EnterCell or txtEdit_Change sets
        // it again.
        установитьПредел(txtEdit)->limit = БезПредела;
    }
    const QString text = grid->Text();
    // ТекстЯчейкиНеЧистится decides, from the text, the column caption and whether the column is
    // hidden, whether the text is tidied. A tidied text marks a change only when it differs.
    if (!ТекстЯчейкиНеЧистится(text, grid->TextMatrix(0, grid->Col()), grid->ColWidth(grid->Col()) == 0)) {
        QString work = text;
        const QString tidy = ОчиститьЗначение(work, false);
        if (tidy != text) {
            grid->setText(tidy);
            отметитьИзменение();
        }
    }
    // A cell left blank loses its picture.
    if (grid->Text().trimmed().isEmpty()) grid->setCellPicture(QPixmap());
    // Leaving a cell rounds its own row; rows that paste fills are rounded by the paste.
    ЗагрузкаТаблицыРедактора quiet;
    округлениеТаблиц(id, grid->Row(), grid->Row());
}

// ---- in-cell editors ----

void frmMDMulti::txtEdit_Change() {
    FlexGrid* grid = FG.at(FGIndexM);
    if (!grid) return;
    const int c = графаТаблицы(FGIndexM % 1000, grid->Col());
    // The limit is set again on every change from the column that is current now. When c is -1,
    // value returns an empty string, so the column has no length.
    установитьПредел(txtEdit)->limit = пределГрафы(опр.kolSimvTM.value(c));
    // A hidden box is being loaded or reset, not typed in.
    if (txtEdit->isHidden() || grid->Text() == txtEdit->text()) return;
    // Typed text goes into the cell at once, so the grid always holds what the editor shows.
    grid->setText(txtEdit->text());
    отметитьИзменение();
}

void frmMDMulti::CmT_Change(int c) {
    // CmT.value gives null for a column without a list, and the worker then does nothing.
    QComboBox* list = CmT.value(c);
    FlexGrid* grid = FG.at(FGIndexM);
    if (!list || list->isHidden() || !grid) return;
    // The column's length limits typing in the list only: a longer stored text stays whole.
    const QString text = list->currentText();
    // The cell is written, and the record marked, only when the text really differs.
    if (grid->Text() != text) {
        grid->setText(text);
        отметитьИзменение();
    }
}

void frmMDMulti::CmT_Click(int c) {
    QComboBox* list = CmT.value(c);
    FlexGrid* grid = FG.at(FGIndexM);
    if (!list || list->isHidden() || !grid) return;
    const QString t = list->currentText();
    const QString listId = опр.idCSTM.value(c);
    // The cell is written, and the record marked as changed, only when the text differs from the
    // cell.
    auto write = [&](const QString& text) {
        if (grid->Text() == text) return;
        grid->setText(text);
        отметитьИзменение();
    };
    if (t == ПунктНайти && !listId.isEmpty()) {
        {
            ИдетЗагрузкаРедактора loading;
            НайтиВСправочнике(*list, опр.sCtM.value(c), listId, filtrDoc, this);
        }
        // Nothing chosen: the cell keeps what it held when it was entered.
        if (list->currentText() == ПунктНайти) list->setEditText(ИсходныйТекстЯчейкиM);
        write(list->currentText());
        return;
    }
    // A list whose id contains "dVibrat" and whose chosen item has the code "1" opens a file
    // chooser at the cell's original text. Mode 2 is used for dVibratJPG and mode 0 for any other
    // list.
    if (listId.contains(QStringLiteral("dVibrat")) &&
        КодИзСправочника(t, QStringLiteral("dVibrat")) == QStringLiteral("1")) {
        const QString r = ВыбратьФайлПриложения(окноВыбора(*this), ИсходныйТекстЯчейкиM, false,
                                                listId == QStringLiteral("dVibratJPG") ? 2 : 0);
        // Several files come joined by РазделительСтрок. A leading empty part is dropped, the
        // first name goes into the current cell, and each further name goes into a new last row in
        // the same column while the table guard is held.
        if (ВыбраноНесколькоФайлов && r.contains(РазделительСтрок)) {
            QStringList names = r.split(РазделительСтрок);
            if (!names.isEmpty() && names.front().isEmpty()) names.removeFirst();
            const int col = grid->Col();
            write(names.value(0));
            for (qsizetype i = 1; i < names.size(); ++i) {
                ЗагрузкаТаблицыРедактора writing;
                grid->setRows(grid->Rows() + 1);
                grid->setTextMatrix(grid->Rows() - 1, col, names[i]);
            }
        } else if (ВыбраноНесколькоФайлов) {
            // A multi-file result holding a single name drops a leading РазделительВЯчейке.
            write(r.startsWith(РазделительВЯчейке) ? r.mid(1) : r);
        } else {
            write(r);
        }
        // Rows are renumbered after any new ones are added, and the editors are hidden.
        int id = -1;
        ПронумероватьСтроки(*grid, id);
        УбратьКомбо();
        return;
    }
    // For an ordinary item, the index is synced with the exact match of the text and then the text
    // is written.
    const int i = list->findText(t, Qt::MatchExactly);
    if (i >= 0 && i != list->currentIndex()) list->setCurrentIndex(i);
    write(t);
}

namespace {
// The Enter, arrow, wrap and Tab keys of an in-cell editor; true when taken.
// `last` is the last usable column. Tab and Shift+Tab walk the cells; out of
// the last or the first cell they leave the table, from the grid.
bool навигация(frmMDMulti& f, FlexGrid& grid, int keyCode, int shift, int last, int caret, int length,
               bool selected) {
    // lastCell is the last usable column of the last row. firstCell is row 1, column 1, because
    // row 0 is the caption row.
    const bool lastCell = grid.Row() == grid.Rows() - 1 && grid.Col() == last;
    // Each move first gives the focus to the grid, so the cell change fires LeaveCell on the
    // editor's cell.
    auto next = [&] {
        grid.setFocus();
        if (grid.Col() >= last) {
            grid.setCol(1);
            grid.setRow(grid.Row() + 1);
        } else {
            grid.setCol(grid.Col() + 1);
        }
    };
    const bool firstCell = grid.Row() == 1 && grid.Col() == 1;
    switch (keyCode) {
    // Tab uses shift bit 1. At the last cell (or at the first cell with Shift) the grid takes the
    // focus and the key is not taken, so it leaves the table from the grid.
    case 9:
        if (shift & 1 ? firstCell : lastCell) {
            grid.setFocus();
            return false;
        }
        // Shift+Tab reuses the Left case with the caret at 0 and no selection, so it always steps
        // back, because the first cell was ruled out above.
        if (shift & 1) return навигация(f, grid, 37, 0, last, 0, 0, false);
        next();
        return true;
    // Enter is always taken. On the last cell it appends a row; otherwise it moves on like Tab.
    case 13:
        if (grid.isVisible()) grid.setFocus();
        if (lastCell)
            f.ДобавитьСтрокуВКонец();
        else
            next();
        return true;
    // Right moves on only when the caret is at the end of the text and the cell is not the last
    // one.
    case 39:
        if (caret != length || lastCell) return false;
        next();
        return true;
    // Left moves back only when the caret is at 0 with nothing selected. From column 1 it wraps to
    // the last usable column of the row above.
    case 37:
        if (caret != 0 || selected || firstCell) return false;
        grid.setFocus();
        if (grid.Col() == 1) {
            grid.setCol(last);
            grid.setRow(grid.Row() - 1);
        } else {
            grid.setCol(grid.Col() - 1);
        }
        return true;
    case 38:
        // Up stops at the first row below the fixed rows, and Down stops at the last row. There
        // the key stays with the editor.
        if (grid.Row() <= grid.FixedRows()) return false;
        grid.setFocus();
        grid.setRow(grid.Row() - 1);
        return true;
    case 40:
        if (grid.Row() >= grid.Rows() - 1) return false;
        grid.setFocus();
        grid.setRow(grid.Row() + 1);
        return true;
    default:
        return false;
    }
}
} // namespace

void frmMDMulti::txtEdit_KeyDown(int& keyCode, int shift) {
    FlexGrid* grid = FG.at(FGIndexM);
    if (!grid) return;
    // The hidden XML column of a compound table is no stop.
    const int last = grid->ColWidth(grid->Cols() - 1) < 20 ? grid->Cols() - 2 : grid->Cols() - 1;
    // Left and Right lift the typing limit before any move. txtEdit_Change sets it again from the
    // column that is current then.
    if (keyCode == 39 || keyCode == 37) установитьПредел(txtEdit)->limit = БезПредела;
    if (навигация(*this, *grid, keyCode, shift, last, txtEdit->cursorPosition(), int(txtEdit->text().size()),
                  txtEdit->hasSelectedText())) {
        keyCode = 0;
        return;
    }
    // Enter and the arrow keys that navigation did not take stay with the line edit.
    if (keyCode == 13 || (keyCode >= 37 && keyCode <= 40)) return;
    const int r = FGIndexM % 1000;
    const int c = графаТаблицы(r, grid->Col());
    // A compound column has ICmm "20" or a list id containing "NotXML_".
    auto compound = [this](int k) {
        return опр.ICmm.value(k) == QStringLiteral("20") ||
               опр.idCSTM.value(k).contains(QStringLiteral("NotXML_"));
    };
    if (c < 0 || !compound(c)) return;
    // Delete or Backspace in a compound cell is swallowed even on No. On Yes, every compound
    // column of the row that holds text is cleared, and each cleared cell marks a change.
    if (keyCode == 46 || keyCode == 8) {
        keyCode = 0;
        if (dlg::message(ВопросОчисткиЗаписи, dlg::Buttons::YesNo, dlg::Icon::Question) != dlg::Answer::Yes)
            return;
        const int row = grid->Row();
        for (int col = 1; col < grid->Cols(); ++col) {
            const int k = графаТаблицы(r, col);
            if (k >= 0 && compound(k) && !grid->TextMatrix(row, col).isEmpty()) {
                grid->setTextMatrix(row, col, QString());
                отметитьИзменение();
            }
        }
        УбратьКомбо();
        return;
    }
    // Any other key that КлавишаОткрываетЗапись accepts is taken and acts as keyRed.
    if (!КлавишаОткрываетЗапись(keyCode, shift)) return;
    keyCode = 0;
    Toolbar1_ButtonClick(QStringLiteral("keyRed"));
}

void frmMDMulti::txtEdit_DblClick() {
    FlexGrid* grid = FG.at(FGIndexM);
    // Only a cell painted ЦветСоставнойЯчейки opens on a double click.
    if (grid && grid->CellBackColor() == ЦветСоставнойЯчейки) Toolbar1_ButtonClick(QStringLiteral("keyRed"));
}

void frmMDMulti::CmT_KeyDown(int c, int& keyCode, int shift) {
    QComboBox* list = CmT.value(c);
    FlexGrid* grid = FG.at(FGIndexM);
    if (!list || !grid) return;
    QLineEdit* edit = list->lineEdit();
    // The caret counts as 0 when the list has no line edit. For lists the last column passed is
    // always Cols - 1.
    const int caret = edit ? edit->cursorPosition() : 0;
    if (навигация(*this, *grid, keyCode, shift, grid->Cols() - 1, caret, int(list->currentText().size()),
                  edit && edit->hasSelectedText()))
        keyCode = 0;
}
