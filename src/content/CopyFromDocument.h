#pragma once
// Copying a compound value (a document, a declarant, an address…) from
// another place of the plan into the focused compound field or compound table
// row: the fitting values of the plan are collected into ДокументыПлана, the
// user picks one, and the target's editor opens starting from it.
#include <QList>
#include <QString>
#include <QStringList>

class ОкноСоставныхЗначений;

// One compound value found in the plan.
struct ДокументПлана {
    QString Текст;          // its readable text
    int Строка = 0;         // definition row of its field or table; negated in the sub-record editor
    int Экземпляр = 0;      // position of its tab from 1; negated in the sub-record editor
    int СтрокаТаблицы = -1; // grid row of a table entry; -1 for a field
    QString XML;            // the stored fragment
    QString Окно;           // entries of the sub-record editor: its caption
    QString Таблица;        // entries of the sub-record editor: the caption of its field or table
};

// The entries of the last run, kept for the picker and for the editor opened with the copy flag.
extern QList<ДокументПлана> ДокументыПлана;
// One item of the picker's field/table filter: a distinct pair of tab and definition row.
struct ПолеДокумента {
    QString Наименование; // the caption of the field or table
    int Строка = 0;
    int Экземпляр = 0;
    QString Резерв; // kept empty
};
// The picker's filter list: emptied at the start of every run, filled by the picker.
extern QList<ПолеДокумента> ПоляДокументов;
// The upper bound of ДокументыПлана; -1 when it holds no entry.
int UBoundДокументовПлана();

// The kind of a compound field or column as kinds are compared: the keys of
// the document family all stand for "Document".
QString ВидДляСравнения(const QString& kind);

// The companion row of a key: with inColumns the first column row whose
// reference cell lists the key among its blank-separated keys (the XML column
// of a compound column), otherwise the first "Текст" row whose reference cell
// lists it (the text field of a compound field); -1 when none or the key is empty.
int НайтиРаздел(const QString& key, bool inColumns);
int НайтиРазделМульти(const QString& key, bool inColumns, const ОкноСоставныхЗначений& editor);

// The copy command. main: the main window; fieldId: the focused field (the
// grid when a table); gridRow: the grid's row for a table, -1 for a field;
// editor: the sub-record editor that called, nullptr from the main window.
void КопироватьИзДокумента(ОкноСоставныхЗначений& main, int fieldId, int gridRow,
                           ОкноСоставныхЗначений* editor);
