#pragma once
// The user's own files beside the program: the layout file (field heights and
// column widths that differ from the definitions) and the two list files (the
// items of combo fields and of table columns that have no reference list),
// one generation for version 2 and one for versions 3 and above. What here
// needs no window: file names, the cutting of list lines, the default items
// of the measurement tables and the rewriting with a backup copy.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// "listzvt.txt" below version 3, "listzvt03.txt" from 3 on, in the program folder.
QString comboListsFile(int version);
// "listtzvt.txt" below version 3, "listtzvt03.txt" from 3 on.
QString columnListsFile(int version);
// The backup copy a writer keeps of a file: "_bak" before the extension.
QString backupFileName(const QString& path);
// Rewrites a user file with the lines, in the encoding the file holds now
// (textfile::rewrite): the old file is first copied to its backup, and a
// write that fails, a file that could not be read or a line the file's
// encoding cannot hold leave the file as it was; *error then says why.
bool rewriteUserFile(const QString& path, const QStringList& lines, QString* error = nullptr);

// The first line of a list file: the signature, an empty field and the program version.
QString userListHeader();
// Only the beginning of the first line is checked: the signature with its quotes.
bool isUserListHeader(const QString& line);

// A list line cut at its first commas: `keys` key fields without their quotes,
// then the item (the rest without its outer quotes, quote pairs undone, line
// breaks restored). None when the line has not that shape or the item is empty.
struct UserListLine {
    QStringList keys;
    QString item;
};
std::optional<UserListLine> cutUserListLine(const QString& line, int keys);
// The line of keys and an item, the item escaped.
QString userListLine(const QStringList& keys, const QString& item);

// The default items of the measurement tables.
struct DefaultColumnItems {
    QString section, table, column;
    QStringList items;
    bool belowVersion3; // only for the older definitions (version 2)
};
const std::vector<DefaultColumnItems>& defaultColumnItems();
// The table-column list file brought up to date: the default blocks appended
// when they are missing, lines naming "ФЛИмяФайла" dropped and, outside version
// 2 when the defaults are added, the block of the five methods taken out,
// leaving an empty line (those versions list the methods from a reference
// list). The first line stays as it is.
QStringList updatedColumnListLines(const QStringList& lines, int version, bool addDefaults);

// A column width of the layout file: a whole percentage from 0 to 99; none for
// any other text, which the reader passes over.
std::optional<int> layoutWidth(const QString& text);
