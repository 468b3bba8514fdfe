/*
 * Numbers the unnamed points of a block of a coordinate table and reorders a contour table by
 * designation, each guided by a column map chosen by the document's table version; it also holds
 * the row-emptiness test and the MapInfo extent query. Both table tools look the table key up in
 * the version's map, stop when it is absent, and ask before changing anything. The sort carries
 * the rows out into the shared ТочкиЧертежа and КонтурыЧертежа, sorts them there and writes them
 * back, so every sort overwrites those lists.
 */
#include "geometry/TableTools.h"

#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/Protocol.h"
#include "core/Text.h"
#include "drawing/PointCatalogue.h"
#include "geometry/Contours.h"
#include "geometry/GridWriter.h"
#include "geometry/PlaneGeometry.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowGrids.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/mapinfo/MapInfo.h"

namespace {

// Columns of the point name and the coordinates of a table the numbering knows.
struct РазметкаНумерации {
    const char16_t* таблица;
    int имя, x, y;
};
// A table missing from the list of the document's version is not numbered. ЧастиА is numbered only
// with version 2 layouts and МКоордИныхОН only with version 3 ones, and ЧастиА keeps its name one
// column further left.
constexpr РазметкаНумерации НумерацияВерсии2[] = {{u"МЗТочки", 2, 3, 4},
                                                  {u"МЗТочкиС", 2, 3, 4},
                                                  {u"ЧастиА", 1, 2, 3},
                                                  {u"РУТочки", 2, 3, 4},
                                                  {u"ЧУТочки", 2, 3, 4}};
constexpr РазметкаНумерации НумерацияВерсии3[] = {{u"МЗТочки", 2, 3, 4},
                                                  {u"МЗТочкиС", 2, 3, 4},
                                                  {u"РУТочки", 2, 3, 4},
                                                  {u"ЧУТочки", 2, 3, 4},
                                                  {u"МКоордИныхОН", 2, 3, 4}};

// The columns a contour sort carries, each out into a field of the point
// record and back into the same column; 0: none.
struct КартаСортировки {
    const char16_t* таблица;
    int имя, x, y, контур, текст1, текст2, текст3, знак, типЛинии, цвет, цветЛинии, подчеркнутый, курсив;
};
// A contour column of 0 (ЧастиА) makes the sort take contours from header rows with no X and no Y,
// whose column 1 is the designation. Other fields at 0 come out empty and are not written back.
constexpr КартаСортировки СортировкаВерсии2[] = {{u"ЧастиА", 1, 2, 3, 0, 5, 0, 4, 0, 0, 0, 0, 0, 0},
                                                 {u"РУТочки", 2, 3, 4, 1, 11, 0, 0, 5, 7, 6, 8, 10, 9},
                                                 {u"ЧУТочки", 2, 3, 4, 1, 11, 0, 0, 5, 7, 6, 8, 10, 9},
                                                 {u"МЗТочки", 2, 3, 4, 1, 6, 0, 5, 0, 0, 0, 0, 0, 0},
                                                 {u"МЗТочкиС", 2, 3, 4, 1, 7, 5, 6, 0, 0, 0, 0, 0, 0}};
// The note column of МЗТочкиС (11) exists in version 3 only.
constexpr КартаСортировки СортировкаВерсии3[] = {{u"РУТочки", 2, 3, 4, 1, 11, 0, 0, 5, 7, 6, 8, 10, 9},
                                                 {u"ЧУТочки", 2, 3, 4, 1, 11, 0, 0, 5, 7, 6, 8, 10, 9},
                                                 {u"МЗТочки", 2, 3, 4, 1, 6, 0, 5, 0, 0, 0, 0, 0, 0},
                                                 {u"МЗТочкиС", 2, 3, 4, 1, 7, 5, 6, 8, 9, 10, 11, 0, 0},
                                                 {u"МКоордИныхОН", 2, 3, 4, 1, 6, 0, 5, 7, 8, 10, 9, 0, 0}};

// Linear scan that compares the key with each entry's table name. Callers treat nullptr, returned
// when no entry matches, as an unsupported table.
template <class T, size_t N> const T* найти(const T (&table)[N], const QString& key) {
    for (const T& t : table)
        if (key == QString::fromUtf16(t.таблица)) return &t;
    return nullptr;
}

// After trimming, a coordinate counts when it is neither empty nor a lone dash, so " - " marks a
// row without that coordinate.
bool естьКоордината(const QString& text) {
    const QString t = ОбрезатьПробелы(text);
    return !t.isEmpty() && t != QStringLiteral("-");
}

} // namespace

