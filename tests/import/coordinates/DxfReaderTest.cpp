// The DXF reader on small drawings: which entities give points, their
// contours and whether each is an open figure.
#include "fuzz/DxfAsWritten.h"
#include "fuzz/SameReading.h"
#include "import/coordinates/CoordinateReaders.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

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

// "X,Y" of each point, "|" before each contour, "*" after an open contour's
// point, "?" after one with a name or radius.
QString shape(const ТочкиИзФайла& r) {
    QString out;
    for (size_t i = 0; i < r.точки.size(); ++i) {
        if (std::find(r.контуры.begin(), r.контуры.end(), int(i)) != r.контуры.end()) out += u'|';
        const ТочкаИмпорта& t = r.точки[i];
        out += QString::number(t.X, 'g', 12) + u',' + QString::number(t.Y, 'g', 12);
        if (t.КонтурЗакреплен) out += u'*';
        if (!t.Имя.isEmpty() || !r.данныеТочки(i).Радиус.isEmpty()) out += u'?';
        out += u' ';
    }
    return out.trimmed();
}
QString read(const QString& text) {
    ТочкиИзФайла r;
    ПриемТочек in{r};
    ЧитатьDXF(text, in);
    return shape(r);
}

// A drawing of the pairs, the points it gives, and the vertices (lines) and
// figures (objects) it skips and counts.
struct Counted {
    const char* what;
    QStringList pairs;
    QString points;
    int lines = 0, objects = 0;
};
// Each drawing read into a catalogue of two points: a figure skipped leaves
// nothing of it there, and no skip refuses the file.
template <size_t N> void expectCounted(const Counted (&cases)[N]) {
    for (const Counted& c : cases) {
        ТочкиИзФайла r;
        СписокТочек catalogue(2);
        ПриемТочек in{r, false, &catalogue};
        ЧитатьDXF(entities(c.pairs), in);
        EXPECT_EQ(shape(r), c.points) << c.what;
        EXPECT_EQ(r.пропущено, c.lines) << c.what;
        EXPECT_EQ(r.пропущеноОбъектов, c.objects) << c.what;
        EXPECT_FALSE(r.отказ) << c.what;
        EXPECT_EQ(catalogue.size(), 2 + r.точки.size()) << c.what;
    }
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
        {"a block named ENTITIES",
         "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nBLOCK\r\n  2\r\nENTITIES\r\n  0\r\nPOINT\r\n"
         " 10\r\n9\r\n 20\r\n9\r\n  0\r\nENDBLK\r\n  0\r\nENDSEC\r\n" +
             entities(lw("1", {"1", "2"})),
         "|2,1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c.text), c.points) << c.what;
}

// A coordinate that is not a number as a whole, or is not given, is never
// read as its leading part nor as the last value: its point is skipped and
// counted. A polyline whose flags are no whole number is skipped whole (its
// closing unknown) and counted apart.
TEST(DxfReader, WhatIsNoNumberIsSkippedAndCounted) {
    const Counted cases[] = {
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
        // A drawing never groups its digits: a blank inside a value makes it no number.
        {"a blank inside a vertex's y", lw("1", {"1", "2", "3", "2250002 20", "5", "6"}), "|2,1 6,5", 1},
        {"a no-break space inside a vertex's x", lw("1", {"1", "2", "6170004\u00A040", "4", "5", "6"}),
         "|2,1 6,5", 1},
        {"a tab inside a point's x", {"0", "POINT", "10", "61\t70004.40", "20", "2"}, "", 1},
        {"a blank inside the flags", lw("1 1", {"1", "2"}) + lw("1", {"5", "6"}), "|6,5", 0, 1},
        {"a blank inside the count", QStringList{"0", "LWPOLYLINE", "90", "0 1"} + lw("1", {"5", "6"}).mid(6),
         "", 0, 1},
        // Padded values and an exponent are numbers.
        {"padded and exponent values", lw(" 1 ", {" 1 ", "2E1"}), "|20,1"},
        {"values padded with no-break spaces", lw("\u00A01", {"\u00A01\u00A0", "2"}), "|2,1"},
    };
    expectCounted(cases);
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

// A point is taken only with both of its values read for that one place: a
// vertex or entity missing one is skipped and counted, never completed from
// the place before or after it. A polyline whose vertices differ from the
// count of its group 90, that lost its SEQEND, or whose pairs ran into the
// next entity's is skipped whole and counted; so is an entity whose name is
// no name. An entity of a kind not read is passed over.
TEST(DxfReader, APlaceIsTakenOnlyWithBothOfItsValues) {
    const QStringList v1{"10", "2250001.10", "20", "6170001.10"}, v3{"10", "2250003.30", "20", "6170003.30"};
    const QStringList head{"0", "LWPOLYLINE", "8", "0", "90", "3", "70", "1"};
    const QString both = "|6170001.1,2250001.1 6170003.3,2250003.3";
    const Counted cases[] = {
        {"a vertex without its 10", head + v1 + QStringList{"20", "6170002.20"} + v3, both, 1},
        {"a vertex whose 10 is 11", head + v1 + QStringList{"11", "2250002.20", "20", "6170002.20"} + v3,
         both, 1},
        {"a vertex whose 20 is 21", head + v1 + QStringList{"10", "2250002.20", "21", "6170002.20"} + v3,
         both, 1},
        {"a stray 21 between a vertex's 10 and 20",
         head + v1 + QStringList{"10", "2250002.20", "21", "x", "20", "6170002.20"} + v3, both, 1},
        {"a line without its 11", {"0", "LINE", "10", "1", "20", "2", "21", "4"}, "|2,1*", 1},
        {"a line with its start given twice",
         {"0", "LINE", "10", "1", "20", "2", "10", "5", "11", "3", "21", "4"},
         "",
         0,
         1},
        {"a line's start after its end began",
         {"0", "LINE", "10", "1", "11", "3", "20", "4", "21", "5"},
         "",
         0,
         1},
        {"a point given twice", {"0", "POINT", "10", "1", "20", "2", "10", "3", "20", "4"}, "", 0, 1},
        {"a vertex given twice",
         {"0",  "POLYLINE", "70", "1",      "0",  "VERTEX", "10", "1", "20", "2",
          "20", "3",        "0",  "VERTEX", "10", "5",      "20", "6", "0",  "SEQEND"},
         "|6,5",
         1},
        {"one vertex more than 90 says",
         head + v1 + v3 + QStringList{"10", "1", "20", "2", "10", "3", "20", "4"}, "", 0, 1},
        {"one vertex fewer than 90 says", head + v1 + v3, "", 0, 1},
        {"90 given twice", head + QStringList{"90", "3"} + v1 + v3 + QStringList{"10", "1", "20", "2"}, "", 0,
         1},
        {"90 no number", QStringList{"0", "LWPOLYLINE", "90", "2x"} + v1 + v3, "", 0, 1},
        {"a polyline that lost its SEQEND",
         {"0", "POLYLINE", "0", "VERTEX", "10", "1", "20", "2", "0", "POINT", "10", "5", "20", "6"},
         "|6,5*",
         0,
         1},
        {"a VERTEX's name damaged: the polyline is counted once",
         {"0", "POLYLINE", "0",  "VERTEX", "10", "1", "20", "2",      "0", "VERTEx", "10", "3", "20", "4",
          "0", "VERTEX",   "10", "5",      "20", "6", "0",  "SEQEND", "0", "POINT",  "10", "7", "20", "8"},
         "|8,7*",
         0,
         1},
        {"a POLYLINE's name damaged into another name: its vertices are counted once",
         {"0", "POLYLINF", "0", "VERTEX", "10",     "1", "20",    "2",  "0", "VERTEX", "10",
          "3", "20",       "4", "0",      "SEQEND", "0", "POINT", "10", "7", "20",     "8"},
         "|8,7*",
         0,
         1},
        {"an entity's name damaged into no name",
         {"0", "LWPOLYLlNE", "10", "1", "20", "2", "0", "225000.1", "10", "3", "20", "4", "0", "POINT", "10",
          "7", "20", "8"},
         "|8,7*",
         0,
         2},
        {"an entity of a kind not read", {"0", "TEXT", "10", "3", "20", "4"}, "", 0, 0},
        {"the pairs of two entities run together (a layer given twice)",
         {"0", "POINT", "8", "0", "10", "1", "20", "2", "5", "POINT", "8", "0", "10", "3", "20", "4"},
         "",
         0,
         1},
        {"an entity of a kind not read that took the next one's pairs",
         {"0", "TEXT", "8", "0",  "10", "1", "20",    "2",  "1", "LINE", "8",
          "0", "10",   "3", "20", "4",  "0", "POINT", "10", "7", "20",   "8"},
         "|8,7*",
         0,
         1},
        {"an INSERT's attributes end in a SEQEND of their own",
         {"0", "INSERT", "66", "1", "10",     "9", "20",    "9",  "0", "ATTRIB", "10",
          "9", "20",     "9",  "0", "SEQEND", "0", "POINT", "10", "7", "20",     "8"},
         "|8,7*"},
    };
    expectCounted(cases);
}

// Every code line must be a group code: one that is not is itself damaged,
// or a line was lost or added before it, and the file is refused naming the
// line and both causes, as is one cut short inside its entities or one
// without them. Nothing of it is read, and nothing is left in the catalogue.
TEST(DxfReader, AFileWhosePairsAreLostIsRefusedNamingTheLine) {
    const QString sound = entities(lw("1", {"2250001.10", "6170001.10", "2250002.20", "6170002.20"}));
    const QStringList lines = sound.split("\r\n");
    const auto without = [&](qsizetype at) {
        QStringList l = lines;
        l.removeAt(at);
        return l.join("\r\n");
    };
    const auto replaced = [&](qsizetype at, const QString& line) {
        QStringList l = lines;
        l[at] = line;
        return l.join("\r\n");
    };
    const auto at = [&](const QString& line) { return lines.indexOf(line); };
    const QString prefix = "Файл «n.dxf» поврежден: ", suffix = " Импорт не выполнен.";
    const QString either =
        " Либо поврежден сам код, либо перед этой строкой потеряна или вставлена лишняя строка.";
    const auto code = [&](int n, const QString& shown) {
        return prefix +
               QString("в строке %1 должен стоять код группы (целое число), а стоит «%2».")
                   .arg(n)
                   .arg(shown) +
               either + suffix;
    };
    const qsizetype firstY = at("6170001.10");
    const struct {
        const char* what;
        QString text, message;
    } cases[] = {
        // The first vertex's 20 value lost: its 10 code reads as the value, its value as a code.
        {"a value line lost", without(firstY), code(int(firstY) + 2, "2250002.20")},
        {"a code line lost", without(firstY - 1), code(int(firstY), "6170001.10")},
        {"a code of a letter O", replaced(firstY - 1, " 2O"), code(int(firstY), "2O")},
        {"a code of a stray sign", replaced(firstY - 1, "_20"), code(int(firstY), "_20")},
        {"a code past the codes", replaced(firstY - 1, "2000"), code(int(firstY), "2000")},
        {"a blank code line", replaced(firstY - 1, ""),
         prefix + QString("строка %1 пуста, а в ней должен стоять код группы (целое число).").arg(firstY) +
             either + suffix},
        {"cut short in the entities", lines.mid(0, firstY + 1).join("\r\n"),
         prefix + QString("он обрывается на строке %1, раздел ENTITIES не закончен.").arg(firstY + 1) +
             suffix},
        {"a code on the last line", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0",
         prefix + "он обрывается на строке 5, раздел ENTITIES не закончен." + suffix},
        {"no entities", QString(sound).replace("ENTITIES", "ENTITIEZ"),
         prefix + "в нем нет раздела ENTITIES с объектами чертежа." + suffix},
        {"an empty file", "", prefix + "в нем нет раздела ENTITIES с объектами чертежа." + suffix},
    };
    for (const auto& c : cases) {
        ТочкиИзФайла r;
        СписокТочек catalogue(1);
        ПриемТочек in{r, false, &catalogue};
        ЧитатьDXF(c.text, in, "/tmp/n.dxf");
        EXPECT_TRUE(r.отказ) << c.what;
        EXPECT_EQ(r.сообщение, c.message) << c.what;
        EXPECT_TRUE(r.точки.empty() && r.контуры.empty()) << c.what;
        EXPECT_EQ(r.пропущено + r.пропущеноОбъектов, 0) << c.what;
        EXPECT_EQ(catalogue.size(), 1u) << c.what;
    }
    // Blank lines at the end, codes with blanks and leading zeros, and anything after EOF are no damage.
    for (const QString& text :
         {sound + "\r\n\r\n", QString(sound).replace(" 10\r\n", "010 \r\n"), sound + "garbage\r\n1.5\r\n"}) {
        ТочкиИзФайла r;
        ПриемТочек in{r};
        ЧитатьDXF(text, in);
        EXPECT_FALSE(r.отказ) << text.toStdString();
        EXPECT_EQ(shape(r), "|6170001.1,2250001.1 6170002.2,2250002.2");
    }
}

// An entity's name is one of the kinds a DXF writes, or a class the drawing
// declares in its CLASSES section (group 1 of a CLASS). Any other name is a
// damaged one: its figure is skipped and counted. Kinds not read are passed
// over without a word.
TEST(DxfReader, AnEntityNamedOfNoKindIsCounted) {
    const QStringList place{"10", "1", "20", "2"}, next = lw("1", {"5", "6"});
    const auto named = [&](const QString& name) { return QStringList{"0", name} + place + next; };
    const Counted cases[] = {
        {"POIN", named("POIN"), "|6,5", 0, 1},
        {"LWPOLYL0NE", named("LWPOLYL0NE"), "|6,5", 0, 1},
        {"CICLE", named("CICLE"), "|6,5", 0, 1},
        {"0WPOLYLINE", named("0WPOLYLINE"), "|6,5", 0, 1},
        {"a class no CLASSES section declares", named("AECC_COGO_POINT"), "|6,5", 0, 1},
        {"kinds not read",
         QStringList{
             "0", "TEXT",   "0", "MTEXT",       "0", "INSERT",           "0", "HATCH", "0", "SPLINE",
             "0", "ARC",    "0", "ELLIPSE",     "0", "3DFACE",           "0", "SOLID", "0", "DIMENSION",
             "0", "LEADER", "0", "MULTILEADER", "0", "VIEWPORT",         "0", "IMAGE", "0", "WIPEOUT",
             "0", "XLINE",  "0", "ACAD_TABLE",  "0", "ACAD_PROXY_ENTITY"} +
             next,
         "|6,5"},
    };
    expectCounted(cases);

    // A class the drawing declares: its entities are of a kind not read. Its
    // other names (the program's class, the application) declare nothing.
    const QString classes =
        "  0\r\nSECTION\r\n  2\r\nCLASSES\r\n  0\r\nCLASS\r\n  1\r\nAECC_COGO_POINT\r\n"
        "  2\r\nAeccDbCogoPoint\r\n  3\r\nCIVIL_APP\r\n 90\r\n0\r\n280\r\n0\r\n281\r\n1\r\n"
        "  0\r\nENDSEC\r\n";
    for (const auto& [name, objects] :
         {std::pair{"AECC_COGO_POINT", 0}, {"AeccDbCogoPoint", 1}, {"CIVIL_APP", 1}}) {
        ТочкиИзФайла r;
        ПриемТочек in{r};
        ЧитатьDXF(classes + entities(named(name)), in);
        EXPECT_EQ(shape(r), "|6,5") << name;
        EXPECT_EQ(r.пропущеноОбъектов, objects) << name;
    }

    // A class is known wherever its section stands: after the entities, the
    // drawing reads and counts as it does with the section before them. A
    // VERTEX of no polyline after an entity of the class is counted, as after
    // any entity read.
    const QStringList cogo{"0", "AECC_COGO_POINT", "10", "1", "20", "2"},
        vertex{"0", "VERTEX", "10", "3", "20", "4"};
    const Counted where[] = {
        {"an entity of the class", cogo + next, "|6,5"},
        {"a VERTEX of no polyline after it", cogo + vertex + next, "|6,5", 0, 1},
        {"two VERTEX after it, a SEQEND between", cogo + QStringList{"0", "SEQEND"} + vertex + vertex + next,
         "|6,5", 0, 1},
        {"a name of no kind after it, then a VERTEX", cogo + QStringList{"0", "POIN"} + vertex + next, "|6,5",
         0, 1},
        {"after a POLYLINE whose SEQEND was lost",
         QStringList{"0", "POLYLINE", "70", "0"} + vertex + cogo + vertex + next, "|6,5", 0, 1},
        {"twice", cogo + cogo + next, "|6,5"},
    };
    for (const Counted& c : where) {
        QString after = entities(c.pairs);
        after.insert(after.lastIndexOf("  0\r\nEOF"), classes);
        for (const QString& text : {classes + entities(c.pairs), after}) {
            ТочкиИзФайла r;
            ПриемТочек in{r};
            ЧитатьDXF(text, in);
            EXPECT_EQ(shape(r), c.points) << c.what;
            EXPECT_EQ(r.пропущено, c.lines) << c.what;
            EXPECT_EQ(r.пропущеноОбъектов, c.objects) << c.what;
        }
    }
}

// A comment (group 999) may stand at any pair of a drawing: it is passed
// over, and nothing is counted or refused.
TEST(DxfReader, ACommentStandsAnywhere) {
    const QString text =
        "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$INSBASE\r\n"
        " 10\r\n0.0\r\n 20\r\n0.0\r\n  0\r\nENDSEC\r\n" +
        entities(lw("1", {"1", "2", "3", "4"}) +
                 QStringList{"0",  "POLYLINE", "70",     "0",  "0",    "VERTEX", "10", "5",  "20",
                             "6",  "0",        "SEQEND", "0",  "LINE", "10",     "7",  "20", "8",
                             "11", "9",        "21",     "10", "0",    "POINT",  "10", "11", "20",
                             "12", "0",        "CIRCLE", "10", "13",   "20",     "14", "40", "1"});
    const QString sound = read(text);
    ASSERT_EQ(sound, "|2,1 4,3 |6,5* |8,7* 10,9* |12,11* |14,13*");
    const QStringList lines = text.split("\r\n");
    for (qsizetype at = 0; at + 2 < lines.size(); at += 2) {
        QStringList commented = lines;
        commented.insert(at, "999");
        commented.insert(at + 1, at % 4 ? "  0" : "ENDSEC 10 20");
        ТочкиИзФайла r;
        ПриемТочек in{r};
        ЧитатьDXF(commented.join("\r\n"), in);
        EXPECT_EQ(shape(r), sound) << "before line " << at + 1;
        EXPECT_EQ(r.пропущено + r.пропущеноОбъектов, 0) << "before line " << at + 1;
        EXPECT_FALSE(r.отказ) << "before line " << at + 1;
    }
}

// A POLYLINE still open where its entities end (at ENDSEC, at EOF or at a
// section begun in their place) lost its SEQEND: it is skipped and counted.
TEST(DxfReader, APolylineStillOpenWhereTheEntitiesEndIsSkippedAndCounted) {
    const QString open = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOINT\r\n 10\r\n7\r\n 20\r\n8\r\n"
                         "  0\r\nPOLYLINE\r\n 70\r\n1\r\n  0\r\nVERTEX\r\n 10\r\n1\r\n 20\r\n2\r\n"
                         "  0\r\nVERTEX\r\n 10\r\n3\r\n 20\r\n4\r\n";
    for (const QString end : {"  0\r\nENDSEC\r\n  0\r\nEOF\r\n", "  0\r\nEOF\r\n",
                              "  0\r\nSECTION\r\n  2\r\nOBJECTS\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n"}) {
        ТочкиИзФайла r;
        ПриемТочек in{r};
        ЧитатьDXF(open + end, in);
        EXPECT_EQ(shape(r), "|8,7*") << end.toStdString();
        EXPECT_EQ(r.пропущеноОбъектов, 1) << end.toStdString();
        EXPECT_EQ(r.пропущено, 0) << end.toStdString();
        EXPECT_FALSE(r.отказ) << end.toStdString();
    }
}

// The classes the fuzz target declares again before a drawing: those of
// every CLASSES section, wherever it stands, but none it could not write back.
TEST(DxfChecks, TheClassesOfADrawingAreDeclaredAgainBeforeIt) {
    const QString classes = "  0\r\nSECTION\r\n  2\r\nCLASSES\r\n999\r\nby hand\r\n  0\r\nCLASS\r\n"
                            "  1\r\nAECC_COGO_POINT\r\n  2\r\nAeccDbCogoPoint\r\n  0\r\nENDSEC\r\n";
    QString text = entities(QStringList{"0", "AECC_COGO_POINT", "10", "1", "20", "2"} + lw("1", {"5", "6"}));
    text.insert(text.lastIndexOf("  0\r\nEOF"), classes);
    QStringList names;
    ASSERT_TRUE(КлассыDXF(text, names));
    EXPECT_EQ(names, QStringList{"AECC_COGO_POINT"});
    ТочкиИзФайла a, b;
    ПриемТочек inA{a}, inB{b};
    ЧитатьDXF(text, inA);
    ЧитатьDXF(СКлассамиВНачале(text, names), inB);
    EXPECT_TRUE(ОдноЧтение(a, b));
    EXPECT_EQ(a.пропущеноОбъектов, 0);
    QStringList escaped;
    EXPECT_FALSE(КлассыDXF(QString(text).replace("AECC_COGO_POINT\r\n  2", "A\\U+000AB\r\n  2"), escaped));
}

// The checks of the generated damage and of the fuzz target, fed readings
// made by hand that faulty readers would give.
TEST(DxfChecks, TrapReadingsAFaultyReaderWouldGive) {
    struct Reading {
        std::vector<std::pair<double, double>> points; // north, east
        int lines = 0;
        bool refused = false;
        operator ТочкиИзФайла() const {
            ТочкиИзФайла r;
            for (const auto& [north, east] : points)
                r.точки.push_back({north, east});
            r.пропущено = lines;
            r.отказ = refused;
            return r;
        }
    };
    const QString polyline = entities(
        lw("1", {"2250001.10", "6170001.10", "2250002.20", "6170002.20", "2250003.30", "6170003.30"}));
    const Reading sound{{{6170001.1, 2250001.1}, {6170002.2, 2250002.2}, {6170003.3, 2250003.3}}};
    // The last north lost: its vertex takes the next code line ("  0") for it.
    QStringList lost = polyline.split("\r\n");
    lost.removeAt(lost.indexOf("6170003.30"));
    const QString withHeader = "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$INSBASE\r\n 10\r\n2250009.90\r\n"
                               " 20\r\n6170009.90\r\n  0\r\nENDSEC\r\n" +
                               entities(QStringList{"0", "TEXT", "10", "2250008.80", "20", "6170008.80"} +
                                        lw("1", {"2250001.10", "6170001.10"}));
    const struct {
        const char* what;
        QString text;
        Reading reading;
        bool asWritten, nothingLost;
    } cases[] = {
        {"the sound reading", polyline, sound, true, true},
        {"each north with the next vertex's east",
         polyline,
         {{{6170001.1, 2250002.2}, {6170002.2, 2250003.3}}},
         false,
         false},
        {"a lost line read past",
         lost.join("\r\n"),
         {{{6170001.1, 2250001.1}, {6170002.2, 2250002.2}, {0, 2250003.3}}},
         false,
         true},
        {"a lost line refused", lost.join("\r\n"), {{}, 0, true}, true, true},
        {"the HEADER's place", withHeader, {{{6170001.1, 2250001.1}, {6170009.9, 2250009.9}}}, false, true},
        {"a TEXT's place", withHeader, {{{6170001.1, 2250001.1}, {6170008.8, 2250008.8}}}, false, true},
        {"a blank inside a value read over",
         QString(polyline).replace("2250002.20", "2250002 20"),
         {{{6170001.1, 2250001.1}, {6170002.2, 225000220}, {6170003.3, 2250003.3}}},
         false,
         true},
        {"a blank inside a value counted",
         QString(polyline).replace("2250002.20", "2250002 20"),
         {{{6170001.1, 2250001.1}, {6170003.3, 2250003.3}}, 1},
         true,
         true},
        {"a vertex lost without a word",
         polyline,
         {{{6170001.1, 2250001.1}, {6170003.3, 2250003.3}}},
         true,
         false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(КакЗаписаноDXF(c.text, c.reading), c.asWritten) << c.what;
        EXPECT_EQ(НичегоНеПотеряноDXF(c.text, c.reading), c.nothingLost) << c.what;
    }
}

// Sound drawings of the entities engineers meet, each damaged at one place
// in one of many ways: every point read is one the damaged file writes, and
// where a point of the sound drawing is missing the reader counted a loss or
// refused the file. Only a damage that leaves a sound file of other content
// (a coordinate that is still a number, a layer or flag code that is still
// one) may change the points without a word; a comment put in changes
// nothing at all. The drawings hold entities of a class their CLASSES
// section declares, and the damage reaches its name there too.
TEST(DxfReader, GeneratedDamageIsReadAsWrittenOrTold) {
    std::mt19937 rng(20261214);
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    int refused = 0, counted = 0, unchanged = 0, allowed = 0;
    for (int file = 0; file < 3000; ++file) {
        // The sound drawing as lines, and which lines are values of what kind.
        enum Kind { Code, Name, Coordinate, OtherValue };
        QStringList lines;
        std::vector<Kind> kinds;
        int nextPlace = 0;
        const auto pair = [&](int code, const QString& value, Kind kind = OtherValue) {
            lines << QString::number(code).rightJustified(3) << value;
            kinds.push_back(Code);
            kinds.push_back(kind);
        };
        const auto place = [&](int e, int n) {
            ++nextPlace;
            pair(e,
                 QString::number(2250000 + nextPlace * 7 + pick(5), 'f', 0) + "." +
                     QString::number(10 + pick(89)),
                 Coordinate);
            pair(n,
                 QString::number(6170000 + nextPlace * 11 + pick(5), 'f', 0) + "." +
                     QString::number(10 + pick(89)),
                 Coordinate);
            pair(n + 10, "0.0");
        };
        int handle = 0x20;
        const auto entity = [&](const char* name) {
            pair(0, name, Name);
            pair(5, QString::number(++handle, 16).toUpper());
            pair(8, "Точки");
        };
        const auto section = [&](const char* name) {
            pair(0, "SECTION", Name);
            pair(2, name);
        };
        if (pick(2)) pair(999, "written by a surveying tool");
        section("HEADER");
        pair(9, "$DWGCODEPAGE");
        pair(3, "ANSI_1251");
        pair(0, "ENDSEC", Name);
        section("CLASSES");
        pair(0, "CLASS", Name);
        pair(1, "AECC_COGO_POINT", Name);
        pair(2, "AeccDbCogoPoint");
        pair(90, "0");
        pair(281, "1");
        pair(0, "ENDSEC", Name);
        section("ENTITIES");
        for (int e = 0, n = 2 + pick(4); e < n; ++e) {
            switch (pick(8)) {
            case 0: {
                entity("LWPOLYLINE");
                const int vertices = 1 + pick(5);
                pair(90, QString::number(vertices));
                pair(70, QString::number(pick(2)));
                for (int v = 0; v < vertices; ++v) {
                    ++nextPlace;
                    pair(10, QString::number(2250000 + nextPlace * 7) + ".5", Coordinate);
                    pair(20, QString::number(6170000 + nextPlace * 11) + ".25", Coordinate);
                    if (pick(4) == 0) pair(42, "0.5");
                }
                break;
            }
            case 1: {
                entity("POLYLINE");
                pair(66, "1");
                pair(10, "0.0");
                pair(20, "0.0");
                pair(30, "0.0");
                pair(70, QString::number(pick(2)));
                for (int v = 0, k = 1 + pick(4); v < k; ++v) {
                    entity("VERTEX");
                    place(10, 20);
                }
                entity("SEQEND");
                break;
            }
            case 2:
                entity("LINE");
                place(10, 20);
                place(11, 21);
                break;
            case 3:
                entity("POINT");
                place(10, 20);
                break;
            case 4:
                entity("CIRCLE");
                place(10, 20);
                pair(40, "1.5");
                break;
            case 5:
                entity("TEXT");
                place(10, 20);
                pair(40, "2.5");
                pair(1, "н" + QString::number(pick(100)));
                break;
            case 6:
                entity("AECC_COGO_POINT");
                place(10, 20);
                break;
            default:
                entity("INSERT");
                pair(66, "1");
                pair(2, "ЗНАК");
                place(10, 20);
                entity("ATTRIB");
                place(10, 20);
                pair(1, "н1");
                pair(2, "ИМЯ");
                entity("SEQEND");
                break;
            }
        }
        pair(0, "ENDSEC", Name);
        pair(0, "EOF", Name);

        const auto read = [](const QString& text) {
            ТочкиИзФайла r;
            ПриемТочек in{r};
            ЧитатьDXF(text, in);
            return r;
        };
        const ТочкиИзФайла sound = read(lines.join("\r\n"));
        ASSERT_FALSE(sound.отказ);
        ASSERT_EQ(sound.пропущено + sound.пропущеноОбъектов, 0);

        // One damage.
        QStringList damaged = lines;
        qsizetype at = pick(int(lines.size()));
        const auto atA = [&](Kind kind) { // a line of the kind instead
            for (qsizetype next = at; next < at + lines.size(); ++next)
                if (kinds[size_t(next % lines.size())] == kind) return at = next % lines.size();
            return at;
        };
        bool stillSound = false; // the damage leaves a file of other content but no fault
        bool comment = false;    // a comment put in: the reading is the sound one
        static const QString signs = "O_ .,-+1089йA\t°\u00A0";
        // A character of the line changed, added or dropped.
        const auto changed = [&](const QString& line) {
            QString out = line;
            const qsizetype c = out.isEmpty() ? 0 : pick(int(out.size()));
            const QChar sign = signs[pick(int(signs.size()))];
            const int how = pick(3);
            if (how == 0 && !out.isEmpty())
                out[c] = sign;
            else if (how == 1)
                out.insert(c, sign);
            else if (!out.isEmpty())
                out.remove(c, 1);
            return out;
        };
        switch (pick(12)) {
        case 0:
            damaged.removeAt(at);
            break;
        case 1:
            damaged.remove(at & ~1, 2);
            break;
        case 2:
            damaged.insert(at & ~1, lines[at | 1]);
            damaged.insert(at & ~1, lines[at & ~1]);
            break;
        case 3:
        case 4:
        case 5: { // a character changed, added or dropped; of an entity's name in one case of three
            if (pick(3) == 0) atA(Name);
            damaged[at] = changed(lines[at]);
            const QString t = damaged[at].trimmed();
            bool whole;
            const int code = t.toInt(&whole);
            if (kinds[at] == Coordinate)
                stillSound = ЧислоDXF(t).has_value();
            else if (kinds[at] == Name)
                stillSound = t == lines[at].trimmed();
            else if (kinds[at] == Code)
                // A code still a code of no place and no count: its pair now means something else.
                stillSound = whole && code != 0 && code != 5 && code != 8 && code % 10 != 0 &&
                             code % 10 != 1 && code != 90;
            else
                stillSound = true; // a layer, a handle, a text or a flag
            break;
        }
        case 6: { // a blank inside a coordinate
            const QString value = lines[atA(Coordinate)];
            const qsizetype inside = 1 + pick(int(value.size()) - 1);
            damaged[at] = value.left(inside) + QStringView(u" \t\u00A0")[pick(3)] + value.mid(inside);
            break;
        }
        case 7:
            damaged.insert(at, signs.mid(pick(int(signs.size())), 1));
            break;
        case 8:
            damaged = damaged.mid(0, at);
            break;
        case 9:
            if (at + 1 < damaged.size()) damaged.swapItemsAt(at, at + 1);
            break;
        case 10: // a comment put in at a pair
            damaged.insert(at & ~1, "  0");
            damaged.insert(at & ~1, "999");
            comment = true;
            break;
        default: { // a polyline's count one off
            const qsizetype count = lines.indexOf(" 90", pick(int(lines.size())));
            if (count >= 0)
                damaged[count + 1] = QString::number(lines[count + 1].toInt() + (pick(2) ? 1 : -1));
            break;
        }
        }
        const QString text = damaged.join("\r\n");
        const ТочкиИзФайла r = read(text);
        ASSERT_TRUE(КакЗаписаноDXF(text, r)) << text.toStdString();
        ASSERT_TRUE(НичегоНеПотеряноDXF(text, r)) << text.toStdString();
        if (comment) {
            EXPECT_EQ(shape(r), shape(sound)) << text.toStdString();
            EXPECT_EQ(r.пропущено + r.пропущеноОбъектов, 0) << text.toStdString();
        }
        if (r.отказ) {
            ++refused;
            EXPECT_FALSE(r.сообщение.isEmpty());
            continue;
        }
        std::set<std::pair<double, double>> got;
        for (const ТочкаИмпорта& p : r.точки)
            got.insert({p.X, p.Y});
        bool lost = false;
        for (const ТочкаИмпорта& p : sound.точки)
            lost = lost || !got.count({p.X, p.Y});
        const bool told = r.пропущено + r.пропущеноОбъектов > 0;
        if (told)
            ++counted;
        else if (!lost)
            ++unchanged;
        else
            ++allowed;
        if (lost && !told)
            EXPECT_TRUE(stillSound) << "lost without a word, line " << at + 1 << " «"
                                    << lines[at].toStdString() << "» now «" << damaged.value(at).toStdString()
                                    << "»:\n"
                                    << text.toStdString();
    }
    // Every way of damage was met.
    EXPECT_GT(refused, 300);
    EXPECT_GT(counted, 300);
    EXPECT_GT(unchanged, 100);
}

} // namespace
