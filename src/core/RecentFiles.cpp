/*
 * Reads and writes the recent-documents list in the settings store and turns an entry into a
 * document path. readRecentFiles and writeRecentFiles always handle all ten keys together, so the
 * list that withRecentFile returns, cut or padded to ten, can be written back as it is.
 */
#include "core/RecentFiles.h"

#include "core/Globals.h"
#include "core/Text.h"
#include "core/UserPaths.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"

namespace {
QString key(int n) {
    return QStringLiteral("LastFiles") + QString::number(n);
}
} // namespace

QStringList readRecentFiles() {
    QStringList entries;
    for (int n = 0; n < kRecentFileCount; ++n)
        entries << settings::get(QStringLiteral("User"), key(n));
    return entries;
}

void writeRecentFiles(const QStringList& entries) {
    for (int n = 0; n < kRecentFileCount; ++n)
        settings::save(QStringLiteral("User"), key(n), entries.value(n));
}

QStringList withRecentFile(const QStringList& entries, const QString& name) {
    // The last equal entry is the one that leaves, as it always was.
    qsizetype found = -1;
    // found ends at the last equal entry among the first ten, so only that one is dropped and an
    // earlier duplicate stays: entries a, b, a with name a give a, a, b.
    for (qsizetype k = 0; k < entries.size() && k < kRecentFileCount; ++k)
        if (entries[k] == name) found = k;
    QStringList out{name};
    for (qsizetype k = 0; k < entries.size() && k < kRecentFileCount; ++k)
        if (k != found) out << entries[k];
    // A name not in the list makes eleven entries, so the old tenth falls off the end.
    while (out.size() > kRecentFileCount)
        out.removeLast();
    while (out.size() < kRecentFileCount)
        out << QString();
    return out;
}

bool hasDocumentExtension(const QString& name) {
    return name.endsWith(u'.' + КраткоеИмя, Qt::CaseInsensitive);
}

QString documentFileOfName(const QString& name) {
    QString path = ОбрезатьПробелы(name);
    // A name that trims to nothing gives an empty path before any folder is joined.
    if (path.isEmpty()) return {};
    // The extension is added only when it is missing, so "plan" and "plan.zvt" name the same file.
    if (!hasDocumentExtension(path)) path += u'.' + РасширениеДокумента();
    const FileSystemService& fs = ФайловаяСистема();
    // A bare name lies in the plans folder, a relative path in the program folder.
    return fs.GetParentFolderName(path).isEmpty() ? fs.BuildPath(ПапкаПлановПолная(), path)
                                                  : путьОтПапкиПрограммы(path);
}
