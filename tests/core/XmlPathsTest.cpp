#include "core/XmlPaths.h"
#include "core/XmlFragment.h"
#include "exchange/ExchangeLog.h"
#include "exchange/LogFile.h"
#include "testsupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

namespace {

// Two Street elements under different Address elements, prefixed names, a nested
// chain of same-named elements and attributes on the document element itself.
const char* const kPlan = R"(<Root Name="Корень">
  <Address Code="1"><City Name="Москва"/><Street Name="Тверская">1</Street></Address>
  <Other><Address><Street Name="Арбат">2</Street></Address></Other>
  <Agent_Holder xmlns:GKN1="GKN1"><GKN1:Agent GKN1:Kind="физ">Иванов</GKN1:Agent></Agent_Holder>
  <Item id="outer"><Item id="a"><Item id="b"/></Item></Item>
  <Note>раз<b>два</b><![CDATA[три]]></Note>
</Root>)";

class XmlPaths : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(doc.load_string(kPlan)); }
    pugi::xml_node root() const { return doc.document_element(); }
    // What a found node is, in one text: its name and its id or Name, "-" for nothing.
    static std::string id(pugi::xml_node node) {
        if (!node) return "-";
        std::string s = node.name();
        if (auto a = node.attribute("id"))
            s += std::string("#") + a.value();
        else if (auto b = node.attribute("Name"))
            s += std::string("#") + b.value();
        return s;
    }
    pugi::xml_document doc;
};

