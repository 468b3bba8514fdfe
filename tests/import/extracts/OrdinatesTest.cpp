// The spatial-entity readers: point names and their prefixes, how runs are
// closed, decimal commas, and how successive calls share the point list; the
// reader of the newer plans beside the older one where the two differ.
#include "import/extracts/Ordinates.h"
#include "geometry/DrawingRecords.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportState.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// One point a reader should produce: its coordinates and the name it should carry. Coordinates are
// compared with exact equality, so a parsed value must match the literal exactly.
struct Expected {
    double x, y;
    const char* name;
};

// Picks the reader that read() calls: ЧитатьОрдинаты for Attributes, ЧитатьОрдинатыНов for
// Elements and ЧитатьКонтур for Contour.
enum class Reader { Attributes, Elements, Contour };

// Parses the text and hands its root element to the chosen reader. The designation becomes the
// Контур of every point the reader adds, and expectPoints checks for the default "77:01".
void read(const QByteArray& xml, Reader reader, const QString& designation = "77:01") {
    pugi::xml_document doc;
    // A failed ASSERT returns from this helper only, so the failure is recorded with the XML text
    // and the caller goes on to check an unchanged list.
    ASSERT_TRUE(ЗагрузитьXML(doc, xml).ok()) << xml.constData();
    if (reader == Reader::Contour)
        ЧитатьКонтур(doc.document_element(), designation);
    else if (reader == Reader::Elements)
        ЧитатьОрдинатыНов(doc.document_element(), designation);
    else
        ЧитатьОрдинаты(doc.document_element(), designation);
}

// Compares the shared point list with the expected points one by one; what and the index label
// each failure message.
void expectPoints(const std::vector<Expected>& expected, const char* what) {
    // Stops on a size mismatch so the indexed checks below never read past the end of
    // ТочкиЧертежа.
    ASSERT_EQ(ТочкиЧертежа.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ТочкиЧертежа[i].X, expected[i].x) << what << " #" << i;
        EXPECT_EQ(ТочкиЧертежа[i].Y, expected[i].y) << what << " #" << i;
        EXPECT_EQ(ТочкиЧертежа[i].Имя, QString(expected[i].name)) << what << " #" << i;
        // Fixed to the default designation, so this helper only fits runs made without one.
        EXPECT_EQ(ТочкиЧертежа[i].Контур, "77:01") << what << " #" << i;
    }
    // After a run from a reset state, the import counter must equal the number of points added;
    // later calls compare the counter with the list size.
    EXPECT_EQ(ЗапускИмпорта.СчетчикТочекИмпорта, int(expected.size())) << what;
}

// Wraps a case's elements in a namespaced EntitySpatial root whose first child is an unrelated
// Other element, so the readers must find the spatial elements among other children.
QByteArray entity(const QByteArray& elements) {
    return "<ns:EntitySpatial xmlns:ns=\"urn:x\"><ns:Other/>" + elements + "</ns:EntitySpatial>";
}

// The readers work on the global ТочкиЧертежа and ЗапускИмпорта, so each test begins with an empty
// list and a default import state, and leaves the list empty.
class Ordinates : public ::testing::Test {
  protected:
    void SetUp() override {
        ТочкиЧертежа.clear();
        // The default state leaves the point counter at 0, as the "nothing to read" case shows by
        // expecting a counter of 0.
        ЗапускИмпорта = СостояниеИмпорта{};
    }
    void TearDown() override { ТочкиЧертежа.clear(); }
};

