// Stand-in until the block boundary, zones and boundaries are read: answers as
// a cancelled choice and says so in the status bar.
#include "import/extracts/BoundaryImport.h"
#include "mainwindow/MainWindowImport.h"

void ИмпортГраницЗон(MainWindowImport& window, int&, const pugi::xml_document&, const ЦелиИмпорта&, bool skip,
                     bool, const ОкноВыбораГраницЗон&) {
    if (skip) return;
    ВыборГраницОтменен = true;
    window.Статус(u"Импорт границ и зон пока недоступен: импортируются только участки."_qs);
}
