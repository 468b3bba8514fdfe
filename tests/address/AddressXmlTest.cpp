/*
 * Tests the address window's XML writers and reader. ЗаписатьАдресLocation writes a list as the
 * older Location, and ЗаписатьАдресXML writes the boxes as an Address whose content depends on the
 * mode. ПрочитатьАдресXML turns either back into the apostrophe list and sets chkRF when a
 * RussianFederation element is present. Missing types and codes raise questions through the
 * scripted dialogs, so tests queue answers with answers() and compare the first sentence of each
 * question with the constants. The suite loads version 6 definitions and the type tables once;
 * each test starts with an empty script and must use every queued answer.
 */
#include "address/AddressXml.h"
#include "core/DocumentState.h"
#include "definitions/AddressTypes.h"
#include "definitions/Definitions.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

namespace {

using dlg::Answer;
using L = ЭлементыАдреса;

class AddressXml : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ВерсияДокумента = 6;
        ЗагрузитьОписаниеПолей();
        ПрименитьВерсиюОписаний();
        ЗаполнитьТипыАдресныхЭлементов();
    }
    void SetUp() override { dlg::script::clear(); }
    void TearDown() override { EXPECT_EQ(dlg::script::pending(), 0u); }

    static void answers(std::initializer_list<Answer> list) {
        for (Answer a : list)
            dlg::script::answer(a);
    }
    // The questions asked so far, by their first words.
    static QStringList asked() {
        // Each text is cut at its first full stop, so a full house question becomes
        // kHouseQuestion.
        QStringList texts;
        for (const dlg::Asked& a : dlg::script::asked())
            texts << a.text.section(u'.', 0, 0);
        return texts;
    }
};

// First sentences of the questions; kRegionMissing and kRegionMissing2 differ only in the field
// name the two writers use.
const QString kHouseQuestion = "Не заполнен тип адресного элемента \"Дом\"";
const QString kFlatQuestion = "Не заполнен тип адресного элемента \"Квартира\"";
const QString kStreetQuestion = "Не заполнен тип адресного элемента \"Улица\"";
const QString kRegionMissing = "Значение в поле \"Регион\" отсутствует";
const QString kRegionMissing2 = "Значение в поле \"! Регион\" отсутствует";
const QString kKladrQuestion = "Не заполнено обязательное поле \"! КЛАДР:\"";

// A list whose parts all carry codes or types, so writing it asks nothing.
L moscow() {
    L list;
    list.set(L::КодКЛАДР, "7700000000000");
    list.set(L::КодОКАТО, "45286575000");
    list.set(L::Индекс, "101000");
    list.set(L::Регион, "Москва г");
    list.set(L::Улица, "Тверская ул");
    list.set(L::Дом, "12 д");
    return list;
}

// ---- the older Location ----

TEST_F(AddressXml, LocationOfAListHoldsWhatIsFilledInTemplateOrder) {
    // Only filled parts are written, in the template's order; the region is written as its code
    // without a name, and there is no country element.
    EXPECT_EQ(addressWindow::ЗаписатьАдресLocation(moscow()),
              "<Location><Code_OKATO>45286575000</Code_OKATO><Code_KLADR>7700000000000</Code_KLADR>"
              "<Postal_Code>101000</Postal_Code><Region>77</Region><Street Name=\"Тверская\" Type=\"ул\"/>"
              "<Level1 Type=\"д\" Value=\"12\"/></Location>");
    EXPECT_TRUE(dlg::script::asked().empty());

    // With every part filled, the ends are trimmed, "г." loses its dot and "УЛ" becomes "ул". A
    // "-" locality and the OKTMO are left out, and the note escapes "&" but keeps its line break.
    L all = moscow();
    all.set(L::Район, " Центральный р-н ");
    all.set(L::Город, "Циолковский г.");
    all.set(L::ГородскойРайон, "Северный р-н");
    all.set(L::Сельсовет, "Заречный с/с");
    all.set(L::НаселенныйПункт, "-");
    all.set(L::Улица, "Тверская УЛ");
    all.set(L::Корпус, "2 корп");
    all.set(L::Строение, "3 литера");
    all.set(L::Квартира, "5 пом");
    all.set(L::Описание, "у реки & моста\r\nвторая строка");
    all.set(L::Иное, "иное");
    all.set(L::ОКТМО, "45380000");
    EXPECT_EQ(
        addressWindow::ЗаписатьАдресLocation(all),
        "<Location><Code_OKATO>45286575000</Code_OKATO><Code_KLADR>7700000000000</Code_KLADR>"
        "<Postal_Code>101000</Postal_Code><Region>77</Region><District Name=\"Центральный\" Type=\"р-н\"/>"
        "<City Name=\"Циолковский\" Type=\"г\"/><Urban_District Name=\"Северный\" Type=\"р-н\"/>"
        "<Soviet_Village Name=\"Заречный\" Type=\"с/с\"/><Street Name=\"Тверская\" Type=\"ул\"/>"
        "<Level1 Type=\"д\" Value=\"12\"/><Level2 Type=\"корп\" Value=\"2\"/>"
        "<Level3 Type=\"литера\" Value=\"3\"/><Apartment Type=\"пом\" Value=\"5\"/><Other>иное</Other>"
        "<Note>у реки &amp; моста\r\nвторая строка</Note></Location>");
    EXPECT_TRUE(dlg::script::asked().empty());
}

