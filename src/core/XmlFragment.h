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

// Removes the placeholder declarations of the eight prefixes the program
// declares for itself (Doc2, Doc1, DocI3, tns, Doc4, Qua1, Not1, GKN1), each
// with its leading blank, wherever they stand.
void УбратьСвоиПространства(QString& text);
