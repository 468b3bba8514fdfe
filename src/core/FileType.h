#pragma once
// Associates the document extension with the program for the user: a
// freedesktop MIME type for *.zvt and a .desktop entry in the user's XDG data
// folder (never a system folder). Silent when it cannot be done.
#include <QString>

struct FileTypeRegistration {
    QString extension;   // ".zvt"
    QString className;   // "zvt"
    QString description; // shown by file managers
    int iconIndex = 0;
    QString command;     // the program, quoted; empty: no open command
};

// dataHome: the XDG data folder ($XDG_DATA_HOME or ~/.local/share) when empty.
// Returns true when every entry was written; failures are otherwise silent.
bool RegisterFileType(const FileTypeRegistration& r, const QString& dataHome = QString());