TEST_F(AddressXml, LocationHouseTypesComeFromTheAbbreviationsOnly) {
    const struct {
        int part;
        const char* value;
        const char* element;
    } cases[] = {
        {L::Дом, "12 ГСК", "<Level1 Type=\"ГСК\" Value=\"12\"/>"},
        {L::Дом, "12 гск", "<Level1 Type=\"ГСК\" Value=\"12\"/>"},
        {L::Дом, "12 Дом", "<Level1 Type=\"д\" Value=\"12 Дом\"/>"},
        {L::Дом, "12 корп 1", "<Level1 Type=\"д\" Value=\"12 корп 1\"/>"},
        {L::Квартира, "5 пом", "<Apartment Type=\"пом\" Value=\"5\"/>"},
        {L::Строение, "3 литера", "<Level3 Type=\"литера\" Value=\"3\"/>"},
    };
    // A house type must be an abbreviation, matched regardless of case and written in the table's
    // case. A full name or extra words leave the whole text as the value under the default "д".
    for (const auto& c : cases) {
        L list;
        list.set(L::Регион, "Москва г");
        list.set(c.part, c.value);
        EXPECT_EQ(addressWindow::ЗаписатьАдресLocation(list),
                  QString("<Location><Region>77</Region>") + c.element + "</Location>")
            << c.value;
    }
    EXPECT_TRUE(dlg::script::asked().empty());
}

TEST_F(AddressXml, LocationQuestionsComeHousesFirstAndARefusalEndsIt) {
    L list;
    list.set(L::Квартира, "5");
    // The questions go from the flat up to the street, then to the missing region, which is
    // written as 99.
    list.set(L::Дом, "12");
    list.set(L::Улица, "Ленина");
    answers({Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes});
    EXPECT_EQ(
        addressWindow::ЗаписатьАдресLocation(list),
        "<Location><Region>99</Region><Street Name=\"Ленина\" Type=\"ул\"/><Level1 Type=\"д\" Value=\"12\"/>"
        "<Apartment Type=\"кв\" Value=\"5\"/></Location>");
    EXPECT_EQ(asked(), QStringList({kFlatQuestion, kHouseQuestion, kStreetQuestion, kRegionMissing}));

    dlg::script::clear();
    // Refusing the first question ends the writing at once with "Error!".
    answers({Answer::No});
    EXPECT_EQ(addressWindow::ЗаписатьАдресLocation(list), "Error!");
    EXPECT_EQ(asked(), QStringList({kFlatQuestion}));

    dlg::script::clear();
    answers({Answer::Yes, Answer::Yes, Answer::No});
    EXPECT_EQ(addressWindow::ЗаписатьАдресLocation(list), "Error!");
    EXPECT_EQ(asked().size(), 3);

    dlg::script::clear();
    answers({Answer::Yes});
    // An empty list asks only about the region.
    EXPECT_EQ(addressWindow::ЗаписатьАдресLocation(L()), "<Location><Region>99</Region></Location>");
    EXPECT_EQ(asked(), QStringList({kRegionMissing}));
}

