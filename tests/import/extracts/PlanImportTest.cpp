// Parcels of older plans of territory, extracts and passports into a drawing
// section: the parcel reader on hand-made parcels, and whole runs in a main
// window (refusals, the table question, styles, copies per parcel).
#include "import/extracts/PlanImport.h"
#include "ImportFixture.h"
#include "geometry/DrawingRecords.h"
#include "import/extracts/ContourWriter.h"
#include "import/extracts/Importers.h"
#include "import/extracts/ParcelImport.h"
#include "import/extracts/VibUch.h"
#include "import/extracts/frmXMLDial.h"
#include "platform/ImageCombo.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

namespace {

// An open square ring of four ordinates at (x, y).
QByteArray ring(int x, int y, const char* tag = "EntitySpatial") {
    // Builds one self-closing Ordinate element. The ring lists the corners (x,y), (x+10,y),
    // (x+10,y+10) and (x,y+10) and does not repeat the first one, so the importer has to close it;
    // `tag` lets a caller use the "Entity_Spatial" spelling.
    const auto o = [](int X, int Y) {
        return "<Ordinate X='" + QByteArray::number(X) + "' Y='" + QByteArray::number(Y) + "'/>";
    };
    return QByteArray("<") + tag + "><SpatialElement><U>" + o(x, y) + o(x + 10, y) + o(x + 10, y + 10) +
           o(x, y + 10) + "</U></SpatialElement></" + tag + ">";
}

// Fixture for one main window whose drawing section is the target. Selection and styles are
// global, so each test starts from defaults and leaves them as it found them.
class PlanImport : public ImportWindow {
  protected:
    // The base SetUp runs first. The current styles are saved before they are reset, so TearDown
    // can put back whatever the program held.
    void SetUp() override {
        ImportWindow::SetUp();
        ВыборИмпорта = СостояниеВыбораУчастков{};
        savedStyles = СтилиИмпорта;
        СтилиИмпорта = НастройкиСтилейИмпорта{};
        ФорматЕГРН = false;
    }
    // Clears the selection and the shared point buffer before the base TearDown, so no imported
    // points leak into the next test.
    void TearDown() override {
        СтилиИмпорта = savedStyles;
        ВыборИмпорта = СостояниеВыбораУчастков{};
        ТочкиЧертежа.clear();
        ImportWindow::TearDown();
    }
    // Builds a form with the "Чертеж" section and selects its tab. TS1 tabs are numbered from 1 to
    // Count inclusive. A failed ASSERT_EQ here returns only from this helper, not from the test.
    void drawing(int version = 6) {
        build(version, {"Чертеж"});
        for (int i = 1; i <= form->TS1->Count(); ++i)
            if (form->TS1->Tag(i) == "Чертеж") form->TS1->setSelectedItem(i);
        ASSERT_EQ(form->ТегВыбраннойВкладки(), "Чертеж");
    }
    // Queues "Импорт сведений" answered OK with the sign "точка".
    static void acceptStyles() {
        // Picks "точка" in the first sign combo, then presses OK through the form's own handler,
        // so the choice is stored as a real answer would store it.
        dlg::script::modal([](QDialog& d) {
            auto& w = dynamic_cast<frmXMLDial&>(d);
            w.ICm1[0]->setCurrentIndex(w.ICm1[0]->findText("точка"));
            w.OKButton_Click();
            return int(QDialog::Accepted);
        });
    }
    // Queues "Параметры импорта" answered by `act` (OK when it returns true).
    static void choose(std::function<bool(VibUch&)> act = {}) {
        // An empty `act` means OK. When `act` returns false, Cancel is pressed and Rejected is
        // returned, which is how CancelledChoiceImportsNothing stops the run.
        dlg::script::modal([act](QDialog& d) {
            auto& w = dynamic_cast<VibUch&>(d);
            if (act && !act(w)) {
                w.CancelButton_Click();
                return int(QDialog::Rejected);
            }
            w.OKButton_Click();
            return int(QDialog::Accepted);
        });
    }
    // The launch state is started before the import, as a real run would start it. `mode` picks
    // the kind of extract: in RefusedOutsideTheDrawingSections, 0, 1 and 2 give the plan, cadastre
    // and passport refusals.
    void run(const QByteArray& xml, int mode = 0) {
        pugi::xml_document doc;
        load(doc, xml);
        ЗапускИмпорта.НачатьЗапуск();
        ИмпортУчастков(*form, doc, mode);
    }
    // Row 0 is the header, so contours start at row 1. A missing copy gives an empty list rather
    // than a failure, so callers can ask about copies that may not exist.
    QStringList contours(int copy = 1) const {
        QStringList r;
        const FlexGrid* g = grid("ЧУТочки", copy);
        for (int i = 1; g && i < g->Rows(); ++i)
            r << g->TextMatrix(i, 1);
        return r;
    }
    // Counts only modal dialogs shown under `name`, which tells whether a dialog was asked once or
    // again for every parcel.
    int modals(const char* name) const {
        int n = 0;
        for (const dlg::Asked& a : dlg::script::asked())
            if (a.kind == "modal" && a.text == name) ++n;
        return n;
    }
    НастройкиСтилейИмпорта savedStyles;
};

// build(6) leaves a non-graphic tab selected. For each mode the import must refuse with one
// exclamation message that names the tab, ask nothing else, and change nothing.
TEST_F(PlanImport, RefusedOutsideTheDrawingSections) {
    build(6);
    const QString caption = form->TS1->Caption(form->TS1->SelectedItem());
    const char* endings[] = {
        " не предусмотрен импорт сведений кадастрового плана территории. Выберите графический раздел и "
        "повторите "
        "операцию.",
        " не предусмотрен импорт из государственного кадастра недвижимости. Выберите графический раздел и "
        "повторите операцию.",
        " не предусмотрен импорт сведений кадастрового паспорта. Выберите графический раздел и повторите "
        "операцию."};
    for (int mode = 0; mode < 3; ++mode) {
        // Cleared for each mode, so messages()[0] and the asked count belong to that mode only.
        dlg::script::clear();
        dlg::script::answer(dlg::Answer::Ok);
        run("<Region_Cadastr><Parcel CadastralNumber='1'>" + ring(0, 0) + "</Parcel></Region_Cadastr>", mode);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].text, "В данный раздел \"" + caption + "\"" + endings[mode]);
        EXPECT_EQ(messages()[0].icon, dlg::Icon::Exclamation);
        EXPECT_EQ(dlg::script::asked().size(), 1u);
    }
    EXPECT_FALSE(ДокументИзменен);
    EXPECT_FALSE(ЗапускИмпорта.ИмпортВыполнен);
}

