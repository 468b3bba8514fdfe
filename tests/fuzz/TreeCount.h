#pragma once
// The tree pugixml builds of some bytes, counted, against what the tree
// budget counts of the same bytes before any tree is built: the count must
// never be below the tree, whatever the parse, when it reads the bytes as the
// parse does. A parse that fails keeps the tree it built up
// to its error, and that tree took its memory too.
#include "core/XmlFragment.h"
#include "platform/office/TreeBudget.h"

#include <QByteArrayView>
#include <pugixml.hpp>

// The nodes and attributes of the tree a parse of the bytes builds; the
// encoding the parser read them in goes to *read.
inline office::СоставXML builtTree(QByteArrayView xml, unsigned options, pugi::xml_encoding encoding,
                                   pugi::xml_encoding* read = nullptr) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), size_t(xml.size()), options, encoding);
    if (read) *read = parsed.encoding;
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

// How a reader that parses so gives the parser the bytes: for its own guess,
// or as UTF-8 as they stand.
inline office::ЧтениеXML readingOf(pugi::xml_encoding encoding) {
    return encoding == pugi::encoding_auto ? office::ЧтениеXML::Своё()
                                           : office::ЧтениеXML::ПоБайтам(office::ДлиныКакЕсть());
}

// pugixml's name of an encoding the count may find.
inline pugi::xml_encoding pugiEncoding(office::КодировкаРазбора e) {
    switch (e) {
    case office::КодировкаРазбора::UTF16LE:
        return pugi::encoding_utf16_le;
    case office::КодировкаРазбора::UTF16BE:
        return pugi::encoding_utf16_be;
    case office::КодировкаРазбора::UTF32LE:
        return pugi::encoding_utf32_le;
    case office::КодировкаРазбора::UTF32BE:
        return pugi::encoding_utf32_be;
    case office::КодировкаРазбора::Latin1:
        return pugi::encoding_latin1;
    case office::КодировкаРазбора::UTF8:
        break;
    }
    return pugi::encoding_utf8;
}

// Whether the count of the bytes, read as a parse reads them, is below the
// tree the parse builds, or the count takes the parser's guess of the
// encoding for another than the parser's.
inline bool countBelowTree(QByteArrayView xml) {
    for (const ParseOfBytes& parse : kParsesOfBytes) {
        const office::СоставXML counted = office::СосчитатьXML(xml, readingOf(parse.encoding));
        pugi::xml_encoding read = pugi::encoding_auto;
        const office::СоставXML tree = builtTree(xml, parse.options, parse.encoding, &read);
        if (tree.узлы > counted.узлы || tree.атрибуты > counted.атрибуты) return true;
        if (parse.encoding == pugi::encoding_auto && read != pugi::encoding_auto &&
            read != pugiEncoding(office::КодировкаПарсера(xml)))
            return true;
    }
    return false;
}