// ---- the address XML writer ----

ПоляАдреса fullBoxes() {
    // Every box is filled, with cases that change on writing: a dotted "г.", a double space, a
    // lower-case house type and a room number.
    ПоляАдреса b;
    b.Txt1 = "45286575000";
    b.Txt2 = "7700000000000";
    b.txt3 = "45380000";
    b.Index1 = "101000";
    b.Com[0] = "Москва г";
    b.Com[1] = "Центральный р-н";
    b.Com[2] = "Циолковский г.";
    b.Com[3] = "Северный р-н";
    b.Com[4] = "Заречный с/с";
    b.Com[5] = "Черёмушки  д";
    b.Com[6] = "Тверская ул";
    b.Com[7] = "12 гск";
    b.Com[8] = "2 корп";
    b.Com[9] = "3 литера";
    b.Com[10] = "5 пом";
    b.Other = "иное";
    b.Note = "описание";
    b.txtNumberRoom = "7";
    return b;
}

TEST_F(AddressXml, AddressXmlPerMode) {
    // head, levels and rest are the parts of the expected XML that the modes combine.
    const QString head = "<OKATO>45286575000</OKATO><KLADR>7700000000000</KLADR><OKTMO>45380000</OKTMO>"
                         "<PostalCode>101000</PostalCode>";
    const QString levels =
        "<Region>77!Москва г</Region><District Name=\"Центральный\" Type=\"р-н\"/>"
        "<City Name=\"Циолковский\" Type=\"г\"/><UrbanDistrict Name=\"Северный\" Type=\"р-н\"/>"
        "<SovietVillage Name=\"Заречный\" Type=\"с/с\"/><Locality Name=\"Черёмушки\" Type=\"д\"/>";
    const QString rest = "<Street Name=\"Тверская\" Type=\"ул\"/><Level1 Type=\"ГСК\" Value=\"12\"/>"
                         "<Level2 Type=\"корп\" Value=\"2\"/><Level3 Type=\"литера\" Value=\"3\"/>"
                         "<Apartment Type=\"пом\" Value=\"5\"/><Other>иное</Other><Note>описание</Note>";
    const QString rf = "<RussianFederation>Российская Федерация</RussianFederation>";
    const ПоляАдреса b = fullBoxes();
    // Modes 1 and 6 give the same Address: codes, country and levels, then street, houses, Other
    // and Note.
    EXPECT_EQ(addressWindow::ЗаписатьАдресXML(b, 1), "<Address>" + head + rf + levels + rest + "</Address>");
    EXPECT_EQ(addressWindow::ЗаписатьАдресXML(b, 6), "<Address>" + head + rf + levels + rest + "</Address>");
    // Mode 5 adds the room number at the end.
    EXPECT_EQ(addressWindow::ЗаписатьАдресXML(b, 5),
              "<Address>" + head + rf + levels + rest + "<NumberRoom>7</NumberRoom></Address>");
    // Mode 4 stops after the settlement levels.
    EXPECT_EQ(addressWindow::ЗаписатьАдресXML(b, 4), "<Address>" + head + rf + levels + "</Address>");
    QString prefixed = head + levels + rest;
    // Mode 3 puts adrInp4: on every tag. The first replace prefixes each "<", and the second
    // restores closing tags, so "</Note>" goes from "<adrInp4:/Note>" to "</adrInp4:Note>". The
    // root becomes Location with the namespace declaration, and the country is left out.
    prefixed.replace("<", "<adrInp4:").replace("<adrInp4:/", "</adrInp4:");
    EXPECT_EQ(addressWindow::ЗаписатьАдресXML(b, 3),
              "<Location xmlns:adrInp4=\"adrInp4\">" + prefixed + "</Location>");
    EXPECT_TRUE(dlg::script::asked().empty());

    // The country element follows chkRFShown, and a blank room writes no NumberRoom.
    ПоляАдреса hidden = b;
    hidden.chkRFShown = false;
    EXPECT_FALSE(addressWindow::ЗаписатьАдресXML(hidden, 1).contains("RussianFederation"));
    ПоляАдреса noRoom = b;
    noRoom.txtNumberRoom = "  ";
    EXPECT_FALSE(addressWindow::ЗаписатьАдресXML(noRoom, 5).contains("NumberRoom"));
}

