// The objects of a MIF data section as contours of points. Every loop runs
// over the lines there are: counts read from the file only say how many of
// the following lines belong to an object.
#include "core/Text.h"
#include "drawing/PointCatalogue.h"
#include "import/coordinates/CoordinateReaders.h"
#include "import/coordinates/MifColumns.h"

#include <QHash>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <vector>

namespace {

// Искажен: a line that starts no known object nor clause and holds no
// clause's parentheses, met where no object takes lines: an object whose
// keyword is damaged. It has its MID row as every object has.
enum class Объект {
    Нет,
    None,
    Region,
    Pline,
    Line,
    Ellipse,
    Rect,
    Arc,
    Point,
    Text,
    Multipoint,
    Collection,
    Искажен
};

// The first word of a trimmed line: up to a blank or "(".
QStringView первоеСлово(QStringView line) {
    qsizetype i = 0;
    while (i < line.size() && line[i] != u' ' && line[i] != u'\t' && line[i] != u'(')
        ++i;
    return line.first(i);
}

Объект видОбъекта(QStringView line) {
    if (line.isEmpty()) return Объект::Нет;
    const QChar c = line.front();
    // Numbers (counts and coordinates) and the string of a TEXT.
    if (ЭтоЦифра(c) || c == u'-' || c == u'+' || c == u'.' || c == u',' || c == u'"') return Объект::Нет;
    const QStringView word = первоеСлово(line);
    const auto is = [&](QStringView w) { return word.compare(w, Qt::CaseInsensitive) == 0; };
    if (is(u"NONE")) return Объект::None;
    if (is(u"REGION")) return Объект::Region;
    if (is(u"PLINE")) return Объект::Pline;
    if (is(u"LINE")) return Объект::Line;
    if (is(u"ELLIPSE")) return Объект::Ellipse;
    if (is(u"RECT") || is(u"ROUNDRECT")) return Объект::Rect;
    if (is(u"ARC")) return Объект::Arc;
    if (is(u"POINT")) return Объект::Point;
    if (is(u"TEXT")) return Объект::Text;
    if (is(u"MULTIPOINT")) return Объект::Multipoint;
    if (is(u"COLLECTION")) return Объект::Collection;
    // The clauses that follow an object's lines.
    for (const QStringView clause : {u"PEN", u"BRUSH", u"SYMBOL", u"SMOOTH", u"CENTER", u"FONT", u"SPACING",
                                     u"JUSTIFY", u"ANGLE", u"LABEL"})
        if (is(clause)) return Объект::Нет;
    if (line.contains(u'(')) return Объект::Нет; // a clause, however its word is spelt
    return Объект::Искажен;
}

// The items of a trimmed line: split at runs of spaces and Tabs.
using Элементы = QVarLengthArray<QStringView, 8>;
Элементы элементы(QStringView line) {
    Элементы e;
    qsizetype from = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != u' ' && line[i] != u'\t') continue;
        e.append(line.mid(from, i - from));
        while (i + 1 < line.size() && (line[i + 1] == u' ' || line[i + 1] == u'\t'))
            ++i;
        from = i + 1;
    }
    e.append(line.mid(from));
    return e;
}
// The numbers of items from..e.size(), each a number as a whole ("." or ","
// the point); false when an item is none or their count is not one of `counts`.
bool числа(const Элементы& e, qsizetype from, std::initializer_list<qsizetype> counts, double* out) {
    if (std::find(counts.begin(), counts.end(), e.size() - from) == counts.end()) return false;
    for (qsizetype i = from; i < e.size(); ++i)
        if (!ЧислоЦеликом(e[i], out[i - from])) return false;
    return true;
}

