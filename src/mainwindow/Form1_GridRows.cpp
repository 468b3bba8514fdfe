// Rows of the main window's tables: moving the current cell, emptying a
// table, the grid keys, appending, inserting and deleting rows or shifting
// blocks of cells, rounding a table's numbers, and keeping the "Строка N"
// references of line tables pointing at the same points.
#include "mainwindow/Form1.h"

#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/GridRules.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

#include <QLineEdit>
#include <algorithm>
#include <functional>
#include <limits>

namespace {

// Everything a cell shows: text, picture and colours move together.
struct СодержимоеЯчейки {
    QString text;
    QPixmap picture;
    // Only written back when the picture is not null, so an empty cell's alignment is left as the
    // grid had it.
    int alignment = 7;
    OleColor back = 0, fore = 0;
};

// Cells clamps the requested position into the data cells, so a row or column outside them reads
// the nearest data cell instead.
СодержимоеЯчейки взятьЯчейку(Form1& f, FlexGrid& g, int row, int col) {
    f.Cells(&g, row, col);
    return {g.Text(), g.CellPicture(), g.CellPictureAlignment(), g.CellBackColor(), g.CellForeColor()};
}

// Cells may clamp the position or leave the cursor where it was, so the write happens only when
// the cursor really stands on (row, col); out-of-range targets are dropped rather than written
// into a neighbouring cell.
void положитьЯчейку(Form1& f, FlexGrid& g, int row, int col, const СодержимоеЯчейки& c) {
    f.Cells(&g, row, col);
    if (g.Row() != row || g.Col() != col) return;
    g.setText(c.text);
    g.setCellPicture(c.picture);
    if (!c.picture.isNull()) g.setCellPictureAlignment(c.alignment);
    g.setCellBackColor(c.back);
    g.setCellForeColor(c.fore);
}

void очиститьЯчейку(Form1& f, FlexGrid& g, int row, int col) {
    // Default content: empty text, null picture, both colours 0.
    положитьЯчейку(f, g, row, col, СодержимоеЯчейки{});
}

// The line table of the same section copy whose points are rows of `points`.
struct СсылкиЛиний {
    FlexGrid* lines = nullptr;
    // Grid column numbers, where column c shows the description graph first + c - 1.
    QList<int> columns; // the columns that name a point
};

// The element number packs the copy and the tab: id % 1000 is the tab's row in ОписаниеПолей, and
// id / 1000 * 1000 keeps the copy. For id 2005 whose line table is tab 7, the line grid is element
// 2007. Any missing step returns refs with lines left null.
СсылкиЛиний ссылкиНаТочки(Form1& f, FlexGrid* points) {
    СсылкиЛиний refs;
    const int id = f.ЭлементНомер(points);
    if (id < 0) return refs;
    const QString lineTable = ТаблицаЛинийТочек(ОписаниеПолей.Закладка.value(id % 1000));
    if (lineTable.isEmpty()) return refs;
    const int lineRow = НомерЗакладки(lineTable);
    if (lineRow < 0) return refs;
    refs.lines = f.таблицаПоля((id / 1000) * 1000 + lineRow);
    const int first = ОписаниеПолей.ПерваяГрафа.value(lineRow, -1);
    if (!refs.lines || first < 0) return refs;
    // Only columns whose editor kind is a section point hold "Строка N" references.
    for (int c = 1; c < refs.lines->Cols(); ++c)
        if (ВидРедактораГрафы(first + c - 1) == ВидРедактора::ТочкаРаздела) refs.columns << c;
    return refs;
}

// Rows of a point table moved: the lines follow their points; a line whose
// point was deleted loses that end, and the user is told.
void перенумероватьСсылки(Form1& f, FlexGrid* points, const std::function<std::optional<int>(int)>& newRow) {
    // Each reference cell is parsed with СтрокаСсылки; cells that are empty or not a reference are
    // skipped. newRow maps an old row to its new one, or gives nothing when the row is gone. Then
    // the cell is emptied and its reference is listed once for the single message at the end.
    const СсылкиЛиний refs = ссылкиНаТочки(f, points);
    if (!refs.lines) return;
    QStringList lost;
    bool changed = false;
    for (int r = 1; r < refs.lines->Rows(); ++r)
        for (int c : refs.columns) {
            const std::optional<int> n = СтрокаСсылки(refs.lines->TextMatrix(r, c));
            if (!n) continue;
            const std::optional<int> m = newRow(*n);
            if (!m) {
                if (!lost.contains(СсылкаНаСтроку(*n))) lost << СсылкаНаСтроку(*n);
                refs.lines->setTextMatrix(r, c, QString());
                changed = true;
            } else if (*m != *n) {
                refs.lines->setTextMatrix(r, c, СсылкаНаСтроку(*m));
                changed = true;
            }
        }
    // The document is marked changed only when some cell was really rewritten or emptied.
    if (changed) f.отметитьИзменение();
    if (!lost.isEmpty())
        dlg::message(
            QStringLiteral("Удалены строки таблицы точек, на которые ссылались линии (") +
                lost.join(QStringLiteral(", ")) +
                QStringLiteral("). Начальные и конечные точки этих линий очищены, выберите их заново."),
            dlg::Buttons::Ok, dlg::Icon::Exclamation);
}

// Cells of the point columns were shifted: rows keep their numbers but now
// hold other points, so lines that name a moved row are to be checked.
void предупредитьОСдвигеТочек(Form1& f, FlexGrid* points, const Выделение& s) {
    if (s.c1 > 4) return; // contour, number, X and Y are columns 1 … 4
    const СсылкиЛиний refs = ссылкиНаТочки(f, points);
    if (!refs.lines) return;
    for (int r = 1; r < refs.lines->Rows(); ++r)
        for (int c : refs.columns)
            if (const std::optional<int> n = СтрокаСсылки(refs.lines->TextMatrix(r, c)); n && *n >= s.r1) {
                dlg::message(
                    QStringLiteral("Ячейки таблицы точек сдвинуты. Линии, у которых начальная или конечная "
                                   "точка указана как \"Строка N\", могут теперь соединять другие точки: "
                                   "проверьте таблицу линий."),
                    dlg::Buttons::Ok, dlg::Icon::Exclamation);
                return;
            }
}

} // namespace

