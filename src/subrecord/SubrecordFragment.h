#pragma once
// Reading and building the XML fragment of a compound value from the fields of
// the sub-record editor, without the window: the editor (or a test) offers its
// fields through ПоляПодзаписи, its grids through СеткаПоля. Also the readable
// one-line text of a fragment, the declarant kind and the data-present test
// that the save relies on.
#include "subrecord/SubrecordDefinitions.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <pugixml.hpp>
#include <vector>

// The grid of a table field: row 0 the captions, column 0 the row numbers.
class СеткаПоля {
  public:
    virtual ~СеткаПоля() = default;
    virtual int Rows() const = 0;
    virtual int Cols() const = 0;
    virtual QString TextMatrix(int row, int col) const = 0;
    virtual void setTextMatrix(int row, int col, const QString& text) = 0;
    virtual void setRows(int rows) = 0;
    virtual bool enabled() const { return true; }
};

// The fields of an open editor, by field id ((copy − 1) × 1000 + row).
class ПоляПодзаписи {
  public:
    virtual ~ПоляПодзаписи() = default;
    virtual const ОпределенияПодзаписи& определения() const = 0;
    // Copies of a section (0 counts as 1) and whether copy c of section s exists.
    virtual int числоКопий(int section) const = 0;
    virtual bool копияЕсть(int section, int copy) const = 0;
    // Whether the field has a control; its value as the control holds it
    // (texts as typed, check boxes "1"/"0", dates "dd.MM.yyyy" or "").
    virtual bool естьЭлемент(int id) const = 0;
    virtual QString значение(int id) const = 0;
    virtual void задать(int id, const QString& value) = 0;
    // Locked against input (the request fields the editor locks by a switch).
    virtual bool заблокировано(int id) const = 0;
    // Whether the field's control is enabled.
    virtual bool доступно(int id) const { return естьЭлемент(id); }
    virtual СеткаПоля* сетка(int id) = 0;
};

// Walks the field ids of row r in every existing copy of its section (copy 1
// alone for a row of no section): work(id).
template <class F> void КаждоеПолеСтроки(ПоляПодзаписи& f, int r, F&& work) {
    const ОпределенияПодзаписи& d = f.определения();
    const int s = d.НомерРаздела(d.sRM.value(r));
    const int n = s < 0 ? 1 : std::max(1, f.числоКопий(s));
    for (int c = 1; c <= n; ++c)
        if (s < 0 ? c == 1 : f.копияЕсть(s, c)) work(НомерПоля(c, r));
}

// ---- names and paths ----

// The name with "Input_Data/Documents/" and then "InputData/Documents/" removed.
QString БезПрефиксовРазделов(QString name);
// The path a reader uses: prefixes removed, cut before the first "&".
QString ПутьЧтения(const QString& name);
// The root element of a kind: the last step of its section key once the prefixes are gone.
QString КореньВида(const QString& sectionKey);

// Elements a location path selects, in document order: "A/B/C" from the
// document node (A is the root element), "//A/B/C" anywhere; names compared
// as written, prefixes included.
std::vector<pugi::xml_node> ВыбратьЭлементы(const pugi::xml_node& doc, const QString& path);
pugi::xml_node ПервыйЭлемент(const pugi::xml_node& doc, const QString& path);

// ---- declarant ----

// The fit of a field name to the declarant kind index (the first ticked kind;
// L + 1 when none is ticked); always true for other kinds and print fields.
bool ПолеУчаствует(const QString& kindKey, bool new03, int kindIndex, const QString& name);
// The index of the first ticked item among 0 … L (L = 1, or 3 for the newer
// declarant); L + 1 when none is ticked.
int ИндексВидаЗаявителя(bool new03, const std::vector<bool>& ticked);
// The declarant kind of a loaded fragment, from the element names of its
// branches (the root's children): 0 person, 1 organisation, 2 authority,
// 3 foreign organisation.
int ВидЗаявителяФрагмента(const pugi::xml_node& root, bool new03);

