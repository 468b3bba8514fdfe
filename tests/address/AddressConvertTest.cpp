/*
 * Tests the converters between the apostrophe-joined address list and address XML. СобратьАдресXML
 * rewrites its string in place: list to XML when the flag is true, XML to list when it is false.
 * АдресВXML writes a list into the existing children of an older Location element and prunes what
 * stays empty, and АдресИзXML renames an imported element tree to the current element names. Tests
 * that need field descriptions call loadDefinitions first, and those that rely on default types
 * also fill the address element types. The last test feeds deeply nested notes through the
 * window's reader and both converters.
 */
#include "address/AddressConvert.h"
#include "address/AddressXml.h"
#include "core/DocumentState.h"
#include "definitions/Definitions.h"

#include "definitions/AddressTypes.h"

#include "testsupport.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {
// Sets document version 6, then loads and applies the field descriptions. The static flag makes
// later calls return at once, since the loaded state is global and kept between tests.
void loadDefinitions() {
    static bool loaded = false;
    if (loaded) return;
    ВерсияДокумента = 6;
    ЗагрузитьОписаниеПолей();
    ПрименитьВерсиюОписаний();
    loaded = true;
}
} // namespace

TEST(AddressConvert, PartsToXmlAndBack) {
    loadDefinitions();
    // KLADR, OKATO, index, region, district, city, locality, street, house, korpus, flat, building, …
    QStringList in(16);
    in[0] = "7700000000000";
    in[1] = "45286575000";
    in[2] = "101000";
    in[3] = "Москва г";
    in[7] = "Тверская ул";
    in[8] = "7 д";
    in[10] = "12 кв";
    in[14] = " & \"примечание\"";
    // Empty slots keep every value at its position: the note is part 14 of the 16.
    QString text = in.join('\'');
    СобратьАдресXML(text, true);
    // Elements come in the schema's order, not the list's: OKATO before KLADR, an empty OKTMO, the
    // country, then the region as its code, "!" and its name.
    EXPECT_TRUE(text.startsWith("<Address><OKATO>45286575000</OKATO><KLADR>7700000000000</KLADR><OKTMO/>"
                                "<PostalCode>101000</PostalCode><RussianFederation>Российская Федерация"
                                "</RussianFederation><Region>77!Москва г</Region>"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("<Street Name=\"Тверская\" Type=\"ул\"/>"));
    EXPECT_TRUE(text.contains("<Level1 Type=\"д\" Value=\"7\"/>"));
    EXPECT_TRUE(text.contains("<Apartment Type=\"кв\" Value=\"12\"/>"));
    EXPECT_TRUE(text.contains("<Note> &amp; \"примечание\"</Note>")) << "texts are escaped";
    EXPECT_FALSE(text.contains("<District")) << "empty parts leave no element";

    // The same string converted back gives 16 parts again, and the note keeps its leading space
    // and its double quotes.
    СобратьАдресXML(text, false);
    const QStringList parts = text.split('\'');
    ASSERT_EQ(parts.size(), 16);
    EXPECT_EQ(parts[0], "7700000000000");
    EXPECT_EQ(parts[3], "Москва г");
    EXPECT_EQ(parts[7], "Тверская ул");
    EXPECT_EQ(parts[8], "7 д");
    EXPECT_EQ(parts[14], " & \"примечание\"");
}

TEST(AddressConvert, RegionCodesAndEmptyValues) {
    loadDefinitions();
    // A bare region code in the XML is replaced by its name from the dRegionsRF classifier.
    QString xml = "<Address><Region>01</Region></Address>";
    СобратьАдресXML(xml, false);
    EXPECT_EQ(xml.split('\'')[3], НайтиВКлассификатореТекст("01", "dRegionsRF"));
    // A code with no name there leaves the region part empty.
    xml = "<Address><Region>99</Region></Address>";
    СобратьАдресXML(xml, false);
    EXPECT_EQ(xml.split('\'')[3], "");
    // A list of only spaces and apostrophes gives an empty string, not an empty Address.
    QString blank = " '' ' ";
    СобратьАдресXML(blank, true);
    EXPECT_EQ(blank, "");
    // Unparsable XML still gives a list: 15 apostrophes, so 16 empty parts.
    QString broken = "<Address><Region>";
    СобратьАдресXML(broken, false);
    EXPECT_EQ(broken, QString(15, '\''));
}

namespace {

// Builds a list of count empty slots, fills the given positions and joins it with apostrophes. For
// example, {{3, "x"}} gives three apostrophes, x, then twelve more.
QString listOf(std::initializer_list<std::pair<int, const char*>> parts, int count = 16) {
    QStringList list(count);
    for (const auto& [i, v] : parts)
        list[i] = v;
    return list.join('\'');
}

} // namespace

TEST(AddressConvert, ListToXmlSettlesRegionCodesAndDefaultTypes) {
    loadDefinitions();
    ЗаполнитьТипыАдресныхЭлементов();
    // Only the region name is given, and the XML gains its code before "!".
    QString text = listOf({{3, "Московская обл"}});
    СобратьАдресXML(text, true);
    EXPECT_EQ(text, "<Address><OKTMO/><RussianFederation>Российская Федерация</RussianFederation>"
                    "<Region>50!Московская обл</Region></Address>");
    text = listOf({{3, "Байконур г"}});
    СобратьАдресXML(text, true);
    EXPECT_TRUE(text.contains("<Region>98!Байконур г</Region>")) << text.toStdString();

    // A single word keeps its level's type: the schema refuses an empty one.
    text = listOf({{4, "Центральный"}, {8, "12"}, {15, "иное"}});
    СобратьАдресXML(text, true);
    EXPECT_TRUE(text.contains("<District Name=\"Центральный\" Type=\"р-н\"/>")) << text.toStdString();
    EXPECT_TRUE(text.contains("<Level1 Type=\"д\" Value=\"12\"/>"));
    EXPECT_TRUE(text.contains("<Other>иное</Other>"));
    // A count of 15 ends at the note, part 14.
    text = listOf({{4, "Центральный"}, {8, "12 д"}, {14, "описание"}}, 15);
    СобратьАдресXML(text, true);
    EXPECT_FALSE(text.contains("<Other>")) << "a list of 15 parts has no \"Иное\"";
    EXPECT_TRUE(text.contains("<Note>описание</Note>"));
}

TEST(AddressConvert, XmlToListReadsWhatItCanAndKeepsPartsInPlace) {
    loadDefinitions();
    // The region part takes the text after "!", the district joins its name and type, and the
    // note's apostrophe becomes a double quote so it cannot split the list.
    QString xml = "<Address><OKTMO>45380000</OKTMO><Region>77!Москва</Region><District Name=\"Центральный\" "
                  "Type=\"р-н\"/><Note>Д'Артаньяна</Note><Other>иное</Other></Address>";
    СобратьАдресXML(xml, false);
    QStringList parts = xml.split('\'');
    ASSERT_EQ(parts.size(), 16);
    EXPECT_EQ(parts[3], "Москва");
    EXPECT_EQ(parts[4], "Центральный р-н");
    EXPECT_EQ(parts[14], "Д\"Артаньяна");
    EXPECT_EQ(parts[15], "иное");
    EXPECT_FALSE(xml.contains("45380000")) << "the version-02 list has no OKTMO";

    // Prefixed elements are not matched by this conversion, so every part stays empty.
    QString prefixed = "<Address><adrInp2:Street Name=\"Тверская\" Type=\"ул\"/></Address>";
    СобратьАдресXML(prefixed, false);
    EXPECT_EQ(prefixed, QString(15, '\''));
    // A leading XML declaration is accepted, and a note whose text is a prefix name is read as
    // plain text.
    QString declared = "<?xml version=\"1.0\"?><Address><Note>adrInp2</Note></Address>";
    СобратьАдресXML(declared, false);
    EXPECT_EQ(declared.split('\'')[14], "adrInp2");
}

TEST(AddressConvert, ListsSurviveTheRoundTrip) {
    loadDefinitions();
    ЗаполнитьТипыАдресныхЭлементов();
    const QString list = listOf({{0, "7700000000000"},
                                 {1, "45286575000"},
                                 {2, "101000"},
                                 {3, "Москва г"},
                                 {4, "Центральный р-н"},
                                 {5, "Зеленоград г"},
                                 {6, "Малино д"},
                                 {7, "Тверская ул"},
                                 {8, "12 д"},
                                 {9, "2 корп"},
                                 {10, "5 кв"},
                                 {11, "3 строен"},
                                 {12, "Северный р-н"},
                                 {13, "Заречный с/с"},
                                 {14, "описание"},
                                 {15, "иное"}});
    // List to XML and back gives the same 16 parts when every value already ends in its type.
    QString text = list;
    СобратьАдресXML(text, true);
    СобратьАдресXML(text, false);
    EXPECT_EQ(text, list);
}

namespace {

// An older Location with every child present and empty, in the order АдресВXML fills them; the
// house levels and the flat already carry types.
const char* const kLegacy =
    "<Object><Location><Code_OKATO/><Code_KLADR/><Postal_Code/><Region/><District Name=\"\" Type=\"\"/>"
    "<City Name=\"\" Type=\"\"/><Urban_District Name=\"\" Type=\"\"/><Soviet_Village Name=\"\" Type=\"\"/>"
    "<Locality Name=\"\" Type=\"\"/><Street Name=\"\" Type=\"\"/><Level1 Type=\"д\" Value=\"\"/>"
    "<Level2 Type=\"корп\" Value=\"\"/><Level3 Type=\"строен\" Value=\"\"/><Apartment Type=\"кв\" "
    "Value=\"\"/>"
    "<Other/><Note/><Name_consolidation/></Location></Object>";

// Prints the node without indentation or declaration, so a whole subtree compares as one string.
std::string raw(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

// Seventeen parts mixing the cases the writer must handle: a padded region, full type names, names
// with no type, a bare house number, "-" and a date-like note. The count trims parts from the end.
QStringList fullParts(int count) {
    QStringList parts = {"7700000000000",
                         "45286575000",
                         "101000",
                         " Москва г ",
                         "Центральный Район",
                         "Зеленоград",
                         "",
                         "Тверская Улица",
                         "12",
                         "",
                         "5 пом",
                         "-",
                         "",
                         "",
                         "01.02.2003",
                         "иное",
                         "СНТ Ромашка"};
    return parts.mid(0, count);
}

} // namespace

TEST(AddressConvert, ListIntoTheChildrenOfAnOlderLocation) {
    loadDefinitions();
    ЗаполнитьТипыАдресныхЭлементов();
    // What every count shares: the region becomes its code, full type names are abbreviated,
    // missing types get the level's default, and the children whose parts are empty or "-" are
    // removed.
    const std::string head =
        "<Location><Code_OKATO>45286575000</Code_OKATO><Code_KLADR>7700000000000</Code_KLADR>"
        "<Postal_Code>101000</Postal_Code><Region>77</Region>"
        "<District Name=\"Центральный\" Type=\"р-н\"/><City Name=\"Зеленоград\" Type=\"г\"/>"
        "<Street Name=\"Тверская\" Type=\"ул\"/><Level1 Type=\"д\" Value=\"12\"/>"
        "<Apartment Type=\"пом\" Value=\"5\"/>";
    const struct {
        int count;
        std::string tail;
    } cases[] = {
        // The description stays as written although it reads as a date.
        {17,
         "<Other>иное</Other><Note>01.02.2003</Note><Name_consolidation>СНТ Ромашка</Name_consolidation>"},
        {16, "<Other>иное</Other><Note>01.02.2003</Note>"},
        {15, "<Note>01.02.2003</Note>"},
    };
    // Each case parses the template anew, since АдресВXML changes the document.
    for (const auto& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(kLegacy));
        pugi::xml_node location = doc.child("Object").child("Location");
        EXPECT_TRUE(АдресВXML(location, fullParts(c.count), true));
        // The list's length decides the tail: Other needs 16 parts and Name_consolidation needs
        // 17.
        EXPECT_EQ(raw(location), head + c.tail + "</Location>") << c.count;
    }
}

TEST(AddressConvert, ShortOrEmptyListsIntoAnOlderLocation) {
    loadDefinitions();
    ЗаполнитьТипыАдресныхЭлементов();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(kLegacy));
    pugi::xml_node location = doc.child("Object").child("Location");
    // With all parts empty, every child goes except the region, which is written as 99.
    EXPECT_TRUE(АдресВXML(location, QStringList(17), true));
    EXPECT_EQ(raw(doc), "<Object><Location><Region>99</Region></Location></Object>");

    ASSERT_TRUE(doc.load_string(kLegacy));
    location = doc.child("Object").child("Location");
    // A list shorter than the layout is joined with commas into Other; the children before it are
    // removed, and Note and Name_consolidation are left empty.
    EXPECT_TRUE(АдресВXML(location, {"Москва", "Тверская, 12"}, true));
    EXPECT_EQ(raw(doc), "<Object><Location><Other>Москва,Тверская, 12</Other><Note/><Name_consolidation/>"
                        "</Location></Object>");

    // Fewer children than the layout: what exists is written.
    ASSERT_TRUE(doc.load_string("<Object><Location><Code_OKATO/><Code_KLADR/></Location></Object>"));
    location = doc.child("Object").child("Location");
    EXPECT_TRUE(АдресВXML(location, fullParts(16), false));
    EXPECT_EQ(raw(doc), "<Object><Location><Code_OKATO>45286575000</Code_OKATO><Code_KLADR>7700000000000"
                        "</Code_KLADR></Location></Object>");

    // Nothing left: the caller's element goes with its parent, or false.
    const char* bare = "<Root><Object><Location><a/><b/><c/></Location></Object></Root>";
    ASSERT_TRUE(doc.load_string(bare));
    location = doc.child("Root").child("Object").child("Location");
    // With false the function returns false and leaves the emptied Location in place.
    EXPECT_FALSE(АдресВXML(location, {"x"}, false));
    EXPECT_EQ(raw(doc), "<Root><Object><Location/></Object></Root>");
    ASSERT_TRUE(doc.load_string(bare));
    location = doc.child("Root").child("Object").child("Location");
    // With true it returns true and removes Location together with its parent Object.
    EXPECT_TRUE(АдресВXML(location, {"x"}, true));
    EXPECT_EQ(raw(doc), "<Root/>");
}