// Names come from Num_Geopoint/NumGeopoint, Ord_Nmb/OrdNmb or the unit's Su_Nmb/SuNmb. A prefix is
// kept only when its spelling style matches that of the number: Point_Pref with Num_Geopoint gives
// "н12", PointPref with Ord_Nmb gives just "3", and Ord_Nmb='8' wins over OrdNmb='7'.
TEST_F(Ordinates, AttributeReader) {
    struct Case {
        const char* what;
        QByteArray xml;
        std::vector<Expected> points;
    };
    // In the fifth case "1234,56" reads as 1234 and " 1 2.5 " as 12.5, and the single ordinate
    // gets no copy. The second element holds an ordinate with no X and a bad Y, read as (0, 0),
    // then (100, -2); it is closed by a copy of its own first point.
    const Case cases[] = {
        {"closed ring: no copy",
         entity("<Spatial_Element><U><Ordinate X='1' Y='1' Num_Geopoint='1'/>"
                "<Ordinate X='2' Y='1' Num_Geopoint='2'/></U><U><Ordinate X='1' Y='1' Num_Geopoint='1'/></U>"
                "</Spatial_Element>"),
         {{1, 1, "1"}, {2, 1, "2"}, {1, 1, "1"}}},
        {"last point at the first's place takes its name",
         entity("<SpatialElement><U><Ordinate X='1' Y='1' NumGeopoint='1'/><Ordinate X='2' Y='1'/>"
                "<Ordinate X='1' Y='1' NumGeopoint='9'/></U></SpatialElement>"),
         {{1, 1, "1"}, {2, 1, ""}, {1, 1, "1"}}},
        {"open ring of four: a copy of the first",
         entity("<Spatial_Element><U><Ordinate X='1' Y='1' Point_Pref='н' Num_Geopoint='12'/>"
                "<Ordinate X='2' Y='1' NumGeopoint='12'/><Ordinate X='2' Y='2' PointPref='н' Ord_Nmb='3'/>"
                "<Ordinate X='1' Y='2' Point_Pref='н' Ord_Nmb='4'/></U></Spatial_Element>"),
         {{1, 1, "н12"}, {2, 1, "12"}, {2, 2, "3"}, {1, 2, "н4"}, {1, 1, "н12"}}},
        {"unit numbers, each prefix with its own style",
         entity("<Spatial_Element><U SuNmb='5'><Ordinate X='3' Y='3' PointPref='н' Point_Pref='x'/></U>"
                "<U Su_Nmb='6'><Ordinate X='4' Y='3' PointPref='н'/></U>"
                "<U><Ordinate X='4' Y='4' PointPref='н' OrdNmb='7' Ord_Nmb='8'/></U></Spatial_Element>"),
         {{3, 3, "н5"}, {4, 3, "6"}, {4, 4, "8"}, {3, 3, "н5"}}},
        {"single ordinate; two elements close apart; comma ends a number; missing values",
         entity(
             "<Spatial_Element><U><Ordinate X='1234,56' Y=' 1 2.5 ' Num_Geopoint='1'/></U></Spatial_Element>"
             "<SpatialElement><U><Ordinate Y='abc'/><Ordinate X='1e2' Y='-2'/></U></SpatialElement>"),
         {{1234, 12.5, "1"}, {0, 0, ""}, {100, -2, ""}, {0, 0, ""}}},
        {"nothing to read", entity("<Spatial_Element><U><Other X='1' Y='1'/></U></Spatial_Element>"), {}},
    };
    // TEST_F runs SetUp once per test, so it is called again here to give each case an empty list
    // and a zero counter.
    for (const Case& c : cases) {
        SetUp();
        read(c.xml, Reader::Attributes);
        expectPoints(c.points, c.what);
    }
}

