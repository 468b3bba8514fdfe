// Single land uses: which parcel is one, the list of its members, what a
// ticked member is called and where its points go (behind the parcel's, or
// into a section copy of its own).
#include "import/extracts/SingleLandUse.h"
#include "ImportFixture.h"
#include "geometry/DrawingRecords.h"
#include "import/extracts/ContourWriter.h"
#include "import/extracts/Ordinates.h"
#include "import/extracts/ParcelImport.h"

namespace {

// Square of side 10 standing on y = 0 at `x`; like the ring in the plan tests, it is left open.
QByteArray ring(int x, const char* tag = "EntitySpatial") {
    const auto o = [](int X, int Y) {
        return "<Ordinate X='" + QByteArray::number(X) + "' Y='" + QByteArray::number(Y) + "'/>";
    };
    return QByteArray("<") + tag + "><SpatialElement><U>" + o(x, 0) + o(x + 10, 0) + o(x + 10, 10) +
           o(x, 10) + "</U></SpatialElement></" + tag + ">";
}

// The contour labels of the points in the buffer, one per run.
QStringList buffered() {
    // Folds consecutive points with the same Контур into one label, so the list shows the order of
    // runs, not the point count.
    QStringList r;
    for (const ТочкаЧертежа& p : ТочкиЧертежа)
        if (r.isEmpty() || r.back() != p.Контур) r << p.Контур;
    return r;
}

class SingleLandUse : public ImportWindow {
  protected:
    // Selection and the point buffer are reset before the form is built, because the import code
    // reads both as globals.
    void SetUp() override {
        ImportWindow::SetUp();
        ВыборИмпорта = СостояниеВыбораУчастков{};
        ТочкиЧертежа.clear();
        build(6, {"Чертеж"});
        for (int i = 1; i <= form->TS1->Count(); ++i)
            if (form->TS1->Tag(i) == "Чертеж") form->TS1->setSelectedItem(i);
    }
    void TearDown() override {
        ВыборИмпорта = СостояниеВыбораУчастков{};
        ТочкиЧертежа.clear();
        ImportWindow::TearDown();
    }
    // Answers the member choice with the entries given (nullopt: Cancel) and
    // keeps the list it was shown.
    ОкноВыбораИмпорта answer(std::optional<QString> ticked) {
        // Each call counts itself and keeps the list it was shown. While the dialog is open both
        // the parts mode and the member mode must be set. -1 stands for OK and 0 for Cancel.
        return [this, ticked] {
            ++asked;
            shown = ВыборИмпорта.ВыборЧастей;
            EXPECT_TRUE(ВыборИмпорта.ВыборЧастейРежим);
            EXPECT_TRUE(ВыборИмпорта.ВыборВходящихЗУ);
            РезультатДиалога = ticked ? -1 : 0;
            if (ticked) ВыборИмпорта.ВыборЧастей = *ticked;
        };
    }
    // Like buffered(), but reads the table of one section copy; a missing copy gives an empty
    // list.
    QStringList labels(int copy) const {
        QStringList r;
        const FlexGrid* g = grid("ЧУТочки", copy);
        for (int i = 1; g && i < g->Rows(); ++i) {
            const QString l = g->TextMatrix(i, 1);
            if (!l.isEmpty() && (r.isEmpty() || r.back() != l)) r << l;
        }
        return r;
    }
    int asked = 0;
    QString shown;
};

TEST(SingleLandUseKind, ByAttributeElseByChild) {
    // The Name attribute, when present, decides alone ('01' wins over a child "02"). Otherwise
    // only the first Name child counts, whatever its namespace prefix. Its text must be exactly
    // "02": " 02" does not match.
    const std::pair<const char*, bool> cases[] = {
        {"<Parcel Name='02'/>", true},
        {"<Parcel><Area/><Name>02</Name></Parcel>", true},
        {"<Parcel><x:Name xmlns:x='u'>02</x:Name></Parcel>", true},
        {"<Parcel Name='01'><Name>02</Name></Parcel>", false},
        {"<Parcel><Name>01</Name><Name>02</Name></Parcel>", false},
        {"<Parcel><Name> 02</Name></Parcel>", false},
        {"<Parcel/>", false},
    };
    for (const auto& [xml, single] : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(ЗагрузитьXML(doc, xml).ok());
        EXPECT_EQ(ЕдиноеЗемлепользование(doc.document_element()), single) << xml;
    }
}

TEST_F(SingleLandUse, MembersKeepTheirListCaptions) {
    // The second member has no coordinates; the others are spelt both ways.
    const QByteArray xml = "<CompositionEZ><M CadastralNumber=''>" + ring(0, "Entity_Spatial") +
                           "</M><M CadastralNumber='50:2'/><M>" + ring(100) +
                           "</M><M CadastralNumber='50:4'>" + ring(200) + "</M></CompositionEZ>";
    struct Case {
        std::optional<QString> ticked;
        QStringList read;
    };
    // The list shows "ЗУ1" for the empty number, skips 50:2 because it has no ring, and names the
    // unnumbered third member "ЗУ2" by its place among the offered members. Ticked indices start
    // from 0. Both an empty answer and a cancel read nothing. Afterwards both flags are cleared
    // and `copy` stays 1.
    const Case cases[] = {
        {QString("/*/1"), {"ЗУ2"}},
        {QString("/*/1/*/2"), {"ЗУ2", "50:4"}},
        {QString("/*/0/*/1/*/2"), {"ЗУ1", "ЗУ2", "50:4"}},
        {QString(""), {}},
        {std::nullopt, {}},
    };
    const ЦелиИмпорта targets;
    for (const Case& c : cases) {
        pugi::xml_document doc;
        load(doc, xml);
        ТочкиЧертежа.clear();
        ЗапускИмпорта.СчетчикТочекИмпорта = 0;
        int copy = 1;
        ИмпортКонтуров(*form, doc.document_element(), "50:9", copy, targets, answer(c.ticked));
        EXPECT_EQ(shown, "/*/ЗУ1/*/ЗУ2/*/50:4");
        EXPECT_EQ(ВыборИмпорта.ВыборЗаголовок, "50:9");
        EXPECT_FALSE(ВыборИмпорта.ВыборЧастейРежим);
        EXPECT_FALSE(ВыборИмпорта.ВыборВходящихЗУ);
        EXPECT_EQ(buffered(), c.read);
        EXPECT_EQ(size_t(ЗапускИмпорта.СчетчикТочекИмпорта), ТочкиЧертежа.size());
        EXPECT_EQ(copy, 1);
    }
}

TEST_F(SingleLandUse, MembersFollowThePointsAlreadyRead) {
    pugi::xml_document doc;
    // The parcel's own ring is read into the buffer first, and ИмпортКонтуров appends "ЗУ1" behind
    // it.
    load(doc, "<P CadastralNumber='50:9'>" + ring(0) + "<CompositionEZ><M>" + ring(100) +
                  "</M></CompositionEZ><CompositionEZ><M>" + ring(300) + "</M></CompositionEZ></P>");
    const ЦелиИмпорта targets;
    ТочкиЧертежа.clear();
    ЗапускИмпорта.СчетчикТочекИмпорта = 0;
    ЧитатьОрдинаты(doc.document_element().first_child(), "50:9");
    int copy = 1;
    ИмпортКонтуров(*form, doc.document_element().child("CompositionEZ"), "50:9", copy, targets,
                   answer(QString("/*/0")));
    EXPECT_EQ(buffered(), QStringList({"50:9", "ЗУ1"}));
    // ИмпортЕЗП starts afresh and offers only the first container.
    ИмпортЕЗП(*form, doc.document_element(), copy, targets, answer(QString("/*/0")));
    EXPECT_EQ(buffered(), QStringList({"ЗУ1"}));
    EXPECT_EQ(ТочкиЧертежа.front().X, 100);
    EXPECT_EQ(asked, 2);
}

TEST_F(SingleLandUse, OneCopyPerMember) {
    pugi::xml_document doc;
    load(doc, "<P CadastralNumber='50:9'><CompositionEZ><M CadastralNumber='50:1'>" + ring(0) +
                  "</M><M CadastralNumber='50:2'>" + ring(100) + "</M><M>" + ring(200, "Entity_Spatial") +
                  "</M><M CadastralNumber='50:4'><EntitySpatial/></M></CompositionEZ></P>");
    // With separate tabs each ticked member is written into a new copy starting at 2, and copy 1
    // stays empty. The fourth member has an EntitySpatial and is offered, but it has no ordinates,
    // so it writes nothing and takes no copy; `copy` ends at 3.
    ВыборИмпорта.УчасткиНаРазныеВкладки = true;
    const ЦелиИмпорта targets;
    int copy = 1;
    ИмпортЕЗП(*form, doc.document_element(), copy, targets, answer(QString("/*/0/*/2/*/3")));
    EXPECT_EQ(labels(1), QStringList());
    EXPECT_EQ(labels(2), QStringList({"50:1"}));
    EXPECT_EQ(labels(3), QStringList({"ЗУ3"}));
    // A member without ordinates takes no copy.
    EXPECT_FALSE(grid("ЧУТочки", 4));
    EXPECT_EQ(copy, 3);
    EXPECT_TRUE(ТочкиЧертежа.empty());
    EXPECT_EQ(ЗапускИмпорта.СчетчикТочекИмпорта, 0);
}

TEST_F(SingleLandUse, NothingToOffer) {
    // A container with no members, members without rings, or a lower-case entity_spatial that is
    // not recognised: in each case nothing is offered, so the dialog is never asked.
    const QByteArray containers[] = {"<CompositionEZ/>",
                                     "<CompositionEZ><M CadastralNumber='1'/><M/></CompositionEZ>",
                                     "<CompositionEZ><M><entity_spatial/></M></CompositionEZ>"};
    const ЦелиИмпорта targets;
    for (const QByteArray& xml : containers) {
        pugi::xml_document doc;
        load(doc, xml);
        int copy = 1;
        ИмпортКонтуров(*form, doc.document_element(), "", copy, targets, answer(QString("/*/0")));
        EXPECT_EQ(asked, 0) << xml.constData();
        EXPECT_TRUE(ТочкиЧертежа.empty());
    }
}

} // namespace
