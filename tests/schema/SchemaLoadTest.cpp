// A schema is checked before the schema library sees it, whatever encoding
// its bytes are in, and it is compiled and walked in a child process bounded
// in time and memory: a set that makes the library build without end is
// refused with the real cause, and a sound set gives the same tree as ever.
#include "schema/SchemaLoad.h"
#include "schema/SchemaDictionaries.h"
#include "schema/SchemaModel.h"
#include "schema/SchemaTree.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QByteArray kSchemaOpen = "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">";

// The text's bytes in UTF-16 or UTF-32 of the given order, with the byte-order mark.
QByteArray encoded(const QString& text, int unitBytes, bool bigEndian) {
    QList<uint> units;
    if (unitBytes == 2)
        for (const QChar c : text)
            units << c.unicode();
    else
        units = text.toUcs4();
    units.prepend(0xFEFF);
    QByteArray out;
    for (const uint u : units)
        for (int k = 0; k < unitBytes; ++k) {
            const int shift = 8 * (bigEndian ? unitBytes - 1 - k : k);
            out += char((u >> shift) & 0xFF);
        }
    return out;
}

// Entities that expand each other: nine levels of ten give 10^9 copies of the text.
QByteArray entityBomb() {
    QByteArray doctype = "<!DOCTYPE xs:schema [<!ENTITY a0 \"Сущность сущности\">";
    for (int i = 1; i < 10; ++i) {
        doctype += "<!ENTITY a" + QByteArray::number(i) + " \"";
        for (int k = 0; k < 10; ++k)
            doctype += "&a" + QByteArray::number(i - 1) + ';';
        doctype += "\">";
    }
    return doctype + "]>\n" + kSchemaOpen +
           "<xs:element name=\"Root\" type=\"xs:string\"><xs:annotation><xs:documentation>&a9;"
           "</xs:documentation></xs:annotation></xs:element></xs:schema>";
}

SchemaDictionaries dictionariesOf(const QString& folder) {
    SchemaDictionaries d;
    d.load(folder);
    return d;
}

} // namespace

// The declaration of a document type is refused in every encoding the
// library reads, before the library sees a byte of it.
TEST(SchemaModel, DocumentTypeIsRefusedInEveryEncoding) {
    const QString folder = testsupport::freshDir("schema-doctype");
    const QString small = QString::fromUtf8(
        "<!DOCTYPE xs:schema [<!ENTITY a \"аааааааааа\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>\n" +
        kSchemaOpen +
        "<xs:element name=\"Root\" type=\"xs:string\"><xs:annotation><xs:documentation>&b;&b;"
        "</xs:documentation></xs:annotation></xs:element></xs:schema>");
    const QString bomb = QString::fromUtf8(entityBomb());
    const QString refused = "main.xsd: в схеме есть объявление типа документа (<!DOCTYPE>), а схемы читаются "
                            "без него и без внешних сущностей";
    const struct {
        const char* name;
        int unitBytes; // 1 for UTF-8
        bool bigEndian;
    } encodings[] = {{"UTF-8", 1, false},
                     {"UTF-16LE", 2, false},
                     {"UTF-16BE", 2, true},
                     {"UTF-32LE", 4, false},
                     {"UTF-32BE", 4, true}};
    for (const auto& e : encodings) {
        const auto bytes = [&](const QString& text) {
            return e.unitBytes == 1 ? "\xEF\xBB\xBF" + text.toUtf8()
                                    : encoded(text, e.unitBytes, e.bigEndian);
        };
        testsupport::writeBytes(folder + "/main.xsd", bytes(small));
        SchemaModel m;
        EXPECT_FALSE(m.load(folder + "/main.xsd", "Root", {folder})) << e.name;
        EXPECT_EQ(m.error(), refused) << e.name;

        // The expansion without end is refused the same way, and the bound
        // of the child would end it even if it were not.
        testsupport::writeBytes(folder + "/main.xsd", bytes(bomb));
        SchemaDictionaries d;
        const ЗагруженнаяСхема s =
            ЗагрузитьСхемуВГраницах(folder + "/main.xsd", "Root", {folder}, d, {5, 256u << 20});
        EXPECT_FALSE(s.ok) << e.name;
        EXPECT_EQ(s.error, refused) << e.name;
    }
    // The same text without its declaration is a schema like any other.
    const QString plain =
        QString::fromUtf8(kSchemaOpen + "<xs:element name=\"Root\" type=\"xs:string\"/></xs:schema>");
    for (const auto& e : encodings) {
        testsupport::writeBytes(folder + "/main.xsd",
                                e.unitBytes == 1 ? plain.toUtf8() : encoded(plain, e.unitBytes, e.bigEndian));
        SchemaModel m;
        EXPECT_TRUE(m.load(folder + "/main.xsd", "Root", {folder}))
            << e.name << ' ' << m.error().toStdString();
    }
}

