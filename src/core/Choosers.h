#pragma once
// File and folder choosers behind the side buttons of fields and the list
// editors of table cells, shared by the main window and the sub-record editor:
// they pick files or a folder in the standard dialogs, ask what to do with a
// value already present, check the names and return the text the caller
// writes into the field or cell. Every dialog and question goes through dlg.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// What a chooser needs of the window it works for. The calling window (the
// main window or a sub-record editor) fills it right before the call; a
// callback left empty is skipped (no status text, empty field text).
//
// Main window, e.g. in the side button or cell editor handler:
//   ОкноВыбора w;
//   w.окно = this;
//   w.главное = true;
//   w.статус = [this](const QString& s) { Статус(s); };
//   w.текстПоля = [this](int id) { return ЗначениеПоля(id); };
//   w.установитьТекстПоля = [this](int id, const QString& s) { УстановитьЗначениеПоля(id, s); };
//   w.разделГлавного = [this] { return TS1 selected tab's Tag; };
//   (ключПоля may stay empty: the main window's key is ОписаниеПолей.Закладка.)
// Sub-record editor: главное = false, its own status bar and fields, ключПоля
// gives its sIM entry of the row, разделГлавного still the main window's tab.
struct ОкноВыбора {
    // Owner of the dialogs; nullptr: the active window.
    QWidget* окно = nullptr;
    // True for the main window, false for a sub-record editor (which field key the folder rules read).
    bool главное = true;
    // Writes the first panel of the window's status bar.
    std::function<void(const QString& text)> статус;
    // The text of a field's input control (part 0) by field id; "" when there is none.
    std::function<QString(int id)> текстПоля;
    // Gives a field's input control a new text (the ZIP chooser writes the field itself).
    std::function<void(int id, const QString& text)> установитьТекстПоля;
    // The key of definition row `row` (= id mod 1000): ОписаниеПолей.Закладка in the
    // main window (the default when empty), the editor's field path in a sub-record editor.
    std::function<QString(int row)> ключПоля;
    // The section key of the main window's selected tab (both windows pass the main window's).
    std::function<QString()> разделГлавного;
};

// True when the last attachment or picture dialog returned several files; a
// cancelled dialog leaves it as it was. Read by the caller right after the chooser.
extern bool ВыбраноНесколькоФайлов;

// Separators of returned lists: several names kept in one cell, and names the
// caller spreads over table rows (one per row).
inline const QString РазделительВЯчейке = QStringLiteral("|");
inline const QString РазделительСтрок = QStringLiteral("/***/");

// A filter written the old way, "Описание|*.a;*.b|Все файлы (*.*)|*.*", in
// Qt's form "Описание (*.a *.b);;Все файлы (*)". Every file dialog of the
// program can take its filters through it.
QString ФильтрQt(const QString& filter);

// Checks the file-name part of a path (the folder part, with "\" or "/", is
// left alone) for the characters a file name may not hold: " : < > | ? *.
// Returns the path with every such character removed; `forbidden` gets the
// last one found in that order, "" when the name is clean. A path ending in a
// separator names no file: the separator is reported and cut off.
QString ПроверитьИмяФайла(const QString& path, QString& forbidden);

// A file chosen in a dialog is taken only when it has a name, no forbidden
// character in it, and exists; otherwise the window's status and a warning
// say why (notChosen for no name, missingStatus / missingWarning for a file
// that is not there) and the result is false.
bool ПринятьВыбранныйФайл(const ОкноВыбора& window, const QString& path, const QString& notChosen,
                          const QString& missingStatus, const QString& missingWarning);
// For a list of chosen files: false with a warning naming the file when it
// has a forbidden character or does not exist.
bool ПринятьФайлИзСписка(const QString& path);

// The ZIP archive of the field `id` of the main window (mode "77"): picks the
// file and writes it into the field; a cancel leaves the field alone.
void ВыбратьZIPАрхив(const ОкноВыбора& window, int id);

// Attachment files of a cell. kind: 0 pictures and documents, 2 jpg, 3 pdf.
// Returns the new value (the current one when nothing was taken). After a
// choice of several files (ВыбраноНесколькоФайлов) the result is a list: with
// severalInOneCell names joined by "|" (a leading "|" is for the caller to
// drop), else one name per row joined by "/***/" (leading "/***/"); answering
// "Нет" to the overwrite question keeps the current value as the first item.
QString ВыбратьФайлПриложения(const ОкноВыбора& window, const QString& current, bool severalInOneCell,
                              int kind);

// Pictures of a cell. With several files picked the result is the dialog's raw
// list, the folder and the names separated by NUL characters (split it with
// ФайлыСписка); every listed file exists.
QString ВыбратьФайлИзображения(const ОкноВыбора& window, const QString& current, bool severalAllowed);

// The full paths of a raw several-files list (folder NUL name NUL name …);
// a text without NUL gives itself alone.
QStringList ФайлыСписка(const QString& raw);

// A folder for a field (fromField true, id the field's id) or a cell (fromField
// false, id -1). Returns the new value; a cancel returns the current value and
// sets ВыборПапкиОтменен (Files.h).
QString ВыбратьПапкуПоля(const ОкноВыбора& window, const QString& current, bool fromField, int id);

// Paths compared as the program stores them: either separator, no trailing one.
QString сравнимыйПуть(const QString& path);

// A print template for a field (the side button of a template field): the
// dialog starts on the filter of the current file's extension, else on the
// stored one ("iTmpExt"), in the last template folder. A template that lies
// directly in the templates folder is kept by its bare name. A cancel or a
// refused choice leaves the field alone.
void ВыбратьШаблонПоля(const ОкноВыбора& window, int id, const QString& current);

// A colour for a field: the chosen colour as its decimal RGB value; a cancel
// leaves the field alone ("Цвет не был выбран.").
void ВыбратьЦветПоля(const ОкноВыбора& window, int id);