bool ТаблицыВерсии2() {
    return ВерсияДокумента <= 2 || ВерсияДокумента == 33 || ВерсияДокумента == 63;
}

void ПронумероватьТочки(MainWindowGrids& window, const QString& tableKey, FlexGrid* grid, int firstRow,
                        int lastRow) {
    const РазметкаНумерации* layout =
        ТаблицыВерсии2() ? найти(НумерацияВерсии2, tableKey) : найти(НумерацияВерсии3, tableKey);
    if (!layout || !grid) {
        window.Статус(QStringLiteral("Нумерация точек в этой таблице не выполняется."));
        return;
    }
    if (dlg::message(QStringLiteral("Пронумеровать точки? (отмена будет невозможна)"), dlg::Buttons::YesNo,
                     dlg::Icon::Question) != dlg::Answer::Yes)
        return;
    // The block's first name sets the prefix of every new name. An empty name, or one starting
    // with н or Н after trimming, gives names such as н15.
    const QString firstName = grid->TextMatrix(firstRow, layout->имя);
    const QString trimmed = ОбрезатьПробелы(firstName);
    const bool prefix = firstName.isEmpty() || trimmed.startsWith(u'н') || trimmed.startsWith(u'Н');
    int n = НомерТочкиБольш(window);
    КлючТекущегоРаздела = window.ТегВыбраннойВкладки();
    ТочкиВТаблицахПрограммы(window);
    ИндексКаталога index(ТочкиПрограммы);
    bool written = false;
    // Row 0 is the header and is never numbered, and the loop stops at the grid's last row
    // whatever lastRow says. Rows that already have a name are left alone.
    for (int r = std::max(firstRow, 1); r <= lastRow && r < grid->Rows(); ++r) {
        if (!grid->TextMatrix(r, layout->имя).isEmpty()) continue;
        const QString xs = grid->TextMatrix(r, layout->x), ys = grid->TextMatrix(r, layout->y);
        // A row without both coordinates is no point yet.
        if (!естьКоордината(xs) || !естьКоордината(ys)) continue;
        const double x = ЧислоКоординаты(xs), y = ЧислоКоординаты(ys);
        QString name;
        // A matched point with an empty name counts as no match and gets a new number.
        if (const int i = index.найти(x, y); i >= 0) name = ТочкиПрограммы[size_t(i)].Имя;
        // A new name also goes into the index, so later rows of the block at the same X and Y get
        // the same name. With the prefix and n at 15, the first such row gets н15 and n becomes
        // 16; a second row there also gets н15.
        if (name.isEmpty()) {
            name = (prefix ? QStringLiteral("н") : QString()) + QString::number(n++);
            index.добавить(ТочкиПрограммы, x, y, name);
        }
        grid->setTextMatrix(r, layout->имя, name);
        written = true;
    }
    // The document is marked changed only when some cell was written; the status says done either
    // way.
    if (written) {
        ДокументИзменен = true;
        window.ЗаголовокОкна();
    }
    window.Статус(QStringLiteral("Готово."));
}