TEST_F(XmlPaths, ShortSearchLooksAtLastTwoStepsAndLocalNames) {
    struct Case {
        const char* path;
        int n;
        std::string expected;
    };
    const Case cases[] = {
        {"Address/Street", 0, "Street#Тверская"},
        {"Address/Street", 1, "Street#Арбат"},
        {"Address/Street", 2, "-"},
        // Only the last two steps count, whatever stands above them.
        {"Root/Other/Address/Street", 0, "Street#Тверская"},
        {"Nowhere/Address/Street", 1, "Street#Арбат"},
        // Prefixes: the local name matches, a step written with its prefix never does.
        {"Agent_Holder/Agent", 0, "GKN1:Agent"},
        {"Agent_Holder/GKN1:Agent", 0, "-"},
        // A match's subtree is skipped, so Item b inside Item a is not found.
        {"Item/Item", 0, "Item#a"},
        {"Item/Item", 1, "-"},
        // A one-step path finds the document element only.
        {"Root", 0, "Root#Корень"},
        {"Root", 1, "-"},
        {"Street", 0, "-"},
        // Attribute paths give the element that carries the attribute, by local names.
        {"Street/@Name", 1, "Street#Арбат"},
        {"Up/Street/@Name", 0, "Street#Тверская"},
        {"Agent/@Kind", 0, "GKN1:Agent"},
        {"@Name", 0, "-"},
        {"Street/@Missing", 0, "-"},
        {"", 0, "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(id(НайтиУзелXML(root(), QString::fromUtf8(c.path), c.n)), c.expected)
            << c.path << " n=" << c.n;
}

TEST_F(XmlPaths, FullSearchNeedsTheWholePathWithPrefixes) {
    struct Case {
        const char* path;
        int n;
        std::string expected;
    };
    const Case cases[] = {
        {"Root/Address/Street", 0, "Street#Тверская"},
        {"Root/Address/Street", 1, "-"},
        {"Root/Other/Address/Street", 0, "Street#Арбат"},
        {"Nowhere/Address/Street", 0, "-"},
        {"Address/Street", 0, "-"},
        {"Root/Agent_Holder/GKN1:Agent", 0, "GKN1:Agent"},
        {"Root/Agent_Holder/Agent", 0, "-"},
        // Exact paths reach into the subtree of a same-named match.
        {"Root/Item/Item", 0, "Item#a"},
        {"Root/Item/Item/Item", 0, "Item#b"},
        {"Root", 0, "Root#Корень"},
        {"Root/Address/City/@Name", 0, "City#Москва"},
        {"Root/Agent_Holder/GKN1:Agent/@GKN1:Kind", 0, "GKN1:Agent"},
        {"Root/Agent_Holder/GKN1:Agent/@Kind", 0, "-"},
        {"Root/Address/@Name", 0, "-"},
        {"@Name", 0, "-"},
        {"", 0, "-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(id(НайтиУзелПоПолномуПути(root(), QString::fromUtf8(c.path), c.n)), c.expected)
            << c.path << " n=" << c.n;
}

TEST_F(XmlPaths, SearchesStartBelowTheirStartAndCountFromZeroEachTime) {
    const pugi::xml_node other = root().child("Other");
    EXPECT_EQ(id(НайтиУзелXML(other, QStringLiteral("Address/Street"), 0)), "Street#Арбат");
    EXPECT_EQ(id(НайтиУзелПоПолномуПути(other, QStringLiteral("Root/Other/Address/Street"), 0)),
              "Street#Арбат");

    // A search that finds nothing leaves the number of matches it met; the next one starts afresh.
    EXPECT_FALSE(НайтиУзелXML(root(), QStringLiteral("Address/Street"), 5));
    EXPECT_EQ(СчетчикУзлов, 2);
    EXPECT_EQ(id(НайтиУзелXML(root(), QStringLiteral("Address/Street"), 0)), "Street#Тверская");

    EXPECT_FALSE(НайтиУзелXML(pugi::xml_node(), QStringLiteral("Address/Street"), 0));
    EXPECT_FALSE(НайтиУзелПоПолномуПути(pugi::xml_node(), QStringLiteral("Root"), 0));
}

TEST_F(XmlPaths, ValueByPath) {
    struct Case {
        const char* path;
        int n;
        const char* expected;
    };
    const Case cases[] = {
        {"Address/City/@Name", 0, "Москва"},
        {"Address/Street/@Name", 1, "Арбат"},
        // No such element: the start element's attribute of the same name is not read.
        {"Address/Town/@Name", 0, ""},
        {"Address/Street/@Name", 2, ""},
        // No element part at all: the start element's own attribute.
        {"@Name", 0, "Корень"},
        {"@Missing", 0, ""},
        {"Address/City/@Missing", 0, ""},
        {"Agent_Holder/Agent/@GKN1:Kind", 0, "физ"},
        {"Agent_Holder/Agent/@Kind", 0, ""},
        {"Address/Street", 1, "2"},
        {"Address/Street", 2, ""},
        {"Agent_Holder/Agent", 0, "Иванов"},
        // The text of an element is all its character data, CDATA included.
        {"Root/Note", 0, "раздватри"},
        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ЗначениеПоПути(root(), QString::fromUtf8(c.path), c.n).toStdString(), c.expected)
            << c.path << " n=" << c.n;
    EXPECT_EQ(ЗначениеПоПути(pugi::xml_node(), QStringLiteral("@Name"), 0), QString());
}

TEST_F(XmlPaths, NodePathAndAttributes) {
    EXPECT_EQ(ПутьУзлаXML(root()), QStringLiteral("Root"));
    EXPECT_EQ(ПутьУзлаXML(НайтиУзелXML(root(), QStringLiteral("Address/Street"), 1)),
              QStringLiteral("Root/Other/Address/Street"));
    EXPECT_EQ(ПутьУзлаXML(НайтиУзелXML(root(), QStringLiteral("Agent_Holder/Agent"), 0)),
              QStringLiteral("Root/Agent_Holder/GKN1:Agent"));
    EXPECT_EQ(ПутьУзлаXML(pugi::xml_node()), QString());
    EXPECT_EQ(ПутьУзлаXML(root().child("Note").first_child()), QString()) << "a text node has no path";

    // An element built on its own, before it is placed into a plan, is the top of its own path.
    pugi::xml_document scratch;
    pugi::xml_node built = scratch.append_child("GKN1:Agent");
    built.append_child("Name");
    EXPECT_EQ(ПутьУзлаXML(built), QStringLiteral("GKN1:Agent"));
    EXPECT_EQ(ПутьУзлаXML(built.first_child()), QStringLiteral("GKN1:Agent/Name"));

    EXPECT_TRUE(ЕстьАтрибуты(root()));
    EXPECT_FALSE(ЕстьАтрибуты(root().child("Other")));
    EXPECT_FALSE(ЕстьАтрибуты(pugi::xml_node()));
}

TEST(XmlPathDepth, TwoThousandAncestorsGiveNoPath) {
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("e");
    for (int ancestors = 1; ancestors <= 2000; ++ancestors) {
        node = node.append_child("e");
        if (ancestors == 1999) {
            const QString path = ПутьУзлаXML(node);
            EXPECT_EQ(path.size(), 2000 * 2 - 1);
        }
    }
    EXPECT_EQ(ПутьУзлаXML(node), QString());
}

// A value nested 200 000 levels: every search, text and removal walks it on a
// fixed stack and in time linear in its size.
TEST(XmlPathDepth, DeepTreesAreWalkedWhole) {
    using testsupport::kDeep;
    const QByteArray xml = testsupport::nested("<a>", "<b n='1'>x</b>тест", "</a>", kDeep);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(xml.constData(), size_t(xml.size())));
    const pugi::xml_node root = doc.document_element();
    EXPECT_EQ(ТекстЭлемента(root), "xтест");
    EXPECT_EQ(ГлубинаXML(doc), kDeep + 1);
    EXPECT_EQ(ТекстXML(root).toUtf8(), QByteArray(xml).replace('\'', '"'));

    EXPECT_STREQ(НайтиУзелXML(root, QStringLiteral("a/b"), 0).name(), "b");
    EXPECT_FALSE(НайтиУзелXML(root, QStringLiteral("a/b"), 1));
    EXPECT_FALSE(НайтиУзелXML(root, QStringLiteral("a/c"), 0)) << "searched to the bottom";
    EXPECT_EQ(ЗначениеПоПути(root, QStringLiteral("a/b/@n"), 0), "1");
    EXPECT_EQ(ЗначениеПоПути(root, QStringLiteral("a/b"), 0), "x");
    EXPECT_EQ(НайтиУзелПоПолномуПути(root, QStringLiteral("a"), 0), root);
    EXPECT_FALSE(НайтиУзелПоПолномуПути(root, QStringLiteral("a"), 1)) << "only the root has the path a";
    EXPECT_FALSE(НайтиУзелПоПолномуПути(root, QStringLiteral("a/a/b"), 0));
    EXPECT_FALSE(НайтиУзелПоПолномуПути(root, QStringLiteral("a/a/@n"), 0));
    EXPECT_STREQ(НайтиУзелЖурнала(root, QStringLiteral("a/b"), 0).name(), "b");
    EXPECT_FALSE(НайтиУзелЖурнала(root, QStringLiteral("a/@m"), 0));

    // Removing a deep subtree: the children of one node, then a node itself.
    УдалитьПотомковXML(root.first_child());
    EXPECT_FALSE(root.first_child().first_child());
    EXPECT_EQ(ТекстXML(root), "<a><a/></a>");
    ASSERT_TRUE(doc.load_buffer(xml.constData(), size_t(xml.size())));
    УдалитьУзелXML(doc.document_element().first_child());
    EXPECT_EQ(ТекстXML(doc.document_element()), "<a/>");
    УдалитьУзелXML(doc.document_element());
    EXPECT_FALSE(doc.first_child());
}

// The exchange log of three plans' packages: the open plan has three sent packages, two
// of them suspended ("0042"), one suspended package without a number and one waiting.
const char* const kLog = R"(<?xml version="1.0" encoding="windows-1251"?>
<root>
  <zvtfiles path="/home/user/Планы ЗВТ/Другой.zvt"><send><zip num="900" statuscode="0042"/></send></zvtfiles>
  <zvtfiles path="/home/user/Планы ЗВТ/План 1.zvt">
    <plan><zip num="800" statuscode="0042"/></plan>
    <send>
      <zip num="101" statuscode="0042"/>
      <zip num="102" statuscode="0001"/>
      <zip num="" statuscode="0042"/>
      <zip num="103" statuscode="0042"/>
    </send>
  </zvtfiles>
  <zvtfiles path="/home/user/Планы ЗВТ/Без отправки.zvt"><file/></zvtfiles>
</root>)";

class SuspendedRequests : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ЖурналОбмена.load_string(kLog, pugi::parse_default | pugi::parse_declaration));
    }
    void TearDown() override { ЖурналОбмена.reset(); }
};

