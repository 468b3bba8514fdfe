#pragma once
// Registry XML as the importers read it: the file loaded once into a pugixml
// document (a windows-1251 file transcoded first), a parse failure told in
// Russian with its line and column, and the node helpers every importer
// shares. Names of the registry's elements are compared by local name.
#include <QByteArray>
#include <QString>
#include <pugixml.hpp>
#include <string_view>

struct ЗагрузкаXML {
    int Код = 0;     // the parser's status; 0 when the file was read
    QString Причина; // Russian text with line and column; empty when read
    bool ok() const { return Код == 0; }
};

// Loads the bytes of a file: a UTF-8, UTF-16 or windows-1251 document (by its
// declaration); whitespace-only text and comments are dropped. An empty, binary,
// truncated or otherwise malformed text, or one in an unknown encoding, fails.
ЗагрузкаXML ЗагрузитьXML(pugi::xml_document& doc, const QByteArray& bytes);
// The same for a file; an unreadable file fails like a malformed one.
ЗагрузкаXML ЗагрузитьФайлXML(pugi::xml_document& doc, const QString& path);

// The name without its namespace prefix.
std::string_view ЛокальноеИмя(const char* qualified);
inline std::string_view ЛокальноеИмя(const pugi::xml_node& node) {
    return ЛокальноеИмя(node.name());
}
// The first element at or below start, in document order, whose local name is
// the last of the steps and whose ancestors' local names are the steps before
// it, nearest first ("//a/b/c": {"a", "b", "c"}). Walks on a fixed stack.
pugi::xml_node ПервыйЭлемент(const pugi::xml_node& start, std::initializer_list<std::string_view> steps);
// The attribute of the element whose local name is the one given.
pugi::xml_attribute АтрибутПоИмени(const pugi::xml_node& element, std::string_view localName);
// The first child element with that local name.
pugi::xml_node ДочернийЭлемент(const pugi::xml_node& element, std::string_view localName);
// The character data of the node and everything below it.
QString ТекстУзла(const pugi::xml_node& node);
QString ТекстАтрибута(const pugi::xml_attribute& attribute);

// The leading number of a UTF-8 text with the rules of ЗначениеЧисла: blanks,
// tabs and line feeds are skipped, "." is the only decimal separator, a text
// without a leading number and a number out of range give 0.
double ЗначениеЧислаUtf8(std::string_view text);
