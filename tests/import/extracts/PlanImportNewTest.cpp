// Newer plans of territory, parcel extracts and passports into a drawing
// section: the newer parcel reader on hand-made parcels, and whole runs on the
// trimmed registry plan (parcels, then block boundary and boundaries in a copy
// of their own), on hand-made plans, and through the import entry.
#include "import/extracts/PlanImportNew.h"
#include "ImportFixture.h"
#include "geometry/DrawingRecords.h"
#include "import/extracts/BoundsZones.h"
#include "import/extracts/ContourWriter.h"
#include "import/extracts/ImportEntry.h"
#include "import/extracts/ParcelImportNew.h"
#include "import/extracts/VibUch.h"
#include "import/extracts/frmXMLDial.h"
#include "mainwindow/MainWindowImport.h"

#include <QFile>
#include <QMap>

namespace {

// An open square ring of four ordinates at (x, y).
QByteArray ring(int x, int y, const char* tag = "Entity_Spatial") {
    const auto o = [](int X, int Y) {
        return "<Ordinate X='" + QByteArray::number(X) + "' Y='" + QByteArray::number(Y) + "'/>";
    };
    return QByteArray("<") + tag + "><Spatial_Element><U>" + o(x, y) + o(x + 10, y) + o(x + 10, y + 10) +
           o(x, y + 10) + "</U></Spatial_Element></" + tag + ">";
}

// The main window with the status texts of a run kept.
class RecordingWindow : public MainWindowImport {
  public:
    explicit RecordingWindow(Form1& form) : f(form) {}
    QStringList statuses;
    FlexGrid* таблицаПоля(int id) const override { return f.таблицаПоля(id); }
    int ЧислоВкладок() const override { return f.ЧислоВкладок(); }
    QString ТегВкладки(int i) const override { return f.ТегВкладки(i); }
    QString ЗаголовокВкладки(int i) const override { return f.ЗаголовокВкладки(i); }
    int ВыбраннаяВкладка() const override { return f.ВыбраннаяВкладка(); }
    QString ЗначениеПоля(int id) const override { return f.ЗначениеПоля(id); }
    void Статус(const QString& text) override {
        statuses << text;
        f.Статус(text);
    }
    void ЗаголовокОкна() override { f.ЗаголовокОкна(); }
    void УбратьКомбо() override { f.УбратьКомбо(); }
    void Cells(FlexGrid* g, int r, int c) override { f.Cells(g, r, c); }
    bool ПереходЯчейки() const override { return f.ПереходЯчейки(); }
    void ОчиститьТаблицу(FlexGrid* g) override { f.ОчиститьТаблицу(g); }
    АктивныйЭлемент АктивныйЭлементОкна() const override { return f.АктивныйЭлементОкна(); }
    int НомерТекущейТаблицы() const override { return f.НомерТекущейТаблицы(); }
    void ОкруглитьТаблицу(int id) override { f.ОкруглитьТаблицу(id); }
    bool УстановитьЗначениеПоля(int id, const QString& v) override { return f.УстановитьЗначениеПоля(id, v); }
    void ВыбратьВкладкуБезПоказа(int i) override { f.ВыбратьВкладкуБезПоказа(i); }
    void ВыбратьВкладку(int i) override { f.ВыбратьВкладку(i); }
    void ДобавитьРаздел(const QString& key, bool quiet) override { f.ДобавитьРаздел(key, quiet); }
    void очиститьВкладку(const QString& key, int copy) override { f.очиститьВкладку(key, copy); }
    void ВставитьСтроку(bool fgkre, FlexGrid* g) override { f.ВставитьСтроку(fgkre, g); }
    void округлениеТаблиц(int id, int first, int last) override { f.округлениеТаблиц(id, first, last); }
    void ПоследнийФайл() override { f.ПоследнийФайл(); }

