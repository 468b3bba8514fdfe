/*
 * Tests for the schema reading stack. SchemaDictionaries scans a folder for namespace prefixes and
 * enumeration comments. SchemaModel loads an XSD for a named root element and refuses unsafe or
 * malformed input with a Russian message. SchemaTree takes both of them in its constructor and
 * flattens the model into a node list when build is called with the same root name. The dump
 * helper renders that list as indented text, so whole trees can be compared as one string.
 */
#include "schema/SchemaTree.h"
#include "schema/SchemaDictionaries.h"
#include "schema/SchemaModel.h"
#include "testsupport.h"

#include <QDir>
#include <QRegularExpression>
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Renders one line per node, in vector order, with the key in brackets so that captions and keys
// are compared together. Indentation is two spaces per ancestor, so the root gets none and a
// grandchild gets four.
QString dump(const SchemaTree& t) {
    QString out;
    for (const SchemaNode& n : t.nodes) {
        int depth = 0;
        // Counts ancestors by following parent indices until a negative one. This assumes each
        // parent index names an existing node and that the chain ends at the root.
        for (int p = n.parent; p >= 0; p = t.nodes[size_t(p)].parent)
            ++depth;
        out += QString(depth * 2, u' ') + n.text + QStringLiteral("  [") + n.key + QStringLiteral("]\n");
    }
    return out;
}

// Marks, choices, sequences, hidden kinds, keys, type, facet, base and value
// lines, fixed values, the root's attributes, and a type that contains itself.
TEST(SchemaTree, CaptionsKeysAndLines) {
    SchemaDictionaries d;
    d.load(testsupport::fixture("schema/tiny"));
    SchemaModel m;
    // The second argument names the root element; load returns false when that element is not
    // found, as the NoRoot test shows.
    ASSERT_TRUE(m.load(testsupport::fixture("schema/tiny/tiny.xsd"), "Root"));
    // tiny.xsd declares no target namespace; the KPOKS case below covers a schema that has one.
    EXPECT_TRUE(m.targetNamespace().isEmpty());
    SchemaTree t(m, d);
    // The dictionaries loaded from the tiny folder supply the comments after enumeration codes,
    // such as Другое здание for 01.
    t.build("Root");
    // Keys are compared as well as captions, so any change in how children (ChxNy), root
    // attributes (ChANy), type and base lines (Typey, Type1by) or enumeration values (…Ey) are
    // numbered fails here even when the captions stay the same. The running numbers skip 10 and
    // 13. Child, whose type is again tNode, lists only its type line and its Id attribute, so the
    // self-containing type is not expanded again.
    const char* expected = "Root  [Root]\n"
                           "  O M Contour / Контур  [Ch1N1]\n"
                           "    baseType2: string  [Type2b1]\n"
                           "    baseType1: s20  [Type1b2]\n"
                           "    MinLength: 0  [Type1b3]\n"
                           "    MaxLength1: 20  [Type1b4]\n"
                           "    Type: sName  [Type1]\n"
                           "    MaxLength: 10  [Type2]\n"
                           "    Patterns1: [А-Я].*  [Type3]\n"
                           "  O M5 Five  [Ch1N2]\n"
                           "    Type: string  [Type4]\n"
                           "  Maybe  [Ch1N3]\n"
                           "    Type: string  [Type5]\n"
                           "  O Plans  [Ch1N4]\n"
                           "    У O Uncompleted  [Ch2N5]\n"
                           "      O Inner  [Ch3N6]\n"
                           "        Type: string  [Type6]\n"
                           "  У A  [Ch1N7]\n"
                           "    Type: string  [Type7]\n"
                           "  У Н C  [Ch1N8]\n"
                           "    Type: string  [Type8]\n"
                           "  У Н (Последовательность узлов)  [Ch1N9]\n"
                           "    O S1  [Ch2N11]\n"
                           "      Type: string  [Type9]\n"
                           "  МН (Последовательность узлов)M3   [Ch1N12]\n"
                           "    O Rep  [Ch2N14]\n"
                           "      baseType1: string  [Type1b5]\n"
                           "      Type: dKind  [Type10]\n"
                           "      01 / Другое здание  [Ch2N14E1]\n"
                           "      02 / 02  [Ch2N14E2]\n"
                           "  After  [Ch1N15]\n"
                           "    Type: tNode  [Type11]\n"
                           "    O Value  [Ch2N16]\n"
                           "      baseType1: decimal  [Type1b6]\n"
                           "      Type: dNum  [Type12]\n"
                           "      totalDigits: 8  [Type13]\n"
                           "      fractionDigits: 0  [Type14]\n"
                           "    Child  [Ch2N17]\n"
                           "      Type: tNode  [Type15]\n"
                           "      AO Id  [Ch2N18]\n"
                           "        Type: string  [Type16]\n"
                           "    AO Id  [Ch1N19]\n"
                           "      Type: string  [Type17]\n"
                           "  Fixed  [Ch1N20]\n"
                           "    Type: string  [Type18]\n"
                           "    fixedValue: X1  [Type19]\n"
                           "  AO Version  [ChAN1]\n"
                           "    Type: string  [Type20]\n"
                           "    fixedValue: 06  [Type21]\n"
                           "  A Date  [ChAN2]\n"
                           "    Type: date  [Type22]\n"
                           "  A Kind  [ChAN3]\n"
                           "    baseType1: string  [Type1b7]\n"
                           "    Type: dKind  [Type23]\n"
                           "    01 / Другое здание  [ChAN3E3]\n"
                           "    02 / 02  [ChAN3E4]\n";
    // The expected text holds Cyrillic captions written as UTF-8 in the source, so it is decoded
    // the same way.
    EXPECT_EQ(dump(t), QString::fromUtf8(expected));
}

