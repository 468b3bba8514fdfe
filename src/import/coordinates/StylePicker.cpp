/*
 * Handles the picker's last item once it is chosen, and does nothing for any other selection. For
 * the colour kind it opens a colour dialog seeded from the previous text and writes the chosen
 * colour into the picker as a number. For the line kind it asks for a width with an input dialog.
 */
#include "import/coordinates/StylePicker.h"

#include "core/StyleLists.h"
#include "core/Text.h"
#include "core/UserPaths.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"

#include <QColorDialog>

void ДополнитьВыборСтиля(QWidget* parent, ImageCombo& picker, ВидВыбораСтиля kind, const QString& lastText,
                         int lastItem) {
    // An empty picker, or any selection other than the final item, leaves everything as it is.
    const bool last = picker.count() > 0 && picker.currentIndex() == picker.count() - 1;
    if (!last) return;
    if (kind == ВидВыбораСтиля::Цвет) {
        QColorDialog dialog(parent);
        dialog.setCurrentColor(colorFromOle(OleColor(ЦветПоИмени(lastText))));
        if (dlg::exec(dialog) != QDialog::Accepted) {
            picker.setCurrentIndex(lastItem);
            picker.setText(lastText);
            return;
        }
        // A valid selected colour is used; otherwise the dialog's current colour is used.
        const QColor chosen =
            dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
        picker.setText(QString::number(oleFromColor(chosen)));
    } else if (kind == ВидВыбораСтиля::Линия) {
        const std::optional<QString> answer = dlg::input(
            QStringLiteral("Введите толщину линии в миллиметрах:"), dlg::programTitle(), sTxtLineW);
        if (!answer) return;
        sTxtLineW = *answer;
        // A blank answer is still remembered but leaves the picker's text unchanged.
        if (!ОбрезатьПробелы(*answer).isEmpty()) picker.setText(*answer);
    }
}
