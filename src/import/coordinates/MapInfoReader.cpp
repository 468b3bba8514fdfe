/*
 * Reads the selection of a running MapInfo through MapBasic expressions (eval) and statements
 * (run), in stages ИмпортИзMapInfo calls in order. Этап1 attaches, widens the front window's
 * coordinate-system bounds and reads the extent of the handled objects, passing again with wider
 * bounds while the extent touches one. Этап2 attaches anew and sets the bounds to that extent.
 * Этап3 reads the label expression and column names, Этап4 turns figures into points and contour
 * starts, and Этап5 adds the point objects and names the points they coincide with. Этап1, Этап4
 * and Этап5 walk the selection with Fetch First, then Fetch Next between rows. A point's X is
 * MapInfo's second coordinate and its Y the first.
 */
#include "import/coordinates/MapInfoReader.h"

#include "core/Text.h"
#include "drawing/PointCatalogue.h"
#include "import/coordinates/ImportParameters.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

const QString FetchFirst = QStringLiteral("Fetch First From Selection");
const QString FetchNext = QStringLiteral("Fetch Next From Selection");
const QString Kind = QStringLiteral("ObjectInfo(Selection.Obj,1)");

QString geography(int n) {
    return QStringLiteral("ObjectGeography(Selection.Obj,") + QString::number(n) + u')';
}

bool handled(int kind) {
    // Kinds whose extent Этап1 reads; kind 5 is skipped by Этап4 and read by Этап5.
    return kind == 2 || kind == 3 || kind == 4 || kind == 5 || kind == 7 || kind == 8 || kind == 9;
}

// Rounds to 0.01 through its decimal text.
double round2(double v) {
    return ОкруглитьДесятичное(v, 2, true).toDouble();
}

// A number in MapBasic's form: "." as the point, no grouping.
QString mapBasic(double v) {
    return ЧислоВТекст(v);
}

ТочкаЧертежа point(double x, double y, const QString& note, bool fixed) {
    ТочкаЧертежа p;
    p.X = x;
    p.Y = y;
    p.Примечание = note;
    p.КонтурЗакреплен = fixed;
    return p;
}

// Empty or "(нет)" is no column: value reads nothing for it.
bool named(const QString& column) {
    return !column.isEmpty() && column != QStringLiteral("(нет)");
}

} // namespace

QString СообщениеMapInfo(ИтогMapInfo result) {
    switch (result) {
    case ИтогMapInfo::НеОткрыта:
        return QStringLiteral(
            "Программа MapInfo не открыта. Откройте программу, выделите нужную область и повторите попытку.");
    case ИтогMapInfo::ОшибкаИмпорта:
        return QStringLiteral("Произошла ошибка импорта.");
    case ИтогMapInfo::НетВыделения:
        return QStringLiteral("Объект в MapInfo не выделен!");
    case ИтогMapInfo::Дальше:
        break;
    }
    return {};
}

double ЧтениеMapInfo::Координата(const QString& answer) {
    const double v = ЗначениеЧисла(answer);
    // An answer that gives an infinite or NaN value reads as 0.
    return std::isfinite(v) ? round2(v) : 0;
}

void ЧтениеMapInfo::release() {
    // The clause is set again only when a bounds statement went out since the last attach and
    // MapInfo gave a non-empty clause; sessionClause_ itself is kept across releases.
    if (application_ && boundsSet_ && sessionClause_ && !sessionClause_->isEmpty())
        run(QStringLiteral("Set ") + *sessionClause_);
    boundsSet_ = false;
    application_.reset();
}

// A bounds statement; the session's clause in effect is read before the first.
void ЧтениеMapInfo::setBounds(const QString& clause, const QString& bounds) {
    if (!application_) return;
    // Captured once per reader, before any bounds statement: Этап1's later passes and Этап2 would
    // otherwise read the narrowed clause, and release sets this first one again.
    if (!sessionClause_) sessionClause_ = eval(QStringLiteral("SessionInfo(1)")).value_or(QString());
    run(QStringLiteral("Set ") + clause + QStringLiteral(" Bounds ") + bounds);
    boundsSet_ = true;
}