TEST_F(SuspendedRequests, FillsTheListInLogOrderOrReturnsTheFirst) {
    const QString plan =
        QStringLiteral("/HOME/USER/ПЛАНЫ ЗВТ/ПЛАН 1.ZVT"); // the path is matched ignoring case
    QStringList numbers{QStringLiteral("прежний")};
    EXPECT_EQ(НомераОбращений(plan, &numbers), QStringLiteral("103"));
    EXPECT_EQ(numbers,
              (QStringList{QStringLiteral("прежний"), QStringLiteral("101"), QStringLiteral("103")}));
    EXPECT_EQ(НомераОбращений(plan), QStringLiteral("101"));
}

TEST_F(SuspendedRequests, GivesNothingWithoutAPlanOrSentPackages) {
    for (const QString& plan : {QString(), QStringLiteral("/home/user/Планы ЗВТ/Неизвестный.zvt"),
                                QStringLiteral("/home/user/Планы ЗВТ/Без отправки.zvt")}) {
        QStringList numbers;
        EXPECT_EQ(НомераОбращений(plan, &numbers), QString()) << plan.toStdString();
        EXPECT_TRUE(numbers.isEmpty()) << plan.toStdString();
    }
}

TEST(ExchangeLog, IsCreatedEmptyAndStampedAndAWrongRootIsReplaced) {
    ЗабытьЖурнал();
    QFile::remove(ФайлЖурнала()); // the log stored by the tests above
    ASSERT_TRUE(ЖурналЗагружен(true));
    const pugi::xml_node declaration = ЖурналОбмена.first_child();
    EXPECT_EQ(declaration.type(), pugi::node_declaration);
    EXPECT_STREQ(declaration.attribute("encoding").value(), "windows-1251");
    const pugi::xml_node root = ЖурналОбмена.document_element();
    EXPECT_STREQ(root.name(), "root");
    EXPECT_FALSE(root.first_child());
    EXPECT_EQ(root.attribute("major").as_int(-1), ZVT_VERSION_MAJOR);
    EXPECT_EQ(root.attribute("minor").as_int(-1), ZVT_VERSION_MINOR);
    EXPECT_EQ(root.attribute("revision").as_int(-1), ZVT_VERSION_PATCH);

    ЖурналОбмена.load_string("<journal><zvtfiles path='x'/></journal>");
    ASSERT_TRUE(ЖурналЗагружен(true)); // read again from the file stored above
    EXPECT_STREQ(ЖурналОбмена.document_element().name(), "root");
    EXPECT_FALSE(ЖурналОбмена.document_element().first_child());
    ЖурналОбмена.reset();
}

