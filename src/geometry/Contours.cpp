/*
 * Works on imported drawing points held as one list, split into contours by the indices of their
 * first points. РазбитьНаКонтуры derives those starts. For each contour, УпорядочитьКонтуры moves
 * the start to the point nearest the corner of largest X and smallest Y and turns the contour
 * clockwise. СортироватьКонтуры reorders whole contours by their numbers and rebuilds the starts.
 * НумерацияИмпортируемыхТочек names the points contour by contour, advancing the start number in
 * ПараметрыВставки and, with ОдинНомер, reusing the names of coincident points already in the
 * program's tables.
 */
#include "geometry/Contours.h"

#include "core/Protocol.h"
#include "core/Text.h"
#include "drawing/PointCatalogue.h"
#include "geometry/PlaneGeometry.h"
#include "import/coordinates/ImportParameters.h"
#include "mainwindow/MainWindowGrids.h"

#include <algorithm>
#include <optional>
#include <set>

namespace {

// Exact coordinate equality; this is how a closed contour is recognised, its last point repeating
// its first.
bool тоЖеМесто(const ТочкаЧертежа& a, const ТочкаЧертежа& b) {
    return a.X == b.X && a.Y == b.Y;
}

// last -1 stands for the last point; false when first..last is no range of the list.
bool диапазон(const СписокТочек& points, int first, int& last) {
    // last is written back to the caller, so -1 becomes the index of the list's last point; on an
    // empty list it becomes -1 and the range fails.
    if (last == -1) last = int(points.size()) - 1;
    return first >= 0 && first <= last && last < int(points.size());
}

struct Пределы {
    // Inverted sentinels: an extent over no points keeps min at 1e15, above max at -1e15.
    double minX = 1e15, maxX = -1e15, minY = 1e15, maxY = -1e15;
    void учесть(double x, double y) {
        if (x > maxX) maxX = x;
        if (y > maxY) maxY = y;
        if (x < minX) minX = x;
        if (y < minY) minY = y;
    }
};

// The extent of the contour's own points: start point and direction depend on
// nothing else (not on sign sizes, not on lines of an earlier drawing).
Пределы пределыКонтура(const СписокТочек& points, int first, int last) {
    Пределы e;
    for (int i = first; i <= last; ++i)
        e.учесть(points[size_t(i)].X, points[size_t(i)].Y);
    return e;
}

} // namespace

void РазбитьНаКонтуры(const СписокТочек& points, НачалаКонтуров& starts) {
    starts.clear();
    const int n = int(points.size()) - 1;
    int i = 0;
    // A contour starting at i ends at the first j that returns to point i, is the list's last
    // point, or is followed by a point of another Контур; the next contour starts at j + 1.
    // Example: A B C A D E of one Контур give starts 0 and 4. An empty list gets the single start
    // 0.
    while (i <= n) {
        if (i == n) {
            // A point left over after the last contour ended is a contour of its own.
            starts.push_back(i);
            break;
        }
        const ТочкаЧертежа& p0 = points[size_t(i)];
        for (int j = i + 1; j <= n; ++j) {
            // j == n is tested before points[j + 1] is read, so the index stays in range.
            if (тоЖеМесто(points[size_t(j)], p0) || j == n || points[size_t(j) + 1].Контур != p0.Контур) {
                starts.push_back(i);
                i = j + 1;
                break;
            }
        }
    }
    if (starts.empty()) starts.push_back(0);
}

QString НомерКонтура(const СписокТочек& points, const НачалаКонтуров& starts, int k) {
    if (k < 0 || k >= int(starts.size()) || starts[size_t(k)] < 0 || starts[size_t(k)] >= int(points.size()))
        return {};
    // The number comes from the Контур of the contour's first point, cut at the first / and then
    // at the first \.
    QString s = points[size_t(starts[size_t(k)])].Контур;
    if (s.isEmpty() || s == QStringLiteral("-")) return {};
    if (const qsizetype p = s.indexOf(u'/'); p >= 0) s.truncate(p);
    if (const qsizetype p = s.indexOf(u'\\'); p >= 0) s.truncate(p);
    // The cut name is returned only when ВыделитьЧисло(s, 1) gives nothing or "-"; otherwise the
    // contour counts as unnumbered.
    const QString rest = ВыделитьЧисло(s, 1);
    return rest.isEmpty() || rest == QStringLiteral("-") ? s : QString();
}