// Three rings of four points each give 15 rows, because each ring is closed by a fifth row. A part
// with Number_PP '1' is called "50:1/1"; a part with an empty Number_PP falls back to "чзу" and
// its position, 2.
TEST_F(PlanImport, OneParcelWithItsPartsStyledOnce) {
    drawing();
    acceptInsertParameters();
    acceptStyles();
    choose();
    run("<Region_Cadastr><Parcels><Parcel CadastralNumber='50:1'>" + ring(0, 0) +
        "<SubParcels><SubParcel Number_PP='1'>" + ring(100, 0, "Entity_Spatial") +
        "</SubParcel><SubParcel Number_PP=''>" + ring(200, 0) +
        "</SubParcel></SubParcels></Parcel></Parcels>"
        "</Region_Cadastr>");
    EXPECT_EQ(contours(),
              QStringList({"50:1", "50:1", "50:1", "50:1", "50:1", "50:1/1", "50:1/1", "50:1/1", "50:1/1",
                           "50:1/1", "50:1/чзу2", "50:1/чзу2", "50:1/чзу2", "50:1/чзу2", "50:1/чзу2"}));
    const FlexGrid* g = grid("ЧУТочки");
    EXPECT_EQ(row(g, 1).mid(0, 8),
              QStringList({"50:1", "", "0", "0", "точка", "черный", "сплошная", "черный"}));
    EXPECT_EQ(g->TextMatrix(5, 2), g->TextMatrix(1, 2)); // the closing row repeats the first point
    EXPECT_EQ(modals("frmXMLDial"), 1);
    // No answer is left in the queue, so every dialog queued above was really shown.
    EXPECT_EQ(dlg::script::pending(), 0u);
    EXPECT_TRUE(ЗапускИмпорта.ИмпортВыполнен);
    EXPECT_TRUE(ДокументИзменен);
    EXPECT_EQ(status(), "Импорт успешно завершен.");
}

