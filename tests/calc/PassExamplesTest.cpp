/*
 * Runs the computed-field pass through the fixture's print, forXml and engineerOnly runs on small
 * documents, and checks the derived texts it writes. Each test builds a blank document of one
 * schema code with chosen section copies, sets source fields or fills tables, runs the pass and
 * reads the targets back with get. Many tests then change inputs and run again, so each
 * expectation depends on the calls made before it in the same test. Multi-line results are
 * compared with CR LF between their lines.
 */
#include "PassFixture.h"

#include "address/AddressElements.h"
#include "platform/TabStrip.h"

#include <pugixml.hpp>

namespace {

// Source literals are UTF-8, so decoding them here lets the Cyrillic keys and values compare equal
// to the QStrings the form stores.
QString u(const char* s) {
    return QString::fromUtf8(s);
}
// Multi-line derived texts are expected to join their lines with CR LF, not a bare LF.
const QString CRLF = QStringLiteral("\r\n");

TEST_F(PassTest, ConclusionTitleAndActLines) {
    // Code 6 with only copy 1 of the act; every field read after print() below is derived from the
    // values set here.
    build(6, {{u("Акт"), {1}}});
    set(u("ЗИСРО"), u("Ассоциация"));
    set(u("КИОргКИ"), u("ООО Кадастр"));
    set(u("КИОргКИАдрес"), u("Казань"));
    set(u("АктЗИ"), u("  Заключение  "));
    set(u("АктЗИСРО"), u("-"));
    set(u("АктВидЗак"), u("Иностранное юридическое лицо"));
    set(u("АктФЛФам"), u("Иванов"));
    set(u("АктЗакОргНаим"), u("Company"));
    set(u("АктИЮЛСтрана"), u("Германия"));
    set(u("АктЗакКР"), u("рег. 1"));
    set(u("АктКИФИО"), u("Петров"));
    set(u("АктКИИмя"), u("Петр"));
    set(u("АктКИАдресПочта"), u("-"));
    set(u("АктКИАдресПочтаЭлектр"), u("p@x.ru"));
    print();
    // The SRO heading and the name from ЗИСРО are joined by CRLF; the "-" in АктЗИСРО does not
    // appear in the result.
    EXPECT_EQ(get(u("ЗИПолный")), u("Сведения о СРО:") + CRLF + u("Ассоциация"));
    EXPECT_EQ(get(u("КИОргКИВирт")), u("ООО Кадастр") + CRLF + u("Казань"));
    // The spaces around АктЗИ are trimmed away.
    EXPECT_EQ(get(u("АктЗИПолный")), u("Заключение"));
    EXPECT_EQ(get(u("АктЗакПолный")), u("Company, Германия, рег. 1"))
        << "a foreign company ignores the person";
    // The trailing space is part of the expected value: surname and name are followed by a
    // separator even when no patronymic is given.
    EXPECT_EQ(get(u("АктКадИнжПолный")), u("Петров Петр "));
    // The "-" postal address is skipped, so only the e-mail remains.
    EXPECT_EQ(get(u("АктПочтаПолный")), u("p@x.ru"));
    // Without a kind every filled part is taken, person first.
    set(u("АктВидЗак"), QString());
    set(u("АктЗакКР"), QString());
    print();
    // Traced: "Иванов" plus a space, then ", Company" and ", Германия"; the cleared registration
    // adds nothing, which gives "Иванов , Company, Германия".
    EXPECT_EQ(get(u("АктЗакПолный")), u("Иванов , Company, Германия"));
}

TEST_F(PassTest, CharacteristicsPrintTexts) {
    build(6, {{u("Характеристики"), {1}}});
    set(u("ХОКНВид"), u("памятник"));
    // The rows are a known kind with an area, an empty row, an unknown kind, a "-" value, and a
    // kind carrying a "01 - " code.
    fill(u("ХхарактерТабл"), {{u("Площадь застройки"), u("120,5")},
                              {QString(), QString()},
                              {u("нет такого"), u("5")},
                              {u("Высота"), u("-")},
                              {u("01 - Протяженность"), u("10")}});
    fill(u("ХИДЗдание"), {{u("16:50:1:1")}, {u("-")}, {u("16:50:1:2")}});
    print();
    EXPECT_EQ(get(u("ХОКНПечать")), u("памятник"));
    // Row by row: the area kind gets "кв.м"; the empty row is dropped; the unknown kind leaves
    // only its value "5"; the "-" value leaves only "Высота"; "01 - " is stripped and "м" added to
    // 10.
    EXPECT_EQ(get(u("Ххарактеристика")), u("Площадь застройки 120,5 кв.м") + CRLF + u("5") + CRLF +
                                             u("Высота") + CRLF + u("Протяженность 10 м"));
    // The "-" row is left out of the comma-joined list.
    EXPECT_EQ(get(u("ХКадНомерИсхОН")), u("16:50:1:1, 16:50:1:2"));
    EXPECT_EQ(get(u("ХКадНомерВирт")), u("-"));
}

// Builds an address XML fragment that differs only by street name. It serves both as input and as
// the expected stored XML.
QString адрес(const char* street) {
    return u("<Address><Region>16!Татарстан Респ</Region><Street Name=\"") + u(street) +
           u("\" Type=\"ул\"/><Other>дом у реки</Other></Address>");
}

TEST_F(PassTest, ObjectAddressTexts) {
    const QString location = u("Описание местоположения объекта недвижимости");
    const QString assigned = u("Присвоенный в установленном порядке адрес объекта недвижимости");
    build(6, {{u("Характеристики"), {1}}});
    // Cells are text, kind, date and XML, in column order; both rows have the assigned-address
    // kind.
    fill(u("ХАдресЗдТабл"), {{u("текст 1"), assigned, u("01.02.2020"), адрес("Ленина")},
                             {u("текст 2"), assigned, u("03.04.2021"), адрес("Мира")}});
    print();
    EXPECT_EQ(get(u("ХАдресЗдНеИное")), u("Татарстан Респ, Ленина ул"))
        << "printing reads the first row alone";
    // With only assigned-address rows, the location text stays "-".
    EXPECT_EQ(get(u("ХАдресЗдНеПрисв")), u("-"));
    // The Other element alone gives ХАдресИное.
    EXPECT_EQ(get(u("ХАдресИное")), u("дом у реки"));
    EXPECT_EQ(get(u("ХАдресДатаРасчет")), u("01.02.2020"));
    EXPECT_EQ(get(u("ЧАдресXML")), адрес("Ленина"));
    EXPECT_EQ(get(u("ХАдресЗд")), u("текст 1"));
    // The print run writes "0" here; the XML run with location rows further down writes "Да".
    EXPECT_EQ(get(u("ХКадАдресГал")), u("0"));
    forXml();
    // Unlike print, the XML run joins every row with ", ".
    EXPECT_EQ(get(u("ХАдресЗдНеИное")), u("Татарстан Респ, Ленина ул, Татарстан Респ, Мира ул"));
    EXPECT_EQ(get(u("ХАдресДатаРасчет")), u("01.02.2020, 03.04.2021"));
    // A description of location gets the country in front, once.
    fill(u("ХАдресЗдТабл"), {{u("т"), location, QString(),
                              u("<Address><RussianFederation/><Street Name=\"Мира\" "
                                "Type=\"ул\"/><Note>н</Note></Address>")},
                             {u("т"), location, QString(), u("<Address><Street Name=\"Мира\"/></Address>")},
                             {u("т"), location, QString(), u("<Address><Street")}});
    forXml();
    // The country appears once, the typed street reads "Мира ул", the untyped one reads just
    // "Мира", and the broken row contributes nothing.
    EXPECT_EQ(get(u("ХАдресЗдНеПрисв")), u("Российская Федерация, Мира ул, Мира"));
    EXPECT_EQ(get(u("ХКадАдресГал")), u("Да"));
    // A single empty row resets the texts to "-" and leaves the XML and the date empty.
    fill(u("ХАдресЗдТабл"), {{QString(), QString(), QString(), QString()}});
    print();
    EXPECT_EQ(get(u("ХАдресЗдНеИное")), u("-"));
    EXPECT_EQ(get(u("ХАдресИное")), u("-"));
    EXPECT_EQ(get(u("ЧАдресXML")), u(""));
    EXPECT_EQ(get(u("ХАдресДатаРасчет")), u(""));

    // Code 3 reads the address from the plain field ЧАдресXML, not from the table.
    build(3, {{u("Характеристики"), {1}}});
    set(u("ЧАдресXML"), адрес("Ленина"));
    set(u("ХАдресДата"), u("05.06.2022"));
    set(u("ХКадАдресГал"), u("1"));
    print();
    EXPECT_EQ(get(u("ХАдресЗдНеПрисв")), u("Татарстан Респ, Ленина ул"))
        << "no country put in front in code 3";
    // With ХКадАдресГал "1" the text goes to the unassigned field and no date is derived.
    EXPECT_EQ(get(u("ХАдресДатаРасчет")), u(""));
    set(u("ХКадАдресГал"), u("0"));
    set(u("МПАдресПреф"), u("1"));
    print();
    // МПАдресПреф "1" puts each type before its name. The "16!" region prefix is dropped in both
    // orders, and with ХКадАдресГал "0" the date is now taken.
    EXPECT_EQ(get(u("ХАдресЗдНеИное")), u("Респ Татарстан, ул Ленина"));
    EXPECT_EQ(get(u("ХАдресДатаРасчет")), u("05.06.2022"));
    set(u("ЧАдресXML"), u("<Address><Street"));
    print();
    EXPECT_EQ(get(u("ХАдресЗдНеИное")), u("-")) << "XML that does not parse";
    set(u("ЧАдресXML"), адрес("Ленина"));
    engineerOnly();
    EXPECT_EQ(get(u("ХАдресЗдНеИное")), u("-")) << "code 3 builds the texts for printing only";
}

TEST_F(PassTest, AddressTextsOfVersion2) {
    build(2, {{u("Характеристики"), {1}}});
    // Version 2 keeps the address as 18 apostrophe-separated parts. In this test index 3 holds the
    // city, 7 the street and 15 the other text.
    QStringList parts(18);
    parts[3] = u("Москва г");
    parts[7] = u("Тверская");
    parts[15] = u("у реки");
    set(u("ЧАдресXML"), parts.join(u'\''));
    print();
    // With МПАдресБезПреф at its default, types stay after the names.
    EXPECT_EQ(get(u("ХАдресЗдНеИное")), u("Москва г, Тверская ул"));
    EXPECT_EQ(get(u("ХАдресИное")), u("у реки"));
    EXPECT_FALSE(АдресНеБезПреф);
    set(u("МПАдресБезПреф"), u("0"));
    print();
    // МПАдресБезПреф "0" drops the types and raises the global АдресНеБезПреф.
    EXPECT_EQ(get(u("ХАдресЗдНеИное")), u("Москва, Тверская"));
    EXPECT_TRUE(АдресНеБезПреф);
    set(u("ЧАдресXML"), u("'-'-' '"));
    print();
    EXPECT_EQ(get(u("ХАдресЗдНеИное")), u("-"));
    EXPECT_EQ(get(u("ХАдресИное")), u("-"));
    set(u("МПАдресБезПреф"), u("1"));
    // Resets the setting and the global so the following tests start from the defaults.
    АдресНеБезПреф = false;
}

TEST_F(PassTest, DeclarationPrintValues) {
    // Two copies of the declaration; the inputs for copy 2 are passed with the trailing copy
    // argument.
    build(6, {{u("Декларация"), {1, 2}}});
    // The codes 01 and 06 route the values into the length and built-area fields; the unrelated
    // area field stays "-".
    fill(u("ДХарОснТабл"), {{u("01 - Протяженность"), u("10")}, {u("06 - Площадь застройки"), u("20")}});
    fill(u("ДДПриложения"), {{u("А")}, {u("-")}, {u("Б")}});
    set(u("ДРФ"), u("Субъект РФ"));
    fill(u("ДХарОснТабл"), {{u("07 - Глубина залегания"), u("3,5")}}, 2);
    set(u("ДРФ"), u("Муниципальное образование"), 2);
    set(u("ДРФИмя"), u("Город"), 2);
    set(u("МПДеклПрил"), u("1"));
    fill(u("ФизЛицо"), {{u("Иванов")}}, 2);
    // Copy 2 has one individual and three legal entities.
    fill(u("ЮрЛицо"), {{u("А")}, {u("Б")}, {u("В")}}, 2);
    print();
    EXPECT_EQ(get(u("ОснХарПрот")), u("10"));
    EXPECT_EQ(get(u("ОснХарПлощадьЗ")), u("20"));
    EXPECT_EQ(get(u("ОснХарПлощадь")), u("-"));
    // ДХарОсн holds the first row's kind text unchanged.
    EXPECT_EQ(get(u("ДХарОсн")), u("01 - Протяженность"));
    // Each attachment other than "-" is preceded by CRLF, so the text starts with a line break.
    EXPECT_EQ(get(u("ДПриложенияВирт")), CRLF + u("А") + CRLF + u("Б"));
    EXPECT_EQ(get(u("ДХарПротяж")), u("10"));
    EXPECT_EQ(get(u("ДХарПлощ")), u("-"));
    // "Субъект РФ" marks ДРФДва with "V"; in copy 2 "Муниципальное образование" marks ДРФТри and
    // the name goes to ДМОРФИмя.
    EXPECT_EQ(get(u("ДРФДва")), u("V"));
    EXPECT_EQ(get(u("ДСубъектРФИмя")), u(""));
    EXPECT_EQ(get(u("ДРФОдин")), u("-"));
    // Copy 2: a depth is placed by its code in both the hidden field and the cell.
    EXPECT_EQ(get(u("ОснХарГлуб"), 2), u("3,5"));
    EXPECT_EQ(get(u("ДХарГлуб"), 2), u("3,5"));
    EXPECT_EQ(get(u("ДРФТри"), 2), u("V"));
    EXPECT_EQ(get(u("ДМОРФИмя"), 2), u("Город"));
    EXPECT_EQ(get(u("ДПриложениеЕсть"), 2), u("")) << "one person: the legal entities are not looked at";
    fill(u("ФизЛицо"), {{QString()}}, 2);
    print();
    // Once the individual is blanked, the three legal entities bring in the attachment note.
    EXPECT_EQ(get(u("ДПриложениеЕсть"), 2), u("список приведен в приложении на листах"));
}

TEST_F(PassTest, CharacteristicsSectionTexts) {
    build(3, {{u("Характеристики"), {1, 2}}});
    set(u("ТЛКадНомер"), u("16:50:000000:1"));
    fill(u("ХхарактерТабл"),
         {{QString(), QString()}, {u("05 - Площадь"), u("120.5")}, {u("04 - Высота"), u("-")}});
    fill(u("ХКадКварталТабл"), {{u("16:50:1")}, {QString()}, {u("16:50:2")}});
    print();
    // Traced: the empty first row is skipped, "05 - Площадь" becomes "Площадь 120.5", and the "-"
    // value leaves "Высота " with its trailing space.
    EXPECT_EQ(get(u("ХКадХарактеристика")), u("Площадь 120.5, Высота ")) << "code 3 keeps the joined list";
    // The single kind and value fields come from the first filled row.
    EXPECT_EQ(get(u("ХхарактерВидПарам")), u("05 - Площадь"));
    EXPECT_EQ(get(u("Ххарактер")), u("120.5"));
    // The empty quarter row is skipped.
    EXPECT_EQ(get(u("ХКадКвартал")), u("16:50:1, 16:50:2"));
    EXPECT_EQ(get(u("ХКадНомер"), 2), u("16:50:000000:1"));
    // Copy 2 has an empty table, so its line is "-" while it still gets the cadastral number.
    EXPECT_EQ(get(u("ХКадХарактеристика"), 2), u("-"));
    print();
    EXPECT_EQ(get(u("ХКадХарактеристика")), u("Площадь 120.5, Высота ")) << "nothing accumulates";

    build(6, {{u("Характеристики"), {1}}});
    set(u("ТЛКадНомер"), u("16:50:000000:1"));
    fill(u("ХхарактерТабл"), {{u("05 - Площадь"), u("120.5")}, {u("04 - Высота"), u("7")}});
    print();
    EXPECT_EQ(get(u("ХКадХарактеристика")), u("Площадь 120.5")) << "code 6: the first row's kind and value";
    EXPECT_EQ(get(u("ХКадНомер")), u("")) << "code 6 takes no cadastral number";
}

TEST_F(PassTest, SourceDataDescriptionsAndFragments) {
    build(2);
    // The first name contains markup characters that the generated XML has to escape. The second
    // row holds only "-".
    fill(u("ИДДокументы"), {{u("558101010000"), u("Акт <1> & \"2\""), QString(), u("№ 15"), u("03.04.2012")},
                            {u("-"), u("-")}});
    FlexGrid* g = grid(u("ИДДокументы"));
    const int xml = НомерГрафы(u("ИДДокументы"), u("ИДДРеквДокументаXML"));
    // Puts an old fragment in row 2 to check that the run clears it.
    g->setTextMatrix(2, xml, u("<Document>старый</Document>"));
    fill(u("ИДГеоОснова"), {{u("Пункт 1"), u("-")}});
    const int columns = g->Cols();
    forXml();
    forXml();
    ASSERT_EQ(g->Cols(), columns + 1) << "one description column, reused";
    // The added description column is hidden with a width of 0.
    EXPECT_EQ(g->ColWidth(columns), 0);
    // The description is made from the number and the date: "№ 15" + ", от " + "03.04.2012" + "
    // г.".
    EXPECT_EQ(g->TextMatrix(1, columns), u("№ 15, от 03.04.2012 г."));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(g->TextMatrix(1, xml).toUtf8().constData()))
        << g->TextMatrix(1, xml).toStdString();
    // After parsing, the name reads back exactly as typed, so the escaping round-trips.
    EXPECT_EQ(u(doc.child("Document").child("Name").text().get()), u("Акт <1> & \"2\""));
    EXPECT_EQ(g->TextMatrix(2, xml), u("")) << "a row without values loses its old fragment";
    EXPECT_EQ(g->TextMatrix(2, columns), u("-"));
    FlexGrid* base = grid(u("ИДГеоОснова"));
    // The geodetic base also gets its description in its last column; the "-" cell adds nothing.
    EXPECT_EQ(base->TextMatrix(1, base->Cols() - 1), u("Пункт 1"));

