// The objects of a MIF data section as contours of points. Every loop runs
// over the lines there are: counts read from the file only say how many of
// the following lines belong to an object.
#include "core/Text.h"
#include "drawing/PointCatalogue.h"
#include "import/coordinates/CoordinateReaders.h"
#include "import/coordinates/MifColumns.h"

#include <QHash>
#include <QVarLengthArray>
#include <cmath>
#include <optional>
#include <vector>

namespace {

enum class Объект { Нет, Region, Pline, Line, Ellipse, Rect, Arc, Point };

bool начало(QStringView line, QStringView word) {
    return line.startsWith(word, Qt::CaseInsensitive);
}

Объект видОбъекта(QStringView line) {
    if (line.isEmpty() || !line.front().isLetter()) return Объект::Нет;
    if (начало(line, u"REGION")) return Объект::Region;
    if (начало(line, u"PLINE")) return Объект::Pline;
    if (начало(line, u"LINE")) return Объект::Line;
    if (начало(line, u"ELLIPSE")) return Объект::Ellipse;
    if (начало(line, u"RECT") || начало(line, u"ROUNDRECT")) return Объект::Rect;
    if (начало(line, u"ARC")) return Объект::Arc;
    if (начало(line, u"POINT")) return Объект::Point;
    return Объект::Нет;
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
double элемент(const Элементы& e, int i) {
    return i < e.size() ? ЧислоСЗапятой(e[i]) : 0.0;
}

// A count of the file: whole, within what an int holds.
int счет(double value) {
    return int(ЦелоеОграниченное(value, 0, 1'000'000'000));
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

    void фигуры(QStringView line, Объект kind, const Значения& v) {
        // Sections of a REGION or PLINE MULTIPLE.
        if (kind == Объект::Region) {
            multi_ = false;
            заголовок(line, true);
        } else if (header_) {
            pointsLeft_ = счет(ЗначениеЧисла(line));
            header_ = false;
            --sectionsLeft_;
            начатьКонтур();
        } else if (pointsLeft_ > 0) {
            const Элементы e = элементы(line);
            const double x = элемент(e, 1), y = элемент(e, 0);
            bool fixed = false;
            if (multi_) fixed = !(pointsLeft_ == 1 && замкнуть(x, y));
            добавить(x, y, QString(), v, fixed);
            if (--pointsLeft_ == 0) {
                if (sectionsLeft_ > 0)
                    header_ = true;
                else
                    multi_ = false;
            }
        }
        // A single PLINE.
        if (kind == Объект::Pline && !multi_) {
            if (line.contains(u"MULTIPLE", Qt::CaseInsensitive)) {
                multi_ = true;
                заголовок(line, false);
            } else {
                начатьКонтур();
                plineLeft_ = счет(ЗначениеЧисла(line.mid(5)));
            }
        } else if (plineLeft_ > 0) {
            const Элементы e = элементы(line);
            const double x = элемент(e, 1), y = элемент(e, 0);
            const bool fixed = !(plineLeft_ == 1 && замкнуть(x, y));
            добавить(x, y, QString(), v, fixed);
            --plineLeft_;
        }
        if (kind != Объект::Line && kind != Объект::Ellipse && kind != Объект::Rect) return;
        const Элементы e = элементы(line);
        if (kind == Объект::Line) {
            начатьКонтур();
            добавить(элемент(e, 2), элемент(e, 1), QString(), v, true);
            добавить(элемент(e, 4), элемент(e, 3), QString(), v, true);
        } else if (kind == Объект::Ellipse) {
            начатьКонтур();
            const double x = (элемент(e, 2) + элемент(e, 4)) / 2, y = (элемент(e, 1) + элемент(e, 3)) / 2;
            const double rx = ЗначениеЧисла(ОкруглитьДесятичное(std::abs(элемент(e, 2) - x), 2));
            const double ry = ЗначениеЧисла(ОкруглитьДесятичное(std::abs(элемент(e, 1) - y), 2));
            добавить(x, y, v.имя, v, true, std::max(rx, ry));
        } else if (kind == Объект::Rect) {
            начатьКонтур();
            const double x1 = элемент(e, 2), y1 = элемент(e, 1), x2 = элемент(e, 4), y2 = элемент(e, 3);
            for (const auto& [x, y] : {std::pair{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}})
                добавить(x, y, QString(), v, true);
        }
    }

    void точка(QStringView line, const Значения& v, bool skipVertices) {
        const Элементы e = элементы(line);
        const double x = элемент(e, 2), y = элемент(e, 1);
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
    void заголовок(QStringView line, bool region) {
        int count = 1;
        if (!region)
            count = счет(ЧислоИзЦифр(line.toString()));
        else if (line.size() > 6)
            count = счет(ЗначениеЧисла(QStringLiteral("0") + line.mid(6).trimmed().toString()));
        sectionsLeft_ = count == 0 ? 1 : count;
        header_ = true;
        pointsLeft_ = 0;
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
    int sectionsLeft_ = 0, pointsLeft_ = 0, plineLeft_ = 0;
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
    приём.итог.точки.reserve(приём.итог.точки.size() + size_t(mifText.count(u'\n') + 1));
    // The point objects come after every figure: a second pass when there are any.
    bool points = false;
    for (int pass = 0; pass < 1 + int(points); ++pass) {
        r.строка = -1;
        bool data = false;
        ДляСтрокТекста(mifText, [&](QStringView raw) {
            const QStringView line = raw.trimmed();
            if (!data) {
                if (!начало(line, u"DATA")) return;
                data = true;
            }
            const Объект kind = видОбъекта(line);
            if (kind != Объект::Нет) ++r.строка;
            if (kind == Объект::Point) points = true;
            if (pass == 0)
                r.фигуры(line, kind, r.значения());
            else if (kind == Объект::Point)
                r.точка(line, r.значения(), skipVertices);
        });
    }
}
