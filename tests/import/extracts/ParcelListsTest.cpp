// The parcel and object choice lists: which records are offered, their
// captions and positions, and what the choice gives back.
#include "import/extracts/ParcelLists.h"
#include "core/DialogState.h"
#include "geometry/FakeWindow.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportState.h"
#include "import/extracts/ParcelImport.h"
#include "platform/Dialogs.h"
#include "testsupport.h"

#include <gtest/gtest.h>

namespace {

// A minimal spatial element with one ordinate; a record that has it as a direct child, or inside a
// contour or a single-land-use member, is offered in the list, and one without it is not.
const QByteArray ES =
    "<EntitySpatial><SpatialElement><U><Ordinate X='1' Y='1'/></U></SpatialElement></EntitySpatial>";
// The warning expected when no record in the document has coordinates; Results and
// PassportWithoutCoordinates compare the dialog text with it.
const QString НетКоординат = "В XML-файле не содержится координат. Выберите, пожалуйста, для импорта в "
                             "графический раздел другой файл.";

// The choice and run states are globals, so each case resets them and the scripted dialog queue;
// the loops below call SetUp again between cases for the same reason.
class Lists : public ::testing::Test {
  protected:
    void SetUp() override {
        ВыборИмпорта = СостояниеВыбораУчастков{};
        ЗапускИмпорта = СостояниеИмпорта{};
        dlg::script::clear();
    }
    void TearDown() override {
        // A scripted answer still waiting means a dialog the test expected never appeared.
        EXPECT_EQ(dlg::script::pending(), 0u);
        dlg::script::clear();
        ВыборИмпорта = СостояниеВыбораУчастков{};
    }
    // Builds the list of a document; the chooser records the list it is shown
    // and answers as given (nullopt: cancel).
    int build(const QByteArray& xml, bool egrn = false, std::optional<QString> answer = QString("keep")) {
        pugi::xml_document doc;
        EXPECT_TRUE(ЗагрузитьXML(doc, xml).ok()) << xml.constData();
        shown.reset();
        // shown is cleared first so a test can tell whether the chooser ran; the nodes from
        // НайтиУчастки fix the positions after "--" in each entry. The result is 0 for one chosen
        // entry, 1 for several, and 2 for none, a cancel or nothing to list.
        return СписокУчастков(window, doc, egrn, НайтиУчастки(doc, egrn), chooser(answer));
    }
    // The list and the object-mode flag are recorded before the answer overwrites them; "keep"
    // returns the offered list unchanged as the choice, and nullopt returns before the confirming
    // value is set, which the cases read as a cancel.
    ОкноВыбораИмпорта chooser(std::optional<QString> answer) {
        return [this, answer] {
            shown = ВыборИмпорта.ВыборУчастков;
            objectMode = ВыборИмпорта.ВыборОбъектовРежим;
            if (!answer) return;
            if (*answer != "keep") ВыборИмпорта.ВыборУчастков = *answer;
            РезультатДиалога = -1;
        };
    }
    FakeWindow window;
    std::optional<QString> shown;
    bool objectMode = false;
};

TEST_F(Lists, ParcelsOfferedAndCaptioned) {
    struct Case {
        const char* what;
        QByteArray xml;
        const char* list;
        bool parts;
    };
    const Case cases[] = {
        {"second without coordinates; an empty number",
         "<R><Parcels><Parcel CadastralNumber='50:1'>" + ES +
             "</Parcel><Parcel CadastralNumber='50:2'/>"
             "<Parcel CadastralNumber=''>" +
             ES + "</Parcel></Parcels></R>",
         "/*/50:1--0/*/ЗУ2--2", false},
        {"the number is read in its own record; no number, no entry",
         "<R><Parcel>" + ES + "</Parcel><Parcel CadastralNumber='50:2'>" + ES + "</Parcel></R>", "/*/50:2--1",
         false},
        {"parts list their parcel only",
         "<R><Parcel CadastralNumber='50:1'><SubParcels><SubParcel>" + ES +
             "</SubParcel></SubParcels></Parcel><Parcel CadastralNumber='50:2'/></R>",
         "/*/50:1--0", true},
        {"members with coordinates; a single land use by attribute or child",
         "<R><Parcel CadastralNumber='50:1' Name='02'><CompositionEZ><E/><E>" + ES +
             "</E></CompositionEZ></Parcel><Parcel CadastralNumber='50:2'><Name>02</Name>" + ES +
             "</Parcel><Parcel CadastralNumber='50:3' Name='01'><CompositionEZ><E><X>" + ES +
             "</X></E></CompositionEZ></Parcel><Parcel CadastralNumber=''><Name>02</Name>" + ES +
             "</Parcel></R>",
         "/*/(ЕЗП) 50:1--0/*/(ЕЗП) 50:2--1/*/(ЕЗП) ЗУ3--3", false},
        {"contours carry coordinates, a lower-case spatial child too",
         "<R><Parcel "
         "CadastralNumber='50:1'><Contours><Contour><entity_spatial/></Contour></Contours></Parcel>"
         "<Parcel CadastralNumber='50:2'><entity_spatial/></Parcel></R>",
         "/*/50:1--0", false},
        {"offspring after the parcels",
         "<R><Parcels><Parcel CadastralNumber='50:1'>" + ES + "</Parcel><Parcel CadastralNumber='50:2'>" +
             ES + "</Parcel><OffspringParcel CadastralNumber=''>" + ES +
             "</OffspringParcel><OffspringParcel "
             "CadastralNumber=''>" +
             ES +
             "</OffspringParcel><OffspringParcel CadastralNumber='50:9'/>"
             "<OffspringParcel CadastralNumber='50:8'>" +
             ES + "</OffspringParcel></Parcels></R>",
         "/*/50:1--0/*/50:2--1/*/ЗУ Потомок3--2/*/ЗУ Потомок5--3/*/50:8--5", false},
        {"a number never holds the list's separator",
         "<R><Parcel CadastralNumber='50/*/1--'>" + ES + "</Parcel></R>", "/*/50/*1----0", false},
        {"KPZU offspring stand in their parcel",
         "<KPZU><Parcel CadastralNumber='50:1'><OffspringParcel CadastralNumber='50:7'>" + ES +
             "</OffspringParcel></Parcel><Parcels><OffspringParcel CadastralNumber='50:6'>" + ES +
             "</OffspringParcel></Parcels></KPZU>",
         "/*/50:7--1", false},
    };
    // Each case needs fresh global state, since the previous case's chooser wrote its list into
    // ВыборИмпорта.
    for (const Case& c : cases) {
        SetUp();
        // The chooser keeps the whole list, so one entry gives 0 (one parcel) and two or more give
        // 1.
        EXPECT_EQ(build(c.xml), QString(c.list).count("/*/") == 1 ? 0 : 1) << c.what;
        ASSERT_TRUE(shown) << c.what;
        EXPECT_EQ(*shown, c.list) << c.what;
        EXPECT_EQ(ВыборИмпорта.ЕстьЧасти, c.parts) << c.what;
        EXPECT_TRUE(dlg::script::asked().empty()) << c.what;
        // The first status of a run is the wait text, set before the list is built.
        EXPECT_EQ(window.statuses.value(0), "Подождите...");
    }
}

// Register-format records are read with egrn set: only the first land record has a cad_number, and
// the second forming parcel gives its nominal number as caption; positions 1, 2, 3 (no number,
// empty, no coordinates) are not offered.
TEST_F(Lists, RegisterFormat) {
    const QByteArray es =
        "<contours_location><contours><contour><entity_spatial/></contour></contours></contours_location>";
    const QByteArray xml = "<extract><land_record><object><common_data><cad_number>24:1</cad_number>"
                           "</common_data></object>" +
                           es + "</land_record><land_record>" + es +
                           "</land_record><land_record/><forming_parcel/><forming_parcel>"
                           "<nominal_number>:ЗУ1</nominal_number>" +
                           es + "</forming_parcel><forming_parcel>" + es + "</forming_parcel></extract>";
    EXPECT_EQ(build(xml, true), 1);
    EXPECT_EQ(*shown, "/*/24:1--0/*/:ЗУ1--4/*/ЗУ Потомок6--5");
}

TEST_F(Lists, Results) {
    const QByteArray xml = "<R><Parcel CadastralNumber='50:1'>" + ES +
                           "</Parcel><Parcel CadastralNumber='50:2'>" + ES + "</Parcel></R>";
    struct Case {
        std::optional<QString> answer;
        int result;
        bool one;
    };
    // Answers are positions: one position gives 0 and marks a single parcel, two give 1, and an
    // empty answer or a cancel gives 2.
    const Case cases[] = {{QString("/*/1"), 0, true},
                          {QString("/*/0/*/1"), 1, false},
                          {QString(""), 2, false},
                          {std::nullopt, 2, false}};
    for (const Case& c : cases) {
        SetUp();
        EXPECT_EQ(build(xml, false, c.answer), c.result);
        EXPECT_EQ(ЗапускИмпорта.ВыбранОдинУчасток, c.one);
        EXPECT_FALSE(objectMode);
    }
    // Nothing to list: the warning and no choice.
    SetUp();
    // The warning must be answered, or TearDown finds nothing pending but the dialog layer has no
    // reply.
    dlg::script::answer(dlg::Answer::Ok);
    // A numbered parcel without coordinates leaves nothing to list, so the chooser is never shown
    // and the warning replaces it.
    EXPECT_EQ(build("<R><Parcel CadastralNumber='1'/></R>"), 2);
    EXPECT_FALSE(shown);
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_EQ(dlg::script::asked()[0].text, НетКоординат);
    EXPECT_EQ(dlg::script::asked()[0].icon, dlg::Icon::Exclamation);
}

TEST_F(Lists, PassportWithoutCoordinates) {
    dlg::script::answer(dlg::Answer::Ok);
    pugi::xml_document doc;
    ASSERT_TRUE(ЗагрузитьФайлXML(doc, testsupport::fixture("import/Region_Cadastr_Vidimus_KP_v03.xml")).ok());
    // The fixture passport has no coordinates anywhere, so the same warning ends the run with 2;
    // back() takes the last dialog asked.
    EXPECT_EQ(СписокУчастков(window, doc, false, НайтиУчастки(doc, false), chooser(QString("keep"))), 2);
    EXPECT_EQ(dlg::script::asked().back().text, НетКоординат);
}

// ВыбратьОбъекты lists the children of one node; objects without a number are captioned by their
// count among listed objects (1, 2), while the position after "--" is still their child index.
TEST_F(Lists, ObjectsOfANode) {
    pugi::xml_document doc;
    ASSERT_TRUE(ЗагрузитьXML(doc, "<R><O>" + ES + "</O><O CadastralNumber='x'/><O>" + ES +
                                      "</O><O/><O "
                                      "CadastralNumber='50:5'>" +
                                      ES + "</O></R>")
                    .ok());
    EXPECT_EQ(ВыбратьОбъекты(window, doc.document_element(), chooser(QString("keep"))), 1);
    EXPECT_EQ(*shown, "/*/1--0/*/2--2/*/50:5--4");
    EXPECT_TRUE(objectMode);
    // Object mode is on while the window is shown and off again afterwards.
    EXPECT_FALSE(ВыборИмпорта.ВыборОбъектовРежим);
    // Nothing with coordinates: no choice and no message.
    shown.reset();
    // The second O has no children with coordinates: unlike the parcel list, this gives 2 with no
    // warning.
    EXPECT_EQ(
        ВыбратьОбъекты(window, doc.document_element().child("O").next_sibling(), chooser(QString("keep"))),
        2);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(dlg::script::asked().empty());
}

TEST_F(Lists, NodesByPosition) {
    pugi::xml_document doc;
    ASSERT_TRUE(ЗагрузитьXML(doc, "<R><Parcel><Parcel/></Parcel><OffspringParcel/></R>").ok());
    const УзлыУчастков nodes = НайтиУчастки(doc, false);
    const pugi::xml_node outer = doc.document_element().first_child();
    // Узел maps a list position back to its node in document order, the nested parcel counted
    // after its holder and the offspring last.
    EXPECT_EQ(nodes.Узел(0), outer);
    EXPECT_EQ(nodes.Узел(1), outer.first_child());
    EXPECT_EQ(nodes.Узел(2), outer.next_sibling());
    // Past the end or below zero the lookup gives a null node.
    EXPECT_FALSE(nodes.Узел(3));
    EXPECT_FALSE(nodes.Узел(-1));
}

} // namespace
