// Reading a MapInfo selection on a scripted MapInfo: the bounds passes, the
// kinds of figures, rounding and dropped nodes, and what point objects give.
#include "import/coordinates/MapInfoReader.h"
#include "FakeMapInfo.h"
#include "import/coordinates/ImportParameters.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Obj = QMap<QString, QString>;

class MapInfoReading : public ::testing::Test {
  protected:
    void SetUp() override { mi.install(); }
    void TearDown() override { FakeMapInfo::uninstall(); }
    // Stages 1 to 5 as the command runs them.
    ИтогMapInfo readAll() {
        ИтогMapInfo r = reader.Этап1();
        if (r == ИтогMapInfo::Дальше) r = reader.Этап2();
        if (r != ИтогMapInfo::Дальше) return r;
        reader.Этап3();
        reader.Этап4(points, starts, columns);
        reader.Этап5(points, starts, columns, insert, catalogue);
        return r;
    }
    // Each point becomes "X Y" with up to 12 significant digits, plus "!" when КонтурЗакреплен is
    // set.
    QStringList xy() const {
        QStringList out;
        for (const ТочкаЧертежа& p : points)
            out << QString("%1 %2%3")
                       .arg(p.X, 0, 'g', 12)
                       .arg(p.Y, 0, 'g', 12)
                       .arg(p.КонтурЗакреплен ? "!" : "");
        return out;
    }
    FakeMapInfo mi;
    ЧтениеMapInfo reader;
    СписокТочек points, catalogue;
    НачалаКонтуров starts;
    ПараметрыMapInfo columns;
    ПараметрыВставки insert;
};

TEST_F(MapInfoReading, BoundsPassesAndFinalBounds) {
    // Within the first bounds: one pass, the extent widened by a tenth.
    mi.select({FakeMapInfo::object(7, 100, 200, 300, 600)});
    // Worked numbers: x 100..300 spans 200, so a tenth (20) goes on each side, giving 80..320. y
    // 200..600 spans 400, so 40 goes on each side, giving 160..640.
    ASSERT_EQ(reader.Этап1(), ИтогMapInfo::Дальше);
    ASSERT_EQ(reader.Этап2(), ИтогMapInfo::Дальше);
    EXPECT_EQ(reader.проходов, 1);
    EXPECT_EQ(mi.bounds(), (QStringList{"(-5000000,-5000000)(10000000,10000000)", "(80,160)(320,640)"}));
    // The first pass always uses the wide starting bounds (-5000000,-5000000)(10000000,10000000)
    // in projection "1, 104".
    EXPECT_EQ(mi.statements.first(),
              "Set CoordSys Earth Projection 1, 104 Bounds (-5000000,-5000000)(10000000,10000000)");
}

TEST_F(MapInfoReading, TouchedSidesMoveOutPassByPass) {
    // West touched in pass 1, north in passes 1 to 3.
    mi.select({FakeMapInfo::object(7, -5000000, 0, 10, 10000000)});
    // The west edge sits on its bound only in pass 1; later it is -5600000. The north edge equals
    // the bound of passes 1 to 3 (10, 11 and 12 million) and is 12500000 in pass 4.
    mi.onAttach = [](FakeMapInfo& m, int pass) {
        const QString north = pass == 2 ? "11000000" : pass == 3 ? "12000000" : "12500000";
        m.rows[0]["ObjectGeography(Selection.Obj,1)"] = pass == 1 ? "-5000000" : "-5600000";
        m.rows[0]["ObjectGeography(Selection.Obj,4)"] = pass == 1 ? "10000000" : north;
    };
    ASSERT_EQ(reader.Этап1(), ИтогMapInfo::Дальше);
    // North moves out a million per pass (up to 13000000) and west once (to -6000000). Pass 4
    // touches no side, so the count stops at 4, and счетчики holds one west touch and three north
    // touches.
    EXPECT_EQ(reader.проходов, 4);
    EXPECT_EQ(reader.счетчики, (std::array<int, 4>{1, 0, 0, 3}));
    EXPECT_EQ(mi.bounds().last(), "(-6000000,-5000000)(10000000,13000000)");
}

