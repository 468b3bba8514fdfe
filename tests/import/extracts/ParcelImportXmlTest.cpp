// Parcels of the newer cadastral formats and of the register's own plan of
// territory into a drawing section: whole runs in a main window (refusals,
// the table question, positions, copies per parcel, single land uses, the
// closing steps and the format flags on every way out).
#include "import/extracts/ParcelImportXml.h"
#include "ImportFixture.h"
#include "geometry/DrawingRecords.h"
#include "import/extracts/BoundaryImport.h"
#include "import/extracts/ContourWriter.h"
#include "import/extracts/Importers.h"
#include "import/extracts/ParcelImport.h"
#include "import/extracts/VibNom.h"
#include "import/extracts/VibUch.h"

#include <QCheckBox>

namespace {

// An open square ring of four ordinates at (x, y).
QByteArray ring(int x, int y, const char* tag = "EntitySpatial") {
    const auto o = [](int X, int Y) {
        return "<Ordinate X='" + QByteArray::number(X) + "' Y='" + QByteArray::number(Y) + "'/>";
    };
    return QByteArray("<") + tag + "><SpatialElement><U>" + o(x, y) + o(x + 10, y) + o(x + 10, y + 10) +
           o(x, y + 10) + "</U></SpatialElement></" + tag + ">";
}

QByteArray parcel(const QByteArray& number, int x, const char* tag = "Parcel") {
    return QByteArray("<") + tag + " CadastralNumber='" + number + "'>" + ring(x, 0) + "</" + tag + ">";
}

class ParcelImportXml : public ImportWindow {
  protected:
    void SetUp() override {
        ImportWindow::SetUp();
        ВыборИмпорта = СостояниеВыбораУчастков{};
        ВыборГраницЗон = СостояниеВыбораГраницЗон{};
        savedStyles = СтилиИмпорта;
    }
    void TearDown() override {
        // Every way out of a run lowers its format flag.
        EXPECT_FALSE(ФорматЕГРН);
        EXPECT_FALSE(РежимИмпортаУчастковXML);
        СтилиИмпорта = savedStyles;
        ВыборИмпорта = СостояниеВыбораУчастков{};
        ВыборГраницЗон = СостояниеВыбораГраницЗон{};
        ТочкиЧертежа.clear();
        ImportWindow::TearDown();
    }
    void drawing(const QStringList& added = {"Чертеж"}) {
        build(6, added);
        for (int i = 1; i <= form->TS1->Count(); ++i)
            if (form->TS1->Tag(i) == "Чертеж") form->TS1->setSelectedItem(i);
        ASSERT_EQ(form->ТегВыбраннойВкладки(), "Чертеж");
    }
    // "Параметры вставки" OK and "Импорт сведений" closed.
    static void acceptDialogs() {
        acceptInsertParameters();
        dlg::script::modal([](QDialog&) { return int(QDialog::Rejected); });
    }
    // A chooser that answers the parcel choice with positions and ticks every part.
    static ОкноВыбораИмпорта positions(const QString& answer, bool separate = false, int parts = 0) {
        return [answer, separate, parts] {
            СостояниеВыбораУчастков& v = ВыборИмпорта;
            РезультатДиалога = -1;
            if (v.ВыборЧастейРежим) {
                QString all;
                for (qsizetype i = 1; i < v.ВыборЧастей.split("/*/").size(); ++i)
                    all += "/*/" + QString::number(i - 1);
                v.ВыборЧастей = all;
                return;
            }
            v.ВыборУчастков = answer;
            v.УчасткиНаРазныеВкладки = separate;
            v.ИмпортКоординатУчастка = true;
            v.РежимЧастей = parts;
        };
    }
    static ОкноВыбораГраницЗон noBounds() {
        return [] { РезультатДиалога = 0; };
    }
    void run(const QByteArray& xml, bool egrn, const ОкноВыбораИмпорта& choose,
             const ОкноВыбораГраницЗон& bounds = noBounds()) {
        pugi::xml_document doc;
        load(doc, xml);
        ЗапускИмпорта.НачатьЗапуск();
        ИмпортУчастковXMLСВыбором(*form, doc, egrn, choose, bounds);
    }
    // The contour labels of the drawing's point table, one per contour.
    QStringList labels(int copy = 1) const {
        QStringList r;
        const FlexGrid* g = grid("ЧУТочки", copy);
        for (int i = 1; g && i < g->Rows(); ++i) {
            const QString l = g->TextMatrix(i, 1);
            if (!l.isEmpty() && (r.isEmpty() || r.back() != l)) r << l;
        }
        return r;
    }
    НастройкиСтилейИмпорта savedStyles;
};

TEST_F(ParcelImportXml, RefusedOutsideTheDrawingSections) {
    build(6);
    const QString caption = form->TS1->Caption(form->TS1->SelectedItem());
    for (bool egrn : {false, true}) {
        dlg::script::clear();
        dlg::script::answer(dlg::Answer::Ok);
        run("<KPT>" + parcel("1", 0) + "</KPT>", egrn, [] { FAIL(); });
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(
            messages()[0].text,
            "В данный раздел \"" + caption +
                "\" не предусмотрен импорт сведений из XML-файла выписки, паспорта на ЗУ, КПТ. Выберите "
                "графический раздел и повторите операцию.");
        EXPECT_EQ(messages()[0].icon, dlg::Icon::Exclamation);
        EXPECT_EQ(dlg::script::asked().size(), 1u);
        EXPECT_FALSE(ФорматЕГРН);
        EXPECT_FALSE(РежимИмпортаУчастковXML);
    }
    EXPECT_FALSE(ДокументИзменен);
    EXPECT_FALSE(ЗапускИмпорта.ИмпортВыполнен);
}

TEST_F(ParcelImportXml, ACopyNotYetAddedIsAddedBeforeAnything) {
    build(6);
    // A drawing section the blank plan shows without holding it.
    int section = -1;
    for (int i = 1; i <= form->TS1->Count() && section < 0; ++i) {
        const int s = НомерРаздела(form->TS1->Tag(i));
        if (ЦелиИмпорта().Позиция(form->TS1->Tag(i)) >= 0 && !ЭкземплярДобавлен.at(1, s)) {
            form->TS1->setSelectedItem(i);
            section = s;
        }
    }
    ASSERT_GE(section, 0);
    dlg::script::clear();
    dlg::script::modal([](QDialog&) { return int(QDialog::Rejected); }); // "Параметры вставки"
    run("<KPT>" + parcel("1", 0) + "</KPT>", false, [] { FAIL(); });
    EXPECT_TRUE(ЭкземплярДобавлен.at(1, section));
    EXPECT_TRUE(ЗапускИмпорта.РазделыИзменены);
    EXPECT_FALSE(ЗапускИмпорта.ИмпортВыполнен);
    EXPECT_EQ(dlg::script::pending(), 0u);
}

TEST_F(ParcelImportXml, FilledTableQuestion) {
    const QString question = "Таблица с координатами не пуста. Очистить таблицу? - \"Да\", добавить новые "
                             "строки - \"Нет\", добавить новый раздел - \"Отмена\".";
    struct Case {
        dlg::Answer answer;
        bool cancelParameters;
        bool parcel;                  // the parcel is chosen, else the choice is cancelled
        std::optional<QString> zones; // the boundary choice's zones; nullopt: cancelled
        QStringList first, second;    // labels of copies 1 and 2 afterwards
    };
    const Case cases[] = {
        // "Да" clears the rows only once something is chosen to take their place.
        {dlg::Answer::Yes, true, true, {}, {"старый"}, {}},
        {dlg::Answer::Yes, false, true, std::nullopt, {"50:1"}, {}},
        {dlg::Answer::Yes, false, false, std::nullopt, {"старый"}, {}},
        {dlg::Answer::Yes, false, false, QString("/*/0"), {"Z"}, {}},
        {dlg::Answer::No, false, true, std::nullopt, {"старый", "50:1"}, {}},
        {dlg::Answer::Cancel, false, true, std::nullopt, {"старый"}, {"50:1"}},
        {dlg::Answer::Cancel, true, true, {}, {"старый"}, {}},
    };
    for (const Case& c : cases) {
        drawing();
        FlexGrid* g = grid("ЧУТочки");
        g->setTextMatrix(1, 1, "старый");
        g->setRows(3);
        dlg::script::answer(c.answer);
        if (c.cancelParameters)
            dlg::script::modal([](QDialog&) { return int(QDialog::Rejected); });
        else
            acceptDialogs();
        const ОкноВыбораИмпорта parcels =
            c.parcel ? positions("/*/0") : ОкноВыбораИмпорта([] { РезультатДиалога = 0; });
        const auto zones = c.zones;
        run("<KVZU>" + parcel("50:1", 0) + "<Zones><Zone><AccountNumber>Z</AccountNumber>" + ring(500, 0) +
                "</Zone></Zones></KVZU>",
            false, parcels, [zones] {
                РезультатДиалога = zones ? -1 : 0;
                ВыборГраницЗон.СписокГраниц.clear();
                if (zones) ВыборГраницЗон.СписокЗон = *zones;
            });
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(messages()[0].text, question);
        EXPECT_EQ(labels(1), c.first) << int(c.answer) << c.parcel;
        EXPECT_EQ(labels(2), c.second) << int(c.answer) << c.parcel;
        // A copy added on Cancel stays added, even when nothing follows.
        EXPECT_EQ(ЭкземплярДобавлен.at(2, НомерРаздела("Чертеж")), c.answer == dlg::Answer::Cancel);
        EXPECT_EQ(ЗапускИмпорта.ИмпортВыполнен, !c.cancelParameters && (c.parcel || c.zones));
        EXPECT_EQ(dlg::script::pending(), 0u);
        dlg::script::clear();
    }
}

TEST_F(ParcelImportXml, PositionsRunOverParcelsThenParcelsBeingFormed) {
    drawing();
    acceptDialogs();
    QByteArray xml = "<KPT><Parcels>";
    for (int i = 0; i < 5; ++i)
        xml += "<Parcel CadastralNumber='P" + QByteArray::number(i) + "'><SubParcels><SubParcel>" +
               ring(i * 100, 0) + "</SubParcel></SubParcels></Parcel>";
    xml += "</Parcels><NewParcels>";
    for (int i = 0; i < 3; ++i)
        xml += "<OffspringParcel CadastralNumber='O" + QByteArray::number(i) + "'><SubParcels><SubParcel>" +
               ring(1000 + i * 100, 0) + "</SubParcel></SubParcels></OffspringParcel>";
    xml += "</NewParcels></KPT>";
    // Each parcel's parts are chosen while its status text shows.
    QStringList statuses;
    const ОкноВыбораИмпорта chosen = positions("/*/0/*/4/*/7", false, 1);
    run(xml, false, [&] {
        if (ВыборИмпорта.ВыборЧастейРежим) statuses << status();
        chosen();
    });
    EXPECT_EQ(statuses, QStringList({"Импорт участка 1", "Импорт участка 5", "Импорт участка 8"}));
    EXPECT_EQ(labels(), QStringList({"P0/чзу1", "P4/чзу1", "O2/чзу1"}));
    EXPECT_EQ(status(), "Импорт успешно завершен.");
    EXPECT_TRUE(ЗапускИмпорта.ИмпортВыполнен);
}

TEST_F(ParcelImportXml, OneCopyPerParcel) {
    drawing();
    acceptDialogs();
    // The second parcel brings no point and uses up no copy.
    run("<KPT>" + parcel("50:1", 0) + "<Parcel CadastralNumber='50:2'><SubParcels/></Parcel>" +
            parcel("50:3", 100) + parcel("50:4", 200, "OffspringParcel") + "</KPT>",
        false, positions("/*/0/*/1/*/2/*/3", true));
    EXPECT_EQ(labels(1), QStringList({"50:1"}));
    EXPECT_EQ(labels(2), QStringList({"50:3"}));
    EXPECT_EQ(labels(3), QStringList({"50:4"}));
    EXPECT_FALSE(grid("ЧУТочки", 4));
}

TEST_F(ParcelImportXml, SingleLandUseAfterOneParcel) {
    const QByteArray xml = "<KVZU><Parcel CadastralNumber='50:9'><Name>02</Name>" + ring(0, 0) +
                           "<CompositionEZ><EntryParcel CadastralNumber='50:1'>" + ring(100, 0) +
                           "</EntryParcel><EntryParcel>" + ring(200, 0, "Entity_Spatial") +
                           "</EntryParcel></CompositionEZ></Parcel></KVZU>";
    struct Case {
        bool separate;
        std::vector<QStringList> copies;
    };
    const Case cases[] = {
        // Members on copies of their own after the parcel's own contour.
        {true, {{"50:9"}, {"50:1"}, {"ЗУ2"}}},
        // Without separate copies the members follow the parcel's contour in its copy.
        {false, {{"50:9", "50:1", "ЗУ2"}}},
    };
    for (const Case& c : cases) {
        drawing();
        acceptDialogs();
        int memberChoices = 0;
        const ОкноВыбораИмпорта chosen = positions("/*/0", c.separate);
        run(xml, false, [&] {
            if (ВыборИмпорта.ВыборВходящихЗУ) {
                ++memberChoices;
                EXPECT_EQ(ВыборИмпорта.ВыборЧастей, "/*/50:1/*/ЗУ2");
                EXPECT_EQ(ВыборИмпорта.ВыборЗаголовок, "50:9");
            }
            chosen();
        });
        EXPECT_EQ(memberChoices, 1);
        for (size_t k = 0; k < c.copies.size(); ++k)
            EXPECT_EQ(labels(int(k) + 1), c.copies[k]) << c.separate << " copy " << k + 1;
        EXPECT_FALSE(grid("ЧУТочки", int(c.copies.size()) + 1));
        EXPECT_TRUE(ЗапускИмпорта.УчастокЕЗП);
        EXPECT_EQ(status(), "Импорт успешно завершен.");
    }
}

TEST_F(ParcelImportXml, NoParcelChosenAndNoBoundaryTaken) {
    // The boundary choice cancelled, or a plan that offers nothing besides its
    // parcels: the run took nothing and says no success.
    const QByteArray zones = "<Zones><Zone><AccountNumber>1</AccountNumber>" + ring(0, 0) + "</Zone></Zones>";
    for (const QByteArray& rest : {zones, QByteArray()}) {
        if (rest.isEmpty()) { // a fresh window for the second case
            TearDown();
            SetUp();
        }
        drawing();
        acceptDialogs();
        ДокументИзменен = false;
        ВыборГраницОтменен = false;
        run("<KPT>" + parcel("50:1", 0) + rest + "</KPT>", false, [] { РезультатДиалога = 0; });
        EXPECT_EQ(ВыборГраницОтменен, !rest.isEmpty());
        EXPECT_FALSE(ЗапускИмпорта.ИмпортВыполнен);
        EXPECT_NE(status(), "Импорт успешно завершен.");
        EXPECT_EQ(labels(), QStringList());
    }
}

TEST_F(ParcelImportXml, TheRegisterFormatWithItsWindows) {
    // The register's own plan through the parcel window; the next run of
    // another format reads its own paths again.
    drawing();
    acceptDialogs();
    dlg::script::modal([](QDialog& d) {
        auto& w = dynamic_cast<VibUch&>(d);
        EXPECT_EQ(w.ЧислоПунктов(), 4);
        EXPECT_EQ(w.Подпись(3), ":ЗУ1");
        w.Отметить_Click(0);
        w.Ch1_Click(1, true);
        w.Ch1_Click(3, true);
        w.OKButton_Click();
        return int(QDialog::Accepted);
    });
    ДокументИзменен = true;
    pugi::xml_document doc;
    ASSERT_TRUE(ЗагрузитьФайлXML(doc, fixture("territory/egrn_kpt_v11_cut.xml")).ok());
    ЗапускИмпорта.НачатьЗапуск();
    ИмпортУчастковXMLСВыбором(*form, doc, true, {}, noBounds());
    // A parcel being formed has no cadastral number: its contour has no label.
    EXPECT_EQ(labels(), QStringList({"78:34:0436501:11"}));
    QStringList rows;
    for (int r = 1; r < grid("ЧУТочки")->Rows(); ++r)
        rows << row(grid("ЧУТочки"), r).mid(0, 4).join(' ');
    ASSERT_EQ(rows.size(), 11);
    EXPECT_EQ(rows[0], "78:34:0436501:11 1 102212.61 103023.41");
    EXPECT_EQ(rows[6], " 1 103300.00 102600.00");
    EXPECT_TRUE(ЗапускИмпорта.ИмпортВыполнен);
    EXPECT_TRUE(ДокументИзменен); // the closing steps never clear it
    EXPECT_EQ(status(), "Импорт успешно завершен.");
    EXPECT_EQ(dlg::script::pending(), 0u);

    drawing();
    acceptDialogs();
    run("<KPT>" + parcel("50:1", 0) + "</KPT>", false, positions("/*/0"));
    EXPECT_EQ(labels(), QStringList({"50:1"}));
}

TEST_F(ParcelImportXml, AnOlderPlanWithItsWindows) {
    // The parcels go into the shown copy, then what the plan holds besides
    // them into a copy of its own.
    drawing();
    acceptDialogs();
    dlg::script::modal([](QDialog& d) {
        auto& w = dynamic_cast<VibUch&>(d);
        EXPECT_EQ(w.ЧислоПунктов(), 2); // the second parcel has no coordinates
        w.Check2->setChecked(true);
        w.OKButton_Click();
        return int(QDialog::Accepted);
    });
    dlg::script::modal([](QDialog& d) {
        auto& w = dynamic_cast<VibNom&>(d);
        EXPECT_TRUE(w.Check1->isEnabled());
        EXPECT_TRUE(РежимИмпортаУчастковXML);
        w.OKButton_Click();
        return int(QDialog::Accepted);
    });
    pugi::xml_document doc;
    ASSERT_TRUE(ЗагрузитьФайлXML(doc, fixture("territory/KPT_v09_cut.xml")).ok());
    ЗапускИмпорта.НачатьЗапуск();
    ИмпортУчастковXML(*form, doc);
    EXPECT_EQ(labels(1), QStringList({"01:05:3000010:1", "01:05:3000010:3"}));
    EXPECT_EQ(labels(2), QStringList({"01:05:3000010", "01.05.2.107", "1394699", "1272387"}));
    EXPECT_FALSE(grid("ЧУТочки", 3));
    EXPECT_EQ(status(), "Импорт успешно завершен.");
    EXPECT_TRUE(ЗапускИмпорта.ИмпортВыполнен);
    EXPECT_EQ(dlg::script::pending(), 0u);
}

TEST_F(ParcelImportXml, NoParcelChosenTheBoundariesGoIntoTheShownCopy) {
    drawing();
    acceptDialogs();
    pugi::xml_document doc;
    ASSERT_TRUE(ЗагрузитьФайлXML(doc, fixture("territory/egrn_kpt_v11_cut.xml")).ok());
    ЗапускИмпорта.НачатьЗапуск();
    bool egrn = false;
    ИмпортУчастковXMLСВыбором(
        *form, doc, true, [] { РезультатДиалога = 0; },
        [&] {
            egrn = ФорматЕГРН;
            ВыборГраницЗон.СписокГраниц = "/*/0";
            ВыборГраницЗон.СписокЗон.clear();
            РезультатДиалога = -1;
        });
    EXPECT_TRUE(egrn);
    EXPECT_EQ(labels(1), QStringList({"78:00-1.1"}));
    EXPECT_FALSE(grid("ЧУТочки", 2));
    EXPECT_EQ(status(), "Импорт успешно завершен.");
    EXPECT_TRUE(ЗапускИмпорта.ИмпортВыполнен);
}

} // namespace