// The table starts with "старый" in row 1 and an empty row 2, so setRows(3) gives contours() ==
// {"старый", ""}. Each answer to the question is checked for where the five rows of the parcel end
// up.
TEST_F(PlanImport, FilledTableQuestion) {
    const QByteArray xml =
        "<Region_Cadastr><Parcel CadastralNumber='50:1'>" + ring(0, 0) + "</Parcel></Region_Cadastr>";
    const QString question = "Таблица с координатами не пуста. Очистить таблицу? - \"Да\", добавить новые "
                             "строки - \"Нет\", добавить новый раздел - \"Отмена\".";
    struct Case {
        dlg::Answer answer;
        bool cancelParameters;
        QStringList first; // contour column of copy 1 afterwards
        int copy2Rows;     // rows written into a second copy
    };
    const QStringList parcel = {"50:1", "50:1", "50:1", "50:1", "50:1"};
    // Yes followed by a cancelled parameters dialog leaves the old rows in place, so clearing
    // waits until the parameters are accepted. No appends the 5 new rows after the 2 old ones.
    // Cancel writes them into a second copy of the section.
    const Case cases[] = {
        {dlg::Answer::Yes, true, {"старый", ""}, 0},
        {dlg::Answer::Yes, false, parcel, 0},
        {dlg::Answer::No, false, QStringList({"старый", ""}) + parcel, 0},
        {dlg::Answer::Cancel, false, {"старый", ""}, 5},
    };
    for (const Case& c : cases) {
        drawing();
        FlexGrid* g = grid("ЧУТочки");
        g->setTextMatrix(1, 1, "старый");
        g->setRows(3);
        dlg::script::answer(c.answer);
        if (c.cancelParameters) {
            // Only one handler is queued, so the first modal dialog after the question is rejected
            // and the styles and choice dialogs never open.
            dlg::script::modal([](QDialog&) { return int(QDialog::Rejected); });
        } else {
            acceptInsertParameters();
            acceptStyles();
            choose();
        }
        run(xml);
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(messages()[0].text, question);
        EXPECT_EQ(contours(1), c.first) << int(c.answer);
        const FlexGrid* second = grid("ЧУТочки", 2);
        EXPECT_EQ(second ? contours(2).count("50:1") : 0, c.copy2Rows) << int(c.answer);
        EXPECT_EQ(ЗапускИмпорта.ИмпортВыполнен, !c.cancelParameters);
        EXPECT_EQ(dlg::script::pending(), 0u);
        // Each case rebuilds the form through drawing(), and the clear makes messages()[0] that
        // case's own question.
        dlg::script::clear();
    }
}