TEST(AddressConvert, ImportedAddressElementsGetTheCurrentNames) {
    pugi::xml_document doc;
    // Prefixed element and attribute names, a quote entity in an attribute and entities in the
    // note check that only names change.
    ASSERT_TRUE(doc.load_string(
        "<Object xmlns:adr=\"urn:a\"><adr:Address><adr:Code_OKATO>45286575000</adr:Code_OKATO>"
        "<Code_KLADR>7700000000000</Code_KLADR><Postal_Code>101000</Postal_Code><Region>77</Region>"
        "<adr:District adr:Name=\"Центральный\" Type=\"р&quot;н\"/><Urban_District Name=\"Северный\" "
        "Type=\"р-н\"/>"
        "<Other/><Note>a &amp; b &lt; Code_OKATO</Note></adr:Address></Object>"));
    // The prefixes are dropped and the older names become the current ones: Code_OKATO to OKATO,
    // Postal_Code to PostalCode, Urban_District to UrbanDistrict. The empty Other gets an open and
    // a close tag, and the note text is kept even where it spells an element name.
    const QString xml = АдресИзXML(doc.child("Object").first_child());
    EXPECT_EQ(xml,
              "<Address><OKATO>45286575000</OKATO><KLADR>7700000000000</KLADR><PostalCode>101000</PostalCode>"
              "<Region>77</Region><District Name=\"Центральный\" Type=\"р&quot;н\"/>"
              "<UrbanDistrict Name=\"Северный\" Type=\"р-н\"/><Other></Other>"
              "<Note>a &amp; b &lt; Code_OKATO</Note></Address>");
    pugi::xml_document back;
    // The result must parse again, so the entities stay escaped.
    EXPECT_TRUE(back.load_string(xml.toStdString().c_str()));
}

