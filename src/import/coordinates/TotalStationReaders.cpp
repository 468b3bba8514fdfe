// Coordinate files of the Leica TC307 and 2ТА5 total stations: one point a
// line, fields separated by blanks, decimal commas allowed.
#include "import/coordinates/CoordinateReaders.h"

ТочкиИзФайла ЧитатьLeica(const QString& text) {
    return ЧитатьПоляПоПробелам(text, 3, 0);
}

ТочкиИзФайла Читать2ТА5(const QString& text) {
    return ЧитатьПоляПоПробелам(text, 5, 2);
}