TEST(SchemaTree, RegistrySets) {
    // The technical plan v06 (no target namespace): only the plan of an
    // object of unfinished construction stays under the root.
    {
        const QString path = testsupport::fixture("schema/TP_v06_R04/TP_v06.xsd");
        SchemaDictionaries d;
        // Dictionaries are read from the folder that folderToScan picks for the schema path, not
        // from the schema's own folder; TablesAndLookups traces two such paths.
        d.load(SchemaDictionaries::folderToScan(path, 18));
        SchemaModel m;
        ASSERT_TRUE(m.load(path, "TP"));
        SchemaTree t(m, d);
        t.build("TP");
        QStringList under;
        // Root attributes carry ChAN keys and are skipped, leaving only the element children whose
        // parent is index 0, the root.
        for (const SchemaNode& n : t.nodes)
            if (n.parent == 0 && !n.key.startsWith("ChAN")) under << n.text;
        EXPECT_EQ(under, QStringList{"Uncompleted / Технический план объекта незавершенного строительства"});
        // Only a lower bound is checked; the exact size of the expanded plan is not pinned.
        EXPECT_GT(t.nodes.size(), 3000u);
        // indexOf gives a node's position by key; the root holds position 0, so a result of 1 or
        // more means the first child exists below it.
        EXPECT_GE(t.indexOf("Ch1N1"), 1);
    }
    // KPOKS v03: a target namespace, imports from sibling folders, prefixes from the family.
    {
        const QString path = testsupport::fixture("schema/KPOKS_v03/KPOKS/KPOKS_v03.xsd");
        SchemaDictionaries d;
        d.load(SchemaDictionaries::folderToScan(path, 18));
        SchemaModel m;
        // The third argument lists the schema folders from which the imports of this schema are
        // resolved.
        ASSERT_TRUE(m.load(path, "KPOKS", {testsupport::fixture("schema/KPOKS_v03")}));
        EXPECT_EQ(m.targetNamespace(), "urn://x-artefacts-rosreestr-ru/outgoing/kpoks/3.0.7");
        SchemaTree t(m, d);
        t.build("KPOKS");
        EXPECT_GT(t.nodes.size(), 100u);
        bool prefixed = false;
        for (const SchemaNode& n : t.nodes)
            prefixed = prefixed || n.text.contains(QRegularExpression("^(O |M )*[a-zA-Z0-9]+:[A-Z]"));
        EXPECT_TRUE(prefixed) << "names of imported namespaces carry their prefix";
    }
}

