#include "core/XmlPaths.h"

#include "core/XmlFragment.h"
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

std::vector<std::string_view> stepsOf(std::string_view path) {
    std::vector<std::string_view> steps;
    for (;;) {
        const auto slash = path.find('/');
        steps.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) return steps;
        path.remove_prefix(slash + 1);
    }
}

// Whether the element's path from the document element (as ПутьУзлаXML gives
// it) is the steps: compared from the element up, so that a deep tree is
// left at the first step that differs.
bool hasPath(pugi::xml_node e, const std::vector<std::string_view>& steps) {
    if (steps.size() > size_t(kMaxAncestors)) return false;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if (!isElement(e) || qualifiedName(e) != *it) return false;
        e = e.parent();
    }
    return !e || e.type() == pugi::node_document;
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
    const std::string attributeName = attributeMode ? withoutAt(lastStep) : std::string();
    // The element of the kind of the step before the last that carries the attribute.
    auto carries = [&](const pugi::xml_node& e) {
        if (baseName(e) != stepBefore) return false;
        for (pugi::xml_attribute a : e.attributes())
            if (baseName(std::string_view(a.name())) == attributeName) return true;
        return false;
    };

    if (attributeMode) {
        if (carries(element) && wantedMatch(n)) return element;
    } else if (baseName(element) == lastStep && baseName(element.parent()) == stepBefore) {
        if (wantedMatch(n)) return element;
    }

    // Every element below in document order; a match's own subtree is not
    // searched: a same-named element inside it is not found.
    pugi::xml_node found;
    ОбойтиПотомков(element, [&](const pugi::xml_node& e) {
        if (!isElement(e)) return ШагОбхода::Мимо;
        if (attributeMode) {
            if (!carries(e) || !wantedMatch(n)) return ШагОбхода::Внутрь;
            found = e;
            return ШагОбхода::Стоп;
        }
        if (baseName(e) == lastStep && baseName(e.parent()) == stepBefore) {
            if (!wantedMatch(n)) return ШагОбхода::Мимо;
            found = e;
            return ШагОбхода::Стоп;
        }
        return ШагОбхода::Внутрь;
    });
    return found;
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
    const std::string attributeName = attributeMode ? withoutAt(lastStep) : std::string();
    const std::vector<std::string_view> steps = stepsOf(elementPath);
    auto matches = [&](const pugi::xml_node& e) {
        if (attributeMode) {
            if (!e.attribute(attributeName.c_str())) return false;
        } else if (qualifiedName(e) != lastStep) {
            return false;
        }
        return hasPath(e, steps);
    };

    if (matches(element) && wantedMatch(n)) return element;
    pugi::xml_node found;
    ОбойтиПотомков(element, [&](const pugi::xml_node& e) {
        if (!isElement(e)) return ШагОбхода::Мимо;
        if (!matches(e)) return ШагОбхода::Внутрь;
        if (wantedMatch(n)) {
            found = e;
            return ШагОбхода::Стоп;
        }
        // A matching element's own subtree is not searched.
        return attributeMode ? ШагОбхода::Внутрь : ШагОбхода::Мимо;
    });
    return found;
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