// Sets that make the library build without end, though they keep within
// the bound of declarations, end in the child with the real cause.
TEST(SchemaLoad, ChainsWithoutEndAreStoppedByTheBound) {
    const QString folder = testsupport::freshDir("schema-chains");
    const QByteArray root = kSchemaOpen + "<xs:element name=\"Root\"><xs:complexType><xs:sequence>";
    // Groups each referring to the next; with an element each or only in the last.
    const auto groupChain = [&](int count, bool elementEach) {
        QByteArray out = root + "<xs:group ref=\"g0\"/></xs:sequence></xs:complexType></xs:element>";
        for (int i = 0; i < count; ++i) {
            const QByteArray n = QByteArray::number(i);
            out += "<xs:group name=\"g" + n + "\"><xs:sequence>";
            if (elementEach || i + 1 == count) out += "<xs:element name=\"e" + n + "\" type=\"xs:string\"/>";
            if (i + 1 < count) out += "<xs:group ref=\"g" + QByteArray::number(i + 1) + "\"/>";
            out += "</xs:sequence></xs:group>";
        }
        return out + "</xs:schema>";
    };
    // Elements each the head of the next one's substitution group.
    QByteArray substitutions = root + "<xs:element ref=\"s0\"/></xs:sequence></xs:complexType></xs:element>"
                                      "<xs:element name=\"s0\" type=\"xs:string\"/>";
    for (int i = 1; i < 19990; ++i)
        substitutions += "<xs:element name=\"s" + QByteArray::number(i) + "\" substitutionGroup=\"s" +
                         QByteArray::number(i - 1) + "\"/>";
    substitutions += "</xs:schema>";
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"6,600 groups in a chain", groupChain(6600, false)},
        {"4,000 groups with an element each", groupChain(4000, true)},
        {"19,990 substitution groups in a chain", substitutions},
    };
    for (const auto& c : cases) {
        testsupport::writeBytes(folder + "/main.xsd", c.bytes);
        SchemaDictionaries d;
        const ЗагруженнаяСхема s =
            ЗагрузитьСхемуВГраницах(folder + "/main.xsd", "Root", {folder}, d, {5, 256u << 20});
        EXPECT_FALSE(s.ok) << c.name;
        EXPECT_TRUE(s.error.startsWith("main.xsd: схема слишком сложна для разбора: "))
            << c.name << ": " << s.error.toStdString();
        EXPECT_TRUE(s.nodes.empty()) << c.name;
    }
}

// Within the bounds the child gives the tree the program builds itself,
// node for node, and the reasons of the model.
TEST(SchemaLoad, TheChildGivesTheSameTree) {
    const struct {
        QString path;
        QString root;
        QStringList folders;
    } sets[] = {
        {testsupport::fixture("schema/tiny/tiny.xsd"), "Root", {}},
        {testsupport::fixture("schema/TP_v06_R04/TP_v06.xsd"), "TP", {}},
        {testsupport::fixture("schema/KPOKS_v03/KPOKS/KPOKS_v03.xsd"),
         "KPOKS",
         {testsupport::fixture("schema/KPOKS_v03")}},
    };
    for (const auto& set : sets) {
        const QString family = SchemaDictionaries::folderToScan(set.path, 18);
        SchemaDictionaries own = dictionariesOf(family), forChild = dictionariesOf(family);
        SchemaModel m;
        ASSERT_TRUE(m.load(set.path, set.root, set.folders)) << set.path.toStdString();
        SchemaTree t(m, own);
        t.build(set.root);
        const ЗагруженнаяСхема s = ЗагрузитьСхемуВГраницах(set.path, set.root, set.folders, forChild);
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        EXPECT_EQ(s.targetNamespace, m.targetNamespace());
        ASSERT_EQ(s.nodes.size(), t.nodes.size()) << set.path.toStdString();
        for (size_t i = 0; i < t.nodes.size(); ++i) {
            EXPECT_EQ(s.nodes[i].key, t.nodes[i].key);
            EXPECT_EQ(s.nodes[i].text, t.nodes[i].text);
            EXPECT_EQ(s.nodes[i].parent, t.nodes[i].parent);
        }
    }
    // No root of that name: no reason, so the window says the root is missing.
    SchemaDictionaries d;
    const ЗагруженнаяСхема none =
        ЗагрузитьСхемуВГраницах(testsupport::fixture("schema/tiny/tiny.xsd"), "Other", {}, d);
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.error, QString());
    // A refused include is named.
    const QString folder = testsupport::freshDir("schema-refused-include");
    testsupport::writeBytes(folder + "/main.xsd",
                            kSchemaOpen + "<xs:include schemaLocation=\"../elsewhere.xsd\"/>"
                                          "<xs:element name=\"Root\" type=\"xs:string\"/></xs:schema>");
    const ЗагруженнаяСхема refused = ЗагрузитьСхемуВГраницах(folder + "/main.xsd", "Root", {folder}, d);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "../elsewhere.xsd: файл не найден в папке схем программы");
}
