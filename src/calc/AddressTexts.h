#pragma once
// Printed address texts derived by the computed-field pass: the one-line text
// of a stored address element, the object's address texts of codes 3, 6 and
// 63, and the two texts of the apostrophe-separated address of version 2.
#include <QString>
#include <utility>

namespace pugi {
class xml_node;
}
struct КонтекстРасчета;

// The one-line text of an `Address` element. typeWords: the elements' type
// words are printed ("Печатать тип адресного объекта"); typeFirst: before the
// name. The text of its `Other` element goes to `other` (left as it was when
// there is none); locationFlag leaves the `Note` out.
QString АдресТекст(const pugi::xml_node& address, QString& other, bool locationFlag, bool typeWords,
                   bool typeFirst);

// The structured line and the free texts of a version-2 address list, "-" for
// either when it is empty. withoutTypes drops the elements' type words,
// typeFirst moves them in front of the names.
std::pair<QString, QString> АдресаВерсии2(const QString& list, bool withoutTypes, bool typeFirst);

// Step 1, codes 3, 6 and 63: the object's address, other-address and date texts.
void АдресаОбъекта(КонтекстРасчета& c);
// Version 2: the address texts from the stored list.
void АдресаОбъектаВерсии2(КонтекстРасчета& c);
