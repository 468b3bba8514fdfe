#include "geometry/GridWriter.h"

#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "geometry/StyleCell.h"
#include "platform/FlexGrid.h"

#include <algorithm>

namespace {

// Writes, or (dry) only counts the rows a writing needs: the grid is grown
// once to the final row count before the real pass, as growing it row by
// row costs the whole grid each time.
class Писатель {
  public:
    Писатель(FlexGrid& grid, const СтолбцыТочек& columns, bool fromCurrentRow, bool useTexts, bool tableEmpty,
             int rows, bool dry)
        : grid_(grid), c_(columns), fromCurrentRow_(fromCurrentRow), useTexts_(useTexts), dry_(dry),
          tableEmpty_(tableEmpty), row_(grid.Row() - 1), rows_(rows), знак_(grid, columns.Знак),
          типЛинии_(grid, columns.ТипЛинии), цвет_(grid, columns.Цвет), цветЛинии_(grid, columns.ЦветЛинии) {}

    int строк() const { return rows_; }

    void следующаяСтрока() {
        if (fromCurrentRow_) {
            ++row_;
            if (row_ >= rows_ - 1) rows_ = row_ + 1;
        } else {
            if (!tableEmpty_) ++rows_;
            tableEmpty_ = false;
            row_ = rows_ - 1;
        }
    }

    // The row between two contours: in place, old text must not join them.
    void пустаяСтрока() {
        if (!fromCurrentRow_) {
            ++rows_;
            return;
        }
        ++row_;
        if (row_ >= rows_ || dry_) return; // a row past the end comes empty
        for (int c = 1; c < grid_.Cols(); ++c) {
            grid_.setTextMatrix(row_, c, QString());
            grid_.setCellPictureAt(row_, c, QPixmap());
            grid_.setCellBackColorAt(row_, c, 0);
            grid_.setCellForeColorAt(row_, c, 0);
        }
    }

    void строкаМетки(const QString& label, bool first) {
        if (!dry_) {
            if (!first) grid_.setTextMatrix(row_, 0, label);
            grid_.setTextMatrix(row_, 1, label);
        }
        следующаяСтрока();
    }

    void точка(const ТочкаЧертежа& p) {
        if (dry_) return;
        const auto put = [this](int col, const QString& text) {
            if (col > 0) grid_.setTextMatrix(row_, col, text);
        };
        const auto style = [this](ОформлениеСтолбцаСтиля& look, int col, const QString& text) {
            if (col <= 0) return;
            grid_.setTextMatrix(row_, col, text);
            look(row_);
        };
        if (c_.Контур > 0) {
            grid_.setTextMatrix(row_, c_.Контур, p.Контур);
            мерить(p.Контур);
        }
        grid_.setTextMatrix(row_, c_.Имя, p.Имя);
        grid_.setTextMatrix(row_, c_.X, useTexts_ ? p.XТекст : ЧислоВТекст(p.X));
        grid_.setTextMatrix(row_, c_.Y, useTexts_ ? p.YТекст : ЧислоВТекст(p.Y));
        put(c_.Примечание, p.Примечание);
        put(c_.Радиус, p.Радиус);
        put(c_.Погрешность, p.ПогрешностьТекст);
        if (c_.Знак > 0) {
            // A circle's radius written into the same column stays.
            if (c_.Знак == c_.Радиус && !grid_.TextMatrix(row_, c_.Знак).isEmpty())
                знак_(row_);
            else
                style(знак_, c_.Знак, p.Знак);
        }
        style(типЛинии_, c_.ТипЛинии, p.ТипЛинии);
        style(цвет_, c_.Цвет, p.Цвет);
        style(цветЛинии_, c_.ЦветЛинии, p.ЦветЛинии);
        put(c_.Подчеркнутый, p.Подчеркнутый ? QStringLiteral("+") : QString());
        put(c_.Курсив, p.Курсив ? QStringLiteral("+") : QString());
    }

    // The room of the widest label written, -1 when none was.
    int ширинаМеток() const { return widest_; }

  private:
    // A label cut short would read as another parcel's number. Labels repeat
    // row after row: each run of one label is measured once.
    void мерить(const QString& label) {
        if (widest_ >= 0 && label == measured_) return;
        measured_ = label;
        widest_ = std::max(widest_, grid_.cellTextWidth(label));
    }

    FlexGrid& grid_;
    const СтолбцыТочек& c_;
    const bool fromCurrentRow_, useTexts_, dry_;
    bool tableEmpty_;
    int row_;
    int rows_; // the row count the writing has reached
    ОформлениеСтолбцаСтиля знак_, типЛинии_, цвет_, цветЛинии_;
    QString measured_;
    int widest_ = -1;
};

void записать(Писатель& w, const СписокТочек& points, const std::vector<char>& begins,
              const std::vector<char>& ends, bool emptyRow, int contourColumn) {
    const int n = int(points.size()) - 1;
    int first = 0; // first point of the contour being written
    for (int k = 0; k <= n; ++k) {
        const ТочкаЧертежа& p = points[size_t(k)];
        if (begins[size_t(k)]) {
            first = k;
            if (emptyRow) w.пустаяСтрока();
        }
        w.следующаяСтрока();
        if (contourColumn <= 0 && !p.Контур.isEmpty() && (k == 0 || p.Контур != points[size_t(k) - 1].Контур))
            w.строкаМетки(p.Контур, k == 0);
        w.точка(p);
        if (!ends[size_t(k)]) continue;
        const ТочкаЧертежа& f = points[size_t(first)];
        if ((p.X != f.X || p.Y != f.Y) && !f.КонтурЗакреплен) {
            w.следующаяСтрока();
            w.точка(f);
        }
    }
}

} // namespace

void ТочкиВТаблицу(FlexGrid& grid, const СписокТочек& points, const НачалаКонтуров& starts,
                   const СтолбцыТочек& columns, bool fromCurrentRow, bool emptyRow, bool useTexts) {
    if (points.empty()) return;
    const ПодъемЗагрузкиТаблицы guard;
    const int row0 = grid.Row(), col0 = grid.Col();
    const int n = int(points.size()) - 1;
    // Which points begin a contour after the first, and which end one.
    std::vector<char> begins(points.size(), 0), ends(points.size(), 0);
    for (size_t j = 0; j < starts.size(); ++j) {
        const int s = starts[j];
        if (j > 0 && s >= 0 && s <= n) begins[size_t(s)] = 1;
        if (j > 0 && s - 1 >= 0 && s - 1 <= n) ends[size_t(s - 1)] = 1;
    }
    ends[size_t(n)] = 1;

    const bool tableEmpty = ТаблицаПустая(&grid, 0);
    const int rows = grid.Rows();
    Писатель count(grid, columns, fromCurrentRow, useTexts, tableEmpty, rows, true);
    записать(count, points, begins, ends, emptyRow, columns.Контур);
    if (count.строк() > rows) grid.setRows(count.строк());
    Писатель w(grid, columns, fromCurrentRow, useTexts, tableEmpty, rows, false);
    записать(w, points, begins, ends, emptyRow, columns.Контур);
    // Only the labels written here are measured, as they were written: an
    // import writes contour after contour.
    if (w.ширинаМеток() >= 0) grid.fitColumnToTextWidth(columns.Контур, w.ширинаМеток());
    grid.setRow(std::min(row0, grid.Rows() - 1));
    grid.setCol(std::min(col0, grid.Cols() - 1));
}
