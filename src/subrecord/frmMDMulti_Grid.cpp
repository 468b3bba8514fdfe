// The sub-record editor's grid helpers: the current cell, the in-cell list of
// a column, the rounding of a table's numbers, the look of style cells and
// the clearing of a table.
#include "subrecord/frmMDMulti.h"

#include "core/GridHelpers.h"
#include "core/StyleLists.h"
#include "geometry/StyleCell.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "subrecord/EditingRules.h"

#include <QComboBox>
#include <algorithm>

namespace {

// Holds the editor's grid guard raised for one scope and gives its previous value back.
class ТишинаТаблиц {
  public:
    ТишинаТаблиц() : prev_(состояниеMDMulti().ЗагрузкаТаблицыMDMulti) {
        состояниеMDMulti().ЗагрузкаТаблицыMDMulti = true;
    }
    ~ТишинаТаблиц() { состояниеMDMulti().ЗагрузкаТаблицыMDMulti = prev_; }
    ТишинаТаблиц(const ТишинаТаблиц&) = delete;
    ТишинаТаблиц& operator=(const ТишинаТаблиц&) = delete;

  private:
    bool prev_;
};

} // namespace

void frmMDMulti::Cells(FlexGrid& fg, int Row, int col) {
    if (fg.Rows() < 2 || fg.Cols() < 2) return;
    const МестоЯчейки m = ЯчейкаВОбласти(Row, col, fg.Rows(), fg.Cols());
    fg.setRow(m.строка);
    fg.setCol(m.графа);
}

QComboBox* frmMDMulti::КомбоДляЯчейки(int kind, int columnRow) const {
    switch (СписокДляВида(kind)) {
    case СписокЯчейки::Картинки:
        if (size_t(kind) < ICm1.size() && ICm1[size_t(kind)]) return ICm1[size_t(kind)];
        break;
    case СписокЯчейки::СписокГрафы:
        if (QComboBox* list = CmT.value(columnRow)) return list;
        break;
    case СписокЯчейки::Общий:
        break;
    }
    return CmU2;
}

void frmMDMulti::округлениеТаблиц(int Index, int firstRow, int lastRow) {
    auto* grid = qobject_cast<FlexGrid*>(ЭлементУправления(Index, 0));
    if (!grid) return;
    firstRow = std::max(firstRow, 1);
    lastRow = lastRow < 0 ? grid->Rows() - 1 : std::min(lastRow, grid->Rows() - 1);
    const int r = Index % 1000;
    const QString table = ОпределенияПодзаписи::ячейка(опр.sIM, r);
    // The number format of each grid column; columns that are never shown have no grid column.
    QStringList formats{QString()};
    for (int c = std::max(опр.НомерНачальныйТаблицы(table), 0); c < опр.ЧислоГраф() && опр.sRtM[c] == table;
         ++c)
        if (опр.iWtM[c] != QStringLiteral("-1")) formats << опр.iNmM[c];
    const bool redraw = grid->Redraw();
    grid->setRedraw(false);
    for (int c = 1; c < grid->Cols(); ++c) {
        const QString format = formats.value(c);
        for (int row = firstRow; row <= lastRow; ++row) {
            const QString text = grid->TextMatrix(row, c);
            const QString rounded = ОкруглитьЯчейку(text, format);
            if (rounded != text) grid->setTextMatrix(row, c, rounded);
        }
    }
    grid->setRedraw(redraw);
}

void frmMDMulti::ПокраситьЯчейку(FlexGrid& fg, int r, int c) {
    if (r < 0 || r >= fg.Rows() || c < 0 || c >= fg.Cols()) return;
    const ТишинаТаблиц quiet;
    ОформитьЯчейкуСтиля(fg, r, c);
    const QString caption = fg.TextMatrix(0, c);
    if (caption != QStringLiteral("Цвет точки") && caption != QStringLiteral("Цвет линии")) return;
    // A colour cell also shows the colour's own picture from the colour list.
    if (ICm1.size() > 3 && ICm1[3]) {
        if (ICm1[3]->count() == 0) ЗаполнитьЦвета(*ICm1[3]);
        const QPixmap picture = КартинкаЭлементаКомбо(ImageToch(3), *ICm1[3], fg.TextMatrix(r, c));
        fg.setCellPicture(picture);
        if (!picture.isNull()) fg.setCellPictureAlignment(7);
    }
}

void frmMDMulti::ОчиститьТаблицу(FlexGrid* fg) {
    if (!fg) return;
    {
        const ТишинаТаблиц quiet;
        ОставитьПустуюСтроку(*fg);
    }
    int id = -1;
    ПронумероватьСтроки(*fg, id);
}
