/*
 * Writes the imported points into the point table of one section copy. ЗаписатьКонтурыВРазделы
 * finds the target from the selected tab's tag and passes it to ЗаписатьТочкиЦели. That function
 * prepares the shared ТочкиЧертежа and КонтурыЧертежа through ПодготовитьТочкиИмпорта, may replace
 * their styles with СтилиИмпорта, writes them with ТочкиВТаблицу and rounds the rows it wrote.
 * строкЗаписи predicts how many rows that write takes, so the rounding can be bounded when writing
 * starts at the current row.
 */
#include "import/extracts/ContourWriter.h"

#include "core/GridHelpers.h"
#include "definitions/Definitions.h"
#include "geometry/Contours.h"
#include "geometry/DrawingRecords.h"
#include "geometry/GridWriter.h"
#include "import/coordinates/ImportParameters.h"
#include "import/extracts/ImportState.h"
#include "mainwindow/MainWindowImport.h"
#include "platform/FlexGrid.h"

#include <algorithm>

namespace {

// The rows ТочкиВТаблицу writes for the points: every point, a closing row
// for a contour that does not end on its first point, the empty rows between contours.
int строкЗаписи(const СписокТочек& points, const НачалаКонтуров& starts, bool emptyRow) {
    int rows = 0;
    for (size_t c = 0; c < starts.size(); ++c) {
        const size_t s = size_t(starts[c]);
        const size_t e = c + 1 < starts.size() ? size_t(starts[c + 1]) : points.size();
        // A start not below the next one, or a range past the end of the list, adds no rows, so
        // bad starts never count points that do not exist.
        if (s >= e || e > points.size()) continue;
        rows += int(e - s);
        const ТочкаЧертежа& first = points[s];
        const ТочкаЧертежа& last = points[e - 1];
        // Example: an unfixed contour of points 0..3 that ends away from point 0 takes 5 rows;
        // with emptyRow, each contour after the first takes one more.
        if (!first.КонтурЗакреплен && (last.X != first.X || last.Y != first.Y)) ++rows;
        if (emptyRow && c > 0) ++rows;
    }
    return rows;
}

} // namespace

int ЦелиИмпорта::Позиция(const QString& sectionKey) const {
    for (size_t i = 0; i < Разделы.size(); ++i)
        if (Разделы[i] == sectionKey) return int(i);
    return -1;
}

void ПодготовитьТочкиИмпорта(const MainWindowGrids& window, ПараметрыВставки& options) {
    // The swap comes first so that splitting, ordering and numbering all see the swapped
    // coordinates.
    if (options.ПоменятьXY) ПоменятьXY(ТочкиЧертежа);
    РазбитьНаКонтуры(ТочкиЧертежа, КонтурыЧертежа);
    УпорядочитьКонтуры(ТочкиЧертежа, КонтурыЧертежа, options);
    НумерацияИмпортируемыхТочек(ТочкиЧертежа, КонтурыЧертежа, options, window);
}

void ЗаписатьТочкиЦели(MainWindowImport& window, const ЦелиИмпорта& targets, int position, int copy) {
    if (ТочкиЧертежа.empty() || position < 0 || position >= int(targets.Разделы.size())) return;
    СостояниеИмпорта& run = ЗапускИмпорта;
    ПараметрыВставки& options = ИмпортКоординат.ПараметрыВставки;
    const size_t i = size_t(position);
    // Copy 2 of a table with tab number 5 gives id 1005; copy 1 gives the tab number itself.
    const int id = (copy - 1) * 1000 + НомерЗакладки(targets.Таблицы[i]);
    FlexGrid* grid = window.таблицаПоля(id);
    const bool redraw = grid && grid->Redraw();
    if (grid) grid->setRedraw(false);

    // The points are prepared and УчастокЗаписан is set even when no grid is found for the id.
    ПодготовитьТочкиИмпорта(window, options);
    if (run.ТипыИзДиалога || run.ДиалогТиповПоказан) {
        for (ТочкаЧертежа& p : ТочкиЧертежа) {
            p.Знак = СтилиИмпорта.ЗнакТочки;
            p.Цвет = СтилиИмпорта.ЦветТочки;
            p.ТипЛинии = СтилиИмпорта.ТипЛинии;
            p.ЦветЛинии = СтилиИмпорта.ЦветЛинии;
        }
    }
    if (grid) {
        СтолбцыТочек columns;
        columns.Имя = targets.Имя[i];
        columns.X = targets.X[i];
        columns.Y = targets.Y[i];
        // The contour and style columns are the same fixed numbers for all four targets; only
        // name, X and Y come from the target.
        columns.Контур = 1;
        columns.Знак = 5;
        columns.Цвет = 6;
        columns.ТипЛинии = 7;
        columns.ЦветЛинии = 8;
        // Only the rows written now are rounded: the rows of earlier parcels are already.
        const int first = options.СТекущейСтроки   ? std::max(1, grid->Row())
                          : ТаблицаПустая(grid, 0) ? std::max(1, grid->Rows() - 1)
                                                   : grid->Rows();
        // The last row is counted ahead only when writing from the current row; first is taken
        // before the write, because writing the rows changes Rows().
        const int last = options.СТекущейСтроки
                             ? first + строкЗаписи(ТочкиЧертежа, КонтурыЧертежа, options.ПустаяСтрока) - 1
                             : -1;
        ТочкиВТаблицу(*grid, ТочкиЧертежа, КонтурыЧертежа, columns, options.СТекущейСтроки,
                      options.ПустаяСтрока, false);
        window.округлениеТаблиц(id, first, last);
        grid->setRedraw(redraw);
    }
    run.УчастокЗаписан = true;
}

void ЗаписатьКонтурыВРазделы(MainWindowImport& window, const ЦелиИмпорта& targets, int copy) {
    // The tab's tag must equal a section key exactly; otherwise nothing is written.
    const int position = targets.Позиция(window.ТегВыбраннойВкладки());
    if (position < 0) return;
    ЗаписатьТочкиЦели(window, targets, position, copy);
}
