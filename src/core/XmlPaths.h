#pragma once
// Addressing elements and attributes of the registry's XML by slash-separated
// paths ("Address/Street/@Name"). The short search looks at the last two steps
// and local names only; the full search needs the whole path from the document
// element with prefixes as written. An absent result is a null pugi::xml_node.
#include <QString>
#include <QStringList>
#include <pugixml.hpp>
#include <string_view>

// Matches found so far by the search in progress. Every top-level search (also
// the exchange log's finder) starts it from 0, so no search may run inside another.
extern int СчетчикУзлов;

// Qualified names joined by "/" from the document element down to the element;
// empty for a null node or when the element has 2000 or more ancestors.
QString ПутьУзлаXML(pugi::xml_node element);

// The n-th (from 0) element, in document order, at or below start that matches the
// last two steps of the path by local name; with "@name" as the last step, the
// n-th element of the named kind that carries that attribute.
pugi::xml_node НайтиУзелXML(pugi::xml_node start, const QString& path, int n);
// The worker of the short search; steps in UTF-8, the counter is not reset.
pugi::xml_node НайтиУзелXMLРекурсивно(pugi::xml_node element, std::string_view lastStep,
                                      std::string_view stepBefore, int n);

// The n-th element whose qualified name is the last step and whose whole path from
// the document element is the path (for "…/@name": the element that carries it).
pugi::xml_node НайтиУзелПоПолномуПути(pugi::xml_node start, const QString& path, int n);
// The worker of the full search; texts in UTF-8, the counter is not reset.
pugi::xml_node НайтиУзелПоПолномуПутиРекурсивно(pugi::xml_node element, std::string_view lastStep,
                                                std::string_view elementPath, int n);

bool ЕстьАтрибуты(pugi::xml_node element);

// The text of the element or attribute that the short path names, or the empty text.
// "@name" alone reads the start element's own attribute; "a/b/@name" reads the
// attribute of the n-th b under a and gives the empty text when there is none.
QString ЗначениеПоПути(pugi::xml_node start, const QString& path, int n);

// The request numbers of the plan's sent packages that the registry has suspended
// (status code "0042"), read from the exchange log. planFileName is the plan's name
// as the main window shows it. Without a list the first such number is returned;
// with a list every number is appended to it and the last one is returned.
QString НомераОбращений(const QString& planFileName, QStringList* numbers = nullptr);