// Answering No appends the parcel after old rows 1 and 2. Three ordinates plus the closing row
// give 4 rows for "50:1". The snapshot of rows 2 onward also takes in the empty old row 2.
TEST_F(PlanImport, AParcelRoundsOnlyTheRowsItWrote) {
    drawing();
    FlexGrid* g = grid("ЧУТочки");
    g->setTextMatrix(1, 1, "старый");
    g->setTextMatrix(1, 3, "1.23456");
    g->setRows(3);
    dlg::script::answer(dlg::Answer::No);
    acceptInsertParameters();
    acceptStyles();
    choose();
    run("<Region_Cadastr><Parcel CadastralNumber='50:1'><EntitySpatial><SpatialElement><U>"
        "<Ordinate X='10.123456' Y='20.654321'/><Ordinate X='30.5' Y='20.654321'/>"
        "<Ordinate X='30.5' Y='40.1'/></U></SpatialElement></EntitySpatial></Parcel></Region_Cadastr>");
    ASSERT_TRUE(ЗапускИмпорта.ИмпортВыполнен);
    ASSERT_EQ(contours(1).count("50:1"), 4);
    EXPECT_EQ(g->TextMatrix(1, 3), "1.23456");
    QStringList written;
    for (int r = 2; r < g->Rows(); ++r)
        written << g->TextMatrix(r, 3) + ' ' + g->TextMatrix(r, 4);
    // A rounding of the whole table changes the row held before, and nothing the import wrote.
    form->округлениеТаблиц(НомерЗакладки("ЧУТочки"), 1, -1);
    // Only row 1 holds digits the rounding can change, which shows that the rounding call does act
    // on this table.
    EXPECT_NE(g->TextMatrix(1, 3), "1.23456");
    QStringList again;
    for (int r = 2; r < g->Rows(); ++r)
        again << g->TextMatrix(r, 3) + ' ' + g->TextMatrix(r, 4);
    EXPECT_EQ(again, written);
}

// Check1 and Option1[2] are ticked as the existing comment describes. 50:1 goes to copy 1, 50:3 to
// copy 2, and the OffspringParcel 50:4 is read like a parcel into copy 3. The styles dialog is
// still asked only once for the whole run.
TEST_F(PlanImport, SeveralParcelsIntoCopiesOfTheirOwn) {
    drawing();
    acceptInsertParameters();
    acceptStyles();
    choose([](VibUch& w) {
        w.Check1->setChecked(true);
        w.Option1[2]->setChecked(true);
        return true;
    });
    // The second parcel has no coordinates of its own and no part is imported
    // ("Импорт без частей ЗУ"): it writes nothing and uses up no copy.
    run("<Region_Cadastr><Parcels><Parcel CadastralNumber='50:1'>" + ring(0, 0) +
        "</Parcel><Parcel CadastralNumber='50:2'><SubParcels><SubParcel>" + ring(50, 50) +
        "</SubParcel></SubParcels></Parcel><Parcel CadastralNumber='50:3'>" + ring(100, 0) +
        "</Parcel><OffspringParcel CadastralNumber='50:4'>" + ring(300, 0) +
        "</OffspringParcel></Parcels></Region_Cadastr>");
    EXPECT_EQ(contours(1).count("50:1"), 5);
    ASSERT_TRUE(grid("ЧУТочки", 2));
    EXPECT_EQ(contours(2).count("50:3"), 5);
    EXPECT_EQ(contours(2).count("50:2"), 0);
    ASSERT_TRUE(grid("ЧУТочки", 3));
    EXPECT_EQ(contours(3).count("50:4"), 5);
    EXPECT_FALSE(grid("ЧУТочки", 4));
    EXPECT_EQ(modals("frmXMLDial"), 1);
    EXPECT_TRUE(ЗапускИмпорта.ИмпортВыполнен);
}

TEST_F(PlanImport, CancelledChoiceImportsNothing) {
    drawing();
    acceptInsertParameters();
    acceptStyles();
    // Returning false cancels the choice dialog, after the parameters and styles were accepted.
    choose([](VibUch&) { return false; });
    run("<Region_Cadastr><Parcel CadastralNumber='50:1'>" + ring(0, 0) + "</Parcel></Region_Cadastr>");
    // Nothing is written: the table keeps its single empty row, and the status was never set to
    // the success text.
    EXPECT_EQ(contours(), QStringList({""}));
    EXPECT_FALSE(ЗапускИмпорта.ИмпортВыполнен);
    EXPECT_TRUE(status().isEmpty() || status() == "Подождите...");
}

