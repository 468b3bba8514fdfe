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
