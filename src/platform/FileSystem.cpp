/*
 * Path and file helpers behind one FileSystemService, reached through ФайловаяСистема as a
 * function-local static made on its first call. Each operation first passes its paths through
 * локальныйПуть, so the name splitting below looks for '/' alone, and CopyFile reads the source in
 * chunks into a cp1251::AtomicFile committed only after the whole source was read without error.
 */
#include "platform/FileSystem.h"

#include "platform/Cp1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

// Only turns each backslash into a slash: "a\b\c.zvt" becomes "a/b/c.zvt".
QString локальныйПуть(const QString& path) {
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

// The extension comes from the last dot of the last component, so "Plan.ZVT" matches "zvt" while
// "dir.zvt/plan" has no extension at all.
bool расширениеРавно(const QString& path, const QString& ext) {
    return ФайловаяСистема().GetExtensionName(path).compare(ext, Qt::CaseInsensitive) == 0;
}

FileSystemService& ФайловаяСистема() {
    static FileSystemService service;
    return service;
}

bool FileSystemService::FileExists(const QString& path) const {
    if (path.isEmpty()) return false;
    QFileInfo fi(локальныйПуть(path));
    return fi.exists() && !fi.isDir();
}

bool FileSystemService::FolderExists(const QString& path) const {
    if (path.isEmpty()) return false;
    return QFileInfo(локальныйПуть(path)).isDir();
}

// Trailing slashes go first, one kept for the root: "/a/b/" gives "/a", "/a" gives "/", a bare "b"
// gives "".
QString FileSystemService::GetParentFolderName(const QString& path) const {
    QString p = локальныйПуть(path);
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    int slash = p.lastIndexOf(u'/');
    if (slash < 0) return QString();
    if (slash == 0) return QStringLiteral("/");
    return p.left(slash);
}

QString FileSystemService::GetFileName(const QString& path) const {
    QString p = локальныйПуть(path);
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    int slash = p.lastIndexOf(u'/');
    return slash < 0 ? p : p.mid(slash + 1);
}

// Splits at the last dot only: "map.tar.gz" has the extension "gz" and, below, the base name
// "map.tar".
QString FileSystemService::GetExtensionName(const QString& path) const {
    QString name = GetFileName(path);
    int dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString FileSystemService::GetBaseName(const QString& path) const {
    QString name = GetFileName(path);
    int dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// An empty folder leaves the name as it is; otherwise the name's leading slashes are dropped and
// one slash joins them: "docs" and "/x.zvt" give "docs/x.zvt".
QString FileSystemService::BuildPath(const QString& folder, const QString& name) const {
    QString f = локальныйПуть(folder);
    QString n = локальныйПуть(name);
    if (f.isEmpty()) return n;
    while (n.startsWith(u'/'))
        n.remove(0, 1);
    if (!f.endsWith(u'/')) f += u'/';
    return f + n;
}

QString FileSystemService::ResolvePath(const QString& folder, const QString& path) const {
    const QString p = локальныйПуть(path);
    if (p.isEmpty()) return p;
    // A drive path is told by a letter then a colon: "C:\a" becomes "C:/a" and is returned without
    // joining the folder.
    const bool absolute = p.startsWith(u'/') || (p.size() > 1 && p[1] == u':' && p[0].isLetter());
    return absolute ? p : BuildPath(folder, p);
}

QString FileSystemService::GetAbsolutePathName(const QString& path) const {
    return QDir::cleanPath(QFileInfo(локальныйПуть(path)).absoluteFilePath());
}

bool FileSystemService::CreateFolder(const QString& path, QString* error) const {
    const QString p = локальныйПуть(path);
    // True only when mkpath succeeds and a folder stands there afterwards; mkpath also succeeds
    // for a folder that already exists.
    if (QDir().mkpath(p) && QFileInfo(p).isDir()) return true;
    if (error) *error = QStringLiteral("Не удалось создать папку ") + p;
    return false;
}

bool FileSystemService::CopyFile(const QString& from, const QString& to, bool overwrite,
                                 QString* error) const {
    const QString src = локальныйПуть(from), dst = локальныйПуть(to);
    if (!QFileInfo(src).isFile()) {
        if (error) *error = QStringLiteral("Файл не существует. ") + src;
        return false;
    }
    if (QFileInfo::exists(dst) && !overwrite) {
        if (error) *error = QStringLiteral("Файл уже существует. ") + dst;
        return false;
    }
    // The copy replaces the old file as a whole, never after removing it.
    QFile f(src);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    // A new copy gets the permissions of the file copied.
    struct stat st {};
    // Only the source's permission bits are kept; 0666 when the source cannot be stat'ed.
    const unsigned mode = ::stat(QFile::encodeName(src).constData(), &st) == 0 ? st.st_mode & 0777 : 0666;
    cp1251::AtomicFile copy(dst, mode);
    QByteArray chunk;
    // Reads a mebibyte at a time until read returns nothing, which happens at the end and on a
    // read error alike; the check below tells them apart.
    while (!(chunk = f.read(1 << 20)).isEmpty())
        copy.write(chunk.constData(), chunk.size());
    if (f.error() != QFileDevice::NoError) {
        if (error) *error = f.errorString();
        return false;
    }
    return copy.commit(error);
}
