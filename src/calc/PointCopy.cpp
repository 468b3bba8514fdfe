/*
 * Copies the point rows of one coordinate table into another, or numbers a selection of unnamed
 * points instead. РазметкаТочек picks, from the layout tables of the open definition set, where
 * each table keeps its contour, name, X, Y, style, extra and radius columns.
 * КопироватьТочкиТаблицы reads the source section chosen in the import dialog and maps each row
 * through the two layouts. Target rows are added through ДобавлениеСтрок while redraw is off and
 * the grid's signals are blocked, and both are restored before the cursor is placed and the rows
 * are renumbered.
 */
#include "calc/PointCopy.h"

#include "calc/Branches.h"
#include "calc/CalcCommon.h"
#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/StyleLists.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "geometry/StyleCell.h"
#include "geometry/TableTools.h"
#include "import/coordinates/ImportParameters.h"
#include "import/coordinates/frmImDial.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

#include <QSignalBlocker>
#include <algorithm>
#include <optional>

namespace {

// Tables of version 2, also of the linear-object variants, which keep its definition set.
constexpr РазметкаТаблицыТочек РазметкаВерсии2[] = {
    {u"ИДГеоОснова", 0, 1, 4, 5, false, 0, 0}, {u"МЗТочкиС", 1, 2, 3, 4, false, 7, 5},
    {u"ЧастиА", 0, 1, 2, 3, false, 5, 0},      {u"ГПТочки", 1, 2, 3, 4, true, 11, 0},
    {u"РУТочки", 1, 2, 3, 4, true, 11, 5},     {u"ЧУТочки", 1, 2, 3, 4, true, 11, 5},
    {u"ПлТочки", 1, 2, 3, 4, true, 11, 5},
};
// Tables of versions 3 and 6; the location table's note column of version 6 is the contour kind in 10.
constexpr РазметкаТаблицыТочек РазметкаВерсий3и6[] = {
    {u"ИДГеоОснова", 0, 1, 4, 5, false, 0, 0},  {u"МЗТочкиС", 1, 2, 3, 4, false, 11, 5},
    {u"ГПТочки", 1, 2, 3, 4, true, 11, 0},      {u"РУТочки", 1, 2, 3, 4, true, 11, 5},
    {u"ЧУТочки", 1, 2, 3, 4, true, 11, 5},      {u"ПлТочки", 1, 2, 3, 4, true, 11, 5},
    {u"МКоордИныхОН", 1, 2, 3, 4, false, 9, 0},
};
// Checked ahead of РазметкаВерсий3и6 when ВерсияДокумента is 6, so that table's own МЗТочкиС
// entry, with extra in column 11, is only reached in other versions.
constexpr РазметкаТаблицыТочек МестоположениеВерсии6{u"МЗТочкиС", 1, 2, 3, 4, false, 10, 5};

// True when any row from first to last inclusive has an empty cell in the column; a range with
// first > last reads no row and gives false.
bool нетИмени(const FlexGrid& grid, int first, int last, int column) {
    for (int r = first; r <= last; ++r)
        if (grid.TextMatrix(r, column).isEmpty()) return true;
    return false;
}

} // namespace

const РазметкаТаблицыТочек* РазметкаТочек(const QString& key) {
    // The view points into the QString's UTF-16 buffer, so it is valid only while key lives; it is
    // compared with the constexpr keys, and version-2 sets search only their own table.
    const std::u16string_view k(reinterpret_cast<const char16_t*>(key.utf16()), size_t(key.size()));
    if (ТаблицыВерсии2()) {
        for (const auto& e : РазметкаВерсии2)
            if (e.key == k) return &e;
        return nullptr;
    }
    if (ВерсияДокумента == 6 && k == МестоположениеВерсии6.key) return &МестоположениеВерсии6;
    for (const auto& e : РазметкаВерсий3и6)
        if (e.key == k) return &e;
    return nullptr;
}

