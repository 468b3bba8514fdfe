// Stand-in until the members of a single land use are read: nothing is read.
#include "import/extracts/ImportContours.h"

void ИмпортКонтуров(MainWindowImport&, const pugi::xml_node&, const pugi::xml_node&, const QString&, int, int,
                    const ЦелиИмпорта&, bool) {}