void ГраницыТочек(const СписокТочек& points, double& minX, double& maxX, double& minY, double& maxY,
                  int first, int& last) {
    if (last == -1) last = int(points.size()) - 1;
    Пределы e;
    for (int i = std::max(first, 0); i <= last && i < int(points.size()); ++i) {
        const ТочкаЧертежа& p = points[size_t(i)];
        e.учесть(p.X, p.Y);
        // A circle's sign is its radius; a sign word may carry its size ("квадрат 2 мм").
        const double r = ЗначениеЧисла(ВыделитьЧисло(QString(p.Знак).replace(u',', u'.'), 0));
        if (r > 0) {
            e.учесть(p.X - r, p.Y - r);
            e.учесть(p.X + r, p.Y + r);
        }
    }
    // The lines in ЛинииЧертежа count only when the whole list is measured. An empty list with no
    // lines leaves the 1e15 and -1e15 sentinels in the results.
    if (first == 0 && last == int(points.size()) - 1)
        for (const ЛинияЧертежа& l : ЛинииЧертежа) {
            e.учесть(l.X1, l.Y1);
            e.учесть(l.X2, l.Y2);
        }
    minX = e.minX;
    maxX = e.maxX;
    minY = e.minY;
    maxY = e.maxY;
}

void ПоменятьXY(СписокТочек& points) {
    for (ТочкаЧертежа& p : points)
        std::swap(p.X, p.Y);
}

int НачальнаяТочкаКонтура(const СписокТочек& points, int first, int& last) {
    // Finds the point of the range nearest the corner of largest X and smallest Y of the contour's
    // own extent; an invalid range gives 0.
    if (!диапазон(points, first, last)) return 0;
    const Пределы e = пределыКонтура(points, first, last);
    const auto d = [&](int i) {
        return Расстояние(points[size_t(i)].X, points[size_t(i)].Y, e.maxX, e.minY);
    };
    int b = first;
    double best = 1e15;
    for (int i = first; i <= last; ++i)
        if (const double v = d(i); v < best) {
            best = v;
            b = i;
        }
    // Points at exactly the best distance are gathered; when only one is found, it is the answer.
    std::vector<int> candidates{b};
    for (int i = first; i <= last; ++i)
        if (i != b && d(i) == best) candidates.push_back(i);
    if (candidates.size() == 1) return b;
    // Ties are broken by the nearness to the diagonal running south-east from the corner.
    const double h = Расстояние(e.minX, e.minY, e.maxX, e.minY);
    std::vector<double> dist;
    double least = 1e15;
    for (int c : candidates) {
        dist.push_back(РасстояниеДоОтрезка(e.maxX, e.minY, e.minX, e.minY + h, points[size_t(c)]));
        if (dist.back() < least) least = dist.back();
    }
    int result = -1;
    // Among candidates equally near that segment, the one with the largest Y wins; on equal Y the
    // earliest is kept.
    for (size_t k = 0; k < candidates.size(); ++k) {
        if (dist[k] != least) continue;
        if (result < 0 || points[size_t(candidates[k])].Y > points[size_t(result)].Y) result = candidates[k];
    }
    return result;
}

void НачатьКонтурС(СписокТочек& points, int start, int first, int& last) {
    // start == first needs no change, and a start outside the range is ignored.
    if (!диапазон(points, first, last) || start <= first || start > last) return;
    const auto at = [&](int i) { return points.begin() + i; };
    if (!тоЖеМесто(points[size_t(first)], points[size_t(last)])) {
        std::rotate(at(first), at(start), at(last + 1));
        return;
    }
    // A closed contour: the old first point goes, the new first closes it.
    std::rotate(at(first), at(first + 1), at(last + 1));
    std::rotate(at(first), at(start - 1), at(last));
    points[size_t(last)] = points[size_t(first)];
}