TEST_F(AddressXml, AddressXmlOfLittleOrNothing) {
    ПоляАдреса empty;
    // Boxes that are blank after trimming give an empty string and ask nothing.
    empty.Com[3] = "   ";
    empty.Note = "\r\n";
    EXPECT_EQ(addressWindow::ЗаписатьАдресXML(empty, 1), "");
    EXPECT_TRUE(dlg::script::asked().empty());

    ПоляАдреса note;
    note.Note = "у реки";
    // A note alone asks for the region and then for the KLADR code; with both accepted, the region
    // is 99 and KLADR is an empty element.
    answers({Answer::Yes, Answer::Yes});
    EXPECT_EQ(
        addressWindow::ЗаписатьАдресXML(note, 1),
        "<Address><KLADR/><RussianFederation>Российская Федерация</RussianFederation><Region>99</Region>"
        "<Note>у реки</Note></Address>");
    EXPECT_EQ(asked(), QStringList({kRegionMissing2, kKladrQuestion}));

    note.chkRF = false;
    // With chkRF false the country is dropped, and a "-" note is still written.
    note.Note = "-";
    answers({Answer::Yes, Answer::Yes});
    EXPECT_EQ(addressWindow::ЗаписатьАдресXML(note, 1),
              "<Address><KLADR/><Region>99</Region><Note>-</Note></Address>");
}

TEST_F(AddressXml, AddressXmlQuestionsInOrderAndTheFirstRefusalEndsIt) {
    ПоляАдреса b;
    b.Com[0] = "";
    b.Com[6] = "Ленина";
    b.Com[7] = "12";
    b.Com[10] = "5";
    // These questions go from the region down to the flat, the reverse of the Location writer's
    // order.
    answers({Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes});
    EXPECT_EQ(
        addressWindow::ЗаписатьАдресXML(b, 2),
        "<Address><KLADR/><RussianFederation>Российская Федерация</RussianFederation><Region>99</Region>"
        "<Street Name=\"Ленина\" Type=\"ул\"/><Level1 Type=\"д\" Value=\"12\"/>"
        "<Apartment Type=\"кв\" Value=\"5\"/></Address>");
    EXPECT_EQ(asked(),
              QStringList({kRegionMissing2, kKladrQuestion, kStreetQuestion, kHouseQuestion, kFlatQuestion}));

    // For each position, the earlier questions are accepted and that one is refused. The result is
    // "Error!", and the count shows that nothing follows.
    for (int refused = 0; refused < 5; ++refused) {
        dlg::script::clear();
        for (int i = 0; i < refused; ++i)
            dlg::script::answer(Answer::Yes);
        dlg::script::answer(Answer::No);
        EXPECT_EQ(addressWindow::ЗаписатьАдресXML(b, 1), "Error!");
        EXPECT_EQ(int(dlg::script::asked().size()), refused + 1) << "nothing is asked after a refusal";
    }
}

// ---- the reader ----

TEST_F(AddressXml, ReaderRefusesWhatIsNoAddress) {
    // Empty, dash-only and plain text, a lower-case or prefixed root in mode 1, an element that is
    // no address and unfinished XML are all refused.
    const char* bad[] = {"",
                         "-",
                         " - -- ",
                         "   ",
                         "текст",
                         "<Address>",
                         "<address/>",
                         "<adrInp4:Location/>",
                         "<Other>1</Other>",
                         "<Address><Region>77!Москва</Region>"};
    for (bool start : {true, false}) {
        for (const char* text : bad) {
            bool chkRF = start;
            EXPECT_EQ(addressWindow::ПрочитатьАдресXML(text, 1, chkRF), "") << text;
            // A refused text leaves chkRF as it was.
            EXPECT_EQ(chkRF, start) << text;
        }
    }
}

