/*
 * Parses XML texts and fragments into pugixml documents and reads nodes back as markup, element
 * text or nesting depth; it also removes subtrees without recursion. Fragments get namespace
 * declarations and CRLF in place of <ENTER> marks, then parse with end-of-line normalisation off,
 * so line breaks survive. A failed parse leaves the document reset.
 */
#include "core/XmlFragment.h"

#include "core/Namespaces.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace {
// Prefixes whose declarations, written with the prefix itself as the namespace value, are stripped
// from a text.
constexpr std::array<const char16_t*, 8> kOwnPrefixes = {u"Doc2", u"Doc1", u"DocI3", u"tns",
                                                         u"Doc4", u"Qua1", u"Not1",  u"GKN1"};

// Collects character data in document order and descends only into elements, so comments and other
// node kinds add nothing.
void appendText(const pugi::xml_node& node, std::string& out) {
    ОбойтиПотомков(node, [&](const pugi::xml_node& c) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
        return c.type() == pugi::node_element ? ШагОбхода::Внутрь : ШагОбхода::Мимо;
    });
}
} // namespace

QString СПереводамиСтрок(QString text) {
    return text.replace(QStringLiteral("<ENTER>"), QStringLiteral("\r\n"));
}

QString СМеткамиСтрок(QString text) {
    // CRLF goes first; otherwise the \n pass would leave a stray \r before each mark.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("<ENTER>"));
    text.replace(u'\n', QStringLiteral("<ENTER>"));
    return text;
}

bool РазобратьXML(pugi::xml_document& doc, const QString& text, bool keepLineEnds) {
    doc.reset();
    if (text.trimmed().isEmpty()) return false;
    const std::string bytes = text.toStdString();
    // A document without a root element counts as a failure, as does a blank text.
    if (!doc.load_buffer(bytes.data(), bytes.size(),
                         keepLineEnds ? pugi::parse_default & ~pugi::parse_eol : pugi::parse_default,
                         pugi::encoding_utf8) ||
        !doc.document_element()) {
        doc.reset();
        return false;
    }
    return true;
}

bool РазобратьФрагмент(pugi::xml_document& doc, QString text) {
    ДобавитьПространстваИмен(text);
    return РазобратьXML(doc, СПереводамиСтрок(text), true);
}

QString ТекстXML(const pugi::xml_node& node) {
    if (!node) return QString();
    std::ostringstream out;
    node.print(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return QString::fromStdString(out.str());
}

QString ТекстЭлемента(const pugi::xml_node& node) {
    if (!node) return QString();
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
        return QString::fromUtf8(node.value());
    std::string out;
    appendText(node, out);
    return QString::fromStdString(out);
}

int ГлубинаXML(const pugi::xml_node& node) {
    // Iterative depth-first walk: depth counts levels below node, and deepest is the largest level
    // at which an element was met; for example, node holding <a><b/></a> gives 2.
    int depth = 0, deepest = 0;
    pugi::xml_node n = node.first_child();
    while (n) {
        if (n.type() == pugi::node_element) deepest = std::max(deepest, depth + 1);
        if (n.first_child()) {
            n = n.first_child();
            ++depth;
            continue;
        }
        // Climbs until a sibling is found and stops on reaching node itself, so the walk never
        // leaves its subtree.
        while (!n.next_sibling()) {
            n = n.parent();
            --depth;
            if (!n || n == node) return deepest;
        }
        n = n.next_sibling();
    }
    return deepest;
}

void УдалитьПотомковXML(pugi::xml_node node) {
    if (!node) return;
    pugi::xml_node n = node;
    // Descends to a leaf, removes it and steps back to its parent, so descendants go deepest first
    // with no recursion; node itself stays.
    for (;;) {
        if (pugi::xml_node c = n.first_child()) {
            n = c;
            continue;
        }
        if (n == node) return;
        pugi::xml_node parent = n.parent();
        parent.remove_child(n);
        n = parent;
    }
}

void УдалитьУзелXML(pugi::xml_node node) {
    pugi::xml_node parent = node.parent();
    if (!parent) return;
    УдалитьПотомковXML(node);
    parent.remove_child(node);
}

void УбратьСвоиПространства(QString& text) {
    for (const char16_t* p : kOwnPrefixes) {
        const QString prefix = QString::fromUtf16(p);
        text.remove(QStringLiteral(" xmlns:") + prefix + QStringLiteral("=\"") + prefix + u'"');
    }
}
