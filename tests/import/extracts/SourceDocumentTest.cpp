// The registry file as a source document of the plan, and its control points.
#include "import/extracts/SourceDocument.h"
#include "ImportFixture.h"

// The table maps each root element to a document code: Flat directly under Realty in KP_OKS gives
// the flat passport code, while Flat inside Building, or no Flat at all, gives the 558213030000
// code. The lower-case "kpt" and the long root name give an empty code, so the match is on the
// exact element name.
TEST(SourceDocumentKind, ByRootElement) {
    const std::pair<const char*, const char*> cases[] = {
        {"<KP_OKS><Realty><Flat/></Realty></KP_OKS>", "558213020000"},
        {"<KPOKS><Realty><Building><Flat/></Building></Realty></KPOKS>", "558213030000"},
        {"<KP_OKS/>", "558213030000"},
        {"<KVOKS/>", "558214000000"},
        {"<KV_OKS/>", "558214000000"},
        {"<KVZU/>", "558214010000"},
        {"<Region_Cadastr_Vidimus_KV/>", "558214010000"},
        {"<KPT/>", "558217000000"},
        {"<Region_Cadastr/>", "558217000000"},
        {"<KPZU/>", "558213010000"},
        {"<Region_Cadastr_Vidimus_KP/>", "558213010000"},
        {"<extract_cadastral_plan_territory/>", ""},
        {"<kpt/>", ""},
    };
    // Each case loads its own document, and the XML text is streamed into the failure message so a
    // failing row names its input.
    for (const auto& [xml, code] : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(ЗагрузитьXML(doc, xml).ok());
        EXPECT_EQ(ВидИсходногоДокумента(doc).Код, code) << xml;
    }
    // The name is checked once, for KPT, because the loop above compares codes only.
    pugi::xml_document doc;
    ASSERT_TRUE(ЗагрузитьXML(doc, "<KPT/>").ok());
    EXPECT_EQ(ВидИсходногоДокумента(doc).Наименование, "Кадастровый план территории");
}

TEST(SourceDocumentDetails, TextAndFragment) {
    struct Case {
        const char* doc;
        const char* details;
        const char* fragment;
    };
    // The first case shows that the "x:" prefix is ignored and that the entities are decoded in
    // the text and escaped again in the fragment. The date is trimmed and shown as 01.06.2013 in
    // the text but kept as 2013-06-01 in the fragment.
    const Case cases[] = {
        {"<KPT><x:CertificationDoc xmlns:x='u'><x:Organization>ФГИС &amp; Co &lt;1&gt;</x:Organization>"
         "<x:Date> 2013-06-01 </x:Date><x:Number>99/1</x:Number></x:CertificationDoc></KPT>",
         " №99/1 от 01.06.2013, ФГИС & Co <1>",
         "<Document><CodeDocument>558217000000</CodeDocument><Name>Кадастровый план территории</Name>"
         "<Number>99/1</Number><Date>2013-06-01</Date><IssueOrgan>ФГИС &amp; Co "
         "&lt;1&gt;</IssueOrgan></Document>"},
        {"<KPT><Certification_Doc/></KPT>", "",
         "<Document><CodeDocument>558217000000</CodeDocument><Name>Кадастровый план "
         "территории</Name></Document>"},
        // A date that is no date stays in the text and is left out of the fragment.
        {"<KPT><Certification_Doc><Date>вчера</Date><Number>1</Number><Number>2</Number></"
         "Certification_Doc></KPT>",
         " №2 от вчера",
         "<Document><CodeDocument>558217000000</CodeDocument><Name>Кадастровый план территории</Name>"
         "<Number>2</Number></Document>"},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(ЗагрузитьXML(doc, c.doc).ok());
        // Найдены is expected to be true for every case, including the one whose Certification_Doc
        // is empty.
        const РеквизитыДокумента d = РеквизитыИсходногоДокумента(doc);
        EXPECT_TRUE(d.Найдены);
        EXPECT_EQ(ТекстРеквизитов(d), QString::fromUtf8(c.details));
        const QString fragment = ФрагментДокумента(ВидИсходногоДокумента(doc), d);
        EXPECT_EQ(fragment, QString::fromUtf8(c.fragment));
        // Parsing the fragment back proves that the escaped "&" and "<" from the organ name leave
        // it well-formed XML.
        pugi::xml_document parsed;
        EXPECT_TRUE(parsed.load_string(fragment.toUtf8().constData())) << fragment.toStdString();
    }
}

// tick writes the two form settings as "1" or "0". The tests use them to switch document rows and
// control points on and off.
class SourceRecord : public ImportWindow {
  protected:
    void tick(bool documents, bool points) {
        set("СведДокXML", documents ? "1" : "0");
        set("ОМСXML", points ? "1" : "0");
    }
    void import(const QString& file) {
        pugi::xml_document doc;
        ASSERT_TRUE(ЗагрузитьФайлXML(doc, fixture(file)).ok());
        ИмпортСведенийОДокументе(*form, doc);
    }
    void importText(const QByteArray& xml) {
        pugi::xml_document doc;
        load(doc, xml);
        ИмпортСведенийОДокументе(*form, doc);
    }
};