TEST_F(AddressXml, ReaderGivesTheStoredList) {
    bool chkRF = true;
    // An empty Address gives 17 empty parts and clears chkRF, since it has no RussianFederation;
    // mode 5 adds the room slot.
    EXPECT_EQ(addressWindow::ПрочитатьАдресXML("<Address/>", 1, chkRF), QString(16, u'\''));
    EXPECT_FALSE(chkRF);
    EXPECT_EQ(addressWindow::ПрочитатьАдресXML("<Address/>", 5, chkRF), QString(17, u'\''));

    const struct {
        const char* xml;
        int part;
        const char* value;
    } cases[] = {
        {"<Address><Region>77!Москва</Region></Address>", L::Регион, "Москва"},
        {"<Address><Region>98!москва</Region></Address>", L::Регион, "москва"},
        {"<Address><Region>99</Region></Address>", L::Регион, ""},
        {"<Address><Region>77</Region></Address>", L::Регион, "Москва г"},
        {"<Address><Region>7</Region></Address>", L::Регион, ""},
        {"<Address><Level1 Type=\"д\" Value=\"\"/></Address>", L::Дом, "д"},
        {"<Address><Level1 Type=\"д\" Value=\"12\"/></Address>", L::Дом, "12 д"},
        {"<Address><District Name=\"\" Type=\"\"/></Address>", L::Район, ""},
        {"<Address><District Name=\"Центральный\" Type=\"р-н\"/></Address>", L::Район, "Центральный р-н"},
        {"<Address><Locality Name=\"Циолковский\" Type=\"г\"/></Address>", L::НаселенныйПункт,
         "Циолковский г."},
        {"<Address><OKTMO> 45380000 </OKTMO></Address>", L::ОКТМО, "45380000"},
        {"<Address><Note>дом  у   реки</Note></Address>", L::Описание, "дом у реки"},
        // An apostrophe would split the list: it becomes a double quote.
        {"<Address><Note>Д'Артаньяна</Note><Other>x</Other></Address>", L::Описание, "Д\"Артаньяна"},
        {"<Address><Street Name=\"Д'Артаньяна\" Type=\"ул\"/></Address>", L::Улица, "Д\"Артаньяна ул"},
    };
    // Region text after "!" is taken as written, a bare code is looked up, and an unknown code
    // gives nothing. A house without a value keeps its type, and a Locality of type г comes back
    // with a dot. OKTMO is trimmed, and the note's runs of spaces collapse.
    for (const auto& c : cases) {
        const QString list = addressWindow::ПрочитатьАдресXML(c.xml, 1, chkRF);
        // Every reading gives 16 apostrophes, whatever the XML held.
        ASSERT_EQ(list.count(u'\''), 16) << c.xml;
        EXPECT_EQ(L::fromText(list)[c.part], QString(c.value)) << c.xml;
    }
    const QString withOther = addressWindow::ПрочитатьАдресXML(
        "<Address><Note>Д'Артаньяна</Note><Other>x</Other></Address>", 1, chkRF);
    EXPECT_EQ(L::fromText(withOther)[L::Иное], "x");
}

TEST_F(AddressXml, ReaderPrefixFollowsTheMode) {
    const QString prefixed =
        "<Location><adrInp4:KLADR>7700000000000</adrInp4:KLADR><adrInp4:Street Name=\"Тверская\" "
        "Type=\"ул\"/><RussianFederation/></Location>";
    bool chkRF = false;
    // Mode 3 reads adrInp4: children, and the country is found without a prefix.
    L list = L::fromText(addressWindow::ПрочитатьАдресXML(prefixed, 3, chkRF));
    EXPECT_EQ(list[L::КодКЛАДР], "7700000000000");
    EXPECT_EQ(list[L::Улица], "Тверская ул");
    EXPECT_TRUE(chkRF) << "RussianFederation is looked up without prefix in every mode";

    // A value that starts with an XML declaration and lost its namespace declaration.
    list = L::fromText(addressWindow::ПрочитатьАдресXML("<?xml version=\"1.0\"?>" + prefixed, 3, chkRF));
    EXPECT_EQ(list[L::КодКЛАДР], "7700000000000");

    // The prefix has to match the mode: mode 1 sees none of these children, and mode 3 sees none
    // of an unprefixed Address. Both give empty lists, not a refusal.
    EXPECT_EQ(addressWindow::ПрочитатьАдресXML(prefixed, 1, chkRF), QString(16, u'\''));
    EXPECT_EQ(addressWindow::ПрочитатьАдресXML("<Address><KLADR>1</KLADR></Address>", 3, chkRF),
              QString(16, u'\''));
}

