#pragma once
// The file-system service of the program ("ФайловаяСистема"): the few path and
// file operations the program names, on std::filesystem and Qt. Paths may
// carry "\" (they come from documents written on other machines); both
// separators are accepted. Extension comparisons ignore case.
#include <QString>

class FileSystemService {
  public:
    bool FileExists(const QString& path) const;
    bool FolderExists(const QString& path) const;
    QString GetParentFolderName(const QString& path) const; // "" for a bare name
    QString GetFileName(const QString& path) const;         // last component
    QString GetBaseName(const QString& path) const;         // last component without its extension
    QString GetExtensionName(const QString& path) const;    // without the dot; "" when none
    QString BuildPath(const QString& folder, const QString& name) const;
    // A path as a document or a field holds it, with a relative one taken from
    // `folder`, never from the folder the process happens to be in: a path that
    // starts with "/" or "\" or a drive letter ("C:\…") stands as it is, any
    // other is joined to the folder; "" stays "".
    QString ResolvePath(const QString& folder, const QString& path) const;
    QString GetAbsolutePathName(const QString& path) const;
    // Creates the folder with its missing parents; true when it exists afterwards.
    bool CreateFolder(const QString& path, QString* error = nullptr) const;
    bool CopyFile(const QString& from, const QString& to, bool overwrite, QString* error = nullptr) const;
};

// The one service, created at start.
FileSystemService& ФайловаяСистема();

// "\" and "/" both separate folders in paths the program stores; this gives the local form.
QString локальныйПуть(const QString& path);
// True when the extension of `path` equals `ext` (given without the dot), whatever the case.
bool расширениеРавно(const QString& path, const QString& ext);