ИтогMapInfo ЧтениеMapInfo::attach() {
    release();
    mapinfo::Присоединение a = mapinfo::attach()();
    if (a.ошибка == 0 && a.приложение) {
        application_ = std::move(a.приложение);
        return ИтогMapInfo::Дальше;
    }
    // Error 429 means MapInfo is not running; any other error, or no application, is a general
    // import error.
    return a.ошибка == 429 ? ИтогMapInfo::НеОткрыта : ИтогMapInfo::ОшибкаИмпорта;
}

std::optional<QString> ЧтениеMapInfo::eval(const QString& expression) {
    if (!application_) return std::nullopt;
    return mapinfo::Eval(*application_, expression);
}

void ЧтениеMapInfo::run(const QString& statement) {
    if (application_) mapinfo::Do(*application_, statement);
}

// A count: the leading whole number (halves to even); none, or below 0, is 0.
int ЧтениеMapInfo::count(const QString& expression) {
    const std::optional<QString> answer = eval(expression);
    if (!answer) return 0;
    // The "0" prefix makes a blank answer parse as 0; " 12" becomes "012", that is 12.
    return int(ЦелоеОграниченное(ЗначениеЧисла(QStringLiteral("0") + ОбрезатьПробелы(*answer)), 0,
                                 std::numeric_limits<int>::max()));
}

double ЧтениеMapInfo::number(const QString& expression, double previous) {
    const std::optional<QString> answer = eval(expression);
    // With no answer the previous value stands, so a node Этап4 cannot read repeats the last
    // coordinate.
    return answer ? Координата(*answer) : previous;
}

QString ЧтениеMapInfo::value(const QString& column) {
    if (!named(column)) return {};
    return eval(QStringLiteral("Selection.") + column).value_or(QString());
}

QString ЧтениеMapInfo::bound(int side) const {
    // West and south start at -5,000,000, east and north at 10,000,000, each moved outward by
    // 1,000,000 per counter: a west counter of 2 gives -7,000,000.
    const double b = side < 2 ? -5000000.0 - счетчики[size_t(side)] * 1000000.0
                              : 10000000.0 + счетчики[size_t(side)] * 1000000.0;
    return mapBasic(b);
}

ИтогMapInfo ЧтениеMapInfo::Этап1() {
    // Each pass attaches anew; it ends on a failed attach, an empty selection, no handled object,
    // an extent clear of every bound, or the pass limit.
    for (проходов = 1;; ++проходов) {
        if (const ИтогMapInfo r = attach(); r != ИтогMapInfo::Дальше) return r;
        строк = count(QStringLiteral("SelectionInfo(3)"));
        if (строк == 0) return ИтогMapInfo::НетВыделения;
        const QString clause = eval(QStringLiteral("MapperInfo(FrontWindow(), 17)")).value_or(QString());
        setBounds(clause, QStringLiteral("(") + bound(0) + u',' + bound(1) + QStringLiteral(")(") + bound(2) +
                              u',' + bound(3) + u')');
        // Start values that any real coordinate replaces; with no handled object they stay as they
        // are.
        minX = minY = 100000000;
        maxX = maxY = -100000000;
        bool met = false;
        run(FetchFirst);
        for (int i = 1; i <= строк; ++i) {
            if (handled(count(Kind))) {
                met = true;
                std::array<double, 4> g{};
                for (int n = 0; n < 4; ++n)
                    if (const std::optional<QString> a = eval(geography(n + 1)))
                        g[size_t(n)] = ЗначениеЧисла(*a);
                minX = std::min(minX, g[0]);
                minY = std::min(minY, g[1]);
                maxX = std::max(maxX, g[2]);
                maxY = std::max(maxY, g[3]);
            }
            // Fetch Next runs only between rows: n rows take one Fetch First and n − 1 Fetch Next.
            if (i < строк) run(FetchNext);
        }
        if (!met) return ИтогMapInfo::Дальше;
        // An extent exactly equal to a bound means the selection may go on past it.
        const std::array<bool, 4> touches{
            minX == -5000000.0 - счетчики[0] * 1000000.0, minY == -5000000.0 - счетчики[1] * 1000000.0,
            maxX == 10000000.0 + счетчики[2] * 1000000.0, maxY == 10000000.0 + счетчики[3] * 1000000.0};
        if (!touches[0] && !touches[1] && !touches[2] && !touches[3]) {
            // Clear of every bound: a 10% margin on each side, e.g. x from 100 to 200 becomes 90
            // to 210.
            const double dx = std::abs(maxX - minX) * 0.1, dy = std::abs(maxY - minY) * 0.1;
            minX -= dx;
            minY -= dy;
            maxX += dx;
            maxY += dy;
            return ИтогMapInfo::Дальше;
        }
        // A selection that reaches ever past the bounds is not followed for ever.
        if (проходов >= МаксимумПроходов) return ИтогMapInfo::Дальше;
        // Only the touched sides move outward; release sets the captured clause again before the
        // next pass attaches.
        for (size_t side = 0; side < 4; ++side)
            if (touches[side]) ++счетчики[side];
        release();
    }
}

