// Stand-in until the importer is built: says so in the status bar, takes nothing.
#include "import/extracts/Importers.h"

void ИмпортУчастков(MainWindowImport& window, pugi::xml_document&, int) {
    ИмпортерНеГотов(window, u"Импорт участков из кадастрового плана территории, выписки или паспорта");
}
