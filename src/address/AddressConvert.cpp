/*
 * Converts stored addresses without the window. It turns the apostrophe-separated version-02 list
 * into Address XML through a template document and back. It writes a stored list into an older
 * Location element by child position, and copies an imported element into a fresh Address XML.
 * List parts and template elements are paired by their index in kParts. The Location writer works
 * from the last position to the first because each removal shifts the positions after it.
 */
#include "address/AddressConvert.h"

#include "address/AddressElements.h"
#include "address/AddressXml.h"
#include "address/RegionCodes.h"
#include "content/ElementWriter.h"
#include "core/Text.h"
#include "core/XmlFragment.h"
#include "definitions/AddressTypes.h"
#include "definitions/Definitions.h"

#include <cstring>

namespace {

// One entry per list index: the element it fills and, for elements with attributes, the address
// level whose types apply.
struct Part {
    const char* element;
    int level; // address level of a named or house element, -1 for a text
};

// The version-02 parts in their order.
const Part kParts[16] = {{"KLADR", -1},        {"OKATO", -1},        {"PostalCode", -1}, {"Region", -1},
                         {"District", 1},      {"City", 2},          {"Locality", 5},    {"Street", 6},
                         {"Level1", 7},        {"Level2", 8},        {"Apartment", 10},  {"Level3", 9},
                         {"UrbanDistrict", 3}, {"SovietVillage", 4}, {"Note", -1},       {"Other", -1}};

std::string utf8(const QString& s) {
    return s.toStdString();
}
QString qs(const char* s) {
    return QString::fromUtf8(s);
}

// The region of a list as the XML holds it: its code, "!" and the name.
QString regionValue(const QString& name) {
    // A "99" code is stored alone, without the name; any other code gets "!" and the name, e.g.
    // code "50" for name "N" gives "50!N".
    const QString code = RegionCod(name);
    if (code == QStringLiteral("99")) return code;
    return code + u'!' + name;
}

void listToXml(QString& text) {
    pugi::xml_document doc;
    doc.load_string(ШаблонПолногоАдреса);
    // Parts beyond the sixteenth are ignored, and missing ones count as empty, so their elements
    // are removed from the template.
    const QStringList parts = text.split(u'\'');
    for (int i = 0; i < 16; ++i) {
        pugi::xml_node e = firstElementNamed(doc.document_element(), kParts[i].element);
        if (!e) continue;
        const QString part = i < parts.size() ? parts[i] : QString();
        if (part.isEmpty()) {
            УдалитьУзелXML(e);
            continue;
        }
        if (!e.first_attribute()) {
            e.text().set(utf8(i == 3 ? regionValue(ОбрезатьПробелы(part)) : part).c_str());
            continue;
        }
        QString rest = part;
        // The schema refuses an empty type: a single word keeps the level's own.
        QString type = ТипПоУмолчанию(ТипыАдресныхЭлементов[size_t(kParts[i].level)]);
        // The last word is the type and everything before it the name: "Тверская ул" gives Name
        // "Тверская" and Type "ул", while "12" keeps the whole text and the level's default type.
        const qsizetype space = part.lastIndexOf(u' ');
        if (space >= 0) {
            type = ОбрезатьПробелы(part.mid(space + 1));
            rest = ОбрезатьПробелы(part.left(space));
        }
        // Value wins over Name when an element has both; Type is set only where the template has
        // that attribute.
        if (pugi::xml_attribute v = e.attribute("Value"))
            v.set_value(utf8(rest).c_str());
        else if (pugi::xml_attribute n = e.attribute("Name"))
            n.set_value(utf8(rest).c_str());
        if (pugi::xml_attribute t = e.attribute("Type")) t.set_value(utf8(type).c_str());
    }
    text = ТекстXML(doc.document_element());
}

void xmlToList(QString& text) {
    // Prefixed names are read as written, so an undeclared prefix parses.
    pugi::xml_document doc;
    // On a parse failure every lookup is null, and the result is sixteen empty parts joined by
    // fifteen apostrophes.
    const bool parsed = bool(doc.load_string(utf8(text).c_str()));
    QStringList parts;
    for (int i = 0; i < 16; ++i) {
        pugi::xml_node e =
            parsed ? firstElementNamed(doc.document_element(), kParts[i].element) : pugi::xml_node();
        QString part;
        if (e && !e.first_attribute()) {
            part = ТекстЭлемента(e);
            // This reverses regionValue: "50!N" comes back as "N", and a bare "99" comes back
            // empty.
            if (i == 3) {
                // The region as a name: codes are looked up, "98!" marks an unsettled name.
                if (part == QStringLiteral("99"))
                    part.clear();
                else if (part.size() >= 3 && part[2] == u'!')
                    part = part.mid(3);
                else
                    part = НайтиВКлассификатореТекст(part, QStringLiteral("dRegionsRF"));
            }
        } else if (e) {
            if (pugi::xml_attribute v = e.attribute("Value")) part = qs(v.value());
            // Name is read after Value and so wins when both exist; the type follows after a
            // blank, and the trim leaves the type alone when no name or value was read.
            if (pugi::xml_attribute n = e.attribute("Name")) part = qs(n.value());
            if (pugi::xml_attribute t = e.attribute("Type"))
                part = ОбрезатьПробелы(part + u' ' + qs(t.value()));
        }
        // An apostrophe would split the part and shift the ones after it.
        part.replace(u'\'', u'"');
        parts << part;
    }
    // There are always sixteen parts, so listToXml reads each one back at the same index.
    text = parts.join(u'\'');
}

bool isEmptyPart(const QString& part) {
    const QString t = ОбрезатьПробелы(part);
    return t.isEmpty() || t == QStringLiteral("-");
}

QList<pugi::xml_node> elementChildren(const pugi::xml_node& node) {
    QList<pugi::xml_node> children;
    for (pugi::xml_node c : node.children())
        if (c.type() == pugi::node_element) children << c;
    return children;
}

// Position counted from 1 among the element's children; none past the end.
pugi::xml_node childAt(const pugi::xml_node& node, int position) {
    // Only element nodes are counted, so text or comment nodes between children do not shift
    // positions.
    int k = 0;
    for (pugi::xml_node c : node.children())
        if (c.type() == pugi::node_element && ++k == position) return c;
    return {};
}

void remove(pugi::xml_node child) {
    УдалитьУзелXML(child);
}

// Address texts go in as they are: a description that looks like a date is
// still a description.
void write(pugi::xml_node child, const QString& value, const QString& attr = QString()) {
    EditNode(child, value, false, attr, false, false, false);
}

void textOrRemove(pugi::xml_node child, const QString& part) {
    // A blank or "-" part removes the child rather than writing an empty value.
    if (isEmptyPart(part))
        remove(child);
    else
        write(child, ОбрезатьПробелы(part));
}

} // namespace

