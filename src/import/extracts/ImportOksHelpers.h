#pragma once
// Small services of the import of construction-object documents: a fresh copy
// of a section for imported data, the node of a field found through its import
// path, a one-column table filled from a node's children, and reference texts.
#include "definitions/Definitions.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

class MainWindowImport;

// Selects, without showing it, a copy of the section that is to take imported
// data: the copy of its first tab when that copy is part of the document and
// empty, else a copy added after it (or the first copy made part of the
// document). A key without a tab changes nothing.
void ПерейтиВРаздел(MainWindowImport& window, const QString& key);

// The element that holds a field's value: the row's import path of the
// naming (camelCase: ПутьИмпорта3, else ПутьИмпорта2) looked up below element
// by its last two steps; null when the row has no path or nothing matches.
pugi::xml_node УзелПоляXML(int row, const pugi::xml_node& element, bool camelCase);

// What УзелПоляXML and НайтиУзелXML(root, path, 0) find below one root, for a
// set of paths known at the start, found in one walk of the document however
// many of them are missing (a missing path costs a walk of its own otherwise).
class УзлыПутей {
  public:
    УзлыПутей(const pugi::xml_node& root, const QStringList& paths);
    const pugi::xml_node& корень() const { return root_; }
    // The node of a path; a path not given at the start is looked for on its own.
    pugi::xml_node найти(const QString& path) const;

  private:
    pugi::xml_node root_;
    QHash<QString, pugi::xml_node> found_;
};
// The texts of the children of the field's node go into column 1 of the grid
// of field id, one row each: an empty last row is used first, the rows held
// before are kept.
void ЗаполнитьТаблицуИзУзла(MainWindowImport& window, int row, const pugi::xml_node& element, bool camelCase,
                            int id);
// The same for a node found already.
void ЗаполнитьТаблицуИзУзла(MainWindowImport& window, const pugi::xml_node& node, int id);

// The text of a code in a reference list ("" when absent); code and list name
// are compared trimmed, letter case counts.
inline QString ТекстСправочника(const QString& code, const QString& list) {
    return ЗначениеСправочника(code, list);
}
