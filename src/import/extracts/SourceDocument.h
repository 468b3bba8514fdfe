#pragma once
// After an import that took data, the registry file enters the plan as a
// source document: the first row of ИДДокументы (its kind by the root
// element, number, date, issuer), and, when asked, its survey control points
// rows of ИДГеоОснова. The plan's check boxes СведДокXML and ОМСXML decide.
#include <QString>
#include <pugixml.hpp>

class MainWindowImport;

struct ВидДокумента {
    QString Код, Наименование; // empty: a root the record does not know
};
// The kind of the document by its root element (names compared exactly).
ВидДокумента ВидИсходногоДокумента(const pugi::xml_document& doc);

struct РеквизитыДокумента {
    QString Номер, Дата, Орган; // Дата as dd.mm.yyyy when it reads as a date, else as written
    bool Найдены = false;       // a Certification_Doc (or CertificationDoc) element exists
};
РеквизитыДокумента РеквизитыИсходногоДокумента(const pugi::xml_document& doc);

// " №" number, " от " date, ", " organ, each left out when empty.
QString ТекстРеквизитов(const РеквизитыДокумента& details);
// The one-line XML of the document row; reserved characters escaped, a date
// that is no date left out.
QString ФрагментДокумента(const ВидДокумента& kind, const РеквизитыДокумента& details);

void ИмпортСведенийОДокументе(MainWindowImport& window, const pugi::xml_document& doc);
