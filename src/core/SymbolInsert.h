#pragma once
// Putting a chosen symbol (or any short text) where the user works: at the
// caret of the focused text control, into a date picker, or into a block of
// table cells. Shared by the main window and the sub-record editor.
#include <QString>
#include <functional>

class FlexGrid;
class QWidget;

// What the insertion needs of the window it works for; a callback left empty is skipped.
struct ОкноВставкиСимвола {
    QWidget* активный = nullptr;         // the focused control (its name decides the path)
    FlexGrid* таблица = nullptr;         // the window's current table
    int началоКомбо = 0, длинаКомбо = 0; // the caret a combo box had before the symbol window
    std::function<void(const QString&)> статус;
    std::function<void()> отметитьИзменение; // a cell of a grid was written
    std::function<void()> убратьКомбо;       // hides the in-cell editors
    // Runs its argument with the window's grid events held back.
    std::function<void(const std::function<void()>&)> тихо;
};

// The caret a combo box has now, to be kept before the symbol window opens.
void ЗапомнитьКаретКомбо(QWidget* active, int& start, int& length);

// Inserts sSimv: a text control takes it at its caret over its selection
// (a combo box at the kept caret); a date picker takes it as a date; a grid,
// or a text control while the current table has a block selected, asks
// "Вставить символ в выделенные ячейки?" and on Yes fills the block. The
// status says "Вставка успешно выполнена." or, when nothing took the text,
// "Вставка не выполнена.".
void ВставитьСимволВЭлемент(const QString& sSimv, const ОкноВставкиСимвола& w);

// Undoes the last typing in the focused control: focus is the focused widget
// (an inner part of a compound control), owner the control it belongs to. A
// combo box undoes in its edit part; a date picker, a grid or a check box has
// nothing to undo; no focus: nothing.
void ОтменитьВводЭлемента(QWidget* focus, QWidget* owner);
