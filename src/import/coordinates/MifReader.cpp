// The objects of a MIF data section as contours of points. Every loop runs
// over the lines there are: counts read from the file only say how many of
// the following lines belong to an object.
#include "core/Text.h"
#include "import/coordinates/CoordinateReaders.h"
#include "import/coordinates/MifColumns.h"

#include <cmath>

namespace {

enum class Объект { Нет, Region, Pline, Line, Ellipse, Rect, Arc, Point };

Объект видОбъекта(const QString& upper) {
    if (upper.startsWith(u"REGION")) return Объект::Region;
    if (upper.startsWith(u"PLINE")) return Объект::Pline;
    if (upper.startsWith(u"LINE")) return Объект::Line;
    if (upper.startsWith(u"ELLIPSE")) return Объект::Ellipse;
    if (upper.startsWith(u"RECT") || upper.startsWith(u"ROUNDRECT")) return Объект::Rect;
    if (upper.startsWith(u"ARC")) return Объект::Arc;
    if (upper.startsWith(u"POINT")) return Объект::Point;
    return Объект::Нет;
}

QString безЛишнихПробелов(QString text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!(c == u' ' && out.endsWith(u' '))) out += c;
    return out;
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

    Значения значения() {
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
    static QStringList элементы(QString line) {
        return безЛишнихПробелов(line.replace(u',', u'.')).split(u' ');
    }
    static double элемент(const QStringList& e, int i) { return i < e.size() ? ЗначениеЧисла(e[i]) : 0.0; }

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
        СписокТочек& p = in_.итог.точки;
        if (in_.итог.контуры.empty()) return false;
        const size_t first = size_t(in_.итог.контуры.back());
        if (first >= p.size()) return true; // the figure's only point
        if (p[first].X != x || p[first].Y != y) return false;
        for (size_t i = first; i < p.size(); ++i)
            p[i].КонтурЗакреплен = false;
        return true;
    }

    void фигуры(const QString& line, Объект kind, const Значения& v) {
        const QString upper = line.toUpper();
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
            const QStringList e = элементы(line);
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
            if (upper.contains(u"MULTIPLE")) {
                multi_ = true;
                заголовок(line, false);
            } else {
                начатьКонтур();
                plineLeft_ = счет(ЗначениеЧисла(line.mid(5)));
            }
        } else if (plineLeft_ > 0) {
            const QStringList e = элементы(line);
            const double x = элемент(e, 1), y = элемент(e, 0);
            const bool fixed = !(plineLeft_ == 1 && замкнуть(x, y));
            добавить(x, y, QString(), v, fixed);
            --plineLeft_;
        }
        const QStringList e = элементы(line);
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

    void точка(const QString& line, const Значения& v, bool skipVertices) {
        const QStringList e = элементы(line);
        const double x = элемент(e, 2), y = элемент(e, 1);
        СписокТочек& points = in_.итог.точки;
        const size_t before = points.size();
        bool coincided = false;
        for (size_t i = 0; i < before; ++i) {
            ТочкаЧертежа& p = points[i];
            if (p.X != x || p.Y != y) continue;
            coincided = true;
            if (!v.примечание.isEmpty() && skipVertices)
                p.Примечание = p.Примечание.isEmpty() ? v.примечание
                                                      : p.Примечание + QStringLiteral("; ") + v.примечание;
            if (v.имя.isEmpty()) continue;
            QString name = v.имя;
            if (in_.одинНомер && in_.каталог)
                for (const ТочкаЧертежа& c : *in_.каталог)
                    if (!c.Имя.isEmpty() && c.X == p.X && c.Y == p.Y) {
                        name = c.Имя;
                        break;
                    }
            p.Имя = name;
            if (in_.каталог) {
                ТочкаЧертежа entry;
                entry.X = p.X;
                entry.Y = p.Y;
                entry.Имя = name;
                in_.каталог->push_back(std::move(entry));
            }
        }
        if (skipVertices && coincided) return;
        начатьКонтур();
        добавить(x, y, v.имя, v, true);
    }

  private:
    void заголовок(const QString& line, bool region) {
        int count = 1;
        if (!region)
            count = счет(ЧислоИзЦифр(line));
        else if (line.size() > 6)
            count = счет(ЗначениеЧисла(QStringLiteral("0") + line.mid(6).trimmed()));
        sectionsLeft_ = count == 0 ? 1 : count;
        header_ = true;
        pointsLeft_ = 0;
    }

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
    QString plain = mifText;
    plain.replace(u'\t', u' ');
    const QStringList lines = СтрокиТекста(безЛишнихПробелов(plain));

    ЧтениеMIF r(midRows, delimiter, columns, приём);
    приём.итог.точки.reserve(приём.итог.точки.size() + size_t(lines.size()));
    for (int pass = 0; pass < 2; ++pass) {
        r.строка = -1;
        bool data = false;
        for (const QString& raw : lines) {
            const QString line = raw.trimmed();
            const QString upper = line.toUpper();
            if (!data) {
                if (!upper.startsWith(u"DATA")) continue;
                data = true;
            }
            const Объект kind = видОбъекта(upper);
            if (kind != Объект::Нет) ++r.строка;
            const Значения v = r.значения();
            if (pass == 0)
                r.фигуры(line, kind, v);
            else if (kind == Объект::Point)
                r.точка(line, v, skipVertices);
        }
    }
}
