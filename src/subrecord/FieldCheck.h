#pragma once
// The check of one field of the sub-record editor before a save: the
// registry's rules for required fields, list values, file kinds, numbers,
// lengths, dates, codes, the structure of compound values, SNILS, INN, OGRN,
// e-mail addresses and tables cell by cell. Findings are numbered errors and
// warnings of the saving protocol. No widgets: the fields come through
// ПоляПодзаписи.
#include "subrecord/SubrecordFragment.h"

#include <QString>

// Where the findings go.
class ПротоколПроверки {
  public:
    virtual ~ПротоколПроверки() = default;
    virtual void запись(const QString& message, bool warning) = 0;
};
// The saving protocol "Протокол ошибок.txt" of the program folder.
ПротоколПроверки& протоколСохранения();

// What the check reads besides the fields.
struct УсловияПроверки {
    bool представительПуст = true; // no representative field of the older declarant holds a value
    int версия = 6;                // ВерсияДокумента
    QString filtrDoc;              // the opener's document-code filter
};

// Checks the field id; marks of fields that a switch makes required go into d.sXMLOM.
void ПроверитьПоле(ПоляПодзаписи& f, ОпределенияПодзаписи& d, int id, const УсловияПроверки& c,
                   ПротоколПроверки& out);

// The tab text of a field: its tab's caption, "(n)" added for the n-th copy.
QString ТекстВкладки(const ОпределенияПодзаписи& d, int id);

bool ПроверитьEmail(const QString& text);
bool ПроверитьСНИЛС(const QString& text);
bool ЕстьНеЦифры(const QString& text);
