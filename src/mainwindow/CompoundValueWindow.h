#pragma once
// What copying a compound value from elsewhere in the plan reads of a window
// that holds compound values: its field and column definitions, its field
// controls, its tab strip, and its editing command. The main window gives it
// (составныеЗначенияГлавного); the sub-record editor gives the same for its own fields.
// Definition cells are texts, as the definition tables hold them.
#include <QString>
#include <memory>

class FlexGrid;
class Form1;

class ОкноСоставныхЗначений {
  public:
    virtual ~ОкноСоставныхЗначений() = default;

    // True for the main window.
    virtual bool главное() const = 0;

    // Field definitions by definition row.
    virtual int числоСтрок() const = 0;
    virtual QString типПоля(int row) const = 0;
    virtual QString ключПоля(int row) const = 0;
    virtual QString справочник(int row) const = 0;       // the reference cell
    virtual QString составнаяТаблица(int row) const = 0; // "1" on a table of compound rows
    virtual QString раздел(int row) const = 0;           // the section key
    virtual QString наименование(int row) const = 0;     // the caption

    // Column definitions by column row.
    virtual int числоГраф() const = 0;
    virtual QString таблицаГрафы(int column) const = 0;
    virtual QString графа(int column) const = 0;
    virtual QString редактор(int column) const = 0;        // the in-cell editor kind; "20": a compound value
    virtual QString справочникГрафы(int column) const = 0; // the column's reference cell
    // The first column row of a table; -1 when it has none.
    virtual int перваяГрафа(const QString& table) const = 0;
    // The grid column (from 1) of a column of a table; 0 when it has none.
    virtual int номерГрафы(const QString& table, const QString& column) const = 0;

    // Field controls by field id ((copy − 1) × 1000 + row).
    virtual QString значение(int id) const = 0; // "" when there is no control
    virtual FlexGrid* таблица(int id) const = 0;

    // The tab strip, tabs counted from 1; the tag is the section key.
    virtual int числоВкладок() const = 0;
    virtual QString тегВкладки(int tab) const = 0;
    virtual QString подписьВкладки(int tab) const = 0;
    // Whether a section copy belongs to the document (asked of the main window only).
    virtual bool копияДобавлена(int copy, const QString& section) const = 0;
    // Whether the section on screen may have several copies.
    virtual bool разделНаЭкранеМножественный() const = 0;
    // The window's caption.
    virtual QString заголовок() const = 0;

    // The compound field and its text field that the next editing command
    // edits; -1 and -1: the focused field or grid row.
    virtual void задатьПаруПолей(int xmlField, int textField) = 0;
    // Opens the editor of the target starting from the chosen entry of the
    // plan's document entries (ПараметрДиалога); returns when it closes.
    virtual void редактироватьКопию() = 0;
};

// The main window as such a window.
std::unique_ptr<ОкноСоставныхЗначений> составныеЗначенияГлавного(Form1& form);