// In the element reader, x, y and names come from child elements, and a comma is a decimal point,
// so "1234,56" is 1234.56. num_geopoint outranks ord_nmb, and each ring is closed on its own.
TEST_F(Ordinates, ElementReader) {
    struct Case {
        const char* what;
        QByteArray xml;
        std::vector<Expected> points;
    };
    // Builds one ordinate element; extra carries any name elements placed after x and y.
    const auto ord = [](const char* x, const char* y, const char* extra = "") {
        return QByteArray("<ordinate><x>") + x + "</x><y>" + y + "</y>" + extra + "</ordinate>";
    };
    // In the first case the point (9, 9) under the second child, <second>, is not read. In the
    // fourth, a ring of two points is still closed by a copy of its first point. A ring's last
    // point at the first's place takes the first's name, "1" instead of "3". In the last case the
    // attribute-style Spatial_Element is not read.
    const Case cases[] = {
        {"names; comma as point; open ring closed",
         "<entity_spatial><spatials_elements><e><ordinates>" +
             ord("1234,56", "1", "<num_geopoint>7</num_geopoint><ord_nmb>3</ord_nmb>") +
             ord("2", "1", "<ord_nmb>3</ord_nmb>") + ord("2", "2") + "<skip/></ordinates><second>" +
             ord("9", "9") + "</second></e></spatials_elements></entity_spatial>",
         {{1234.56, 1, "7"}, {2, 1, "3"}, {2, 2, ""}, {1234.56, 1, "7"}}},
        {"two closed rings apart: each closed, no copy",
         "<entity_spatial><spatials_elements><e><o>" + ord("1", "1") + ord("2", "1") + ord("1", "1") +
             "</o></e><e><o>" + ord("5", "5") + ord("6", "5") + ord("5", "5") +
             "</o></e></spatials_elements><spatials_elements/></entity_spatial>",
         {{1, 1, ""}, {2, 1, ""}, {1, 1, ""}, {5, 5, ""}, {6, 5, ""}, {5, 5, ""}}},
        {"two open rings: each ends at its own first point",
         "<entity_spatial><spatials_elements><e><o>" + ord("1", "1", "<ord_nmb>1</ord_nmb>") + ord("2", "1") +
             ord("2", "2") + "</o></e><e><o>" + ord("5", "5", "<ord_nmb>4</ord_nmb>") + ord("6", "5") +
             ord("6", "6") + "</o></e></spatials_elements></entity_spatial>",
         {{1, 1, "1"},
          {2, 1, ""},
          {2, 2, ""},
          {1, 1, "1"},
          {5, 5, "4"},
          {6, 5, ""},
          {6, 6, ""},
          {5, 5, "4"}}},
        {"a closed ring beside an open one; an empty ring adds nothing",
         "<entity_spatial><spatials_elements><e><o>" + ord("1", "1", "<ord_nmb>1</ord_nmb>") + ord("2", "1") +
             ord("1", "1", "<ord_nmb>3</ord_nmb>") + "</o></e><e><o/></e><e><o>" + ord("5", "5") +
             ord("6", "5") + "</o></e></spatials_elements></entity_spatial>",
         {{1, 1, "1"}, {2, 1, ""}, {1, 1, "1"}, {5, 5, ""}, {6, 5, ""}, {5, 5, ""}}},
        {"missing values and no ordinates",
         "<entity_spatial><spatials_elements><e><o><ordinate/></o></e></spatials_elements>"
         "<Spatial_Element><U><Ordinate X='1' Y='1'/></U></Spatial_Element></entity_spatial>",
         {{0, 0, ""}}},
    };
    // Same per-case reset as in AttributeReader.
    for (const Case& c : cases) {
        SetUp();
        read(c.xml, Reader::Elements);
        expectPoints(c.points, c.what);
    }
}

// five is four ordinates plus a closing copy and four is three plus one, so two calls give 5 + 4 =
// 9 points, with the counter keeping pace.
TEST_F(Ordinates, CallsOfOneCollectionAppend) {
    const QByteArray five = entity("<Spatial_Element><U><Ordinate X='1' Y='1'/><Ordinate X='2' Y='1'/>"
                                   "<Ordinate X='2' Y='2'/><Ordinate X='1' Y='2'/></U></Spatial_Element>");
    const QByteArray four = entity("<Spatial_Element><U><Ordinate X='7' Y='7'/><Ordinate X='8' Y='7'/>"
                                   "<Ordinate X='8' Y='8'/></U></Spatial_Element>");
    read(five, Reader::Attributes);
    read(four, Reader::Attributes, "77:02");
    ASSERT_EQ(ТочкиЧертежа.size(), 9u);
    EXPECT_EQ(ЗапускИмпорта.СчетчикТочекИмпорта, 9);
    // Index 4 is the first call's closing copy, still under the first designation; index 5 starts
    // the second call's points.
    EXPECT_EQ(ТочкиЧертежа[4].Контур, "77:01");
    EXPECT_EQ(ТочкиЧертежа[5].X, 7);
    EXPECT_EQ(ТочкиЧертежа[8].Контур, "77:02");

    // A counter of 0, or one out of step with the list, starts the list anew.
    for (int counter : {0, 5}) {
        // First pass: 9 points against a counter of 0; second pass: 4 points against a counter of
        // 5. Each pass leaves only this call's 4 points and a counter of 4.
        ЗапускИмпорта.СчетчикТочекИмпорта = counter;
        read(four, Reader::Attributes);
        EXPECT_EQ(ТочкиЧертежа.size(), 4u) << counter;
        EXPECT_EQ(ЗапускИмпорта.СчетчикТочекИмпорта, 4) << counter;
    }
    // Nothing read leaves list and counter alone.
    ЗапускИмпорта.СчетчикТочекИмпорта = 2;
    // No reset happens even though the counter of 2 differs from the list size of 4, because no
    // point is read.
    read(entity(""), Reader::Attributes);
    EXPECT_EQ(ТочкиЧертежа.size(), 4u);
    EXPECT_EQ(ЗапускИмпорта.СчетчикТочекИмпорта, 2);
}

