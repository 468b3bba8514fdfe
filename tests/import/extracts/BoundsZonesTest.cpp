// Boundaries and zones of plans of territory: the records found in one pass,
// the captions of the choice, the records the ticked boxes stand for, the
// result of the choice, and the contours read inside each record.
#include "import/extracts/BoundsZones.h"
#include "core/DialogState.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportState.h"
#include "mainwindow/MainWindowGrids.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// A one-tab window with no grids that keeps every status text, so a test can check that
// "Подождите..." was shown once.
class StatusWindow : public MainWindowGrids {
  public:
    QStringList statuses;
    FlexGrid* таблицаПоля(int) const override { return nullptr; }
    int ЧислоВкладок() const override { return 1; }
    QString ТегВкладки(int) const override { return {}; }
    QString ЗаголовокВкладки(int) const override { return {}; }
    int ВыбраннаяВкладка() const override { return 1; }
    QString ЗначениеПоля(int) const override { return {}; }
    void Статус(const QString& text) override { statuses << text; }
    void ЗаголовокОкна() override {}
    void УбратьКомбо() override {}
    void Cells(FlexGrid*, int, int) override {}
    bool ПереходЯчейки() const override { return false; }
    void ОчиститьТаблицу(FlexGrid*) override {}
};

// What the window was shown, and the answer it gives.
struct Window {
    // The two lists as the choice window received them, before the answer overwrites them.
    QString boundaries, zones;
    int shown = 0;
    // False makes the window answer Cancel; the tick strings and the block box are then not
    // written.
    bool ok = true;
    QString tickBoundaries, tickZones;
    bool block = false;
    // The callback counts each showing and copies the offered lists. On OK it overwrites them with
    // the tick strings and the block flag and sets the result to -1; on Cancel it sets 0 and
    // leaves the offered lists in place.
    ОкноВыбораГраницЗон chooser() {
        return [this] {
            ++shown;
            boundaries = ВыборГраницЗон.СписокГраниц;
            zones = ВыборГраницЗон.СписокЗон;
            if (!ok) {
                РезультатДиалога = 0;
                return;
            }
            ВыборГраницЗон.СписокГраниц = tickBoundaries;
            ВыборГраницЗон.СписокЗон = tickZones;
            ВыборГраницЗон.ИмпортГраницыКвартала = block;
            РезультатДиалога = -1;
        };
    }
};

class BoundsZones : public ::testing::Test {
  protected:
    void SetUp() override {
        ВыборГраницЗон = СостояниеВыбораГраницЗон{};
        ЗапускИмпорта = СостояниеИмпорта{};
    }
    void load(const QByteArray& xml) { ASSERT_TRUE(ЗагрузитьXML(doc, xml).ok()) << xml.constData(); }
    // Finds the records in one pass, then builds the choice with the builder for the format and
    // returns its result.
    int choose(bool egrn, Window& w) {
        found = НайтиГраницыЗоны(doc, egrn);
        return egrn ? СписокГраницЗонЕГРН(window, found, items, w.chooser())
                    : СписокГраницЗон(window, found, items, w.chooser());
    }
    // The number text of each chosen record, read from the record itself.
    QStringList chosenNumbers(const QString& answer, const std::vector<ПунктГраницЗон>& list) const {
        QStringList r;
        // Each chosen item turns into its record's number text, "@", and its index Номер among the
        // records of its kind.
        for (const ПунктГраницЗон& item : ВыбранныеПункты(answer, list))
            r << ТекстУзла(НомерЗаписи(item.Запись, found.Виды()[item.Вид])) + "@" +
                     QString::number(qulonglong(item.Номер));
        return r;
    }

    pugi::xml_document doc;
    StatusWindow window;
    // Records found per kind; an item's Вид and Номер index into found.Записи.
    ГраницыЗоныДокумента found;
    СпискиГраницЗон items;
};