TEST(SchemaModel, NoRoot) {
    SchemaModel m;
    // A root name that the schema does not declare fails the load.
    EXPECT_FALSE(m.load(testsupport::fixture("schema/tiny/tiny.xsd"), "Other"));
    EXPECT_FALSE(m.load(testsupport::fixture("schema/tiny/sub/broken.xsd"), "Root"));
    EXPECT_FALSE(m.load(testsupport::fixture("schema/tiny/none.xsd"), "Root"));
    // Ro0ot1 loads because the digits are dropped from the requested name, which leaves Root.
    EXPECT_TRUE(m.load(testsupport::fixture("schema/tiny/tiny.xsd"), "Ro0ot1"))
        << "digits of the root name go";
}

TEST(SchemaDictionaries, TablesAndLookups) {
    SchemaDictionaries d;
    d.load(testsupport::fixture("schema/tiny"));
    // Sub-folders first, the folder itself last; the first declaration of a URI
    // wins; ill-formed files, other extensions and deeper folders are not read.
    EXPECT_EQ(d.АдресаПространств,
              (QStringList{"http://www.w3.org/2001/XMLSchema", "urn:first", "urn:default", "urn:second"}));
    // Both lists are parallel and in scan order: each prefix sits at the index of its URI.
    EXPECT_EQ(d.ПрефиксыПространств, (QStringList{"xs", "p2", "", "tns"}));
    // The lookup gives an empty prefix for the XMLSchema namespace even though the table holds xs
    // for it. It gives the same empty result for a URI never declared, so an empty answer does not
    // tell the two apart.
    EXPECT_EQ(d.ПрефиксПространства("http://www.w3.org/2001/XMLSchema"), "");
    EXPECT_EQ(d.ПрефиксПространства("urn:first"), "p2");
    EXPECT_EQ(d.ПрефиксПространства("urn:default"), "");
    EXPECT_EQ(d.ПрефиксПространства("urn:bad"), "");
    // Neither URI appears in the tables above, which agrees with deeper folders and other
    // extensions not being read.
    EXPECT_FALSE(d.ЕстьПространство("urn:deep"));
    EXPECT_FALSE(d.ЕстьПространство("urn:txt"));
    // Codes and comments are parallel lists; code 01 appears twice with different comments, and
    // the lookups below rely on that.
    EXPECT_EQ(d.СправочникКод, (QStringList{"01", "05", "01", "02"}));
    EXPECT_EQ(d.СправочникКоммент, (QStringList{"Другое здание", "Пятый", "Здание", "02"}));

    // These calls share the lookup's remembered position, so their order is part of the test.
    // Codes run 01, 05, 01, 02: 02 is hit at index 3, and the next 01 wraps to index 0. Later, 05
    // is found at index 1, so the final 01 reaches index 2, Здание.
    EXPECT_EQ(d.ПолучитьКоммент("02", ""), "02");            // no documentation: the value itself
    EXPECT_EQ(d.ПолучитьКоммент("01", ""), "Другое здание"); // from the last hit on, wrapping
    EXPECT_EQ(d.ПолучитьКоммент("01", "dKind"), "Другое здание");
    EXPECT_EQ(d.ПолучитьКоммент("05", "dKind"), "") << "a code of another type";
    EXPECT_EQ(d.ПолучитьКоммент("05", ""), "Пятый");
    EXPECT_EQ(d.ПолучитьКоммент("01", ""), "Здание") << "the first match at or after the last hit";

    SchemaDictionaries empty;
    // An empty table yields empty strings rather than failing.
    EXPECT_EQ(empty.ПолучитьКоммент("01", ""), "");
    EXPECT_EQ(empty.ПрефиксПространства("urn:first"), "");

    // Here the file and one more folder are dropped from the path; in the next case only the file
    // is dropped. The expected results fix both.
    EXPECT_EQ(SchemaDictionaries::folderToScan("/p/xmlZVT/TP_v06/TP_v06.xsd", 18), "/p/xmlZVT");
    EXPECT_EQ(SchemaDictionaries::folderToScan("/p/Заявление/2015/StatementGKN/S.xsd", 13),
              "/p/Заявление/2015/StatementGKN");
}

} // namespace

