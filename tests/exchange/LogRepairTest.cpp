// The repair of the exchange log's document-file entries and the tree of plans.
#include "exchange/LogRepair.h"
#include "exchange/Packages.h"
#include "testsupport.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// Parses the given XML into a fresh document. A parse failure is only recorded, and the case goes
// on to fail at its own comparison.
pugi::xml_document журнал(const char* xml) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml));
    return doc;
}

// Prints just the root element with format_raw, so there are no indents or newlines. Attributes
// come out in double quotes whatever quotes the input used, which is why the expected strings
// write \" where the input wrote '.
std::string текст(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.document_element().print(out, "", pugi::format_raw);
    return out.str();
}

// "key root text tag bold" of every node, one per line.
std::string узлы(const ДеревоПланов& t) {
    std::string s;
    // Each node becomes key, root and text joined by spaces, then "|" and the tag, then "|b" when
    // bold. For example, "0k file a.zvt|C:\Планы\a.zvt|b" is key 0k, root file, text a.zvt, the
    // full path as tag, in bold.
    for (const УзелПлана& n : t.nodes)
        s += (n.key + u' ' + n.root + u' ' + n.text + u'|' + n.tag +
              (n.bold ? QStringLiteral("|b") : QString()))
                 .toStdString() +
             "\n";
    return s;
}

} // namespace

TEST(LogRepair, EntriesAreRepairedFromLastToFirst) {
    struct Case {
        const char* name;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"empty", "<root/>", "<root/>"},
        {"no path, no children: removed", "<root><zvtfiles/></root>", "<root/>"},
        {"no path, with packages: a path of its own",
         "<root><zvtfiles><send><zip filezip='a.zip'/></send></zvtfiles></root>",
         "<root><zvtfiles path=\"Путь к файлу не указан или утерян\"><send><zip filezip=\"a.zip\"/></send>"
         "</zvtfiles></root>"},
        {"no children: an empty marker", "<root><zvtfiles path='a.zvt'/></root>",
         "<root><zvtfiles path=\"a.zvt\"><file/></zvtfiles></root>"},
        {"markers beside a sent package go",
         "<root><zvtfiles path='a.zvt'><file/><send><zip "
         "filezip='a.zip'/></send><file>b.zip</file></zvtfiles>"
         "</root>",
         "<root><zvtfiles path=\"a.zvt\"><send><zip filezip=\"a.zip\"/></send></zvtfiles></root>"},
        {"an empty send alone becomes a marker", "<root><zvtfiles path='a.zvt'><send/></zvtfiles></root>",
         "<root><zvtfiles path=\"a.zvt\"><file/></zvtfiles></root>"},
        {"empty send and plan: one marker", "<root><zvtfiles path='a.zvt'><send/><plan/></zvtfiles></root>",
         "<root><zvtfiles path=\"a.zvt\"><file/></zvtfiles></root>"},
        {"an empty send beside a plan with packages",
         "<root><zvtfiles path='a.zvt'><send/><plan><zip filezip='p.zip'/></plan></zvtfiles></root>",
         "<root><zvtfiles path=\"a.zvt\"><plan><zip filezip=\"p.zip\"/></plan></zvtfiles></root>"},
        {"unknown children are kept", "<root><zvtfiles path='a.zvt'><x>1</x></zvtfiles></root>",
         "<root><zvtfiles path=\"a.zvt\"><x>1</x></zvtfiles></root>"},
    };
    // A fresh document per case, so no case sees another's repair.
    for (const Case& c : cases) {
        pugi::xml_document doc = журнал(c.before);
        ПочинитьЖурнал(doc.document_element());
        EXPECT_EQ(текст(doc), c.after) << c.name;
    }
}

