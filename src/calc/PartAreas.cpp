/*
 * Builds the parts' general-data table from their contour coordinates. ОбойтиЧасти walks the
 * source rows and feeds headings, points and blank rows to the private walker Обход. Обход
 * collects each part's contours and adds each closed contour's signed area into the part's row of
 * a text copy of the target grid. ОбщиеСведенияЧастей reads the target grid as text, runs the walk
 * and writes the rows back only when something was read. Rows whose coordinates are not numbers go
 * to the status line. When nothing is read, the comma-separated designations typed in ОбразЧастиОЧ
 * fill the table instead, and the document is marked changed only when the cells differ from
 * before.
 */
#include "calc/PartAreas.h"

#include "calc/Branches.h"
#include "calc/CalcCommon.h"
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "geometry/PlaneGeometry.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

#include <QRegularExpression>

namespace {

// Only the start of the text is tested: optional blanks and sign, then a digit or a point followed
// by a digit. A comma is first read as a point, so "-,5" and "12x" pass, while "." and "abc" fail.
bool естьЧисло(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d|\\.\\d)"));
    return number.match(QString(text).replace(u',', u'.')).hasMatch();
}

// Blank and "-" both mean that no coordinate is given.
bool задано(const QString& cell) {
    const QString t = cell.trimmed();
    return !t.isEmpty() && t != QStringLiteral("-");
}

// A contour opens at its first point. It closes when that point comes again, at a blank row, at
// the next heading or at the end. points_ holds every point of the current part, and starts_ holds
// the index where each of its contours begins.
class Обход {
  public:
    // Version 2 puts the area in column 2. Other versions put it in column 3, with the word in
    // column 2.
    Обход(СтрокиТаблицы& target, int protectedRow, bool version2)
        : t_(target), protected_(protectedRow), areaColumn_(version2 ? 2 : 3), word_(!version2) {}

    // The heading row is taken before the open contour is closed. That is why площадь(true) writes
    // into the row above the new heading. Clearing the points afterwards limits the hole test to
    // the contours of one part.
    void заголовок(const QString& designation) {
        const int row = взятьСтроку();
        записать(row, 1, designation);
        if (open_) площадь(true);
        points_.clear();
        starts_.clear();
    }
    void пустая() {
        if (open_) площадь(false);
    }
    void точка(double x, double y) {
        // The comparison is exact, and the repeated point is not stored again.
        if (open_ && x == firstX_ && y == firstY_) { // back at the first point: the contour is closed
            площадь(false);
            return;
        }
        if (!open_) {
            open_ = true;
            firstX_ = x;
            firstY_ = y;
            // Marks where the new contour begins in points_, for the area and hole tests.
            starts_.push_back(long(points_.size()));
        }
        ТочкаЧертежа p;
        p.X = x;
        p.Y = y;
        points_.push_back(p);
    }
    void конец() {
        if (open_) площадь(false);
    }

  private:
    int строк() const { return int(t_.size()); }
    // Columns are 1-based. A missing row or cell reads as empty.
    QString ячейка(int row, int col) const { return t_.value(row).value(col - 1); }
    // Pads the row with empty cells until column col exists.
    void записать(int row, int col, const QString& text) {
        QStringList& cells = t_[row];
        while (cells.size() < col)
            cells << QString();
        cells[col - 1] = text;
    }
    // The new row is as wide as the header row, or 4 cells wide when the header is empty.
    void добавить() { t_ << QStringList(t_.value(0).size() > 0 ? t_[0].size() : 4, QString()); }
    bool пустаяСтрока(int row) const {
        for (const QString& c : t_.value(row))
            if (!c.isEmpty()) return false;
        return true;
    }
    // Reuses the last row when it is empty and is not the header. With only a header, a row is
    // always added.
    int взятьСтроку() {
        if (строк() < 2 || !пустаяСтрока(строк() - 1)) добавить();
        return строк() - 1;
    }
    void площадь(bool heading) {
        open_ = false;
        if (points_.empty()) return;
        // The current contour runs from its start to the last stored point.
        const long first = starts_.back(), last = long(points_.size()) - 1;
        double area = ПлощадьКонтура(points_, first, last);
        // Inside an earlier contour of the part: a hole, whose area is taken
        // away. Each earlier contour is its own points alone.
        if (first + 1 <= last)
            for (size_t k = 0; k + 1 < starts_.size(); ++k)
                if (ТочкаВнутриКонтура(points_, points_[size_t(first)], starts_[k], starts_[k + 1] - 1) &&
                    ТочкаВнутриКонтура(points_, points_[size_t(first + 1)], starts_[k], starts_[k + 1] - 1))
                    area = -area;
        // The new heading went into the only data row, or into the row after
        // the rows the user kept: the points before it are a part without a
        // designation, and the heading moves down a row.
        if (heading && (строк() == 2 || protected_ == строк() - 2)) {
            const QString designation = ячейка(строк() - 1, 1);
            добавить();
            записать(строк() - 1, 1, designation);
            записать(строк() - 2, 1, QString());
        }
        // With a heading, the new heading is the last row, so the area goes one row above it.
        const int k = heading ? 2 : 1;
        // If the chosen row is the protected one, a row is appended first, so the index taken next
        // no longer points at it.
        if (protected_ > 0 && protected_ == строк() - k) добавить();
        const int row = строк() - k;
        // The contour's area is added to what the cell already holds, so the contours of one part
        // sum up: a cell of 12.0 plus a contour of 3.5 gives 15.5.
        const double sum = ЧислоКоординаты(ячейка(row, areaColumn_)) + area;
        записать(row, areaColumn_, ОкруглитьДесятичное(sum, 1, true));
        if (word_) записать(row, 2, QStringLiteral("Площадь"));
    }