TEST_F(MapInfoReading, ASelectionBeyondEveryBoundStopsAfterTheCap) {
    mi.select({FakeMapInfo::object(5, 0, 0, 0, 0)});
    // The west edge always lies exactly on the bound of its pass, so every pass touches it and the
    // cap ends the loop. Этап2 attaches once more, which gives the cap + 1.
    mi.onAttach = [](FakeMapInfo& m, int pass) {
        m.rows[0]["ObjectGeography(Selection.Obj,1)"] =
            QString::number(-5000000.0 - (pass - 1) * 1000000.0, 'f', 0);
    };
    ASSERT_EQ(reader.Этап1(), ИтогMapInfo::Дальше);
    EXPECT_EQ(reader.проходов, ЧтениеMapInfo::МаксимумПроходов);
    ASSERT_EQ(reader.Этап2(), ИтогMapInfo::Дальше);
    EXPECT_EQ(mi.attaches, ЧтениеMapInfo::МаксимумПроходов + 1);
}

// Kinds 1 and 10 are not read, so the final extent keeps its starting values with the minimum
// above the maximum, and nothing is imported.
TEST_F(MapInfoReading, OtherKindsOnlyAndASinglePoint) {
    mi.select({FakeMapInfo::object(1, 5, 5, 6, 6), FakeMapInfo::object(10, 5, 5, 6, 6)});
    EXPECT_EQ(readAll(), ИтогMapInfo::Дальше);
    EXPECT_EQ(mi.bounds().last(), "(100000000,100000000)(-100000000,-100000000)");
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(reader.импортировано, 0);

    // A new fake is installed so that the second reader sees only the single point.
    FakeMapInfo::uninstall();
    FakeMapInfo one;
    one.install();
    // A single point has an extent of zero, so the final bounds are not widened: (7.5,3)(7.5,3).
    one.select({FakeMapInfo::object(5, 7.5, 3, 7.5, 3)});
    ЧтениеMapInfo r;
    ASSERT_EQ(r.Этап1(), ИтогMapInfo::Дальше);
    ASSERT_EQ(r.Этап2(), ИтогMapInfo::Дальше);
    EXPECT_EQ(one.bounds().last(), "(7.5,3)(7.5,3)");
}

TEST_F(MapInfoReading, AttachAndSelectionFailures) {
    struct Case {
        int error;
        const char* selected; // nullptr: no answer
        ИтогMapInfo expected;
    } cases[] = {{429, "1", ИтогMapInfo::НеОткрыта},   {-2147221021, "1", ИтогMapInfo::ОшибкаИмпорта},
                 {0, "0", ИтогMapInfo::НетВыделения},  {0, "нет", ИтогMapInfo::НетВыделения},
                 {0, "-3", ИтогMapInfo::НетВыделения}, {0, nullptr, ИтогMapInfo::НетВыделения}};
    // Attach error 429 means MapInfo is not open, and any other error is an import error. A
    // SelectionInfo(3) of zero, negative, non-numeric or absent means nothing is selected.
    for (const Case& c : cases) {
        FakeMapInfo m;
        m.install();
        m.attachError = c.error;
        if (c.selected) m.global["SelectionInfo(3)"] = c.selected;
        ЧтениеMapInfo r;
        EXPECT_EQ(r.Этап1(), c.expected) << c.error << " " << (c.selected ? c.selected : "-");
    }
    EXPECT_EQ(
        СообщениеMapInfo(ИтогMapInfo::НеОткрыта),
        "Программа MapInfo не открыта. Откройте программу, выделите нужную область и повторите попытку.");
    EXPECT_EQ(СообщениеMapInfo(ИтогMapInfo::НетВыделения), "Объект в MapInfo не выделен!");
}

