/*
 * Puts a chosen symbol into the focused control and picks the path by the upper-cased object-name
 * prefix: text and combo names, date pickers, grids, and ICM1 for the window's current table. The
 * window passes its state and callbacks through ОкноВставкиСимвола. ЗапомнитьКаретКомбо has to run
 * before the symbol window opens, so that a plain combo's caret is known when the insertion comes.
 * ОтменитьВводЭлемента undoes typing in the same kinds of text controls.
 */
#include "core/SymbolInsert.h"

#include "core/GridHelpers.h"
#include "mainwindow/DocumentFile.h"
#include "mainwindow/FieldsInternal.h"
#include "platform/DatePicker.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

// Only an editable combo that is not an ImageCombo is recorded. Any other control leaves start and
// length as they were, and an ImageCombo's caret is read live at insertion instead.
void ЗапомнитьКаретКомбо(QWidget* active, int& start, int& length) {
    auto* combo = qobject_cast<QComboBox*>(active);
    if (combo && !qobject_cast<ImageCombo*>(combo) && combo->lineEdit()) {
        QLineEdit* edit = combo->lineEdit();
        start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        length = int(edit->selectedText().size());
    }
}

void ВставитьСимволВЭлемент(const QString& sSimv, const ОкноВставкиСимвола& w) {
    QWidget* active = w.активный;
    if (!active) return;
    const QString name = active->objectName().toUpper();
    // A name shorter than three letters matches no path below, so the function returns without any
    // status message.
    if (name.size() < 3) return;
    FlexGrid* lastGrid = w.таблица;
    auto Статус = [&](const QString& text) {
        if (w.статус) w.статус(text);
    };
    auto changed = [&] {
        if (w.отметитьИзменение) w.отметитьИзменение();
    };
    const QString done = QStringLiteral("Вставка успешно выполнена.");

    const QString notDone = QStringLiteral("Вставка не выполнена.");

    // Into the text of the active control at its caret, over its selection. A
    // control without a text (a field's side button) takes nothing, and the
    // status line says so rather than report an insertion that did not happen.
    auto insert = [&] {
        // The selection is set again from its start with the same length, so insert replaces it.
        // With no selection the length is 0 and the symbol goes in at the caret.
        if (auto* line = qobject_cast<QLineEdit*>(active)) {
            const int pos = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
            line->setSelection(pos, int(line->selectedText().size()));
            line->insert(sSimv);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(active)) {
            QTextCursor c = memo->textCursor();
            c.insertText(sSimv);
            memo->setTextCursor(c);
        } else if (auto* combo = qobject_cast<QComboBox*>(active); combo && combo->lineEdit()) {
            QLineEdit* edit = combo->lineEdit();
            int pos = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
            int len = int(edit->selectedText().size());
            // A plain combo uses the caret kept by ЗапомнитьКаретКомбо, clamped to the current
            // text: a kept start of 12 in a 5-character text becomes 5, with length 0.
            if (!qobject_cast<ImageCombo*>(combo)) {
                pos = std::clamp(w.началоКомбо, 0, int(edit->text().size()));
                len = std::clamp(w.длинаКомбо, 0, int(edit->text().size()) - pos);
            }
            const QString v = edit->text();
            edit->setText(v.left(pos) + sSimv + v.mid(pos + len));
            edit->setCursorPosition(pos + int(sSimv.size()));
        } else if (auto* grid = qobject_cast<FlexGrid*>(active)) {
            // A grid gets the symbol before the current cell's text, not at a caret. Within
            // insert, only this path marks a change.
            grid->setTextMatrix(grid->Row(), grid->Col(), sSimv + grid->TextMatrix(grid->Row(), grid->Col()));
            changed();
        } else {
            Статус(notDone);
            return;
        }
        // Focus goes back to the control so that the user can go on typing there.
        active->setFocus();
        Статус(done);
    };
    auto gridProcedure = [&](FlexGrid* g) {
        // Row and RowSel, and Col and ColSel, can lie either way round. They are ordered so the
        // loops run from top-left to bottom-right: Row 5 with RowSel 2 gives rows 2 to 5.
        int r1 = g->Row(), r2 = g->RowSel(), c1 = g->Col(), c2 = g->ColSel();
        if (r1 > r2) std::swap(r1, r2);
        if (c1 > c2) std::swap(c1, c2);
        ВыделитьЯчейки(*g, r1, c1, r2, c2);
        if (w.убратьКомбо) w.убратьКомбо();
        // A single cell, or a No answer, falls through to the single-cell paths below.
        if (r1 != r2 || c1 != c2) {
            if (dlg::message(QStringLiteral("Вставить символ в выделенные ячейки?"), dlg::Buttons::YesNo,
                             dlg::Icon::Question) == dlg::Answer::Yes) {
                // Each cell in turn becomes current, gets the symbol as its whole text in place of
                // what it held, and loses its picture. The current cell therefore ends at the
                // bottom-right corner, which is why the block is selected again afterwards.
                const auto fill = [&] {
                    for (int r = r1; r <= r2; ++r)
                        for (int c = c1; c <= c2; ++c) {
                            g->setRow(r);
                            g->setCol(c);
                            g->setText(sSimv);
                            g->setCellPicture(QPixmap());
                        }
                };
                // When the window supplies тихо, the grid's events are held back during the many
                // cell moves.
                if (w.тихо)
                    w.тихо(fill);
                else
                    fill();
                ВыделитьЯчейки(*g, r1, c1, r2, c2);
                changed();
                Статус(done);
                return;
            }
        }
        // An in-cell editor hidden above passes nothing on to its cell any
        // more: the symbol goes before the current cell's text, as in a grid.
        if (поля::редакторЯчейки(active) && active->isHidden()) {
            g->setTextMatrix(g->Row(), g->Col(), sSimv + g->TextMatrix(g->Row(), g->Col()));
            changed();
            g->setFocus();
            Статус(done);
            return;
        }
        insert();
    };

    // A text or combo control goes to the block question only when the current table has more than
    // one cell selected.
    if (name.startsWith(QLatin1String("TEXT")) || name.startsWith(QLatin1String("CM")) ||
        name == QLatin1String("TXTEDIT")) {
        if (lastGrid && (lastGrid->Row() != lastGrid->RowSel() || lastGrid->Col() != lastGrid->ColSel()))
            gridProcedure(lastGrid);
        else
            insert();
        return;
    }
    if (name.startsWith(QLatin1String("DT"))) {
        // A symbol that is no date leaves the date as it was: nothing was inserted.
        auto* date = qobject_cast<DatePicker*>(active);
        const std::optional<QDate> d = documentDate(sSimv);
        // A missing picker, or a text that documentDate does not read as a date, is reported as
        // not inserted.
        if (!date || !d) return Статус(notDone);
        date->setValue(*d);
        Статус(done);
        return;
    }
    if (name.startsWith(QLatin1String("FG"))) {
        if (auto* g = qobject_cast<FlexGrid*>(active)) gridProcedure(g);
        return;
    }
    // ICM1 acts only when the window has a current table; otherwise it reaches the failure status
    // below.
    if (name == QLatin1String("ICM1") && lastGrid) {
        gridProcedure(lastGrid);
        return;
    }
    Статус(notDone);
}

void ОтменитьВводЭлемента(QWidget* focus, QWidget* owner) {
    // A null focus does nothing, even when owner is set.
    if (!focus) return;
    // A combo box undoes in its edit part; a date picker and the controls
    // that are no edits (a grid, a check box) have nothing to undo.
    if (auto* combo = qobject_cast<QComboBox*>(owner)) {
        if (combo->lineEdit()) combo->lineEdit()->undo();
        return;
    }
    // A spin-box owner returns here, before its inner line edit could be undone.
    if (qobject_cast<QAbstractSpinBox*>(owner)) return;
    auto undoIn = [](QWidget* w) {
        if (auto* line = qobject_cast<QLineEdit*>(w))
            line->undo();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            plain->undo();
        else if (auto* rich = qobject_cast<QTextEdit*>(w))
            rich->undo();
        else
            return false;
        return true;
    };
    // The focused part is tried first, and the owner only when that part is no text edit.
    if (!undoIn(focus) && owner) undoIn(owner);
}
