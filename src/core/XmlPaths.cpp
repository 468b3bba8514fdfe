#include "core/XmlPaths.h"

#include "exchange/ExchangeLog.h"

#include <cstring>
#include <string>
#include <vector>

int СчетчикУзлов = 0;

namespace {

// Deeper chains are taken for a broken tree rather than walked to the end.
constexpr int kMaxAncestors = 2000;

std::string_view qualifiedName(const pugi::xml_node& node) {
    return node.name();
}

// The name without its namespace prefix; the document node has none.
std::string_view baseName(std::string_view qualified) {
    const auto colon = qualified.find(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

std::string_view baseName(const pugi::xml_node& node) {
    return baseName(std::string_view(node.name()));
}

bool isElement(const pugi::xml_node& node) {
    return node.type() == pugi::node_element;
}

bool hasContent(const pugi::xml_node& node) {
    return node.first_child() || node.first_attribute();
}

// One more match: true when it is the wanted one, else it is counted and the search goes on.
bool wantedMatch(int n) {
    if (СчетчикУзлов == n) return true;
    ++СчетчикУзлов;
    return false;
}

struct Steps {
    std::string last;
    std::string before;
};

// The last two steps of a path; the step before the last is empty for a one-step path.
Steps lastTwoSteps(const QString& path) {
    const QStringList parts = path.split(u'/');
    Steps steps;
    steps.last = parts.last().toStdString();
    if (parts.size() > 1) steps.before = parts[parts.size() - 2].toStdString();
    return steps;
}

std::string withoutAt(std::string_view step) {
    std::string name;
    for (char c : step)
        if (c != '@') name += c;
    return name;
}

// The element part of an attribute path: what stands before the first "@", without
// the "/" that separates it from the attribute step.
QString elementPartOf(const QString& path) {
    QString part = path.left(path.indexOf(u'@'));
    if (part.endsWith(u'/')) part.chop(1);
    return part;
}

std::string pathOf(const pugi::xml_node& element) {
    return ПутьУзлаXML(element).toStdString();
}

// All character data below the node in document order, as a DOM's text content gives it.
QString textContent(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node child = node.first_child(); child;) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
        if (child.first_child()) {
            child = child.first_child();
            continue;
        }
        while (child && !child.next_sibling() && child != node)
            child = child.parent();
        if (!child || child == node) break;
        child = child.next_sibling();
    }
    return QString::fromStdString(text);
}

} // namespace

QString ПутьУзлаXML(pugi::xml_node element) {
    if (!isElement(element)) return {};
    std::vector<std::string_view> names{qualifiedName(element)};
    for (pugi::xml_node parent = element.parent(); parent && parent.type() != pugi::node_document;
         parent = parent.parent()) {
        if (names.size() > kMaxAncestors) return {};
        names.push_back(qualifiedName(parent));
    }
    if (names.size() > kMaxAncestors) return {};
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += *it;
    }
    return QString::fromStdString(path);
}

bool ЕстьАтрибуты(pugi::xml_node element) {
    return isElement(element) && element.first_attribute();
}

pugi::xml_node НайтиУзелXMLРекурсивно(pugi::xml_node element, std::string_view lastStep,
                                      std::string_view stepBefore, int n) {
    if (!isElement(element)) return {};
    const bool attributeMode = !lastStep.empty() && lastStep.front() == '@';
    const bool elementIsParentStep = baseName(element) == stepBefore;

    if (attributeMode) {
        if (elementIsParentStep) {
            const std::string attributeName = withoutAt(lastStep);
            for (pugi::xml_attribute a : element.attributes())
                if (baseName(std::string_view(a.name())) == attributeName && wantedMatch(n)) return element;
        }
    } else if (baseName(element) == lastStep && baseName(element.parent()) == stepBefore) {
        if (wantedMatch(n)) return element;
    }

    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (!isElement(child)) continue;
        if (!attributeMode && elementIsParentStep && baseName(child) == lastStep) {
            // A match's own subtree is not searched: a same-named element inside it is not found.
            if (wantedMatch(n)) return child;
        } else if (hasContent(child)) {
            if (pugi::xml_node found = НайтиУзелXMLРекурсивно(child, lastStep, stepBefore, n)) return found;
        }
    }
    return {};
}

