#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString g_folder;

bool writableDir(const QString& dir) {
    QFileInfo fi(dir);
    return !dir.isEmpty() && fi.isDir() && fi.isWritable();
}
} // namespace

QString ПапкаПрограммы() {
    if (!g_folder.isEmpty()) return g_folder;
    QString dir = qEnvironmentVariable("ZVT_HOME");
    if (dir.isEmpty()) {
        QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
        if (writableDir(exeDir))
            dir = exeDir;
        else
            dir = QDir::homePath() + QStringLiteral("/.local/share/zvt");
    }
    QDir().mkpath(dir);
    g_folder = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    return g_folder;
}

void сброситьПапкуПрограммы() { g_folder.clear(); }

QString вПапкеПрограммы(const QString& relative) {
    QString rel = relative;
    rel.replace(u'\\', u'/');
    while (rel.startsWith(u'/')) rel.remove(0, 1);
    return ПапкаПрограммы() + u'/' + rel;
}