// MapInfo's coordinate system as it was before: set again whenever the
// application is let go, whichever way the reading ends.
TEST(MapInfoSession, TheCoordinateSystemComesBackOnEveryWayOut) {
    // restores counts the "Set " + сессия statements. It is 2 when Освободить follows a reading
    // that attached twice, and 1 when the second attach fails or when the destructor alone ends
    // the session. In every case no statement follows the last restore.
    struct Case {
        const char* what;
        std::function<void(FakeMapInfo&)> prepare;
        std::function<void(ЧтениеMapInfo&)> act;
        int restores;
    } cases[] = {
        {"read to the end", [](FakeMapInfo&) {},
         [](ЧтениеMapInfo& r) {
             СписокТочек points, catalogue;
             НачалаКонтуров starts;
             r.Этап1();
             r.Этап2();
             r.Этап3();
             r.Этап4(points, starts, {});
             r.Этап5(points, starts, {}, {}, catalogue);
             r.Освободить();
         },
         2},
        {"columns dialog cancelled", [](FakeMapInfo&) {},
         [](ЧтениеMapInfo& r) {
             r.Этап1();
             r.Этап2();
             r.Этап3();
             r.Освободить();
         },
         2},
        {"second attach refused",
         [](FakeMapInfo& m) { m.onAttach = [](FakeMapInfo& f, int n) { f.attachError = n == 2 ? 1 : 0; }; },
         [](ЧтениеMapInfo& r) {
             r.Этап1();
             EXPECT_EQ(r.Этап2(), ИтогMapInfo::ОшибкаИмпорта);
             r.Освободить();
         },
         1},
        {"two passes",
         [](FakeMapInfo& m) {
             m.onAttach = [](FakeMapInfo& f, int n) {
                 f.rows[0]["ObjectGeography(Selection.Obj,1)"] = n == 1 ? "-5000000" : "-5600000";
             };
         },
         [](ЧтениеMapInfo& r) {
             r.Этап1();
             r.Освободить();
         },
         2},
        {"ended by an exception", [](FakeMapInfo&) {}, [](ЧтениеMapInfo& r) { r.Этап1(); }, 1},
    };
    for (const Case& c : cases) {
        FakeMapInfo m;
        m.install();
        m.select({FakeMapInfo::object(7, 100, 200, 300, 600)});
        c.prepare(m);
        {
            ЧтениеMapInfo r;
            c.act(r);
        }
        FakeMapInfo::uninstall();
        const QString restore = QStringLiteral("Set ") + FakeMapInfo::сессия;
        EXPECT_EQ(m.statements.count(restore), c.restores) << c.what;
        EXPECT_EQ(m.afterRestore(), QStringList{}) << c.what;
        EXPECT_FALSE(m.bounds().isEmpty()) << c.what;
    }

    // Nothing selected: no bounds were set, and nothing is set back.
    FakeMapInfo none;
    none.install();
    none.global["SelectionInfo(3)"] = "0";
    none.global["SessionInfo(1)"] = FakeMapInfo::сессия;
    {
        ЧтениеMapInfo r;
        EXPECT_EQ(r.Этап1(), ИтогMapInfo::НетВыделения);
        r.Освободить();
    }
    FakeMapInfo::uninstall();
    EXPECT_TRUE(none.statements.isEmpty()) << none.statements.join('|').toStdString();
}

