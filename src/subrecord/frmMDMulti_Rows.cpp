// The row commands of the editor's tables: append, insert and delete rows or
// blocks of cells after their questions, and clear a selected block.
#include "core/GridHelpers.h"
#include "mainwindow/FieldsInternal.h"
#include "mainwindow/GridRules.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "subrecord/EditorGuards.h"
#include "subrecord/frmMDMulti.h"

#include <QLineEdit>
#include <QPixmap>

namespace {
// Text and picture of one cell, moved as a pair; a default one has empty text and a null picture,
// so putting it empties the cell.
struct Ячейка {
    QString text;
    QPixmap picture;
};

// Cell contents are moved with the grid's own cell handling held back.
Ячейка взять(FlexGrid& grid, int r, int c) {
    // setRow and setCol make the cell current, and Text and CellPicture then read that current
    // cell, so the position has to be set first.
    const ЗагрузкаТаблицыРедактора writing;
    grid.setRow(r);
    grid.setCol(c);
    return {grid.Text(), grid.CellPicture()};
}

void положить(FlexGrid& grid, int r, int c, const Ячейка& cell) {
    const ЗагрузкаТаблицыРедактора writing;
    grid.setRow(r);
    grid.setCol(c);
    grid.setText(cell.text);
    grid.setCellPicture(cell.picture);
    // Alignment is set only when there is a picture, so putting an empty cell leaves the cell's
    // alignment as it was.
    if (!cell.picture.isNull()) grid.setCellPictureAlignment(7);
}

void очистить(FlexGrid& grid, int r, int c) {
    положить(grid, r, c, {});
}

// The ВсеГрафы kind offers OK/Cancel and the others Yes/No/Cancel. The callers treat Ok and Yes
// alike as whole rows, No as only the selected columns, and any other answer as doing nothing.
dlg::Answer спросить(const QString& text, ВидВопросаСтрок kind) {
    return dlg::message(
        text, kind == ВидВопросаСтрок::ВсеГрафы ? dlg::Buttons::OkCancel : dlg::Buttons::YesNoCancel,
        dlg::Icon::Question);
}
} // namespace

// A widget whose object name starts with "FG", in any case, is cast to FlexGrid (null if it is not
// one). A cell editor maps to FG.at(FGIndexM). No focus or anything else gives null, and every row
// command then returns without change.
FlexGrid* frmMDMulti::таблицаКоманды() const {
    QWidget* focused = поля::активныйЭлемент(this);
    if (!focused) return nullptr;
    if (focused->objectName().left(2).toUpper() == QStringLiteral("FG"))
        return qobject_cast<FlexGrid*>(focused);
    if (поля::редакторЯчейки(focused)) return FG.at(FGIndexM);
    return nullptr;
}

void frmMDMulti::ДобавитьСтрокуВКонец() {
    FlexGrid* grid = таблицаКоманды();
    if (!grid) return;
    // Example: Rows 5 becomes 6 and last is 5; columns from 1 of row 5 are emptied, and column 0
    // is left to ПронумероватьСтроки.
    grid->setRows(grid->Rows() + 1);
    const int last = grid->Rows() - 1;
    for (int c = 1; c < grid->Cols(); ++c)
        очистить(*grid, last, c);
    {
        const ЗагрузкаТаблицыРедактора writing;
        grid->setCol(0);
    }
    int id = -1;
    ПронумероватьСтроки(*grid, id);
    ВыделитьЯчейки(*grid, last, 1, last, 1);
    отметитьИзменение();
}

void frmMDMulti::ВставитьСтроку() {
    FlexGrid* grid = таблицаКоманды();
    if (!grid) return;
    const Выделение s = НормализоватьВыделение(grid->Row(), grid->Col(), grid->RowSel(), grid->ColSel());
    const int h = s.высота();
    const ВидВопросаСтрок kind = ВидВопроса(s, grid->Cols());
    const dlg::Answer a = спросить(ВопросВставки(kind, h == 1), kind);
    // The answer is checked before setRows, so a cancelled question leaves the row count
    // unchanged.
    if (a != dlg::Answer::Ok && a != dlg::Answer::Yes && a != dlg::Answer::No) return;
    const bool rows = a != dlg::Answer::No;
    // Whole rows shift columns 1 to Cols-1; No shifts only the selected columns c1..c2, and the
    // other columns keep their cells.
    const int from = rows ? 1 : s.c1, to = rows ? grid->Cols() - 1 : s.c2;
    grid->setRows(grid->Rows() + h);
    // Copying runs bottom-up so each source is read before it is overwritten. Example: block rows
    // 3..4 (h 2), Rows 6 becomes 8; 7 takes 5, 6 takes 4, 5 takes 3, then rows 3..4 are emptied.
    for (int r = grid->Rows() - 1; r >= s.r2 + 1; --r)
        for (int c = from; c <= to; ++c)
            положить(*grid, r, c, взять(*grid, r - h, c));
    for (int r = s.r1; r <= s.r2; ++r)
        for (int c = from; c <= to; ++c)
            очистить(*grid, r, c);
    {
        const ЗагрузкаТаблицыРедактора writing;
        grid->setCol(0);
    }
    int id = -1;
    ПронумероватьСтроки(*grid, id);
    // The selection returns to the inserted block, which is now empty.
    ВыделитьЯчейки(*grid, s.r1, s.c1, s.r2, s.c2);
    отметитьИзменение();
}

