/*
 * Implements the shared grid routines over FlexGrid, treating row 0 as the header and column 0 as
 * the row-number column, so tests, paste and tinting start at 1. Every emptiness test reduces to
 * holdsValue over a rectangle of cells. Paste and copy move text between the clipboard and the
 * selection, asking the user through dlg::message. Pasting ends by renumbering, which in turn
 * tints compound columns. Window-specific behaviour comes only through a GridServices value, by
 * default the single instance from gridServices(), and its empty members fall back to local
 * defaults.
 */
#include "core/GridHelpers.h"

#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "geometry/StyleCell.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>

namespace {

// A cell holding exactly this text counts as empty in the dash-tolerant tests.
const QString kDash = QStringLiteral("-");

bool inGrid(const FlexGrid& g, int row, int col) {
    return row >= 0 && row < g.Rows() && col >= 0 && col < g.Cols();
}

// A cell outside the grid cannot be read, which counts as a value.
bool holdsValue(const FlexGrid& g, int row, int col, bool dashIsEmpty) {
    if (!inGrid(g, row, col)) return true;
    const QString t = g.TextMatrix(row, col);
    return !(t.isEmpty() || (dashIsEmpty && t == kDash));
}

bool rowEmpty(const FlexGrid& g, int row, int firstCol, int lastCol, bool dashIsEmpty) {
    // Stops at the first cell holding a value; firstCol > lastCol examines nothing, and the row is
    // empty.
    for (int c = firstCol; c <= lastCol; ++c)
        if (holdsValue(g, row, c, dashIsEmpty)) return false;
    return true;
}

bool cellsEmpty(const FlexGrid& g, int firstCol, int lastCol, bool dashIsEmpty) {
    // Starts at row 1, so a grid of only the header row is empty.
    for (int r = 1; r < g.Rows(); ++r)
        if (!rowEmpty(g, r, firstCol, lastCol, dashIsEmpty)) return false;
    return true;
}

void defaultMoveTo(FlexGrid& g, int row, int col) {
    // The upper bound is kept at least 1 so clamp's range is never inverted; with Rows() = 1 the
    // row becomes 1.
    g.setRow(std::clamp(row, 1, std::max(1, g.Rows() - 1)));
    g.setCol(std::clamp(col, 1, std::max(1, g.Cols() - 1)));
}

QString focusedSelection() {
    QWidget* w = QApplication::focusWidget();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->selectedText();
    // A non-editable combo box has no line edit and yields no text.
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->lineEdit() ? c->lineEdit()->selectedText() : QString();
    QString s;
    if (auto* t = qobject_cast<QTextEdit*>(w))
        s = t->textCursor().selectedText();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        s = p->textCursor().selectedText();
    // A text cursor marks line ends with the paragraph separator.
    s.replace(QChar(0x2029), QStringLiteral("\r\n"));
    return s;
}

// The lines of a pasted block. Text from Windows programs separates rows by
// CR LF and may carry a bare LF inside a cell; text without any CR LF (the
// usual clipboard here) separates rows by LF. One empty line after the last
// line break is the end of the text, not a row.
QStringList blockLines(const QString& text) {
    // The row separator is chosen once for the whole text. "a\r\nb\nc" splits into "a" and "b\nc",
    // with the LF staying inside a cell until the paste strips it; "a\tb\n" gives the single line
    // "a\tb".
    const QString sep = text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines = text.split(sep);
    // split always returns at least one element, so callers may read front().
    if (lines.size() > 1 && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

void renumberIfNeeded(FlexGrid& g, const GridServices& s) {
    const int last = g.Rows() - 1;
    // A last row already showing its own index is taken as numbered throughout, and the whole grid
    // is skipped.
    if (g.TextMatrix(last, 0) == QString::number(last)) return;
    int id = -1;
    // id is only an output of ПронумероватьСтроки and is discarded here.
    ПронумероватьСтроки(g, id, s);
}

} // namespace

GridServices& gridServices() {
    // One instance per process, filled by the main window and used as the default argument.
    static GridServices services;
    return services;
}

bool ТаблицаПустая(const FlexGrid* grid, int k) {
    if (!grid) return true;
    // With Cols() = 5 and k = 4, column 5 lies outside the grid and counts as a value, so the
    // table is empty only when it has no data rows.
    if (k <= 0) return cellsEmpty(*grid, 1, grid->Cols() - 1, false);
    return cellsEmpty(*grid, k, k + 1, true);
}

bool ТаблицаПустаяИлиПрочерки(const FlexGrid* grid) {
    return grid && cellsEmpty(*grid, 1, grid->Cols() - 1, true);
}

bool СтрокаТаблицыПустая(const FlexGrid* grid, int row) {
    return grid && rowEmpty(*grid, row, 1, grid->Cols() - 1, false);
}

bool СтрокаПустаяКратко(const FlexGrid* grid, int row, int shortForm) {
    // shortForm > 0 fixes the range to columns 1 … 4 even in a narrower grid, where a missing
    // column then counts as a value.
    return grid && rowEmpty(*grid, row, 1, shortForm > 0 ? 4 : grid->Cols() - 1, false);
}

bool СтрокаПустаяИлиПрочерк(const FlexGrid* grid, int row, bool strict, bool shortForm, int lastColumn) {
    if (!grid) return true;
    // lastColumn is clamped to the grid, whereas the short form's fixed 4 is not.
    const int last = shortForm ? 4 : std::min(lastColumn, grid->Cols() - 1);
    // strict turns the dash rule off, so only "" is empty.
    return rowEmpty(*grid, row, 1, last, !strict);
}

bool СтолбецПустой(const FlexGrid* grid, int column) {
    return grid && cellsEmpty(*grid, column, column, false);
}

QList<QStringList> ТекстыСтрок(const FlexGrid* grid, int firstRow, int firstCol) {
    QList<QStringList> rows;
    // The grid test sits in the loop condition, so a null grid gives an empty list.
    for (int r = firstRow; grid && r < grid->Rows(); ++r) {
        QStringList cells;
        for (int c = firstCol; c < grid->Cols(); ++c)
            cells << grid->TextMatrix(r, c);
        rows << cells;
    }
    return rows;
}

void ВыделитьЯчейки(FlexGrid& grid, int row, int col, int rowSel, int colSel) {
    grid.setRow(row);
    grid.setCol(col);
    grid.setRowSel(rowSel);
    grid.setColSel(colSel);
}

bool ЭтоБлокЯчеек(const QString& text) {
    // Any LF or TAB makes it a block; a CR alone does not.
    return text.contains(u'\n') || text.contains(u'\t');
}

bool ВставитьИзБуфера(FlexGrid& grid, const QString& clipboardText, const GridServices& s) {
    // Held for the whole paste. Redraw is switched off too and restored on every return path,
    // including each refusal.
    ПодъемЗагрузкиТаблицы guard;
    const bool redraw = grid.Redraw();
    grid.setRedraw(false);

    QString text = clipboardText;
    text.remove(QChar(30));

    // The anchor (Row, Col) and the far corner (RowSel, ColSel) may come in either order; they are
    // normalised so r1 ≤ r2 and c1 ≤ c2 and written back as the selection.
    int r1 = grid.Row(), c1 = grid.Col(), r2 = grid.RowSel(), c2 = grid.ColSel();
    // The header row and the number column are never pasted into.
    for (int* v : {&r1, &c1, &r2, &c2})
        if (*v == 0) *v = 1;
    if (r1 > r2) std::swap(r1, r2);
    if (c1 > c2) std::swap(c1, c2);
    ВыделитьЯчейки(grid, r1, c1, r2, c2);

    const QStringList lines = blockLines(text);
    int n = int(lines.size());
    // The block's width is taken from its first line only; later lines with fewer fields leave
    // their remaining cells unwritten.
    int m = int(lines.front().split(u'\t').size());
    const int w = c2 - c1 + 1, h = r2 - r1 + 1;
    // A selection larger than the block repeats it a whole number of times. A block 2 columns wide
    // repeats 3 times in a selection of 6, but only 2 times in a selection of 5, which leaves the
    // last column untouched.
    int colRepeats = w > m ? w / m : 1;
    int rowRepeats = h > n ? h / n : 1;

    auto refuse = [&] {
        if (s.showStatus) s.showStatus(QStringLiteral("Вставка не выполнена."));
        if (s.hideCellEditors) s.hideCellEditors();
        grid.setRedraw(redraw);
        return false;
    };

    // When the block exceeds the selection, the user chooses between expanding, cutting and
    // stopping; otherwise only a confirmation is asked.
    if (w < m || h < n) {
        const dlg::Answer a = dlg::message(
            QStringLiteral("Выделенная Вами область меньше вставляемой. Расширить выделенную область? "
                           "\"Да\" - расширить, \"Нет\" - вставить только в выделенную область, "
                           "\"Отмена\" - не вставлять."),
            dlg::Buttons::YesNoCancel, dlg::Icon::Question);
        if (a == dlg::Answer::Yes) {
            // The selection grows to the block's size. Rows beyond the table are added later, but
            // columns are not, so only the columns are checked here.
            c2 = c1 + m - 1;
            r2 = r1 + n - 1;
            if (c2 > grid.Cols() - 1) {
                if (dlg::message(QStringLiteral("Не хватает столбцов для вставки. Все равно вставить?"),
                                 dlg::Buttons::YesNo, dlg::Icon::Question) != dlg::Answer::Yes)
                    return refuse();
                // Keeps the block columns that fit: with Cols() = 6, c1 = 4 and a 4-column block,
                // m becomes 2.
                m = grid.Cols() - c1;
            }
        } else if (a == dlg::Answer::No) {
            // Only into the selection: the block is cut where the selection is
            // smaller, and still repeated where the selection holds it, so that no
            // cell of the selection is emptied for want of a line.
            if (w < m) {
                m = w;
                colRepeats = 1;
            }
            if (h < n) {
                n = h;
                rowRepeats = 1;
            }
        } else {
            return refuse();
        }
    } else if (dlg::message(QStringLiteral("Вставить данные в выделенную область?"), dlg::Buttons::YesNo,
                            dlg::Icon::Question) != dlg::Answer::Yes) {
        return refuse();
    }

    // The last cell the block actually reaches: r1 = 2, n = 3 and rowRepeats = 2 give lastRow = 7.
    const int lastRow = r1 + n * rowRepeats - 1, lastCol = c1 + m * colRepeats - 1;
    grid.setRowSel(lastRow);
    grid.setColSel(lastCol);
    // The rows the block reaches beyond the table are added at once.
    if (grid.Rows() < lastRow + 1) grid.setRows(lastRow + 1);

    for (int i = 1; i <= rowRepeats; ++i) {
        for (int j = 1; j <= colRepeats; ++j) {
            for (int k = 0; k < n; ++k) {
                const QStringList fields = k < lines.size() ? lines[k].split(u'\t') : QStringList{QString()};
                const int t = r1 + (i - 1) * n + k;
                for (int f = 0; f < m; ++f) {
                    const int u = c1 + (j - 1) * m + f;
                    // A line with fewer fields than m leaves the remaining target cells with their
                    // old text, though they still pass through ОформитьЯчейкуСтиля.
                    if (f < fields.size()) {
                        QString v = fields[f];
                        // Stripping CR and LF removes the bare LF that a CR LF–separated block may
                        // carry inside a cell.
                        v.remove(u'\r');
                        v.remove(u'\n');
                        grid.setTextMatrix(t, u, v);
                    }
                    ОформитьЯчейкуСтиля(grid, t, u);
                }
            }
        }
    }

    if (s.moveTo)
        s.moveTo(grid, r1, c1);
    else
        defaultMoveTo(grid, r1, c1);
    // Redraw is restored before renumbering so the numbers and tints are drawn. The selection is
    // set again at the end because the move to r1, c1 changed it.
    grid.setRedraw(redraw);
    // With allGrids set, every window grid is checked; otherwise only this one.
    if (s.allGrids)
        ПронумероватьВсеТаблицы(s);
    else
        renumberIfNeeded(grid, s);
    grid.setRowSel(lastRow);
    grid.setColSel(lastCol);
    return true;
}

void КопироватьЯчейки(FlexGrid& grid, const GridServices& s) {
    int c1 = grid.Col(), r1 = grid.Row(), c2 = grid.ColSel(), r2 = grid.RowSel();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (c1 == c2 && r1 == r2) {
        // Part of the text marked in the in-cell editor, else the whole cell.
        const QString marked = s.selectedEditorText ? s.selectedEditorText() : focusedSelection();
        clipboard->clear();
        clipboard->setText(marked.isEmpty() ? grid.TextMatrix(r1, c1) : marked);
        return;
    }
    if (dlg::message(QStringLiteral("Скопировать все выделенные ячейки - нажмите \"Да\", скопировать только "
                                    "содержимое одной ячейки - нажмите \"Нет\"?"),
                     dlg::Buttons::YesNo, dlg::Icon::Question) == dlg::Answer::No) {
        // "No" copies the anchor cell (Row, Col) in full, without looking at any editor selection.
        c2 = c1;
        r2 = r1;
    }
    if (c1 > c2) std::swap(c1, c2);
    if (r1 > r2) std::swap(r1, r2);
    QStringList rows;
    for (int r = r1; r <= r2; ++r) {
        QStringList cells;
        for (int c = c1; c <= c2; ++c)
            cells << grid.TextMatrix(r, c);
        rows << cells.join(u'\t');
    }
    clipboard->clear();
    // A 2 × 2 block of "a", "b", "c" and "d" becomes "a\tb\r\nc\td", the CR LF form that
    // blockLines splits on when pasting.
    clipboard->setText(rows.join(QStringLiteral("\r\n")));
}

void ПронумероватьСтроки(FlexGrid& grid, int& id, const GridServices& s) {
    id = s.fieldId ? s.fieldId(grid) : -1;
    // Numbers are written even for grids with no field id; only the tinting below needs one.
    for (int r = 1; r < grid.Rows(); ++r)
        grid.setTextMatrix(r, 0, QString::number(r));

    if (id < 0) return;
    // The remainder by 1000 selects the ОписаниеПолей row describing the field. Tinting happens
    // only when that row exists and marks the table as compound with "1".
    const int defRow = id % 1000;
    if (defRow >= ОписаниеПолей.ЧислоСтрок() ||
        ОписаниеПолей.СоставнаяТаблица.value(defRow) != QStringLiteral("1"))
        return;
    const QString key = ОписаниеПолей.Закладка.value(defRow);
    QList<int> compound;
    const int start = НомерНачальныйТаблицы(key, false);
    if (start >= 0) {
        int n = 1;
        // Column numbers count from 1 along the consecutive ОписаниеГраф rows of this table,
        // beginning at start. Rows with editor "20" are the compound columns, and each is kept
        // only if the grid has that column.
        for (int g = start; g < ОписаниеГраф.ЧислоСтрок() && ОписаниеГраф.Таблица.value(g) == key; ++g, ++n)
            if (ОписаниеГраф.Редактор.value(g) == QStringLiteral("20") && n < grid.Cols()) compound << n;
    }
    if (compound.isEmpty()) return;

    // Held only around the tinting.
    ПодъемЗагрузкиТаблицы guard;
    ТонироватьСоставныеСтолбцы(grid, compound);
}

void ТонироватьСоставныеСтолбцы(FlexGrid& grid, const QList<int>& columns) {
    // The cursor and selection saved here are put back by ВыделитьЯчейки at the end.
    const int row = grid.Row(), col = grid.Col(), rowSel = grid.RowSel(), colSel = grid.ColSel();
    // Each cell is tinted where it stands; the cursor goes to the last one
    // tinted only once, and back (a column outside the table tints the
    // cell of the current column in its row).
    int lastRow = -1, lastCol = col;
    for (int r = 1; r < grid.Rows(); ++r)
        for (int n : columns) {
            // An out-of-range column keeps lastCol from the previous valid column (or from the
            // current column), so that cell in the row is tinted instead.
            if (n >= 0 && n < grid.Cols()) lastCol = n;
            lastRow = r;
            grid.setCellBackColorAt(r, lastCol, ЦветСоставнойЯчейки);
        }
    if (lastRow > 0) {
        grid.setRow(lastRow);
        grid.setCol(lastCol);
    }
    ВыделитьЯчейки(grid, row, col, rowSel, colSel);
}

void ПронумероватьВсеТаблицы(const GridServices& s) {
    if (!s.allGrids) return;
    // Null entries returned by allGrids are skipped.
    for (FlexGrid* g : s.allGrids())
        if (g) renumberIfNeeded(*g, s);
}

void ОставитьПустуюСтроку(FlexGrid& grid) {
    // Removes rows 2 onward: with Rows() = 5, three rows are removed starting at 2.
    if (grid.Rows() > 2) grid.RemoveItems(2, grid.Rows() - 2);
    // A grid of only the header row has no data row to empty.
    if (grid.Rows() < 2) return;
    for (int c = 1; c < grid.Cols(); ++c) {
        grid.setTextMatrix(1, c, QString());
        // The cursor is moved to each cell because setCellPicture takes no position and clears the
        // current cell's picture; the cursor ends on row 1, in the last column.
        grid.setRow(1);
        grid.setCol(c);
        grid.setCellPicture(QPixmap());
    }
}
