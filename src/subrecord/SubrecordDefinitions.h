#pragma once
// The definitions of the sub-record editor: the registry of the 31 kinds of
// compound value (and the two tabs of the settings), the field, column and
// dictionary tables compiled into the program, and the loading that reduces
// them to one kind with its print rows. Plain data and functions: the window
// (frmMDMulti) holds one ОпределенияПодзаписи and reads it.
#include "definitions/Definitions.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The literal tables as compiled into the program, read once per process.
struct ТаблицыПодзаписей {
    QList<QStringList> поля;         // 17 cells a row
    QList<QStringList> графы;        // 11 cells a row
    ТаблицаСправочников справочники; // the 27 dictionaries, classifiers included
};
const ТаблицыПодзаписей& таблицыПодзаписей();

// One kind of the registry.
struct ВидПодзаписи {
    const char16_t* ключ;
    const char16_t* вкладка;
    const char16_t* заголовок;
};
// The 31 kinds of the editing mode, by section index; the two of the settings.
extern const std::array<ВидПодзаписи, 31> ВидыПодзаписей;
extern const std::array<ВидПодзаписи, 2> ВидыНастроек;

// A print field shown in front of the kind's rows: the parent's field (or
// compound column) whose readable text the editor fills.
struct ПолеПечати {
    QString имя;     // the parent's field or column name, without "NotXML_"
    QString подпись; // its caption
    QString подсказка = QStringLiteral("(обязательно заполняется, только для печатного документа)");
    QString высота = QStringLiteral("1");
};

// What the loading is given: the opener's variables and the shared state it reads.
struct ЗапросОпределений {
    int rejim = 0;  // 0 a sub-record, -1 the settings
    QString sRVers; // kind key, case ignored
    int параметрДиалога = 0;
    int версияДокумента = 6;
    QList<ПолеПечати> печать;   // the parent's print fields, in order
    QStringList строкиРазмеров; // the lines of iniMzvt.txt (none without the file)
};

struct ОпределенияПодзаписи {
    // Registry, by section index.
    QStringList КлючиРазделовM, ЗаголовкиРазделовM, ИменаВкладокM;
    QList<bool> ОбязательныеРазделыM, МножественныеРазделыM, ГрафическиеРазделыM;
    // Field rows (cells 1 … 17; cell 6 fills the four height arrays).
    QStringList sRM, sIM, sCM, shm, sEM, iHM, iHrM, iHtM, iItM, iCcM, redM, sXMLM, sXMLOM, iorM, kolSimvM,
        idCSM, VXMLM, sFCadNM, sFiltrM, sOkrM;
    // Column rows (cells 1 … 11; cell 5 also kept in iWtStartM).
    QStringList sZtM, sRtM, sItM, sCtM, iWtM, iWtStartM, ICmm, iNmM, kolSimvTM, idCSTM, sXMLOTM, sFCadNTM;
    // The dictionary table: Справочник = sIdSprM, Код = sKodXMLM, Текст = sTSprM, Признак = sKTM.
    ТаблицаСправочников справочники;
    // First definition row of each section; the entry after the last section holds the row count.
    std::array<int, 101> ПерваяСтрокаРазделаM{};
    bool НовыйЗаявительM = false;
    // Toolbar buttons whose visibility the kind decides.
    bool кнопкаРедактировать = false; // keyRed
    bool кнопкиЗаявителя = false;     // keySepDecl, keyDeclarant
    // The items of each dictionary's list without a filter, made once per window:
    // the table does not change while the window is open.
    mutable QHash<QString, ЭлементыСписка> спискиБезФильтра;

    int ЧислоСтрок() const { return int(sIM.size()); }
    int ЧислоГраф() const { return int(sItM.size()); }
    int ЧислоРазделов() const { return int(КлючиРазделовM.size()); }
    // Cell r of an array, "" outside it: no read past an array's end.
    static QString ячейка(const QStringList& a, int r) { return r >= 0 && r < a.size() ? a[r] : QString(); }

    // First row whose field name equals the name, case ignored; -1 when none.
    int НомерЗакладки(const QString& name) const;
    // First column row of the table, case ignored; -1 when the table has none.
    int НомерНачальныйТаблицы(const QString& table) const;
    // 1-based position of the column among the table's column rows; 0 when absent.
    int НомерГрафы(const QString& table, const QString& column) const;
    // First column row of that name (case ignored) that has a reference list, in any table; -1 when none.
    int НомерГрафыСоСправочником(const QString& column) const;
    // Section by key, case ignored, from the previous hit round once; -1 when none.
    int НомерРаздела(const QString& key) const;
    // The section of a definition row; -1 when none.
    int РазделСтроки(int row) const;

  private:
    mutable int последнийРаздел_ = 0;
};

// The family of the input control of a field kind (a "Расчет" field has a
// text instead of a control); the text kinds take a single-line box when the
// height reads as 1, "ТекстН" always.
enum class СемействоВвода { Нет, Text, TextM, Label, Line, FG, Cm, DT, Ch, Расчет };
СемействоВвода СемействоВида(const QString& kind, const QString& height);

// Where a field id lives: control set 0 … 9 (family digit set + 1), member
// index in the set's arrays, section copy from 1, definition row.
struct МестоПоля {
    int набор = 0, член = 0, копия = 1, строка = 0;
};
МестоПоля РазобратьНомерПоля(int id);
constexpr int НомерПоля(int copy, int row) {
    return (copy - 1) * 1000 + row;
}

// The numeric reading of a definition cell: "0" and the cell, its leading
// number ("" 0, "9=" 9, "pdf" 0, "12" 12).
int ЧислоЯчейки(const QString& cell);

// Loads the definitions of the kind the request names; nullopt when the key
// names no kind (nothing is filled).
std::optional<ОпределенияПодзаписи> ЗагрузитьОпределения(const ЗапросОпределений& request);

// Applies the "Размер" lines of iniMzvt.txt (empty lines skipped): the
// table field named by the second value gets the height of the third (rounded,
// halves to even, kept within 3 … 25 rows as the grid-height control keeps
// it). Lines with fewer values, names of no table field and non-numbers
// change nothing.
void ПрименитьРазмерыПолей(ОпределенияПодзаписи& d, const QStringList& lines);
// The file of the user's heights and widths: iniMzvt.txt in the program folder.
QString ФайлРазмеровПодзаписи();

// ---- dictionaries (the editor's own table) ----

// The form an entry takes in a list: text " (" code ")" for the document
// classifiers, code " - " text for entries of display kind "1", else the text.
QString ОтображениеЗаписи(const ТаблицаСправочников& t, int i);
// The items of a list control: every entry of the dictionary (id compared
// exactly; of a document classifier only the codes that begin with a
// non-empty filter), and withSearch when more than 7 of the items are not of
// display kind "1". An empty table gives no items at all.
ЭлементыСписка ЭлементыСправочникаM(const ТаблицаСправочников& t, const QString& id, const QString& filter);
// Display form of the first entry with that code (both trimmed); "" when none.
QString НайтиВКлассификатореТекстM(const ТаблицаСправочников& t, const QString& code, const QString& id);
// Code of the first entry matching the value in any of its four forms
// (trimmed, case ignored); "" when none.
QString КодИзСправочника(const ТаблицаСправочников& t, const QString& text, const QString& id);
// Text of the first entry whose code, text, text with the code, or display
// form equals the trimmed value; "" when none.
QString ТекстИзСправочника(const ТаблицаСправочников& t, const QString& value, const QString& id);