    build(3, {{u("Исходные"), {1}}});
    fill(u("ИДСистемыКоординат"), {{u("МСК-16")}, {QString()}});
    fill(u("ИДСредстваИзмерений"), {{u("Тахеометр"), u("12345"), QString()}});
    const int docs = grid(u("ИДДокументы"))->Cols();
    print();
    // The empty second system still leaves a trailing ", ".
    EXPECT_EQ(get(u("ИДСистемаКоординат")), u("МСК-16, "));
    // The serial number typed in the second cell is expected in column 5 after the pass.
    EXPECT_EQ(grid(u("ИДСредстваИзмерений"))->TextMatrix(1, 5), u("12345"));
    EXPECT_EQ(grid(u("ИДДокументы"))->Cols(), docs) << "version 3 describes no documents";
}

TEST_F(PassTest, PersonsOfTheTitlePage) {
    build(2, {{u("Чертеж"), {1, 2}}, {u("Расположение"), {1}}});
    set(u("ЗакНаим"), u(" ООО Ромашка "));
    set(u("ЗакСтрана"), u("Россия"));
    set(u("ЗакТип"), u("Юридическое лицо"));
    set(u("КИТип"), u("Юридическое лицо"));
    set(u("КИОргФамилия"), u("Иванов"));
    set(u("КИОргИмя"), u("Иван"));
    set(u("КИАккр"), u("Аккредитация"));
    set(u("ТЛКадНомер"), u("16:50:1:1"));
    set(u("ТЛЧасти"), u("1"));
    fill(u("ФЛЧертеж"), {{u("-")}, {u("ч1.pdf")}});
    fill(u("ФЛЧертеж"), {{u("ч2.pdf")}}, 2);
    fill(u("ФЛРасположение"), {{u("-")}, {u("-")}});
    print();
    // The customer name is trimmed and joined with the country.
    EXPECT_EQ(get(u("ЗакКР")), u("ООО Ромашка, Россия"));
    EXPECT_EQ(get(u("ЗакФамилияИО")), u("-"));
    EXPECT_EQ(get(u("КИФИО")), u("Иванов Иван"));
    // The name is shortened to an initial with a dot.
    EXPECT_EQ(get(u("КИФамилияИО")), u("Иванов И."));
    EXPECT_EQ(get(u("КИДокФЮ")), u("Аккредитация"));
    EXPECT_EQ(get(u("КИТелефонКИ")), u("-"));
    EXPECT_EQ(get(u("ТЛКадНомерРаз")), u(""));
    // With ТЛЧасти "1", the cadastral number goes to ТЛКадНомерДва and ТЛКадНомерРаз stays empty.
    EXPECT_EQ(get(u("ТЛКадНомерДва")), u("16:50:1:1"));
    set(u("КИОГРН"), u("1234567890123"));
    engineerOnly();
    EXPECT_EQ(get(u("КИДокФЮ")), u("1234567890123, Аккредитация")) << "rebuilt on every run";
    forXml();
    // Each copy's PDF name is its first row other than "-"; a table of only "-" gives "-".
    EXPECT_EQ(get(u("ЧУЧертежПДФ"), 1), u("ч1.pdf"));
    EXPECT_EQ(get(u("ЧУЧертежПДФ"), 2), u("ч2.pdf"));
    EXPECT_EQ(get(u("РУРасположениеПДФ")), u("-"));

    build(6);
    // Each key is set to its own name, so each result shows which source field fed it.
    for (const char* k : {"КИФФам", "КИФИмя", "КИАдрес", "КИЭлАдрес"})
        set(u(k), u(k));
    print();
    EXPECT_EQ(get(u("КИФИО")), u("КИФФам КИФИмя"));
    // The postal address and the e-mail are joined with ", ".
    EXPECT_EQ(get(u("КИАдресПочта")), u("КИАдрес, КИЭлАдрес"));
    forXml();
    EXPECT_EQ(get(u("КИТип")), u("Физическое лицо"));
    EXPECT_EQ(get(u("КИФамилия")), u("КИФФам"));
    EXPECT_EQ(get(u("КИЭлПочтаФиз")), u("КИЭлАдрес"));
}

