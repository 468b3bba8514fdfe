#pragma once
// Print lines of the conclusion, the title page and the inspection act, the
// characteristics' print texts and the declaration's print values: steps of
// the computed-field pass.
#include <QString>

struct КонтекстРасчета;

// Surname, first name and patronymic as the act prints them: each present
// part followed by a blank, the whole trimmed only when there is a patronymic.
QString ИмяПоПравилу(const QString& surname, const QString& name, const QString& patronymic);
// The conclusion with the note of the engineer's self-regulating association.
QString ЗаключениеСРО(const QString& conclusion, const QString& association);
// The unit a value of a kind of "dType_Parameter03" is printed with (" м", " кв.м"…).
QString ЕдиницаХарактеристики(const QString& code);
// The declaration cell that receives the main characteristic's value.
QString ЯчейкаХарактеристикиДекларации(const QString& kind);

// Step 1: conclusion and title lines, act copies (codes of their own).
void СтрокиЗаключенияИТитула(КонтекстРасчета& c);
void СтрокиАктаШаг1(КонтекстРасчета& c);
// Step 2: the act's full customer, engineer, mail and organisation lines.
void СтрокиАктаШаг2(КонтекстРасчета& c);
// Step 1, codes 3, 6 and 63: cultural heritage line; characteristic lines and cadastral numbers.
void ТекстыОКНХарактеристик(КонтекстРасчета& c);
void ТекстыХарактеристик(КонтекстРасчета& c);
// Step 1, codes 3, 6 and 63: the declaration's heritage line and appendices; its main characteristics.
void ДекларацияОКНИПриложения(КонтекстРасчета& c);
void ДекларацияОсновныеХарактеристики(КонтекстРасчета& c);
// Step 2: address lines, appendix note, characteristic cells and public-body marks of the declaration.
void ДекларацияПечать(КонтекстРасчета& c);