ИтогMapInfo ЧтениеMapInfo::Этап2() {
    if (const ИтогMapInfo r = attach(); r != ИтогMapInfo::Дальше) return r;
    строк = count(QStringLiteral("SelectionInfo(3)"));
    // attach releases the connection Этап1 left open, and setBounds reuses the clause captured
    // there.
    const QString clause = eval(QStringLiteral("MapperInfo(FrontWindow(), 17)")).value_or(QString());
    setBounds(clause, QStringLiteral("(") + mapBasic(minX) + u',' + mapBasic(minY) + QStringLiteral(")(") +
                          mapBasic(maxX) + u',' + mapBasic(maxY) + u')');
    return ИтогMapInfo::Дальше;
}

void ЧтениеMapInfo::Этап3() {
    // The label expression of the front window's first layer, which ИмпортИзMapInfo preselects
    // among the columns; the names are read as col1 … colN of "Selection".
    подпись = eval(QStringLiteral("LayerInfo(FrontWindow(),1,15)")).value_or(QString());
    столбцы.clear();
    const int n = count(QStringLiteral("NumCols(\"Selection\")"));
    for (int i = 1; i <= n; ++i)
        столбцы << eval(QStringLiteral("ColumnInfo(\"Selection\", \"col") + QString::number(i) +
                        QStringLiteral("\", 1)"))
                       .value_or(QString());
}

void ЧтениеMapInfo::Этап4(СписокТочек& points, НачалаКонтуров& starts, const ПараметрыMapInfo& columns) {
    // Contour designations come from the chosen column only when contours are not numbered.
    const bool designations = !columns.НумероватьКонтуры;
    run(FetchFirst);
    for (int i = 1; i <= строк; ++i) {
        const int kind = count(Kind);
        if (handled(kind) && kind != 5) {
            const QString contour = value(columns.СтолбецКонтуров);
            const QString note = value(columns.СтолбецПримечаний);
            const auto add = [&](double x, double y, bool fixed) {
                ТочкаЧертежа p = point(x, y, note, fixed);
                if (designations) p.Контур = contour;
                points.push_back(p);
            };
            const auto corners = [&] {
                std::array<double, 4> g{};
                for (int n = 0; n < 4; ++n)
                    g[size_t(n)] = number(geography(n + 1), 0);
                return g;
            };
            if (kind == 2) {
                // A figure's contour starts at the current end of points.
                starts.push_back(int(points.size()));
                const auto [a, b, c, d] = corners();
                // One fixed point at the centre of the bounding box, with the larger half-side as
                // its radius: corners (0,0)–(10,4) give X 2, Y 5 and radius 5.
                const double hw = round2(std::abs(c - a) / 2), hh = round2(std::abs(d - b) / 2);
                add(round2((b + d) / 2), round2((a + c) / 2), true);
                points.back().Радиус = ЧислоВТекст(std::max(hw, hh));
                импортировано += 1;
            } else if (kind == 3) {
                starts.push_back(int(points.size()));
                // Two fixed end points, each with its second coordinate as X and its first as Y.
                const double x1 = number(geography(2), 0), y1 = number(geography(1), 0);
                const double x2 = number(geography(4), 0), y2 = number(geography(3), 0);
                add(x1, y1, true);
                add(x2, y2, true);
                импортировано += 2;
            } else if (kind == 8 || kind == 9) {
                starts.push_back(int(points.size()));
                const auto [a, b, c, d] = corners();
                // The four corners in turn, none of them fixed.
                add(b, a, false);
                add(d, a, false);
                add(d, c, false);
                add(b, c, false);
                импортировано += 4;
            } else { // region (7) and polyline (4)
                const bool polyline = kind == 4;
                // The part count, then each part's node count at 21 + j; a part with no nodes adds
                // no contour.
                const int parts = count(QStringLiteral("ObjectInfo(Selection.Obj,21)"));
                double x = 0, y = 0;
                for (int j = 1; j <= parts; ++j) {
                    const int nodes =
                        count(QStringLiteral("ObjectInfo(Selection.Obj,") + QString::number(21 + j) + u')');
                    if (nodes == 0) continue;
                    const size_t first = points.size();
                    starts.push_back(int(first));
                    for (int k = 1; k <= nodes; ++k) {
                        const QString at = QString::number(j) + u',' + QString::number(k) + u')';
                        x = number(QStringLiteral("ObjectNodeY(Selection.Obj, ") + at, x);
                        y = number(QStringLiteral("ObjectNodeX(Selection.Obj, ") + at, y);
                        // A node equal to the point just added is dropped; the first node of a
                        // part is always kept.
                        if (k > 1 && !points.empty() && points.back().X == x && points.back().Y == y)
                            continue;
                        // Polyline nodes are fixed except the last; region nodes never are.
                        add(x, y, polyline && k < nodes);
                        // A polyline that ends on its first point is taken as closed: all its
                        // points are unfixed.
                        if (polyline && k == nodes && first < points.size() && points[first].X == x &&
                            points[first].Y == y)
                            for (size_t q = first; q < points.size(); ++q)
                                points[q].КонтурЗакреплен = false;
                        // A region's last node is added but not counted.
                        if (polyline || k < nodes) импортировано += 1;
                    }
                }
            }
        }
        if (i < строк) run(FetchNext);
    }
}