TEST_F(PassTest, CharacteristicsDigestsAndLine) {
    build(2, {{u("Характеристики"), {1}}});
    fill(u("ХКадНомераДо"), {{u("01 - Инвентарный номер"), u("1234"), u("12.03.1998"), u("БТИ")},
                             {QString(), u("55")},
                             {QString(), QString()}});
    fill(u("ХКадНомераЗУ"), {{u("16:1")}, {u("-")}, {u("16:2")}});
    set(u("ХхарактерВидПарам"), u("01 - Протяженность"));
    set(u("Ххарактер"), u("12.5"));
    print();
    // The "01 - " code is stripped and the remaining cells are joined by ", ". The second row
    // keeps only "55", and the all-empty row is dropped.
    EXPECT_EQ(get(u("ХКадНомерДоП")), u("Инвентарный номер 1234, 12.03.1998, БТИ") + CRLF + u("55"));
    EXPECT_EQ(get(u("ХКадНомерЗУП")), u("16:1, 16:2"));
    EXPECT_EQ(get(u("ХМатериалСтенП")), u("-"));
    EXPECT_EQ(get(u("ХКадХарактеристика")), u("Протяженность 12.5")) << "another section: the value as typed";
    // With Характеристики as the current section, the typed 12.5 is rounded to 13.
    КлючТекущегоРаздела = u("Характеристики");
    print();
    EXPECT_EQ(get(u("ХКадХарактеристика")), u("Протяженность 13"));
}

