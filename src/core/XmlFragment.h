#pragma once
// Compound values are kept as one-line XML fragments: one root element, no
// declaration, no whitespace between elements, line breaks written "<ENTER>"
// where the holder is a one-line record. Element names carry the registry's
// prefixes as plain names (pugixml has no namespaces), declared with a
// placeholder URI equal to the prefix where a parser of another program needs
// them. These helpers parse and print such fragments for every reader.
#include <QString>
#include <pugixml.hpp>

// Every "<ENTER>" as CR LF.
QString СПереводамиСтрок(QString text);
// Every line break (CR LF, a lone LF) as "<ENTER>".
QString СМеткамиСтрок(QString text);

// Parses the text as it stands; false (and an empty document) for an empty or
// malformed text. keepLineEnds keeps CR LF in values as the user typed them
// (a parser otherwise reads every line end as LF).
bool РазобратьXML(pugi::xml_document& doc, const QString& text, bool keepLineEnds = false);
// Parses a stored fragment: "<ENTER>" becomes CR LF (kept in the values),
// undeclared prefixes are declared first (ДобавитьПространстваИмен).
bool РазобратьФрагмент(pugi::xml_document& doc, QString text);

// The element (or document) with everything below it, on one line, without a
// declaration.
QString ТекстXML(const pugi::xml_node& node);

// The text of an element and all its descendants, as DOM text reads it.
QString ТекстЭлемента(const pugi::xml_node& node);

// What a walk does after a node: goes into its children, past them, or stops.
enum class ШагОбхода { Внутрь, Мимо, Стоп };

// Visits every node below `root` in document order on a fixed stack, however
// deep the tree: stored values and files nest as deep as their authors like.
template <class Visit> void ОбойтиПотомков(const pugi::xml_node& root, Visit&& visit) {
    pugi::xml_node n = root.first_child();
    while (n) {
        const ШагОбхода step = visit(n);
        if (step == ШагОбхода::Стоп) return;
        if (step == ШагОбхода::Внутрь && n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (!n.next_sibling()) {
            n = n.parent();
            if (!n || n == root) return;
        }
        n = n.next_sibling();
    }
}

// The levels of elements below the node at the deepest place (0 for none).
int ГлубинаXML(const pugi::xml_node& node);

// Removes the children of the node, or the node with everything below it,
// leaf by leaf (pugixml frees a removed subtree by recursion).
void УдалитьПотомковXML(pugi::xml_node node);
void УдалитьУзелXML(pugi::xml_node node);

// Removes the placeholder declarations of the eight prefixes the program
// declares for itself (Doc2, Doc1, DocI3, tns, Doc4, Qua1, Not1, GKN1), each
// with its leading blank, wherever they stand.
void УбратьСвоиПространства(QString& text);