// ЧитатьКонтур and ЧитатьОрдинаты on the same entities: where the two lists
// differ, the older reader's is given apart.
TEST_F(Ordinates, ContourReaderBesideTheOlderOne) {
    // Each case holds what ЧитатьКонтур should produce and, only where the two differ, the older
    // reader's list.
    struct Case {
        const char* what;
        QByteArray xml;
        std::vector<Expected> contour;
        std::optional<std::vector<Expected>> older; // nullopt: as ЧитатьКонтур
    };
    // Where the last point sits at the first's place under number 9, ЧитатьКонтур keeps "9" and
    // appends a copy of the first, giving four points. The older reader renames it "1" and adds no
    // copy. ЧитатьКонтур also takes no name from Ord_Nmb or OrdNmb, where the older reader gives
    // "4" and "н5".
    const Case cases[] = {
        {"closed ring: no copy",
         entity("<Spatial_Element><U><Ordinate X='1' Y='1' Num_Geopoint='1'/>"
                "<Ordinate X='2' Y='1' Num_Geopoint='2'/></U><U><Ordinate X='1' Y='1' Num_Geopoint='1'/></U>"
                "</Spatial_Element>"),
         {{1, 1, "1"}, {2, 1, "2"}, {1, 1, "1"}},
         std::nullopt},
        {"open ring of four: a copy of the first",
         entity("<Spatial_Element><U><Ordinate X='1' Y='1' Point_Pref='н' Num_Geopoint='12'/>"
                "<Ordinate X='2' Y='1' NumGeopoint='12'/><Ordinate X='2' Y='2' Num_Geopoint='3'/>"
                "<Ordinate X='1' Y='2' Num_Geopoint='4'/></U></Spatial_Element>"),
         {{1, 1, "н12"}, {2, 1, "12"}, {2, 2, "3"}, {1, 2, "4"}, {1, 1, "н12"}},
         std::nullopt},
        {"last point at the first's place under another number",
         entity("<Spatial_Element><U><Ordinate X='1' Y='1' Num_Geopoint='1'/><Ordinate X='2' Y='1'/>"
                "<Ordinate X='1' Y='1' Num_Geopoint='9'/></U></Spatial_Element>"),
         {{1, 1, "1"}, {2, 1, ""}, {1, 1, "9"}, {1, 1, "1"}},
         std::vector<Expected>{{1, 1, "1"}, {2, 1, ""}, {1, 1, "1"}}},
        {"only Ord_Nmb: no name",
         entity("<Spatial_Element><U><Ordinate X='5' Y='5' Ord_Nmb='4'/><Ordinate X='6' Y='5' PointPref='н' "
                "OrdNmb='5'/></U></Spatial_Element>"),
         {{5, 5, ""}, {6, 5, ""}, {5, 5, ""}},
         std::vector<Expected>{{5, 5, "4"}, {6, 5, "н5"}, {5, 5, "4"}}},
        {"unit numbers with the prefix of their style; comma ends a number; single ordinate",
         entity("<Spatial_Element><U Su_Nmb='7'><Ordinate X='1234,56' Y='3'/></U><U Su_Nmb='8'>"
                "<Ordinate X='4' Y='3' Point_Pref='н' PointPref='x'/></U><U SuNmb='9'><Ordinate X='4' Y='4' "
                "Point_Pref='н'/></U></Spatial_Element><SpatialElement><U><Ordinate/></U></SpatialElement>"),
         {{1234, 3, "7"}, {4, 3, "н8"}, {4, 4, "9"}, {1234, 3, "7"}, {0, 0, ""}},
         std::nullopt},
        {"no ordinates",
         entity("<Spatial_Element><U><Other X='1' Y='1'/></U></Spatial_Element>"),
         {},
         std::nullopt},
    };
    // Each case runs both readers, each from a reset state, on the same XML. value_or falls back
    // to the contour list where the older reader agrees.
    for (const Case& c : cases) {
        SetUp();
        read(c.xml, Reader::Contour);
        expectPoints(c.contour, c.what);
        SetUp();
        read(c.xml, Reader::Attributes);
        expectPoints(c.older.value_or(c.contour), c.what);
    }
}