    СтрокиТаблицы& t_;
    const int protected_;
    const int areaColumn_;
    const bool word_;
    СписокТочек points_;
    std::vector<long> starts_;
    bool open_ = false;
    double firstX_ = 0, firstY_ = 0;
};

} // namespace

// Row 0 of the source is the header and is skipped. A non-numeric point is only recorded, by its
// source row index, and it leaves the open contour open.
ОбходЧастей ОбойтиЧасти(const СтрокиТаблицы& source, СтрокиТаблицы& target, int protectedRow, bool version2) {
    ОбходЧастей result;
    Обход walk(target, protectedRow, version2);
    for (qsizetype r = 1; r < source.size(); ++r) {
        const QStringList& row = source[r];
        const QString name = row.value(0), x = row.value(1), y = row.value(2);
        if (задано(x) && задано(y)) {
            if (!естьЧисло(x) || !естьЧисло(y)) {
                result.нечисловые << int(r);
                continue;
            }
            walk.точка(ЧислоКоординаты(x), ЧислоКоординаты(y));
            result.взято = true;
        } else if (!name.isEmpty()) {
            walk.заголовок(name.left(name.indexOf(u'(') < 0 ? name.size() : name.indexOf(u'(')));
            result.взято = true;
        } else {
            walk.пустая();
        }
    }
    walk.конец();
    return result;
}

namespace {

СтрокиТаблицы строки(const FlexGrid& grid) {
    return ТекстыСтрок(&grid, 0, 1);
}

// The header row stays as it is. Only differing cells are written, and cells past a row's list are
// written as empty.
void записатьСтроки(FlexGrid& grid, const СтрокиТаблицы& rows) {
    grid.setRows(int(rows.size()));
    for (int r = 1; r < rows.size(); ++r)
        for (int c = 1; c < grid.Cols(); ++c)
            if (grid.TextMatrix(r, c) != rows[r].value(c - 1)) grid.setTextMatrix(r, c, rows[r].value(c - 1));
}

} // namespace

// Returns false only when the user declines the question about the table.
bool ОбщиеСведенияЧастей(ПолеКоманды& f) {
    Form1& form = f.form;
    FlexGrid* target = ТаблицаПоля(form, f.id);
    if (!target) return true;
    if (!СпроситьПроТаблицу(form, f.id)) return false;
    const QStringList before = ЯчейкиТаблицы(target);
    const int last = target->Rows() - 1;
    // A non-empty last data row counts as kept by the user and never receives an area.
    const int protectedRow = last >= 1 && !СтрокаТаблицыПустая(target, last) ? last : 0;

    const FlexGrid* parts = ТаблицаПоля(form, f.вКопии(QStringLiteral("ЧастиА")));
    ОбходЧастей walk;
    if (parts && !ТаблицаПустая(parts)) {
        СтрокиТаблицы rows = строки(*target);
        walk = ОбойтиЧасти(строки(*parts), rows, protectedRow, ВерсияДокумента == 2);
        if (walk.взято) {
            записатьСтроки(*target, rows);
            int id = -1;
            ПронумероватьСтроки(*target, id);
            form.УбратьКомбо();
        }
        if (!walk.нечисловые.isEmpty()) {
            QStringList numbers;
            for (int r : walk.нечисловые)
                numbers << QString::number(r);
            form.Статус(QStringLiteral("Строки таблицы \"") +
                        ОписаниеПолей.Наименование.value(НомерЗакладки(QStringLiteral("ЧастиА"))) +
                        QStringLiteral("\" не учтены: координаты не числа (строки ") +
                        numbers.join(QStringLiteral(", ")) + QStringLiteral(")."));
        }
    }
    if (!walk.взято) {
        const QString typed = form.ЗначениеПоля(f.вКопии(QStringLiteral("ОбразЧастиОЧ")));
        if (typed.isEmpty()) {
            dlg::message(QStringLiteral("Невозможно заполнить таблицу \"") +
                             ОписаниеПолей.Наименование.value(f.id % 1000) +
                             QStringLiteral("\". Части не найдены."),
                         dlg::Buttons::Ok, dlg::Icon::Information);
            return true;
        }
        // Each designation goes into the last row, and a row is appended when that row's first
        // cell is filled: "А, Б" fills two rows.
        for (const QString& piece : typed.split(u',')) {
            if (!target->TextMatrix(target->Rows() - 1, 1).isEmpty()) target->setRows(target->Rows() + 1);
            target->setTextMatrix(target->Rows() - 1, 1, piece.trimmed());
        }
    }
    if (ЯчейкиТаблицы(target) != before) ОтметитьИзменение(form);
    return true;
}
