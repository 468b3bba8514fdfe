// Filling the declaration: the address taken apart, the pairs of fields from
// a characteristics copy, and the right-holders from the title page.
#include "content/Declaration.h"
#include "address/AddressElements.h"
#include "definitions/AddressTypes.h"
#include "mainwindow/FieldsFixture.h"
#include "testsupport.h"

namespace {

// Wraps the parts in an Address root, giving the XML form of an address that the parser reads when
// its list flag is false.
QString xml(const QString& inner) {
    return "<Address>" + inner + "</Address>";
}
// A version-02 address: each part followed by an apostrophe.
QString list(const QMap<int, QString>& parts, int count = 17) {
    // Keys missing from the map give empty strings through QMap::value, so the text always has
    // exactly count apostrophes. For example, count 16 with only keys 3 and 5 set gives fifteen
    // empty parts and two filled ones.
    QString t;
    for (int k = 0; k < count; ++k)
        t += parts.value(k) + "'";
    return t;
}

class DeclarationAddress : public ::testing::Test {
  protected:
    // Runs once before any test in the suite, since every case here parses address element types
    // such as р-н, г and с.
    static void SetUpTestSuite() { ЗаполнитьТипыАдресныхЭлементов(); }
};

TEST_F(DeclarationAddress, XmlAndListAddressesGoIntoTheTenFields) {
    // Each case holds the address text, whether it is in list form, and the ten fields the parser
    // must return, in order.
    struct Case {
        QString text;
        bool list;
        QStringList expected;
    };
    // Any field that receives nothing holds this dash. So text that is not an address, a lone
    // spaced dash, or a list too short to parse all give ten dashes.
    const QString dash = "-";
    // The cases show how the parser chooses. A region code before "!" is dropped and spaces are
    // trimmed. A Locality takes the settlement pair over the City (Село Сахарово, not Город
    // Тверь). With both Level2 and Level3, the ninth field takes Level2 ("1", not "2"). Other wins
    // over Note for the last field. In list form, part 16 fills the sixth field and a "-" part is
    // ignored. A 16-part list still parses.
    const Case cases[] = {
        {xml("<Region>77!г. Москва</Region><District Name=\"Тверской\" Type=\"р-н\"/><City "
             "Name=\"Зеленоград\" "
             "Type=\"г\"/><Street Name=\"Ленина\" Type=\"ул\"/><Level1 Value=\"5\" Type=\"д\"/><Level3 "
             "Value=\"2\" "
             "Type=\"строен\"/><Note>у реки</Note>"),
         false,
         {"г. Москва", "Район", "Тверской", "Город", "Зеленоград", dash, "Ленина ул", "5", "2", "у реки"}},
        {xml("<Region> Тверская обл </Region><City Name=\"Тверь\" Type=\"г\"/><Level1 Value=\"7\"/><Level2 "
             "Value=\"1\" Type=\"корп\"/><Level3 Value=\"2\" Type=\"строен\"/><Other>иное</Other><Note>у "
             "реки</Note>"),
         false,
         {"Тверская обл", "Город", "Тверь", dash, dash, dash, dash, "7", "1", "иное"}},
        {xml("<District Name=\"Калининский\" Type=\"р-н\"/><City Name=\"Тверь\" Type=\"г\"/><Locality "
             "Name=\"Сахарово\" Type=\"с\"/>"),
         false,
         {dash, "Район", "Калининский", "Село", "Сахарово", dash, dash, dash, dash, dash}},
        {"не адрес", false, QStringList(10, dash)},
        {" - ", false, QStringList(10, dash)},
        {list({{3, "Тверская обл"},
               {4, "Калининский р-н"},
               {6, "Сахарово с"},
               {7, "Ленина ул"},
               {8, "5 д"},
               {9, "1 корп"},
               {14, "описание"},
               {15, "-"},
               {16, "СНТ Ромашка"}}),
         true,
         {"Тверская обл", "Район", "Калининский", "Село", "Сахарово", "СНТ Ромашка", "Ленина ул", "5", "1",
          "описание"}},
        {list({{3, "-"}, {5, "Тверь г"}}, 16),
         true,
         {dash, "Город", "Тверь", dash, dash, dash, dash, dash, dash, dash}},
        {"a'b'", true, QStringList(10, dash)},
    };
    // Type words on and type last, so streets come out name first, as "Ленина ул". The case text
    // is streamed on failure to tell the cases apart.
    for (const Case& c : cases)
        EXPECT_EQ(РазобратьАдресДекларации(c.text, c.list, true, false), c.expected) << c.text.toStdString();
}

TEST_F(DeclarationAddress, TheSettingsDecideTheStreetOnly) {
    const QString t = xml("<Street Name=\"Ленина\" Type=\"ул\"/>");
    struct Case {
        bool typeWords, typeFirst;
        const char* street;
    };
    for (const Case& c : {Case{true, false, "Ленина ул"}, Case{true, true, "ул Ленина"},
                          Case{false, false, "Ленина"}, Case{false, true, "Ленина"}}) {
        // Field 6 is the street. Without type words the type is left out whatever typeFirst says.
        // With them, typeFirst moves the type ahead of the name.
        EXPECT_EQ(РазобратьАдресДекларации(t, false, c.typeWords, c.typeFirst).value(6), c.street);
        // Each parse also leaves the global АдресНеБезПреф set to the negation of typeWords, so
        // the flag reflects only the latest call.
        EXPECT_EQ(АдресНеБезПреф, !c.typeWords);
    }
}

class DeclarationFill : public FieldsFixture {
  protected:
    // Looks up the field's control in the given section copy. qobject_cast returns null when that
    // control is not a FlexGrid.
    FlexGrid* gridIn(const QString& key, int copy) {
        return qobject_cast<FlexGrid*>(form->Элемент(id(key, copy), 0).control);
    }
    // Row 0 and column 0 are left alone. Data goes from row 1 and column 1, so the row count is
    // one more than the data rows, e.g. three rows of data give four rows.
    void rows(FlexGrid* g, const QList<QStringList>& data) {
        g->setRows(int(data.size()) + 1);
        for (int r = 0; r < data.size(); ++r)
            for (int c = 0; c < data[r].size(); ++c)
                g->setTextMatrix(r + 1, c + 1, data[r][c]);
    }
    // Takes the version's declaration and source field pairs. The declaration copy becomes an
    // offset of 1000 per copy: copy 1 is 0 and copy 2 is 1000. A characteristics copy of 0 means
    // none is read.
    void fill(int declarationCopy, int characteristicsCopy) {
        const ПарыДекларации p = ПоляДекларацииВерсии(ВерсияДокумента);
        ЗаполнитьДекларацию(*form, p.декларация, p.источник, (declarationCopy - 1) * 1000,
                            characteristicsCopy);
    }
    void setIn(const QString& key, int copy, const QString& v) {
        form->УстановитьЗначениеПоля(id(key, copy), v);
    }
};

TEST_F(DeclarationFill, ADeclarationCopyFromACharacteristicsCopy) {
    // Two more Характеристики copies and one more Декларация copy are added, so characteristics
    // copy 3 and declaration copy 2 exist.
    build(6, {"Характеристики", "Декларация"});
    form->ДобавитьРаздел("Характеристики", true);
    form->ДобавитьРаздел("Характеристики", true);
    form->ДобавитьРаздел("Декларация", true);
    // The kinds table is copied row for row into ДХарОснТабл. The area takes the value from the
    // row whose kind starts with 05, here 120.5.
    rows(gridIn("ХхарактерТабл", 3),
         {{"05 - Площадь", "120.5"}, {"02 - Высота", "9"}, {"01 - Протяженность", "3"}});
    // Dash rows are dropped and the rest joined with ", ". A table of only dashes, as on the next
    // line, gives a single dash.
    rows(gridIn("ХКадКварталТабл", 3), {{"77:01:1"}, {"-"}, {"77:01:2"}});
    rows(gridIn("ХКадНомераЗУ", 3), {{"-"}, {"-"}});
    // The fourth column holds the XML form. The declaration's address fields are filled from it:
    // Тверь, Ленина ул, and a dash for the missing house.
    rows(gridIn("ХАдресЗдТабл", 3),
         {{"г. Тверь", "", "",
           xml("<City Name=\"Тверь\" Type=\"г\"/><Street Name=\"Ленина\" Type=\"ул\"/>")}});
    setIn("Хготовность", 3, "45");
    setIn("ХОКНВид", 3, "памятник");
    // Values in characteristics copy 1 and declaration copy 1 must not reach or be changed by the
    // fill of copies 3 into 2.
    setIn("Хготовность", 1, "не тот");
    setIn("ДСтепГот", 1, "своё");

    fill(2, 3);
    EXPECT_EQ(value("ДПлощадь", 2), "120.5");
    EXPECT_EQ(value("ДСтепГот", 2), "45");
    EXPECT_EQ(value("ДОКНВид", 2), "памятник");
    EXPECT_EQ(value("ДНомКадКварт", 2), "77:01:1, 77:01:2");
    EXPECT_EQ(value("ДКадНомерЗУ", 2), "-");
    EXPECT_EQ(value("ДАдресМО", 2), "Тверь");
    EXPECT_EQ(value("ДАдресУлица", 2), "Ленина ул");
    EXPECT_EQ(value("ДАдресДом", 2), "-");
    FlexGrid* kinds = gridIn("ДХарОснТабл", 2);
    ASSERT_EQ(kinds->Rows(), 4);
    EXPECT_EQ(kinds->TextMatrix(3, 1), "01 - Протяженность");
    EXPECT_EQ(kinds->TextMatrix(3, 2), "3");
    EXPECT_EQ(value("ДСтепГот", 1), "своё"); // the other copy is not touched

    // No characteristics copy: only the declarant.
    setIn("ДСтепГот", 2, "своё");
    // With characteristics copy 0 the characteristics-derived fields keep what the declaration
    // already holds.
    fill(2, 0);
    EXPECT_EQ(value("ДСтепГот", 2), "своё");
}

TEST_F(DeclarationFill, VersionTwoPairs) {
    build(2, {"Характеристики", "Декларация"});
    // In version 2 the area is taken from Ххарактер, not ХПлощадьЗд. A kind matching no list item
    // writes a dash.
    setIn("ХПлощадьЗд", 1, "100");
    setIn("Ххарактер", 1, "200");
    setIn("ХхарактерВидПарам", 1, "99 - Иное");
    rows(gridIn("ХКадНомераЗУ", 1), {{"77:01:1:1"}, {"-"}, {"77:01:1:2"}});
    fill(1, 1);
    EXPECT_EQ(value("ДПлощадь"), "200");
    EXPECT_EQ(value("ДХарОсн"), "-");
    EXPECT_EQ(value("ДКадНомерЗУ"), "77:01:1:1, 77:01:1:2");

    // The kind chooses the item of the user's list by its place.
    combo("ДХарОсн")->clear();
    combo("ДХарОсн")->addItems(
        {"протяженность", "глубина", "площадь", "объем", "высота", "площадь застройки"});
    struct Kind {
        const char* kind;
        const char* item;
    };
    // Traced through the list: 07 picks the second item, 04 the fifth and 06 the sixth. 08 picks
    // none and writes a dash.
    for (const Kind& k : {Kind{"07 - Глубина залегания", "глубина"}, Kind{"04 - Высота", "высота"},
                          Kind{"06 - Площадь застройки", "площадь застройки"}, Kind{"08 - Иное", "-"}}) {
        setIn("ХхарактерВидПарам", 1, k.kind);
        fill(1, 1);
        EXPECT_EQ(value("ДХарОсн"), k.item) << k.kind;
    }
}

TEST_F(DeclarationFill, VersionTwoDeclarant) {
    build(2, {"Декларация"});
    set("ЗакТип", "Физическое лицо");
    set("ЗакНаим", " Иванов Иван Петрович Оглы ");
    set("ЗакСНИЛС", "123-456-789 00");
    set("ЗакФамилия", "Представитель");
    // The name is trimmed and split: the first word is the family name, the second the given name,
    // and all the rest the patronymic. A matching row is not added again.
    fill(1, 0);
    fill(1, 0); // a second run adds nothing
    FlexGrid* persons = grid("ФизЛицо");
    ASSERT_EQ(persons->Rows(), 2);
    EXPECT_EQ(persons->TextMatrix(1, 1), "Иванов");
    EXPECT_EQ(persons->TextMatrix(1, 2), "Иван");
    EXPECT_EQ(persons->TextMatrix(1, 3), "Петрович Оглы");
    EXPECT_EQ(persons->TextMatrix(1, 4), "123-456-789 00");
    EXPECT_EQ(persons->TextMatrix(1, 0), "1");
    // For a natural person the representative's family name is not written. The entity case below
    // shows it is written then.
    EXPECT_EQ(value("ДПФЛФам"), "");

    // An entity is present by its name, numbers and country, whatever its date.
    set("ЗакТип", "Юридическое лицо");
    set("ЗакНаим", "ООО Ромашка");
    set("ЗакСНИЛС", "102");
    set("ЗакСтрана", "");
    // A row matching the customer is put in by hand, so the fill must find it and not add another.
    FlexGrid* entities = grid("ЮрЛицо");
    entities->setTextMatrix(1, 1, "ООО Ромашка");
    entities->setTextMatrix(1, 2, "102");
    entities->setTextMatrix(1, 3, "01.01.2001");
    fill(1, 0);
    EXPECT_EQ(entities->Rows(), 2);
    EXPECT_EQ(value("ДПФЛФам"), "Представитель");

    struct Body {
        const char* name;
        const char* rf;
        const char* body;
    };
    set("ЗакТип", "Орган государственной власти, орган местного самоуправления");
    // A name that is Российская Федерация, or starts with РФ as a word, sets ДРФ to РФ and leaves
    // ДРФИмя empty. The full ministry name, and a name where the letters sit inside a word as in
    // Орфа, go to ДРФИмя.
    for (const Body& b : {Body{"Российская Федерация", "РФ", ""}, Body{"РФ в лице Минфина", "РФ", ""},
                          Body{"Министерство финансов Российской Федерации", "",
                               "Министерство финансов Российской Федерации"},
                          Body{"Администрация г. Орфа", "", "Администрация г. Орфа"}}) {
        set("ЗакНаим", b.name);
        fill(1, 0);
        EXPECT_EQ(value("ДРФ"), b.rf) << b.name;
        EXPECT_EQ(value("ДРФИмя"), b.body) << b.name;
    }
    set("ЗакНаим", "");
    // An empty name leaves the earlier body name in place.
    fill(1, 0);
    EXPECT_EQ(value("ДРФИмя"), "Администрация г. Орфа");
}

// Holds three persons and one organization. The first two persons differ only in the SNILS box
// case and a document. The third has the box set to 0, a document, and an address with a Level1
// lacking a value.
const char* kCustomers = R"(<Clients>
<Person><FamilyName>Иванов</FamilyName><FirstName>Иван</FirstName><GroupSnils><XMLTextNode>Да</XMLTextNode><SNILS>123</SNILS><Document><Name>Паспорт</Name></Document></GroupSnils></Person>
<Person><FamilyName>Иванов</FamilyName><FirstName>Иван</FirstName><GroupSnils><XMLTextNode>да</XMLTextNode><SNILS>123</SNILS></GroupSnils></Person>
<Person><FamilyName>Петров</FamilyName><GroupSnils><XMLTextNode>0</XMLTextNode><SNILS>456</SNILS>
  <Document><Series>12 34</Series><Number>567890</Number><Date>2019-05-17</Date><IssueOrgan>ОВД</IssueOrgan></Document>
  <Address><Region>77!Москва</Region><City Name="Москва" Type="г"/><Level1 Type="д"/><Level2 Value="2" Type="корп"/><Level3 Value="3" Type="строен"/></Address>
</GroupSnils></Person>
<Organization><Name>ООО Ромашка</Name><OGRN>102</OGRN><INN>77</INN><RegDate>2001-02-03</RegDate>
  <Location><Region>77!Москва</Region><Street Name="Ленина" Type="ул"/><Level1 Value="5"/></Location></Organization>
</Clients>)";

