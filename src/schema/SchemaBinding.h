#pragma once
// What ties a node of the schema tree to the program's own fields: the node's
// name read back from its caption, its path of names from the root, and the
// field or grid column whose XPaths hold that path.
#include <QString>
#include <QStringList>

struct НаборОписанияПолей;
struct НаборОписанияГраф;

namespace schema {

// The element name of a caption (the last word before the first "/"), with
// "@" before it for an attribute's caption ("A " or "AO " at its start).
QString ИмяУзла(const QString& caption);
// The names of the captions, root first, joined with "/".
QString ПутьПоПодписям(const QStringList& captionsFromRoot);

struct Привязка {
    enum class Вид { Нет, Поле, Графа } вид = Вид::Нет;
    int строка = -1;        // row of ОписаниеПолей (field) or ОписаниеГраф (column)
    int строкаТаблицы = -1; // for a column, the first ОписаниеПолей row of its table; -1 when none
    explicit operator bool() const { return вид != Вид::Нет; }
};
// The first field row, else the first column row, one of whose XPaths (split
// at single blanks) equals the path exactly.
Привязка НайтиПривязку(const QString& path, const НаборОписанияПолей& поля, const НаборОписанияГраф& графы);

// The hint panel's text: every LF made a CR LF and four blanks, TABs removed.
QString ТекстПанели(const QString& text);
// The message when the section of the bound field has no added copy.
QString НельзяПерейти(const QString& caption, const QString& sectionKey, const QString& tableCaption,
                      bool column);

} // namespace schema
