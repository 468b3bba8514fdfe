/*
 * Reads enumeration dictionaries and namespace prefixes from every XSD file in a folder and its
 * immediate subfolders. load chooses the files, and readFile parses each one with pugixml. Each
 * enumeration value adds a name, a code and a comment to parallel lists, and each new namespace
 * adds a prefix and a URI. ПолучитьКоммент searches the code lists in a circle starting from its
 * last hit, and ПрефиксПространства maps a URI to its first recorded prefix.
 */
#include "schema/SchemaDictionaries.h"

#include "core/XmlFragment.h"
#include "platform/TextFile.h"
#include "schema/SchemaModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <pugixml.hpp>

namespace {

// Depth-first search for the first element named literally "xs:schema"; a schema written with any
// other prefix is not found, and its file contributes nothing.
pugi::xml_node firstSchema(const pugi::xml_document& doc) {
    pugi::xml_node found;
    ОбойтиПотомков(doc, [&](const pugi::xml_node& n) {
        if (n.type() != pugi::node_element || std::strcmp(n.name(), "xs:schema")) return ШагОбхода::Внутрь;
        found = n;
        return ШагОбхода::Стоп;
    });
    return found;
}

} // namespace

QString SchemaDictionaries::folderToScan(const QString& schemaPath, int code) {
    const QString folder = QFileInfo(schemaPath).absolutePath();
    // Codes 8, 9 and 13 scan the schema's own folder, and every other code scans its parent; for
    // example, xmlZVT/TP_v03/TP_v03.xsd gives xmlZVT.
    if (code == 8 || code == 9 || code == 13) return folder;
    return QFileInfo(folder).absolutePath();
}

void SchemaDictionaries::load(const QString& folder) {
    const QDir root(folder);
    QStringList folders;
    // Subfolders come first in name order, then the folder itself; deeper folders are not visited.
    for (const QString& sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folders << root.filePath(sub);
    folders << root.absolutePath();
    for (const QString& f : folders) {
        const QDir dir(f);
        for (const QFileInfo& fi : dir.entryInfoList(QDir::Files, QDir::Name))
            if (fi.suffix().compare(QLatin1String("xsd"), Qt::CaseInsensitive) == 0) readFile(fi.filePath());
    }
}

void SchemaDictionaries::readFile(const QString& path) {
    // A schema file is not large: one past the bound is left out rather than read.
    const textfile::Bytes read = textfile::readBytes(path, kMaxSchemaFileBytes);
    // Files that cannot be read or parsed are skipped without a message.
    if (!read.error.isEmpty()) return;
    const QByteArray& bytes = read.bytes;
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()))) return;
    const pugi::xml_node schema = firstSchema(doc);
    if (!schema) return;
    for (pugi::xml_attribute a = schema.first_attribute(); a; a = a.next_attribute()) {
        const QString name = QString::fromUtf8(a.name());
        // "xmlns:tns" gives the prefix "tns", and a bare "xmlns" gives an empty prefix. A URI
        // already recorded, even from another file, keeps its first prefix.
        if (name.left(5).toLower() != QLatin1String("xmlns")) continue;
        const QString uri = QString::fromUtf8(a.value());
        if (ЕстьПространство(uri)) continue;
        ПрефиксыПространств << name.mid(6);
        АдресаПространств << uri;
    }
    // Only top-level simpleTypes are read. An enumeration without a value is skipped, and one
    // without documentation uses its code as its comment.
    for (pugi::xml_node type = schema.child("xs:simpleType"); type;
         type = type.next_sibling("xs:simpleType")) {
        const QString name = QString::fromUtf8(type.attribute("name").value());
        for (pugi::xml_node r = type.child("xs:restriction"); r; r = r.next_sibling("xs:restriction"))
            for (pugi::xml_node e = r.child("xs:enumeration"); e; e = e.next_sibling("xs:enumeration")) {
                const pugi::xml_attribute value = e.attribute("value");
                if (!value) continue;
                const QString code = QString::fromUtf8(value.value());
                const pugi::xml_node doc = e.child("xs:annotation").child("xs:documentation");
                СправочникИмя << name;
                СправочникКод << code;
                СправочникКоммент << (doc ? ТекстЭлемента(doc).trimmed() : code);
            }
    }
}

QString SchemaDictionaries::ПолучитьКоммент(const QString& kod, const QString& type) {
    const int m = int(СправочникКод.size());
    for (int k = 0; k < m; ++k) {
        // Starting at the last hit makes repeated lookups of neighbouring codes quick; with 10
        // rows and a last hit of 7, k=3 wraps to row 0. An empty type matches any type, and a miss
        // leaves the starting row unchanged.
        int r = ПоследняяНайденнаяСтрока + k;
        if (r >= m) r -= m;
        if (СправочникКод[r] == kod && (type.isEmpty() || СправочникИмя[r] == type)) {
            ПоследняяНайденнаяСтрока = r;
            return СправочникКоммент[r];
        }
    }
    return {};
}

QString SchemaDictionaries::ПрефиксПространства(const QString& uri) const {
    const qsizetype i = АдресаПространств.indexOf(uri);
    if (i < 0) return {};
    const QString& p = ПрефиксыПространств[i];
    // The xs prefix is returned as an empty string.
    return p == QLatin1String("xs") ? QString() : p;
}

bool SchemaDictionaries::ЕстьПространство(const QString& uri) const {
    return АдресаПространств.contains(uri);
}
