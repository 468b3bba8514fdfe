#include "import/extracts/ImportOksHelpers.h"

#include "core/Text.h"
#include "core/XmlPaths.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/PassportOks.h"
#include "import/extracts/SectionServices.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowImport.h"
#include "platform/FlexGrid.h"

void ПерейтиВРаздел(MainWindowImport& window, const QString& key) {
    int tab = 0;
    for (int i = 1; i <= window.ЧислоВкладок() && tab == 0; ++i)
        if (window.ТегВкладки(i) == key) tab = i;
    if (tab == 0) return;
    const QString caption = window.ЗаголовокВкладки(tab);
    int copy = int(ЦелоеОграниченное(ЧислоИзЦифр(caption), 0, 1000000));
    if (copy == 0) copy = 1;
    const int section = НомерРаздела(key);
    window.ВыбратьВкладкуБезПоказа(tab);
    // An empty copy that is already part of the document is used as it is.
    if (ЭкземплярДобавлен.at(copy, section) && !РазделЗаполнен(window, caption, key)) return;
    window.ДобавитьРаздел(QString(), true);
}

pugi::xml_node УзелПоляXML(int row, const pugi::xml_node& element, bool camelCase) {
    const QStringList& paths = camelCase ? ОписаниеПолей.ПутьИмпорта3 : ОписаниеПолей.ПутьИмпорта2;
    if (row < 0 || row >= paths.size() || paths[row].isEmpty() || !element) return {};
    return НайтиУзелXML(element, paths[row], 0);
}

void ЗаполнитьТаблицуИзУзла(MainWindowImport& window, int row, const pugi::xml_node& element, bool camelCase,
                            int id) {
    const pugi::xml_node node = УзелПоляXML(row, element, camelCase);
    FlexGrid* grid = window.таблицаПоля(id);
    if (!node || !grid || grid->Cols() < 2) return;
    for (pugi::xml_node c : node.children()) {
        if (c.type() != pugi::node_element) continue;
        grid->setTextMatrix(СтрокаДляЗаписи(*grid, {1}), 1, ТекстУзла(c));
    }
}
