#pragma once
// The branches of the calculate command, one per group of field keys. Each
// returns false when the user cancelled, which ends the command at once.
struct ПолеКоманды;

// Act and conclusion fields.
bool СРОИнженера(ПолеКоманды& f);
bool ЛистовАкта(ПолеКоманды& f);
bool СпискиДокументовАкта(ПолеКоманды& f);
bool ИнженерВАкт(ПолеКоманды& f);
bool НомерИАдресАкта(ПолеКоманды& f);
bool ЗаметкаЛистовАкта(ПолеКоманды& f);
// Source objects, extra lines, classifier path, cadastral number.
bool ИсходныеОбъекты(ПолеКоманды& f);
bool ДополнительныеЛинии(ПолеКоманды& f);
bool ПутьКлассификатора(ПолеКоманды& f);
bool КадастровыйНомерВерсии2(ПолеКоманды& f);
// Text popups.
bool ЦелиРабот(ПолеКоманды& f);
bool ШаблоныАкта(ПолеКоманды& f);
bool ШаблоныЗаключения(ПолеКоманды& f);
// Files of the ZIP packages.
bool ФайлыПакета(ПолеКоманды& f);
// The declaration from a characteristics copy.
bool ДекларацияИзХарактеристик(ПолеКоманды& f);
// The drawing scale.
bool МасштабЧертежа(ПолеКоманды& f);
