/*
 * Builds the version string once and turns stored symbol marks into the characters shown on
 * screen.
 */
#include "core/Globals.h"

QString ВерсияПрограммы() {
    // Static, so the string is formatted on the first call only.
    static const QString version =
        QStringLiteral("%1.%2.%3").arg(ZVT_VERSION_MAJOR).arg(ZVT_VERSION_MINOR).arg(ZVT_VERSION_PATCH);
    return version;
}

QString ТекстССимволами(const QString& text) {
    // Text without '<' holds no mark and is returned as is. Otherwise each name in ИменаСимволов
    // is replaced by the code at the same index: "x<2>" becomes "x" followed by КодыСимволов[2].
    if (!text.contains(u'<')) return text;
    QString shown = text;
    for (qsizetype k = 0; k < ИменаСимволов.size(); ++k)
        shown.replace(u'<' + ИменаСимволов[k] + u'>', QChar(КодыСимволов[k]));
    return shown;
}
