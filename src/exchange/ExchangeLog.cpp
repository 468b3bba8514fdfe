#include "exchange/ExchangeLog.h"

#include "core/XmlFragment.h"
#include "core/XmlPaths.h"

#include <QStringList>
#include <string>
#include <string_view>

pugi::xml_document ЖурналОбмена;

namespace {

// Asked for by nobody yet, but kept apart so that it can never disturb the main log.
pugi::xml_document ДокументЖурналаВторой;

const char* const kRootName = "root";

bool hasExpectedRoot(const pugi::xml_document& doc) {
    return std::string_view(doc.document_element().name()) == kRootName;
}

// Where the log would be stored between runs is not settled, so a new log always
// starts empty: the XML declaration and an empty root.
void СоздатьЖурнал(pugi::xml_document& doc) {
    doc.reset();
    doc.load_string("<?xml version=\"1.0\" encoding=\"windows-1251\"?><root/>",
                    pugi::parse_default | pugi::parse_declaration);
}

void setAttribute(pugi::xml_node element, const char* name, int value) {
    pugi::xml_attribute a = element.attribute(name);
    if (!a) a = element.append_attribute(name);
    a.set_value(value);
}

// The version of the program that last opened the log.
void ВерсияЖурнала(pugi::xml_document& doc) {
    pugi::xml_node root = doc.document_element();
    setAttribute(root, "major", ZVT_VERSION_MAJOR);
    setAttribute(root, "minor", ZVT_VERSION_MINOR);
    setAttribute(root, "revision", ZVT_VERSION_PATCH);
}

bool wantedMatch(int n) {
    if (СчетчикУзлов == n) return true;
    ++СчетчикУзлов;
    return false;
}

pugi::xml_node НайтиУзелЖурналаРекурсивно(pugi::xml_node element, std::string_view lastStep,
                                          std::string_view parentStep, int n) {
    if (element.type() != pugi::node_element) return {};
    const bool attributeMode = !lastStep.empty() && lastStep.front() == '@';
    std::string attributeName;
    for (char c : lastStep)
        if (c != '@') attributeName += c;
    auto carries = [&](const pugi::xml_node& e) {
        return parentStep == e.name() && e.attribute(attributeName.c_str());
    };

    if (attributeMode) {
        if (carries(element) && wantedMatch(n)) return element;
    } else if (lastStep == element.name() && parentStep == element.parent().name()) {
        if (wantedMatch(n)) return element;
    }

    // The log is walked on a fixed stack: a hand-edited file may nest deeply.
    pugi::xml_node found;
    ОбойтиПотомков(element, [&](const pugi::xml_node& e) {
        if (e.type() != pugi::node_element) return ШагОбхода::Мимо;
        const bool match =
            attributeMode ? carries(e) : lastStep == e.name() && parentStep == e.parent().name();
        if (!match) return ШагОбхода::Внутрь;
        if (wantedMatch(n)) {
            found = e;
            return ШагОбхода::Стоп;
        }
        return attributeMode ? ШагОбхода::Внутрь : ШагОбхода::Мимо;
    });
    return found;
}

} // namespace

bool ЖурналЗагружен(bool mainLog) {
    pugi::xml_document& doc = mainLog ? ЖурналОбмена : ДокументЖурналаВторой;
    if (!hasExpectedRoot(doc)) СоздатьЖурнал(doc);
    if (!hasExpectedRoot(doc)) return false;
    if (mainLog) ВерсияЖурнала(doc);
    return true;
}

pugi::xml_node НайтиУзелЖурнала(pugi::xml_node start, const QString& path, int n) {
    СчетчикУзлов = 0;
    const QStringList parts = path.split(u'/');
    // Without a parent step nothing can match: the document node has no element name.
    if (parts.size() < 2 || parts[parts.size() - 2].isEmpty()) return {};
    const std::string lastStep = parts.last().toStdString();
    const std::string parentStep = parts[parts.size() - 2].toStdString();
    return НайтиУзелЖурналаРекурсивно(start, lastStep, parentStep, n);
}
