#include "drawing/SectionDrawing.h"

#include "core/DocumentState.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "geometry/DrawingRecords.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/StyleCell.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowGrids.h"
#include "platform/FlexGrid.h"

#include <QHash>
#include <cmath>
#include <span>

namespace {

// A point table the collector reads, its columns and its line table.
struct ТаблицаЧертежа {
    // Table name; it is both the key passed to НомерЗакладки and the Таблица stored in each
    // collected point.
    const char16_t* точки;
    // Grid column numbers; when контур equals имя, the name column also carries contour headers,
    // rows with a name but no X and no Y.
    int контур, имя, x, y;
    bool стили;            // six style columns follow Y
    int знак;              // without style columns: a column read as the sign; 0 none
    const char16_t* линии; // nullptr: none
};
// Tables read for documents of version 2 or lower, in this order; the order sets the points' order
// in ТочкиЧертежа, and a header label can carry from one table into the next.
constexpr ТаблицаЧертежа ТаблицыВерсии2[] = {
    {u"РУТочки", 1, 2, 3, 4, true, 0, u"РУЛинии"},   {u"ЧУТочки", 1, 2, 3, 4, true, 0, u"ЧУЛинии"},
    {u"ИДГеоОснова", 1, 1, 4, 5, false, 0, nullptr}, {u"ПлТочки", 1, 2, 3, 4, true, 0, u"ПлЛинии"},
    {u"МЗТочкиС", 1, 2, 3, 4, false, 0, nullptr},    {u"ГПТочки", 1, 2, 3, 4, true, 0, u"ГПЛинии"}};
// Version 3 adds ЧастиА and МКоордИныхОН and reads column 5 of МЗТочкиС as the sign.
constexpr ТаблицаЧертежа ТаблицыВерсии3[] = {
    {u"ЧастиА", 1, 1, 2, 3, false, 0, nullptr},    {u"РУТочки", 1, 2, 3, 4, true, 0, u"РУЛинии"},
    {u"ЧУТочки", 1, 2, 3, 4, true, 0, u"ЧУЛинии"}, {u"ИДГеоОснова", 1, 1, 4, 5, false, 0, nullptr},
    {u"ПлТочки", 1, 2, 3, 4, true, 0, u"ПлЛинии"}, {u"МЗТочкиС", 1, 2, 3, 4, false, 5, nullptr},
    {u"ГПТочки", 1, 2, 3, 4, true, 0, u"ГПЛинии"}, {u"МКоордИныхОН", 1, 2, 3, 4, false, 0, nullptr}};

// Works on a copy, since ОчиститьЗначение takes its text by non-const reference.
QString очищенное(const QString& text, bool dashToEmpty) {
    QString t = text;
    return ОчиститьЗначение(t, dashToEmpty);
}

// A coordinate cell counts as filled when it is neither blank nor a lone dash; точкиТаблицы
// converts only such cells with ЧислоКоординаты.
bool координата(const QString& text) {
    const QString t = ОбрезатьПробелы(text);
    return !t.isEmpty() && t != QStringLiteral("-");
}

// The copy number comes from the digits in the tab caption; a result of 0 counts as the first
// copy.
int копияВкладки(const MainWindowGrids& window) {
    const int copy = int(ЧислоИзЦифр(window.ЗаголовокВкладки(window.ВыбраннаяВкладка())));
    return copy == 0 ? 1 : copy;
}

// label is in and out: the caller passes one string through all tables, so a header seen earlier
// keeps labelling points until a new header or a contour column replaces it.
void точкиТаблицы(const ТаблицаЧертежа& t, const FlexGrid& grid, QString& label) {
    const QString key = QString::fromUtf16(t.точки);
    bool open = false;
    double refX = 0, refY = 0;
    const int rows = grid.Rows();
    // Rows start at 1; row 0 is never read.
    for (int r = 1; r < rows; ++r) {
        const QString name = grid.TextMatrix(r, t.имя), xs = grid.TextMatrix(r, t.x),
                      ys = grid.TextMatrix(r, t.y);
        // Here a header row, with a name but both coordinates blank, sets the label for the rows
        // below it; with a separate contour column the label is simply that row's cell, a dash
        // counting as none.
        if (t.контур == t.имя) {
            const QString n = ОбрезатьПробелы(name);
            if (!n.isEmpty() && n != QStringLiteral("-") && ОбрезатьПробелы(xs).isEmpty() &&
                ОбрезатьПробелы(ys).isEmpty()) {
                label = очищенное(name, false);
                if (label == QStringLiteral("-")) label.clear();
            }
        } else {
            label = очищенное(grid.TextMatrix(r, t.контур), false);
            if (label == QStringLiteral("-")) label.clear();
        }
        // The point collected last, possibly from an earlier table, loses its outgoing segment,
        // except when this is row 1; the next row with coordinates then opens a new contour.
        if (!координата(xs) || !координата(ys)) {
            if (r != 1 && !ТочкиЧертежа.empty()) ТочкиЧертежа.back().ТипЛинии = QStringLiteral("нет");
            open = false;
            continue;
        }
        ТочкаЧертежа p;
        p.Имя = name;
        p.X = ЧислоКоординаты(xs);
        p.Y = ЧислоКоординаты(ys);
        p.Строка = r;
        p.Таблица = key;
        // Style columns follow Y: with Y in column 4 they are 5 to 10, the same columns
        // ЧертежВТаблицы writes back. Here Контур is read from column 1 rather than from label.
        if (t.стили) {
            p.Знак = grid.TextMatrix(r, t.y + 1);
            p.Цвет = grid.TextMatrix(r, t.y + 2);
            p.ТипЛинии = grid.TextMatrix(r, t.y + 3);
            if (p.ТипЛинии.isEmpty()) p.ТипЛинии = QStringLiteral("нет");
            p.ЦветЛинии = grid.TextMatrix(r, t.y + 4);
            p.Контур = grid.TextMatrix(r, 1);
            p.Курсив = !ОбрезатьПробелы(grid.TextMatrix(r, t.y + 5)).isEmpty();
            p.Подчеркнутый = !ОбрезатьПробелы(grid.TextMatrix(r, t.y + 6)).isEmpty();
        } else {
            p.Знак = очищенное(t.знак > 0 ? grid.TextMatrix(r, t.знак) : QString(), true);
            if (p.Знак.isEmpty()) p.Знак = QStringLiteral("окружн.");
            p.Цвет = QStringLiteral("черный");
            p.ТипЛинии = QStringLiteral("сплошная");
            p.ЦветЛинии = QStringLiteral("черный");
            p.Контур = label;
        }
        // Trace with one label: A(0,0) opens and becomes the reference, B(10,0) and C(10,10) pass,
        // and a second (0,0) matches the reference, so it gets "нет" and closes; the following
        // point opens a new ring. The last row of the table ends an open contour the same way.
        if (open) {
            ТочкаЧертежа& prev = ТочкиЧертежа.back();
            const bool sameLabel = p.Контур == prev.Контур;
            if (r == rows - 1 || (p.X == refX && p.Y == refY) || !sameLabel) {
                if (sameLabel) {
                    p.ТипЛинии = QStringLiteral("нет");
                    open = false;
                } else {
                    // The previous contour ran out; this point begins the next
                    // one and is its reference, so a ring returning to it closes.
                    prev.ТипЛинии = QStringLiteral("нет");
                    refX = p.X;
                    refY = p.Y;
                }
            }
        } else {
            open = true;
            refX = p.X;
            refY = p.Y;
        }
        ТочкиЧертежа.push_back(std::move(p));
    }
}

// Each line-table row whose two ends resolve to point rows becomes one ЛинияЧертежа, with its end
// coordinates read from columns 3 and 4 of the point grid. An end is written either as "СТРОКА n",
// naming point row n, or as "contour|name".
void линииТаблицы(const QString& lineKey, const QString& pointKey, const FlexGrid& lines,
                  const FlexGrid& points) {
    // The first row of each (contour, name) pair, for ends written as "1|5".
    QHash<QPair<QString, QString>, int> byName;
    // Walking bottom-up, each insert replaces the pair's entry with a higher row, so the first row
    // of a duplicated pair wins.
    for (int r = points.Rows() - 1; r >= 1; --r)
        byName.insert({ОбрезатьПробелы(points.TextMatrix(r, 1)), ОбрезатьПробелы(points.TextMatrix(r, 2))},
                      r);
    const QString word = QStringLiteral("СТРОКА");
    for (int k = 1; k < lines.Rows(); ++k) {
        const QString ends[2] = {ОбрезатьПробелы(lines.TextMatrix(k, 1)),
                                 ОбрезатьПробелы(lines.TextMatrix(k, 2))};
        bool valid = true;
        for (const QString& e : ends)
            valid = valid && !e.isEmpty() && (e.contains(u'|') || e.toUpper().contains(word));
        if (!valid) continue;
        double xy[2][2] = {{0, 0}, {0, 0}};
        bool found[2] = {false, false};
        for (int e = 0; e < 2; ++e) {
            int row = -1;
            const QString upper = ends[e].toUpper();
            if (upper.contains(word)) {
                // For example "строка 5" becomes "СТРОКА 5", then " 5" with the word removed, then
                // 5 after trimming and rounding.
                const double j = std::nearbyint(ЗначениеЧисла(ОбрезатьПробелы(QString(upper).remove(word))));
                // A row the point table does not have is no end.
                if (j >= 1 && j < points.Rows()) row = int(j);
            } else {
                const qsizetype bar = ends[e].indexOf(u'|');
                // Only the text between the first and second bar is the name, so "1|5|x" looks up
                // ("1", "5").
                const QString second = ends[e].mid(bar + 1).section(u'|', 0, 0);
                row = byName.value({ОбрезатьПробелы(ends[e].left(bar)), ОбрезатьПробелы(second)}, -1);
            }
            if (row < 0) continue;
            xy[e][0] = ЧислоКоординаты(points.TextMatrix(row, 3));
            xy[e][1] = ЧислоКоординаты(points.TextMatrix(row, 4));
            found[e] = true;
        }
        // One unresolved end drops the whole row.
        if (!found[0] || !found[1]) continue;
        ЛинияЧертежа l;
        l.X1 = xy[0][0];
        l.Y1 = xy[0][1];
        l.X2 = xy[1][0];
        l.Y2 = xy[1][1];
        l.ТипЛинии = ОбрезатьПробелы(lines.TextMatrix(k, 3));
        l.ЦветЛинии = ОбрезатьПробелы(lines.TextMatrix(k, 4));
        l.ДлинуПодписать = !ОбрезатьПробелы(lines.TextMatrix(k, 5)).isEmpty();
        // The length is computed only for lines whose fifth column asks for it.
        if (l.ДлинуПодписать) l.Длина = ДлинаЛинии(l);
        l.Строка = k;
        l.Таблица = lineKey;
        ЛинииЧертежа.push_back(std::move(l));
    }
    (void)pointKey;
}

} // namespace