// A count of the file: a whole number, 0 or more, as the only item of the
// text; a count past what an int holds is the most it holds (the loops run
// over the lines there are).
std::optional<int> счет(QStringView text) {
    double v = 0;
    if (text.isEmpty() || !ЧислоЦеликом(text, v) || v < 0 || v != std::floor(v)) return std::nullopt;
    return int(std::min(v, 1'000'000'000.0));
}

QString безКавычек(QString v, bool note) {
    if (note && v == u"\"\"") return v;
    if (v.size() > 1 && v.startsWith(u'"')) v.remove(0, 1);
    if (v.size() > 1 && v.endsWith(u'"')) v.chop(1);
    if (v == u"\"") v.clear();
    return v;
}

struct Значения {
    QString имя, контур, примечание;
};

class ЧтениеMIF {
  public:
    ЧтениеMIF(const QStringList& mid, const QString& delimiter, const СтолбцыMID& columns, ПриемТочек& in)
        : mid_(mid), delimiter_(delimiter), columns_(columns), in_(in) {}

    int строка = -1; // the MID row of the current object

    const Значения& значения() {
        if (строка == cachedRow_) return cached_;
        cachedRow_ = строка;
        cached_ = {};
        Значения& v = cached_;
        if (строка < 0 || строка >= mid_.size()) return v;
        const QStringList f = ПоляMID(mid_[строка], delimiter_);
        const auto field = [&](int k) { return k >= 1 && k <= f.size() ? f[k - 1] : QString(); };
        v.имя = безКавычек(field(columns_.имя), false);
        v.контур = безКавычек(field(columns_.контур), false);
        v.примечание = безКавычек(field(columns_.примечание), true);
        return v;
    }
    void начатьКонтур() {
        ТочкиИзФайла& out = in_.итог;
        const int next = int(out.точки.size());
        if (out.контуры.empty() || out.контуры.back() != next) out.контуры.push_back(next);
    }
    void добавить(double x, double y, const QString& name, const Значения& v, bool fixed, double radius = 0) {
        in_.добавить(x, y, name, radius, v.контур, v.примечание, fixed);
    }
    // The figure closes on its first point: none of its points is an open one.
    bool замкнуть(double x, double y) {
        ТочкиИмпорта& p = in_.итог.точки;
        if (in_.итог.контуры.empty()) return false;
        const size_t first = size_t(in_.итог.контуры.back());
        if (first >= p.size()) return true; // the figure's only point
        if (p[first].X != x || p[first].Y != y) return false;
        for (size_t i = first; i < p.size(); ++i)
            p[i].КонтурЗакреплен = false;
        return true;
    }

    // The kind of a line of the data section: a damaged keyword where an
    // object takes lines is one of its lines that is no number.
    Объект вид(QStringView line) const {
        const Объект kind = видОбъекта(line);
        return kind == Объект::Искажен && (header_ || pointsLeft_ > 0 || plineLeft_ > 0) ? Объект::Нет : kind;
    }
    // A line that begins an object: the next MID row is its own, but for a
    // part of a COLLECTION, which shares the collection's.
    void новыйОбъект(QStringView line, Объект kind) {
        header_ = multi_ = false;
        sectionsLeft_ = pointsLeft_ = plineLeft_ = 0;
        const bool part =
            partsLeft_ > 0 && (kind == Объект::Region || kind == Объект::Pline || kind == Объект::Multipoint);
        if (part) {
            --partsLeft_;
            return;
        }
        ++строка;
        partsLeft_ = 0;
        if (kind == Объект::Collection) {
            const Элементы e = элементы(line);
            partsLeft_ = e.size() == 2 ? счет(e[1]).value_or(0) : 0;
        }
    }
    int объектов() const { return строка + 1; }

    void фигуры(QStringView line, Объект kind, const Значения& v) {
        if (kind != Объект::Нет) {
            объект(line, kind, v);
            return;
        }
        // A line of a REGION, a PLINE MULTIPLE or a PLINE.
        if (header_) {
            const std::optional<int> count = счет(line);
            if (!count) { // the rest of the object is not read
                ++in_.итог.пропущеноОбъектов;
                header_ = multi_ = false;
                sectionsLeft_ = 0;
                return;
            }
            pointsLeft_ = *count;
            --sectionsLeft_;
            header_ = pointsLeft_ == 0 && sectionsLeft_ > 0;
            начатьКонтур();
        } else if (pointsLeft_ > 0) {
            double x, y;
            if (вершина(line, 0, x, y)) {
                bool fixed = false;
                if (multi_) fixed = !(pointsLeft_ == 1 && замкнуть(x, y));
                добавить(x, y, QString(), v, fixed);
            }
            if (--pointsLeft_ == 0) {
                if (sectionsLeft_ > 0)
                    header_ = true;
                else
                    multi_ = false;
            }
        } else if (plineLeft_ > 0) {
            double x, y;
            if (вершина(line, 0, x, y)) {
                const bool fixed = !(plineLeft_ == 1 && замкнуть(x, y));
                добавить(x, y, QString(), v, fixed);
            }
            --plineLeft_;
        }
    }

    // The place a line gives from its item `from` on: its north and east,
    // both numbers as a whole and nothing after them; else the line is
    // counted as skipped.
    bool вершина(QStringView line, qsizetype from, double& x, double& y) {
        double xy[2];
        if (!числа(элементы(line), from, {2}, xy)) {
            ++in_.итог.пропущено;
            return false;
        }
        x = xy[1];
        y = xy[0];
        return true;
    }

    void точка(QStringView line, const Значения& v, bool skipVertices) {
        double x, y;
        if (!вершина(line, 1, x, y)) return;
        ТочкиИмпорта& points = in_.итог.точки;
        // The points at this place, by an index of places made at the first
        // point object and kept as point objects add to the list.
        if (!местаСобраны_) {
            for (size_t i = 0; i < points.size(); ++i)
                учестьМесто(i, points[i].X, points[i].Y);
            местаСобраны_ = true;
        }
        bool coincided = false;
        const auto here = место(x, y);
        const std::vector<size_t> same = here ? места_.value(*here) : std::vector<size_t>{};
        for (const size_t i : same) {
            ТочкаИмпорта& p = points[i];
            coincided = true;
            if (!v.примечание.isEmpty() && skipVertices) {
                QString& note = in_.итог.своиДанные(i).Примечание;
                note = note.isEmpty() ? v.примечание : note + QStringLiteral("; ") + v.примечание;
            }
            if (v.имя.isEmpty()) continue;
            QString name = v.имя;
            if (in_.одинНомер && in_.каталог) {
                const auto it = именаКаталога().constFind(*here);
                if (it != именаКаталога().cend()) name = (*in_.каталог)[size_t(*it)].Имя;
            }
            p.Имя = name;
            if (in_.каталог) {
                in_.каталог->push_back(ЗаписьКаталога(p.X, p.Y, name));
                if (каталогСобран_) учестьИмя(in_.каталог->size() - 1);
            }
        }
        if (skipVertices && coincided) return;
        начатьКонтур();
        const size_t before = points.size();
        добавить(x, y, v.имя, v, true);
        for (size_t i = before; i < points.size(); ++i)
            учестьМесто(i, points[i].X, points[i].Y);
    }

  private:
    // The line that begins a figure.
    void объект(QStringView line, Объект kind, const Значения& v) {
        const Элементы e = элементы(line);
        ТочкиИзФайла& out = in_.итог;
        double n[5];
        switch (kind) {
        case Объект::Искажен:
            ++out.пропущеноОбъектов;
            break;
        case Объект::Region:
        case Объект::Pline: {
            const bool region = kind == Объект::Region;
            const bool multiple =
                !region && e.size() >= 2 && e[1].compare(u"MULTIPLE", Qt::CaseInsensitive) == 0;
            // REGION n; PLINE MULTIPLE n; a PLINE alone has its count on the next line.
            std::optional<int> count = 1;
            if (region || multiple) {
                const qsizetype at = multiple ? 2 : 1;
                if (e.size() > at + 1)
                    count.reset();
                else if (e.size() == at + 1)
                    count = счет(e[at]);
            } else if (e.size() == 2) {
                count = счет(e[1]);
                if (count) {
                    начатьКонтур();
                    plineLeft_ = *count;
                    break;
                }
            } else if (e.size() > 2) {
                count.reset();
            }
            if (!count) {
                ++out.пропущеноОбъектов;
                break;
            }
            multi_ = !region;
            sectionsLeft_ = *count == 0 ? 1 : *count;
            header_ = true;
            break;
        }
        case Объект::Line:
            if (!числа(e, 1, {4}, n)) {
                ++out.пропущено;
                break;
            }
            начатьКонтур();
            добавить(n[1], n[0], QString(), v, true);
            добавить(n[3], n[2], QString(), v, true);
            break;
        case Объект::Ellipse: {
            if (!числа(e, 1, {4}, n)) {
                ++out.пропущено;
                break;
            }
            начатьКонтур();
            const double x = (n[1] + n[3]) / 2, y = (n[0] + n[2]) / 2;
            const double rx = ЗначениеЧисла(ОкруглитьДесятичное(std::abs(n[1] - x), 2));
            const double ry = ЗначениеЧисла(ОкруглитьДесятичное(std::abs(n[0] - y), 2));
            добавить(x, y, v.имя, v, true, std::max(rx, ry));
            break;
        }
        case Объект::Rect: {
            // A ROUNDRECT may give the diameter of its corners after them.
            if (!числа(e, 1, {4, 5}, n)) {
                ++out.пропущено;
                break;
            }
            начатьКонтур();
            const double x1 = n[1], y1 = n[0], x2 = n[3], y2 = n[2];
            for (const auto& [x, y] : {std::pair{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}})
                добавить(x, y, QString(), v, true);
            break;
        }
        default:
            break;
        }
    }

    // A place with a NaN has no key, as it equals no other.
    using Место = КлючМеста;
    static std::optional<Место> место(double x, double y) {
        if (std::isnan(x) || std::isnan(y)) return std::nullopt;
        return ключМеста(x, y);
    }
    void учестьМесто(size_t i, double x, double y) {
        if (const auto key = место(x, y)) места_[*key].push_back(i);
    }
    // The first catalogue entry with a name at each place.
    const QHash<Место, qsizetype>& именаКаталога() {
        if (!каталогСобран_) {
            for (size_t i = 0; i < in_.каталог->size(); ++i)
                учестьИмя(i);
            каталогСобран_ = true;
        }
        return именаКаталога_;
    }
    void учестьИмя(size_t i) {
        const ТочкаЧертежа& c = (*in_.каталог)[i];
        if (c.Имя.isEmpty()) return;
        if (const auto key = место(c.X, c.Y); key && !именаКаталога_.contains(*key))
            именаКаталога_.insert(*key, qsizetype(i));
    }
    QHash<Место, std::vector<size_t>> места_;
    bool местаСобраны_ = false;
    QHash<Место, qsizetype> именаКаталога_;
    bool каталогСобран_ = false;

    const QStringList& mid_;
    QString delimiter_;
    СтолбцыMID columns_;
    ПриемТочек& in_;
    int cachedRow_ = -2;
    Значения cached_;
    bool multi_ = false, header_ = false;
    int sectionsLeft_ = 0, pointsLeft_ = 0, plineLeft_ = 0, partsLeft_ = 0;
};

} // namespace

QStringList ПоляMID(const QString& row, const QString& delimiter) {
    if (delimiter.isEmpty()) return {row};
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < row.size(); ++i) {
        const QChar c = row[i];
        if (c == u'"') quoted = !quoted;
        if (!quoted && QStringView(row).mid(i).startsWith(delimiter)) {
            fields << field;
            field.clear();
            i += delimiter.size() - 1;
            continue;
        }
        field += c;
    }
    fields << field;
    return fields;
}