// A stored address whose note nests 200 000 levels: read by the window,
// turned into the list and written over, on a fixed stack.
TEST(AddressConvert, DeepAddressesAreReadAndWrittenOver) {
    loadDefinitions();
    ЗаполнитьТипыАдресныхЭлементов();
    // testsupport::nested wraps the note text in testsupport::kDeep pairs of <i> tags.
    const QByteArray deep = testsupport::nested("<i>", "примечание", "</i>", testsupport::kDeep);
    const QString stored =
        QString::fromUtf8("<Address><KLADR>7700000000000</KLADR><Note>" + deep + "</Note></Address>");
    bool chkRF = false;
    // The window's reader in mode 1 keeps the KLADR code and reduces the nested note to its text.
    const QStringList read = addressWindow::ПрочитатьАдресXML(stored, 1, chkRF).split(u'\'');
    EXPECT_EQ(read.value(0), "7700000000000");
    EXPECT_EQ(read.value(14), "примечание");
    QString list = stored;
    СобратьАдресXML(list, false);
    EXPECT_EQ(list.split(u'\'').value(14), "примечание");

    // The older location with a deep note: the parts of the list replace it.
    QByteArray legacy(kLegacy);
    // The template's empty note is swapped for the deep one before parsing.
    legacy.replace("<Note/>", "<Note>" + deep + "</Note>");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(legacy.constData(), size_t(legacy.size())));
    // An all-empty list removes the deep note along with the other empty children, leaving only
    // the region, as in the shallow case.
    EXPECT_TRUE(АдресВXML(doc.child("Object").child("Location"), QStringList(17), true));
    EXPECT_EQ(raw(doc), "<Object><Location><Region>99</Region></Location></Object>");
}
