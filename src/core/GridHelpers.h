#pragma once
// The grid procedures every table shares: emptiness tests, selecting a block
// of cells, pasting clipboard text into a grid and copying cells to it, and
// numbering the rows (which also tints the cells of compound-value columns).
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class FlexGrid;

// What these procedures need of the window that owns the grids. The main
// window fills gridServices() when it loads; a member left empty keeps the
// behaviour described beside it.
struct GridServices {
    // The field id of a field's grid (НомерЭлемента), -1 for any other grid. Empty: -1.
    std::function<int(const FlexGrid&)> fieldId;
    // Makes a cell current with the window's own grid events held back. Empty:
    // the row and column are clamped to the data cells and set directly.
    std::function<void(FlexGrid&, int row, int col)> moveTo;
    // Hides the floating in-cell editors. Empty: nothing.
    std::function<void()> hideCellEditors;
    // Writes the one-line status message. Empty: nothing.
    std::function<void(const QString&)> showStatus;
    // Every loaded grid of the window's field families, family by family. Empty:
    // the paste renumbers the grid it pasted into and nothing else.
    std::function<QList<FlexGrid*>()> allGrids;
    // The selected text of the in-cell editor. Empty: the selection of the
    // focused text control of the application.
    std::function<QString()> selectedEditorText;
};
GridServices& gridServices();

// Emptiness tests: true when no examined data cell holds a value. A grid of
// none is empty for ТаблицаПустая and СтрокаПустаяИлиПрочерк, not for the
// others; a cell outside the grid counts as holding a value.
// k = 0: every data cell, only the empty text is empty. k ≥ 1: columns k and
// k + 1 of every data row, "-" is empty too.
bool ТаблицаПустая(const FlexGrid* grid, int k = 0);
bool ТаблицаПустаяИлиПрочерки(const FlexGrid* grid);                   // every data cell; "" and "-"
bool СтрокаТаблицыПустая(const FlexGrid* grid, int row);               // columns 1 … last; ""
bool СтрокаПустаяКратко(const FlexGrid* grid, int row, int shortForm); // 1 … 4 when shortForm > 0; ""
// Columns 1 … 4 when shortForm, else 1 … min(lastColumn, last); strict: only "" is empty.
bool СтрокаПустаяИлиПрочерк(const FlexGrid* grid, int row, bool strict = false, bool shortForm = false,
                            int lastColumn = 90);
bool СтолбецПустой(const FlexGrid* grid, int column); // rows 1 … last; ""

// The texts of rows firstRow … last, each from column firstCol to the last;
// none for a grid of none.
QList<QStringList> ТекстыСтрок(const FlexGrid* grid, int firstRow, int firstCol);

// Sets the current row, the current column, the selection row and column in
// that order; a value the grid refuses is skipped.
void ВыделитьЯчейки(FlexGrid& grid, int row, int col, int rowSel, int colSel);

// Clipboard text that is a block of cells (a line break or a TAB in it).
bool ЭтоБлокЯчеек(const QString& text);
// Pastes a block of cells (rows by line breaks, cells by TAB) into the
// selection, asking first; repeats it over a larger selection and adds rows at
// the end of the table as needed. Returns false when the paste was refused
// ("Вставка не выполнена." in the status line). Character 30 is dropped.
bool ВставитьИзБуфера(FlexGrid& grid, const QString& text, const GridServices& services = gridServices());
// Copies the selected cells to the clipboard (TAB between cells, CR LF
// between rows); a single cell gives the selected text of its in-cell editor,
// or the cell's whole text when nothing is selected there.
void КопироватьЯчейки(FlexGrid& grid, const GridServices& services = gridServices());

// Leaves the header row and one data row, its cells emptied and without
// pictures (a grid of only the header row keeps only that). The caller holds
// its grid events back around it and renumbers the rows.
void ОставитьПустуюСтроку(FlexGrid& grid);

// Writes the row numbers into column 0 and tints the compound-value cells of a
// field's table; id receives the grid's field id (-1 for none).
void ПронумероватьСтроки(FlexGrid& grid, int& id, const GridServices& services = gridServices());
// Renumbers every grid of the window whose last row does not show its number.
void ПронумероватьВсеТаблицы(const GridServices& services = gridServices());

// The tint of a compound-value cell: light orange (&H0080C0FF).
constexpr unsigned ЦветСоставнойЯчейки = 0x0080C0FFu;
// Tints the cells of these columns in every data row. The grid colours only its
// current cell, so the cursor visits each cell and then returns where it was.
void ТонироватьСоставныеСтолбцы(FlexGrid& grid, const QList<int>& columns);