// The parcel reader alone: designations, parts modes and the parts choice.
TEST_F(PlanImport, ParcelReader) {
    // Parts come first, then contours, then the parcel's own ring. In mode 0 the part 'A' is "/A",
    // the part with only NumberRecord='7' has no ring and is skipped, and the unnumbered third
    // part is "чзу3". A contour without Number_PP takes NumberRecord ("(3)"), a contour with two
    // rings is one run, and an empty Contour writes nothing.
    drawing();
    const ЦелиИмпорта targets;
    const QByteArray xml = "<R><Parcel CadastralNumber='50:1'><SubParcels><SubParcel Number_PP='A'>" +
                           ring(0, 0) + "</SubParcel><SubParcel NumberRecord='7'/><SubParcel>" + ring(20, 0) +
                           "</SubParcel></SubParcels>"
                           "<Contours><Contour Number_PP='2' NumberRecord='9'>" +
                           ring(40, 0) + ring(60, 0) + "</Contour><Contour NumberRecord='3'>" + ring(80, 0) +
                           "</Contour><Contour/></Contours>" + ring(100, 0) + "</Parcel></R>";
    pugi::xml_document doc;
    load(doc, xml);
    const pugi::xml_node parcel = doc.document_element().first_child();
    struct Case {
        int parts;
        bool own;
        std::optional<QString> answer; // the parts choice; nullopt: cancelled
        QStringList designations;      // of the contours, in order
        QString listed;
    };
    const Case cases[] = {
        {0, true, {}, {"50:1/A", "50:1/чзу3", "50:1(2)", "50:1(3)", "50:1"}, ""},
        {2, true, {}, {"50:1(2)", "50:1(3)", "50:1"}, ""},
        {0, false, {}, {"50:1/A", "50:1/чзу3"}, ""},
        {1, false, QString("/*/1"), {"50:1/чзу2"}, "/*/1 (50:1/A)/*/2 (50:1/чзу2)"},
        {1, true, QString(""), {"50:1(2)", "50:1(3)", "50:1"}, "/*/1 (50:1/A)/*/2 (50:1/чзу2)"},
        {1, true, std::nullopt, {}, "/*/1 (50:1/A)/*/2 (50:1/чзу2)"},
    };
    for (const Case& c : cases) {
        form->ОчиститьТаблицу(grid("ЧУТочки"));
        ВыборИмпорта.РежимЧастей = c.parts;
        ВыборИмпорта.ИмпортКоординатУчастка = c.own;
        // The flag is reset for each case, so the last check sees only this call.
        ЗапускИмпорта.УчастокЗаписан = false;
        QString listed;
        ИмпортУчастка(*form, parcel, targets.Позиция("Чертеж"), 1, targets, true, [&] {
            listed = ВыборИмпорта.ВыборЧастей;
            EXPECT_TRUE(ВыборИмпорта.ВыборЧастейРежим);
            EXPECT_EQ(ВыборИмпорта.ВыборЗаголовок, "50:1");
            // -1 stands for an accepted choice and 0 for a cancelled one, following
            // РезультатДиалога as the import reads it.
            РезультатДиалога = c.answer ? -1 : 0;
            if (c.answer) ВыборИмпорта.ВыборЧастей = *c.answer;
        });
        QStringList designations;
        for (const QString& d : contours())
            if (!d.isEmpty() && (designations.isEmpty() || designations.back() != d)) designations << d;
        EXPECT_EQ(designations, c.designations) << c.parts << c.own;
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(ЗапускИмпорта.УчастокЗаписан, !c.designations.isEmpty());
    }
}

