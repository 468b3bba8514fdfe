#pragma once
// The checks a sub-record save runs before it writes anything: the first pass
// over print and electronic data with its questions, the field checks with
// the error summary, and the consistency of print and electronic texts with
// the question on warnings. Questions go through the dialog service.
#include "subrecord/FieldCheck.h"

enum class ИтогЭтапа {
    Дальше,      // the save goes on
    Стоп,        // the save stops; the window stays open
    СтопКакЕсть, // the save stops and leaves the close request as it was
};

struct ХодПроверок {
    // in
    int видЗаявителя = 0;
    bool главноеРодитель = false;  // opened from the main window
    bool редакторРодитель = false; // opened from another editor
    bool настройки = false;        // the settings window
    QString filtrDoc;
    // out
    bool электронные = false;
    QString статус; // for the status bar when the save stops
};

// Steps 1 to 4 of the first pass: print fields, the electronic-data flag,
// the placeholder print text, the representative test.
ИтогЭтапа ПервыйПроход(ПоляПодзаписи& f, ХодПроверок& run, УсловияПроверки& c);
// Step 5 and 6: every field that takes part checked, then the error summary
// and its question; errors stop the save.
ИтогЭтапа ПроверитьПоляСохранения(ПоляПодзаписи& f, ОпределенияПодзаписи& d, ХодПроверок& run,
                                  const УсловияПроверки& c, ПротоколПроверки& out);
// The print and electronic texts compared, the summary of warnings and the question on them.
ИтогЭтапа ПроверитьСогласованность(ПоляПодзаписи& f, ХодПроверок& run, ПротоколПроверки& out);