TEST(ExchangeLog, FinderComparesNamesAsWrittenAndNeedsAParentStep) {
    pugi::xml_document log;
    ASSERT_TRUE(log.load_string(
        "<root><zvtfiles path='p'><send id='1'/><send id='2'/><plan><zip id='z'/></plan></zvtfiles></root>"));
    const pugi::xml_node entry = log.document_element().first_child();
    auto id = [](pugi::xml_node n) {
        return n ? std::string(n.name()) + "#" + n.attribute("id").value() : "-";
    };
    EXPECT_EQ(id(НайтиУзелЖурнала(entry, QStringLiteral("zvtfiles/send"), 1)), "send#2");
    EXPECT_EQ(id(НайтиУзелЖурнала(entry, QStringLiteral("zvtfiles/send"), 2)), "-");
    EXPECT_EQ(id(НайтиУзелЖурнала(entry, QStringLiteral("zvtfiles/Send"), 0)), "-");
    EXPECT_EQ(id(НайтиУзелЖурнала(entry, QStringLiteral("send/zip"), 0)), "-");
    EXPECT_EQ(id(НайтиУзелЖурнала(entry, QStringLiteral("plan/zip"), 0)), "zip#z");
    EXPECT_EQ(id(НайтиУзелЖурнала(entry, QStringLiteral("zvtfiles/@path"), 0)), "zvtfiles#");
    EXPECT_EQ(id(НайтиУзелЖурнала(log.document_element(), QStringLiteral("root"), 0)), "-");
}

} // namespace