// A single land use: its parts carry the numbers of their object entries, and
// with separate tabs its parts are not read.
TEST_F(PlanImport, PartsOfASingleLandUse) {
    // With УчастокЕЗП set, a part is named by its Object_Entry CadastralNumber ("50:7"). An
    // Object_Entry without a number falls back to "50:1/чзу2", even though the part has Number_PP
    // '4'.
    drawing();
    const ЦелиИмпорта targets;
    pugi::xml_document doc;
    load(doc, "<R><Parcel CadastralNumber='50:1' Name='02'><SubParcels><SubParcel><Object_Entry "
              "CadastralNumber='50:7'/>" +
                  ring(0, 0) + "</SubParcel><SubParcel Number_PP='4'><Object_Entry/>" + ring(20, 0) +
                  "</SubParcel></SubParcels></Parcel></R>");
    ЗапускИмпорта.УчастокЕЗП = true;
    ВыборИмпорта.РежимЧастей = 1;
    QString listed;
    ИмпортУчастка(*form, doc.document_element().first_child(), targets.Позиция("Чертеж"), 1, targets, true,
                  [&] {
                      listed = ВыборИмпорта.ВыборЧастей;
                      РезультатДиалога = -1;
                      ВыборИмпорта.ВыборЧастей = "/*/0/*/1";
                  });
    EXPECT_EQ(listed, "/*/1 (50:7)/*/2 (50:1)");
    EXPECT_EQ(contours().mid(0, 10).join(','), "50:7,50:7,50:7,50:7,50:7,50:1/чзу2,50:1/чзу2,50:1/чзу2,50:1/"
                                               "чзу2,50:1/чзу2");
    form->ОчиститьТаблицу(grid("ЧУТочки"));
    ВыборИмпорта.УчасткиНаРазныеВкладки = true;
    ЗапускИмпорта.УчастокЗаписан = false;
    // With separate tabs set, the parts choice must never open (FAIL would fire), and nothing is
    // written.
    ИмпортУчастка(*form, doc.document_element().first_child(), 2, 1, targets, true, [] { FAIL(); });
    EXPECT_FALSE(ЗапускИмпорта.УчастокЗаписан);
}

} // namespace

namespace {

// What a grid holds, a line a row: every cell's text, and after it in braces
// the colours and picture the program gave it (b back, f fore, the picture by
// its list and number, a its alignment).
QStringList gridContents(const FlexGrid& g) {
    // Looks the pixmap up by cacheKey in image lists 1 to 3. A picture from anywhere else prints
    // as "?", so an unexpected picture shows up in the diff.
    const auto pictureName = [](const QPixmap& p) -> QString {
        for (int list = 1; list <= 3; ++list)
            for (int n = 1; n <= ImageToch(list).Count(); ++n)
                if (ImageToch(list).ListImages(n).cacheKey() == p.cacheKey())
                    return QString::number(list) + '.' + QString::number(n);
        return "?";
    };
    QStringList lines;
    const QAbstractItemModel* m = g.model();
    for (int r = 0; r < g.Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.Cols(); ++c) {
            QString cell = g.TextMatrix(r, c);
            if (r > 0 && c > 0) {
                // The model leaves out the fixed row 0 and column 0, hence the shift by one.
                // Colours print in hex; a cell "7" with only alignment 4 prints as "7{a4}".
                const QModelIndex i = m->index(r - 1, c - 1);
                QStringList look;
                if (const QVariant v = m->data(i, OleBackRole); v.isValid())
                    look << "b" + QString::number(v.toUInt(), 16);
                if (const QVariant v = m->data(i, OleForeRole); v.isValid())
                    look << "f" + QString::number(v.toUInt(), 16);
                if (const QVariant v = m->data(i, PictureRole); v.isValid())
                    look << "p" + pictureName(v.value<QPixmap>());
                if (const QVariant v = m->data(i, PictureAlignRole); v.isValid())
                    look << "a" + QString::number(v.toInt());
                if (!look.isEmpty()) cell += '{' + look.join(',') + '}';
            }
            cells << cell;
        }
        lines << cells.join('|');
    }
    return lines;
}

} // namespace

