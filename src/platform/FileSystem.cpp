#include "platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString локальныйПуть(const QString& path) {
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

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

QString FileSystemService::GetParentFolderName(const QString& path) const {
    QString p = локальныйПуть(path);
    while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    int slash = p.lastIndexOf(u'/');
    if (slash < 0) return QString();
    if (slash == 0) return QStringLiteral("/");
    return p.left(slash);
}

QString FileSystemService::GetFileName(const QString& path) const {
    QString p = локальныйПуть(path);
    while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    int slash = p.lastIndexOf(u'/');
    return slash < 0 ? p : p.mid(slash + 1);
}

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

QString FileSystemService::BuildPath(const QString& folder, const QString& name) const {
    QString f = локальныйПуть(folder);
    QString n = локальныйПуть(name);
    if (f.isEmpty()) return n;
    while (n.startsWith(u'/')) n.remove(0, 1);
    if (!f.endsWith(u'/')) f += u'/';
    return f + n;
}

QString FileSystemService::GetAbsolutePathName(const QString& path) const {
    return QDir::cleanPath(QFileInfo(локальныйПуть(path)).absoluteFilePath());
}

bool FileSystemService::CreateFolder(const QString& path, QString* error) const {
    const QString p = локальныйПуть(path);
    if (QDir().mkpath(p) && QFileInfo(p).isDir()) return true;
    if (error) *error = QStringLiteral("Не удалось создать папку ") + p;
    return false;
}

bool FileSystemService::CopyFile(const QString& from, const QString& to, bool overwrite, QString* error) const {
    const QString src = локальныйПуть(from), dst = локальныйПуть(to);
    if (!QFileInfo(src).isFile()) {
        if (error) *error = QStringLiteral("Файл не существует. ") + src;
        return false;
    }
    if (QFileInfo::exists(dst)) {
        if (!overwrite) {
            if (error) *error = QStringLiteral("Файл уже существует. ") + dst;
            return false;
        }
        QFile::remove(dst);
    }
    QFile f(src);
    if (!f.copy(dst)) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

bool FileSystemService::DeleteFile(const QString& path, QString* error) const {
    QFile f(локальныйПуть(path));
    if (!f.exists()) return true;
    if (!f.remove()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}