// ---- grid services ----

void Form1::Cells(FlexGrid* grid, int row, int col) {
    if (!grid) return;
    const int lastRow = grid->Rows() - 1, lastCol = grid->Cols() - 1;
    // A table without data cells has no cell to move to: the cursor stays.
    if (lastRow < 1 || lastCol < 1) return;
    // The previous value is restored rather than reset to false, so a call nested inside another
    // cell move keeps the outer move's flag set.
    const bool moving = ИдетПереходЯчейки;
    ИдетПереходЯчейки = true;
    // Rows and columns below 1 go to 1 and those past the end go to the last one. With 5 rows, row
    // 0 becomes 1 and row 99 becomes 4.
    grid->setRow(std::clamp(row, 1, lastRow));
    grid->setCol(std::clamp(col, 1, lastCol));
    ИдетПереходЯчейки = moving;
}

void Form1::ОчиститьТаблицу(FlexGrid* grid) {
    if (!grid) return;
    // The editor of a cell of this table loses its cell: it goes without writing.
    if (редакторЯчейки_.grid == grid) {
        редакторЯчейки_ = {};
        УбратьКомбо();
    }
    {
        // The guard object lives only around the emptying; it is released before the rows are
        // renumbered.
        const ПодъемЗагрузкиТаблицы guard;
        ОставитьПустуюСтроку(*grid);
    }
    int id = -1;
    ПронумероватьСтроки(*grid, id);
}

int Form1::GetCellIndex(FlexGrid* grid, int row, int col) const {
    if (!grid) return -1;
    // Row-major index in 64 bits. With 5 columns, row 3 and col 2 give 17. A negative result or
    // one above the int32 range yields -1 instead of overflowing.
    const qint64 index = qint64(grid->Cols()) * row + col;
    if (index < 0 || index > std::numeric_limits<qint32>::max()) return -1;
    return int(index);
}

void Form1::ВставитьВСтолбец(FlexGrid* grid, int c, int r, int k) {
    if (!grid || k <= 0) return;
    // last is the lowest non-empty data row of column c, or 0 when the column is empty. The grid
    // grows only by the rows still missing below it.
    int last = 0;
    for (int i = grid->Rows() - 1; i >= 1; --i)
        if (!grid->TextMatrix(i, c).isEmpty()) {
            last = i;
            break;
        }
    // Rows 6, last 4 and k 3 give free 1, so the grid grows to 8 rows. Only column c shifts down
    // by k from the bottom up to r; the other columns stay put. Then rows r … r+k-1 of column c
    // are emptied.
    const int free = grid->Rows() - 1 - last;
    if (free < k) grid->setRows(grid->Rows() + k - free);
    for (int i = grid->Rows() - 1; i >= r; --i)
        if (i - k >= 0) grid->setTextMatrix(i, c, grid->TextMatrix(i - k, c));
    for (int i = r; i < r + k; ++i)
        grid->setTextMatrix(i, c, QString());
}

