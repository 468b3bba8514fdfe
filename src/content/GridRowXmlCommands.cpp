// The row writer fed from the main window: its definitions, its value
// formatter and the cells of its grids.
#include "address/AddressConvert.h"
#include "calc/ValueFormat.h"
#include "content/GridRowXml.h"
#include "definitions/Definitions.h"
#include "mainwindow/Form1.h"
#include "platform/FlexGrid.h"

// Copies the paths and flags of the active ОписаниеГраф and wraps the window's formatter and the
// address writer. ФрагментОбязателен stays empty, so no compound column is required to yield XML,
// and the object name, ZIP settings and section key are left for the caller.
КонтекстВыгрузкиXML КонтекстВыгрузкиИзОписания(const Form1& form) {
    КонтекстВыгрузкиXML context;
    context.ВыгрузкаГраф.ПутьXML = ОписаниеГраф.ПутьXML;
    context.ВыгрузкаГраф.ОбязательностьXML = ОписаниеГраф.ОбязательностьXML;
    // The lambda holds a reference to form, so the context must not be used after the window is
    // gone.
    context.ЗначениеПоФормату = [&form](int row, const QString& text) {
        return ЗначениеПоФормату(form, row, text, true);
    };
    context.АдресВXML = [](pugi::xml_node address, const QStringList& parts, bool removeEmpty) {
        АдресВXML(address, parts, removeEmpty);
    };
    return context;
}

void AddStroka(const QString& stroka, const FlexGrid& tabl, int j, const QString& nod,
               pugi::xml_node elemMain, int vsego, int num, const КонтекстВыгрузкиXML& context) {
    QStringList header, cells;
    // The header is always taken from row 0. A j outside the grid's rows gives an empty text for
    // every column instead of reading past the grid.
    for (int c = 0; c < tabl.Cols(); ++c) {
        header << tabl.TextMatrix(0, c);
        cells << (j >= 0 && j < tabl.Rows() ? tabl.TextMatrix(j, c) : QString());
    }
    AddStroka(stroka, header, cells, j, nod, elemMain, vsego, num, context);
}