namespace {

// A schema of a root whose content nests `levels` anonymous element types.
QByteArray nestedSchema(int levels, const QByteArray& prolog = {}, const QByteArray& extra = {}) {
    // The prolog goes before the schema element, where a DOCTYPE has to stand. extra goes first
    // inside the schema element, where the include tests place their xs:include.
    return prolog + "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">" + extra +
           "<xs:element name=\"Root\"><xs:complexType><xs:sequence>" +
           testsupport::nested("<xs:element name=\"E\"><xs:complexType><xs:sequence>",
                               "<xs:element name=\"Leaf\" type=\"xs:string\"/>",
                               "</xs:sequence></xs:complexType></xs:element>", levels) +
           "</xs:sequence></xs:complexType></xs:element></xs:schema>";
}

} // namespace

// A schema file is checked before the schema library reads it, and the
// library fetches nothing by itself: what a schema includes or imports comes
// only from the schema folders, by path. Anything else is refused with the
// file and the reason, and nothing is opened, expanded or connected to.
TEST(SchemaModel, RefusesWhatTheLibraryMustNotSee) {
    // outside.xsd sits one level above the schema folder, so ../outside.xsd from main.xsd names a
    // real file that is still outside the folders.
    const QString root = testsupport::freshDir("schema-refused");
    const QString folder = root + "/set";
    QDir().mkpath(folder);
    testsupport::writeBytes(root + "/outside.xsd", nestedSchema(1));
    // 12000 levels is far past the 256-level bound named in the messages; the deep include case
    // checks that included files are bounded too.
    testsupport::writeBytes(folder + "/deep.xsd", nestedSchema(12000));
    // broken.xsd has no closing tag, so reading it fails at the end of its single line.
    testsupport::writeBytes(folder + "/broken.xsd",
                            "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                            "<xs:element name=\"X\" type=\"xs:nothing\"/>");
    // A listener on loopback: a schema that names it must not reach it.
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    // Port 0 lets the system choose a free port; getsockname reads it back, so the URL below names
    // the real one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // bind and listen must succeed, or the accept check at the end would prove nothing.
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(server, 4), 0);
    ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // The port is converted from network byte order before it is written into the URL.
    const QByteArray http = "http://127.0.0.1:" + QByteArray::number(ntohs(address.sin_port)) + "/x.xsd";
    const QByteArray include = "<xs:include schemaLocation=\"";
    // Each case holds the bytes of main.xsd and the full expected message, which begins with the
    // file or address at fault.
    struct Case {
        const char* name;
        QByteArray bytes;
        QString error;
    } cases[] = {
        {"deep", nestedSchema(12000), "main.xsd: элементы схемы вложены глубже 256 уровней"},
        {"external entity",
         nestedSchema(1, "<!DOCTYPE xs:schema [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n"),
         "main.xsd: в схеме есть объявление типа документа (<!DOCTYPE>), а схемы читаются без него и без "
         "внешних сущностей"},
        {"nested entities",
         nestedSchema(1,
                      "<!DOCTYPE xs:schema [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">"
                      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;\">]>\n",
                      "<xs:annotation><xs:documentation>&c;&c;&c;</xs:documentation></xs:annotation>"),
         "main.xsd: в схеме есть объявление типа документа (<!DOCTYPE>), а схемы читаются без него и без "
         "внешних сущностей"},
        {"network", nestedSchema(1, {}, include + http + "\"/>"),
         QString::fromUtf8(http) + ": схемы подключаются только по пути к файлу в папке схем"},
        {"file address", nestedSchema(1, {}, include + "file:///etc/passwd\"/>"),
         "file:///etc/passwd: схемы подключаются только по пути к файлу в папке схем"},
        {"outside the folders", nestedSchema(1, {}, include + "../outside.xsd\"/>"),
         "../outside.xsd: файл не найден в папке схем программы"},
        {"absolute path outside", nestedSchema(1, {}, include + "/etc/passwd\"/>"),
         "/etc/passwd: файл не найден в папке схем программы"},
        {"deep include", nestedSchema(1, {}, include + "deep.xsd\"/>"),
         "deep.xsd: элементы схемы вложены глубже 256 уровней"},
        // What goes wrong is told in Russian, with the file and the cause.
        {"not XML", "<xs:schema",
         "main.xsd: файл не является XML-схемой: разметка XML нарушена в строке 1, позиции 10"},
        {"empty", "", "main.xsd: файл не является XML-схемой: в нем нет корневого элемента"},
        {"only a comment", "<!-- схема -->",
         "main.xsd: файл не является XML-схемой: в нем нет корневого элемента"},
        {"broken tag", "<xs:schema\n  <xs:element/>",
         "main.xsd: файл не является XML-схемой: разметка XML нарушена в строке 2, позиции 3"},
        {"unclosed",
         "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n<xs:element name=\"Корень\">",
         "main.xsd: файл не является XML-схемой: разметка XML нарушена в строке 2, позиции 26"},
        {"prefix not bound", "<xs:schema>\n<xs:element name=\"Root\" type=\"xs:string\"/></xs:schema>",
         "main.xsd: схема составлена с ошибкой (строка 1, позиция 12)"},
        {"included file broken", nestedSchema(1, {}, include + "broken.xsd\"/>"),
         "broken.xsd: файл не является XML-схемой: разметка XML нарушена в строке 1, позиции 95"},
    };
    for (const Case& c : cases) {
        testsupport::writeBytes(folder + "/main.xsd", c.bytes);
        SchemaModel m;
        // The test folder is the only schema folder, so includes are resolved relative to it.
        EXPECT_FALSE(m.load(folder + "/main.xsd", "Root", {folder})) << c.name;
        EXPECT_EQ(m.error(), c.error) << c.name;
        // Rejects any message with two Latin words in a row, such as a parser's own English text.
        // A Latin file name or address on its own passes.
        EXPECT_FALSE(m.error().contains(QRegularExpression("[A-Za-z]{4,} [a-z]{3,}"))) << c.name;
        // A failed load leaves no root, even when part of the schema was read.
        EXPECT_EQ(m.root(), nullptr) << c.name;
    }
    // The socket is non-blocking, so accept returns a negative value at once when nobody
    // connected; a non-negative result would mean the network include was fetched.
    EXPECT_LT(::accept(server, nullptr, nullptr), 0) << "a connection was made";
    ::close(server);

    // Within the bounds, nested types compile and give their tree.
    testsupport::writeBytes(folder + "/main.xsd", nestedSchema(80, {}, include + "inc.xsd\"/>"));
    testsupport::writeBytes(folder + "/inc.xsd",
                            "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">"
                            "<xs:simpleType name=\"T\"><xs:restriction base=\"xs:string\"/></xs:simpleType>"
                            "</xs:schema>");
    SchemaModel m;
    ASSERT_TRUE(m.load(folder + "/main.xsd", "Root", {folder}));
    EXPECT_EQ(m.error(), QString());
    SchemaDictionaries d;
    d.load(folder);
    SchemaTree t(m, d);
    t.build("Root");
    // The nested E elements each add a node, so more than 80 nodes shows the whole depth reached
    // the tree.
    EXPECT_GT(t.nodes.size(), 80u);
}
