// Readers of a technical-plan XML: kinds of object, engineer and customer, the
// customer's name, element texts and positions, coordinate-system names.
#include "content/PlanReaders.h"

#include "testsupport.h"

#include <gtest/gtest.h>

namespace {

// One case: a name for the trace, the XML text, the expected structure flag and the expected kinds
// and customer name, where an empty optional means the reader leaves that value unset.
struct GeneralCase {
    const char* name;
    const char* xml;
    bool structure;
    std::optional<QString> engineer, customer, customerName;
};

TEST(PlanReaders, GeneralDataGivesKindsAndTheCustomersName) {
    // The cases show the following: ordinates without R do not make a structure, a text node ahead
    // of Cadastral_Engineer leaves the engineer's kind unset, an unknown contractor child gives no
    // kind, and a person's name parts are joined by spaces even when the surname is absent.
    const GeneralCase cases[] = {
        {"nothing to read", "<STD_TP><Package/></STD_TP>", false, {}, {}, {}},
        {"own outline", "<STD_TP><Feature_Construction/></STD_TP>", true, {}, {}, {}},
        {"ordinates without R",
         "<STD_TP><Exist_Uncompleted_Construction><Entity_Spatial><Spatial_Element>"
         "<Spelement_Unit><Ordinate X=\"1\"/></Spelement_Unit></Spatial_Element></Entity_Spatial>"
         "</Exist_Uncompleted_Construction></STD_TP>",
         false,
         {},
         {},
         {}},
        {"engineer, organisation",
         "<STD_TP><Contractor><Cadastral_Engineer/></Contractor><Client><Organization/>"
         "</Client></STD_TP>",
         false,
         QStringLiteral("Физическое лицо"),
         QStringLiteral("Юридическое лицо"),
         {}},
        {"text before the engineer",
         "<STD_TP><Contractor>x<Cadastral_Engineer/></Contractor></STD_TP>",
         false,
         {},
         {},
         {}},
        {"other kinds",
         "<STD_TP><Contractor><Someone/></Contractor><Client><Governance/></Client></STD_TP>",
         false,
         {},
         QStringLiteral("Орган государственной власти, орган местного самоуправления"),
         {}},
        {"foreign",
         "<STD_TP><Client><Foreign_Organization/></Client></STD_TP>",
         false,
         {},
         QStringLiteral("Иностранное юридическое лицо"),
         {}},
        {"surname alone",
         "<STD_TP><Client><Person><FIO><Surname>Петров</Surname></FIO></Person></Client></STD_TP>",
         false,
         {},
         QStringLiteral("Физическое лицо"),
         QStringLiteral("Петров")},
        {"no surname",
         "<STD_TP><Client><Person><FIO><First>Иван</First><Patronymic>Ильич</Patronymic></FIO></Person>"
         "</Client></STD_TP>",
         false,
         {},
         QStringLiteral("Физическое лицо"),
         QStringLiteral("Иван Ильич")},
        {"empty client", "<STD_TP><Client/></STD_TP>", false, {}, {}, {}},
    };
    for (const GeneralCase& c : cases) {
        SCOPED_TRACE(c.name);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.xml));
        // The reader is given the root's first child, not the root itself.
        const ОбщиеСведенияXML data = ПрочитатьОбщиеСведенияXML(doc.document_element().first_child());
        EXPECT_EQ(data.сооружение, c.structure);
        EXPECT_EQ(data.КИТип, c.engineer);
        EXPECT_EQ(data.ЗакТип, c.customer);
        EXPECT_EQ(data.ЗакНаим, c.customerName);
    }
}

class PlanFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const QByteArray path =
            testsupport::fixture(QStringLiteral("content/plan_general.xml")).toLocal8Bit();
        // Comments are kept as nodes, so the position test below has a comment standing among the
        // Row siblings.
        ASSERT_TRUE(doc.load_file(path.constData(), pugi::parse_default | pugi::parse_comments));
    }
    // Returns the first node that matches the XPath, or a null node when nothing matches.
    pugi::xml_node node(const char* xpath) const { return doc.select_node(xpath).node(); }
    pugi::xml_document doc;
};

