// The DXF reader on small drawings: which entities give points, their
// contours and whether each is an open figure.
#include "import/coordinates/CoordinateReaders.h"

#include <gtest/gtest.h>

namespace {

// code/value pairs inside an ENTITIES section, codes padded as writers pad them.
QString entities(const QStringList& pairs, const QString& eol = "\r\n") {
    QStringList lines{"  0", "SECTION", "  2", "ENTITIES"};
    for (qsizetype i = 0; i < pairs.size(); ++i)
        lines << (i % 2 == 0 ? pairs[i].rightJustified(3) : pairs[i]);
    lines << "  0"
          << "ENDSEC"
          << "  0"
          << "EOF";
    return lines.join(eol) + eol;
}

QStringList lw(const QString& flags, const QStringList& xy) {
    QStringList out{"0", "LWPOLYLINE", "100", "AcDbPolyline", "90", QString::number(xy.size() / 2)};
    if (!flags.isEmpty()) out << "70" << flags;
    for (qsizetype i = 0; i + 1 < xy.size(); i += 2)
        out << "10" << xy[i] << "20" << xy[i + 1];
    return out;
}

// "X,Y" of each point, "|" before each contour, "*" after an open contour's first point.
QString read(const QString& text) {
    ТочкиИзФайла r;
    ПриемТочек in{r};
    ЧитатьDXF(text, in);
    QString out;
    for (size_t i = 0; i < r.точки.size(); ++i) {
        if (std::find(r.контуры.begin(), r.контуры.end(), int(i)) != r.контуры.end()) out += u'|';
        const ТочкаИмпорта& t = r.точки[i];
        out += QString::number(t.X) + u',' + QString::number(t.Y);
        if (t.КонтурЗакреплен) out += u'*';
        if (!t.Имя.isEmpty() || !r.данныеТочки(i).Радиус.isEmpty()) out += u'?';
        out += u' ';
    }
    return out.trimmed();
}

const QStringList square{"0", "0", "0", "10", "10", "10", "10", "0"};

TEST(DxfReader, Entities) {
    struct Case {
        const char* what;
        QString text;
        QString points;
    } cases[] = {
        {"closed polyline", entities(lw("1", square)), "|0,0 10,0 10,10 0,10"},
        {"closed, linetype generation on", entities(lw("129", square)), "|0,0 10,0 10,10 0,10"},
        {"closed, 3", entities(lw("3", square)), "|0,0 10,0 10,10 0,10"},
        {"open, 128", entities(lw("128", square)), "|0,0* 10,0* 10,10* 0,10*"},
        {"two polylines without flags", entities(lw("", {"1", "2", "3", "4"}) + lw("", {"5", "6"})),
         "|2,1* 4,3* |6,5*"},
        {"old-style polyline, its base point dropped",
         entities({"0",  "POLYLINE", "70", "1",      "10", "0",      "20", "0", "0",  "VERTEX",
                   "10", "1",        "20", "2",      "0",  "VERTEX", "70", "0", "10", "3",
                   "20", "4",        "0",  "VERTEX", "10", "5",      "20", "6", "0",  "SEQEND"}),
         "|2,1 4,3 6,5"},
        {"old-style open polyline",
         entities(
             {"0", "POLYLINE", "70", "0", "0", "VERTEX", "70", "1", "10", "1", "20", "2", "0", "SEQEND"}),
         "|2,1*"},
        {"line", entities({"0", "LINE", "10", "10", "20", "20", "11", "30", "21", "40"}), "|20,10* 40,30*"},
        {"text before a polyline",
         entities(QStringList{"0", "TEXT", "10", "99", "20", "99", "1", "A"} + lw("1", {"1", "2"})), "|2,1"},
        {"circle centre, no radius", entities({"0", "CIRCLE", "10", "1", "20", "2", "40", "5"}), "|2,1*"},
        {"point on the previous point",
         entities(QStringList{"0", "POINT", "10", "1", "20", "2"} +
                  QStringList{"0", "POINT", "10", "1", "20", "2"}),
         "|2,1* |2,1*"},
        {"equal vertices in a row", entities(lw("1", {"1", "2", "1", "2", "3", "4"})), "|2,1 4,3"},
        {"LF ends", entities(lw("1", {"1", "2"}), "\n"), "|2,1"},
        {"CR ends", entities(lw("1", {"1", "2"}), "\r"), "|2,1"},
        {"codes without padding",
         entities(lw("1", {"1", "2"})).replace("  0\r\n", "0\r\n").replace(" 10", "10"), "|2,1"},
        {"blocks", entities(lw("1", {"1", "2"})).replace("ENTITIES", "BLOCKS"), ""},
        {"a code on the last line", QString("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c.text), c.points) << c.what;
}

// A coordinate that is not a number as a whole, or is not given, is never
// read as its leading part nor as the last value: its point is skipped and
// counted. A polyline whose flags are no whole number is skipped whole (its
// closing unknown) and counted apart.
TEST(DxfReader, WhatIsNoNumberIsSkippedAndCounted) {
    struct Case {
        const char* what;
        QStringList pairs;
        QString points;
        int lines = 0, objects = 0;
    } cases[] = {
        {"a letter in a vertex's x", lw("1", {"1", "2", "3x", "4", "5", "6"}), "|2,1 6,5", 1},
        {"a second point in a vertex's y", lw("1", {"1", "2", "3", "4.0.5", "5", "6"}), "|2,1 6,5", 1},
        {"a vertex without its y",
         {"0", "LWPOLYLINE", "70", "1", "10", "1", "20", "2", "10", "3", "10", "5", "20", "6"},
         "|2,1 6,5",
         1},
        {"a point without its x",
         {"0", "POINT", "20", "2", "30", "0", "0", "POINT", "10", "5", "20", "6"},
         "|6,5*",
         1},
        {"a point without its y after another point",
         {"0", "POINT", "10", "1", "20", "2", "0", "POINT", "10", "5", "30", "0"},
         "|2,1*",
         1},
        {"a line's end not a number",
         {"0", "LINE", "10", "1", "20", "2", "11", "3", "21", "-4-"},
         "|2,1*",
         1},
        {"an old-style vertex not a number",
         {"0",  "POLYLINE", "70", "1", "0", "VERTEX", "10", "1", "20", "2", "0", "VERTEX",
          "10", "1e",       "20", "4", "0", "VERTEX", "10", "5", "20", "6", "0", "SEQEND"},
         "|2,1 6,5",
         1},
        {"a circle's centre of a blank", {"0", "CIRCLE", "10", "", "20", "2"}, "", 1},
        {"flags not a number", lw("1x", {"1", "2"}) + lw("1", {"5", "6"}), "|6,5", 0, 1},
        {"flags after the vertices not a number",
         QStringList{"0", "LWPOLYLINE", "10", "1", "20", "2", "10", "3", "20", "4", "70", "1.5"} +
             lw("", {"5", "6"}),
         "|6,5*", 0, 1},
        {"an old-style polyline's flags not a number",
         {"0", "POLYLINE", "70", "O", "0", "VERTEX", "10", "1", "20", "2", "0", "SEQEND"},
         "",
         0,
         1},
        // Padded values and an exponent are numbers.
        {"padded and exponent values", lw(" 1 ", {" 1 ", "2E1"}), "|20,1"},
    };
    for (const Case& c : cases) {
        ТочкиИзФайла r;
        СписокТочек catalogue(2);
        ПриемТочек in{r, false, &catalogue};
        ЧитатьDXF(entities(c.pairs), in);
        QString out;
        for (size_t i = 0; i < r.точки.size(); ++i) {
            if (std::find(r.контуры.begin(), r.контуры.end(), int(i)) != r.контуры.end()) out += u'|';
            out += QString::number(r.точки[i].X) + u',' + QString::number(r.точки[i].Y);
            if (r.точки[i].КонтурЗакреплен) out += u'*';
            out += u' ';
        }
        EXPECT_EQ(out.trimmed(), c.points) << c.what;
        EXPECT_EQ(r.пропущено, c.lines) << c.what;
        EXPECT_EQ(r.пропущеноОбъектов, c.objects) << c.what;
        // A figure skipped leaves nothing of it in the catalogue.
        EXPECT_EQ(catalogue.size(), 2 + r.точки.size()) << c.what;
    }
}

// An escape opens wherever it stands in a value: each letter of an entity's
// name and each digit of a coordinate escaped in turn reads as written plain.
TEST(DxfReader, AnEscapeOpensAtEveryPlaceOfAValue) {
    const auto escaped = [](const QString& value, qsizetype at) {
        return value.left(at) + QStringLiteral("\\U+%1").arg(value[at].unicode(), 4, 16, QChar(u'0')) +
               value.mid(at + 1);
    };
    const QString name = QStringLiteral("LWPOLYLINE"), x = QStringLiteral("-1234.56");
    for (qsizetype at = 0; at < name.size(); ++at) {
        QStringList pairs = lw("1", {"1", "2"});
        pairs[1] = escaped(name, at);
        EXPECT_EQ(read(entities(pairs)), "|2,1") << pairs[1].toStdString();
    }
    for (qsizetype at = 0; at < x.size(); ++at) {
        const QString value = escaped(x, at);
        EXPECT_EQ(read(entities(lw("1", {value, "2"}))), "|2,-1234.56") << value.toStdString();
    }
}

} // namespace