int Form1::ОдинаковыеТочки(FlexGrid* grid, int x, int y, int rw, bool graph, bool ut, int* lastSearched) {
    // end tracks the last row compared, so a failed search reports rw when no row after it was
    // examined.
    int end = rw;
    auto none = [&] {
        if (lastSearched) *lastSearched = end;
        return -1;
    };
    if (!grid || grid->Rows() < 2) return none();
    for (int i = rw + 1; i < grid->Rows(); ++i) {
        // With graph set, the search stays within rows that have the same column 1 value as rw. It
        // stops, rather than skips, at the first row that differs or is empty or a dash, and end
        // is then the row before it.
        if (graph) {
            if (grid->TextMatrix(i, 1) != grid->TextMatrix(rw, 1) ||
                СтрокаПустаяИлиПрочерк(grid, i, false, false, 90))
                return none();
        }
        end = i;
        if (grid->TextMatrix(i, x) != grid->TextMatrix(rw, x) ||
            grid->TextMatrix(i, y) != grid->TextMatrix(rw, y))
            continue;
        // With ut set, the columns two to the right of x and y must match as well.
        if (ut && (grid->TextMatrix(i, x + 2) != grid->TextMatrix(rw, x + 2) ||
                   grid->TextMatrix(i, y + 2) != grid->TextMatrix(rw, y + 2)))
            continue;
        if (lastSearched) *lastSearched = i;
        return i;
    }
    return none();
}

// ---- keys of the grids ----

void Form1::FG_KeyDown(int id, int& keyCode, int shift) {
    FlexGrid* grid = таблицаПоля(id);
    if (!grid) return;
    const int C = grid->Cols();
    // Enter moves one column right, wraps to column 1 of the next row at the last column, and at
    // the bottom-right cell appends a new row.
    if (keyCode == 13) {
        if (grid->Col() == C - 1 && grid->Row() == grid->Rows() - 1) {
            ДобавитьСтрокуВКонец();
        } else if (grid->Col() == C - 1) {
            grid->setCol(1);
            grid->setRow(grid->Row() + 1);
        } else {
            grid->setCol(grid->Col() + 1);
        }
        return;
    }
    // Delete over a multi-cell selection is taken from the grid by zeroing keyCode. Once zeroed,
    // the Shift+Delete branch below cannot also fire for the same press.
    if (keyCode == 46 && (grid->Row() != grid->RowSel() || grid->Col() != grid->ColSel())) {
        keyCode = 0;
        // The window's own handling of this key press may have asked already.
        if (!удалениеСпрошено_.взять()) УдалитьСтроку(true);
    }
    // Shift+Delete passes false, which skips the offer to clear contents and goes straight to the
    // rows-or-cells question.
    if (keyCode == 46 && shift == 1) {
        keyCode = 0;
        УдалитьСтроку(false);
    }
    if (keyCode == 45) {
        keyCode = 0;
        ВставитьСтроку(false);
    }
}

// ---- rows ----

void Form1::ДобавитьСтрокуВКонец() {
    // Works on the table of the current command, and gives the new row to that grid.
    FlexGrid* grid = таблицаКоманды();
    if (!grid) return;
    grid->setRows(grid->Rows() + 1);
    const int last = grid->Rows() - 1;
    Cells(grid, last, 1); // the editor of the cell left is committed, the new cell entered
    {
        const ПодъемЗагрузкиТаблицы guard;
        // setCellPicture acts on the current cell, so the cursor visits each cell of the new row
        // to empty its picture.
        for (int c = 1; c < grid->Cols(); ++c) {
            Cells(grid, last, c);
            grid->setCellPicture(QPixmap());
        }
        Cells(grid, last, 1);
    }
    int id = -1;
    ПронумероватьСтроки(*grid, id);
    ВыделитьЯчейки(*grid, last, 1, last, 1);
    отметитьИзменение();
}