void СобратьАдресXML(QString& text, bool toXml) {
    QString bare = text;
    // A text of nothing but apostrophes and blanks, such as an all-empty list, is cleared without
    // parsing.
    bare.remove(u'\'');
    if (ОбрезатьПробелы(text).isEmpty() || ОбрезатьПробелы(bare).isEmpty()) {
        text.clear();
        return;
    }
    if (toXml)
        listToXml(text);
    else
        xmlToList(text);
}

bool АдресВXML(pugi::xml_node node, const QStringList& parts, bool dropParent) {
    if (!node) return false;
    const auto part = [&](int i) { return i < parts.size() ? parts[i] : QString(); };
    const qsizetype count = parts.size();
    if (count < 15) {
        // Removing from position 14 down to 1 takes off the first fourteen element children. What
        // was the fifteenth becomes the first and takes the comma-joined text, e.g. parts "a" and
        // "b" give "a,b".
        for (int position = 14; position >= 1; --position)
            remove(childAt(node, position));
        // Too short to be a list: the whole text stays readable as "Иное".
        write(childAt(node, 1), parts.join(u','));
    } else {
        // The seventeenth part fills child 17; with fewer parts, a child 17 named
        // Name_consolidation is dropped.
        if (count == 17) {
            textOrRemove(childAt(node, 17), part(16));
        } else if (pugi::xml_node c = childAt(node, 17);
                   c && std::strcmp(c.name(), "Name_consolidation") == 0) {
            remove(c);
        }
        // A 15-part list has one free text: child 15 is removed, so child 16 moves into position
        // 15 and takes part 14.
        if (count == 15) {
            remove(childAt(node, 15));
            textOrRemove(childAt(node, 15), part(14));
        } else {
            textOrRemove(childAt(node, 16), part(14));
            textOrRemove(childAt(node, 15), part(15));
        }
        // House levels: Apartment, Level3, Level2, Level1.
        const int houses[4][3] = {{14, 10, 10}, {13, 11, 9}, {12, 9, 8}, {11, 8, 7}};
        // Each row is a child position, a list index and an address level. Positions fall from 14
        // to 11, so a removal only shifts children already handled.
        for (const auto& [position, index, level] : houses) {
            const pugi::xml_node c = childAt(node, position);
            const QString v = ОбрезатьПробелы(part(index));
            if (isEmptyPart(v)) {
                remove(c);
                continue;
            }
            const ПарыТиповАдреса& pairs = ТипыАдресныхЭлементов[size_t(level)];
            // A value without a blank gets the level's default type in lower case; one with a
            // blank is split by splitHouseValue.
            HouseValue h{ТипПоУмолчанию(pairs).toLower(), v};
            if (v.contains(u' ')) h = splitHouseValue(v, pairs);
            write(c, h.type, QStringLiteral("Type"));
            write(c, h.value, QStringLiteral("Value"));
        }
        // Named levels: Street, Locality, Soviet_Village, Urban_District, City, District.
        const int named[6][3] = {{10, 7, 6}, {9, 6, 5}, {8, 13, 4}, {7, 12, 3}, {6, 5, 2}, {5, 4, 1}};
        for (const auto& [position, index, level] : named) {
            const pugi::xml_node c = childAt(node, position);
            const QString v = ОбрезатьПробелы(part(index));
            if (isEmptyPart(v)) {
                remove(c);
                continue;
            }
            // The normalised text ends in its type, so its last word becomes the lowercase Type
            // and the rest the Name, e.g. "Тверская ул" gives Type "ул" and Name "Тверская".
            const QString normal = НормализоватьАдресныйЭлемент(v, level);
            const qsizetype space = normal.lastIndexOf(u' ');
            write(c, normal.mid(space + 1).toLower(), QStringLiteral("Type"));
            write(c, space < 0 ? QString() : ОбрезатьПробелы(normal.left(space)), QStringLiteral("Name"));
        }
        // The region child is always written with the region's code and is never removed, even
        // when the part is empty.
        write(childAt(node, 4), RegionCod(ОбрезатьПробелы(part(3))));
        textOrRemove(childAt(node, 3), part(2));
        // Parts 0 and 1 go crosswise: part 1 to the first child and part 0 to the second.
        textOrRemove(childAt(node, 2), part(0));
        textOrRemove(childAt(node, 1), part(1));
    }
    if (!elementChildren(node).isEmpty()) return true;
    if (!dropParent) return false;
    pugi::xml_node parent = node.parent();
    // The parent is removed only when it is not the document node itself; true is returned either
    // way.
    if (parent && parent.parent()) УдалитьУзелXML(parent);
    return true;
}