bool КонтурПоЧасовой(const СписокТочек& points, int first, int& last) {
    // A bad range, two or fewer points, the closed triangle A B A, or no point with the minimum Y
    // all count as clockwise, so none of them gets reversed.
    if (!диапазон(points, first, last)) return true;
    const int n = last - first;
    if (n < 2) return true;
    if (n == 2 && тоЖеМесто(points[size_t(last)], points[size_t(first)])) return true;
    const double minY = пределыКонтура(points, first, last).minY;
    // i is the first point with the smallest Y; its neighbours are taken cyclically within the
    // range.
    int i = first;
    while (i <= last && points[size_t(i)].Y != minY)
        ++i;
    if (i > last) return true;
    const auto after = [&](int k) { return k + 1 > last ? first : k + 1; };
    const auto before = [&](int k) { return k - 1 < first ? last : k - 1; };
    int next = after(i), prev = before(i);
    // One step past a point that repeats the westernmost one (the closing point).
    if (тоЖеМесто(points[size_t(next)], points[size_t(i)])) next = after(next);
    if (тоЖеМесто(points[size_t(prev)], points[size_t(i)])) prev = before(prev);
    const double aPrev = ДирекционныйУголЗаписей(points[size_t(i)], points[size_t(prev)]);
    const double aNext = ДирекционныйУголЗаписей(points[size_t(i)], points[size_t(next)]);
    // The contour counts as clockwise when the directional angle from point i toward the previous
    // point exceeds the angle toward the next point.
    return aPrev > aNext;
}

void РазвернутьКонтур(СписокТочек& points, int first, int& last) {
    if (!диапазон(points, first, last)) return;
    const int count = last - first + 1;
    const bool closed = count >= 2 && тоЖеМесто(points[size_t(first)], points[size_t(last)]);
    // The first point stays first; a closed contour ends on it again.
    std::reverse(points.begin() + first + 1, points.begin() + (closed ? last : last + 1));
    if (closed) points[size_t(last)] = points[size_t(first)];
}

void УпорядочитьКонтуры(СписокТочек& points, const НачалаКонтуров& starts, const ПараметрыВставки& options) {
    for (size_t c = 0; c < starts.size(); ++c) {
        const int first = starts[c];
        // The last contour runs to the end of the list (-1).
        int last = c + 1 < starts.size() ? starts[c + 1] - 1 : -1;
        // A contour whose first point has КонтурЗакреплен is left as it is. The start is moved
        // before the direction is checked: reversing keeps the first point, so the chosen start
        // survives.
        if (!диапазон(points, first, last) || points[size_t(first)].КонтурЗакреплен) continue;
        if (options.СевероЗапад)
            НачатьКонтурС(points, НачальнаяТочкаКонтура(points, first, last), first, last);
        if (options.ПоЧасовой && !КонтурПоЧасовой(points, first, last)) РазвернутьКонтур(points, first, last);
    }
}

void СортироватьКонтуры(СписокТочек& points, НачалаКонтуров& starts) {
    const size_t count = starts.size();
    if (count < 2 || points.empty()) return;
    for (size_t c = 0; c < count; ++c)
        if (starts[c] < 0 || starts[c] > int(points.size()) || (c > 0 && starts[c] < starts[c - 1])) return;
    const auto length = [&](size_t c) {
        return (c + 1 < count ? starts[c + 1] : int(points.size())) - starts[c];
    };
    // value holds each contour's number as a number; contours with no number have none.
    std::vector<std::optional<double>> value(count);
    for (size_t c = 0; c < count; ++c)
        if (length(c) > 0)
            if (const QString s = НомерКонтура(points, starts, int(c)); !s.isEmpty())
                value[c] = ЗначениеЧисла(s);

    // The selection sort by exchange, position by position, played on contour
    // numbers: the least later designation (the earliest of equals) comes
    // forward when it is less. The points then move once.
    std::vector<size_t> order(count);
    std::set<std::pair<double, size_t>> later; // (designation, position) of positions after the current one
    for (size_t pos = 0; pos < count; ++pos) {
        order[pos] = pos;
        if (pos > 0 && value[pos]) later.insert({*value[pos], pos});
    }
    // Positions with no number are skipped and never enter later, so unnumbered contours keep
    // their places. Example: for numbers 3, 1, 2, at position 0 the least later number (1, at 1)
    // is swapped in, giving 1, 3, 2 with (3, 1) in later. At position 1 that entry is removed, and
    // 2 < 3 swaps again, giving 1, 2, 3.
    for (size_t i = 0; i + 1 < count; ++i) {
        const size_t c = order[i];
        // The entry for position i is keyed to the contour now there, so it leaves later before
        // the least of the rest is looked up.
        if (i > 0 && value[c]) later.erase({*value[c], i});
        if (!value[c] || later.empty()) continue;
        const auto [m, k] = *later.begin();
        if (!(m < *value[c])) continue;
        later.erase(later.begin());
        // The displaced contour moves to k, so its number takes over k's entry.
        later.insert({*value[c], k});
        std::swap(order[i], order[k]);
    }

    СписокТочек moved;
    moved.reserve(points.size());
    // Points before the first start stay in front; each contour's points then follow in the new
    // order.
    for (int i = 0; i < starts[0]; ++i)
        moved.push_back(std::move(points[size_t(i)]));
    НачалаКонтуров newStarts;
    newStarts.reserve(count);
    for (size_t c : order) {
        newStarts.push_back(int(moved.size()));
        for (int i = starts[c]; i < starts[c] + length(c); ++i)
            moved.push_back(std::move(points[size_t(i)]));
    }
    points = std::move(moved);
    starts = std::move(newStarts);
}

