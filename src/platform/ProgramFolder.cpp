/*
 * Resolves the program folder once and keeps it in g_folder: ZVT_HOME when set, else the
 * executable's folder when writable and not a build folder, else a per-user data folder, made with
 * mkpath and stored as a cleaned absolute path. Later calls return the kept value until
 * сброситьПапкуПрограммы clears it, so the first caller of any function here fixes the folder.
 */
#include "platform/ProgramFolder.h"

#include "platform/FileSystem.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString g_folder;

bool writableDir(const QString& dir) {
    QFileInfo fi(dir);
    return !dir.isEmpty() && fi.isDir() && fi.isWritable();
}
} // namespace

QString выбратьПапкуПрограммы(const QString& zvtHome, const QString& executableFolder,
                              const QString& fallback) {
    if (!zvtHome.isEmpty()) return zvtHome;
    if (writableDir(executableFolder) &&
        !QFileInfo::exists(executableFolder + QStringLiteral("/CMakeCache.txt")))
        return executableFolder;
    return fallback;
}

QString ПапкаПрограммы() {
    if (!g_folder.isEmpty()) return g_folder;
    const QString dir = выбратьПапкуПрограммы(
        qEnvironmentVariable("ZVT_HOME"),
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString(),
        QDir::homePath() + QStringLiteral("/.local/share/zvt"));
    QDir().mkpath(dir);
    g_folder = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    return g_folder;
}

void сброситьПапкуПрограммы() {
    g_folder.clear();
}

QString вПапкеПрограммы(const QString& relative) {
    QString rel = relative;
    // Backslashes become slashes and leading slashes are stripped, so "\plans\a.txt" gives
    // <folder>/plans/a.txt and never an absolute path.
    rel.replace(u'\\', u'/');
    while (rel.startsWith(u'/'))
        rel.remove(0, 1);
    return ПапкаПрограммы() + u'/' + rel;
}

QString путьОтПапкиПрограммы(const QString& path) {
    return ФайловаяСистема().ResolvePath(ПапкаПрограммы(), path);
}
