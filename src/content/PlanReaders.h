#pragma once
// Readers of a technical-plan XML document (root STD_TP): the kind of object,
// the kinds of the cadastral engineer and of the customer, the names of the
// coordinate systems of the parts and location sections, and the text and
// position of single elements.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <pugixml.hpp>

class Form1;

// What the plan's general data says. An absent member leaves its field as it is.
struct ОбщиеСведенияXML {
    bool сооружение = false; // the object has its own outline: ХТипОН is cleared
    std::optional<QString> КИТип, ЗакТип, ЗакНаим;
};

// Reads the general data from the whole document of `node`.
ОбщиеСведенияXML ПрочитатьОбщиеСведенияXML(pugi::xml_node node);
// Writes what ПрочитатьОбщиеСведенияXML finds into the fields of the first
// copies, as the user's input (the document shows modified).
void ЗагрузитьОбщиеСведенияXML(Form1& form, pugi::xml_node node);

// The text content of the element at `index` (from 0) among the nodes the
// XPath selects from `node`; the empty text for an attribute, a text node, no
// node at that index, or an XPath that cannot be read.
QString ТекстУзлаXML(pugi::xml_node node, const QString& xpath, int index);

// The position (from 1) of the nearest element named `name`, the node itself
// or an ancestor, among its like-named element siblings; 1 when there is none.
int НомерУзлаXML(const QString& name, pugi::xml_node node);

// The name (column 1) of the first data row whose last column holds exactly
// `code`; rows hold every column of the table from column 0. Nothing for an
// empty code, no such row, or a table of fewer than 3 columns.
std::optional<QString> НазваниеСистемыКоординат(const QList<QStringList>& rows, int cols,
                                                const QString& code);
// Names the coordinate systems of the parts and location sections from the
// table ИДСистемыКоординат, by the codes their computed fields hold. The
// table's last column holds data and is kept.
void ЗаполнитьСистемыКоординат(Form1& form);
