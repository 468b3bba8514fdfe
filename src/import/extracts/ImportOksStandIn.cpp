// Stand-in until the importer is built: says so in the status bar, takes nothing.
#include "import/extracts/Importers.h"

void ИмпортОКС(MainWindowImport& window, pugi::xml_document&, bool, bool) {
    ИмпортерНеГотов(window, u"Импорт сведений об объекте капитального строительства");
}