void ЧитатьMIF(const QString& mifText, const QStringList& midRows, const СтолбцыMID& columns,
               bool skipVertices, ПриемТочек& приём) {
    const QString delimiter = РазделительMID(mifText);
    ЧтениеMIF r(midRows, delimiter, columns, приём);
    ТочкиИзФайла& out = приём.итог;
    const size_t pointsBefore = out.точки.size();
    out.точки.reserve(out.точки.size() + size_t(mifText.count(u'\n') + 1));
    // The figures first; the point objects, with their rows, after every figure.
    std::vector<std::pair<QStringView, int>> pointObjects;
    bool data = false;
    ДляСтрокТекста(mifText, [&](QStringView raw) {
        const QStringView line = raw.trimmed();
        if (!data) {
            data = первоеСлово(line).compare(u"DATA", Qt::CaseInsensitive) == 0;
            return;
        }
        const Объект kind = r.вид(line);
        if (kind != Объект::Нет) r.новыйОбъект(line, kind);
        if (kind == Объект::Point)
            pointObjects.emplace_back(line, r.строка);
        else
            r.фигуры(line, kind, r.значения());
    });
    // Each object takes the MID row of its place: when the counts differ no
    // row is known to be its object's.
    const bool midTaken = columns.имя > 0 || columns.контур > 0 || columns.примечание > 0;
    qsizetype rows = midRows.size();
    while (rows > 0 && midRows[rows - 1].trimmed().isEmpty())
        --rows;
    if (midTaken && !midRows.isEmpty() && rows != r.объектов()) {
        приём.убратьС(pointsBefore);
        out.отказ = true;
        out.сообщение =
            QStringLiteral("Число объектов в файле MIF (%1) не равно числу строк в файле MID (%2): "
                           "данные MID нельзя сопоставить с объектами. Импорт не выполнен.")
                .arg(r.объектов())
                .arg(rows);
        return;
    }
    for (const auto& [line, row] : pointObjects) {
        r.строка = row;
        r.точка(line, r.значения(), skipVertices);
    }
}
