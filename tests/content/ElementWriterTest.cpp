/*
 * Tests EditNode, which writes a value into an XML element's text or a named attribute. It can
 * first copy the element before it or at the end of its parent, and turns dotted dates into ISO
 * form. Tests also cover ДатаИзТекста, which reads the dates. Each test loads a pugixml document,
 * edits one node, and compares the raw print of the whole document.
 */
#include "content/ElementWriter.h"
#include "testsupport.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// Element a has an attribute and mixed content, text and the child b. Text writes therefore show
// whether children are dropped.
const char* const kSample = "<r><a Name=\"old\">text<b/></a><c/></r>";

// Prints without indentation or declaration, so whole documents compare as single-line strings.
std::string raw(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

// Empty attr means the element text is written. bAll decides whether empty and dash values are
// written or skipped.
struct WriteCase {
    const char* txt;
    const char* attr;
    bool bAll;
    const char* expected; // the whole document afterwards
};

TEST(EditNode, WritesTextsAttributesAndEmptyValues) {
    // Traced: a text write replaces all content, including b. Without bAll, empty or dash leaves
    // the text untouched but removes the attribute. With bAll they are written as given. An
    // invalid attribute name changes nothing, and pugixml escapes the ampersand.
    const WriteCase cases[] = {
        {"new", "", false, "<r><a Name=\"old\">new</a><c/></r>"},
        {"", "", false, "<r><a Name=\"old\">text<b/></a><c/></r>"},
        {"-", "", false, "<r><a Name=\"old\">text<b/></a><c/></r>"},
        {"", "", true, "<r><a Name=\"old\"/><c/></r>"},
        {"-", "", true, "<r><a Name=\"old\">-</a><c/></r>"},
        {"x & y", "", false, "<r><a Name=\"old\">x &amp; y</a><c/></r>"},
        {"Иванов", "Name", false, "<r><a Name=\"Иванов\">text<b/></a><c/></r>"},
        {"", "Name", false, "<r><a>text<b/></a><c/></r>"},
        {"-", "Name", false, "<r><a>text<b/></a><c/></r>"},
        {"", "Name", true, "<r><a Name=\"\">text<b/></a><c/></r>"},
        {"-", "Name", true, "<r><a Name=\"-\">text<b/></a><c/></r>"},
        {"", "Type", false, "<r><a Name=\"old\">text<b/></a><c/></r>"},
        {"д", "Type", false, "<r><a Name=\"old\" Type=\"д\">text<b/></a><c/></r>"},
        {"v", "1bad name", false, "<r><a Name=\"old\">text<b/></a><c/></r>"},
        // Dates: only a 10-character text that reads as a date, and only in a text.
        {"01.02.2003", "", false, "<r><a Name=\"old\">2003-02-01</a><c/></r>"},
        {"01/02/2003", "", false, "<r><a Name=\"old\">2003-02-01</a><c/></r>"},
        {"01 02 2003", "", false, "<r><a Name=\"old\">2003-02-01</a><c/></r>"},
        {"2003-02-01", "", false, "<r><a Name=\"old\">2003-02-01</a><c/></r>"},
        {"1.2.2003", "", false, "<r><a Name=\"old\">1.2.2003</a><c/></r>"},
        {"01.02.2003 г", "", false, "<r><a Name=\"old\">01.02.2003 г</a><c/></r>"},
        {"31.02.2003", "", false, "<r><a Name=\"old\">31.02.2003</a><c/></r>"},
        {"ул Мира 12", "", false, "<r><a Name=\"old\">ул Мира 12</a><c/></r>"},
        {"01.02-2003", "", false, "<r><a Name=\"old\">01.02-2003</a><c/></r>"},
        {"01.02.2003", "Name", false, "<r><a Name=\"01.02.2003\">text<b/></a><c/></r>"},
    };
    // Each case gets a fresh document, so earlier writes never carry over.
    for (const WriteCase& c : cases) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(kSample));
        pugi::xml_node a = doc.child("r").child("a");
        EditNode(a, QString::fromUtf8(c.txt), false, QString::fromUtf8(c.attr), false, c.bAll);
        EXPECT_EQ(raw(doc.document_element()), c.expected) << c.txt << " / " << c.attr;
    }
}