void Form1::ВставитьСтроку(bool fgkre, FlexGrid* FG1) {
    // With fgkre the given grid is used, nothing is asked, and exactly one row is inserted
    // whatever the selection height.
    FlexGrid* grid = fgkre ? FG1 : таблицаКоманды();
    if (!grid) return;
    const Выделение s = НормализоватьВыделение(grid->Row(), grid->Col(), grid->RowSel(), grid->ColSel());
    const int n = s.высота();
    bool rows = true;
    if (!fgkre) {
        const ВидВопросаСтрок kind = ВидВопроса(s, grid->Cols());
        const dlg::Answer a = dlg::message(ВопросВставки(kind, s.r1 == s.r2),
                                           kind == ВидВопросаСтрок::ВсеГрафы ? dlg::Buttons::OkCancel
                                                                             : dlg::Buttons::YesNoCancel,
                                           dlg::Icon::Question);
        if (a == dlg::Answer::Cancel || a == dlg::Answer::None) return;
        // Yes or Ok means whole rows; No shifts only the selected columns' cells down.
        rows = a == dlg::Answer::Yes || a == dlg::Answer::Ok;
    }
    // The editor is committed into its cell before the cells move under it.
    УбратьКомбо();
    if (rows) {
        const int count = fgkre ? 1 : n;
        // Each AddItem at s.r1 pushes the rows from s.r1 onward down by one, so count calls open
        // count empty rows there.
        for (int i = 0; i < count; ++i)
            grid->AddItem(QString(), s.r1);
        перенумероватьСсылки(
            *this, grid, [&](int row) { return std::optional<int>(СтрокаПослеВставки(row, s.r1, count)); });
    } else {
        const ПодъемЗагрузкиТаблицы guard;
        // The copy runs bottom-up so no source is overwritten before it is read. For rows 3…4 (n
        // 2) in a 10-row grid, the grid grows to 12 rows, row 11 takes row 9 and so on down to row
        // 5 taking row 3, and then rows 3…4 are emptied. Cells outside c1…c2 in the two new bottom
        // rows stay empty.
        grid->setRows(grid->Rows() + n);
        for (int r = grid->Rows() - 1; r >= s.r2 + 1; --r)
            for (int c = s.c1; c <= s.c2; ++c)
                положитьЯчейку(*this, *grid, r, c, взятьЯчейку(*this, *grid, r - n, c));
        for (int r = s.r1; r <= s.r2; ++r)
            for (int c = s.c1; c <= s.c2; ++c)
                очиститьЯчейку(*this, *grid, r, c);
        предупредитьОСдвигеТочек(*this, grid, s);
    }
    int id = -1;
    ПронумероватьСтроки(*grid, id);
    ВыделитьЯчейки(*grid, s.r1, s.c1, s.r2, s.c2);
    отметитьИзменение();
}

bool Form1::УдалитьСтроку(bool bDelete) {
    // The flag is cleared on every entry, so only a question asked during this call is reported to
    // the grid's handler.
    удалениеСпрошено_.сбросить();
    FlexGrid* grid = таблицаКоманды();
    if (!grid) return false;
    const Выделение s = НормализоватьВыделение(grid->Row(), grid->Col(), grid->RowSel(), grid->ColSel());
    const int n = s.высота();
    // The grid's own key handling runs after the window's for the same key
    // press; a question answered here is not asked there again.
    auto asked = [this] {
        удалениеСпрошено_.отметить(this);
        return false;
    };

    if (bDelete) {
        // A single cell is left to the grid's own Delete handling.
        if (s.однаЯчейка()) return false;
        // A selection with content is offered for clearing, which keeps the rows. An empty
        // selection falls through to the rows-or-cells question below.
        if (!ВыделениеПустоДляУдаления(s, [grid](int r, int c) { return grid->TextMatrix(r, c); })) {
            if (dlg::message(ВопросОчистки, dlg::Buttons::YesNo, dlg::Icon::Exclamation) != dlg::Answer::Yes)
                return asked();
            УбратьКомбо();
            {
                const ПодъемЗагрузкиТаблицы guard;
                for (int c = s.c1; c <= s.c2; ++c)
                    for (int r = s.r1; r <= s.r2; ++r) {
                        очиститьЯчейку(*this, *grid, r, c);
                        if (txtEdit) txtEdit->clear();
                    }
                Cells(grid, s.r1, s.c1);
                // Compound cells keep their tint.
                int id = -1;
                ПронумероватьСтроки(*grid, id);
            }
            отметитьИзменение();
            return true;
        }
    }

    const ВидВопросаСтрок kind = ВидВопроса(s, grid->Cols());
    const dlg::Answer a =
        dlg::message(ВопросУдаления(kind, s.r1 == s.r2),
                     kind == ВидВопросаСтрок::ВсеГрафы ? dlg::Buttons::OkCancel : dlg::Buttons::YesNoCancel,
                     dlg::Icon::Question);
    if (a == dlg::Answer::Cancel || a == dlg::Answer::None) return bDelete ? asked() : false;
    const bool rows = a == dlg::Answer::Yes || a == dlg::Answer::Ok;
    УбратьКомбо();

    if (rows) {
        // When the grid refuses to remove its last data row, that row's cells are emptied across
        // all columns instead.
        if (grid->Rows() >= 2 && grid->RemoveItems(s.r1, n) == GridError::LastNonFixedRow) {
            // A table keeps one data row: the last one is emptied instead.
            const ПодъемЗагрузкиТаблицы guard;
            for (int c = 1; c < grid->Cols(); ++c)
                очиститьЯчейку(*this, *grid, 1, c);
        }
        // Deleted rows map to nothing, so lines that ended at them lose that end.
        перенумероватьСсылки(*this, grid, [&](int row) { return СтрокаПослеУдаления(row, s.r1, n); });
    } else {
        const ПодъемЗагрузкиТаблицы guard;
        // For rows 3…4 (n 2) and R 10, rows 3…7 take rows 5…9, then rows max(3, 8)…9, that is 8
        // and 9, are emptied. The row count stays 10.
        const int R = grid->Rows();
        for (int r = s.r1; r <= R - n - 1; ++r)
            for (int c = s.c1; c <= s.c2; ++c)
                положитьЯчейку(*this, *grid, r, c, взятьЯчейку(*this, *grid, r + n, c));
        for (int r = std::max(s.r1, R - n); r <= R - 1; ++r)
            for (int c = s.c1; c <= s.c2; ++c)
                очиститьЯчейку(*this, *grid, r, c);
        предупредитьОСдвигеТочек(*this, grid, s);
    }

    // A table always keeps its header row plus one data row.
    if (grid->Rows() < 2) grid->setRows(2);
    grid->setCol(s.c1);
    // The cursor returns to s.r1 only when that row still exists.
    if (s.r1 < grid->Rows()) grid->setRow(s.r1);
    FG_LeaveCell(ЭлементНомер(grid));
    int id = -1;
    ПронумероватьСтроки(*grid, id);
    отметитьИзменение();
    return true;
}

