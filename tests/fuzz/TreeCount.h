#pragma once
// The tree pugixml builds of some bytes, counted, against what the tree
// budget counts of the same bytes before any tree is built: the count must
// never be below the tree, whatever the parse and whatever encoding the
// parser reads the bytes in. A parse that fails keeps the tree it built up
// to its error, and that tree took its memory too.
#include "core/XmlFragment.h"
#include "platform/office/TreeBudget.h"

#include <QByteArrayView>
#include <pugixml.hpp>

// The nodes and attributes of the tree a parse of the bytes builds.
inline office::СоставXML builtTree(QByteArrayView xml, unsigned options, pugi::xml_encoding encoding) {
    pugi::xml_document doc;
    doc.load_buffer(xml.data(), size_t(xml.size()), options, encoding);
    office::СоставXML c;
    ОбойтиПотомков(doc, [&c](const pugi::xml_node& n) {
        ++c.узлы;
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
            ++c.атрибуты;
        return ШагОбхода::Внутрь;
    });
    return c;
}

// The parses the program's readers make of outside XML: the default one with
// the parser's own guess of the encoding or told UTF-8, and the fullest one
// (declarations, processing instructions, comments and document types kept).
struct ParseOfBytes {
    unsigned options;
    pugi::xml_encoding encoding;
};
inline constexpr ParseOfBytes kParsesOfBytes[] = {{pugi::parse_default, pugi::encoding_auto},
                                                  {pugi::parse_default, pugi::encoding_utf8},
                                                  {pugi::parse_full, pugi::encoding_auto}};

// Whether the count of the bytes is below a tree some parse builds of them.
inline bool countBelowTree(QByteArrayView xml) {
    const office::СоставXML counted = office::СосчитатьXML(xml);
    for (const ParseOfBytes& parse : kParsesOfBytes) {
        const office::СоставXML tree = builtTree(xml, parse.options, parse.encoding);
        if (tree.узлы > counted.узлы || tree.атрибуты > counted.атрибуты) return true;
    }
    return false;
}
