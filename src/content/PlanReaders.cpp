/*
 * Reads parts of a technical-plan XML document through pugixml XPath queries, each built on
 * selectNodes, which evaluates an expression from a node and sorts the result into document order.
 * ПрочитатьОбщиеСведенияXML sets only the members it finds and reads a person's name parts through
 * ТекстУзлаXML. НомерУзлаXML and НазваниеСистемыКоординат work on their own input.
 */
#include "content/PlanReaders.h"

#include <string>

namespace {

// Nodes of an XPath, in document order; none when the expression cannot be read
// or gives no node set.
pugi::xpath_node_set selectNodes(pugi::xml_node node, const QString& xpath) {
    if (!node) return {};
    try {
        const pugi::xpath_query query(xpath.toUtf8().constData());
        // A failed parse leaves the query false when exceptions are off; the catch below covers
        // the same case when they are on.
        if (!query || query.return_type() != pugi::xpath_type_node_set) return {};
        pugi::xpath_node_set nodes = query.evaluate_node_set(node);
        // Sorting makes index 0 the first match in document order, which firstNode and
        // ТекстУзлаXML rely on.
        nodes.sort();
        return nodes;
    } catch (const pugi::xpath_exception&) {
        return {};
    }
}

// The first element a node of the set stands for, or a null node.
pugi::xml_node firstNode(pugi::xml_node node, const QString& xpath) {
    const pugi::xpath_node_set nodes = selectNodes(node, xpath);
    // An attribute match has no xml_node, so node() gives a null node here as well.
    return nodes.empty() ? pugi::xml_node() : nodes.first().node();
}

// The name of the first child node when it is an element; empty otherwise.
QString firstChildElementName(pugi::xml_node node) {
    const pugi::xml_node first = node.first_child();
    if (first.type() != pugi::node_element) return {};
    return QString::fromUtf8(first.name());
}

struct KindName {
    const char* element;
    const char* kind;
};

constexpr KindName kEngineerKinds[] = {
    {"Cadastral_Engineer", "Физическое лицо"},
    {"Cadastral_Organization", "Юридическое лицо"},
};

constexpr KindName kCustomerKinds[] = {
    {"Person", "Физическое лицо"},
    {"Organization", "Юридическое лицо"},
    {"Governance", "Орган государственной власти, орган местного самоуправления"},
    {"Foreign_Organization", "Иностранное юридическое лицо"},
};

template <size_t N> std::optional<QString> kindOf(const QString& element, const KindName (&table)[N]) {
    for (const KindName& k : table)
        if (element == QString::fromUtf8(k.element)) return QString::fromUtf8(k.kind);
    // An unknown element leaves the optional empty, so the caller's field is not changed.
    return std::nullopt;
}

} // namespace

ОбщиеСведенияXML ПрочитатьОбщиеСведенияXML(pugi::xml_node node) {
    ОбщиеСведенияXML result;
    if (!node) return result;
    // The paths begin with "//", so they search the whole document of node, not only below it; any
    // match sets the flag.
    for (const char* path :
         {"//Feature_Construction",
          "//New_Uncompleted_Construction/Entity_Spatial/Spatial_Element/Spelement_Unit/Ordinate/@R",
          "//Exist_Uncompleted_Construction/Entity_Spatial/Spatial_Element/Spelement_Unit/Ordinate/@R"})
        if (!selectNodes(node, QString::fromUtf8(path)).empty()) result.сооружение = true;

    if (const pugi::xml_node contractor = firstNode(node, QStringLiteral("//Contractor")))
        result.КИТип = kindOf(firstChildElementName(contractor), kEngineerKinds);

    const pugi::xml_node client = firstNode(node, QStringLiteral("//Client"));
    // Without a Client, or with one that has no children, ЗакТип and ЗакНаим stay unset.
    if (!client || !client.first_child()) return result;
    const QString customer = firstChildElementName(client);
    result.ЗакТип = kindOf(customer, kCustomerKinds);
    if (customer != QStringLiteral("Person")) return result;
    // Only the parts that are there are joined, one blank between them.
    QStringList parts;
    for (const char* path :
         {"//Client/Person/FIO/Surname", "//Client/Person/FIO/First", "//Client/Person/FIO/Patronymic"}) {
        const QString part = ТекстУзлаXML(node, QString::fromUtf8(path), 0);
        if (!part.isEmpty()) parts << part;
    }
    // For Surname "A", no First and Patronymic "B" this gives "A B"; with no part at all ЗакНаим
    // is set to the empty text, not left unset.
    result.ЗакНаим = parts.join(u' ');
    return result;
}

QString ТекстУзлаXML(pugi::xml_node node, const QString& xpath, int index) {
    const pugi::xpath_node_set nodes = selectNodes(node, xpath);
    if (index < 0 || size_t(index) >= nodes.size()) return {};
    const pugi::xml_node found = nodes[size_t(index)].node();
    if (found.type() != pugi::node_element) return {};
    // The string value of an element is all the text below it, as a DOM's text gives it.
    static const pugi::xpath_query stringValue("string(.)");
    return QString::fromStdString(stringValue.evaluate_string(pugi::xpath_node(found)));
}

int НомерУзлаXML(const QString& name, pugi::xml_node node) {
    if (!node) return 1;
    const std::string wanted = name.toStdString();
    // Climbs from node through its ancestors until the name matches; reaching the top without a
    // match gives 1.
    while (wanted != node.name()) {
        const pugi::xml_node parent = node.parent();
        if (!parent || parent.type() == pugi::node_document) return 1;
        node = parent;
    }
    int position = 1;
    // Counts earlier like-named element siblings: a node with two such siblings before it gets
    // number 3.
    for (pugi::xml_node sibling = node.previous_sibling(); sibling; sibling = sibling.previous_sibling())
        if (sibling.type() == pugi::node_element && wanted == sibling.name()) ++position;
    return position;
}

std::optional<QString> НазваниеСистемыКоординат(const QList<QStringList>& rows, int cols,
                                                const QString& code) {
    if (cols < 3 || code.isEmpty()) return std::nullopt;
    for (const QStringList& row : rows)
        if (row.value(cols - 1) == code) return row.value(1);
    return std::nullopt;
}