QString ДобавитьПрефиксН(const QString& name) {
    const QString s = ОбрезатьПробелы(name);
    // Example: " 12 " gives "н12", "Н7" stays as it is, and an empty name gives "н". The first
    // letter is compared in upper case with the Cyrillic Н.
    if (s.isEmpty()) return QStringLiteral("н");
    return s[0].toUpper() != QChar(u'Н') ? QStringLiteral("н") + s : s;
}

void НумерацияИмпортируемыхТочек(СписокТочек& points, const НачалаКонтуров& starts, ПараметрыВставки& options,
                                 const MainWindowGrids& window) {
    // Sets the global КлючТекущегоРаздела to the selected tab's tag.
    КлючТекущегоРаздела = window.ТегВыбраннойВкладки();
    std::optional<ИндексКаталога> index;
    if (options.ОдинНомер) {
        ТочкиВТаблицахПрограммы(window);
        // Every imported point may join the catalogue: room for them all at once.
        ТочкиПрограммы.reserve(ТочкиПрограммы.size() + points.size());
        // With ОдинНомер, the index covers the points gathered by ТочкиВТаблицахПрограммы; without
        // it, no point is matched or checked for a taken name.
        index.emplace(ТочкиПрограммы);
    }
    const int n = int(points.size()) - 1;
    for (size_t c = 0; c < starts.size(); ++c) {
        const int first = starts[c];
        const int last = c + 1 < starts.size() ? starts[c + 1] - 1 : n;
        if (first < 0 || last > n) continue;
        // f keeps the number the contour starts with, for its closing point.
        const int f = options.НачальныйНомер;
        for (int k = first; k <= last; ++k) {
            ТочкаЧертежа& p = points[size_t(k)];
            QString catalogueName;
            int found = -1;
            // found is the catalogue index of a point at the same X and Y, or -1.
            if (index) found = index->найти(p.X, p.Y);
            if (found >= 0) catalogueName = ТочкиПрограммы[size_t(found)].Имя;
            const bool closing = last > first && k == last && тоЖеМесто(p, points[size_t(first)]);
            bool numbered = false;
            for (;;) {
                QString candidate = QString::number(closing ? f : options.НачальныйНомер);
                if (found >= 0) candidate = catalogueName;
                numbered = false;
                // Нумерация 1 fills only names that are empty or "0", 2 overwrites every name, and
                // any other value names nothing. ПрефиксН 1 prefixes only names just given, 2
                // prefixes every name.
                if (options.Нумерация == 1) {
                    const QString own = ОбрезатьПробелы(p.Имя);
                    if (own.isEmpty() || own == QStringLiteral("0")) {
                        p.Имя = candidate;
                        numbered = true;
                    }
                } else if (options.Нумерация == 2) {
                    p.Имя = candidate;
                    numbered = true;
                }
                if ((options.ПрефиксН == 1 && numbered) || options.ПрефиксН == 2)
                    p.Имя = ДобавитьПрефиксН(p.Имя);
                // A new number already named in the document is passed over. The
                // closing point repeats its first point's number and is never
                // new (it coincides with the first point, which is catalogued).
                if (index && numbered && found < 0 && !closing && index->имяЗанято(p.Имя)) {
                    p.Имя.clear();
                    ++options.НачальныйНомер;
                    continue;
                }
                break;
            }
            // Each point is added through index->добавить unless it matched a catalogued point and
            // kept that name, so later points of this import are looked up and checked against it
            // too.
            if (index && !(found >= 0 && p.Имя == catalogueName))
                index->добавить(ТочкиПрограммы, p.X, p.Y, p.Имя);
            // Example: start number 5, Нумерация 2, ПрефиксН 1, and a contour A B C A with all
            // points new. A gets н5, B н6, C н7, the closing point н5 again, and the start number
            // ends at 8. If н6 were taken, B would get н7, C н8, and the number would end at 9.
            if (numbered && (!index || found < 0) && !closing) ++options.НачальныйНомер;
        }
    }
}