TEST_F(BoundsZones, OlderCaptionsAndTheRecordsTheyStandFor) {
    // The first Bound has neither a number element nor contours: it gets no
    // box, but the caption counter still advances; a Bound outside "Bounds"
    // is no boundary of the number path either.
    load("<R><Bounds><Bound><Boundaries/></Bound><Bound><AccountNumber/></Bound>"
         "<Bound><AccountNumber> 72.17: 1 </AccountNumber></Bound><Bound><AccountNumber/></Bound></Bounds>"
         "<Other><Bound><AccountNumber>X</AccountNumber></Bound></Other>"
         "<Zones><Zone><AccountNumber/></Zone><Zone/><Zone><AccountNumber>72.1.2</AccountNumber></Zone></"
         "Zones>"
         "</R>");
    Window w;
    // Position 9 is past the three boxes and is dropped, so three items come back. Their records
    // are 1, 2 and 3, since Bound 0 has no box. The empty number element reads as "" and " 72.17:
    // 1 " keeps its blanks.
    w.tickBoundaries = "/*/0/*/1/*/2/*/9";
    w.tickZones = "/*/1";
    EXPECT_EQ(choose(false, w), 1);
    EXPECT_EQ(w.boundaries, "/*/Граница 2/*/ 72.17: 1 /*/Граница 4");
    EXPECT_EQ(w.zones, "/*/Зона 6/*/72.1.2");
    EXPECT_EQ(window.statuses, QStringList{"Подождите..."});
    EXPECT_EQ(chosenNumbers(ВыборГраницЗон.СписокГраниц, items.Границы),
              QStringList({"@1", " 72.17: 1 @2", "@3"}));
    EXPECT_EQ(chosenNumbers(ВыборГраницЗон.СписокЗон, items.Зоны), QStringList{"72.1.2@2"});
    // Позиция is the box's place in its list (1), while Номер is the record index among all Zone
    // records (2).
    EXPECT_EQ(ВыбранныеПункты("/*/1", items.Зоны).at(0).Позиция, 1);
}

TEST_F(BoundsZones, UnifiedKindsInTableOrder) {
    const auto record = [](const char* kind, const char* object, const char* number) {
        return QByteArray("<") + kind + "><" + object + "><b_object><reg_numb_border>" + number +
               "</reg_numb_border></b_object></" + object + "></" + kind + ">";
    };
    // Records are offered in table order, not document order: subject, municipal, locality, then
    // coastline. Captions count every record, so the empty municipal number is "Граница 4" and the
    // zone record "Зона 8". S2 has no number of its own and no contours, so it is not offered.
    load("<extract><coastline_boundaries>" + record("coastline_record", "b_object_coastline", "C1") +
         // registry files also put a coastline's number under the zone object
         record("coastline_record", "b_object_zones_and_territories", "C2") +
         "</coastline_boundaries><municipal_boundaries>" +
         record("municipal_boundary_record", "b_object_municipal_boundary", "M1") +
         record("municipal_boundary_record", "b_object_municipal_boundary", "") +
         "</municipal_boundaries><subject_boundaries>" +
         record("subject_boundary_record", "b_object_subject_boundary", "S1") +
         // a number under another object kind is no number of this record
         record("subject_boundary_record", "b_object_coastline", "S2") +
         "</subject_boundaries><inhabited_locality_boundaries>" +
         record("inhabited_locality_boundary_record", "b_object_inhabited_locality_boundary", "L1") +
         "</inhabited_locality_boundaries><zones_and_territories_boundaries>" +
         record("zones_and_territories_record", "b_object_zones_and_territories", "") +
         "</zones_and_territories_boundaries></extract>");
    Window w;
    w.tickBoundaries = "/*/2/*/0";
    EXPECT_EQ(choose(true, w), 1);
    EXPECT_EQ(w.boundaries, "/*/S1/*/M1/*/Граница 4/*/L1/*/C1/*/C2");
    EXPECT_EQ(w.zones, "/*/Зона 8");
    // Items come back in the answer's order: position 2 (the municipal record with no number,
    // Номер 1 in its kind) before position 0 (S1).
    const std::vector<ПунктГраницЗон> chosen = ВыбранныеПункты(ВыборГраницЗон.СписокГраниц, items.Границы);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(std::string(found.Виды()[chosen[0].Вид].Запись), "municipal_boundary_record");
    EXPECT_EQ(chosen[0].Номер, 1u);
    EXPECT_EQ(chosen[0].Подпись, "Граница 4");
    EXPECT_EQ(chosen[1].Текст, "S1");
    EXPECT_TRUE(found.КонтейнерГраниц && found.КонтейнерЗон);
    EXPECT_FALSE(found.Квартал);

    // The same walk finds the parcels of the register's format.
    load("<extract><land_record n='1'/><x><forming_parcel/><land_record n='2'/></x><subject_boundary_record/>"
         "</extract>");
    УзлыУчастков parcels;
    // Passing a parcel list collects land_record elements at any depth during the same walk, with
    // the same result as НайтиУчастки. Записи[0] holds the one subject record.
    found = НайтиГраницыЗоны(doc, true, &parcels);
    const УзлыУчастков alone = НайтиУчастки(doc, true);
    EXPECT_EQ(parcels.Участки, alone.Участки);
    EXPECT_EQ(parcels.Потомки, alone.Потомки);
    EXPECT_EQ(parcels.Участки.size(), 2u);
    EXPECT_EQ(found.Записи[0].size(), 1u);
}

