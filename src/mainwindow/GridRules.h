#pragma once
// Rules of table editing in the main window that need no widget: the number
// rules of table columns, which cell texts are tidied, the questions of row
// insertion and deletion, the compound-value group of a table, the keys that
// open the sub-record editor, and the "Строка N" references that line tables
// keep to rows of their point tables.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// In-cell editor kinds of a grid column (ОписаниеГраф.Редактор read as a number).
namespace ВидРедактора {
constexpr int Текст = 0, ЗнакТочки = 1, ТипЛинии = 2, Цвет = 3, ТочкаРаздела = 4, Список = 10, Составное = 20;
}

// A number of a definition cell or a cell text: the leading number of "0"
// followed by the text, so empty texts, words and texts that begin with a
// minus all read 0.
double ЧислоОпределения(const QString& cell);
// The editor kind of ОписаниеГраф row g; 0 outside the table.
int ВидРедактораГрафы(int g);

// The typing limit a column's maximum length gives: 32767 (no limit) for an
// empty text, the number for a number, nothing for any other text (the limit
// then stays as it was).
std::optional<int> ПределПоМаксДлине(const QString& maxLength);

// ---- a table on its page ----

// A table's caption stands above its grid, across the whole row, so that it
// covers none of the grid's cells: the height of its lines wrapped at the
// row's width (textWidth: the caption's width on one line; each line
// lineHeight high), nothing for a caption of blanks only. Twips.
double ВысотаПодписиНадТаблицей(const QString& caption, double textWidth, double rowWidth, double lineHeight);

// ---- table rounding ----

// One cell under a column's number rule: commas become points; a text that
// reads as 0 is left so; "-1" nothing more; "-2" a whole number (halves away
// from zero, by the first decimal digit); a run of zeros that many decimals.
// "" and "-" are never touched.
QString ОкруглитьПоПравилу(const QString& text, const QString& rule);
// The rule of a value cell of the main-characteristic table by the code of the
// row's kind: whole numbers for lengths and volumes, one decimal for depths,
// heights and areas; any other code keeps the column's own rule.
QString ПравилоВидаХарактеристики(const QString& code, const QString& columnRule);
// The table whose value cells take their rule from the kind chosen in the row.
bool ЭтоТаблицаХарактеристик(const QString& tableKey, const QString& firstColumnKey);
// The second pass: a cell made only of dashes and blanks (or "-" and line
// breaks) becomes exactly "-"; nothing for any other text.
std::optional<QString> ПрочеркВместо(const QString& text);

// ---- leaving a cell ----

// File names and paths, hidden columns and texts holding an attached file are
// kept as typed when a cell is left.
bool ТекстЯчейкиНеЧистится(const QString& text, const QString& caption, bool hiddenColumn);

// ---- rows and cells ----

struct Выделение {
    int r1 = 1, r2 = 1, c1 = 1, c2 = 1;
    int высота() const { return r2 - r1 + 1; }
    bool однаЯчейка() const { return r1 == r2 && c1 == c2; }
    // Every data column of a grid of `cols` columns (column 0 being the numbers).
    bool всеГрафы(int cols) const { return cols == c2 - c1 + 2; }
};
Выделение НормализоватьВыделение(int row, int col, int rowSel, int colSel);

// Which question an insertion or deletion asks. A selection of every data
// column asks OK/Cancel even when it is one cell (a table of one column).
enum class ВидВопросаСтрок { ОднаЯчейка, ВсеГрафы, Блок };
ВидВопросаСтрок ВидВопроса(const Выделение& s, int cols);
QString ВопросВставки(ВидВопросаСтрок kind, bool oneRow);
QString ВопросУдаления(ВидВопросаСтрок kind, bool oneRow);
inline const QString ВопросОчистки = QStringLiteral("Очистить выделенные ячейки?");
// A cell that holds only the default words of the style columns ("черный",
// "нет", any case) and blanks counts as empty for the Delete key.
bool ЯчейкаПустаДляУдаления(const QString& text);
// Every cell of the selection counts as empty for the Delete key; `text`
// reads a cell by row and column.
bool ВыделениеПустоДляУдаления(const Выделение& s, const std::function<QString(int, int)>& text);

// ---- compound values ----

// The column keys of the compound-value (kind 20) columns of the table whose
// columns start at ОписаниеГраф row `first`, joined by single blanks.
QString КлючиСоставныхГраф(int first, const QString& table);
// Column row `g` of that table shows or stores the compound value of a row.
bool ГрафаСоставнойГруппы(int first, int g, const QString& table);
// A key pressed in a compound-value cell opens the sub-record editor unless it
// is Escape, Caps Lock, a function key, Ctrl alone with a letter, a modifier
// key alone or a navigation key.
bool КлавишаОткрываетЗапись(int keyCode, int shift);
inline const QString ВопросОчисткиЗаписи =
    QStringLiteral("Очистить сведения для печатного и электронного документа в данной строке?");

// ---- points of a section and references to their rows ----

// The point table whose points the line table of the same section offers
// ("ГПЛинии" → "ГПТочки" …), and back; "" for any other table.
QString ТаблицаТочекЛиний(const QString& lineTable);
QString ТаблицаЛинийТочек(const QString& pointTable);
// The list item of one row of a point table: "contour | number", or
// "Строка " and the row number when the point has no number; "" for a row
// without both coordinates.
QString ПунктТочки(const QString& contour, const QString& number, const QString& x, const QString& y,
                   const QString& rowNumber);
// The row a "Строка N" item refers to (case and surrounding blanks ignored).
std::optional<int> СтрокаСсылки(const QString& text);
QString СсылкаНаСтроку(int row);
// Where a reference to row n goes when rows change: `count` rows inserted
// before row `first`, or rows first … first + count − 1 deleted (nothing: the
// row is gone).
int СтрокаПослеВставки(int n, int first, int count);
std::optional<int> СтрокаПослеУдаления(int n, int first, int count);
