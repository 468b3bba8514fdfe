#pragma once
// The ten documents used last, kept in the settings store (section "User",
// keys "LastFiles0" … "LastFiles9", entry 0 the newest) and shown at the end of
// the menu of the toolbar button "Open". An entry is the document's name as the
// file-name box shows it; the path is completed from it when it is opened.
#include <QString>
#include <QStringList>

constexpr int kRecentFileCount = 10;

// The ten stored entries; an absent key reads as "".
QStringList readRecentFiles();
// Writes all ten keys (an empty entry as an empty value).
void writeRecentFiles(const QStringList& entries);
// The list with the name first: an equal entry (letter case counts) moves to
// the top, the others keep their order, and the list keeps ten entries.
QStringList withRecentFile(const QStringList& entries, const QString& name);

// True when the name ends in the document extension ".zvt" (any letter case).
bool hasDocumentExtension(const QString& name);
// The document file an entry or a file-name box names: ".zvt" added when the
// name does not end in it, the plans folder beside the program when it has no folder,
// the program folder under a relative folder.
QString documentFileOfName(const QString& name);