// A record without a number element is offered when it has contours, under
// the caption of its place in the one numbering of both lists.
TEST_F(BoundsZones, RecordsWithoutANumberButWithContoursAreOffered) {
    const QByteArray contours =
        "<b_contours_location><contours><contour><entity_spatial/></contour></contours>"
        "</b_contours_location>";
    struct Case {
        const char* what;
        bool egrn;
        QByteArray xml;
        const char *boundaries, *zones;
    };
    // In the older plan both Entity_Spatial and EntitySpatial count as contours, but Other does
    // not. In the register an entry_spatial-less contour does not count, so the first zones record
    // is skipped and the second is offered as "Зона 5".
    const Case cases[] = {
        {"older plan", false,
         "<R><Bounds><Bound><Boundaries><Boundary><Entity_Spatial/></Boundary></Boundaries></Bound>"
         "<Bound><Boundaries/></Bound><Bound><AccountNumber>B</AccountNumber></Bound></Bounds>"
         "<Other><Bound><Boundaries><Boundary><Entity_Spatial/></Boundary></Boundaries></Bound></Other>"
         "<Zones><Zone><EntitySpatial/></Zone><Zone/><Zone><Entity_Spatial/></Zone>"
         "<Zone><Other/></Zone></Zones></R>",
         "/*/Граница 1/*/B", "/*/Зона 5/*/Зона 7"},
        {"unified register", true,
         "<extract><subject_boundaries><subject_boundary_record>" + contours +
             "</subject_boundary_record><subject_boundary_record/></subject_boundaries>"
             "<coastline_boundaries><coastline_record>" +
             contours +
             "</coastline_record></coastline_boundaries><zones_and_territories_boundaries>"
             "<zones_and_territories_record><b_contours_location><contours><contour/></contours>"
             "</b_contours_location></zones_and_territories_record><zones_and_territories_record>" +
             contours + "</zones_and_territories_record></zones_and_territories_boundaries></extract>",
         "/*/Граница 1/*/Граница 3", "/*/Зона 5"},
    };
    for (const Case& c : cases) {
        SetUp();
        load(c.xml);
        Window w;
        w.tickBoundaries = "/*/0";
        EXPECT_EQ(choose(c.egrn, w), 1) << c.what;
        EXPECT_EQ(w.boundaries, c.boundaries) << c.what;
        EXPECT_EQ(w.zones, c.zones) << c.what;
        // Each box stands for its own record, under the caption it shows.
        for (const std::vector<ПунктГраницЗон>* list : {&items.Границы, &items.Зоны})
            for (const ПунктГраницЗон& item : *list) {
                // The item's kind and index must lead to the very node it carries.
                EXPECT_EQ(found.Записи[item.Вид].at(item.Номер), item.Запись) << c.what;
                // A box with no number text must label its contours with the caption it was
                // offered under.
                if (item.Текст.isEmpty()) {
                    const std::vector<КонтурЗаписи> read = c.egrn
                                                               ? КонтурыЗаписиЕГРН(item.Запись, item.Подпись)
                                                               : КонтурыГраницы(item.Запись, item.Подпись);
                    if (!read.empty()) EXPECT_EQ(read[0].Подпись, item.Подпись) << c.what;
                }
            }
    }
}