  private:
    Form1& f;
};

// Ticks every entry of the parcel or parts list and confirms.
void tickAll() {
    СостояниеВыбораУчастков& v = ВыборИмпорта;
    QString& list = v.ВыборЧастейРежим ? v.ВыборЧастей : v.ВыборУчастков;
    QString answer;
    const QStringList pieces = list.split("/*/");
    for (qsizetype i = 1; i < pieces.size(); ++i)
        answer += "/*/" + (v.ВыборЧастейРежим ? QString::number(i - 1)
                                              : pieces[i].mid(pieces[i].lastIndexOf("--") + 2));
    list = answer;
    if (!v.ВыборЧастейРежим) {
        v.ИмпортКоординатУчастка = true;
        v.РежимЧастей = 0;
    }
    РезультатДиалога = -1;
}

void cancel() {
    РезультатДиалога = 0;
}

// The boundary and zone choice answered with the given ticks.
ОкноВыбораГраницЗон bounds(bool block, QString boundaries, QString zones, int* shown = nullptr) {
    return [=] {
        if (shown) ++*shown;
        ВыборГраницЗон.ИмпортГраницыКвартала = block && ВыборГраницЗон.ЕстьГраницаКвартала;
        ВыборГраницЗон.СписокГраниц = boundaries;
        ВыборГраницЗон.СписокЗон = zones;
        РезультатДиалога = -1;
    };
}

class PlanImportNew : public ImportWindow {
  protected:
    void SetUp() override {
        ImportWindow::SetUp();
        ВыборИмпорта = СостояниеВыбораУчастков{};
        ВыборГраницЗон = СостояниеВыбораГраницЗон{};
        ТочкиЧертежа.clear();
    }
    void TearDown() override {
        ВыборИмпорта = СостояниеВыбораУчастков{};
        ВыборГраницЗон = СостояниеВыбораГраницЗон{};
        ТочкиЧертежа.clear();
        ImportWindow::TearDown();
    }
    void drawing(const QStringList& sections = {"Чертеж"}) {
        build(6, sections);
        for (int i = 1; i <= form->TS1->Count(); ++i)
            if (form->TS1->Tag(i) == "Чертеж") form->TS1->setSelectedItem(i);
        ASSERT_EQ(form->ТегВыбраннойВкладки(), "Чертеж");
    }
    static void acceptStyles() {
        dlg::script::modal([](QDialog& d) {
            dynamic_cast<frmXMLDial&>(d).OKButton_Click();
            return int(QDialog::Accepted);
        });
    }
    // A run with the parameter and style windows confirmed (and the warning
    // about a plan without parcel coordinates, when noParcels).
    void run(pugi::xml_document& doc, int mode, const ОкноВыбораИмпорта& parcels,
             const ОкноВыбораГраницЗон& choice, bool noParcels = false) {
        acceptInsertParameters();
        acceptStyles();
        if (noParcels) dlg::script::answer(dlg::Answer::Ok);
        ЗапускИмпорта.НачатьЗапуск();
        RecordingWindow window(*form);
        ИмпортКПТСВыбором(window, doc, mode, parcels, choice);
        statuses = window.statuses;
    }
    void runFixture(int mode, const ОкноВыбораИмпорта& parcels, const ОкноВыбораГраницЗон& choice) {
        pugi::xml_document doc;
        ASSERT_TRUE(ЗагрузитьФайлXML(doc, fixture("Region_Cadastr_v08_trimmed.xml")).ok());
        run(doc, mode, parcels, choice);
    }
    // The contour column of a copy's point table, each contour named once.
    QStringList contours(int copy = 1) const {
        QStringList r;
        const FlexGrid* g = grid("ЧУТочки", copy);
        for (int i = 1; g && i < g->Rows(); ++i) {
            const QString c = g->TextMatrix(i, 1);
            if (!c.isEmpty() && (r.isEmpty() || r.back() != c)) r << c;
        }
        return r;
    }
    int copies() const {
        int n = 0;
        for (int i = 1; i <= form->TS1->Count(); ++i)
            n += form->TS1->Tag(i) == "Чертеж";
        return n;
    }
    QStringList statuses;
};

// The parcel reader alone: designations, the parts modes and the parts choice.
TEST_F(PlanImportNew, ParcelReader) {
    drawing();
    const ЦелиИмпорта targets;
    pugi::xml_document doc;
    // Sub-parcels: A without a spatial entity, B without Number_Record, C with
    // two entities (only the first is read), D with an entity spelled
    // EntitySpatial (listed, never read).
    load(doc,
         "<R><Parcel CadastralNumber='50:5'><Contours><Contour Number_Record='1'>" + ring(0, 0) +
             "</Contour><Contour Number_Record=''>" + ring(20, 0) + "</Contour><Contour>" + ring(40, 0) +
             "</Contour><Contour Number_Record='4'/></Contours><SubParcels><SubParcel Number_Record='7'/>"
             "<SubParcel>" +
             ring(60, 0) + "</SubParcel><SubParcel Number_Record='9'>" + ring(80, 0) + ring(300, 0) +
             "</SubParcel><SubParcel>" + ring(100, 0, "EntitySpatial") + "</SubParcel></SubParcels>" +
             ring(120, 0) + "</Parcel></R>");
    const pugi::xml_node parcel = doc.document_element().first_child();
    const QString listing = "/*/1 (50:5/чзу1)/*/2 (50:5/9)/*/3 (50:5/чзу3)";
    const QStringList contoursAndOwn = {"50:5(1)", "50:5()", "50:5"};
    struct Case {
        int parts;
        std::optional<QString> answer; // the parts choice; nullopt: cancelled
        QStringList designations;      // of the contours, in order
        QString listed;
    };
    const Case cases[] = {
        {0, {}, {"50:5(1)", "50:5()", "50:5", "50:5/чзу2", "50:5/9", "50:5"}, ""},
        {2, {}, {"50:5(1)", "50:5()", "50:5", "50:5"}, ""},
        {1, QString("/*/1/*/2"), {"50:5(1)", "50:5()", "50:5", "50:5/9", "50:5"}, listing},
        {1, QString("/*/0"), {"50:5(1)", "50:5()", "50:5", "50:5/чзу1", "50:5"}, listing},
        {1, QString(""), {"50:5(1)", "50:5()", "50:5", "50:5"}, listing},
        {1, std::nullopt, {}, listing},
    };
    for (const Case& c : cases) {
        form->ОчиститьТаблицу(grid("ЧУТочки"));
        ВыборИмпорта.РежимЧастей = c.parts;
        ЗапускИмпорта.УчастокЗаписан = false;
        QString listed;
        ИмпортУчасткаКПТ(*form, parcel, targets.Позиция("Чертеж"), 1, targets, true, [&] {
            listed = ВыборИмпорта.ВыборЧастей;
            EXPECT_TRUE(ВыборИмпорта.ВыборЧастейРежим);
            EXPECT_EQ(ВыборИмпорта.ВыборЗаголовок, "50:5");
            РезультатДиалога = c.answer ? -1 : 0;
            if (c.answer) ВыборИмпорта.ВыборЧастей = *c.answer;
        });
        // Every ring is four rows and its closing one.
        const FlexGrid* g = grid("ЧУТочки");
        QStringList designations;
        for (int r = 1; r < g->Rows(); r += 5)
            if (!g->TextMatrix(r, 1).isEmpty()) designations << g->TextMatrix(r, 1);
        EXPECT_EQ(designations, c.designations) << c.parts << c.answer.value_or("cancel").toStdString();
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(ЗапускИмпорта.УчастокЗаписан, !c.designations.isEmpty());
        if (c.parts == 0) {
            EXPECT_EQ(row(g, 1).mid(0, 2), QStringList({"50:5(1)", ""}));
            EXPECT_EQ(row(g, 5).mid(0, 4), row(g, 1).mid(0, 4)); // the closing row
        }
    }
}

// Sub-parcels of a single land use carry the numbers of their object entries.
TEST_F(PlanImportNew, SubParcelsOfASingleLandUse) {
    drawing();
    const ЦелиИмпорта targets;
    pugi::xml_document doc;
    load(doc, "<R><Parcel CadastralNumber='50:1' Name='02'><SubParcels><SubParcel Number_Record='3'>"
              "<Object_Entry CadastralNumber='50:7'/>" +
                  ring(0, 0) + "</SubParcel><SubParcel Number_Record='4'><Object_Entry/>" + ring(20, 0) +
                  "</SubParcel><SubParcel Number_Record='5'>" + ring(40, 0) +
                  "</SubParcel></SubParcels></Parcel></R>");
    ЗапускИмпорта.УчастокЕЗП = true;
    ВыборИмпорта.РежимЧастей = 1;
    QString listed;
    ИмпортУчасткаКПТ(*form, doc.document_element().first_child(), targets.Позиция("Чертеж"), 1, targets, true,
                     [&] {
                         listed = ВыборИмпорта.ВыборЧастей;
                         РезультатДиалога = -1;
                         ВыборИмпорта.ВыборЧастей = "/*/0/*/1/*/2";
                     });
    EXPECT_EQ(listed, "/*/1 (50:7)/*/2 (50:1)/*/3 (50:1/5)");
    EXPECT_EQ(contours(), QStringList({"50:7", "50:1/чзу2", "50:1/5"}));
}

// The trimmed registry plan: parcels into the shown copy, then the block
// boundary and both boundaries into a new one, with the status texts.
TEST_F(PlanImportNew, PlanOfTerritoryParcelsThenBoundariesInANewCopy) {
    drawing();
    int shown = 0;
    runFixture(0, tickAll, bounds(true, "/*/1/*/0", "", &shown));
    EXPECT_EQ(contours(1), QStringList({"72:17:0201001:1", "72:17:0201001:2", "72:17:0201001:3",
                                        "72:17:0201001:4", "72:17:0201001:5"}));
    ASSERT_EQ(copies(), 2);
    EXPECT_EQ(form->ТегВыбраннойВкладки(), "Чертеж");
    EXPECT_EQ(contours(2), QStringList({"72:17:0201001", "1694332", "3495055"}));
    // The block's first point, named by its unit number; the ring is closed in the file.
    const FlexGrid* second = grid("ЧУТочки", 2);
    EXPECT_EQ(row(second, 1).mid(0, 4), QStringList({"72:17:0201001", "1", "324822.27", "1476375.81"}));
    EXPECT_EQ(second->TextMatrix(5, 3), "324822.27");
    EXPECT_EQ(second->TextMatrix(6, 1), "1694332");
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(ВыборГраницЗон.ЕстьГраницаКвартала);
    EXPECT_EQ(statuses,
              QStringList({"Подождите...", "Импорт участка 1", "Импорт участка 2", "Импорт участка 3",
                           "Импорт участка 4", "Импорт участка 5", "Подождите...",
                           "Импорт границы кадастрового квартала...", "Импорт границ субъектов 2",
                           "Импорт границ субъектов 1", "Импорт успешно завершен."}));
    EXPECT_TRUE(ЗапускИмпорта.ИмпортВыполнен);
    EXPECT_TRUE(ДокументИзменен);
}

TEST_F(PlanImportNew, CancelledChoices) {
    struct Case {
        const char* what;
        int mode;
        bool parcels;        // the parcel choice confirmed
        bool boundaryChoice; // the boundary choice confirmed (the block ticked)
        int shown;           // boundary windows shown
        int copies;
        QStringList first, second;
        bool done, success;
    };
    const QStringList five = {"72:17:0201001:1", "72:17:0201001:2", "72:17:0201001:3", "72:17:0201001:4",
                              "72:17:0201001:5"};
    const Case cases[] = {
        {"parcels cancelled: the block into the shown copy",
         0,
         false,
         true,
         1,
         1,
         {"72:17:0201001"},
         {},
         true,
         true},
        {"both cancelled", 0, false, false, 1, 1, {}, {}, false, false},
        {"boundaries cancelled after parcels: no success, the source still recorded",
         0,
         true,
         false,
         1,
         1,
         five,
         {},
         true,
         false},
        {"extract: never asks for boundaries", 1, true, true, 0, 1, five, {}, true, true},
        {"passport cancelled: nothing", 2, false, true, 0, 1, {}, {}, false, false},
    };
    for (const Case& c : cases) {
        drawing();
        int shown = 0;
        const ОкноВыбораГраницЗон choice = c.boundaryChoice ? bounds(true, "", "", &shown) : [&shown] {
            ++shown;
            РезультатДиалога = 0;
        };
        runFixture(c.mode, c.parcels ? ОкноВыбораИмпорта(tickAll) : ОкноВыбораИмпорта(cancel), choice);
        EXPECT_EQ(shown, c.shown) << c.what;
        EXPECT_EQ(copies(), c.copies) << c.what;
        EXPECT_EQ(contours(1), c.first) << c.what;
        EXPECT_EQ(ЗапускИмпорта.ИмпортВыполнен, c.done) << c.what;
        EXPECT_EQ(status() == "Импорт успешно завершен.", c.success) << c.what;
        EXPECT_EQ(dlg::script::pending(), 0u) << c.what;
        dlg::script::clear();
    }
}

// "Да" to the question about a filled table clears it only once something is
// chosen: with no parcel taken, the boundary choice decides.
TEST_F(PlanImportNew, FilledTableClearedOnlyWhenTheBoundariesAreTaken) {
    for (bool take : {true, false}) {
        drawing();
        FlexGrid* g = grid("ЧУТочки");
        g->setTextMatrix(1, 1, "старый");
        g->setRows(3);
        dlg::script::answer(dlg::Answer::Yes);
        runFixture(0, cancel,
                   take ? bounds(true, "", "") : ОкноВыбораГраницЗон([] { РезультатДиалога = 0; }));
        EXPECT_EQ(contours(1), take ? QStringList{"72:17:0201001"} : QStringList{"старый"}) << take;
        EXPECT_EQ(copies(), 1);
        EXPECT_EQ(dlg::script::pending(), 0u);
        dlg::script::clear();
    }
}

// Zones and boundaries are taken by the records their boxes stand for: a
// record without a number but with a contour has a box and is imported under
// its caption; a name missing, a spatial entity missing or spelled otherwise
// read as the record says.
TEST_F(PlanImportNew, ZonesAndBoundariesReadInsideTheirRecords) {
    drawing();
    pugi::xml_document doc;
    load(doc,
         "<Region_Cadastr><Cadastral_Block CadastralNumber='72:1'><SpatialData>" + ring(0, 0) +
             ring(500, 500) + "</SpatialData><Zones><Zone><AccountNumber>Z0</AccountNumber></Zone><Zone>" +
             ring(20, 0) + "</Zone><Zone><AccountNumber>Z2</AccountNumber>" + ring(40, 0, "EntitySpatial") +
             ring(60, 0) + "</Zone></Zones><Bounds><Bound><Boundaries><Boundary>" + ring(80, 0) +
             "</Boundary></Boundaries></Bound><Bound><AccountNumber>B1</AccountNumber><Boundaries>"
             "<Boundary>" +
             ring(100, 0) + "</Boundary></Boundaries></Bound></Bounds></Cadastral_Block></Region_Cadastr>");
    QString zones, boundaries;
    run(
        doc, 0, tickAll,
        [&] {
            zones = ВыборГраницЗон.СписокЗон;
            boundaries = ВыборГраницЗон.СписокГраниц;
            bounds(true, "/*/1/*/0", "/*/2/*/1/*/0")();
        },
        true);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, "В XML-файле не содержится координат. Выберите, пожалуйста, для импорта в "
                                  "графический раздел другой файл.");
    EXPECT_EQ(zones, "/*/Z0/*/Зона 4/*/Z2");
    EXPECT_EQ(boundaries, "/*/Граница 1/*/B1");
    EXPECT_EQ(copies(), 1);
    EXPECT_EQ(contours(1), QStringList({"72:1", "Z2", "Зона 4", "B1", "Граница 1"}));
    const FlexGrid* g = grid("ЧУТочки");
    // Where each contour lies: the least X of its rows.
    QMap<QString, double> west;
    for (int r = 1; r < g->Rows(); ++r) {
        const QString c = g->TextMatrix(r, 1);
        if (!c.isEmpty())
            west[c] = west.contains(c) ? std::min(west[c], g->TextMatrix(r, 3).toDouble())
                                       : g->TextMatrix(r, 3).toDouble();
    }
    EXPECT_EQ(west.value("72:1"), 0); // the block's first entity only
    EXPECT_EQ(west.value("Z2"), 60);  // Z2's Entity_Spatial, not its EntitySpatial
    EXPECT_EQ(west.value("B1"), 100); // B1's own ring
    EXPECT_EQ(west.value("Зона 4"), 20);
    EXPECT_EQ(west.value("Граница 1"), 80);
    EXPECT_EQ(statuses.mid(statuses.indexOf("Импорт границы кадастрового квартала...")),
              QStringList({"Импорт границы кадастрового квартала...", "Импорт зон 3", "Импорт зон 2",
                           "Импорт зон 1", "Импорт границ субъектов 2", "Импорт границ субъектов 1",
                           "Импорт успешно завершен."}));
}