pugi::xml_node НайтиУзелXML(pugi::xml_node start, const QString& path, int n) {
    СчетчикУзлов = 0;
    if (!isElement(start) || path.isEmpty()) return {};
    const Steps steps = lastTwoSteps(path);
    return НайтиУзелXMLРекурсивно(start, steps.last, steps.before, n);
}

pugi::xml_node НайтиУзелПоПолномуПутиРекурсивно(pugi::xml_node element, std::string_view lastStep,
                                                std::string_view elementPath, int n) {
    if (!isElement(element)) return {};
    const bool attributeMode = !lastStep.empty() && lastStep.front() == '@';

    // The path of an element is walked up to the document element only for name matches.
    if (attributeMode) {
        const std::string attributeName = withoutAt(lastStep);
        for (pugi::xml_attribute a : element.attributes())
            if (attributeName == a.name() && pathOf(element) == elementPath && wantedMatch(n)) return element;
    } else if (qualifiedName(element) == lastStep && pathOf(element) == elementPath) {
        if (wantedMatch(n)) return element;
    }

    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (!isElement(child)) continue;
        if (!attributeMode && qualifiedName(child) == lastStep && pathOf(child) == elementPath) {
            if (wantedMatch(n)) return child;
        } else if (hasContent(child)) {
            if (pugi::xml_node found = НайтиУзелПоПолномуПутиРекурсивно(child, lastStep, elementPath, n))
                return found;
        }
    }
    return {};
}

pugi::xml_node НайтиУзелПоПолномуПути(pugi::xml_node start, const QString& path, int n) {
    СчетчикУзлов = 0;
    if (!isElement(start) || path.isEmpty()) return {};
    const Steps steps = lastTwoSteps(path);
    const bool attributeMode = steps.last.front() == '@';
    const std::string elementPath = (attributeMode ? elementPartOf(path) : path).toStdString();
    if (elementPath.empty()) return {};
    return НайтиУзелПоПолномуПутиРекурсивно(start, steps.last, elementPath, n);
}

QString ЗначениеПоПути(pugi::xml_node start, const QString& path, int n) {
    if (!isElement(start) || path.isEmpty()) return {};
    const qsizetype at = path.indexOf(u'@');
    if (at < 0) return textContent(НайтиУзелXML(start, path, n));

    pugi::xml_node element = start;
    const QString elementPart = elementPartOf(path);
    if (!elementPart.isEmpty()) {
        // A missing element must not lend the start element's attribute of the same name.
        element = НайтиУзелXML(start, elementPart, n);
        if (!element) return {};
    }
    const std::string attributeName = path.mid(at + 1).toStdString();
    return QString::fromUtf8(element.attribute(attributeName.c_str()).value());
}

QString НомераОбращений(const QString& planFileName, QStringList* numbers) {
    if (!ЖурналЗагружен(true)) return {};
    if (planFileName.isEmpty()) return {};

    const QString wanted = planFileName.toLower();
    pugi::xml_node entry;
    for (pugi::xml_node child : ЖурналОбмена.document_element().children()) {
        if (isElement(child) && QString::fromUtf8(child.attribute("path").value()).toLower() == wanted) {
            entry = child;
            break;
        }
    }
    if (!entry) return {};

    const pugi::xml_node send =
        НайтиУзелЖурнала(entry, QString::fromUtf8(entry.name()) + QStringLiteral("/send"), 0);
    if (!send) return {};

    QString result;
    for (pugi::xml_node zip : send.children("zip")) {
        if (std::strcmp(zip.attribute("statuscode").value(), "0042") != 0) continue;
        const QString number = QString::fromUtf8(zip.attribute("num").value());
        if (number.isEmpty()) continue;
        result = number;
        if (!numbers) return result;
        numbers->append(number);
    }
    return result;
}