TEST_F(BoundsZones, Results) {
    struct Case {
        const char* what;
        QByteArray xml;
        bool ok;
        const char *boundaries, *zones;
        bool block;
        int result;
    };
    const QByteArray one = "<R><Bounds><Bound><AccountNumber>1</AccountNumber></Bound></Bounds></R>";
    // The window opens even with nothing to offer. The result is 1 when a boundary, a zone or the
    // block box is ticked, and 2 on OK with nothing ticked or on Cancel.
    const Case cases[] = {
        {"nothing to offer: the window still opens, the block alone is enough", "<R/>", true, "", "", true,
         1},
        {"nothing to offer, nothing ticked", "<R/>", true, "", "", false, 2},
        {"a ticked boundary", one, true, "/*/0", "", false, 1},
        {"a ticked zone", one, true, "", "/*/0", false, 1},
        {"OK with nothing ticked", one, true, "", "", false, 2},
        {"cancelled with ticks", one, false, "/*/0", "/*/0", true, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        load(c.xml);
        Window w;
        w.ok = c.ok;
        w.tickBoundaries = c.boundaries;
        w.tickZones = c.zones;
        w.block = c.block;
        ВыборГраницЗон.ИмпортГраницыКвартала = true; // reset by the builder
        ЗапускИмпорта.ВыбранОдинУчасток = true;
        EXPECT_EQ(choose(false, w), c.result) << c.what;
        EXPECT_EQ(w.shown, 1) << c.what;
        // Building the choice clears ВыбранОдинУчасток whatever the answer.
        EXPECT_FALSE(ЗапускИмпорта.ВыбранОдинУчасток) << c.what;
        // After Cancel the list still holds what was offered: the single Bound under its number
        // "1".
        if (!c.ok) EXPECT_EQ(ВыборГраницЗон.СписокГраниц, "/*/1") << c.what;
    }
}

// The contours of a record, always read inside it, and the block's number.
TEST_F(BoundsZones, ContoursOfARecord) {
    load("<R><Cadastral_Block/><CadastralBlock CadastralNumber='72:17'/>"
         "<SpatialData><EntitySpatial/><Entity_Spatial n='1'/><Entity_Spatial n='2'/></SpatialData>"
         "<Bounds><Bound><AccountNumber>B1</AccountNumber><Boundaries><Boundary><Entity_Spatial n='b1'/>"
         "</Boundary></Boundaries></Bound><Bound><AccountNumber>B2</AccountNumber><Boundaries>"
         "<Boundary><Entity_Spatial n='b2'/></Boundary><Boundary><Entity_Spatial n='b3'/></Boundary>"
         "</Boundaries></Bound><Bound><Boundaries><Boundary/></Boundaries></Bound></Bounds>"
         "<zones_and_territories_record><b_contours_location><contours>"
         "<contour><entity_spatial n='z1'/><number_pp>1</number_pp></contour><contour/>"
         "<contour><entity_spatial n='z2'/></contour></contours></b_contours_location>"
         "</zones_and_territories_record></R>");
    found = НайтиГраницыЗоны(doc, false);
    // With false the number is empty and the contour is the first Entity_Spatial (n 1). With true
    // the number is "72:17" and the contour is the EntitySpatial element.
    EXPECT_EQ(НомерКвартала(found, false), "");
    EXPECT_EQ(НомерКвартала(found, true), "72:17");
    EXPECT_EQ(std::string(КонтурКвартала(found, false).attribute("n").value()), "1");
    EXPECT_EQ(std::string(КонтурКвартала(found, true).name()), "EntitySpatial");

    const std::vector<pugi::xml_node>& bounds = found.Записи[0];
    ASSERT_EQ(bounds.size(), 3u);
    // The second Bound's first contour is b2; the third Bound's Boundary has no contour, so a null
    // node comes back.
    EXPECT_EQ(std::string(КонтурГраницы(bounds[1]).attribute("n").value()), "b2");
    EXPECT_FALSE(КонтурГраницы(bounds[2]));
    const auto labels = [](const std::vector<КонтурЗаписи>& contours) {
        QStringList r;
        for (const КонтурЗаписи& c : contours)
            r << c.Подпись + "=" + c.Узел.attribute("n").value();
        return r;
    };
    // One contour keeps the plain label, while two get "(1)" and "(2)". A record with no contours
    // gives an empty list.
    EXPECT_EQ(labels(КонтурыГраницы(bounds[0], "B1")), QStringList{"B1=b1"});
    EXPECT_EQ(labels(КонтурыГраницы(bounds[1], "B2")), QStringList({"B2(1)=b2", "B2(2)=b3"}));
    EXPECT_TRUE(КонтурыГраницы(bounds[2], "").empty());

    const ГраницыЗоныДокумента unified = НайтиГраницыЗоны(doc, true);
    // Kind 4 holds the one zones record. Its contour with number_pp 1 is "Z(1)", the empty contour
    // is skipped, and the contour without number_pp is plain "Z".
    ASSERT_EQ(unified.Записи[4].size(), 1u);
    EXPECT_EQ(labels(КонтурыЗаписиЕГРН(unified.Записи[4][0], "Z")), QStringList({"Z(1)=z1", "Z=z2"}));
}

} // namespace