// How the contour reader uses the counter, with the older reader's behaviour for comparison.
TEST_F(Ordinates, ContourReaderFillsFromTheCounter) {
    const QByteArray four = entity("<Spatial_Element><U><Ordinate X='7' Y='7'/><Ordinate X='8' Y='7'/>"
                                   "<Ordinate X='8' Y='8'/></U></Spatial_Element>");
    const QByteArray five = entity("<Spatial_Element><U><Ordinate X='1' Y='1'/><Ordinate X='2' Y='1'/>"
                                   "<Ordinate X='2' Y='2'/><Ordinate X='1' Y='2'/></U></Spatial_Element>");
    // Two calls of one collection.
    read(five, Reader::Contour);
    // As with the older reader, two calls give 5 + 4 = 9 points and a counter of 9.
    read(four, Reader::Contour, "77:02");
    ASSERT_EQ(ТочкиЧертежа.size(), 9u);
    EXPECT_EQ(ЗапускИмпорта.СчетчикТочекИмпорта, 9);
    EXPECT_EQ(ТочкиЧертежа[5].X, 7);
    EXPECT_EQ(ТочкиЧертежа[8].Контур, "77:02");

    // A counter out of step with the list: records from the counter on are
    // replaced (the older reader starts the list anew).
    ЗапускИмпорта.СчетчикТочекИмпорта = 5;
    // With a counter of 5 and 9 points, the four new points overwrite indices 5 to 8 under
    // "77:03". Index 4, the first call's closing copy, survives, and the counter becomes 5 + 4 =
    // 9.
    read(four, Reader::Contour, "77:03");
    ASSERT_EQ(ТочкиЧертежа.size(), 9u);
    EXPECT_EQ(ЗапускИмпорта.СчетчикТочекИмпорта, 9);
    EXPECT_EQ(ТочкиЧертежа[4].Контур, "77:01");
    EXPECT_EQ(ТочкиЧертежа[5].Контур, "77:03");
    ЗапускИмпорта.СчетчикТочекИмпорта = 5;
    // Given the same counter of 5 against 9 points, the older reader leaves only its own 4.
    read(four, Reader::Attributes);
    EXPECT_EQ(ТочкиЧертежа.size(), 4u);

    // A counter of 0 drops what the list held; nothing read leaves both alone.
    read(five, Reader::Contour);
    // The preceding call appended five points to the older reader's four, so the 9 points held
    // here are dropped once the counter is set to 0.
    ЗапускИмпорта.СчетчикТочекИмпорта = 0;
    read(four, Reader::Contour);
    EXPECT_EQ(ТочкиЧертежа.size(), 4u);
    read(entity(""), Reader::Contour);
    EXPECT_EQ(ТочкиЧертежа.size(), 4u);
    EXPECT_EQ(ЗапускИмпорта.СчетчикТочекИмпорта, 4);
}

} // namespace