TEST(LogRepair, PlansAreListedUnderTheirRootsWithCounts) {
    pugi::xml_document doc =
        журнал("<root>"
               "<zvtfiles/>"                                                  // removed
               "<zvtfiles path='C:\\Планы\\a.zvt' new='1'><file/></zvtfiles>" // 0k
               "<zvtfiles><send><zip filezip='x.zip'/></send></zvtfiles>"     // 1k
               "<group><zvtfiles path='/home/u/b.zvt' new='1'>"               // 2k
               "<send><zip filezip='b1.zip'/></send><send><zip filezip='b2.zip'/></send>"
               "</zvtfiles></group>"
               "<zvtfiles path='/home/u/c.zvt'><plan><zip filezip='c.zip'/></plan></zvtfiles>"
               "<zvtfiles path='/home/u/d.zvt'><file>d.zip</file><file/></zvtfiles>"
               "</root>");
    // The repair must run before listing: numbering is done on what stays. With the first
    // pathless, childless entry gone, a.zvt becomes 0k.
    ПочинитьЖурнал(doc.document_element());
    // An empty path to find selects nothing. Entries under <group> are still listed, since a plain
    // element is not a package.
    const ДеревоПланов t = ПланыЖурнала(doc.document_element(), QString());
    // The removed first entry shifts the numbers of all after it; an entry with
    // packages only planned gets no node (3k); "\" separates folders too.
    EXPECT_EQ(узлы(t), "0k file a.zvt|C:\\Планы\\a.zvt|b\n"
                       "1k send Путь к файлу не указан или утерян|Путь к файлу не указан или утерян\n"
                       "2k send b.zvt|/home/u/b.zvt|b\n"
                       "4k file d.zvt|/home/u/d.zvt\n");
    // Every marker and every sent package counts; new only for sent ones.
    EXPECT_EQ(ТекстКорняФайлов(t.counts), QStringLiteral("Технические планы (3)"));
    // The file root's 3 is a.zvt's one marker plus d.zvt's two. The sent root's 3 is x.zip, b1.zip
    // and b2.zip. Its 2 matches b.zvt, a new entry holding two sent packages; a.zvt is new too but
    // holds only a marker.
    EXPECT_EQ(ТекстКорняОтправленных(t.counts), QStringLiteral("Отправленные (2 / 3)"));
    EXPECT_EQ(СчитатьПланы(doc.document_element()).fresh, 2);

    // An empty log gives no nodes, and both roots still show their counts as zero.
    pugi::xml_document empty = журнал("<root/>");
    const ДеревоПланов none = ПланыЖурнала(empty.document_element(), QString());
    EXPECT_TRUE(none.nodes.empty());
    EXPECT_EQ(ТекстКорняФайлов(none.counts), QStringLiteral("Технические планы (0)"));
    EXPECT_EQ(ТекстКорняОтправленных(none.counts), QStringLiteral("Отправленные (0 / 0)"));
}