TEST_F(SourceRecord, Version6RowIsInsertedOnTopOnceAndPointsOnceEach) {
    build(6, {"Исходные"});
    FlexGrid* docs = grid("ИДДокументы");
    FlexGrid* points = grid("ИДГеоОснова");
    ASSERT_TRUE(docs && points);

    tick(false, true);
    import("Region_Cadastr_Vidimus_KP_v03.xml");
    // With the documents box unticked, neither grid gets a row, even though the points box is
    // ticked.
    EXPECT_TRUE(row(docs, 1).join("").isEmpty()); // unticked: nothing at all
    EXPECT_TRUE(row(points, 1).join("").isEmpty());

    // Row 0 is the header, row 1 is left empty and row 2 holds an earlier entry, so the import
    // must reuse row 1 rather than insert a new one.
    docs->setRows(3);
    docs->setTextMatrix(2, 1, "Прежний документ");
    tick(true, true);
    import("Region_Cadastr_Vidimus_KP_v03.xml");
    // The first row was empty: filled, nothing inserted.
    EXPECT_EQ(docs->Rows(), 3);
    // In this version column 1 holds the name, column 2 the details text and column 3 the XML
    // fragment.
    EXPECT_EQ(docs->TextMatrix(1, 1), "Кадастровый паспорт земельного участка");
    EXPECT_EQ(docs->TextMatrix(1, 2),
              " №40/10-КНИГА-420 от 23.07.2012, Отдел ОВКОН по Медынскому району ФГУ ЗКП по Калужской обл.");
    EXPECT_EQ(
        docs->TextMatrix(1, 3),
        "<Document><CodeDocument>558213010000</CodeDocument><Name>Кадастровый паспорт земельного "
        "участка</Name>"
        "<Number>40/10-КНИГА-420</Number><Date>2012-07-23</Date><IssueOrgan>Отдел ОВКОН по Медынскому району "
        "ФГУ ЗКП по Калужской обл.</IssueOrgan></Document>");
    EXPECT_EQ(docs->TextMatrix(2, 1), "Прежний документ");
    // The point count is kept so the re-import below can show that no control point is added
    // twice.
    const int pointRows = points->Rows();

    // The same file again, its stored fragment broken by line marks: found, nothing added.
    docs->setTextMatrix(1, 3, docs->TextMatrix(1, 3).replace("<Number>", "<ENTER><Number>"));
    import("Region_Cadastr_Vidimus_KP_v03.xml");
    EXPECT_EQ(docs->Rows(), 3);
    EXPECT_EQ(points->Rows(), pointRows);

    // Another document goes on top; the former rows move down.
    importText("<KPT><Certification_Doc><Number>7</Number></Certification_Doc></KPT>");
    EXPECT_EQ(docs->Rows(), 4);
    EXPECT_EQ(docs->TextMatrix(1, 2), " №7");
    EXPECT_EQ(docs->TextMatrix(2, 1), "Кадастровый паспорт земельного участка");
    EXPECT_EQ(docs->TextMatrix(3, 1), "Прежний документ");
}

// Only the first Cadastral_Blocks element is read, so the "чужой" point is not added and the grid
// ends with the header plus two rows. A missing PKlass leaves its column empty, and a second
// import adds nothing.
TEST_F(SourceRecord, ControlPointsAreAppendedOnlyWhenNew) {
    build(6, {"Исходные"});
    FlexGrid* points = grid("ИДГеоОснова");
    ASSERT_TRUE(points);
    tick(true, true);
    const QByteArray xml =
        "<Region_Cadastr><Cadastral_Blocks><Cadastral_Block><OMSPoints>"
        "<OMSPoint><PName>пункт 1</PName><PKlass>ОМС1</PKlass><OrdX>10.5</OrdX><OrdY>20</OrdY></OMSPoint>"
        "<OMSPoint><PName>пункт 2</PName><OrdX>11</OrdX><OrdY>21</OrdY></OMSPoint>"
        "</OMSPoints></Cadastral_Block></Cadastral_Blocks>"
        "<Cadastral_Blocks><Cadastral_Block><OMSPoints><OMSPoint><PName>чужой</PName></OMSPoint>"
        "</OMSPoints></Cadastral_Block></Cadastral_Blocks></Region_Cadastr>";
    importText(xml);
    ASSERT_EQ(points->Rows(), 3);
    EXPECT_EQ(row(points, 1).mid(0, 5), QStringList({"пункт 1", "", "ОМС1", "10.5", "20"}));
    EXPECT_EQ(row(points, 2).mid(0, 5), QStringList({"пункт 2", "", "", "11", "21"}));
    importText(xml);
    EXPECT_EQ(points->Rows(), 3);
}

TEST_F(SourceRecord, Version2RowHasCodeNumberDateAndOrgan) {
    build(2, {"Исходные"});
    FlexGrid* docs = grid("ИДДокументы");
    ASSERT_TRUE(docs);
    tick(true, false);
    import("KPOKS_v04_flat.xml");
    // A version 2 row holds the code, the name, an empty column, the number, the date as
    // dd.mm.yyyy and the organ, in that order.
    EXPECT_EQ(row(docs, 1).mid(0, 6), QStringList({"558213020000", "Кадастровый паспорт помещения", "",
                                                   "99/2017/32686922", "26.10.2017", "ФГИС ЕГРН"}));
    const int rows = docs->Rows();
    import("KPOKS_v04_flat.xml");
    EXPECT_EQ(docs->Rows(), rows);
}
