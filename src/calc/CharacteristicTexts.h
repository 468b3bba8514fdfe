#pragma once
// Texts of the characteristics section derived by the computed-field pass:
// the characteristic line and its single kind and value, the object's
// cadastral number and quarters, and the print digests of its tables.
#include <QString>

struct КонтекстРасчета;

// The characteristic text from the characteristics table (codes other than 2).
void ТекстХарактеристики(КонтекстРасчета& c);
// The title page's cadastral number copied into every characteristics copy.
void КадастровыйНомерХарактеристик(КонтекстРасчета& c);
// The quarters of every copy joined by ", ".
void КварталыХарактеристик(КонтекстРасчета& c);
// Earlier numbers, land parcels and (except code 3) wall materials as print texts.
void СводкиТаблицХарактеристик(КонтекстРасчета& c);
// The characteristic line from the kind and its value, formatted for the copy being worked on.
void СтрокаХарактеристики(КонтекстРасчета& c);
