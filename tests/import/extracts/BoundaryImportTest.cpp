// The block boundary, zones and boundaries of a territory plan into a drawing
// section: what is offered, which record each choice reads and under what
// label, the order in the table, and when a new section copy is taken.
#include "import/extracts/BoundaryImport.h"
#include "ImportFixture.h"
#include "geometry/DrawingRecords.h"
#include "import/extracts/ContourWriter.h"
#include "import/extracts/ParcelImport.h"

#include <optional>

namespace {

QByteArray ring(int x, const char* tag = "EntitySpatial") {
    const auto o = [](int X, int Y) {
        return "<Ordinate X='" + QByteArray::number(X) + "' Y='" + QByteArray::number(Y) + "'/>";
    };
    return QByteArray("<") + tag + "><SpatialElement><U>" + o(x, 0) + o(x + 10, 0) + o(x + 10, 10) +
           o(x, 10) + "</U></SpatialElement></" + tag + ">";
}

// What the choice offered.
struct Offer {
    QString bounds, zones;
    bool block = false;
};

class BoundaryImport : public ImportWindow {
  protected:
    void SetUp() override {
        ImportWindow::SetUp();
        ВыборГраницЗон = СостояниеВыбораГраницЗон{};
        ВыборГраницОтменен = false;
        ТочкиЧертежа.clear();
        build(6, {"Чертеж"});
        for (int i = 1; i <= form->TS1->Count(); ++i)
            if (form->TS1->Tag(i) == "Чертеж") form->TS1->setSelectedItem(i);
        ASSERT_EQ(form->ТегВыбраннойВкладки(), "Чертеж");
    }
    void TearDown() override {
        ФорматЕГРН = false;
        ВыборГраницЗон = СостояниеВыбораГраницЗон{};
        ВыборГраницОтменен = false;
        ТочкиЧертежа.clear();
        ImportWindow::TearDown();
    }
    // Answers with the positions given, the block box as asked; nullopt: Cancel.
    ОкноВыбораГраницЗон answer(std::optional<QString> bounds, QString zones = {}, bool block = false) {
        return [this, bounds, zones, block] {
            offered = Offer{ВыборГраницЗон.СписокГраниц, ВыборГраницЗон.СписокЗон,
                            ВыборГраницЗон.ЕстьГраницаКвартала};
            ++asked;
            РезультатДиалога = bounds ? -1 : 0;
            if (!bounds) return;
            ВыборГраницЗон.СписокГраниц = *bounds;
            ВыборГраницЗон.СписокЗон = zones;
            ВыборГраницЗон.ИмпортГраницыКвартала = block;
        };
    }
    void run(const pugi::xml_document& doc, bool egrn, const ОкноВыбораГраницЗон& choose,
             bool newCopy = false, int copy = 1) {
        ФорматЕГРН = egrn;
        written = copy;
        ИмпортГраницЗон(*form, written, doc, ЦелиИмпорта(), false, newCopy, choose);
        ФорматЕГРН = false;
    }
    QStringList labels(int copy = 1) const {
        QStringList r;
        const FlexGrid* g = grid("ЧУТочки", copy);
        for (int i = 1; g && i < g->Rows(); ++i) {
            const QString l = g->TextMatrix(i, 1);
            if (!l.isEmpty() && (r.isEmpty() || r.back() != l)) r << l;
        }
        return r;
    }
    // The X column of the rows of a contour.
    QStringList xs(const QString& label, int copy = 1) const {
        QStringList r;
        const FlexGrid* g = grid("ЧУТочки", copy);
        for (int i = 1; g && i < g->Rows(); ++i)
            if (g->TextMatrix(i, 1) == label) r << g->TextMatrix(i, 3);
        return r;
    }
    Offer offered;
    int asked = 0;
    int written = 0;
};

TEST_F(BoundaryImport, OlderPlan) {
    pugi::xml_document doc;
    ASSERT_TRUE(ЗагрузитьФайлXML(doc, fixture("territory/KPT_v09_cut.xml")).ok());
    // The second boundary is chosen before the first: the list order is kept.
    run(doc, false, answer("/*/1/*/0", "/*/0", true));
    EXPECT_EQ(offered.bounds, "/*/1394699/*/1272387");
    EXPECT_EQ(offered.zones, "/*/01.05.2.107");
    EXPECT_TRUE(offered.block);
    // The block and the zones are written before the boundaries.
    EXPECT_EQ(labels(), QStringList({"01:05:3000010", "01.05.2.107", "1272387", "1394699"}));
    EXPECT_TRUE(xs("01:05:3000010").contains("476463.57"));
    EXPECT_EQ(written, 1);
    EXPECT_FALSE(ВыборГраницОтменен);
}

TEST_F(BoundaryImport, UnifiedRegisterPlan) {
    pugi::xml_document doc;
    ASSERT_TRUE(ЗагрузитьФайлXML(doc, fixture("territory/egrn_kpt_v11_cut.xml")).ok());
    // Boxes 4 and 6 are the second municipal boundary and the locality without
    // a number; zone 3 has three contours, zone 1 one numbered contour.
    // Box 7 is a coastline whose number stands under the zone object, as in
    // the registry's files.
    run(doc, true, answer("/*/3/*/5/*/4/*/6", "/*/2/*/0", true));
    EXPECT_EQ(offered.bounds, "/*/78:00-1.1/*/47:00-1.2/*/78:34-2.1/*/78:34-2.2/*/78:34-2.3/*/Граница 6"
                              "/*/78:34-5.2/*/78:34-5.9");
    EXPECT_EQ(offered.zones, "/*/78:34-7.113/*/78:00-6.12/*/78:34-6.900");
    EXPECT_EQ(labels(),
              QStringList({"78:34:0436501", "78:34-6.900(1)", "78:34-6.900(2)", "78:34-6.900",
                           "78:34-7.113(1)", "78:34-2.2(1)", "78:34-2.2(2)", "Граница 6", "78:34-5.2(1)"}));
}

TEST_F(BoundaryImport, EachChoiceReadsItsOwnRecord) {
    // The first Bound has no number element, the second an empty one: both are
    // offered under their captions and imported under them; the third has two
    // boundaries. The first zone has no number either.
    pugi::xml_document doc;
    load(doc,
         "<KPT><CadastralBlock CadastralNumber='50:1'/><Bounds><Bound><Boundaries><Boundary>" + ring(0) +
             "</Boundary></Boundaries></Bound><Bound><AccountNumber/><Boundaries><Boundary>" + ring(100) +
             "</Boundary></Boundaries></Bound><Bound><AccountNumber>B</AccountNumber><Boundaries><Boundary>" +
             ring(200) + "</Boundary><Boundary>" + ring(300) +
             "</Boundary></Boundaries></Bound></Bounds><Zones><Zone>" + ring(400, "Entity_Spatial") +
             "</Zone><Zone><AccountNumber>Z</AccountNumber>" + ring(500) + "</Zone></Zones></KPT>");
    run(doc, false, answer("/*/2/*/0", "/*/1/*/0/*/7"));
    EXPECT_EQ(offered.bounds, "/*/Граница 1/*/Граница 2/*/B");
    EXPECT_EQ(offered.zones, "/*/Зона 4/*/Z");
    EXPECT_FALSE(offered.block);
    EXPECT_EQ(labels(), QStringList({"Z", "Зона 4", "B(1)", "B(2)", "Граница 1"}));
    EXPECT_TRUE(xs("Z").contains("510.00"));
    EXPECT_FALSE(xs("Z").contains("410.00"));
    EXPECT_TRUE(xs("Зона 4").contains("410.00"));
    EXPECT_TRUE(xs("Граница 1").contains("10.00"));
    EXPECT_FALSE(xs("Граница 1").contains("110.00"));
    EXPECT_TRUE(xs("B(2)").contains("310.00"));
    EXPECT_FALSE(xs("B(2)").contains("210.00"));
}

TEST_F(BoundaryImport, ANewCopyOnlyForACopyWithData) {
    const QByteArray xml =
        "<KPT><Zones><Zone><AccountNumber>Z</AccountNumber>" + ring(0) + "</Zone></Zones></KPT>";
    struct Case {
        bool newCopy;
        bool fillText, fillTable;
        int copy; // the copy written
    };
    const Case cases[] = {
        {false, true, true, 1},
        {true, false, false, 1},
        {true, true, false, 2},
        {true, false, true, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.fillText) set("ПКВЧертеж", "x");
        if (c.fillTable) grid("ЧУТочки")->setTextMatrix(1, 2, "1");
        EXPECT_EQ(РазделПуст(*form, "Чертеж", 1), !c.fillText && !c.fillTable);
        pugi::xml_document doc;
        load(doc, xml);
        run(doc, false, answer("", "/*/0"), c.newCopy);
        EXPECT_EQ(written, c.copy) << c.newCopy << c.fillText << c.fillTable;
        EXPECT_TRUE(labels(c.copy).contains("Z"));
        EXPECT_FALSE(grid("ЧУТочки", c.copy + 1));
    }
}

TEST_F(BoundaryImport, NothingToOfferOrNothingChosen) {
    struct Case {
        QByteArray xml;
        bool egrn;
        std::optional<QString> answer;
        bool block; // the block box ticked
        int asked;
        bool cancelled;
        QStringList labels;
    };
    const Case cases[] = {
        // No container and no block data: no choice at all.
        {"<KPT><Zone><AccountNumber>1</AccountNumber>" + ring(0) + "</Zone></KPT>",
         false,
         QString(),
         false,
         0,
         false,
         {}},
        {"<KPT><Zones/></KPT>", true, QString(), false, 0, false, {}},
        // Only the block's data: empty lists; unticked is a cancel.
        {"<KPT><CadastralBlock CadastralNumber='50:1'><SpatialData>" + ring(0) + ring(100) +
             "</SpatialData></CadastralBlock></KPT>",
         false,
         QString(),
         false,
         1,
         true,
         {}},
        {"<KPT><CadastralBlock CadastralNumber='50:1'><SpatialData>" + ring(0) + ring(100) +
             "</SpatialData></CadastralBlock></KPT>",
         false,
         QString(),
         true,
         1,
         false,
         {"50:1"}},
        {"<KPT><Zones><Zone><AccountNumber>1</AccountNumber>" + ring(0) + "</Zone></Zones></KPT>",
         false,
         std::nullopt,
         false,
         1,
         true,
         {}},
        {"<KPT><Zones><Zone><AccountNumber>1</AccountNumber>" + ring(0) + "</Zone></Zones></KPT>",
         false,
         QString(),
         false,
         1,
         true,
         {}},
    };
    for (const Case& c : cases) {
        SetUp();
        asked = 0;
        pugi::xml_document doc;
        load(doc, c.xml);
        run(doc, c.egrn, answer(c.answer, {}, c.block));
        EXPECT_EQ(asked, c.asked) << c.xml.constData();
        EXPECT_EQ(ВыборГраницОтменен, c.cancelled) << c.xml.constData();
        EXPECT_EQ(labels(), c.labels) << c.xml.constData();
        if (c.asked == 0) EXPECT_FALSE(ВыборГраницЗон.ЕстьГраницаКвартала);
    }
    // A section without coordinate tables is not offered anything.
    build(6);
    asked = 0;
    pugi::xml_document doc;
    load(doc, "<KPT><Zones><Zone><AccountNumber>1</AccountNumber>" + ring(0) + "</Zone></Zones></KPT>");
    run(doc, false, answer(QString(), "/*/0"));
    EXPECT_EQ(asked, 0);
}

} // namespace