QString АдресИзXML(const pugi::xml_node& node) {
    // Older names of the registry's address elements and their current ones.
    static const std::pair<const char*, const char*> renamed[] = {{"Code_OKATO", "OKATO"},
                                                                  {"Code_KLADR", "KLADR"},
                                                                  {"Postal_Code", "PostalCode"},
                                                                  {"Urban_District", "UrbanDistrict"},
                                                                  {"Soviet_Village", "SovietVillage"}};
    const auto localName = [](const char* name) {
        const char* colon = std::strrchr(name, ':');
        return std::string(colon ? colon + 1 : name);
    };
    pugi::xml_document doc;
    pugi::xml_node address = doc.append_child("Address");
    for (const pugi::xml_node& child : elementChildren(node)) {
        std::string name = localName(child.name());
        for (const auto& [old, current] : renamed)
            if (name == old) name = current;
        pugi::xml_node e = address.append_child(name.c_str());
        if (child.first_attribute()) {
            for (const pugi::xml_attribute& a : child.attributes())
                e.append_attribute(localName(a.name()).c_str()).set_value(a.value());
        } else {
            // Written with an opening and a closing tag, even when empty.
            e.append_child(pugi::node_pcdata).set_value(utf8(ТекстЭлемента(child)).c_str());
        }
    }
    return ТекстXML(address);
}
