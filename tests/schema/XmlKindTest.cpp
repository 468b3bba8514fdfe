#include "schema/XmlKind.h"
#include "testsupport.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

struct KindCase {
    const char* what;
    const char* xml;
    int kind;
};

const KindCase kKinds[] = {
    {"statement GKN", "<StatementGKN/>", 77},
    {"both statement and plan: the order of the tests decides", "<a><TP Version=\"06\"/><StatementGKN/></a>",
     77},
    {"statement of requests", "<r><Requests_GZK_Realty/></r>", 1},
    {"plan v02", "<STD_TP/>", 2},
    {"inspection act", "<InspectionAct/>", 3},
    {"inspection act 2.0.1 by its default namespace",
     "<InspectionAct xmlns=\"urn://x-artefacts-rosreestr-ru/incoming/inspection/2.0.1\"/>", 8},
    {"inspection act 2.0.1 declared with a prefix deeper down",
     "<InspectionAct><x "
     "xmlns:i=\"urn://x-artefacts-rosreestr-ru/incoming/inspection/2.0.1\"/></InspectionAct>",
     8},
    {"plan v06", "<TP Version=\"06\"/>", 7},
    {"plan v06 under a default namespace",
     "<TP xmlns=\"urn://x-artefacts-rosreestr-ru/incoming/tp/6.0\" Version=\"06\"/>", 7},
    {"version with blanks", "<TP Version=\" 06 \"/>", 4},
    {"another version", "<TP Version=\"03\"/>", 4},
    {"no version", "<TP/>", 4},
    {"only the first TP counts", "<a><TP/><TP Version=\"06\"/></a>", 4},
    {"a prefixed name is another name", "<p:TP xmlns:p=\"urn:x\" Version=\"06\"/>", 0},
    {"new linear", "<a><NewAllLinear/></a>", 5},
    {"existing linear", "<ExistAllLinear/>", 5},
    {"linear by its path", "<TPLinear><Package><SubConstructions/></Package></TPLinear>", 5},
    {"linear path broken", "<TPLinear><Other><SubConstructions/></Other></TPLinear>", 0},
    {"TPLinear alone", "<TPLinear><Package/></TPLinear>", 0},
    {"conditional part", "<a><b><NewConditionalPart/></b></a>", 6},
    {"existing conditional part", "<ExistConditionalPart/>", 6},
    {"existing sub-construction", "<ExistSubConstruction/>", 6},
    {"names compare case-sensitively", "<tp Version=\"06\"/>", 0},
    {"unknown XML", "<Other/>", 0},
    {"names in a comment, CDATA or attribute are no elements",
     "<a x=\"<StatementGKN/>\"><!-- <StatementGKN/> --><![CDATA[<STD_TP/>]]><?pi <TP?><TP Version='06'/></a>",
     7},
    {"declaration, doctype with its own brackets, BOM",
     "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
     "<!DOCTYPE a [<!ENTITY e \"x>y\">]>\r\n<a>text &amp; more<ExistAllLinear /></a>",
     5},
    {"text outside the root is skipped", "text before <InspectionAct/> after", 3},
    {"the last two open elements are the path",
     "<TPLinear><Package><b/><SubConstructions/></Package></TPLinear>", 5},
    {"a closed Package is no parent", "<TPLinear><Package/><SubConstructions/></TPLinear>", 0},
};

TEST(XmlKind, EveryCodeAndItsEdges) {
    for (const KindCase& c : kKinds) {
        const XmlKind k = XmlKind::ofBytes(QByteArray(c.xml));
        EXPECT_TRUE(k.xml) << c.what;
        EXPECT_EQ(k.kind, c.kind) << c.what;
        QByteArray inPlace(c.xml);
        const XmlKind p = XmlKind::ofBytesInPlace(inPlace);
        EXPECT_TRUE(p.xml) << c.what;
        EXPECT_EQ(p.kind, c.kind) << c.what;
    }
}

// A large document's tree is built in a region of its own, which it outgrows
// when its elements are small: the kind is the same, and so is that of the
// next document, read with the heap alone.
TEST(XmlKind, LargeDocumentsInPlace) {
    for (const char* element : {"<p x=\"1\" y=\"2\">text</p>", "<b/> "}) {
        QByteArray large = "<a>";
        while (large.size() < (qsizetype(17) << 18)) // 4.25 MiB, a tree within 64 MiB
            large += element;
        large += "<ExistAllLinear/></a>";
        QByteArray broken = large;
        broken.chop(1);
        EXPECT_EQ(XmlKind::ofBytesInPlace(large).kind, 5) << element;
        EXPECT_FALSE(XmlKind::ofBytesInPlace(broken).xml) << element;
        EXPECT_EQ(XmlKind::ofBytes("<TP Version=\"06\"/>").kind, 7);
    }
}

// A document whose tree would take more than 7 times its bytes, and more
// than 64 MiB, is not parsed: 6 MiB of empty elements would take 102 MB.
// The reason names what the tree would take.
TEST(XmlKind, ATreeLargerThanTheFileMayTakeIsNotBuilt) {
    const QByteArray bomb = "<TP Version=\"06\">" + QByteArray("<a/>").repeated(1536 * 1024) + "</TP>";
    const QString why = "его дерево из 1572865 элементов XML заняло бы в памяти 102 МБ, а дерево файла "
                        "размером 6 МБ может занимать не больше 64 МБ";
    const XmlKind k = XmlKind::ofBytes(bomb);
    EXPECT_FALSE(k.xml);
    EXPECT_EQ(k.kind, 0);
    EXPECT_EQ(k.tooLarge, why);
    QByteArray inPlace = bomb;
    EXPECT_EQ(XmlKind::ofBytesInPlace(inPlace).tooLarge, why);
    EXPECT_EQ(XmlKind::ofBytes("<TP Version=\"06\"/>").tooLarge, QString());
}

