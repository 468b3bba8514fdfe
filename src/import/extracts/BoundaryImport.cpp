#include "import/extracts/BoundaryImport.h"

#include "core/GridHelpers.h"
#include "definitions/Definitions.h"
#include "mainwindow/MainWindowImport.h"

bool РазделПуст(const MainWindowImport& window, const QString& key, int copy) {
    const int rows = ОписаниеПолей.ЧислоСтрок();
    for (int i = 0; i < rows; ++i) {
        if (ОписаниеПолей.Раздел[i] != key) continue;
        const int r = НомерЗакладки(ОписаниеПолей.Закладка[i]);
        if (r < 0) continue;
        const int id = (copy - 1) * 1000 + r;
        const QString& kind = ОписаниеПолей.ТипПоля[r];
        // Ticks and date or time pickers always hold a value.
        if (kind == u"Надпись" || kind == u"Разделитель" || kind == u"ГалочкаДа" || kind == u"ГалочкаНет" ||
            kind == u"Дата" || kind == u"Время")
            continue;
        if (kind == u"Таблица") {
            if (const FlexGrid* grid = window.таблицаПоля(id); grid && !ТаблицаПустая(grid, 0)) return false;
            continue;
        }
        if (!window.ЗначениеПоля(id).isEmpty()) return false;
    }
    return true;
}
