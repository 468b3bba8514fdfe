// The objects of a MIF data section as contours of points. Every loop runs
// over the lines there are: counts read from the file only say how many of
// the following lines belong to an object. An object whose lines are not as
// many as its counts say is damaged: its points are taken back and it is
// counted, so no point of it is read from a line of another. A line that
// belongs to no object is an object whose keyword is damaged, with its MID
// row, so the objects after it keep their own.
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

// What a trimmed line of the data section is by its first character or
// word. Предложение: a clause, known by its word or by its shape, however its
// word is spelt (видПредложения). Данные: it begins as numbers (counts,
// coordinates) or a TEXT's string do; one shaped as a clause is a clause too,
// its word begun with a digit or a quote (ЧтениеMIF::строкаДанных). Искажен:
// a line that starts no known object nor clause and is not shaped as one.
// Whether either belongs to the object before it is decided by its items
// (ЧтениеMIF::своя); one that does not is an object whose keyword is damaged,
// with its MID row as every object has.
enum class Объект {
    Пусто,
    Данные,
    Предложение,
    None,
    Region,
    Pline,
    Line,
    Ellipse,
    Rect,
    Roundrect,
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

// Whether a trimmed line is shaped as a clause: it ends in its argument
// list, a ")" closing the line after a "(", as "Pen (1,2,0)" does however its
// word is spelt ("0Pen", "\"Pen\"", "B ush"), and it begins with no number. So
// a "(" among numbers or inside a word makes no clause, as no vertex, count
// or object line ends in a bracket; nor does a string, whatever it holds
// ("ООО ""Кадастр"" (филиал)"): its line ends with its closing quote.
bool видПредложения(QStringView line) {
    double v;
    return line.endsWith(u')') && line.contains(u'(') && !ЧислоБезПробелов(первоеСлово(line), v);
}

// Whether a trimmed line is a string alone: a double quote, then all up to
// its closing quote, which ends the line; a doubled quote inside is one quote
// of the string.
bool строкаЦеликом(QStringView line) {
    if (line.size() < 2 || line.front() != u'"') return false;
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (line[i] != u'"') continue;
        if (i + 1 < line.size() && line[i + 1] == u'"')
            ++i;
        else
            return i + 1 == line.size();
    }
    return false;
}