bool frmMDMulti::УдалитьСтроку(bool p) {
    // Reset first so that a mark left by an earlier call does not carry over into this one.
    удалениеСпрошено_.сбросить();
    FlexGrid* grid = таблицаКоманды();
    if (!grid) return false;
    const Выделение s = НормализоватьВыделение(grid->Row(), grid->Col(), grid->RowSel(), grid->ColSel());
    const int h = s.высота();
    // The grid's own handling of the same key press does not ask again.
    auto asked = [this] {
        удалениеСпрошено_.отметить(this);
        return false;
    };

    // With p, a single cell returns false at once, and a block whose texts fail the check is
    // offered for clearing in place instead of removal.
    if (p) {
        if (s.однаЯчейка()) return false;
        if (!ВыделениеПустоДляУдаления(s, [grid](int r, int c) { return grid->TextMatrix(r, c); })) {
            // Any answer but Yes marks the question as asked and reports nothing deleted.
            if (dlg::message(ВопросОчистки, dlg::Buttons::YesNo, dlg::Icon::Exclamation) != dlg::Answer::Yes)
                return asked();
            const ЗагрузкаТаблицыРедактора writing;
            // The guard is held across the whole block, which is emptied column by column.
            for (int c = s.c1; c <= s.c2; ++c)
                for (int r = s.r1; r <= s.r2; ++r)
                    очистить(*grid, r, c);
            txtEdit->clear();
            grid->setRow(s.r1);
            grid->setCol(s.c1);
            отметитьИзменение();
            return true;
        }
    }

    const ВидВопросаСтрок kind = ВидВопроса(s, grid->Cols());
    const dlg::Answer a = спросить(ВопросУдаления(kind, h == 1), kind);
    // On Cancel only a call with p marks the question as asked; either way false means nothing was
    // deleted.
    if (a != dlg::Answer::Ok && a != dlg::Answer::Yes && a != dlg::Answer::No) return p ? asked() : false;
    const bool rows = a != dlg::Answer::No;
    УбратьКомбо();
    if (rows) {
        // RemoveItems is tried only with at least two rows.
        if (grid->Rows() >= 2 && grid->RemoveItems(s.r1, h) == GridError::LastNonFixedRow) {
            // A table keeps one data row: the last one is emptied instead.
            for (int c = 1; c < grid->Cols(); ++c)
                очистить(*grid, 1, c);
            УбратьКомбо();
        }
    } else {
        const int R = grid->Rows();
        // The shift runs top-down so each source is read before it is overwritten. Example: R 10,
        // rows 3..4 (h 2) in columns 2..3; rows 3..7 take rows 5..9, then rows 8..9 are emptied.
        for (int r = s.r1; r <= R - 1 - h; ++r)
            for (int c = s.c1; c <= s.c2; ++c)
                положить(*grid, r, c, взять(*grid, r + h, c));
        // The max keeps the clearing inside the block when it reaches the bottom. Example: r1 8, h
        // 2, R 10; the shift loop runs from 8 to 7, so it does nothing, and rows 8..9 are emptied.
        for (int r = std::max(s.r1, R - h); r <= R - 1; ++r)
            for (int c = s.c1; c <= s.c2; ++c)
                очистить(*grid, r, c);
    }
    if (grid->Rows() < 2) grid->setRows(2);
    grid->setCol(s.c1);
    // The row is set only if s.r1 still exists after the removal.
    if (s.r1 < grid->Rows()) grid->setRow(s.r1);
    FG_LeaveCell(ЭлементНомер(grid));
    int id = -1;
    ПронумероватьСтроки(*grid, id);
    отметитьИзменение();
    return true;
}
