#pragma once
// Texts of the title page about the persons of the plan, derived by the
// computed-field pass: the engineer as an individual for the XML, the
// version-2 customer line and short name, the engineer's name, address,
// telephone, organisation and certificate lines, the signature name, and the
// version-2 lines of the cadastral number.
#include <QString>

struct КонтекстРасчета;

// A value's part: trimmed, or "" when the value is "" or "-".
QString ЧастьЗначения(const QString& value);
// Surname, first name, patronymic; a blank before every given name; "-" when empty.
QString ПолноеИмя(const QString& surname, const QString& name, const QString& patronymic);
// The postal address and e-mail in one line; "-" when both are missing.
QString АдресИПочта(const QString& address, const QString& mail);
// The surname with the initials for the signature line; "_" without a name.
QString ПодписьИнженера(const QString& fullName);
// The customer's surname with initials and position; for an individual without
// them the name is taken from the full name. "-" when nothing is known.
QString КраткоеИмяЗаказчика(const QString& surname, const QString& name, const QString& patronymic,
                            const QString& position, const QString& type, const QString& fullName);
// The customer's name, insurance number and country joined by ", "; "-" when none.
QString СтрокаЗаказчика(const QString& fullName, const QString& insurance, const QString& country);

void ИнженерФизЛицоДляXML(КонтекстРасчета& c);
void ТекстыЗаказчика(КонтекстРасчета& c);
void СтрокиИнженера(КонтекстРасчета& c);
void ПоляИнженераВерсии2(КонтекстРасчета& c);
void КадастровыеНомераТитула(КонтекстРасчета& c);
