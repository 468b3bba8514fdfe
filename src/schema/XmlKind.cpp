#include "schema/XmlKind.h"

#include "core/XmlFragment.h"
#include "platform/LargePages.h"
#include "platform/office/TreeBudget.h"

#include <QFile>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <pugixml.hpp>

namespace {

constexpr const char* kInspection201 = "urn://x-artefacts-rosreestr-ru/incoming/inspection/2.0.1";

// The tree of a large document is built in a region of its own, given back
// whole when the kind is told: its nodes take fresh memory in large pages, and
// none is freed one by one. Every other tree of the library is in the heap.
thread_local largepages::Region* t_region = nullptr;

void* allocateNode(size_t size) {
    if (t_region)
        if (void* p = t_region->take(size)) return p;
    return std::malloc(size);
}

void freeNode(void* p) {
    if (t_region && t_region->holds(p)) return;
    std::free(p);
}

// Set before main(), while no tree exists and no other thread runs.
[[maybe_unused]] const bool g_allocationSet = [] {
    pugi::set_memory_management_functions(allocateNode, freeNode);
    return true;
}();

// Below this the heap serves as well.
constexpr qsizetype kRegionFrom = qsizetype(4) << 20;

bool named(const pugi::xml_node& n, const char* name) {
    return n && std::strcmp(n.name(), name) == 0;
}

XmlKind kindOf(const pugi::xml_document& doc, const pugi::xml_parse_result& parsed) {
    XmlKind r;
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

// The kind of bytes whose tree would take too much is not told: weighed as
// the parser reads them, in the encoding it finds itself.
std::optional<XmlKind> refusedForItsTree(QByteArrayView bytes) {
    XmlKind r;
    r.tooLarge = office::ДеревоФайлаНеВместится(bytes, office::ЧтениеXML::Своё());
    if (r.tooLarge.isEmpty()) return std::nullopt;
    return r;
}

} // namespace

XmlKind XmlKind::ofBytes(QByteArrayView bytes) {
    if (bytes.isEmpty()) return {};
    if (std::optional<XmlKind> r = refusedForItsTree(bytes)) return *r;
    pugi::xml_document doc;
    return kindOf(
        doc, doc.load_buffer(bytes.data(), size_t(bytes.size()), pugi::parse_default, pugi::encoding_auto));
}

XmlKind XmlKind::ofBytesInPlace(QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    // Parsing in place, the library takes a zero byte for the end of the text
    // and a tag broken there for a closed one; the parse of a copy reports the
    // broken tag. Text holding a zero byte is parsed from a copy, so that both
    // readings agree (text in UTF-16 or UTF-32 is converted into a copy anyway).
    if (bytes.contains('\0')) return ofBytes(bytes);
    if (std::optional<XmlKind> r = refusedForItsTree(bytes)) return *r;
    char* data = bytes.data();
    std::optional<largepages::Region> region;
    // A tree takes a few times the bytes of its text; past the region, the heap.
    if (bytes.size() >= kRegionFrom) region.emplace(size_t(bytes.size()) * 4);
    struct Use {
        explicit Use(largepages::Region* r) { t_region = r; }
        ~Use() { t_region = nullptr; }
    } use(region ? &*region : nullptr);
    pugi::xml_document doc;
    return kindOf(
        doc, doc.load_buffer_inplace(data, size_t(bytes.size()), pugi::parse_default, pugi::encoding_auto));
}

XmlKind XmlKind::ofFile(const QString& path) {
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = f.readAll();
    return ofBytesInPlace(bytes);
}