bool ЧертежИзТаблиц(const MainWindowGrids& window, bool& hasTables) {
    ЛинииЧертежа.clear();
    ТочкиЧертежа.clear();
    const QString tag = window.ТегВыбраннойВкладки();
    РазделЧертежа = НомерРаздела(tag);
    ЭкземплярЧертежа = копияВкладки(window);
    const int copy = ЭкземплярЧертежа;
    QString label;
    // Documents of version 2 or lower read ТаблицыВерсии2, all others ТаблицыВерсии3.
    const bool v2 = ВерсияДокумента <= 2;
    for (const ТаблицаЧертежа& t : v2 ? std::span<const ТаблицаЧертежа>(ТаблицыВерсии2)
                                      : std::span<const ТаблицаЧертежа>(ТаблицыВерсии3)) {
        const int r = НомерЗакладки(QString::fromUtf16(t.точки));
        // hasTables is only ever set to true here, never reset, so the caller has to start it
        // false; it is set even when the grid itself is missing.
        if (r < 0 || r >= ОписаниеПолей.Раздел.size() || ОписаниеПолей.Раздел[r] != tag) continue;
        hasTables = true;
        // Grid ids pack the copy into the thousands: copy 2 with bookmark 37 gives 1037.
        const FlexGrid* grid = window.таблицаПоля((copy - 1) * 1000 + r);
        if (!grid) continue;
        точкиТаблицы(t, *grid, label);
        if (!t.линии) continue;
        const int lr = НомерЗакладки(QString::fromUtf16(t.линии));
        if (const FlexGrid* lines = lr >= 0 ? window.таблицаПоля((copy - 1) * 1000 + lr) : nullptr)
            линииТаблицы(QString::fromUtf16(t.линии), QString::fromUtf16(t.точки), *lines, *grid);
    }
    return !ТочкиЧертежа.empty();
}