bool КопироватьТочкиТаблицы(ПолеКоманды& f) {
    Form1& form = f.form;
    FlexGrid* target = ТаблицаПоля(form, f.id);
    if (!target) return true;

    // Several rows selected in the name column, one of them unnamed: number them.
    if (f.key != QStringLiteral("ИДГеоОснова")) {
        // ЧастиА has no contour column and keeps names in column 1; the other tables keep them in
        // 2.
        const int nameColumn = f.key == QStringLiteral("ЧастиА") ? 1 : 2;
        const int first = std::min(target->Row(), target->RowSel()),
                  last = std::max(target->Row(), target->RowSel());
        // Example: rows 3 to 5 selected in the name column with row 4 empty are numbered, not
        // copied; a one-row selection or a fully named one goes on to the import dialog.
        if (target->Col() == nameColumn && first != last && нетИмени(*target, first, last, nameColumn)) {
            ПронумероватьТочки(form, f.key, target, first, last);
            return true;
        }
    }

    // The section of the field's base row (id % 1000, so 2012 gives 12) tells the import dialog
    // whether it is a drawing section; an answer of 0 cancels the copy.
    const int section = НомерРаздела(ОписаниеПолей.Раздел.value(f.id % 1000));
    const bool drawing = section >= 0 && ГрафическиеРазделы.value(section);
    if (frmImDial::Спросить(form, drawing, &form) == 0) return true;

    form.УбратьКомбо();
    const РазметкаТаблицыТочек* from = РазметкаТочек(ИсточникРаздел);
    const РазметкаТаблицыТочек* to = РазметкаТочек(f.key);
    const int sourceRow = НомерЗакладки(ИсточникРаздел);
    // A copy of a section lives at base row + (instance − 1) × 1000, instance 0 counting as 1: row
    // 12, instance 3 gives field 2012.
    const FlexGrid* source = from && sourceRow >= 0
                                 ? ТаблицаПоля(form, sourceRow + (std::max(ИсточникЭкземпляр, 1) - 1) * 1000)
                                 : nullptr;
    if (!to || !source) {
        form.Статус(QStringLiteral("Перенос координат не выполнен."));
        return true;
    }
    // Copying a table into itself appends its rows at the end, so the user must answer Yes to go
    // on.
    if (source == target &&
        dlg::message(
            QStringLiteral("Исходная и конечная таблицы совпадают. При выполнении этой операции получится "
                           "копирование строк в таблице. Продолжить?"),
            dlg::Buttons::YesNo, dlg::Icon::Exclamation) != dlg::Answer::Yes)
        return true;

    target->setRedraw(false);
    // Dressing a style cell makes it current; the window's cell events have
    // nothing to do while rows are copied.
    std::optional<QSignalBlocker> quiet(std::in_place, target);
    ДобавлениеСтрок rows(*target);
    // targetEmpty stays true until a non-empty text is written, so leading source rows that write
    // nothing all land on the same last empty row instead of adding rows.
    bool targetEmpty = ТаблицаПустая(target);
    const auto записать = [&](int row, int column, const QString& text) {
        target->setTextMatrix(row, column, text);
        if (!text.isEmpty()) targetEmpty = false;
    };
    // A radius is copied only when both layouts have a radius column and the source cell parses to
    // a positive size; 2,5 is written as "2.5", with a leading blank in styled targets.
    const auto радиус = [&](int sourceRowIndex, int row) {
        if (from->radius == 0 || to->radius == 0) return;
        double size = 0;
        РазобратьЗнакТочки(source->TextMatrix(sourceRowIndex, from->radius), size);
        if (size <= 0) return;
        const QString text = ЧислоВТекст(size).replace(u',', u'.');
        записать(row, to->radius, to->styles ? u' ' + text : text);
    };
    const auto оформить = [&](int row, int column, const QString& text) {
        записать(row, column, text);
        ОформитьЯчейкуСтиля(*target, row, column);
    };
    // An empty table has its one empty row filled first.
    const auto взятьСтроку = [&] { return targetEmpty ? rows.строк() - 1 : rows.добавить(); };

    QString label;
    int row = rows.строк() - 1;
    const int sourceRows = source->Rows(); // the rows a same-table copy appends are not read again
    rows.резерв(sourceRows);
    for (int r = 1; r < sourceRows; ++r) {
        if (from->contour == 0 && Пустая(source, r, false)) {
            // A row with only a name heads a contour: a table with contour
            // numbers takes it as the number of the points that follow.
            label = source->TextMatrix(r, 1);
            // A heading label becomes a row of its own only when the target has no contour column;
            // otherwise it stays in label and goes into the contour column of the points that
            // follow. Blank or dash rows still take a row.
            const bool labelRow = !label.isEmpty() && to->contour == 0;
            if (labelRow || СтрокаПустаяИлиПрочерк(source, r, false, false, 90)) {
                row = взятьСтроку();
                if (labelRow) записать(row, 1, label);
            }
            continue;
        }
        row = взятьСтроку();
        // The row is taken before this test, so a source row that fails it leaves a blank row in
        // the target.
        if (СтрокаПустаяКратко(source, r, from->extra == 11 ? 1 : 0)) continue;
        записать(row, to->name, source->TextMatrix(r, from->name));
        записать(row, to->x, source->TextMatrix(r, from->x));
        записать(row, to->y, source->TextMatrix(r, from->y));
        if (from->extra && to->extra) записать(row, to->extra, source->TextMatrix(r, from->extra));
        if (to->contour)
            записать(row, to->contour, from->contour ? source->TextMatrix(r, from->contour) : label);
        if (!to->styles) {
            радиус(r, row);
            continue;
        }
        if (ТипыИзИсходнойТаблицы) {
            for (int k = 1; k <= 4; ++k)
                оформить(row, to->y + k, source->TextMatrix(r, from->y + k).trimmed());
            continue;
        }
        записать(row, to->y + 1, СтилиИмпорта.ЗнакТочки);
        // In the styled layouts with a radius, that column is y+1, the point sign column, so a
        // positive radius replaces the sign just written; the cell is dressed only afterwards.
        радиус(r, row);
        ОформитьЯчейкуСтиля(*target, row, to->y + 1);
        оформить(row, to->y + 3, СтилиИмпорта.ТипЛинии);
        оформить(row, to->y + 2, СтилиИмпорта.ЦветТочки);
        оформить(row, to->y + 4, СтилиИмпорта.ЦветЛинии);
    }
    rows.завершить();
    // Signals are released before redraw and before form.Cells and the renumbering run, so their
    // events reach the window again.
    quiet.reset();
    target->setRedraw(true);
    form.Cells(target, row, 1);
    int id = -1;
    ПронумероватьСтроки(*target, id);
    ОтметитьИзменение(form);
    form.УбратьКомбо();
    form.Статус(QStringLiteral("Готово."));
    return true;
}
