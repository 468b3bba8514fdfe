#include "drawing/PointCatalogue.h"

#include "core/GridHelpers.h"
#include "core/Protocol.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/TableTools.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowGrids.h"
#include "platform/FlexGrid.h"

#include <bit>
#include <climits>
#include <cmath>
#include <functional>

namespace {

struct ИсточникТочек {
    const char16_t* раздел;
    const char16_t* таблица;
    int имя, x, y;
};

constexpr ИсточникТочек ИсточникиВерсии2[] = {
    {u"Местоположение", u"МЗТочкиС", 2, 3, 4}, {u"Части", u"ЧастиА", 1, 2, 3},
    {u"Построения", u"ГПТочки", 2, 3, 4},      {u"Расположение", u"РУТочки", 2, 3, 4},
    {u"Чертеж", u"ЧУТочки", 2, 3, 4},          {u"План", u"ПлТочки", 2, 3, 4}};
constexpr ИсточникТочек ИсточникиВерсии3[] = {
    {u"Местоположение", u"МЗТочкиС", 2, 3, 4}, {u"Местоположение", u"МКоордИныхОН", 2, 3, 4},
    {u"Построения", u"ГПТочки", 2, 3, 4},      {u"Расположение", u"РУТочки", 2, 3, 4},
    {u"Чертеж", u"ЧУТочки", 2, 3, 4},          {u"План", u"ПлТочки", 2, 3, 4}};

// Calls visit(grid, tab tag, source) for the grid of every added copy of every
// source table, in source order and, within a source, in tab order.
void каждаяТаблица(const MainWindowGrids& window,
                   const std::function<void(const FlexGrid&, const QString&, const ИсточникТочек&)>& visit) {
    const bool v2 = ТаблицыВерсии2();
    for (const ИсточникТочек& s : v2 ? ИсточникиВерсии2 : ИсточникиВерсии3) {
        const int row = НомерЗакладки(QString::fromUtf16(s.таблица));
        if (row < 0) continue;
        // The parts table of version 2 lies on the tab of the section that holds it.
        const int holder = РазделСтроки(row);
        const QString section = holder >= 0 && holder < КлючиРазделов.size() ? КлючиРазделов[holder]
                                                                             : QString::fromUtf16(s.раздел);
        for (int tab = 1; tab <= window.ЧислоВкладок(); ++tab) {
            const QString tag = window.ТегВкладки(tab);
            if (tag != section) continue;
            int copy = int(ЧислоИзЦифр(window.ЗаголовокВкладки(tab)));
            if (copy <= 0) copy = 1;
            if (!ЭкземплярДобавлен(copy, НомерРаздела(tag))) continue;
            if (const FlexGrid* grid = window.таблицаПоля((copy - 1) * 1000 + row)) visit(*grid, tag, s);
        }
    }
}

quint64 ключКоординаты(double v) {
    return std::bit_cast<quint64>(v == 0 ? 0.0 : v);
}

} // namespace

КлючМеста ключМеста(double x, double y) {
    return {ключКоординаты(x), ключКоординаты(y)};
}

ТочкаЧертежа ЗаписьКаталога(double x, double y, const QString& name) {
    ТочкаЧертежа p;
    p.X = x;
    p.Y = y;
    p.Имя = name;
    return p;
}

void ТочкиВТаблицахПрограммы(const MainWindowGrids& window) {
    ТочкиПрограммы.clear();
    каждаяТаблица(window, [](const FlexGrid& grid, const QString& tag, const ИсточникТочек& s) {
        if (ТаблицаПустая(&grid, 0)) return;
        for (int r = 1; r < grid.Rows(); ++r) {
            QString name = grid.TextMatrix(r, s.имя), x = grid.TextMatrix(r, s.x),
                    y = grid.TextMatrix(r, s.y);
            ОчиститьЗначение(name, false);
            ОчиститьЗначение(x, false);
            ОчиститьЗначение(y, false);
            const auto usable = [](const QString& t) { return !t.isEmpty() && t != QStringLiteral("-"); };
            if (!usable(name) || !usable(x) || !usable(y)) continue;
            // Plain numbers are numbered per section; only the current section's count.
            if (ВыделитьЧисло(name, 1).isEmpty() && tag != КлючТекущегоРаздела) continue;
            ТочкаЧертежа p;
            p.X = ЧислоКоординаты(x);
            p.Y = ЧислоКоординаты(y);
            p.Имя = name;
            ТочкиПрограммы.push_back(std::move(p));
        }
    });
}

int НомерТочкиБольш(const MainWindowGrids& window) {
    double largest = 0;
    каждаяТаблица(window, [&largest](const FlexGrid& grid, const QString&, const ИсточникТочек& s) {
        if (ТаблицаПустая(&grid, 0)) return;
        for (int r = 1; r < grid.Rows(); ++r) {
            const QString name = grid.TextMatrix(r, s.имя);
            if (name.isEmpty()) continue;
            double n = ЗначениеЧисла(name);
            if (name[0].toUpper() == QChar(u'Н') && n == 0) n = ЗначениеЧисла(name.mid(1));
            n = std::nearbyint(n);
            if (n > largest && n < double(INT_MAX)) largest = n;
        }
    });
    return int(largest) + 1;
}

ИндексКаталога::ИндексКаталога(const СписокТочек& catalogue) {
    поМесту_.reserve(qsizetype(catalogue.size()));
    for (size_t i = 0; i < catalogue.size(); ++i)
        учесть(int(i), catalogue[i].X, catalogue[i].Y, catalogue[i].Имя);
}

int ИндексКаталога::найти(double x, double y) const {
    return поМесту_.value(ключМеста(x, y), -1);
}

bool ИндексКаталога::имяЗанято(const QString& name) const {
    return имена_.contains(name.toUpper());
}

void ИндексКаталога::добавить(СписокТочек& catalogue, double x, double y, const QString& name) {
    catalogue.push_back(ЗаписьКаталога(x, y, name));
    учесть(int(catalogue.size()) - 1, x, y, name);
}

void ИндексКаталога::учесть(int index, double x, double y, const QString& name) {
    // The first entry at a place is the one a look-up finds.
    const КлючМеста key = ключМеста(x, y);
    if (!поМесту_.contains(key)) поМесту_.insert(key, index);
    имена_.insert(name.toUpper());
}
