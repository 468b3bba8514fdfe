#pragma once
// Combo boxes of the fields that offer one reference list: filling them,
// the search window behind their "Найти..." item, the edit part that the undo
// commands address, and the full names of address element types.
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

// The first item of a long list; choosing it opens the search window.
inline const QString ПунктНайти = QStringLiteral("Найти...");

// Clears the combo and fills it with the items of the list (only codes that
// begin with the prefix, when one is given), "Найти..." first when more than 7
// of them are plain entries. Remembers from then on the last value of the box
// other than "Найти...", which a cancelled search gives back.
void ЗаполнитьКомбоСправочником(QComboBox& combo, const QString& list, const QString& codePrefix = QString());

// Clears the combo and fills it with prepared items, "Найти..." first when
// they ask for it; remembers the box's value from then on as above.
struct ЭлементыСписка;
void ЗаполнитьКомбоЭлементами(QComboBox& combo, const ЭлементыСписка& items);

// Appends an item without changing what the box shows (adding to an empty box
// would otherwise show the item as the field's value) and without raising its
// change notifications. A box of none takes nothing.
void ДобавитьПунктКомбо(QComboBox* combo, const QString& item);

// The "Найти..." choice: shows the search window over the list (modal, caption
// "Найти: " and the title) and selects the item of the chosen entry. Cancelled,
// or with no item that matches the choice, the box shows again the value it
// had before "Найти..." was picked. mdMulti: the sub-record editor whose own
// lists are searched, or none for the main window's.
void НайтиВСправочнике(QComboBox& combo, const QString& title, const QString& list,
                       const QString& codePrefix = QString(), QWidget* mdMulti = nullptr);

// The edit part of a combo box, where the undo commands send their undo; none
// for a combo without one (a plain drop-down list).
QLineEdit* ComboEditHwnd(QComboBox* combo);

// The full name of an address element type by its abbreviation (case ignored)
// on level 0..10; "-" for an empty or "-" abbreviation and when none matches.
QString ПолноеНазваниеТипаАдреса(const QString& abbreviation, int level);