// Through the import entry: a plan whose parcel choice is cancelled and that
// offers nothing more is a cancelled run; parcels taken and the boundary
// choice cancelled still record the source document.
TEST_F(PlanImportNew, SourceDocumentAfterTheRun) {
    const QByteArray bare =
        "<?xml version='1.0' encoding='utf-8'?><Region_Cadastr Version='08'><Package><Cadastral_Blocks>"
        "<Cadastral_Block CadastralNumber='72:1'><Parcels><Parcel CadastralNumber='72:1:1'>" +
        ring(0, 0) +
        "</Parcel></Parcels></Cadastral_Block></Cadastral_Blocks><Certification_Doc><Number>7</Number>"
        "</Certification_Doc></Package></Region_Cadastr>";
    const QString path = testsupport::freshDir("plan") + "/bare.xml";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bare);
    f.close();
    const auto importFile = [&](const QString& file, bool takeParcels) {
        dlg::script::files({file});
        acceptInsertParameters();
        acceptStyles();
        dlg::script::modal([takeParcels](QDialog& d) {
            auto& w = dynamic_cast<VibUch&>(d);
            if (!takeParcels) {
                w.CancelButton_Click();
                return int(QDialog::Rejected);
            }
            w.OKButton_Click();
            return int(QDialog::Accepted);
        });
        form->Toolbar1_ButtonMenuClick("Open", "ImpXML", 0);
    };
    const auto documents = [&] {
        const FlexGrid* docs = grid("ИДДокументы");
        return docs ? docs->TextMatrix(1, 1) : QString();
    };

    drawing({"Исходные", "Чертеж"});
    set("СведДокXML", "1");
    ДокументИзменен = false;
    importFile(path, false);
    EXPECT_FALSE(ЗапускИмпорта.ИмпортВыполнен);
    EXPECT_NE(status(), "Импорт успешно завершен.");
    EXPECT_EQ(documents(), "");
    EXPECT_FALSE(ДокументИзменен);
    EXPECT_EQ(dlg::script::pending(), 0u);

    // The boundary window, left without a scripted answer, is cancelled.
    dlg::script::clear();
    importFile(fixture("Region_Cadastr_v08_trimmed.xml"), true);
    EXPECT_TRUE(ЗапускИмпорта.ИмпортВыполнен);
    EXPECT_EQ(contours(1).size(), 5);
    EXPECT_EQ(copies(), 1);
    EXPECT_EQ(documents(), "Кадастровый план территории");
    EXPECT_TRUE(ДокументИзменен);
}

} // namespace