// A small older plan, imported twice into the drawing section (the second time
// after the rows of the first): every cell of the points table, its text,
// colours and picture, as the file of expected rows holds them.
TEST_F(PlanImport, AnOlderPlanFillsThePointsTableCellForCell) {
    QFile sample(fixture("Region_Cadastr_v08_trimmed.xml"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray s = sample.readAll();
    // 9 is the length of "<Parcels>", so only what lies between the first opening tag and the last
    // closing tag is copied.
    const qsizetype from = s.indexOf("<Parcels>") + 9, to = s.lastIndexOf("</Parcels>");
    // Besides the registry's own parcels: coordinates to be rounded (halves,
    // many digits, a comma, negative and tiny values), a contour not closed,
    // parts and contours of a parcel.
    const QByteArray odd =
        "<Parcel CadastralNumber='72:17:0201001:900'><Entity_Spatial><Spatial_Element><U>"
        "<Ordinate X='325930.125' Y='1476575.875'/><Ordinate X='2.675' Y='-0.005'/>"
        "<Ordinate X='0.00004' Y='123456789012.34567'/><Ordinate X='-17' Y='1.5e2'/>"
        "<Ordinate X='0.1' Y='0.30000000000000004'/></U></Spatial_Element></Entity_Spatial>"
        "<SubParcels><SubParcel Number_PP='1'>" +
        ring(100, 0, "Entity_Spatial") +
        "</SubParcel></SubParcels></Parcel>"
        "<Parcel CadastralNumber='72:17:0201001:901'><Contours><Contour Number_PP='1'>" +
        ring(7, 7, "Entity_Spatial") + "</Contour><Contour Number_PP='2'>" + ring(70, 70, "Entity_Spatial") +
        "</Contour></Contours></Parcel>";
    // Wraps the parcels in the full hierarchy down to Cadastral_Block, so the file is read as a
    // version-07 plan of territory.
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><Region_Cadastr><eDocument CodeType=\"014\" "
        "Version=\"07\"/><Package><Federal><Cadastral_Regions><Cadastral_Region><Cadastral_Districts>"
        "<Cadastral_District><Cadastral_Blocks><Cadastral_Block CadastralNumber=\"72:17:0201001\"><Parcels>" +
        s.mid(from, to - from) + odd +
        "</Parcels></Cadastral_Block></Cadastral_Blocks></Cadastral_District></Cadastral_Districts>"
        "</Cadastral_Region></Cadastral_Regions></Federal></Package></Region_Cadastr>";
    drawing();
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass answers No to the filled-table question, so its rows are appended after
        // the first pass's rows.
        if (pass == 1) dlg::script::answer(dlg::Answer::No); // rows after the first import's
        acceptInsertParameters();
        acceptStyles();
        choose(); // every parcel with its own coordinates and all its parts, into one table
        run(xml);
        ASSERT_TRUE(ЗапускИмпорта.ИмпортВыполнен) << pass;
        ASSERT_EQ(dlg::script::pending(), 0u) << pass;
        dlg::script::clear();
    }
    // Painted again once the last parcel is written.
    EXPECT_TRUE(grid("ЧУТочки")->Redraw());
    EXPECT_TRUE(grid("ЧУТочки")->updatesEnabled());
    const QStringList actual = gridContents(*grid("ЧУТочки"));
    QFile expectedFile(fixture("plan07_points_table.txt"));
    ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList expected = QString::fromUtf8(expectedFile.readAll()).split('\n', Qt::SkipEmptyParts);
    // The actual rows are written to the temp folder only on a mismatch, and the comparison below
    // still runs.
    if (actual != expected) {
        // What it holds instead, to compare by eye.
        QFile out(QDir::temp().filePath("plan07_points_table.actual.txt"));
        if (out.open(QIODevice::WriteOnly)) out.write(actual.join('\n').toUtf8() + '\n');
    }
    // Compares row by row up to the shorter list so the first differing row is named, then checks
    // the counts.
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i)
        ASSERT_EQ(actual[i], expected[i]) << "row " << i;
    EXPECT_EQ(actual.size(), expected.size());
}
