#include "core/Office.h"

#include <QFileInfo>
#include <QUrl>

QString ПутьВURL(const QString& path) {
    QString p = path;
    p.replace(u'\\', u'/');
    if (p.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        // Already an address: keep one prefix and encode what is not encoded yet.
        const QUrl url(p, QUrl::TolerantMode);
        if (url.isValid() && url.isLocalFile()) return url.toString(QUrl::FullyEncoded);
    }
    const bool drive = p.size() > 1 && p[1] == u':' && p[0].isLetter();
    if (!drive && !p.isEmpty() && QFileInfo(p).isRelative()) p = QFileInfo(p).absoluteFilePath();
    return QUrl::fromLocalFile(p).toString(QUrl::FullyEncoded);
}