TEST_F(PassTest, EngineerDataOfTheActRunLeavesPrintTextsAlone) {
    build(2, {{u("Акт"), {1}}, {u("Декларация"), {1}}});
    set(u("КИТип"), u("Физическое лицо"));
    set(u("КИФамилия"), u("Сидоров"));
    set(u("КИИмя"), u("Петр"));
    set(u("КИОтчество"), u("Ильич"));
    // Prefills two print-only targets so the test can show that the engineer run leaves them
    // alone.
    form->ВычисляемыеЗначения.insert(id(u("АктЗакПолный")), u("было"));
    form->ВычисляемыеЗначения.insert(id(u("ТЛКадНомерРаз")), u("было"));
    ДокументИзменен = false;
    engineerOnly();
    EXPECT_EQ(get(u("КИФИО")), u("Сидоров Петр Ильич"));
    EXPECT_EQ(get(u("КИФамилияИО")), u("Сидоров П.И."));
    EXPECT_EQ(get(u("КИДокФЮ")), u("")) << "an individual without a certificate";
    EXPECT_EQ(get(u("АктЗакПолный")), u("было"));
    EXPECT_EQ(get(u("ТЛКадНомерРаз")), u("было"));
    // The engineer run does not mark the document as changed.
    EXPECT_FALSE(ДокументИзменен);
}

} // namespace
