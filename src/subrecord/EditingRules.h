#pragma once
// The rules behind the sub-record editor's editing commands that need no
// window: the address line handed to the address window, the stored form of
// addresses, the compound column of a table, the rounding of one table cell,
// the in-cell list of a column, the settings of the file dialogs and which
// fields each clear touches.
#include <QList>
#include <QString>
#include <functional>

struct ОпределенияПодзаписи;

// ---- addresses ----

// An older-style address XML (root "Location") as the address window's line
// of sixteen values separated by apostrophes: KLADR code, OKATO code, postal
// code, region name, district, city, locality, street, house, building,
// apartment, structure, urban district, village council, note, other. An
// element with attributes gives Name, Value and Type joined by blanks; the
// region code is looked up by regionName. An apostrophe inside a value
// becomes a double quote, so the positions never shift. Empty for an empty
// text, a lone dash, a text that is no XML and any other root.
QString АдресXMLВТекст(const QString& xml, const std::function<QString(const QString& code)>& regionName);

// The address window's mode for an address kind: "Адрес01" 3, "Адрес05" 1,
// "АдресБезНеформ05" 6, any other kind 0.
int РежимАдресаВида(const QString& kind);
// Mode 3 starts from plain "Location": the prefixed element names are renamed.
QString АдресБезПрефиксов(QString xml);
// After the window: "Location" gets back the prefix that the field's name holds.
QString АдресСПрефиксомПоля(QString xml, const QString& fieldName);
// An address kept in a table cell: "Address" elements are written as "Location".
QString АдресДляЯчейки(QString xml);
// The readable text of an address: trimmed, one trailing comma dropped.
QString ТекстАдресаБезЗапятой(const QString& text);

// ---- tables ----

// The compound column of a table (the first column row of editor kind 20) and
// the column row that stores its value (the first whose reference cell names
// the compound column's key alone or among blank-separated words); -1 when absent.
struct СоставнаяГрафа {
    int графа = -1;
    int значение = -1;
};
СоставнаяГрафа НайтиСоставнуюГрафу(const ОпределенияПодзаписи& d, const QString& table);

// Row and column made current by Cells: clamped to the data cells 1 … count − 1.
struct МестоЯчейки {
    int строка = 1;
    int графа = 1;
};
МестоЯчейки ЯчейкаВОбласти(int row, int col, int rows, int cols);

// The in-cell list of a column by its editor kind: 1 … 3 the picture lists,
// 10 the column's own list, anything else the common list.
enum class СписокЯчейки { Картинки, СписокГрафы, Общий };
СписокЯчейки СписокДляВида(int kind);

// A table cell after the numbers of its column were normalised (format "-1"
// digits, "-2" whole numbers, any other non-empty format two decimals, empty
// none) and the dashes cleaned: a comma becomes a point; a plain number is
// rounded by the format; a text that is no plain number keeps its text; a
// cell of dashes and blanks becomes one dash.
QString ОкруглитьЯчейку(const QString& text, const QString& format);

// ---- file dialogs ----

struct НастройкиДиалогаФайла {
    QString заголовок;
    QString фильтр; // the old form, "Описание|*.ext|…"
    int индекс = 1; // from 1
};
// The attached-file chooser.
НастройкиДиалогаФайла ДиалогФайлаXML();
// The picture chooser by the field's kind: "" pictures, "pxz" PDF, XML or ZIP, any other an extension.
НастройкиДиалогаФайла ДиалогКартинки(const QString& kind);

// ---- clearing ----

enum class Очистка { Нет, Текст, Таблица, СегодняшняяДата };
// Whether a field belongs to the part that a clear mode empties: 0 the print
// part (names beginning "NotXML_"), 1 the XML part, any other mode nothing.
bool ПолеЧастиОчистки(const QString& name, int mode);
// What the part clear does to a field of the control kind.
Очистка ОчисткаЧасти(const QString& type);
// What the clear of a section copy does to a field of the control kind.
Очистка ОчисткаКопии(const QString& type);
// The definition rows of a section that a part clear empties, in row order.
QList<int> СтрокиОчисткиЧасти(const ОпределенияПодзаписи& d, const QString& section, int mode);