void SortContours(MainWindowGrids& window, FlexGrid* grid, const QString& tableKey) {
    if (window.ПереходЯчейки() || !grid) return;
    const КартаСортировки* map =
        ТаблицыВерсии2() ? найти(СортировкаВерсии2, tableKey) : найти(СортировкаВерсии3, tableKey);
    if (!map) return;
    КартаСортировки m = *map;
    // For МЗТочкиС outside version 3 the line colour column (11) is dropped from the map, so it is
    // neither read nor rewritten.
    if (QString::fromUtf16(m.таблица) == u"МЗТочкиС" && !ТаблицыВерсии2() && ВерсияДокумента != 3)
        m.цветЛинии = 0;
    if (ТаблицаПустая(grid, 0) || СтолбецПустой(grid, m.контур)) return;
    if (dlg::message(QStringLiteral("Сортировать контуры по обозначению?"), dlg::Buttons::YesNo,
                     dlg::Icon::Question) != dlg::Answer::Yes)
        return;
    const ПодъемЗагрузкиТаблицы guard;

    // Runs of blank rows shrink to one; the style columns of a drawing table do
    // not make a row count.
    const int shortForm = m.курсив != 0 ? 1 : 0;
    // Walks upward so that a removal does not shift rows still to be checked; row 1 is never
    // removed. The short form is used when the map has an italic column, which is the case for the
    // РУ and ЧУ tables.
    for (int r = grid->Rows() - 1; r >= 2; --r)
        if (СтрокаПустаяКратко(grid, r, shortForm) && СтрокаПустаяКратко(grid, r - 1, shortForm))
            grid->RemoveItem(r);

    СписокТочек& points = ТочкиЧертежа;
    НачалаКонтуров& starts = КонтурыЧертежа;
    // One empty point waits for the first data row. stored tells whether it has been filled; each
    // later data row appends a new one.
    points.assign(1, ТочкаЧертежа{});
    starts.clear();
    // Contours without a designation sort first, in reading order, under a
    // provisional negative number that is emptied again afterwards.
    const auto provisional = [](size_t k) { return QString::number(qint64(k) - 99999); };
    // A map column of 0 means the field has no column, so the lambda gives empty text without
    // touching the grid.
    const auto cell = [grid](int r, int c) { return c > 0 ? grid->TextMatrix(r, c) : QString(); };
    bool stored = false;
    QString label;
    for (int r = 1; r < grid->Rows(); ++r) {
        if (СтрокаТаблицыПустая(grid, r)) continue;
        const QString col1 = grid->TextMatrix(r, 1);
        // In a table without a contour column, a row with neither X nor Y is a header row, and its
        // column 1 names the contour of the rows below it.
        const bool header = m.контур == 0 && cell(r, m.x).isEmpty() && cell(r, m.y).isEmpty();
        if (starts.empty()) {
            starts.push_back(0);
            // -99999 is provisional(0), the number of the first contour when its header has no
            // designation. provisional(k) is k − 99999, so the second contour gets -99998.
            if (header) label = col1.isEmpty() ? QStringLiteral("-99999") : col1;
        } else if (header || m.контур > 0) {
            const size_t s = size_t(starts.back());
            const QString c = s < points.size() ? points[s].Контур : QString();
            const bool designated = ЗначениеЧисла(c) >= 0;
            const bool afterEmpty = СтрокаТаблицыПустая(grid, r - 1);
            if ((!col1.isEmpty() && designated && col1 != c) ||
                (afterEmpty && (col1.isEmpty() || !designated))) {
                label = col1.isEmpty() ? provisional(starts.size()) : col1;
                // The start is the index of the next point appended below.
                starts.push_back(int(points.size()) - 1 + 1);
            }
        }
        if (!header && stored) points.emplace_back();
        if (m.контур == 0 && header) continue;
        ТочкаЧертежа& p = points.back();
        p.XТекст = cell(r, m.x);
        p.YТекст = cell(r, m.y);
        // A row with an empty contour cell takes the provisional number of the contour it belongs
        // to.
        if (m.контур == 0)
            p.Контур = label;
        else
            p.Контур = cell(r, m.контур).isEmpty() ? provisional(starts.size() - 1) : cell(r, m.контур);
        p.Имя = cell(r, m.имя);
        p.Примечание = cell(r, m.текст1);
        p.Радиус = cell(r, m.текст2);
        p.ПогрешностьТекст = cell(r, m.текст3);
        p.КонтурЗакреплен = true; // the rows come back as they stand, without closing rows
        p.Знак = cell(r, m.знак);
        p.ТипЛинии = cell(r, m.типЛинии);
        p.Цвет = cell(r, m.цвет);
        p.ЦветЛинии = cell(r, m.цветЛинии);
        // Any non-blank text in the underline or italic column sets the flag.
        p.Подчеркнутый = !cell(r, m.подчеркнутый).remove(u' ').isEmpty();
        p.Курсив = !cell(r, m.курсив).remove(u' ').isEmpty();
        stored = true;
    }
    // Designations without a single point: there is nothing to order, and
    // rewriting would lose them.
    if (!stored) {
        points.clear();
        starts.clear();
        return;
    }

    СортироватьКонтуры(points, starts);
    // After sorting, negative labels become empty again, so no provisional number reaches the
    // table.
    for (ТочкаЧертежа& p : points)
        if (ЗначениеЧисла(p.Контур) < 0) p.Контур.clear();

    // Cutting to two rows, adding a third and deleting row 1 leaves the header row plus the added
    // row as the only data row, ready for the write below.
    grid->setRows(2);
    grid->setRows(3);
    grid->RemoveItem(1);
    grid->setRow(1);
    grid->setCol(1);
    СтолбцыТочек columns;
    columns.Имя = m.имя;
    columns.X = m.x;
    columns.Y = m.y;
    columns.Контур = m.контур;
    columns.Примечание = m.текст1;
    columns.Радиус = m.текст2;
    columns.Погрешность = m.текст3;
    columns.Знак = m.знак;
    columns.ТипЛинии = m.типЛинии;
    columns.Цвет = m.цвет;
    columns.ЦветЛинии = m.цветЛинии;
    columns.Подчеркнутый = m.подчеркнутый;
    columns.Курсив = m.курсив;
    ТочкиВТаблицу(*grid, points, starts, columns, true, true, true);
    int id = -1;
    ПронумероватьСтроки(*grid, id);
    window.УбратьКомбо();
    ДокументИзменен = true;
    window.ЗаголовокОкна();
}