TEST_F(DeclarationFill, CustomersFragment) {
    // Box values Да and да both count as set, so both Ивановы rows hold only the SNILS after the
    // names. For Петров, box 0, the series and number are joined, and the date is turned into
    // dd.MM.yyyy before the issuing organ. A Level1 with only a type gives the type alone. For
    // version 6 each person row has 15 entries and each organization row 17.
    const ЗаказчикиФрагмента six = РазобратьЗаказчиков(kCustomers, 6);
    ASSERT_EQ(six.лица.size(), 3);
    EXPECT_EQ(six.лица[0], six.лица[1]); // the document is not read when the SNILS box is set
    EXPECT_EQ(six.лица[0].mid(3), QStringList({"123"}) + QStringList(11, ""));
    const QStringList p = six.лица[2];
    EXPECT_EQ(p.value(3), "");
    EXPECT_EQ(p.value(4), "12 34 567890");
    EXPECT_EQ(p.value(5), "17.05.2019 ОВД");
    EXPECT_EQ(p.value(7), "Москва");
    EXPECT_EQ(p.value(8), "Москва г");
    EXPECT_EQ(p.value(12), "д");
    EXPECT_EQ(p.value(13), "2 корп");
    ASSERT_EQ(six.организации.size(), 1);
    EXPECT_EQ(six.организации[0].size(), 17);
    EXPECT_EQ(six.организации[0].value(5), "03.02.2001");
    EXPECT_EQ(six.организации[0].value(9), "Москва");
    EXPECT_EQ(six.организации[0].value(13), "Ленина ул");
    EXPECT_EQ(six.организации[0].value(14), "5");
    // For version 3 the organization row holds only five entries: name, OGRN, an empty one, INN,
    // and an empty one.
    EXPECT_EQ(РазобратьЗаказчиков(kCustomers, 3).организации[0],
              QStringList({"ООО Ромашка", "102", "", "77", ""}));
    EXPECT_FALSE(РазобратьЗаказчиков("<не xml", 6).прочитан);
    // Customers found at any depth of the value.
    const QByteArray deep = testsupport::nested("<g>", "<Person><FamilyName>Иванов</FamilyName></Person>",
                                                "</g>", testsupport::kDeep);
    const ЗаказчикиФрагмента nested =
        РазобратьЗаказчиков(QString::fromUtf8("<Clients>" + deep + "</Clients>"), 6);
    ASSERT_EQ(nested.лица.size(), 1);
    EXPECT_EQ(nested.лица[0].value(0), "Иванов");

    // Into the tables: the empty first row goes, duplicates are not added, a second run adds nothing.
    build(6, {"Декларация"});
    set("ТЛЗаказчикXML", kCustomers);
    fill(1, 0);
    fill(1, 0);
    // Three rows: a header, the two equal Ивановы merged into one, and Петров numbered 2.
    EXPECT_EQ(grid("ФизЛицо")->Rows(), 3);
    EXPECT_EQ(grid("ФизЛицо")->TextMatrix(1, 1), "Иванов");
    EXPECT_EQ(grid("ФизЛицо")->TextMatrix(2, 0), "2");
    EXPECT_EQ(grid("ЮрЛицо")->Rows(), 2);
    set("ТЛЗаказчикXML", "<не xml");
    // An unreadable customers value leaves the tables as they were.
    fill(1, 0);
    EXPECT_EQ(grid("ФизЛицо")->Rows(), 3);
}

} // namespace
