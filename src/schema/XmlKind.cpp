#include "schema/XmlKind.h"

#include "core/XmlFragment.h"

#include <QFile>
#include <cstring>
#include <pugixml.hpp>

namespace {

constexpr const char* kInspection201 = "urn://x-artefacts-rosreestr-ru/incoming/inspection/2.0.1";

bool named(const pugi::xml_node& n, const char* name) {
    return n && std::strcmp(n.name(), name) == 0;
}

} // namespace

XmlKind XmlKind::ofBytes(QByteArrayView bytes) {
    XmlKind r;
    if (bytes.isEmpty()) return r;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(bytes.data(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_auto);
    if (!parsed || !doc.document_element()) return r;
    r.xml = true;

    // One walk in document order gathers what every test needs; the tests then
    // decide in their own order, not by the position of the elements.
    bool statementGkn = false, requests = false, stdTp = false, inspection = false, ns201 = false;
    bool linear = false, conditional = false;
    pugi::xml_node firstTp;
    ОбойтиПотомков(doc, [&](const pugi::xml_node& n) {
        if (n.type() != pugi::node_element) return ШагОбхода::Мимо;
        const char* name = n.name();
        if (!std::strcmp(name, "StatementGKN"))
            statementGkn = true;
        else if (!std::strcmp(name, "Requests_GZK_Realty"))
            requests = true;
        else if (!std::strcmp(name, "STD_TP"))
            stdTp = true;
        else if (!std::strcmp(name, "InspectionAct"))
            inspection = true;
        else if (!std::strcmp(name, "TP")) {
            if (!firstTp) firstTp = n;
        } else if (!std::strcmp(name, "NewAllLinear") || !std::strcmp(name, "ExistAllLinear"))
            linear = true;
        else if (!std::strcmp(name, "SubConstructions") && named(n.parent(), "Package") &&
                 named(n.parent().parent(), "TPLinear"))
            linear = true;
        else if (!std::strcmp(name, "NewConditionalPart") || !std::strcmp(name, "ExistConditionalPart") ||
                 !std::strcmp(name, "ExistSubConstruction"))
            conditional = true;
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            const char* an = a.name();
            if (!std::strncmp(an, "xmlns", 5) && (an[5] == 0 || an[5] == ':') &&
                !std::strcmp(a.value(), kInspection201))
                ns201 = true;
        }
        return ШагОбхода::Внутрь;
    });

    if (statementGkn)
        r.kind = 77;
    else if (requests)
        r.kind = 1;
    else if (stdTp)
        r.kind = 2;
    else if (inspection)
        r.kind = ns201 ? 8 : 3;
    else if (firstTp) {
        const pugi::xml_attribute v = firstTp.attribute("Version");
        r.kind = v && !std::strcmp(v.value(), "06") ? 7 : 4;
    } else if (linear)
        r.kind = 5;
    else if (conditional)
        r.kind = 6;
    return r;
}

XmlKind XmlKind::ofFile(const QString& path) {
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
    return ofBytes(f.readAll());
}