// An entry that a damaged or hand-made log nests in another entry's package is
// part of that entry's content: it gets no node of its own, and every node is
// found again by its number after the repair and after the packages of every
// entry were listed (which drops a package without a file, and what it holds).
TEST(LogRepair, AnEntryNestedInAnotherIsNeitherListedNorCounted) {
    // b.zvt sits inside a package of a.zvt and d.zvt inside a file marker of c.zvt. e.zvt sits
    // under a plain <g>, so it alone of the three is listed.
    pugi::xml_document doc =
        журнал("<root>"
               "<zvtfiles path='a.zvt'><send><zip>"
               "<zvtfiles path='b.zvt'><send><zip filezip='b.zip'/></send></zvtfiles>"
               "</zip><zip filezip='a.zip'/></send></zvtfiles>"
               "<zvtfiles path='c.zvt'><file><zvtfiles path='d.zvt'><file/></zvtfiles></file>"
               "<send><zip filezip='c.zip'/></send></zvtfiles>"
               "<g><zvtfiles path='e.zvt'><file/></zvtfiles></g>"
               "</root>");
    const pugi::xml_node root = doc.document_element();
    ПочинитьЖурнал(root);
    const ДеревоПланов t = ПланыЖурнала(root, QString());
    EXPECT_EQ(узлы(t), "0k send a.zvt|a.zvt\n"
                       "1k send c.zvt|c.zvt\n"
                       "2k file e.zvt|e.zvt\n");
    // The entries reachable by number are exactly the listed ones, so the nested b.zvt and d.zvt
    // take no numbers.
    EXPECT_EQ(ЭлементыФайлов(root).size(), t.nodes.size());
    // Listing packages edits the log by dropping the fileless zip that holds b.zvt. The second
    // pass checks that every key still reaches the same entry and its packages after those edits.
    for (int pass = 0; pass < 2; ++pass)
        for (const УзелПлана& node : t.nodes) {
            const pugi::xml_node entry = ЭлементФайлов(root, *НомерПлана(node.key));
            ASSERT_TRUE(entry) << node.key.toStdString();
            EXPECT_EQ(QString::fromUtf8(entry.attribute("path").value()), node.tag) << node.key.toStdString();
            const ПакетыПлана packages = ПакетыЗаписи(entry, node.key, QString());
            for (const ЗаписьПакета& p : packages.entries)
                EXPECT_TRUE(ЭлементПакета(entry, p)) << p.key.toStdString();
        }
    // With three listed entries there is no number 3, even though the document holds five zvtfiles
    // elements.
    EXPECT_FALSE(ЭлементФайлов(root, 3));
}

TEST(LogRepair, FindSelectsTheLastEntryOfThePathWhateverItsCase) {
    pugi::xml_document doc =
        журнал("<root><zvtfiles path='/P/Plan.zvt'><file/></zvtfiles>"
               "<zvtfiles path='/p/other.zvt'><file/></zvtfiles>"
               "<zvtfiles path='/P/PLAN.zvt'><send><zip filezip='z'/></send></zvtfiles>"
               "<zvtfiles path='/p/planned.zvt'><plan><zip filezip='z'/></plan></zvtfiles>"
               "</root>");
    // The path is compared without regard to case and the last match wins. '/P/Plan.zvt' (0k) and
    // '/P/PLAN.zvt' (2k) both match '/p/plan.ZVT', and 2k is chosen.
    EXPECT_EQ(ПланыЖурнала(doc.document_element(), QStringLiteral("/p/plan.ZVT")).selectKey,
              QStringLiteral("2k"));
    // No matching entry and no path both leave the selection empty.
    EXPECT_EQ(ПланыЖурнала(doc.document_element(), QStringLiteral("/p/none.zvt")).selectKey, QString());
    EXPECT_EQ(ПланыЖурнала(doc.document_element(), QString()).selectKey, QString());
}

TEST(LogRepair, PlanKeys) {
    // КлючПлана and НомерПлана round-trip a number. Any key that is not digits followed directly
    // by "k" reads as no number: no digits, a sign, no "k", a space, a prefix or trailing text.
    EXPECT_EQ(НомерПлана(КлючПлана(12)), 12);
    for (const char* bad : {"file", "send", "k", "-1k", "3", "3 k", "x3k", "3k send 0"})
        EXPECT_FALSE(НомерПлана(QString::fromUtf8(bad))) << bad;
}

TEST(LogRepair, ADeepLogIsWalkedOnAFixedStack) {
    const QByteArray xml =
        "<root>" + testsupport::nested("<x>", "<zvtfiles path='deep.zvt'/>", "</x>", testsupport::kDeep) +
        "</root>";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(xml.constData(), size_t(xml.size())));
    ПочинитьЖурнал(doc.document_element());
    const ДеревоПланов t = ПланыЖурнала(doc.document_element(), QStringLiteral("deep.zvt"));
    ASSERT_EQ(t.nodes.size(), 1u);
    EXPECT_EQ(t.selectKey, QStringLiteral("0k"));
    // The repair gave the deep childless entry an empty file marker, as in the "no children" case.
    EXPECT_EQ(ЭлементФайлов(doc.document_element(), 0).first_child().name(), std::string("file"));
}
