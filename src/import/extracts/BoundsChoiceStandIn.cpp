// Stand-in until the boundary and zone choice window is built: answers as a
// cancelled window and says so in the status bar.
#include "core/DialogState.h"
#include "import/extracts/BoundsChoice.h"
#include "mainwindow/MainWindowGrids.h"

void ПоказатьВыборГраницЗон(int) {
    РезультатДиалога = 0;
}

ОкноВыбораГраницЗон ОкноВыбораГраницЗонОкна(MainWindowGrids& window) {
    return [&window] {
        ПоказатьВыборГраницЗон(window.ЧислоВкладок());
        window.Статус(u"Выбор границ и зон пока недоступен: импортируются только участки."_qs);
    };
}
