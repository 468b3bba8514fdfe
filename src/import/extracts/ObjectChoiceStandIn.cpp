// Until the choice window of registry objects is built, every part that has
// coordinates is taken, as if the user had ticked them all.
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportOksContour.h"

QList<int> ВыбратьЧастиОКС(MainWindowImport&, const pugi::xml_node& parts) {
    QList<int> chosen;
    int i = 0;
    for (pugi::xml_node c : parts.children()) {
        if (c.type() != pugi::node_element) continue;
        if (ДочернийЭлемент(c, "EntitySpatial") || ДочернийЭлемент(c, "Entity_Spatial")) chosen << i;
        ++i;
    }
    return chosen;
}