TEST_F(PlanFileTest, ThePlanNamesAnOrganisationAndAPersonWithoutFirstName) {
    // Here the reader is given the Rows element, and the expected kinds and name come from the
    // fixture file.
    const ОбщиеСведенияXML data = ПрочитатьОбщиеСведенияXML(node("//Rows"));
    EXPECT_TRUE(data.сооружение);
    EXPECT_EQ(data.КИТип, QStringLiteral("Юридическое лицо"));
    EXPECT_EQ(data.ЗакТип, QStringLiteral("Физическое лицо"));
    EXPECT_EQ(data.ЗакНаим, QStringLiteral("Петров Ильич"));
}

TEST_F(PlanFileTest, ElementTextsByXPath) {
    const pugi::xml_node root = doc.document_element();
    // The index counts from zero among the matches, so 2 picks the third Row, whose text is "3d".
    EXPECT_EQ(ТекстУзлаXML(root, QStringLiteral("//Rows/Row"), 2), QStringLiteral("3d"));
    EXPECT_EQ(ТекстУзлаXML(root, QStringLiteral("Contractor/Cadastral_Organization/Name"), 0),
              QStringLiteral("ООО \"Кадастр\""));
    // An attribute, a text node, a malformed expression and a number-valued expression each give
    // an empty string rather than failing.
    for (const char* xpath : {"//Ordinate/@R", "//Rows/Row/text()", "//[", "count(//Row)"})
        EXPECT_EQ(ТекстУзлаXML(root, QString::fromUtf8(xpath), 0), QString()) << xpath;
    // There are three Rows, at indexes 0 to 2, so index 3 is past the end; it gives empty, as do a
    // negative index and a null root.
    EXPECT_EQ(ТекстУзлаXML(root, QStringLiteral("//Rows/Row"), 3), QString());
    EXPECT_EQ(ТекстУзлаXML(root, QStringLiteral("//Rows/Row"), -1), QString());
    EXPECT_EQ(ТекстУзлаXML(pugi::xml_node(), QStringLiteral("//Row"), 0), QString());
}

TEST_F(PlanFileTest, PositionsAmongLikeNamedSiblings) {
    const QString row = QStringLiteral("Row");
    // Only siblings with the given name are counted, and positions start at 1.
    EXPECT_EQ(НомерУзлаXML(row, node("//Rows/Row[3]")), 3); // a comment and another element stand between
    // Deep gives 3 when counted by Row and 1 when counted by Inner, so the name argument, not the
    // node's own name, decides what is counted.
    EXPECT_EQ(НомерУзлаXML(row, node("//Deep")), 3);
    EXPECT_EQ(НомерУзлаXML(row, node("//Rows/Row[2]")), 2);
    // A text node inside the third Row also gives 3.
    EXPECT_EQ(НомерУзлаXML(row, node("//Rows/Row[3]/text()")), 3);
    // An element that matches no Row, and a null node, both give 1.
    EXPECT_EQ(НомерУзлаXML(row, node("//Other")), 1);
    EXPECT_EQ(НомерУзлаXML(row, pugi::xml_node()), 1);
    EXPECT_EQ(НомерУзлаXML(QStringLiteral("Inner"), node("//Deep")), 1);
}

TEST(PlanReaders, CoordinateSystemNamesByCode) {
    // Each row holds the name in column 1 and the code in its last column; codes 50.2 repeat.
    const QList<QStringList> rows = {
        {"1", "МСК-50 зона 1", "x", "50.1"},
        {"2", "МСК-50 зона 2", "y", "50.2"},
        {"3", "Местная", "z", "50.2"},
    };
    // Rows 2 and 3 both have code 50.2, and the first of them supplies the name.
    EXPECT_EQ(НазваниеСистемыКоординат(rows, 4, QStringLiteral("50.2")), QStringLiteral("МСК-50 зона 2"));
    EXPECT_EQ(НазваниеСистемыКоординат(rows, 4, QStringLiteral("50.3")), std::nullopt);
    EXPECT_EQ(НазваниеСистемыКоординат(rows, 4, QString()), std::nullopt);
    // With a column count of 2 the compared column is the names column, so the code "50.1" is not
    // found.
    EXPECT_EQ(НазваниеСистемыКоординат(rows, 2, QStringLiteral("50.1")), std::nullopt);
    // The last column is compared exactly, letter case included.
    EXPECT_EQ(НазваниеСистемыКоординат({{"1", "A", "КОД"}}, 3, QStringLiteral("код")), std::nullopt);
}

} // namespace
