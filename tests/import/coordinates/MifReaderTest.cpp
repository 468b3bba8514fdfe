// The MIF/MID reader on small pairs: the objects it turns into contours, the
// MID values each object's points take, and the POINT objects.
#include "import/coordinates/CoordinateReaders.h"
#include "import/coordinates/MifColumns.h"

#include <gtest/gtest.h>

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
        {"counts past the lines", "Region 1000000000\r\n 99999999999\r\n1 2\r\n", "|2,1"},
        {"no data line", QString("Pline 1\r\n5 6\r\n").prepend("x"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shape(read(c.data).r), c.shape) << c.what;
    EXPECT_EQ(read("Ellipse 0 0 10 4\r\n").r.данныеТочки(0).Радиус, "5");
    EXPECT_TRUE(read("Ellipse 0 0 10 4\r\n", {}, {}, false, false, false).r.данныеТочки(0).Радиус.isEmpty());
}

// A coordinate or count that is not a number as a whole is never read as its
// leading part nor as 0: a vertex line of it is skipped and counted, an
// object line of it skips its object; a damaged keyword or count skips the
// object, counted apart.
TEST(MifReader, WhatIsNoNumberIsSkippedAndCounted) {
    struct Case {
        const char* what;
        QString data;
        QString shape;
        int lines = 0, objects = 0;
    } cases[] = {
        {"a letter in a vertex", "Pline 3\r\n0 0\r\n1x0 0\r\n2 2\r\n", "|0,0* 2,2*", 1},
        {"a second point in a vertex", "Region 1\r\n 3\r\n0 0\r\n1.0.5 0\r\n1 1\r\n", "|0,0 1,1", 1},
        {"a vertex of one number", "Pline Multiple 1\r\n 2\r\n0 0\r\n5\r\n", "|0,0*", 1},
        {"a vertex of three numbers", "Pline 2\r\n0 0\r\n6170 002 .20\r\n", "|0,0*", 1},
        {"a blank vertex line", "Pline 2\r\n0 0\r\n\r\n", "|0,0*", 1},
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
        {"a section's count not a number", "Region 2\r\n 2\r\n0 0\r\n1 1\r\n 2s\r\n5 5\r\n6 6\r\n",
         "|0,0 1,1", 0, 1},
        {"a pline's count not a number", "Pline 2.5\r\n0 0\r\n1 1\r\nPoint 9 9\r\n", "|9,9*", 0, 1},
        {"a damaged keyword", "Pl1ne 2\r\n0 0\r\n1 1\r\nPoint 9 9\r\n", "|9,9*", 0, 1},
        // A PLINE with its count on the next line; a section of no points passes to the next.
        {"pline count on its own line", "Pline\r\n 2\r\n0 0\r\n1 1\r\n", "|0,0* 1,1*"},
        {"a section of no points", "Region 2\r\n 0\r\n 2\r\n0 0\r\n1 1\r\n", "|0,0 1,1"},
        // A count past its lines ends at the next object, whose line is no vertex.
        {"a count past its lines", "Pline 5\r\n0 0\r\n1 1\r\nPoint 9 9\r\n", "|0,0* 1,1* |9,9*"},
        {"a decimal comma", "Point 37,5 55,25\r\n", "|55.25,37.5*"},
    };
    for (const Case& c : cases) {
        const ТочкиИзФайла r = read(c.data).r;
        EXPECT_EQ(shape(r), c.shape) << c.what;
        EXPECT_EQ(r.пропущено, c.lines) << c.what;
        EXPECT_EQ(r.пропущеноОбъектов, c.objects) << c.what;
        EXPECT_FALSE(r.отказ) << c.what;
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

TEST(MifReader, MidValuesPerObject) {
    const Read r = read("Arc 0 0 1 1 0 90\r\nRegion 1\r\n 2\r\n0 0\r\n1 1\r\nEllipse 0 0 10 4\r\n"
                        "Pline 2\r\n3 3\r\n4 4\r\n",
                        {"skip;x;y", "\"A-12\";\"K;1\";\"n\"", "\"E\";\"\";\"\"\"\"", "\"\";k;"});
    ASSERT_EQ(r.r.точки.size(), 5u);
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

} // namespace