TEST_F(AddressXml, ReaderTakesTheOlderLocationInPart) {
    bool chkRF = true;
    L all = moscow();
    all.set(L::ГородскойРайон, "Северный р-н");
    const QString legacy = addressWindow::ЗаписатьАдресLocation(all);
    // From the older Location, mode 1 reads the region code as a name, plus the street and the
    // house, but not the codes, the index or the urban district, and it clears chkRF.
    const L list = L::fromText(addressWindow::ПрочитатьАдресXML(legacy, 1, chkRF));
    EXPECT_FALSE(chkRF);
    EXPECT_EQ(list[L::КодКЛАДР], "");
    EXPECT_EQ(list[L::КодОКАТО], "");
    EXPECT_EQ(list[L::Индекс], "");
    EXPECT_EQ(list[L::ГородскойРайон], "");
    EXPECT_EQ(list[L::Регион], "Москва г");
    EXPECT_EQ(list[L::Улица], "Тверская ул");
    EXPECT_EQ(list[L::Дом], "12 д");
}

TEST_F(AddressXml, WrittenAddressesReadBack) {
    const ПоляАдреса b = fullBoxes();
    // Writing and then reading in modes 1, 3 and 5 returns each box; the room is read only in mode
    // 5, through the second argument of fromText.
    for (int mode : {1, 3, 5}) {
        bool chkRF = false;
        const QString list =
            addressWindow::ПрочитатьАдресXML(addressWindow::ЗаписатьАдресXML(b, mode), mode, chkRF);
        const L read = L::fromText(list, mode == 5);
        EXPECT_EQ(chkRF, mode != 3) << mode;
        EXPECT_EQ(read[L::КодКЛАДР], b.Txt2);
        EXPECT_EQ(read[L::КодОКАТО], b.Txt1);
        EXPECT_EQ(read[L::Индекс], b.Index1);
        EXPECT_EQ(read[L::Регион], b.Com[0]);
        EXPECT_EQ(read[L::Район], b.Com[1]);
        // Changes the writer makes and the reader keeps: the city regains its dot, the locality
        // loses the double space, and the house type comes back upper-case.
        EXPECT_EQ(read[L::Город], "Циолковский г.");
        EXPECT_EQ(read[L::ГородскойРайон], b.Com[3]);
        EXPECT_EQ(read[L::Сельсовет], b.Com[4]);
        EXPECT_EQ(read[L::НаселенныйПункт], "Черёмушки д");
        EXPECT_EQ(read[L::Улица], b.Com[6]);
        EXPECT_EQ(read[L::Дом], "12 ГСК");
        EXPECT_EQ(read[L::Корпус], b.Com[8]);
        EXPECT_EQ(read[L::Строение], b.Com[9]);
        EXPECT_EQ(read[L::Квартира], b.Com[10]);
        EXPECT_EQ(read[L::Иное], b.Other);
        EXPECT_EQ(read[L::Описание], b.Note);
        EXPECT_EQ(read[L::ОКТМО], b.txt3);
        EXPECT_EQ(read.комната.value_or(""), mode == 5 ? "7" : "");
    }
}

// ЭлементыАдреса pads a short text to 17 parts and reads any index past them as empty; text()
// always has 16 apostrophes.
TEST(AddressList, PartsByPositionAndApostrophesReplaced) {
    L list = L::fromText("a'b'c");
    EXPECT_EQ(list[0], "a");
    EXPECT_EQ(list[2], "c");
    EXPECT_EQ(list[16], "");
    EXPECT_EQ(list.text(), "a'b'c" + QString(14, u'\''));
    // Parts past the seventeenth are dropped, unless the second argument makes an eighteenth part
    // the room.
    list = L::fromText(QString(20, u'\'') + "x");
    EXPECT_EQ(list.text(), QString(16, u'\''));
    list = L::fromText(QString(17, u'\'') + "7", true);
    EXPECT_EQ(list.комната.value_or("?"), "7");
    EXPECT_EQ(list.text(), QString(17, u'\'') + "7");
    // set replaces an apostrophe the same way reading does.
    list.set(L::Улица, "Д'Артаньяна ул");
    EXPECT_EQ(list[L::Улица], "Д\"Артаньяна ул");
}

} // namespace
