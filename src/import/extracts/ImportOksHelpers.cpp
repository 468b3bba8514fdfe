/*
 * Serves the construction-object import. ПерейтиВРаздел chooses the section copy to write into.
 * УзлыПутей resolves many import paths in one walk and answers later lookups from its table, while
 * УзелПоляXML finds a single field's node. ЗаполнитьТаблицуИзУзла turns a node's children into
 * rows of column 1 of a table.
 */
#include "import/extracts/ImportOksHelpers.h"

#include "core/Text.h"
#include "core/XmlFragment.h"
#include "core/XmlPaths.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/PassportOks.h"
#include "import/extracts/SectionServices.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowImport.h"
#include "platform/FlexGrid.h"

#include <string>
#include <unordered_map>
#include <vector>

void ПерейтиВРаздел(MainWindowImport& window, const QString& key) {
    int tab = 0;
    for (int i = 1; i <= window.ЧислоВкладок() && tab == 0; ++i)
        if (window.ТегВкладки(i) == key) tab = i;
    if (tab == 0) return;
    const QString caption = window.ЗаголовокВкладки(tab);
    // The copy comes from the caption's digits, and none gives 0, read as 1.
    int copy = int(ЦелоеОграниченное(ЧислоИзЦифр(caption), 0, 1000000));
    if (copy == 0) copy = 1;
    const int section = НомерРаздела(key);
    window.ВыбратьВкладкуБезПоказа(tab);
    // An empty copy that is already part of the document is used as it is.
    if (ЭкземплярДобавлен.at(copy, section) && !РазделЗаполнен(window, caption, key)) return;
    // A copy not yet part of the document, or one already filled, gets a new section instead.
    window.ДобавитьРаздел(QString(), true);
}

namespace {

// One path looked for: the last two steps, as НайтиУзелXML compares them.
struct Запрос {
    // последний is the final step and предыдущий the one before it (empty for a one-step path).
    // For an attribute step "@Code", атрибут is "Code"; узел holds the first match.
    QString путь;
    std::string последний, предыдущий, атрибут;
    bool поАтрибуту = false;
    pugi::xml_node узел;
};

bool несёт(const pugi::xml_node& e, const std::string& attribute) {
    for (pugi::xml_attribute a : e.attributes())
        if (ЛокальноеИмя(a.name()) == attribute) return true;
    return false;
}

} // namespace

УзлыПутей::УзлыПутей(const pugi::xml_node& root, const QStringList& paths) : root_(root) {
    // A root that is not an element stores nothing, so every найти falls back to a search of its
    // own.
    if (root.type() != pugi::node_element) return;
    std::vector<Запрос> queries;
    for (const QString& path : paths) {
        // Empty and repeated paths are dropped. Each path first maps to a null node, which stays
        // when nothing matches, so a missing path is not searched again.
        if (path.isEmpty() || found_.contains(path)) continue;
        found_.insert(path, pugi::xml_node());
        const QStringList steps = path.split(u'/');
        Запрос q;
        q.путь = path;
        q.последний = steps.last().toStdString();
        if (steps.size() > 1) q.предыдущий = steps[steps.size() - 2].toStdString();
        q.поАтрибуту = !q.последний.empty() && q.последний.front() == '@';
        // Every '@' is dropped, so "@Value" gives "Value".
        if (q.поАтрибуту)
            for (char c : q.последний)
                if (c != '@') q.атрибут += c;
        queries.push_back(std::move(q));
    }
    // By the local name an element must have: the last step, or the step
    // before an attribute. The strings stay where they are from here on.
    std::unordered_map<std::string_view, std::vector<size_t>> byName;
    for (size_t i = 0; i < queries.size(); ++i)
        byName[queries[i].поАтрибуту ? queries[i].предыдущий : queries[i].последний].push_back(i);
    size_t open = queries.size();
    // The root, then everything below it in document order; the first match of each path is kept.
    const auto visit = [&](const pugi::xml_node& n) {
        if (n.type() != pugi::node_element) return ШагОбхода::Мимо;
        if (const auto it = byName.find(ЛокальноеИмя(n)); it != byName.end()) {
            for (size_t i : it->second) {
                Запрос& q = queries[i];
                if (q.узел) continue;
                // An attribute query matches any element of that name carrying the attribute. An
                // element query also needs the parent's local name to equal the step before.
                if (q.поАтрибуту ? несёт(n, q.атрибут) : ЛокальноеИмя(n.parent()) == q.предыдущий) {
                    q.узел = n;
                    --open;
                }
            }
        }
        // open counts paths still unmatched, and the walk stops as soon as it reaches 0.
        return open > 0 ? ШагОбхода::Внутрь : ШагОбхода::Стоп;
    };
    if (open > 0 && visit(root) == ШагОбхода::Внутрь) ОбойтиПотомков(root, visit);
    for (const Запрос& q : queries)
        found_[q.путь] = q.узел;
}

pugi::xml_node УзлыПутей::найти(const QString& path) const {
    const auto it = found_.constFind(path);
    // A path not given at construction costs a search of its own.
    if (it == found_.constEnd()) return НайтиУзелXML(root_, path, 0);
    СчетчикУзлов = 0;
    return it.value();
}

pugi::xml_node УзелПоляXML(int row, const pugi::xml_node& element, bool camelCase) {
    const QStringList& paths = camelCase ? ОписаниеПолей.ПутьИмпорта3 : ОписаниеПолей.ПутьИмпорта2;
    // An out-of-range row, an empty path or a null element gives a null node.
    if (row < 0 || row >= paths.size() || paths[row].isEmpty() || !element) return {};
    return НайтиУзелXML(element, paths[row], 0);
}

void ЗаполнитьТаблицуИзУзла(MainWindowImport& window, int row, const pugi::xml_node& element, bool camelCase,
                            int id) {
    ЗаполнитьТаблицуИзУзла(window, УзелПоляXML(row, element, camelCase), id);
}

void ЗаполнитьТаблицуИзУзла(MainWindowImport& window, const pugi::xml_node& node, int id) {
    FlexGrid* grid = window.таблицаПоля(id);
    // Nothing is written without a node or a table, or with fewer than two columns, since column 1
    // is the one filled.
    if (!node || !grid || grid->Cols() < 2) return;
    for (pugi::xml_node c : node.children()) {
        if (c.type() != pugi::node_element) continue;
        grid->setTextMatrix(СтрокаДляЗаписи(*grid, {1}), 1, ТекстУзла(c));
    }
}