TEST_F(MapInfoReading, FiguresByKind) {
    // X is north and Y is east. The ellipse (0,0)-(10,6) gives the centre "3 5" and radius 5, half
    // the east span. The line's 2.005 rounds to 2 and 4.025 to 4.02, half to even. The rectangle
    // gives four unpinned corners with no closing repeat.
    Obj ellipse = FakeMapInfo::object(2, 0, 0, 10, 6);
    Obj circle = FakeMapInfo::object(2, 100, 100, 105, 105);
    Obj line = FakeMapInfo::object(3, 1.004, 2.005, 3.015, 4.025);
    Obj rectangle = FakeMapInfo::object(8, 10, 20, 30, 40);
    for (Obj* o : {&ellipse, &circle, &line, &rectangle}) {
        (*o)["Selection.Контур"] = "7";
        (*o)["Selection.Прим"] = "забор";
    }
    mi.select({ellipse, circle, line, rectangle});
    columns.СтолбецКонтуров = "Контур";
    columns.СтолбецПримечаний = "Прим";
    ASSERT_EQ(readAll(), ИтогMapInfo::Дальше);
    EXPECT_EQ(xy(), (QStringList{"3 5!", "102.5 102.5!", "2 1!", "4.02 3.02!", "20 10", "40 10", "40 30",
                                 "20 30"}));
    EXPECT_EQ(starts, (НачалаКонтуров{0, 1, 2, 4}));
    EXPECT_EQ(points[0].Радиус, "5");
    EXPECT_EQ(points[1].Радиус, "2.5");
    EXPECT_EQ(points[4].Контур, "7");
    EXPECT_EQ(points[4].Примечание, "забор");
    // Counts are 1 per ellipse or circle, 2 for the line and 4 for the rectangle.
    EXPECT_EQ(reader.импортировано, 1 + 1 + 2 + 4);

    // With automatic numbering the designations are left to the command.
    FakeMapInfo::uninstall();
    FakeMapInfo again;
    again.install();
    again.select({rectangle});
    ЧтениеMapInfo r;
    СписокТочек p;
    НачалаКонтуров s;
    columns.НумероватьКонтуры = true;
    ASSERT_EQ(r.Этап1(), ИтогMapInfo::Дальше);
    r.Этап2();
    // Этап3 is skipped here, yet Этап4 still reads the note; only the contour designation is left
    // empty.
    r.Этап4(p, s, columns);
    EXPECT_EQ(p[0].Контур, "");
    EXPECT_EQ(p[0].Примечание, "забор");
}

TEST_F(MapInfoReading, RegionsPolylinesAndDroppedNodes) {
    Obj region = FakeMapInfo::figure(
        7, {{{0, 0}, {0, 10}, {10, 10}, {0, 0}}, {{20, 20}, {20, 25}, {25, 25}, {20, 20}}});
    region["Selection.Контур"] = "2";
    Obj closed = FakeMapInfo::figure(4, {{{50, 50}, {50, 60}, {60, 60}, {50, 50}}});
    Obj open = FakeMapInfo::figure(4, {{{70, 70}, {70, 80}, {80, 80}}});
    // Two nodes equal after rounding, and a node whose answers fail (it repeats the last).
    Obj repeats = FakeMapInfo::figure(7, {{{90, 90}, {90.001, 90.004}, {90, 95}, {95, 95}, {90, 90}}});
    repeats.remove("ObjectNodeX(Selection.Obj, 1,3)");
    repeats.remove("ObjectNodeY(Selection.Obj, 1,3)");
    mi.select({region, closed, open, repeats});
    columns.СтолбецКонтуров = "Контур";
    ASSERT_EQ(readAll(), ИтогMapInfo::Дальше);
    EXPECT_EQ(xy(), (QStringList{"0 0", "10 0", "10 10", "0 0", "20 20", "25 20", "25 25", "20 20", // region
                                 "50 50", "60 50", "60 60", "50 50",                                // closed
                                 "70 70!", "80 70!", "80 80",                                       // open
                                 "90 90", "95 95", "90 90"}));
    EXPECT_EQ(starts, (НачалаКонтуров{0, 4, 8, 12, 15}));
    EXPECT_EQ(points[5].Контур, "2");
    // Regions count their nodes but the last of each polygon; polylines every node.
    EXPECT_EQ(reader.импортировано, 3 + 3 + 4 + 3 + 2);
}