// The tree is weighed on the text the parser reads: ISO-8859-1, which it
// reads by the declaration wherever it finds the name there (a ">" before it
// too), takes two bytes of UTF-8 for each letter past ASCII. Bytes that fit
// as they stand, and would not converted, are refused.
TEST(XmlKind, ATreeIsWeighedOnTheTextTheParserConverts) {
    // 23 bytes and two nodes an element: 151 bytes of tree as the bytes
    // stand, 167 converted; the bound is 7 times the 23 bytes, 161.
    const QByteArray elements = ("<a>" + QByteArray(16, '\xE9') + "</a>").repeated(460000);
    const auto why = [](int nodes) {
        return "его дерево из " + QString::number(nodes) +
               " элементов XML заняло бы в памяти 73 МБ, а дерево файла размером 10 МБ может занимать не "
               "больше "
               "71 МБ";
    };
    const std::pair<QByteArray, QString> cases[] = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", why(920002)},
        {"<?xml v=\">\" encoding=\"latin1\"?>", why(920003)}, // the quoted ">" counts a text more
    };
    for (const auto& [head, reason] : cases) {
        const QByteArray bytes = head + "<TP>" + elements + "</TP>";
        EXPECT_EQ(XmlKind::ofBytes(bytes).tooLarge, reason) << head.constData();
        QByteArray inPlace = bytes;
        EXPECT_EQ(XmlKind::ofBytesInPlace(inPlace).tooLarge, reason) << head.constData();
    }
    // Where the parser finds no such name, it reads the bytes as they stand.
    EXPECT_EQ(XmlKind::ofBytes("<?xml v=\"?\" encoding=\"latin1\"?><TP>" + elements + "</TP>").kind, 4);
}

TEST(XmlKind, NotXmlIsZero) {
    const QString dir = testsupport::freshDir("xmlkind");
    testsupport::writeBytes(dir + "/empty.xml", {});
    testsupport::writeBytes(dir + "/text.txt", "TP Version 06\r\n");
    testsupport::writeBytes(dir + "/broken.xml", "<TP Version=\"06\">");
    testsupport::writeBytes(dir + "/binary.bin", QByteArray("\x00\x01\xff<TP/>\x00", 9));
    for (const char* name : {"empty.xml", "text.txt", "broken.xml", "binary.bin", "missing.xml"}) {
        const XmlKind k = XmlKind::ofFile(dir + "/" + name);
        EXPECT_FALSE(k.xml) << name;
        EXPECT_EQ(k.kind, 0) << name;
    }
    EXPECT_EQ(XmlKind::ofFile(QString()).kind, 0);
}

// Read with the same rules as the program's XML reader: any of these breaks the
// document, whatever kind its elements name.
TEST(XmlKind, IllFormedIsNoXml) {
    for (const char* xml :
         {"<TP></tp>", "<a><TP></a></TP>", "<TP/></TP>", "<TP Version=06/>", "<TP Version=\"06\"Name=\"x\"/>",
          "<TP Version=\"06/>", "<TP/><!-- open", "<a><![CDATA[ open</a>", "<a>1 < 2</a>", "<a><!x></a>",
          "<?pi", "<", "</a>", "<a><!DOCTYPE a><TP/></a>"}) {
        const XmlKind k = XmlKind::ofBytes(QByteArray(xml));
        EXPECT_FALSE(k.xml) << xml;
        EXPECT_EQ(k.kind, 0) << xml;
        QByteArray inPlace(xml);
        EXPECT_FALSE(XmlKind::ofBytesInPlace(inPlace).xml) << xml;
    }
    // A zero byte inside the text breaks a tag it stands in, read in place or not.
    for (const QByteArray& xml :
         {QByteArray("<TP Version=\"06\"/\0TP>", 20), QByteArray("<\xd0\xbe/\0a\0/M\xffN</a>", 15),
          QByteArray("<a><TP/\0</a>", 13)}) {
        EXPECT_FALSE(XmlKind::ofBytes(xml).xml) << xml.toHex().constData();
        QByteArray inPlace = xml;
        EXPECT_FALSE(XmlKind::ofBytesInPlace(inPlace).xml) << xml.toHex().constData();
    }
}

TEST(XmlKind, WideEncodingsAreRead) {
    const QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?><a><TP Version=\"06\"/></a>");
    QStringEncoder le(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QStringEncoder be(QStringConverter::Utf16BE);
    EXPECT_EQ(XmlKind::ofBytes(QByteArray(le(text))).kind, 7);
    EXPECT_EQ(XmlKind::ofBytes(QByteArray(be(text))).kind, 7);
}

TEST(XmlKind, DeepDocumentsNeedNoRecursion) {
    const QByteArray deep = testsupport::nested("<a>", "<TP Version=\"06\"/>", "</a>", testsupport::kDeep);
    EXPECT_EQ(XmlKind::ofBytes(deep).kind, 7);
}

} // namespace
