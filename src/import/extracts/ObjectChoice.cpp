// The conditional parts of a linear object the user ticks in "Параметры импорта":
// their positions among the children of the parts element; none on Cancel, when
// nothing was ticked or nothing has coordinates.
#include "import/extracts/ImportOksContour.h"
#include "import/extracts/ParcelChoice.h"
#include "import/extracts/ParcelLists.h"
#include "mainwindow/MainWindowImport.h"

QList<int> ВыбратьЧастиОКС(MainWindowImport& window, const pugi::xml_node& parts) {
    QList<int> chosen;
    if (ВыбратьОбъекты(window, parts) == 2) return chosen;
    for (const QString& item : ВыборИмпорта.ВыборУчастков.split(QStringLiteral("/*/"), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int position = item.trimmed().toInt(&ok);
        if (ok) chosen << position;
    }
    return chosen;
}