TEST_F(MapInfoReading, PointObjectsNameAndAnnotateVertices) {
    // Builds a point object (kind 5, both corners at x, y) with a name and a note in the columns
    // "Имя" and "Прим".
    const auto labelled = [](double x, double y, const char* name, const char* note) {
        Obj o = FakeMapInfo::object(5, x, y, x, y);
        o["Selection.Имя"] = name;
        o["Selection.Прим"] = note;
        return o;
    };
    Obj rectangle = FakeMapInfo::object(8, 10, 20, 30, 40);
    rectangle["Selection.Прим"] = "угол";
    columns.СтолбецОбозначений = "Имя";
    columns.СтолбецПримечаний = "Прим";
    insert.ПропускатьВершины = true;
    // With ПропускатьВершины, both labels at (10, 20) fold into the rectangle's first vertex: the
    // name "12" comes from the first, and the notes join with "; " after the vertex's own "угол".
    // The label at (1, 1) lies on no vertex and stays a pinned contour with no name.
    mi.select({rectangle, labelled(10, 20, "12", "а"), labelled(10, 20, "", "б"), labelled(1, 1, "", "")});
    ASSERT_EQ(readAll(), ИтогMapInfo::Дальше);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[0].Имя, "12");
    EXPECT_EQ(points[0].Примечание, "угол; а; б");
    EXPECT_EQ(points[4].Имя, ""); // the point object at no vertex is a contour of its own
    EXPECT_TRUE(points[4].КонтурЗакреплен);
    EXPECT_EQ(reader.импортировано, 4 + 3);
    EXPECT_EQ(reader.найдено, 1);
    EXPECT_EQ(catalogue.size(), 1u);

    // Without skipping, the labelled object also becomes a point of its own; the vertex keeps its note.
    FakeMapInfo::uninstall();
    FakeMapInfo m;
    m.install();
    m.select({rectangle, labelled(10, 20, "12", "а")});
    ЧтениеMapInfo r;
    СписокТочек p, cat;
    НачалаКонтуров s;
    insert.ПропускатьВершины = false;
    r.Этап1();
    r.Этап2();
    r.Этап3();
    r.Этап4(p, s, columns);
    r.Этап5(p, s, columns, insert, cat);
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].Имя, "12");
    EXPECT_EQ(p[0].Примечание, "угол");
    EXPECT_EQ(p[4].Имя, "12");
    EXPECT_EQ(p[4].Примечание, "а");
    EXPECT_EQ(s.back(), 4);
    EXPECT_EQ(r.найдено, 1);
}

TEST_F(MapInfoReading, OneNumberTakesTheCataloguedName) {
    Obj rectangle = FakeMapInfo::object(8, 10, 20, 30, 40);
    Obj label = FakeMapInfo::object(5, 10, 20, 10, 20);
    label["Selection.Имя"] = "12";
    columns.СтолбецОбозначений = "Имя";
    // ОдинНомер lets the catalogue point "5" at X=20, Y=10, the rectangle's first vertex, name
    // that vertex instead of the label's "12"; the catalogue then gains one entry.
    insert.ОдинНомер = true;
    insert.ПропускатьВершины = true;
    ТочкаЧертежа five;
    five.X = 20;
    five.Y = 10;
    five.Имя = "5";
    catalogue.push_back(five);
    mi.select({rectangle, label});
    ASSERT_EQ(readAll(), ИтогMapInfo::Дальше);
    EXPECT_EQ(points[0].Имя, "5");
    EXPECT_EQ(catalogue.size(), 2u);
}

TEST_F(MapInfoReading, ColumnsAndLabel) {
    mi.select({FakeMapInfo::object(5, 1, 1, 1, 1)});
    // The label column comes from LayerInfo and the list from ColumnInfo for each of the NumCols
    // columns. A negative count leaves the list empty.
    mi.global["LayerInfo(FrontWindow(),1,15)"] = "Номер";
    mi.global["NumCols(\"Selection\")"] = "3";
    mi.global["ColumnInfo(\"Selection\", \"col1\", 1)"] = "ID";
    mi.global["ColumnInfo(\"Selection\", \"col2\", 1)"] = "Номер";
    mi.global["ColumnInfo(\"Selection\", \"col3\", 1)"] = "Прим";
    reader.Этап1();
    reader.Этап2();
    reader.Этап3();
    EXPECT_EQ(reader.подпись, "Номер");
    EXPECT_EQ(reader.столбцы, (QStringList{"ID", "Номер", "Прим"}));
    mi.global["NumCols(\"Selection\")"] = "-2";
    reader.Этап3();
    EXPECT_TRUE(reader.столбцы.isEmpty());
}

TEST(MapInfoCoordinates, LeadingNumberRoundedHalfToEven) {
    struct Case {
        const char* answer;
        double expected;
    } cases[] = {{"12.345", 12.34}, {"12.355", 12.36}, {"1.005", 1.0}, {"-2.125", -2.12},
                 {"7abc", 7},       {"abc", 0},        {"", 0},        {"1,5", 1}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ЧтениеMapInfo::Координата(c.answer), c.expected) << c.answer;
}

} // namespace
