#pragma once
// The definition tables of the document: every field is a row of
// ОписаниеПолей, every table column a row of ОписаниеГраф. Both exist once per
// schema version (stored sets, built at start from the data files compiled
// into the program) and once as the active set that the rest of the program
// reads. Also the section lists of the version, the reference lists and the
// hint table.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// One set of the field-definition table, column by column; every column has one entry per row.
struct НаборОписанияПолей {
    QStringList Раздел, Закладка, Наименование, Пояснение, ТипПоля;
    QStringList Высота, ВысотаПоУмолчанию, ВысотаНаФорме;
    QStringList Выделение, РежимПоля, ПутьXML, ОбязательностьXML, МаксДлина, Справочник, ФорматЧисла;
    QStringList ПутьИмпорта1, ПутьИмпорта2, ПутьXMLАкта, ОбязательностьXMLАкта, СоставнаяТаблица,
        ПутьИмпорта3;
    // For a table row the first ОписаниеГраф row of its columns; -1 for every
    // other row and for a table without columns.
    QList<int> ПерваяГрафа;
    int ЧислоСтрок() const { return int(Наименование.size()); }
};

// One set of the grid-column table.
struct НаборОписанияГраф {
    QStringList Раздел, Таблица, Графа, Наименование, Ширина, Редактор, ФорматЧисла, МаксДлина, Справочник,
        ПутьXML, ОбязательностьXML;
    // The widths as defined, kept while Ширина changes at run time (active set only).
    QStringList ШиринаПоУмолчанию;
    int ЧислоСтрок() const { return int(Наименование.size()); }
};

struct ТаблицаСправочников {
    QStringList Справочник, Код, Текст, Признак;
    int ЧислоСтрок() const { return int(Справочник.size()); }
};

// A window that keeps reference lists of its own (the sub-record editor): the
// search window reads that window's lists instead of Справочники.
class ИсточникСправочников {
  public:
    virtual ~ИсточникСправочников() = default;
    virtual const ТаблицаСправочников& справочникиОкна() const = 0;
};
// The same under a name the Qt meta-object compiler reads in a base-class list.
using OwnListsSource = ИсточникСправочников;

struct НаборПодсказок {
    QStringList Раздел, Закладка, Текст, Таблица;
    int ЧислоСтрок() const { return int(Раздел.size()); }
};

// Active sets (what every consumer reads) and the stored sets of each version.
inline НаборОписанияПолей ОписаниеПолей, ОписаниеПолей02, ОписаниеПолей03, ОписаниеПолей06;
inline НаборОписанияГраф ОписаниеГраф, ОписаниеГраф02, ОписаниеГраф03, ОписаниеГраф06;
inline ТаблицаСправочников Справочники;
// The active hints and the two stored sets: versions below 3, and 3 and above.
inline НаборПодсказок ТаблицаПодсказок, ТаблицаПодсказок02, ТаблицаПодсказок03;

// Section lists of the current version, by section index.
inline QStringList КлючиРазделов, НазванияРазделов, ЯрлыкиРазделов;
inline QList<bool> ОбязательныеРазделы, МножественныеРазделы, РазделыСКоординатами, ГрафическиеРазделы;
// First definition row of each section; the entry after the last section holds the row count.
inline std::array<int, 101> ПерваяСтрокаРаздела{};
// The row of the settings field МПАвтоФайл in the active table, -1 when none.
inline int СтрокаАвтоФайла = -1;

constexpr int МаксЭкземпляров = 300; // copies of one section
constexpr int МаксРазделов = 21;     // room for section indexes 0..20

// Installs the section lists of ВерсияДокумента: 13 sections for version 2, 14 from version 3 on.
void ЗаполнитьРазделы();
// Builds all stored sets, the reference lists and the hints from the data compiled into the
// program; leaves the version-2 set active, as the start-up order expects.
void ЗагрузитьОписаниеПолей();
// Starts reading the stored sets on a worker thread; the next
// ЗагрузитьОписаниеПолей takes them from there. Needs no application object.
void НачатьЧтениеОписаний();
// Makes the active definition sets copies of the stored set of ВерсияДокумента
// (03 for 3, 06 for 6, 02 for every other code).
void ПереключитьОписание();
// Applies the version to the definitions: section lists, definition set, section
// starts, layout heights, the auto-save row and the first grid rows; hints by version.
void ПрименитьВерсиюОписаний();
// ПерваяСтрокаРаздела from the active table and the section keys.
void ВычислитьПервыеСтрокиРазделов();
// ОписаниеПолей.ПерваяГрафа of the active table.
void ВычислитьПервыеГрафы();
// Heights of the user layout file (inizvt.txt, or inizvt_03.txt from version 3 on).
void ПрименитьВысотыИзФайлаРазмещения();
// The name of the user layout file of the current version, in the program folder.
QString ФайлРазмещения();

// Lookups over the active sets.
int НомерЗакладки(const QString& key);                       // -1 when absent; case-insensitive
int НомерНачальныйТаблицы(const QString& table, bool reset); // -1 when absent; case-insensitive
int НомерГрафы(const QString& table, const QString& column); // 1-based; 0 when absent
int НомерРаздела(const QString& key);                        // -1 when absent
// The section index of a definition row: the section whose block holds it, -1 when none.
int РазделСтроки(int row);

// Rows of a tab-separated data file compiled into the program, without its
// header line; every row padded or cut to `columns` cells so that no column
// array is ever shorter than another. No rows when the resource is missing.
QList<QStringList> ПрочитатьТаблицуДанных(const QString& resource, int columns);
// The reference lists as the data compiled into the program holds them, read
// once per process (Справочники starts as a copy of them).
const ТаблицаСправочников& СправочникиИзДанных();

// Reference lists.
QString ОтображениеЭлементаСправочника(int entry); // the form shown in a list control
// The displayed forms of a list (optionally only codes with the prefix) and whether the
// "Найти..." item stays before them (more than 7 plain entries).
struct ЭлементыСписка {
    QStringList items;
    bool withSearch = false;
};
ЭлементыСписка ЭлементыСправочника(const QString& list, const QString& codePrefix = QString());
QString НайтиВКлассификаторе(const QString& value, const QString& list, bool textWanted);
QString НайтиВКлассификатореТекст(const QString& code, const QString& list);
QString ЗначениеСправочника(const QString& code, const QString& list);
// The hint of the first row of the active hint table with the key ("" finds the section description).
QString НайтиПодсказку(const QString& key);

// The notice that plans are formed by the rules in force from 2017, until the user declines it.
void СообщениеВерсия2017();
