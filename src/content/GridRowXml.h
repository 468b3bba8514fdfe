#pragma once
// Writes one row of a table field into its prepared element of the plan XML:
// every column goes, by the XML path of its column definition, into an element
// or attribute below the row's element as a list code, a date, a path in the
// ZIP package, copied XML of a compound value or the parts of an address.
// What stays empty is pruned; findings go to the XML upload protocol.
#include <QString>
#include <QStringList>
#include <functional>
#include <pugixml.hpp>

class FlexGrid;
class Form1;

// The export context its caller fills before the rows are written.
struct КонтекстВыгрузкиXML {
    // By ОписаниеГраф row: the column's XML paths (alternatives separated by
    // blanks), one flag per path ("1" required), and "1" on a compound column
    // whose fragment must yield XML. Shorter lists skip the columns they lack.
    struct {
        QStringList ПутьXML, ОбязательностьXML, ФрагментОбязателен;
    } ВыгрузкаГраф;
    QString ИмяОбъектаXML;       // the object element's name in the element paths
    bool ПутиОтКорняZIP = false; // file names become paths from the ZIP package's root
    QString ПапкаФайловZIP;      // the package folder put before a file name
    QString lngZ;                // the key of the section being written

    // A cell text formatted by the column definition of an ОписаниеГраф row;
    // when unset the text is taken as it is.
    std::function<QString(int row, const QString& text)> ЗначениеПоФормату;
    // Writes the parts of a stored address into an address element; with the
    // flag set it removes the element's parent when the address leaves it empty.
    // When unset an address column writes nothing.
    std::function<void(pugi::xml_node address, const QStringList& parts, bool removeEmpty)> АдресВXML;

    // Where the last row was found, so that rows written one after another are
    // found without counting from the table's first row. The writer keeps it
    // right through its own pruning; a caller that removes elements of the
    // document between two rows, or writes another document with the same
    // context, calls ЗабытьСтроки first.
    struct КурсорСтрок {
        pugi::xml_node table, row;
        int position = 0;
    };
    mutable КурсорСтрок курсор;
    void ЗабытьСтроки() const { курсор = {}; }
};

// A context with the paths and flags of the active ОписаниеГраф, the formats
// of the window's value formatter and the address writer; the caller adds the rest.
КонтекстВыгрузкиXML КонтекстВыгрузкиИзОписания(const Form1& form);

// Writes row j of a table into the XML. stroka: the slash path of the table's
// element (it picks the column's path and names the fixed file tables);
// header and cells: the texts of row 0 and of row j, by grid column; nod: the
// name the caller gives the table's rows; elemMain: the element whose children
// stand for the rows; vsego: the row element's position among them (from 1);
// num: the table field's definition row. The table's element and everything
// above it are never pruned.
void AddStroka(const QString& stroka, const QStringList& header, const QStringList& cells, int j,
               const QString& nod, pugi::xml_node elemMain, int vsego, int num,
               const КонтекстВыгрузкиXML& context);
// The same for a row of a grid.
void AddStroka(const QString& stroka, const FlexGrid& tabl, int j, const QString& nod,
               pugi::xml_node elemMain, int vsego, int num, const КонтекстВыгрузкиXML& context);

// The grid-column definition of column n of the table field `row` (ГрафаТаблицыПоПорядку).
int ГрафаСтрокиXML(int row, int n);
