// The contour of the oldest passport schema: point and line units, closing
// points, designations, and the table the contour engine writes.
#include "import/extracts/OldOrdinates.h"
#include "ImportFixture.h"
#include "geometry/DrawingRecords.h"

namespace {

// One expected drawing point: contour is the "k/N" label, empty when the unit set has a single
// element, and fixed is what КонтурЗакреплен should hold, false only for the closing copy added
// after point units.
struct Expected {
    double x, y;
    const char* name;
    const char* contour;
    bool fixed;
};

// Wraps the fragment in an Entity_Spatial root and clears the shared ТочкиЧертежа and point
// counter first, so each case sees only its own points; a failed parse stops the helper before
// reading.
void read(const QByteArray& xml) {
    pugi::xml_document doc;
    ASSERT_TRUE(ЗагрузитьXML(doc, "<Entity_Spatial>" + xml + "</Entity_Spatial>").ok());
    ТочкиЧертежа.clear();
    ЗапускИмпорта.СчетчикТочекИмпорта = 0;
    ЧитатьЭлементКоординат(doc.document_element(), "Entity_Spatial/Spatial_Element");
}

// A null type leaves out the Type_Unit attribute, which gives the cases of a unit without a type.
QByteArray point(const char* type, const QByteArray& ordinates) {
    return QByteArray("<U") + (type ? QByteArray(" Type_Unit=\"") + type + "\"" : QByteArray()) + ">" +
           ordinates + "</U>";
}

} // namespace

TEST(OldOrdinates, UnitsAndClosingPoints) {
    struct Case {
        const char* what;
        QByteArray xml;
        std::vector<Expected> points;
    };
    // Only o1 carries Point_Pref "н" and Num_Geopoint 7, so it alone is named "н7"; the other
    // ordinates read with empty names.
    const QByteArray o1 = "<O X=\"1\" Y=\"1\" Point_Pref=\"н\" Num_Geopoint=\"7\"/>",
                     o2 = "<O X=\"2\" Y=\"1\"/>", o3 = "<O X=\"2\" Y=\"2\"/>", o4 = "<O X=\"1\" Y=\"2\"/>";
    // Trace of the fourth case: the untyped first unit gives only o1 (1,1); the Линия unit gives
    // its start o2 (2,1); the closing copy of o1 follows with fixed false; and last comes the end
    // of the last unit, o3 (2,2).
    const Case cases[] = {
        {"four point units and a copy of the first",
         "<Spatial_Element>" + point("Точка", o1) + point("Точка", o2) + point("Точка", o3) +
             point("Точка", o4) + "</Spatial_Element>",
         {{1, 1, "н7", "", true},
          {2, 1, "", "", true},
          {2, 2, "", "", true},
          {1, 2, "", "", true},
          {1, 1, "н7", "", false}}},
        {"four line units: their starts and the end of the last",
         "<Spatial_Element>" + point("Линия", o1 + o2) + point("Линия", o2 + o3) + point("Линия", o3 + o4) +
             point("Линия", o4 + o1) + "</Spatial_Element>",
         {{1, 1, "н7", "", true},
          {2, 1, "", "", true},
          {2, 2, "", "", true},
          {1, 2, "", "", true},
          {1, 1, "н7", "", true}}},
        {"a point unit of three ordinates gives all three; the unit without a type only its first",
         "<Spatial_Element>" + point("Точка", o1 + o2 + o3) + point(nullptr, o4 + o1) + "</Spatial_Element>",
         {{1, 1, "н7", "", true},
          {2, 1, "", "", true},
          {2, 2, "", "", true},
          {1, 2, "", "", true},
          {1, 1, "н7", "", false}}},
        {"a first unit without a type: the copy, then the last child of the last unit",
         "<Spatial_Element>" + point(nullptr, o1) + point("Линия", o2 + o3) + "</Spatial_Element>",
         {{1, 1, "н7", "", true}, {2, 1, "", "", true}, {1, 1, "н7", "", false}, {2, 2, "", "", true}}},
        {"any other type closes nothing; two elements are 1/2 and 2/2",
         "<Spatial_Element>" + point("Иное", o1) + "</Spatial_Element><Spatial_Element>" + point("Иное", o2) +
             "</Spatial_Element>",
         {{1, 1, "н7", "1/2", true}, {2, 1, "", "2/2", true}}},
        {"a decimal comma ends the number; missing coordinates read 0",
         "<Spatial_Element>" + point("Иное", "<O X=\"1234,56\"/>") + "</Spatial_Element>",
         {{1234, 0, "", "", true}}},
    };
    // The counter must match the list length, closing copies included, because each case resets
    // both in read().
    for (const Case& c : cases) {
        read(c.xml);
        ASSERT_EQ(ТочкиЧертежа.size(), c.points.size()) << c.what;
        EXPECT_EQ(ЗапускИмпорта.СчетчикТочекИмпорта, int(c.points.size())) << c.what;
        for (size_t i = 0; i < c.points.size(); ++i) {
            const ТочкаЧертежа& p = ТочкиЧертежа[i];
            const Expected& e = c.points[i];
            EXPECT_EQ(p.X, e.x) << c.what << " " << i;
            EXPECT_EQ(p.Y, e.y) << c.what << " " << i;
            EXPECT_EQ(p.Имя, QString::fromUtf8(e.name)) << c.what << " " << i;
            EXPECT_EQ(p.Контур, QString::fromUtf8(e.contour)) << c.what << " " << i;
            EXPECT_EQ(p.КонтурЗакреплен, e.fixed) << c.what << " " << i;
        }
    }
}