Объект видОбъекта(QStringView line) {
    if (line.isEmpty()) return Объект::Пусто;
    const QChar c = line.front();
    if (ЭтоЦифра(c) || c == u'-' || c == u'+' || c == u'.' || c == u',' || c == u'"') return Объект::Данные;
    const QStringView word = первоеСлово(line);
    const auto is = [&](QStringView w) { return word.compare(w, Qt::CaseInsensitive) == 0; };
    if (is(u"NONE")) return Объект::None;
    if (is(u"REGION")) return Объект::Region;
    if (is(u"PLINE")) return Объект::Pline;
    if (is(u"LINE")) return Объект::Line;
    if (is(u"ELLIPSE")) return Объект::Ellipse;
    if (is(u"RECT")) return Объект::Rect;
    if (is(u"ROUNDRECT")) return Объект::Roundrect;
    if (is(u"ARC")) return Объект::Arc;
    if (is(u"POINT")) return Объект::Point;
    if (is(u"TEXT")) return Объект::Text;
    if (is(u"MULTIPOINT")) return Объект::Multipoint;
    if (is(u"COLLECTION")) return Объект::Collection;
    // The clauses that follow an object's lines.
    for (const QStringView clause : {u"PEN", u"BRUSH", u"SYMBOL", u"SMOOTH", u"CENTER", u"FONT", u"SPACING",
                                     u"JUSTIFY", u"ANGLE", u"LABEL"})
        if (is(clause)) return Объект::Предложение;
    if (видПредложения(line)) return Объект::Предложение; // a clause, however its word is spelt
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
// the point, no blank inside); false when an item is none or their count is
// not one of `counts`.
bool числа(const Элементы& e, qsizetype from, std::initializer_list<qsizetype> counts, double* out) {
    if (std::find(counts.begin(), counts.end(), e.size() - from) == counts.end()) return false;
    for (qsizetype i = from; i < e.size(); ++i)
        if (!ЧислоБезПробелов(e[i], out[i - from])) return false;
    return true;
}
bool число(QStringView item) {
    double v;
    return ЧислоБезПробелов(item, v);
}

// A count of the file: a whole number, 0 or more, as the only item of the
// text; a count past what an int holds is the most it holds (the loops run
// over the lines there are).
std::optional<int> счет(QStringView text) {
    double v = 0;
    if (text.isEmpty() || !ЧислоБезПробелов(text, v) || v < 0 || v != std::floor(v)) return std::nullopt;
    return int(std::min(v, 1'000'000'000.0));
}

// The value of a MID field: a field in double quotes loses them, and a quote
// doubled inside it is one. Of a field not quoted at both ends, one quote
// goes from its start and one from its end, and a lone quote is nothing. A
// note of two quotes alone stays as it is.
QString безКавычек(QString v, bool note) {
    if (note && v == u"\"\"") return v;
    if (v.size() > 1 && v.startsWith(u'"') && v.endsWith(u'"')) {
        v.chop(1);
        v.remove(0, 1);
        if (v.contains(u'"')) v.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return v;
    }
    if (v.size() > 1 && v.startsWith(u'"')) v.remove(0, 1);
    if (v.size() > 1 && v.endsWith(u'"')) v.chop(1);
    if (v == u"\"") v.clear();
    return v;
}

// The fields of a MID row handed to f as views: split at the delimiter
// outside double quotes.
template <class F> void поляMID(QStringView row, QStringView delimiter, F&& f) {
    if (delimiter.isEmpty()) {
        f(row);
        return;
    }
    bool quoted = false;
    qsizetype from = 0;
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (row[i] == u'"') quoted = !quoted;
        if (quoted || row[i] != delimiter.front() || !row.sliced(i).startsWith(delimiter)) continue;
        f(row.sliced(from, i - from));
        i += delimiter.size() - 1;
        from = i + 1;
    }
    f(row.sliced(std::min(from, row.size())));
}

struct Значения {
    QString имя, контур, примечание;
};

// A POINT object: read after every figure, with its MID row.
struct ОбъектТочка {
    QStringView строка;
    int строкаMID;
};

class ЧтениеMIF {
  public:
    ЧтениеMIF(const QStringList& mid, const QString& delimiter, const СтолбцыMID& columns, ПриемТочек& in)
        : mid_(mid), delimiter_(delimiter), columns_(columns), in_(in) {}

    int строка = -1; // the MID row of the current object
    std::vector<ОбъектТочка> точки;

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
    int объектов() const { return строка + 1; }

    // A line of the data section, trimmed.
    void строкаДанных(QStringView line) {
        Объект kind = видОбъекта(line);
        if (kind == Объект::Пусто) return;
        if (kind == Объект::Данные || kind == Объект::Искажен) {
            const Элементы e = элементы(line);
            // A clause may begin as numbers or a string do: its shape tells it.
            if (kind == Объект::Данные && видПредложения(line)) {
                kind = Объект::Предложение;
            } else if (своя(line, e)) {
                данные(line, e);
                return;
            } else {
                kind = Объект::Искажен;
            }
        }
        // A keyword or a clause: the lines of the object end here, and no
        // line of it is expected after a clause.
        конецСтрок();
        if (kind != Объект::Предложение) новыйОбъект(line, kind);
    }
    // Where the lines of the current object end: at a keyword, a clause or
    // the end of the text.
    void конецСтрок() {
        if (нужныСтроки()) повредить();
        textString_ = false;
        follow_ = 0;
    }

    void точка(const ОбъектТочка& object, const Значения& v, bool skipVertices) {
        double x, y;
        if (!вершина(элементы(object.строка), 1, x, y)) return;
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
    // Lines the current object takes by its counts.
    bool нужныСтроки() const { return header_ || pointsLeft_ > 0 || plineLeft_ > 0 || multipointLeft_ > 0; }

    void сбросить() {
        header_ = multi_ = textString_ = false;
        sectionsLeft_ = pointsLeft_ = plineLeft_ = multipointLeft_ = 0;
        follow_ = 0;
    }

    // Whether a line that is no keyword nor clause is a line of the current
    // object. Where the object still takes a line, it is one whose first item
    // is a number or whose items are as many as that line has (a vertex or a
    // count that is no number). Else it is a line that may follow the object
    // (a TEXT's string, whatever the line awaiting it holds, and box, a
    // ROUNDRECT's corner, an ARC's angles), or a line the object may have
    // beyond its counts, which damages it: one of numbers as many as a line
    // of its kind has, or a string alone after a TEXT.
    // A line of none of these begins an object whose keyword is damaged; the
    // lines of numbers and strings after such an object are its own.
    bool своя(QStringView line, const Элементы& e) const {
        if (нужныСтроки()) return e.size() == (header_ ? 1 : 2) || число(e[0]);
        if (!current_) return false;
        if (textString_ || (follow_ > 0 && e.size() == follow_)) return true;
        if (строкаЦеликом(line)) return kind_ == Объект::Text || kind_ == Объект::Искажен;
        if (!число(e[0])) return false;
        switch (kind_) {
        case Объект::Region:
        case Объект::Pline:
            return e.size() <= 2; // a count or a vertex
        case Объект::Multipoint:
        case Объект::Arc:
            return e.size() == 2; // a point; the angles
        case Объект::Roundrect:
            return e.size() == 1; // the corners' diameter
        case Объект::Text:
            return e.size() == 4; // the box
        case Объект::Искажен:
            return true;
        default:
            return false;
        }
    }

    // The current object does not match its lines: what it gave is taken
    // back, and it is counted once, for the lines of it counted before too.
    void повредить() {
        ТочкиИзФайла& out = in_.итог;
        сбросить();
        if (damaged_) return;
        damaged_ = true;
        ++out.пропущеноОбъектов;
        out.пропущено = skippedBefore_;
        in_.убратьС(first_);
        if (kind_ == Объект::Multipoint) --out.пропущеноМультиточек;
    }

    // A line that begins an object: the next MID row is its own, but for a
    // part of a COLLECTION, which shares the collection's.
    void новыйОбъект(QStringView line, Объект kind) {
        const bool part = partsLeft_ > 0 && (kind == Объект::Region || kind == Объект::Pline ||
                                             kind == Объект::Multipoint || kind == Объект::Искажен);
        if (part) {
            --partsLeft_;
        } else {
            ++строка;
            partsLeft_ = 0;
        }
        current_ = true;
        damaged_ = false;
        kind_ = kind;
        first_ = in_.итог.точки.size();
        skippedBefore_ = in_.итог.пропущено;
        объект(line, kind);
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

    // A line that belongs to the current object: a count, a vertex, a point
    // of a MULTIPOINT, or what follows the line of a TEXT, ARC or ROUNDRECT.
    // Any other damages it.
    void данные(QStringView line, const Элементы& e) {
        if (header_) {
            const std::optional<int> count = счет(line);
            if (!count) {
                повредить();
                return;
            }
            pointsLeft_ = *count;
            --sectionsLeft_;
            header_ = pointsLeft_ == 0 && sectionsLeft_ > 0;
            начатьКонтур();
        } else if (pointsLeft_ > 0) {
            double x, y;
            if (вершина(e, 0, x, y)) {
                bool fixed = false;
                if (multi_) fixed = !(pointsLeft_ == 1 && замкнуть(x, y));
                добавить(x, y, QString(), значения(), fixed);
            }
            if (--pointsLeft_ == 0) {
                if (sectionsLeft_ > 0)
                    header_ = true;
                else
                    multi_ = false;
            }
        } else if (plineLeft_ > 0) {
            double x, y;
            if (вершина(e, 0, x, y)) {
                const bool fixed = !(plineLeft_ == 1 && замкнуть(x, y));
                добавить(x, y, QString(), значения(), fixed);
            }
            --plineLeft_;
        } else if (multipointLeft_ > 0) {
            --multipointLeft_;
        } else if (textString_ && line.front() == u'"') {
            textString_ = false;
        } else if (follow_ > 0 && e.size() == follow_) {
            textString_ = false;
            follow_ = 0;
        } else {
            повредить();
        }
    }

    // The place a line gives from its item `from` on: its north and east,
    // both numbers as a whole and nothing after them; else the line is
    // counted as skipped.
    bool вершина(const Элементы& e, qsizetype from, double& x, double& y) {
        double xy[2];
        if (!числа(e, from, {2}, xy)) {
            ++in_.итог.пропущено;
            return false;
        }
        x = xy[1];
        y = xy[0];
        return true;
    }

    // The line that begins an object.
    void объект(QStringView line, Объект kind) {
        const Элементы e = элементы(line);
        ТочкиИзФайла& out = in_.итог;
        double n[5];
        switch (kind) {
        case Объект::Искажен:
            повредить();
            break;
        case Объект::None:
            if (e.size() != 1) повредить();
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
                повредить();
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
            добавить(n[1], n[0], QString(), значения(), true);
            добавить(n[3], n[2], QString(), значения(), true);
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
            добавить(x, y, значения().имя, значения(), true, std::max(rx, ry));
            break;
        }
        case Объект::Rect:
        case Объект::Roundrect: {
            // A ROUNDRECT gives the diameter of its corners after them, or on the next line.
            if (kind == Объект::Roundrect && e.size() == 5) follow_ = 1;
            if (!числа(e, 1, {kind == Объект::Roundrect ? 5 : 4, 4}, n)) {
                ++out.пропущено;
                break;
            }
            начатьКонтур();
            const double x1 = n[1], y1 = n[0], x2 = n[3], y2 = n[2];
            for (const auto& [x, y] : {std::pair{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}})
                добавить(x, y, QString(), значения(), true);
            break;
        }
        case Объект::Arc:
            // Its angles follow on the next line when they are not on its own.
            if (e.size() == 5) follow_ = 2;
            break;
        case Объект::Text: {
            // TEXT "string" or TEXT with the string on the next line; then its box.
            const QStringView rest = line.sliced(e[0].size()).trimmed();
            if (!rest.isEmpty() && rest.front() != u'"') {
                повредить();
                break;
            }
            textString_ = rest.isEmpty();
            follow_ = 4;
            break;
        }
        case Объект::Multipoint:
        case Объект::Collection: {
            // MULTIPOINT n and its n points; COLLECTION n and its n parts.
            const std::optional<int> count = e.size() == 2 ? счет(e[1]) : std::nullopt;
            if (!count) {
                повредить();
            } else if (kind == Объект::Collection) {
                partsLeft_ = *count;
            } else {
                ++out.пропущеноМультиточек;
                multipointLeft_ = *count;
            }
            break;
        }
        case Объект::Point:
            точки.push_back({line, строка});
            break;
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
    // The lines the current object still takes.
    bool multi_ = false, header_ = false;
    int sectionsLeft_ = 0, pointsLeft_ = 0, plineLeft_ = 0, partsLeft_ = 0, multipointLeft_ = 0;
    bool textString_ = false; // a TEXT's string may stand on the next line
    qsizetype follow_ = 0;    // the items of a line that may follow (a TEXT's box, an ARC's angles…)
    // The current object (or run of lines of no object): its kind, where its
    // points and skipped lines begin, whether it is damaged.
    bool current_ = false, damaged_ = false;
    Объект kind_ = Объект::Пусто;
    size_t first_ = 0;
    int skippedBefore_ = 0;
};

} // namespace

QStringList ПоляMID(const QString& row, const QString& delimiter) {
    QStringList fields;
    поляMID(row, delimiter, [&](QStringView field) { fields << field.toString(); });
    return fields;
}

qsizetype ЧислоПолейMID(QStringView row, QStringView delimiter) {
    qsizetype fields = 0;
    поляMID(row, delimiter, [&](QStringView) { ++fields; });
    return fields;
}

void ЧитатьMIF(const QString& mifText, const QStringList& midRows, const СтолбцыMID& columns,
               bool skipVertices, ПриемТочек& приём) {
    const ЗаголовокMIF header = ЗаголовокФайлаMIF(mifText);
    ЧтениеMIF r(midRows, header.разделитель, columns, приём);
    ТочкиИзФайла& out = приём.итог;
    const size_t pointsBefore = out.точки.size();
    out.точки.reserve(out.точки.size() + size_t(mifText.count(u'\n') + 1));
    // The figures first; the point objects, with their rows, after every figure.
    if (header.данные >= 0) {
        ДляСтрокТекста(QStringView(mifText).sliced(header.данные),
                       [&](QStringView line) { r.строкаДанных(line.trimmed()); });
        r.конецСтрок();
    }
    // Each object takes the MID row of its place: when the counts differ no
    // row is known to be its object's. Blank rows at the end are rows where
    // objects need them.
    const bool midTaken = columns.имя > 0 || columns.контур > 0 || columns.примечание > 0;
    if (midTaken && !midRows.isEmpty()) {
        const qsizetype filled = СтрокMIDБезПустыхВКонце(midRows), objects = r.объектов();
        QString why;
        if (objects < filled || objects > midRows.size())
            why = QStringLiteral("Число объектов в файле MIF (%1) не равно числу строк в файле MID (%2): "
                                 "данные MID нельзя сопоставить с объектами. Импорт не выполнен.")
                      .arg(objects)
                      .arg(objects < filled ? filled : midRows.size());
        else
            why = НесовпадениеПолейMID(header, midRows, objects);
        if (!why.isEmpty()) {
            приём.убратьС(pointsBefore);
            out.отказ = true;
            out.сообщение = why;
            return;
        }
    }
    // The point objects read the names the figures' points take.
    приём.назвать();
    for (const ОбъектТочка& object : r.точки) {
        r.строка = object.строкаMID;
        r.точка(object, r.значения(), skipVertices);
        приём.назвать();
    }
}
