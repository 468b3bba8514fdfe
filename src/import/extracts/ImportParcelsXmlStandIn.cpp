// Stand-in until the importer is built: says so in the status bar, takes nothing.
#include "import/extracts/Importers.h"

void ИмпортУчастковXML(MainWindowImport& window, pugi::xml_document&) {
    ИмпортерНеГотов(window, u"Импорт земельных участков из XML-файла");
}