// ---- rounding ----

void Form1::округлениеТаблиц(int index, int firstRow, int lastRow) {
    FlexGrid* grid = таблицаПоля(index);
    if (!grid) return;
    // A negative lastRow means "through the last row"; otherwise both bounds are clamped to the
    // data rows.
    firstRow = std::max(firstRow, 1);
    lastRow = lastRow < 0 ? grid->Rows() - 1 : std::min(lastRow, grid->Rows() - 1);
    const int r = index % 1000;
    const int first = ОписаниеПолей.ПерваяГрафа.value(r, -1);
    if (first < 0) return;
    const QString table = ОписаниеПолей.Закладка.value(r);
    // In a characteristics table the rounding rule may vary per row, depending on the kind named
    // in column 1 and looked up in the graph's classifier.
    const bool characteristic = ЭтоТаблицаХарактеристик(table, ОписаниеГраф.Графа.value(first));
    const QString kinds = ОписаниеГраф.Справочник.value(first);
    // The caller's redraw setting is restored afterwards instead of being forced back on.
    const bool redraw = grid->Redraw();
    grid->setRedraw(false);
    bool changed = false;
    // Writes only differing text, so changed reflects real edits and the document is not marked
    // changed by a no-op pass.
    auto write = [&](int row, int col, const QString& text) {
        if (grid->TextMatrixRef(row, col) == text) return;
        grid->setTextMatrix(row, col, text);
        changed = true;
    };
    for (int c = 1; c < grid->Cols(); ++c) {
        const int g = first + c - 1;
        // Grid columns past the end of the graph descriptions are not rounded.
        if (g >= ОписаниеГраф.ЧислоСтрок()) break;
        const QString rule = ОписаниеГраф.ФорматЧисла[g];
        if (rule.isEmpty()) continue;
        for (int row = firstRow; row <= lastRow; ++row) {
            const QString& text = grid->TextMatrixRef(row, c);
            // Empty cells and a lone dash are left as they are.
            if (text.isEmpty() || text == QStringLiteral("-")) continue;
            const QString ruleHere =
                characteristic ? ПравилоВидаХарактеристики(
                                     НайтиВКлассификаторе(grid->TextMatrix(row, 1), kinds, false), rule)
                               : rule;
            write(row, c, ОкруглитьПоПравилу(text, ruleHere));
        }
    }
    // A second pass over every column and row in the range replaces whatever ПрочеркВместо maps to
    // a dash form. This includes columns that have no rounding rule.
    for (int c = 1; c < grid->Cols(); ++c)
        for (int row = firstRow; row <= lastRow; ++row)
            if (const std::optional<QString> dash = ПрочеркВместо(grid->TextMatrixRef(row, c)))
                write(row, c, *dash);
    grid->setRedraw(redraw);
    if (changed) отметитьИзменение();
}
