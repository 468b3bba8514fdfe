// Stand-in until the importer is built: says so in the status bar, takes nothing.
#include "import/extracts/Importers.h"

void ИмпортУчастковXMLЕГРН(MainWindowImport& window, pugi::xml_document&) {
    ИмпортерНеГотов(window, u"Импорт участков из выписки ЕГРН о кадастровом плане территории");
}