// Adds nothing to ImportWindow; the fixture only supplies the plan window and its grids.
class OrdinatesTable : public ImportWindow {};

TEST_F(OrdinatesTable, PointsGoToTheColumnsGivenAndShiftForRefinedBoundaries) {
    build(6, {"Местоположение"});
    FlexGrid* g = grid("МЗТочкиС");
    ASSERT_TRUE(g);
    pugi::xml_document doc;
    load(doc, "<KP_OKS><Construction><Entity_Spatial><Spatial_Element>"
              "<U Type_Unit=\"Точка\"><O X=\"10\" Y=\"20\" Num_Geopoint=\"1\"/></U>"
              "<U Type_Unit=\"Точка\"><O X=\"30\" Y=\"20\" Num_Geopoint=\"2\"/></U>"
              "<U Type_Unit=\"Точка\"><O X=\"30\" Y=\"40\" Num_Geopoint=\"3\"/></U>"
              "</Spatial_Element></Entity_Spatial></Construction></KP_OKS>");
    const int id = НомерЗакладки("МЗТочкиС");
    // A path that matches nothing must leave the grid alone, so row 1 stays blank.
    ИмпортЭлементовКоординат(*form, doc.document_element(), "Nowhere/At_All", id, {});
    EXPECT_TRUE(row(g, 1).join("").isEmpty());

    // The path string holds two paths separated by a space; the first matches nothing, yet the
    // points arrive, so the second path is used.
    ИмпортЭлементовКоординат(*form, doc.document_element(), "X/Y Construction/Entity_Spatial/Spatial_Element",
                             id, {});
    // Row 0 is the header; three point units fill rows 1–3 and the closing copy row 4. Column 2
    // holds the name, 3 holds X and 4 holds Y.
    ASSERT_GE(g->Rows(), 5);
    EXPECT_EQ(g->TextMatrix(1, 2), "1");
    EXPECT_EQ(g->TextMatrix(1, 3).toDouble(), 10);
    EXPECT_EQ(g->TextMatrix(1, 4).toDouble(), 20);
    EXPECT_EQ(g->TextMatrix(3, 2), "3");
    EXPECT_EQ(g->TextMatrix(4, 2), "1"); // the closing copy
    // Three points plus the one closing copy.
    EXPECT_EQ(ТочкиЧертежа.size(), 4u);
    EXPECT_EQ(g->TextMatrix(1, 5), ""); // the first text column is written empty

    // Refined boundaries: X and Y two columns on, where no text column writes over them.
    ЗапускИмпорта.ТаблицаГраницУточненных = true;
    // Both this flag and ТаблицаГраницУточненных are set before the shifted layout is checked.
    ИмпортКоординат.ПараметрыВставки.Уточняемые = true;
    СтолбцыОрдинат noText, secondText;
    noText.Текст1 = 0;
    secondText.Текст2 = 6;
    // For all three column sets (default, no first text column, second text column at 6), X and Y
    // land in columns 5 and 6 and column 3 stays empty. With swap, the point (10,20) reads 20 in
    // column 5 and 10 in column 6.
    for (const СтолбцыОрдинат& columns : {СтолбцыОрдинат{}, noText, secondText}) {
        for (bool swap : {false, true}) {
            ИмпортКоординат.ПараметрыВставки.ПоменятьXY = swap;
            // Each pass starts from an empty table, so rows left by the previous pass cannot
            // satisfy the checks.
            form->ОчиститьТаблицу(g);
            ИмпортЭлементовКоординат(*form, doc.document_element(),
                                     "Construction/Entity_Spatial/Spatial_Element", id, columns);
            const QString what = QString::number(columns.Текст1) + "," + QString::number(columns.Текст2) +
                                 "," + QString::number(swap);
            EXPECT_EQ(g->TextMatrix(1, 5).toDouble(), swap ? 20 : 10) << what.toStdString();
            EXPECT_EQ(g->TextMatrix(1, 6).toDouble(), swap ? 10 : 20) << what.toStdString();
            EXPECT_EQ(g->TextMatrix(3, 5).toDouble(), swap ? 40 : 30) << what.toStdString();
            EXPECT_EQ(g->TextMatrix(1, 3), "") << what.toStdString();
        }
    }
}

// The single Spatial_Element sits under testsupport::kDeep levels of nesting; the reader must
// still reach it and return exactly one point, with Y equal to 2.
TEST(OldOrdinates, DeepNestingIsReadWithoutRecursion) {
    const QByteArray xml =
        testsupport::nested("<Entity_Spatial>",
                            "<Spatial_Element><U Type_Unit=\"Иное\"><O X=\"1\" Y=\"2\"/></U>"
                            "</Spatial_Element>",
                            "</Entity_Spatial>", testsupport::kDeep);
    pugi::xml_document doc;
    ASSERT_TRUE(ЗагрузитьXML(doc, xml).ok());
    // Resets the shared state by hand, because read() would wrap the already nested XML in another
    // root.
    ТочкиЧертежа.clear();
    ЗапускИмпорта.СчетчикТочекИмпорта = 0;
    ЧитатьЭлементКоординат(doc.document_element(), "Entity_Spatial/Spatial_Element");
    ASSERT_EQ(ТочкиЧертежа.size(), 1u);
    EXPECT_EQ(ТочкиЧертежа[0].Y, 2);
}