// ---- the readable text ----
QString ТекстИзXML(const QString& fragment);
QString ТекстУзлаXML(const QString& element);

// ---- reading ----

struct ИтогЧтения {
    bool загружен = false; // the text parsed
    int видЗаявителя = -1; // for "Declarant": the kind the fragment holds
};
// Puts the fragment into the fields (every field whose path selects a node;
// tables through ПрочитатьТаблицу). itsCopy allows the search of map and
// boundary values anywhere in a copied entry. The text must have its line
// breaks and root names settled already (ТекстДляОткрытия).
ИтогЧтения ПрочитатьФрагмент(ПоляПодзаписи& f, const QString& text, bool itsCopy);
// Fills the grid of the table field (row) from the table element.
void ПрочитатьТаблицу(ПоляПодзаписи& f, int row, const pugi::xml_node& doc, const pugi::xml_node& table);
// The stored text as the open reads it: "<ENTER>" as CR LF; from the copy
// buffer also the eight own declarations removed; the prefixed roots of
// Document, AttorneyDocument and Agent read as the plain root.
QString ТекстДляОткрытия(QString stored, const QString& kindKey, bool fromCopy);

// Settings mode: every field from the settings store (getter: key, default → value);
// a setting never made shows empty (check boxes and dates show their defaults).
void ПрочитатьНастройки(ПоляПодзаписи& f, const std::function<QString(const QString&, const QString&)>& get);
// What a password field shows for a stored password (never the password).
extern const QString kТекстПароля; // "морозный фонарь"

// ---- building ----

struct ИтогСборки {
    QString ошибка; // a compound value that does not parse, named; the save stops
};
// Builds the fragment of the fields into doc (root made from the first row).
ИтогСборки ПостроитьФрагмент(ПоляПодзаписи& f, int kindIndex, pugi::xml_document& doc);
// Settings mode: writes every field into the settings store through the setter
// (key, value). The password is written only when retyped, encrypted; a
// failed encryption keeps the stored one and is named in the result.
ИтогСборки ЗаписатьНастройки(ПоляПодзаписи& f,
                             const std::function<void(const QString&, const QString&)>& set);
// The stored text of a built document: one line, own declarations removed,
// prefixed root of Document, Agent, AttorneyDocument; "" when the root holds
// nothing.
QString ТекстФрагмента(const pugi::xml_document& doc, const QString& kindKey);

// ---- save preparation ----
// The required marks that switches set afresh on every save.
void СброситьОтметкиОбязательности(ОпределенияПодзаписи& d);
// Whether the sub-record holds any data (print fields included).
bool ДанныеЕсть(ПоляПодзаписи& f, int kindIndex);
// A request field the editor locks by its switch, when locked.
bool ЗаблокированноеПолеЗапроса(const QString& name);

// ---- default rows of tables ("tablM.txt") ----
struct СтрокиПоУмолчанию {
    QString таблица;
    QList<QStringList> строки; // cells from 1 (cell 0 dropped)
};
QList<СтрокиПоУмолчанию> РазобратьТаблицыПоУмолчанию(const QString& text);
// Puts the default rows into the grids of the tables the kind has; returns the
// field rows whose grids got rows.
QList<int> ЗаполнитьТаблицыПоУмолчанию(ПоляПодзаписи& f, const QList<СтрокиПоУмолчанию>& blocks);

// ---- statement defaults ----
// What the defaults of a new statement read of the main document.
class ГлавныйДокумент {
  public:
    virtual ~ГлавныйДокумент() = default;
    // Value of a field in copy (from 1) of its section; "" when absent.
    virtual QString значение(const QString& name, int copy) const = 0;
    // The first existing copy of a section (1 … 300), 0 when none.
    virtual int перваяКопия(const QString& section) const = 0;
    // Whether every data cell of the table field is empty (also when absent).
    virtual bool таблицаПуста(const QString& name, int copy) const = 0;
    virtual int версия() const = 0;
};
void ЗаполнитьЗаявлениеПоУмолчанию(ПоляПодзаписи& f, const ГлавныйДокумент& main);