void ЧтениеMapInfo::Этап5(СписокТочек& points, НачалаКонтуров& starts, const ПараметрыMapInfo& columns,
                          const ПараметрыВставки& insert, СписокТочек& catalogue) {
    // A point at the place of a catalogued one takes its name: the catalogue
    // is looked up by place, not walked for every point.
    std::optional<ИндексКаталога> index;
    // The index exists only with ОдинНомер; without it, names pass through unchanged.
    if (insert.ОдинНомер) index.emplace(catalogue);
    const auto nameAt = [&](const ТочкаЧертежа& p, const QString& name) {
        if (!index || std::isnan(p.X) || std::isnan(p.Y)) return name;
        const int found = index->найти(p.X, p.Y);
        return found >= 0 ? catalogue[size_t(found)].Имя : name;
    };
    const auto catalogued = [&](const ТочкаЧертежа& p) {
        // Each named point joins the catalogue, so with an index a later point at the same place
        // takes the same name.
        if (index)
            index->добавить(catalogue, p.X, p.Y, p.Имя);
        else
            catalogue.push_back(ЗаписьКаталога(p.X, p.Y, p.Имя));
    };
    run(FetchFirst);
    for (int i = 1; i <= строк; ++i) {
        if (count(Kind) == 5) {
            const QString name = value(columns.СтолбецОбозначений);
            const QString note = value(columns.СтолбецПримечаний);
            const QString contour = value(columns.СтолбецКонтуров);
            const double x = number(geography(2), 0), y = number(geography(1), 0);
            bool wasNamed = false, coincides = false;
            const size_t last = points.size();
            // Every earlier point at exactly this place is matched; each one takes the name and,
            // with ПропускатьВершины, the note after "; ".
            for (size_t q = 0; q < last; ++q) {
                ТочкаЧертежа& p = points[q];
                if (p.X != x || p.Y != y) continue;
                coincides = true;
                if (!note.isEmpty() && insert.ПропускатьВершины)
                    p.Примечание = p.Примечание.isEmpty() ? note : p.Примечание + QStringLiteral("; ") + note;
                if (!name.isEmpty()) {
                    p.Имя = nameAt(p, name);
                    wasNamed = true;
                    catalogued(p);
                }
            }
            // With ПропускатьВершины a coincident point object adds no point of its own; otherwise
            // it starts a one-point contour.
            if (!insert.ПропускатьВершины || !coincides) {
                starts.push_back(int(points.size()));
                ТочкаЧертежа p = point(x, y, note, true);
                if (!columns.НумероватьКонтуры) p.Контур = contour;
                if (!name.isEmpty()) {
                    p.Имя = nameAt(p, name);
                    wasNamed = true;
                    catalogued(p);
                }
                points.push_back(p);
            }
            // Each point object counts as imported even when no point was added; найдено rises
            // once per named object.
            импортировано += 1;
            if (wasNamed) найдено += 1;
        }
        if (i < строк) run(FetchNext);
    }
}
