/*
 * Writes a single value into an element's text or into one of its attributes, and reads dates
 * written either day-month-year or ISO. EditNode can first copy the element. It then either sets
 * or removes the attribute, or replaces all the element's children with one text node. A text is
 * turned into a date only when isDateCandidate and ДатаИзТекста both accept it.
 */
#include "content/ElementWriter.h"

#include "core/XmlFragment.h"

#include <QRegularExpression>

namespace {

bool isEmptyValue(const QString& txt) {
    return txt.isEmpty() || txt == QStringLiteral("-");
}

// The name must be one an attribute can carry; anything else changes nothing.
bool isAttributeName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[\\p{L}_:][\\p{L}\\p{N}_:.\\-]*$"));
    return re.match(name).hasMatch();
}

// Counted separators of the date rule: one of them occurs exactly twice.
bool isDateCandidate(const QString& txt) {
    // Example: "05.03.2021" has ten characters and two dots, so it is a candidate; "5.3.2021" is
    // too short and stays as typed.
    if (txt.size() != 10) return false;
    for (QChar sep : {QChar(u'.'), QChar(u','), QChar(u'/'), QChar(u'-'), QChar(u' ')})
        if (txt.count(sep) == 2) return true;
    return false;
}

} // namespace

std::optional<QDate> ДатаИзТекста(const QString& text) {
    // The back-reference \2 makes the second separator equal the first, so "05.03/2021" fails
    // while "5-3-2021" reads as 5 March 2021.
    static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})([.,/\\- ])(\\d{1,2})\\2(\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    QDate date;
    if (const auto m = dmy.match(text); m.hasMatch())
        date = QDate(m.captured(4).toInt(), m.captured(3).toInt(), m.captured(1).toInt());
    else if (const auto m = iso.match(text); m.hasMatch())
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // A default-constructed QDate (no pattern matched) and an impossible day such as "31.02.2021"
    // are both invalid, so both give nullopt.
    if (!date.isValid()) return std::nullopt;
    return date;
}

void EditNode(pugi::xml_node& elem, const QString& txt, bool tEdit, const QString& Attr, bool before,
              bool bAll, bool dates) {
    if (elem.type() != pugi::node_element) return;
    if (tEdit) {
        // A document holds one root element: the root is written in place.
        pugi::xml_node parent = elem.parent();
        if (parent.type() == pugi::node_element) {
            // If the copy cannot be made, elem stays the original and is written in place.
            pugi::xml_node copy = before ? parent.insert_copy_before(elem, elem) : parent.append_copy(elem);
            if (copy) elem = copy;
        }
    }
    if (!Attr.isEmpty()) {
        if (!isAttributeName(Attr)) return;
        const std::string name = Attr.toStdString();
        if (!isEmptyValue(txt) || bAll) {
            pugi::xml_attribute a = elem.attribute(name.c_str());
            if (!a) a = elem.append_attribute(name.c_str());
            a.set_value(txt.toStdString().c_str());
        } else {
            elem.remove_attribute(name.c_str());
        }
        return;
    }
    if (isEmptyValue(txt) && !bAll) return;
    QString value = txt;
    if (dates && isDateCandidate(txt))
        if (const auto d = ДатаИзТекста(txt)) value = d->toString(QStringLiteral("yyyy-MM-dd"));
    УдалитьПотомковXML(elem);
    if (!value.isEmpty()) elem.append_child(pugi::node_pcdata).set_value(value.toStdString().c_str());
}