// Records not marked Изменена, or whose table has no grid or whose row lies outside that grid, are
// skipped.
void ЧертежВТаблицы(MainWindowGrids& window) {
    window.УбратьКомбо();
    bool written = false;
    const auto gridOf = [&window](const QString& table) -> FlexGrid* {
        const int r = НомерЗакладки(table);
        return r < 0 ? nullptr : window.таблицаПоля((ЭкземплярЧертежа - 1) * 1000 + r);
    };
    const auto style = [](FlexGrid& g, int row, int col, const QString& text) {
        g.setTextMatrix(row, col, text);
        ОформитьЯчейкуСтиля(g, row, col);
    };
    // Flags go back as "+" or empty, and the readers treat any non-blank cell as set, so they
    // survive a round trip.
    const auto flag = [](bool on) { return on ? QStringLiteral("+") : QString(); };
    for (const ТочкаЧертежа& p : ТочкиЧертежа) {
        if (!p.Изменена) continue;
        FlexGrid* g = gridOf(p.Таблица);
        if (!g || p.Строка < 1 || p.Строка >= g->Rows()) continue;
        // A guard is held for each row while its cells are written.
        const ПодъемЗагрузкиТаблицы guard;
        style(*g, p.Строка, 5, p.Знак);
        style(*g, p.Строка, 6, p.Цвет);
        style(*g, p.Строка, 7, p.ТипЛинии);
        style(*g, p.Строка, 8, p.ЦветЛинии);
        g->setTextMatrix(p.Строка, 9, flag(p.Курсив));
        g->setTextMatrix(p.Строка, 10, flag(p.Подчеркнутый));
        written = true;
    }
    for (const ЛинияЧертежа& l : ЛинииЧертежа) {
        if (!l.Изменена) continue;
        FlexGrid* g = gridOf(l.Таблица);
        if (!g || l.Строка < 1 || l.Строка >= g->Rows()) continue;
        const ПодъемЗагрузкиТаблицы guard;
        style(*g, l.Строка, 3, l.ТипЛинии);
        style(*g, l.Строка, 4, l.ЦветЛинии);
        g->setTextMatrix(l.Строка, 5, flag(l.ДлинуПодписать));
        written = true;
    }
    // The modified flag and the window title are touched only when at least one cell was written.
    if (written) {
        ДокументИзменен = true;
        window.ЗаголовокОкна();
    }
}
