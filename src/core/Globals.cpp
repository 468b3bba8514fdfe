#include "core/Globals.h"

QString ВерсияПрограммы() {
    return QStringLiteral("%1.%2.%3").arg(ZVT_VERSION_MAJOR).arg(ZVT_VERSION_MINOR).arg(ZVT_VERSION_PATCH);
}
