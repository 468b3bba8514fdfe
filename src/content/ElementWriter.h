#pragma once
// Writes one value into one element of an XML document, into its text or one
// of its attributes, in place or into a fresh copy placed beside it. Empty
// values ("" and "-") write nothing unless forced; dates go in as yyyy-MM-dd.
#include <QDate>
#include <QString>
#include <optional>
#include <pugixml.hpp>

// A date as fields and cells hold it, whatever the user's locale: day, month
// and four-digit year with one of ".", "/", ",", "-" or a blank used twice as
// the separator, or yyyy-MM-dd. Only real calendar dates read.
std::optional<QDate> ДатаИзТекста(const QString& text);

// elem: the element to write; with tEdit a deep copy of it is made first
// (placed right before it with before, else as its parent's last child) and
// elem then refers to the copy. Attr empty: the element's text, else that
// attribute. bAll writes "" and "-" too (otherwise an attribute is removed
// and a text left alone). A 10-character text that reads as a date is written
// yyyy-MM-dd unless dates is false (texts that only look like dates, such as
// an address description). Nothing fails loudly: a missing element does nothing.
void EditNode(pugi::xml_node& elem, const QString& txt, bool tEdit = false, const QString& Attr = QString(),
              bool before = false, bool bAll = false, bool dates = true);
