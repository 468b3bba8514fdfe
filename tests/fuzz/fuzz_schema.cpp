// The schema analyser compiles XSD files of its schema folders, which anyone
// may replace: any file must be refused with a reason or give a tree, never
// crash, recurse past the stack or fetch anything. Input: the main schema;
// a second schema "types.xsd" beside it holds the same bytes, so that an
// include or import of it goes through the same checks.
#include "InputFile.h"

#include "schema/SchemaDictionaries.h"
#include "schema/SchemaModel.h"
#include "schema/SchemaTree.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>

namespace {

void put(const QString& path, const uint8_t* data, size_t size) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(data), qint64(size));
}

// The name of the first global element: the root the analyser looks for.
QString firstElement(const uint8_t* data, size_t size) {
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) return QStringLiteral("Root");
    for (pugi::xml_node n = doc.document_element().first_child(); n; n = n.next_sibling())
        if (const pugi::xml_attribute name = n.attribute("name")) return QString::fromUtf8(name.value());
    return QStringLiteral("Root");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The run's one temporary folder, removed when the run ends.
    static const QString folder = [] {
        const QString f = QFileInfo(путьВходногоФайла(QStringLiteral("main.xsd"))).path();
        QDir().mkpath(f + QStringLiteral("/sub"));
        return f;
    }();
    put(folder + QStringLiteral("/main.xsd"), data, size);
    put(folder + QStringLiteral("/types.xsd"), data, size);
    SchemaModel model;
    if (!model.load(folder + QStringLiteral("/main.xsd"), firstElement(data, size))) return 0;
    if (!model.error().isEmpty()) __builtin_trap(); // a refusal never gives a root
    SchemaDictionaries dictionaries;
    dictionaries.load(folder);
    SchemaTree tree(model, dictionaries);
    tree.build(firstElement(data, size));
    return 0;
}