TEST(EditNode, ADeepElementIsWrittenOver) {
    // The kDeep levels of nested a are all replaced by the single text.
    const QByteArray xml = "<r>" + testsupport::nested("<a>", "x", "</a>", testsupport::kDeep) + "</r>";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(xml.constData(), size_t(xml.size())));
    pugi::xml_node a = doc.first_child().first_child();
    EditNode(a, QStringLiteral("new"), false, QString(), false, false);
    EXPECT_EQ(raw(doc), "<r><a>new</a></r>");
}

TEST(EditNode, DateRuleCanBeLeftOut) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(kSample));
    pugi::xml_node a = doc.child("r").child("a");
    // The seventh argument false turns the date rule off, so the text stays as typed.
    EditNode(a, "01.02.2003", false, QString(), false, false, false);
    EXPECT_STREQ(a.text().get(), "01.02.2003");
}

TEST(EditNode, CopiesBeforeOrAfterAndWritesTheCopy) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(kSample));
    pugi::xml_node a = doc.child("r").child("a");
    pugi::xml_node copy = a;
    // Second argument true makes a copy, and the fifth true puts it right before its source. The
    // variable is moved to the copy, which takes the value.
    EditNode(copy, "first", true, QString(), true, false);
    EXPECT_EQ(raw(doc.document_element()),
              "<r><a Name=\"old\">first</a><a Name=\"old\">text<b/></a><c/></r>");
    EXPECT_EQ(copy.next_sibling(), a) << "the caller's variable refers to the copy";

    pugi::xml_node last = a;
    // With the fifth argument false the copy goes to the end of the parent, after c, not right
    // after its source. The attribute write keeps the copied text and child.
    EditNode(last, "second", true, QStringLiteral("Name"), false, false);
    EXPECT_EQ(
        raw(doc.document_element()),
        "<r><a Name=\"old\">first</a><a Name=\"old\">text<b/></a><c/><a Name=\"second\">text<b/></a></r>");
    EXPECT_EQ(last, doc.child("r").last_child());

    // An empty value leaves the copy an exact copy of its source.
    pugi::xml_node plain = doc.child("r").child("c");
    EditNode(plain, "", true, QString(), false, false);
    EXPECT_EQ(raw(doc.document_element()), "<r><a Name=\"old\">first</a><a Name=\"old\">text<b/></a><c/><a "
                                           "Name=\"second\">text<b/></a><c/></r>");
}

TEST(EditNode, WithoutAPlaceForTheCopyWritesInPlaceAndMissingElementsAreLeft) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<r>old</r>"));
    pugi::xml_node root = doc.document_element();
    // The document element has no parent element to hold a copy, so it is written in place and the
    // variable is unchanged.
    EditNode(root, "new", true, QString(), true, false);
    EXPECT_EQ(raw(doc), "<r>new</r>");
    EXPECT_EQ(root, doc.document_element());

    pugi::xml_node none = doc.child("missing");
    // A null node is left null and the document is not touched.
    EditNode(none, "x", true, QStringLiteral("Name"), false, true);
    EXPECT_FALSE(none);
    EXPECT_EQ(raw(doc), "<r>new</r>");
}

TEST(EditNode, DatesReadWhateverTheLocale) {
    const struct {
        const char* text;
        const char* expected; // "" when not a date
    } cases[] = {
        {"01.02.2003", "2003-02-01"}, {"1.2.2003", "2003-02-01"},
        {"01,02,2003", "2003-02-01"}, {"01-02-2003", "2003-02-01"},
        {"2003-02-01", "2003-02-01"}, {"29.02.2004", "2004-02-29"},
        {"29.02.2003", ""},           {"01.02.03", ""},
        {"01.02/2003", ""},           {"2003.02.01", ""},
        {" 01.02.2003", ""},          {"", ""},
    };
    // ДатаИзТекста itself accepts one-digit days and months, as in 1.2.2003, so the 10-character
    // rule belongs to EditNode. It rejects impossible dates, two-digit years, mixed separators,
    // year-first dotted forms, leading spaces and empty text.
    for (const auto& c : cases) {
        const auto d = ДатаИзТекста(QString::fromUtf8(c.text));
        EXPECT_EQ(d ? d->toString("yyyy-MM-dd") : QString(), QString(c.expected)) << c.text;
    }
}

} // namespace
