// The readers of a plan XML applied to the open document's fields.
#include "content/PlanReaders.h"
#include "core/GridHelpers.h"
#include "definitions/Definitions.h"
#include "mainwindow/Form1.h"
#include "platform/FlexGrid.h"

namespace {

// The field of the first copy; nothing happens for a key the definitions lack.
void setField(Form1& form, const char* key, const QString& value) {
    const int row = НомерЗакладки(QString::fromUtf8(key));
    if (row >= 0) form.УстановитьЗначениеПоля(row, value);
}

} // namespace

// Only the values the reader returned are written, in this order. A structure sets ХТипОН to "0",
// and otherwise ХТипОН keeps its value. Any key the definitions lack is skipped by setField.
void ЗагрузитьОбщиеСведенияXML(Form1& form, pugi::xml_node node) {
    const ОбщиеСведенияXML data = ПрочитатьОбщиеСведенияXML(node);
    if (data.сооружение) setField(form, "ХТипОН", QStringLiteral("0"));
    if (data.КИТип) setField(form, "КИТип", *data.КИТип);
    if (data.ЗакТип) setField(form, "ЗакТип", *data.ЗакТип);
    if (data.ЗакНаим) setField(form, "ЗакНаим", *data.ЗакНаим);
}

void ЗаполнитьСистемыКоординат(Form1& form) {
    const int tableRow = НомерЗакладки(QStringLiteral("ИДСистемыКоординат"));
    // The coordinate-system table is the control in column 0 of its definition row. A missing row,
    // a control that is not a FlexGrid, or fewer than three columns ends the call with no field
    // changed.
    auto* grid = tableRow < 0 ? nullptr : qobject_cast<FlexGrid*>(form.Элемент(tableRow, 0).control);
    if (!grid || grid->Cols() < 3) return;
    // The row texts are read once and used for both lookups.
    const QList<QStringList> rows = ТекстыСтрок(grid, 1, 0);
    // Each pair names the field that holds a system's code and the field that receives its name.
    // For example, the code in ЧастиКодСК gives the name written to ОбразЧастиСК.
    for (const auto& [codeKey, nameKey] :
         {std::pair{"ЧастиКодСК", "ОбразЧастиСК"}, std::pair{"МЗКодСК", "МЗСистКоорд"}}) {
        const int codeRow = НомерЗакладки(QString::fromUtf8(codeKey));
        // If the code field is missing, the lookup gets an empty code. When no name is found, the
        // name field keeps its value.
        const QString code = codeRow < 0 ? QString() : form.ЗначениеПоля(codeRow);
        if (const auto name = НазваниеСистемыКоординат(rows, grid->Cols(), code))
            setField(form, nameKey, *name);
    }
}