bool Пустая(const FlexGrid* grid, int row, bool shortForm) {
    if (!grid) return true;
    if (row >= grid->Rows()) return false;
    // Columns 0 and 1 are never looked at, so a row with text only there counts as empty.
    const int last = shortForm ? 4 : grid->Cols() - 1;
    for (int c = 2; c <= last; ++c)
        if (!grid->TextMatrix(row, c).isEmpty()) return false;
    return true;
}

ЧислоMapInfo GetCoordLimit(mapinfo::Приложение& mapinfo, const QString& tbName, const QString& CoordLimits) {
    static const QStringList words = {QStringLiteral("minX"), QStringLiteral("minY"), QStringLiteral("maxX"),
                                      QStringLiteral("maxY")};
    const qsizetype i = words.indexOf(CoordLimits);
    // MapInfo's TableInfo codes of the table's minimum and maximum X and Y.
    if (i < 0) return {0.99999, {}};
    // The word's place in the list picks the code: minX 25, minY 26, maxX 27, maxY 28.
    const int code = 25 + int(i);
    const mapinfo::Ответ answer =
        mapinfo.Вызвать(QStringLiteral("TableInfo"), {tbName, QString::number(code)});
    // A failed call returns no value and the answer's error text.
    if (!answer) return {std::nullopt, answer.ошибка};
    return {ЧислоКоординаты(*answer.значение), {}};
}
