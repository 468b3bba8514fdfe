// The MIF/MID reader on small pairs: the objects it turns into contours, the
// MID values each object's points take, and the POINT objects.
#include "fuzz/MifChecks.h"
#include "fuzz/SameReading.h"
#include "import/coordinates/CoordinateReaders.h"
#include "import/coordinates/MifColumns.h"

#include <QHash>
#include <gtest/gtest.h>
#include <random>

namespace {

const QString header =
    "Version 300\r\nDelimiter \";\"\r\nColumns 3\r\n  Name Char(10)\r\n  Kontur Char(10)\r\n"
    "  Note Char(10)\r\nData\r\n\r\n";

struct Read {
    ТочкиИзФайла r;
    СписокТочек catalogue;
};

Read read(const QString& data, const QStringList& mid = {}, СтолбцыMID columns = {1, 2, 3}, bool skip = false,
          bool one = false, bool radius = true) {
    Read out;
    ПриемТочек in{out.r, one, &out.catalogue, radius, true};
    ЧитатьMIF(header + data, mid, columns, skip, in);
    return out;
}

// "X,Y" of each point, "|" before each contour, "*" on an open figure's point.
QString shape(const ТочкиИзФайла& r) {
    QString out;
    for (size_t i = 0; i < r.точки.size(); ++i) {
        if (std::find(r.контуры.begin(), r.контуры.end(), int(i)) != r.контуры.end()) out += u'|';
        const ТочкаИмпорта& t = r.точки[i];
        out += QString::number(t.X) + u',' + QString::number(t.Y);
        if (t.КонтурЗакреплен) out += u'*';
        out += u' ';
    }
    return out.trimmed();
}

TEST(MifReader, Objects) {
    struct Case {
        const char* what;
        QString data;
        QString shape;
    } cases[] = {
        {"region of two polygons", "Region 2\r\n 3\r\n0 0\r\n0 10\r\n10 0\r\n 2\r\n37,5 55,25\r\n1 1\r\n",
         "|0,0 10,0 0,10 |55.25,37.5 1,1"},
        {"closed pline", "Pline 4\r\n0 0\r\n1 0\r\n1 1\r\n0 0\r\n", "|0,0 0,1 1,1 0,0"},
        {"open pline", "Pline 4\r\n0 0\r\n1 0\r\n1 1\r\n2 2\r\n", "|0,0* 0,1* 1,1* 2,2*"},
        {"pline of one point", "Pline 1\r\n5 6\r\n", "|6,5"},
        {"pline multiple, open then closed",
         "Pline Multiple 2\r\n 2\r\n0 0\r\n1 1\r\n 3\r\n5 5\r\n6 5\r\n5 5\r\n", "|0,0* 1,1* |5,5 5,6 5,5"},
        {"repeated vertex", "Pline 3\r\n0 0\r\n0 0\r\n1 1\r\n", "|0,0* 1,1*"},
        {"line", "Line 1 2 3 4\r\n", "|2,1* 4,3*"},
        {"rect", "Rect 0 0 10 20\r\n", "|0,0* 20,0* 20,10* 0,10* 0,0*"},
        {"roundrect", "Roundrect 0 0 10 20\r\n 1\r\n", "|0,0* 20,0* 20,10* 0,10* 0,0*"},
        {"ellipse", "Ellipse 0 0 10 4\r\n", "|2,5*"},
        {"arc", "Arc 0 0 1 1 0 90\r\n", ""},
        {"no data line", QString("Pline 1\r\n5 6\r\n").prepend("x"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shape(read(c.data).r), c.shape) << c.what;
    EXPECT_EQ(read("Ellipse 0 0 10 4\r\n").r.данныеТочки(0).Радиус, "5");
    EXPECT_TRUE(read("Ellipse 0 0 10 4\r\n", {}, {}, false, false, false).r.данныеТочки(0).Радиус.isEmpty());
}

// A data section read on its own, and what it gives: its shape, the lines
// and objects skipped, the MULTIPOINT objects. What is taken back leaves the
// catalogue as it was.
struct Counted {
    const char* what;
    QString data;
    QString shape;
    int lines = 0, objects = 0, multipoints = 0;
};
template <size_t N> void expectCounted(const Counted (&cases)[N]) {
    for (const Counted& c : cases) {
        Read out;
        out.catalogue.resize(1);
        ПриемТочек in{out.r, false, &out.catalogue, false, true};
        ЧитатьMIF(header + c.data, {}, {}, false, in);
        EXPECT_EQ(shape(out.r), c.shape) << c.what;
        EXPECT_EQ(out.r.пропущено, c.lines) << c.what;
        EXPECT_EQ(out.r.пропущеноОбъектов, c.objects) << c.what;
        EXPECT_EQ(out.r.пропущеноМультиточек, c.multipoints) << c.what;
        EXPECT_FALSE(out.r.отказ) << c.what;
        EXPECT_EQ(out.catalogue.size(), 1 + out.r.точки.size()) << c.what;
    }
}

// A coordinate or count that is not a number as a whole is never read as its
// leading part nor as 0: a vertex line of it is skipped and counted, an
// object line of it skips its object; a damaged keyword or count skips the
// object, counted apart.
TEST(MifReader, WhatIsNoNumberIsSkippedAndCounted) {
    const Counted cases[] = {
        {"a letter in a vertex", "Pline 3\r\n0 0\r\n1x0 0\r\n2 2\r\n", "|0,0* 2,2*", 1},
        {"a second point in a vertex", "Region 1\r\n 3\r\n0 0\r\n1.0.5 0\r\n1 1\r\n", "|0,0 1,1", 1},
        {"a vertex of one number", "Pline Multiple 1\r\n 2\r\n0 0\r\n5\r\n", "|0,0*", 1},
        {"a vertex of three numbers", "Pline 2\r\n0 0\r\n6170 002 .20\r\n", "|0,0*", 1},
        {"a blank line among the vertices, no vertex", "Pline 2\r\n0 0\r\n\r\n1 1\r\n", "|0,0* 1,1*"},
        // A word where a vertex stands is a vertex that is no number, not a damaged object.
        {"a letter before a vertex", "Pline 3\r\n0 0\r\nО1 1\r\n2 2\r\n", "|0,0* 2,2*", 1},
        {"a line's end not a number", "Line 1 2 3 4y\r\nLine 1 2 3 4\r\n", "|2,1* 4,3*", 1},
        {"a line's end missing", "Line 1 2 3\r\n", "", 1},
        {"a rect's corner not a number", "Rect 0 0 10 2O\r\n", "", 1},
        {"an ellipse's corner not a number", "Ellipse 0 0 1O 4\r\n", "", 1},
        {"a point's Y missing", "Point 5\r\nPoint 5 6\r\n", "|6,5*", 1},
        {"a point's X of a degree sign", "Point 225°0002.20 6170002.20\r\n", "", 1},
        {"a region's count not a number", "Region 1x\r\n 2\r\n0 0\r\n1 1\r\nPline 1\r\n5 6\r\n", "|6,5", 0,
         1},
        {"a section's count not a number: the whole region",
         "Region 2\r\n 2\r\n0 0\r\n1 1\r\n 2s\r\n5 5\r\n6 6\r\n", "", 0, 1},
        {"a pline's count not a number", "Pline 2.5\r\n0 0\r\n1 1\r\nPoint 9 9\r\n", "|9,9*", 0, 1},
        {"a damaged keyword", "Pl1ne 2\r\n0 0\r\n1 1\r\nPoint 9 9\r\n", "|9,9*", 0, 1},
        // A PLINE with its count on the next line; a section of no points passes to the next.
        {"pline count on its own line", "Pline\r\n 2\r\n0 0\r\n1 1\r\n", "|0,0* 1,1*"},
        {"a section of no points", "Region 2\r\n 0\r\n 2\r\n0 0\r\n1 1\r\n", "|0,0 1,1"},
        {"a decimal comma", "Point 37,5 55,25\r\n", "|55.25,37.5*"},
        // A value of a drawing never groups its digits: a blank or a no-break space inside is no number.
        {"a no-break space inside a point's X", "Point 2250002\u00A020 6170002.20\r\nPoint 5 6\r\n", "|6,5*", 1},
        {"a no-break space inside a vertex's Y", "Pline 2\r\n0 0\r\n1 2\u00A05\r\n", "|0,0*", 1},
        {"a no-break space inside a line's end", "Line 1 2 3 4\u00A05\r\n", "", 1},
        {"a blank inside a point's X", "Point 2250002 20 6170002.20\r\n", "", 1},
        {"a blank inside a section's count", "Region 1\r\n 0 3\r\n0 0\r\n0 1\r\n1 1\r\nPoint 9 9\r\n", "|9,9*",
         0, 1},
        {"a no-break space inside a section's count",
         "Region 1\r\n 0\u00A03\r\n0 0\r\n0 1\r\n1 1\r\nPoint 9 9\r\n", "|9,9*", 0, 1},
        {"a no-break space inside a polyline's count", "Pline 0\u00A02\r\n0 0\r\n1 1\r\nPoint 9 9\r\n", "|9,9*", 0, 1},
        {"a blank inside a polyline's count on its own line", "Pline\r\n 0 2\r\n0 0\r\n1 1\r\nPoint 9 9\r\n",
         "|9,9*", 0, 1},
    };
    expectCounted(cases);
}

// An object whose lines are not as many as its counts say is skipped whole
// and counted once, the lines of it counted before too: a keyword, a clause
// or the end of the file where it still takes lines, or a line of numbers
// left after its own. The lines that follow objects (a ROUNDRECT's corner, an
// ARC's angles, a TEXT's string and box, a MULTIPOINT's points, clauses)
// leave them whole; MULTIPOINT objects are counted apart.
TEST(MifReader, ObjectsWhoseLinesDoNotMatchTheirCountsAreSkippedAndCounted) {
    const Counted cases[] = {
        {"a region of three vertices with four lines",
         "Region 1\r\n 3\r\n0 0\r\n0 1\r\n1 1\r\n1 0\r\nPoint 9 9\r\n", "|9,9*", 0, 1},
        {"a pline of three vertices with four lines", "Pline 3\r\n0 0\r\n0 1\r\n1 1\r\n1 0\r\nPoint 9 9\r\n",
         "|9,9*", 0, 1},
        {"a count of five, four lines, then a point", "Pline 5\r\n0 0\r\n0 1\r\n1 1\r\n1 0\r\nPoint 9 9\r\n",
         "|9,9*", 0, 1},
        {"a section a vertex long: the vertex read as the next count",
         "Region 2\r\n 2\r\n0 0\r\n0 1\r\n1 1\r\n 2\r\n5 5\r\n6 6\r\nPoint 9 9\r\n", "|9,9*", 0, 1},
        {"a section a vertex short: the next count read as a vertex",
         "Pline Multiple 2\r\n 3\r\n0 0\r\n0 1\r\n 2\r\n5 5\r\n6 6\r\nPoint 9 9\r\n", "|9,9*", 0, 1},
        {"a clause where a vertex is expected",
         "Pline 3\r\n0 0\r\n1 1\r\n    Pen (1,2,0)\r\nLine 1 2 3 4\r\n", "|2,1* 4,3*", 0, 1},
        {"the end of the file where a vertex is expected",
         "Line 1 2 3 4\r\nRegion 1\r\n 4\r\n0 0\r\n0 1\r\n1 1\r\n", "|2,1* 4,3*", 0, 1},
        {"a section expected at the end", "Region 2\r\n 3\r\n0 0\r\n0 1\r\n1 1\r\n", "", 0, 1},
        {"a count past what the file holds", "Region 1000000000\r\n 99999999999\r\n1 2\r\n", "", 0, 1},
        {"a vertex no number inside it, counted with it", "Pline 2\r\n0 0\r\n1x 1\r\n2 2\r\nPoint 9 9\r\n",
         "|9,9*", 0, 1},
        {"a ROUNDRECT's corner twice", "Roundrect 0 0 1 1\r\n 0.2\r\n 0.2\r\n", "", 0, 1},
        {"a TEXT's box twice", "Text\r\n  \"a\"\r\n  0 0 1 1\r\n  0 0 1 1\r\nPoint 9 9\r\n", "|9,9*", 0, 1},
        {"a TEXT of numbers", "Text 0 0 1 1\r\nPoint 9 9\r\n", "|9,9*", 0, 1},
        {"an ARC's angles twice", "Arc 0 0 1 1\r\n 0 90\r\n 0 90\r\n", "", 0, 1},
        {"lines of numbers before the first object: one", "1 2\r\n3 4\r\n 2\r\nPoint 9 9\r\n", "|9,9*", 0, 1},
        {"lines of a damaged object are its own", "Reg1on 1\r\n 2\r\n0 0\r\n1 1\r\n    Pen (1,2,0)\r\n", "",
         0, 1},
        {"a multipoint a point short", "Multipoint 3\r\n1 1\r\n2 2\r\nPoint 9 9\r\n", "|9,9*", 0, 1},
        {"a multipoint a point long", "Multipoint 1\r\n1 1\r\n2 2\r\n", "", 0, 1},
        {"a collection's part damaged alone",
         "Collection 2\r\nRegion 1\r\n 3\r\n0 0\r\n0 1\r\n1 1\r\n1 0\r\nPline 2\r\n5 5\r\n6 6\r\n",
         "|5,5* 6,6*", 0, 1},
        {"what follows objects",
         "Roundrect 0 0 1 1\r\n 0.2\r\nRoundrect 2 2 3 3 0.2\r\n"
         "Arc 0 0 1 1\r\n 0 90\r\nArc 0 0 1 1 0 90\r\n"
         "Text\r\n  \"a\"\r\n  0 0 1 1\r\n  Font (\"Arial\",0,0,0)\r\n  Angle 15\r\n"
         "Text \"b\"\r\n  0 0 1 1\r\n"
         "Region 1\r\n 3\r\n0 0\r\n0 5\r\n5 0\r\n    Pen (1,2,0)\r\n    Center 2 2\r\n"
         "Multipoint 2\r\n7 7\r\n8 8\r\n    Symbol (35,0,12)\r\nNone\r\nPoint 9 9\r\n",
         "|0,0* 1,0* 1,1* 0,1* 0,0* |2,2* 3,2* 3,3* 2,3* 2,2* |0,0 5,0 0,5 |9,9*", 0, 0, 1},
        {"multipoints, a collection's too",
         "Multipoint 1\r\n1 1\r\nCollection 2\r\nPline 2\r\n5 5\r\n6 6\r\nMultipoint 2\r\n7 7\r\n8 8\r\n",
         "|5,5* 6,6*", 0, 0, 2},
    };
    expectCounted(cases);
}

// A line that is no keyword, no clause and no line the object before it may
// have (its first item is no number, or its items are as many as none of
// that object's lines) is an object whose keyword is damaged: it is counted
// with the lines after it and has its own MID row, and the object before it
// stays whole. A line of numbers the object before it may have is that
// object's, one too many. Lines before the first object are an object too.
TEST(MifReader, ALineOfNoObjectIsADamagedObjectWithItsOwnRow) {
    const Counted shapes[] = {
        {"a POINT keyword begun with a digit", "Point 1 2\r\n0oint 3 4\r\nPoint 5 6\r\n", "|2,1* |6,5*", 0, 1},
        {"a PLINE keyword begun with a digit, its lines after it",
         "Pline 2\r\n0 0\r\n1 1\r\n0line 2\r\n5 5\r\n6 6\r\n    Pen (1,2,0)\r\n", "|0,0* 1,1*", 0, 1},
        {"lines of numbers left after a LINE", "Line 1 2 3 4\r\n    Pen (1,2,0)\r\n5 6\r\n7 8\r\nPoint 9 9\r\n",
         "|2,1* 4,3* |9,9*", 0, 1},
        {"a line of numbers left after a RECT", "Rect 0 0 1 1\r\n5 6\r\n", "|0,0* 1,0* 1,1* 0,1* 0,0*", 0, 1},
        {"an ELLIPSE not a number, a line after it: each counted", "Ellipse 0 0 1x 1\r\n5 6\r\n", "", 1, 1},
        {"a line of numbers left after a POINT", "Point 1 2\r\n3 4\r\nPoint 9 9\r\n", "|2,1* |9,9*", 0, 1},
        {"a POINT not a number, a line after it: each counted", "Point 1x 2\r\n3 4\r\n", "", 1, 1},
        {"a TEXT's string after a POINT", "Point 1 2\r\n  \"a\"\r\n  0 0 1 1\r\nPoint 9 9\r\n", "|2,1* |9,9*", 0,
         1},
        {"a damaged keyword where a vertex is expected: both counted",
         "Pline 3\r\n0 0\r\n1 1\r\n0oint 3 4\r\nPoint 5 6\r\n", "|6,5*", 0, 2},
        {"a word of a vertex's items where a vertex is expected: a vertex that is no number",
         "Pline 3\r\n0 0\r\nО1 1\r\n2 2\r\nPoint 5 6\r\n", "|0,0* 2,2* |6,5*", 1},
    };
    expectCounted(shapes);

    // "name/contour@X,Y" of each point read, with a MID row for each object
    // (else the refusal names the counts).
    const auto rows = [](const QString& data, int objects) {
        const Read out = read(data, QStringList{"a;A;", "b;B;", "c;C;", "d;D;"}.first(objects));
        QStringList points;
        for (size_t i = 0; i < out.r.точки.size(); ++i) {
            const ТочкаИмпорта& t = out.r.точки[i];
            points << t.Имя + '/' + out.r.данныеТочки(i).Контур + '@' + QString::number(t.X) + ',' +
                          QString::number(t.Y);
        }
        return out.r.отказ ? QStringList{out.r.сообщение} : points;
    };
    const struct {
        const char* what;
        QString data;
        int objects;
        QStringList points;
    } cases[] = {
        {"a POINT keyword begun with a digit",
         "Point 1 1\r\n0oint 2 2\r\nPoint 3 3\r\nPoint 4 4\r\n",
         4,
         {"a/A@1,1", "c/C@3,3", "d/D@4,4"}},
        {"a keyword begun with a digit after a polyline",
         "Pline 2\r\n5 5\r\n6 6\r\n0line 2\r\n7 7\r\n8 8\r\nPoint 3 3\r\n",
         3,
         {"/A@5,5", "/A@6,6", "c/C@3,3"}},
        {"a polyline whose keyword line was lost, after a LINE",
         "Line 1 2 3 4\r\n5 5\r\n6 6\r\nPoint 3 3\r\n",
         3,
         {"/A@2,1", "/A@4,3", "c/C@3,3"}},
        {"a vertex too many is the polyline's",
         "Pline 2\r\n5 5\r\n6 6\r\n7 7\r\nPoint 3 3\r\n",
         2,
         {"b/B@3,3"}},
        {"lines before the first object", "7 7\r\n8 8\r\nPoint 3 3\r\n", 2, {"b/B@3,3"}},
        {"a damaged keyword in a collection is a part of it",
         "Collection 2\r\nPline 2\r\n5 5\r\n6 6\r\n0egion 1\r\n 2\r\n7 7\r\n8 8\r\nPoint 3 3\r\n",
         2,
         {"/A@5,5", "/A@6,6", "b/B@3,3"}},
        {"a damaged keyword where a vertex is expected",
         "Pline 3\r\n5 5\r\n6 6\r\nP0int 2 2\r\nPoint 3 3\r\n",
         3,
         {"c/C@3,3"}},
        {"a word of a vertex's items where a vertex is expected",
         "Pline 3\r\n5 5\r\nО6 6\r\n7 7\r\nPoint 3 3\r\n",
         2,
         {"/A@5,5", "/A@7,7", "b/B@3,3"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rows(c.data, c.objects), c.points) << c.what;
}

// A clause is a line shaped as one: its word, however spelt, then its
// argument list ending the line. It takes no MID row and is no damage. A "("
// among numbers or inside a word makes no clause: the line is read as any
// line so damaged is, a vertex skipped alone, an object or a count counted,
// the object with its own row; so does a line begun with a number, a vertex
// ending in a bracket skipped alone. A TEXT's string runs to its closing
// quote, a doubled quote being one of it, and a bracket inside is the
// string's. The line a TEXT awaits as its string is the TEXT's whatever it
// holds, one without its opening quote too, but for a clause. Read with a MID
// row for each object: the points of the objects named by them.
TEST(MifReader, AClauseIsALineShapedAsOne) {
    const struct {
        const char* what;
        QString data;
        int objects;
        QString points; // "name@X,Y" of each point
        int lines = 0, skipped = 0;
    } cases[] = {
        {"clauses however their word is spelt",
         "Point 1 1\r\n  0Pen (1,2,0)\r\n  1Symbol (35,0,12)\r\n  \"Pen\" (1,2,0)\r\n  B ush (2,1,1)\r\n"
         "Point 2 2\r\n",
         2, "a@1,1 b@2,2"},
        {"a TEXT's string with doubled quotes and a bracket",
         "Text\r\n  \"ООО \"\"Кадастр\"\" (филиал)\"\r\n  0 0 1 1\r\nPoint 2 2\r\n", 2, "b@2,2"},
        {"a \"(\" inside a vertex", "Pline 3\r\n5 5\r\n6 6.(5\r\n7 7\r\nPoint 2 2\r\n", 2,
         "@5,5 @7,7 b@2,2", 1},
        {"a \"(\" among an object's numbers", "Point 1 1\r\n0oint 5 5 (\r\nPoint 2 2\r\n", 3,
         "a@1,1 c@2,2", 0, 1},
        {"a \"(\" inside an object's word", "Point 1 1\r\nPo(int 5 5\r\nPoint 2 2\r\n", 3,
         "a@1,1 c@2,2", 0, 1},
        {"a \"(\" inside a count", "Pline\r\n 2(\r\n5 5\r\n6 6\r\nPoint 2 2\r\n", 2, "b@2,2", 0, 1},
        {"a vertex begun with a number, ended in a bracket", "Pline 3\r\n5 5\r\n1305140.00 (417270.00)\r\n7 7\r\n"
         "Point 2 2\r\n", 2, "@5,5 @7,7 b@2,2", 1},
        {"a TEXT's string that lost its opening quote", "Text\r\n  ООО \"Кадастр\"\r\n  0 0 1 1\r\nPoint 2 2\r\n", 2,
         "b@2,2", 0, 1},
        {"a clause where a TEXT awaits its string", "Point 1 1\r\nText\r\n  0ont (\"Arial\",0,0,0)\r\nPoint 2 2\r\n",
         3, "a@1,1 c@2,2"},
    };
    for (const auto& c : cases) {
        const Read out = read(c.data, QStringList{"a;;", "b;;", "c;;"}.first(c.objects));
        QStringList points;
        for (const ТочкаИмпорта& t : out.r.точки)
            points << t.Имя + '@' + QString::number(t.X) + ',' + QString::number(t.Y);
        EXPECT_EQ(out.r.отказ ? out.r.сообщение : points.join(' '), c.points) << c.what;
        EXPECT_EQ(out.r.пропущено, c.lines) << c.what;
        EXPECT_EQ(out.r.пропущеноОбъектов, c.skipped) << c.what;
    }
}

// Every object has its MID row, whatever kind it is and whether it is read:
// NONE, TEXT, MULTIPOINT, a COLLECTION (its parts share its row), a damaged
// keyword or one whose coordinates are no numbers. When MID columns are
// taken and the counts differ, nothing is read and the refusal names both.
TEST(MifReader, EveryObjectKeepsItsOwnMidRow) {
    const QString data = "None\r\nText\r\n  \"Point 1 1\"\r\n  0 0 1 1\r\n  Font (\"Arial\",0,0,0)\r\n"
                         "Multipoint 2\r\n1 1\r\n2 2\r\nPoint 10 10\r\n"
                         "Collection 2\r\nRegion 1\r\n 3\r\n0 0\r\n0 5\r\n5 0\r\nPline 2\r\n7 7\r\n8 8\r\n"
                         "P\u0410oint 20 20\r\n    Symbol (35,0,12)\r\nPoint 2x 30\r\nPoint 40 40\r\n"
                         "Pxn (1,2,0)\r\nPoint 50 50\r\n";
    const QStringList mid{"n;;", "t;;", "m;;", "p1;;", "c;k;", "d;;", "bad;;", "p2;;", "p3;;"};
    const Read r = read(data, mid + QStringList{"", ""});
    ASSERT_FALSE(r.r.отказ);
    QStringList named;
    for (const ТочкаИмпорта& t : r.r.точки)
        if (!t.Имя.isEmpty()) named << t.Имя + '@' + QString::number(t.X) + ',' + QString::number(t.Y);
    EXPECT_EQ(named, (QStringList{"p1@10,10", "p2@40,40", "p3@50,50"}));
    EXPECT_EQ(r.r.данныеТочки(0).Контур, "k"); // the collection's region
    EXPECT_EQ(r.r.данныеТочки(3).Контур, "k"); // and its polyline
    EXPECT_EQ(r.r.пропущено, 1);
    EXPECT_EQ(r.r.пропущеноОбъектов, 1);
    EXPECT_EQ(r.r.пропущеноМультиточек, 1);

    const auto refusal = [](int objects, int rows) {
        return QString("Число объектов в файле MIF (%1) не равно числу строк в файле MID (%2): данные MID "
                       "нельзя сопоставить с объектами. Импорт не выполнен.")
            .arg(objects)
            .arg(rows);
    };
    const QString three = "Point 1 1\r\nPoint 2 2\r\nPoint 3 3\r\n";
    for (const auto& [rows, message] : {std::pair{QStringList{"a;;", "b;;"}, refusal(4, 2)},
                                        {QStringList{"a;;", "b;;", "c;;", "d;;", "e;;"}, refusal(4, 5)}}) {
        Read out;
        out.catalogue.resize(1);
        ПриемТочек in{out.r, false, &out.catalogue, false, true};
        ЧитатьMIF(header + "Pline 2\r\n5 5\r\n6 6\r\n" + three, rows, {1, 0, 0}, false, in);
        EXPECT_TRUE(out.r.отказ);
        EXPECT_EQ(out.r.сообщение, message);
        EXPECT_TRUE(out.r.точки.empty());
        EXPECT_TRUE(out.r.контуры.empty());
        EXPECT_EQ(out.catalogue.size(), 1u); // nothing of the file is left in it
    }
    // No MID column taken: the rows are not paired and the points are read.
    EXPECT_EQ(shape(read(three, {"a;;"}, {0, 0, 0}).r), "|1,1* |2,2* |3,3*");
}

// The data begin at the line DATA alone (a column may be named "Data"); the
// delimiter is the header's (a TEXT's string may hold the word). A MID row an
// object takes has the fields COLUMNS declares (the first row's without
// COLUMNS), or nothing is read and the refusal names the row. Blank rows at
// the end are rows where objects need them, and set aside where they do not.
TEST(MifReader, HeaderAndMidRows) {
    const QString columns2 =
        "Version 300\r\nDelimiter \",\"\r\nColumns 2\r\n  Name Char(10)\r\n  Data Char(10)\r\n";
    const QString data = "Data\r\nPoint 1 1\r\nPoint 2 2\r\n";
    const auto fields = [](int row, int found, int declared, const QString& delimiter) {
        return QString(
                   "Файл MID не соответствует файлу MIF: в строке %1 полей %2, а в разделе COLUMNS объявлено "
                   "столбцов %3 (поля разделены %4). Импорт не выполнен.")
            .arg(row)
            .arg(found)
            .arg(declared)
            .arg(delimiter);
    };
    const auto counts = [](int objects, int rows) {
        return QString("Число объектов в файле MIF (%1) не равно числу строк в файле MID (%2): данные MID "
                       "нельзя сопоставить с объектами. Импорт не выполнен.")
            .arg(objects)
            .arg(rows);
    };
    struct Case {
        const char* what;
        QString mif;
        QStringList mid;
        QString names; // of the points, "|" between; or the refusal
    } cases[] = {
        {"a column named Data", columns2 + data, {"a,x", "b,y"}, "a|b"},
        {"a DELIMITER in a TEXT's string",
         "Columns 2\r\n  Name Char(10)\r\n  Note Char(10)\r\nData\r\n"
         "Text \"Delimiter \",\"\"\r\n  0 0 1 1\r\nPoint 1 1\r\n",
         {"t\tx", "a,b\tc"},
         "a,b"},
        {"a damaged DELIMITER: rows of one field",
         "Dйelimiter \",\"\r\nColumns 2\r\n  Name Char(10)\r\n  Angle Char(10)\r\n" + data,
         {"\"н1\",\"угол\"", "\"н2\",\"забор\""},
         fields(1, 1, 2, "табуляцией")},
        {"a row a field short", columns2 + data, {"a,x", "b"}, fields(2, 1, 2, "знаком «,»")},
        {"a row a field long, a comma in quotes none",
         columns2 + data,
         {"\"a,1\",x", "b,y,z"},
         fields(2, 3, 2, "знаком «,»")},
        {"no COLUMNS: as many as the first row",
         "Delimiter \",\"\r\n" + data,
         {"a,x", "b"},
         "Строки файла MID различаются числом полей: в строке 1 полей 2, а в строке 2 полей 1 "
         "(поля разделены знаком «,»). Импорт не выполнен."},
        {"a blank last row an object needs",
         "Columns 1\r\n  Name Char(10)\r\n" + data + "Point 3 3\r\n",
         {"a", "b", ""},
         "a|b|"},
        {"blank rows at the end no object needs",
         "Columns 1\r\n  Name Char(10)\r\n" + data,
         {"a", "b", "", " "},
         "a|b"},
        {"a blank row an object needs, of two columns",
         columns2 + data + "Point 3 3\r\n",
         {"a,x", "b,y", ""},
         fields(3, 1, 2, "знаком «,»")},
        {"more objects than rows",
         "Columns 1\r\n  Name Char(10)\r\n" + data + "Point 3 3\r\nPoint 4 4\r\n",
         {"a", "b", ""},
         counts(4, 3)},
        {"fewer objects than the rows up to the last filled",
         "Columns 1\r\n  Name Char(10)\r\n" + data,
         {"a", "", "b"},
         counts(2, 3)},
    };
    for (const Case& c : cases) {
        ТочкиИзФайла r;
        ПриемТочек in{r, false, nullptr, false, true};
        ЧитатьMIF(c.mif, c.mid, {1, 0, 0}, false, in);
        QStringList names;
        for (const ТочкаИмпорта& t : r.точки)
            names << t.Имя;
        EXPECT_EQ(r.отказ ? r.сообщение : names.join('|'), c.names) << c.what;
        EXPECT_EQ(r.отказ, r.точки.empty()) << c.what;
    }
}

// The values of an object's MID row: a quoted field loses its quotes, and a
// doubled quote inside it is one quote; a delimiter inside quotes splits
// nothing. An empty quoted note stays two quotes.
TEST(MifReader, MidValuesPerObject) {
    const Read r = read("Arc 0 0 1 1 0 90\r\nRegion 1\r\n 2\r\n0 0\r\n1 1\r\nEllipse 0 0 10 4\r\n"
                        "Pline 2\r\n3 3\r\n4 4\r\nEllipse 0 0 2 2\r\nEllipse 0 0 4 4\r\n",
                        {"skip;x;y", "\"A-12\";\"K;1\";\"n\"", "\"E\";\"\";\"\"", "\"\";k;",
                         "\"ООО \"\"Ромашка\"\"; угол\";\"К \"\"1\"\"\";\"ООО \"\"Ромашка\"\"; угол\"",
                         "\"\"\"\"\"\";\"\"\"\";\"\"\"\""});
    ASSERT_EQ(r.r.точки.size(), 7u);
    EXPECT_EQ(r.r.точки[5].Имя, "ООО \"Ромашка\"; угол");
    EXPECT_EQ(r.r.данныеТочки(5).Контур, "К \"1\"");
    EXPECT_EQ(r.r.данныеТочки(5).Примечание, "ООО \"Ромашка\"; угол");
    // A field of one quote, quoted: """" gives ", """""" gives "".
    EXPECT_EQ(r.r.точки[6].Имя, "\"\"");
    EXPECT_EQ(r.r.данныеТочки(6).Контур, "\"");
    EXPECT_EQ(r.r.данныеТочки(6).Примечание, "\"");
    // The region: the second row, a quoted delimiter inside a field.
    EXPECT_EQ(r.r.данныеТочки(0).Контур, "K;1");
    EXPECT_EQ(r.r.данныеТочки(1).Контур, "K;1");
    EXPECT_EQ(r.r.данныеТочки(1).Примечание, "n");
    EXPECT_TRUE(r.r.точки[0].Имя.isEmpty()); // figure vertices take no MID name
    // The ellipse: its name; a contour name of two quotes is empty, a note of two quotes stays.
    EXPECT_EQ(r.r.точки[2].Имя, "E");
    EXPECT_EQ(r.r.данныеТочки(2).Контур, "");
    EXPECT_EQ(r.r.данныеТочки(2).Примечание, "\"\"");
    EXPECT_EQ(r.r.данныеТочки(3).Контур, "k");
    EXPECT_EQ(r.r.данныеТочки(4).Контур, "k");
}

TEST(MifReader, Delimiters) {
    // The column lists offer one entry per field of the first row, quotes honoured.
    EXPECT_EQ(
        ИменаСтолбцовMIF("Delimiter \";\"\nColumns 2\n Name Char(9)\n Note Char(9)\nData\n", "\"a;b\";c"),
        (QStringList{"Name", "Note"}));
    EXPECT_EQ(ПоляMID("a\tb;c", "\t"), (QStringList{"a", "b;c"}));
    EXPECT_EQ(ПоляMID("\"a;b\";c;", ";"), (QStringList{"\"a;b\"", "c", ""}));
    // Doubled quotes inside a quoted field keep its delimiters inside; the count agrees.
    for (const auto& [row, fields] : {std::pair<QString, QString>{"\"ООО \"\"Ромашка\"\", угол\",x",
                                                                  "\"ООО \"\"Ромашка\"\", угол\"|x"},
                                      {"\"a,\"\"b\"\"\",\"\"\"\"", "\"a,\"\"b\"\"\"|\"\"\"\""},
                                      {"\"\"\",\",", "\"\"\",\"|"}}) {
        EXPECT_EQ(ПоляMID(row, ",").join('|'), fields) << row.toStdString();
        EXPECT_EQ(ЧислоПолейMID(row, u","), ПоляMID(row, ",").size()) << row.toStdString();
    }
    // A Tab between the quotes of DELIMITER stays a Tab.
    ТочкиИзФайла r;
    ПриемТочек in{r, false, nullptr, false, true};
    ЧитатьMIF("Delimiter \"\t\"\r\nData\r\nLine 1 2 3 4\r\n", {"a;b\tc"}, {0, 2, 0}, false, in);
    ASSERT_EQ(r.точки.size(), 2u);
    EXPECT_EQ(r.данныеТочки(0).Контур, "c");
}

TEST(MifReader, PointObjects) {
    const QString data = "Region 1\r\n 3\r\n0 0\r\n0 10\r\n10 0\r\nPoint 10 0\r\nPoint 50 50\r\n";
    const QStringList mid{"r;;v", "P1;;pn", "P2;k;"};
    // On a vertex: the vertex is named; without skipping the POINT is a contour of its own too.
    Read plain = read(data, mid);
    EXPECT_EQ(shape(plain.r), "|0,0 10,0 0,10 |0,10* |50,50*");
    EXPECT_EQ(plain.r.точки[2].Имя, "P1");
    EXPECT_EQ(plain.r.данныеТочки(2).Примечание, "v");
    EXPECT_EQ(plain.r.точки[4].Имя, "P2");
    EXPECT_EQ(plain.r.данныеТочки(4).Контур, "k");

    Read skip = read(data, mid, {1, 2, 3}, true);
    EXPECT_EQ(shape(skip.r), "|0,0 10,0 0,10 |50,50*");
    EXPECT_EQ(skip.r.точки[2].Имя, "P1");
    EXPECT_EQ(skip.r.данныеТочки(2).Примечание, "v; pn");

    // With one number for coinciding points a named catalogue point at that place names the vertex.
    Read out;
    ТочкаЧертежа known;
    known.X = 0;
    known.Y = 10;
    known.Имя = "н7";
    out.catalogue.push_back(known);
    ПриемТочек in{out.r, true, &out.catalogue, false, true};
    ЧитатьMIF(header + data, mid, {1, 2, 3}, true, in);
    EXPECT_EQ(out.r.точки[2].Имя, "н7");

    // A POINT on the place of an earlier POINT names that point too.
    const QString twice = "Region 1\r\n 3\r\n0 0\r\n0 10\r\n10 0\r\nPoint 50 50\r\nPoint 50 50\r\n";
    Read again = read(twice, {"r;;v", "P1;;", "P2;;"});
    EXPECT_EQ(shape(again.r), "|0,0 10,0 0,10 |50,50* |50,50*");
    EXPECT_EQ(again.r.точки[3].Имя, "P2");
    EXPECT_EQ(again.r.точки[4].Имя, "P2");
}

// The check of the fuzz target on readings made by hand: a point is the north
// and east of one line as its object gives them (a vertex's east then north,
// a LINE's start or its end), each a number with nothing inside it.
TEST(MifChecks, APointIsTheEastThenNorthOfOneLine) {
    const QString mif = "Data\r\nPline 2\r\n1 2\r\n3 4\r\nLine 5 6 7 8\r\nPoint 9\u00A01 10\r\nPoint 11 12\r\n";
    const auto reading = [](std::initializer_list<std::pair<double, double>> points) {
        ТочкиИзФайла r;
        for (const auto& [x, y] : points)
            r.точки.push_back({x, y});
        return r;
    };
    EXPECT_EQ(mifchecks::точкаНеИзСтроки(mif, reading({{2, 1}, {4, 3}, {6, 5}, {8, 7}, {12, 11}})), std::nullopt);
    const struct {
        const char* what;
        double x, y;
    } wrong[] = {
        {"a vertex's east and north swapped", 1, 2},
        {"a LINE's end north with its start east", 8, 5},
        {"a value with a no-break space inside", 10, 91},
    };
    for (const auto& w : wrong)
        EXPECT_EQ(mifchecks::точкаНеИзСтроки(mif, reading({{2, 1}, {w.x, w.y}})), 1u) << w.what;
}

// The lines the fuzz target writes as others: those of the data section
// shaped as clauses (a word, however spelt, then an argument list ending the
// line), not a column of the header, an object's line, a string or a line
// with a "(" among numbers or inside a word; and the strings alone on their
// lines, written with doubled quotes and brackets. The pair reads the same
// either way.
TEST(MifChecks, ClausesAndStringsAreWrittenAsOthers) {
    const QString head = "Columns 1\r\n  Name Char(10)\r\nData\r\nRegion 1\r\n 3\r\n1 2\r\n3 4.(5\r\n5 6\r\n";
    const QString text = "Text\r\n  \"c \"\"d\"\" (e)\"\r\n  0 0 1 1\r\n";
    const QString tail = "Text \"a (b)\"\r\n  0 0 1 1\r\nPoint(1 2)\n0oint 5 6 (\n";
    const QString clauses =
        "    0Pen (1,2,0)\r\n  \"rush (2,1,1)\r\n    F\"nt (\"Arial\",0,0,0)\r\n    B ush (2,1,1)\r\n";
    const QString mif = head + clauses + text + tail;
    const std::optional<QString> other = mifchecks::предложенияИначе(mif);
    ASSERT_TRUE(other);
    EXPECT_EQ(*other, head + "Pen (1,2,0)\r\nPen (1,2,0)\r\nPen (1,2,0)\r\nPen (1,2,0)\r\n" + text + tail);
    EXPECT_EQ(mifchecks::предложенияИначе(head + text + tail), std::nullopt);
    const std::optional<QString> strings = mifchecks::строкиСКавычками(mif);
    ASSERT_TRUE(strings);
    EXPECT_EQ(*strings,
              head + clauses + "Text\r\n\"\"\"(а)\"\" \"\"(а)\"\" \"\"(а)\"\"\"\r\n  0 0 1 1\r\n" + tail);
    EXPECT_EQ(mifchecks::строкиСКавычками(head + clauses + tail), std::nullopt);
    const QStringList mid = {"r", "t", "t2", "p", "q"};
    ТочкиИзФайла a;
    ПриемТочек inA{a};
    ЧитатьMIF(mif, mid, {1, 0, 0}, false, inA);
    EXPECT_FALSE(a.отказ) << a.сообщение.toStdString();
    for (const QString& written : {*other, *strings}) {
        ТочкиИзФайла b;
        ПриемТочек inB{b};
        ЧитатьMIF(written, mid, {1, 0, 0}, false, inB);
        EXPECT_TRUE(ОдноЧтение(a, b)) << written.toStdString();
    }
}

// A sound MIF/MID pair of the objects engineers meet, and what its reading gives.
struct GeneratedPair {
    QStringList mif, mid; // a line each
    qsizetype data = 0;   // the first line after DATA
    struct Point {
        double x, y;
        QString name, contour, note;
    };
    std::vector<Point> points; // in the order of the reading
    int multipoints = 0;
    // The lines to damage: those ending in a count, beginning with a keyword
    // (of an object or a clause), beginning an object, holding numbers, and
    // a vertex each.
    std::vector<qsizetype> counts, keywords, objects, numbers, vertices;
};

class PairGenerator {
  public:
    explicit PairGenerator(unsigned seed) : rng_(seed) {}
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    GeneratedPair make() {
        p_ = {};
        figures_.clear();
        pointObjects_.clear();
        p_.mif = {"Version 300",     "Charset \"WindowsCyrillic\"", "Delimiter \",\"", "Columns 3",
                  "  Name Char(10)", "  Kontur Char(10)",           "  Note Char(20)", "Data"};
        p_.data = p_.mif.size();
        for (int o = 1, objects = 4 + below(6); o <= objects; ++o) {
            name_ = "н" + QString::number(o);
            contour_ = "К" + QString::number(o);
            note_ = "граница " + QString::number(o);
            p_.mid << '"' + name_ + "\",\"" + contour_ + "\",\"" + note_ + '"';
            if (below(3) == 0) p_.mif << "";
            object(below(13));
        }
        p_.points = figures_;
        p_.points.insert(p_.points.end(), pointObjects_.begin(), pointObjects_.end());
        return p_;
    }

  private:
    using Roles = std::initializer_list<std::vector<qsizetype>*>;
    void add(const QString& line, Roles roles = {}) {
        for (std::vector<qsizetype>* role : roles)
            role->push_back(p_.mif.size());
        p_.mif << line;
    }
    // A new place: MIF x (east) and y (north), a quarter of a centimetre
    // exact, none twice in a file.
    std::pair<double, double> place() {
        ++k_;
        return {2250000 + k_ * 1.25, 6170000 + k_ * 0.75};
    }
    static QString text(double v) { return QString::number(v, 'f', 2); }
    static QString text(std::pair<double, double> p) { return text(p.first) + ' ' + text(p.second); }
    void figure(double x, double y, const QString& name = {}) {
        figures_.push_back({x, y, name, contour_, note_});
    }
    void vertices(int n) {
        for (int i = 0; i < n; ++i) {
            const auto at = place();
            add(text(at), {&p_.numbers, &p_.vertices});
            figure(at.second, at.first);
        }
    }
    void sections(int n) {
        for (int s = 0; s < n; ++s) {
            const int points = 2 + below(4);
            add("  " + QString::number(points), {&p_.counts, &p_.numbers});
            vertices(points);
        }
    }
    void multipoint() {
        const int n = 1 + below(3);
        add("Multipoint " + QString::number(n), {&p_.keywords, &p_.objects, &p_.counts});
        for (int i = 0; i < n; ++i)
            add(text(place()), {&p_.numbers});
        add("    Symbol (35,0,12)", {&p_.keywords});
        ++p_.multipoints;
    }
    void region(int count) {
        add("Region " + QString::number(count), {&p_.keywords, &p_.objects, &p_.counts});
        sections(count);
        add("    Pen (1,2,0)", {&p_.keywords});
        add("    Brush (2,16777215,16777215)", {&p_.keywords});
        add("    Center " + text(place()), {&p_.keywords, &p_.numbers});
    }
    void pline(int count) {
        if (below(2)) {
            add("Pline " + QString::number(count), {&p_.keywords, &p_.objects, &p_.counts});
        } else {
            add("Pline", {&p_.keywords, &p_.objects});
            add("  " + QString::number(count), {&p_.counts, &p_.numbers});
        }
        vertices(count);
        add("    Pen (1,2,0)", {&p_.keywords});
        if (below(2)) add("    Smooth", {&p_.keywords});
    }
    void object(int kind) {
        const auto a = place(), b = place();
        const QString corners = text(a) + ' ' + text(b);
        switch (kind) {
        case 0:
            region(1 + below(3));
            break;
        case 1:
            pline(2 + below(4));
            break;
        case 2: {
            const int count = 2 + below(2);
            add("Pline Multiple " + QString::number(count), {&p_.keywords, &p_.objects, &p_.counts});
            sections(count);
            add("    Pen (1,2,0)", {&p_.keywords});
            break;
        }
        case 3:
            add("Line " + corners, {&p_.keywords, &p_.objects, &p_.numbers});
            figure(a.second, a.first);
            figure(b.second, b.first);
            add("    Pen (1,2,0)", {&p_.keywords});
            break;
        case 4:
        case 5: {
            const bool round = kind == 5, cornerLine = round && below(2);
            add(QString(round ? "Roundrect " : "Rect ") + corners + (round && !cornerLine ? " 0.5" : ""),
                {&p_.keywords, &p_.objects, &p_.numbers});
            if (cornerLine) add("    0.5", {&p_.numbers});
            for (const auto& [x, y] : {std::pair{a.second, a.first},
                                       {b.second, a.first},
                                       {b.second, b.first},
                                       {a.second, b.first},
                                       {a.second, a.first}})
                figure(x, y);
            add("    Pen (1,2,0)", {&p_.keywords});
            add("    Brush (2,16777215,16777215)", {&p_.keywords});
            break;
        }
        case 6:
            add("Ellipse " + corners, {&p_.keywords, &p_.objects, &p_.numbers});
            figure((a.second + b.second) / 2, (a.first + b.first) / 2, name_);
            add("    Pen (1,2,0)", {&p_.keywords});
            break;
        case 7:
            add("Point " + text(a), {&p_.keywords, &p_.objects, &p_.numbers});
            pointObjects_.push_back({a.second, a.first, name_, contour_, note_});
            add("    Symbol (35,0,12)", {&p_.keywords});
            break;
        case 8: {
            // A string with a bracket, or MapInfo's doubled quotes too.
            const QString string =
                below(2) ? "\"подпись (" + name_ + ")\"" : "\"ООО \"\"Кадастр\"\" (" + name_ + ")\"";
            if (below(2)) {
                add("Text", {&p_.keywords, &p_.objects});
                add("    " + string);
            } else {
                add("Text " + string, {&p_.keywords, &p_.objects});
            }
            add("    " + corners, {&p_.numbers});
            add("    Font (\"Arial\",0,0,0)", {&p_.keywords});
            if (below(2)) add("    Angle 15", {&p_.keywords});
            break;
        }
        case 9:
            if (below(2)) {
                add("Arc " + corners, {&p_.keywords, &p_.objects, &p_.numbers});
                add("    0 90", {&p_.numbers});
            } else {
                add("Arc " + corners + " 0 90", {&p_.keywords, &p_.objects, &p_.numbers});
            }
            add("    Pen (1,2,0)", {&p_.keywords});
            break;
        case 10:
            multipoint();
            break;
        case 11: {
            add("Collection 3", {&p_.keywords, &p_.objects, &p_.counts});
            region(1);
            pline(2 + below(2));
            multipoint();
            break;
        }
        default:
            add("None", {&p_.keywords, &p_.objects});
        }
    }

    std::mt19937 rng_;
    GeneratedPair p_;
    std::vector<GeneratedPair::Point> figures_, pointObjects_;
    QString name_, contour_, note_;
    int k_ = 0;
};

// A word that begins an object or a clause of MIF.
bool словоMIF(QStringView word) {
    for (const char* w : {"None", "Region", "Pline", "Line", "Ellipse", "Rect", "Roundrect", "Arc", "Point", "Text",
                          "Multipoint", "Collection", "Pen", "Brush", "Symbol", "Smooth", "Center", "Font",
                          "Spacing", "Justify", "Angle", "Label"})
        if (word.compare(QLatin1StringView(w), Qt::CaseInsensitive) == 0) return true;
    return false;
}

struct Damage {
    std::string what;
    // An object's keyword damaged into no word of MIF: every other object
    // keeps its MID row, so the pair is read, not refused.
    bool rowsKept = false;
};

// One damage of a pair: a line lost or twice, a count one off, a keyword
// with a stray letter or a letter changed, an object's keyword begun with a
// digit or a letter of it dropped or changed, a number with a letter, a blank
// or a no-break space inside a number, the DELIMITER or COLUMNS line damaged,
// a MID row a field short. Says what it did.
Damage damage(PairGenerator& g, GeneratedPair& p) {
    const auto pick = [&](const std::vector<qsizetype>& lines) {
        return lines[size_t(g.below(int(lines.size())))];
    };
    const auto said = [&](const char* what, qsizetype line) {
        return std::string(what) + " at line " + std::to_string(line + 1) + ": " +
               p.mif.value(line).toStdString();
    };
    int kind = g.below(10);
    while ((kind == 2 && p.counts.empty()) || ((kind == 4 || kind == 8) && p.numbers.empty()))
        kind = g.below(10);
    switch (kind) {
    case 0: {
        const qsizetype line = p.data + g.below(int(p.mif.size() - p.data));
        const std::string what = said("lost", line);
        p.mif.removeAt(line);
        return {what};
    }
    case 1: {
        const qsizetype line = p.data + g.below(int(p.mif.size() - p.data));
        p.mif.insert(line, p.mif[line]);
        return {said("twice", line)};
    }
    case 2: {
        const qsizetype line = pick(p.counts);
        QString& l = p.mif[line];
        const qsizetype at = l.lastIndexOf(u' ') + 1;
        l = l.left(at) + QString::number(l.mid(at).toInt() + (g.below(2) ? 1 : -1));
        return {said("count one off", line)};
    }
    case 3: {
        const qsizetype line = pick(p.keywords);
        QString& l = p.mif[line];
        qsizetype from = 0;
        while (l[from] == u' ')
            ++from;
        qsizetype end = from;
        while (end < l.size() && l[end].isLetter())
            ++end;
        const QString stray = QStringList{"й", "x", "Ё", "q"}[g.below(4)];
        const qsizetype at = from + g.below(int(end - from));
        if (g.below(2))
            l.insert(at + g.below(2), stray);
        else
            l.replace(at, 1, stray);
        return {said("keyword damaged", line)};
    }
    case 4: {
        const qsizetype line = pick(p.numbers);
        QString& l = p.mif[line];
        std::vector<qsizetype> digits;
        for (qsizetype i = 0; i < l.size(); ++i)
            if (l[i].isDigit()) digits.push_back(i);
        const qsizetype at = digits[size_t(g.below(int(digits.size())))];
        if (g.below(2))
            l.insert(at, u'x');
        else
            l[at] = u'O';
        return {said("number damaged", line)};
    }
    case 5: {
        const QString lines[] = {"Dйelimiter \",\"", "Delimiter \";\"", "Delimiter \",", "Delimitr \",\""};
        p.mif[2] = lines[g.below(4)];
        return {said("DELIMITER damaged", 2)};
    }
    case 6: {
        const QString lines[] = {"Columns 2", "Columns 4", "Co1umns 3", "Columns"};
        p.mif[3] = lines[g.below(4)];
        return {said("COLUMNS damaged", 3)};
    }
    case 7: {
        const qsizetype line = pick(p.objects);
        QString& l = p.mif[line];
        const bool collection = l.startsWith(u"Collection");
        qsizetype end = 0;
        while (end < l.size() && l[end].isLetter())
            ++end;
        const qsizetype at = g.below(int(end));
        switch (g.below(3)) {
        case 0:
            l[0] = QChar(u'0' + g.below(10));
            break;
        case 1:
            l.remove(at, 1);
            break;
        default:
            l[at] = QStringLiteral("йxЁq")[g.below(4)];
        }
        qsizetype word = 0;
        while (word < l.size() && l[word] != u' ' && l[word] != u'(')
            ++word;
        return {said("object keyword damaged", line), !collection && !словоMIF(QStringView(l).first(word))};
    }
    case 8: {
        // A decimal point made a blank, or a blank put between two digits.
        qsizetype line = 0;
        std::vector<qsizetype> places;
        while (places.empty()) {
            line = pick(p.numbers);
            for (qsizetype i = 1; i + 1 < p.mif[line].size(); ++i)
                if (p.mif[line][i - 1].isDigit() && (p.mif[line][i].isDigit() || p.mif[line][i] == u'.') &&
                    p.mif[line][i + 1].isDigit())
                    places.push_back(i);
        }
        QString& l = p.mif[line];
        const qsizetype at = places[size_t(g.below(int(places.size())))];
        const QChar blank = g.below(2) ? QChar(u' ') : QChar(0x00A0);
        if (l[at] == u'.')
            l[at] = blank;
        else
            l.insert(at, blank);
        return {said("a blank inside a number", line)};
    }
    default: {
        const qsizetype row = g.below(int(p.mid.size()));
        p.mid[row].truncate(p.mid[row].lastIndexOf(u','));
        return {"MID row " + std::to_string(row + 1) + " a field short"};
    }
    }
}

ТочкиИзФайла readPair(const GeneratedPair& p, bool midTaken) {
    ТочкиИзФайла r;
    ПриемТочек in{r, false, nullptr, false, true};
    ЧитатьMIF(p.mif.join("\r\n") + "\r\n", p.mid, midTaken ? СтолбцыMID{1, 2, 3} : СтолбцыMID{}, false, in);
    return r;
}

// Pairs of every object kind, each damaged once, through the reader, with the
// MID columns taken and without: every point read is written whole on one
// line of the file, and each point of the sound pair that the damaged file
// still holds is read as the sound reading has it (its place, name, contour
// and note), or its loss is counted, or the file is refused. So is a
// MULTIPOINT that goes from the count of them. An object whose keyword is
// damaged into no word of MIF never shifts the rows of the others: the pair
// is read, not refused.
TEST(MifReader, DamagedPairsLoseNothingWithoutAWord) {
    PairGenerator g(20240517);
    for (int n = 0; n < 600; ++n) {
        GeneratedPair p = g.make();
        const GeneratedPair sound = p;
        const Damage done = damage(g, p);
        const std::string what = "pair " + std::to_string(n) + ", " + done.what;
        const QString damagedMif = p.mif.join("\r\n") + "\r\n";
        for (const bool midTaken : {true, false}) {
            const ТочкиИзФайла s = readPair(sound, midTaken), d = readPair(p, midTaken);
            const std::string where = what + (midTaken ? " (MID columns taken)" : "");
            // The sound pair reads as written, with nothing said.
            ASSERT_EQ(s.точки.size(), sound.points.size()) << where;
            for (size_t i = 0; i < s.точки.size(); ++i) {
                const GeneratedPair::Point& e = sound.points[i];
                ASSERT_EQ(mifchecks::место(s.точки[i].X, s.точки[i].Y), mifchecks::место(e.x, e.y))
                    << where << i;
                if (midTaken)
                    ASSERT_EQ(s.точки[i].Имя + '|' + s.данныеТочки(i).Контур + '|' +
                                  s.данныеТочки(i).Примечание,
                              e.name + '|' + e.contour + '|' + e.note)
                        << where << i;
            }
            ASSERT_EQ(s.пропущено + s.пропущеноОбъектов, 0) << where;
            ASSERT_EQ(s.пропущеноМультиточек, sound.multipoints) << where;

            EXPECT_EQ(mifchecks::точкаНеИзСтроки(damagedMif, d), std::nullopt) << where;
            EXPECT_EQ(mifchecks::строкаБезТочки(damagedMif, d), std::nullopt) << where;
            if (done.rowsKept) EXPECT_FALSE(d.отказ) << where << ": " << d.сообщение.toStdString();
            if (d.отказ) {
                EXPECT_TRUE(d.точки.empty()) << where;
                EXPECT_TRUE(d.сообщение.endsWith("Импорт не выполнен.")) << where;
                continue;
            }
            const int told = d.пропущено + d.пропущеноОбъектов;
            QHash<mifchecks::Место, size_t> soundAt;
            for (size_t i = 0; i < s.точки.size(); ++i)
                soundAt.insert(mifchecks::место(s.точки[i].X, s.точки[i].Y), i);
            QSet<mifchecks::Место> read;
            for (size_t i = 0; i < d.точки.size(); ++i) {
                const auto at = mifchecks::место(d.точки[i].X, d.точки[i].Y);
                read.insert(at);
                if (!soundAt.contains(at)) continue;
                const size_t j = soundAt.value(at);
                EXPECT_EQ(d.точки[i].Имя, s.точки[j].Имя) << where;
                EXPECT_EQ(d.данныеТочки(i), s.данныеТочки(j)) << where;
            }
            const QSet<mifchecks::Место> held = mifchecks::местаСтрок(damagedMif);
            int lost = 0;
            for (const ТочкаИмпорта& t : s.точки) {
                const auto at = mifchecks::место(t.X, t.Y);
                lost += held.contains(at) && !read.contains(at);
            }
            if (lost > 0) EXPECT_GT(told, 0) << where << ", points lost: " << lost;
            EXPECT_GE(d.пропущеноМультиточек + told, s.пропущеноМультиточек) << where;
        }
    }
}

// A line of a sound pair damaged once: a character of it changed (to a
// letter, a digit, a bracket, a quote, a blank or a comma) or dropped, or a
// digit put before it; or, with `mark`, a "(" or a quote put into it
// anywhere. Says what it did.
std::string damageLine(PairGenerator& g, GeneratedPair& p, qsizetype line, bool mark = false) {
    QString& l = p.mif[line];
    const std::string before = l.trimmed().toStdString();
    qsizetype from = 0;
    while (l[from] == u' ')
        ++from;
    if (mark) {
        l.insert(from + g.below(int(l.size() - from) + 1), g.below(2) ? u'(' : u'"');
    } else {
        const qsizetype at = from + g.below(int(l.size() - from));
        switch (g.below(3)) {
        case 0:
            l.replace(at, 1, QStringList{"x", "й", "0", "7", "(", ")", "\"", " ", ","}[g.below(9)]);
            break;
        case 1:
            l.remove(at, 1);
            break;
        default:
            l.insert(from, QChar(u'0' + g.below(10)));
        }
    }
    return "line " + std::to_string(line + 1) + " \"" + before + "\" made \"" + l.trimmed().toStdString() +
           '"';
}

// Whether every point of a reading that stands where a point of the sound
// reading does has that point's name, contour and note: no object took the
// MID row of another.
bool rowsKept(const ТочкиИзФайла& sound, const ТочкиИзФайла& read) {
    QHash<mifchecks::Место, size_t> soundAt;
    for (size_t i = 0; i < sound.точки.size(); ++i)
        soundAt.insert(mifchecks::место(sound.точки[i].X, sound.точки[i].Y), i);
    for (size_t i = 0; i < read.точки.size(); ++i) {
        const auto at = soundAt.constFind(mifchecks::место(read.точки[i].X, read.точки[i].Y));
        if (at == soundAt.cend()) continue;
        if (read.точки[i].Имя != sound.точки[*at].Имя || !(read.данныеТочки(i) == sound.данныеТочки(*at)))
            return false;
    }
    return true;
}

// Pairs of every object kind, TEXT strings with doubled quotes among them,
// each read with nothing said, then with one line damaged: a keyword, clause
// or TEXT string line with a character changed, dropped or a digit put before
// it; an object line or a TEXT string with a "(" or a quote put into it too,
// or instead; a count or a vertex with a "(" or a quote put into it. Each is
// read with a MID of a row for each object, a row more and a row less.
// - A clause that ends in its argument list stays the clause of the object
//   before it however it is damaged, and an object line damaged into no word
//   of MIF, no clause's shape and no string is an object with its own row. A
//   TEXT string with a "(" or a quote put into it is still its TEXT's, a
//   vertex so damaged is skipped alone, and a count so damaged skips its
//   object alone. Each of these is read with a row for each object, and
//   refused with a row more or less.
// - No damaged line ever gives an object the row of another where the rows
//   are one for each object: the pair is read so, or refused. (A line of no
//   keyword, no clause word and no clause's shape is an object of its own:
//   with a row more the counts may match, so the refusal is asked of the
//   lines above alone.)
TEST(MifReader, ADamagedLineNeverGivesAnObjectTheRowOfAnother) {
    PairGenerator g(777);
    const auto among = [](const std::vector<qsizetype>& lines, qsizetype line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    for (int n = 0; n < 3000; ++n) {
        GeneratedPair p = g.make();
        const ТочкиИзФайла sound = readPair(p, true);
        ASSERT_FALSE(sound.отказ) << "pair " << n << ": " << sound.сообщение.toStdString();
        ASSERT_EQ(sound.пропущено + sound.пропущеноОбъектов, 0) << "pair " << n;
        std::vector<qsizetype> strings; // of TEXT objects, on lines of their own
        for (qsizetype i = p.data; i < p.mif.size(); ++i)
            if (p.mif[i].trimmed().startsWith(u'"')) strings.push_back(i);
        std::vector<qsizetype> lines = p.keywords;
        for (const auto* more : {&strings, &p.counts, &p.vertices})
            lines.insert(lines.end(), more->begin(), more->end());
        const qsizetype line = lines[size_t(g.below(int(lines.size())))];
        const bool object = among(p.objects, line), string = among(strings, line);
        const bool vertex = among(p.vertices, line), count = !object && among(p.counts, line);
        const bool collection = p.mif[line].startsWith(u"Collection");
        const bool clause = !object && !string && !count && !vertex && p.mif[line].contains(u'(');
        // A mark alone (a "(" or a quote) for a count or a vertex; for an object
        // line or a string a mark, another damage, or both; another damage else.
        const int how = vertex || count ? 0 : object || string ? g.below(3) : 1;
        std::string what = "pair " + std::to_string(n);
        if (how > 0) what += ", " + damageLine(g, p, line);
        if (how != 1) what += ", " + damageLine(g, p, line, true);
        const QString damaged = p.mif[line].trimmed();
        qsizetype word = 0;
        while (word < damaged.size() && damaged[word] != u' ' && damaged[word] != u'(')
            ++word;
        const bool noWord = !словоMIF(QStringView(damaged).first(word)) &&
                            !mifchecks::предложениеПоВиду(damaged) && !mifchecks::строкаЦеликом(damaged);
        const bool ownRows =
            clause || (object && !collection && noWord) || (how == 0 && (string || vertex || count));
        for (const int more : {0, 1, -1}) {
            GeneratedPair q = p;
            if (more > 0) q.mid << "\"н99\",\"К99\",\"лишняя\"";
            if (more < 0) q.mid.removeLast();
            const ТочкиИзФайла d = readPair(q, true);
            const std::string where = what + ", MID rows " + std::to_string(more);
            if (more == 0 || clause) EXPECT_TRUE(d.отказ || rowsKept(sound, d)) << where;
            if (ownRows) EXPECT_EQ(d.отказ, more != 0) << where << ": " << d.сообщение.toStdString();
            if (more != 0 || how != 0 || !(vertex || count)) continue;
            // Skipped alone: the vertex's line, or the object of the count.
            EXPECT_EQ(d.пропущено, vertex ? 1 : 0) << where;
            EXPECT_EQ(d.пропущеноОбъектов, vertex ? 0 : 1) << where;
            if (vertex) EXPECT_EQ(d.точки.size() + 1, sound.точки.size()) << where;
        }
    }
}

} // namespace
