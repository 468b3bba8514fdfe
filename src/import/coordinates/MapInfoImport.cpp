/*
 * Imports the objects selected in a running MapInfo into the focused point table. After the target
 * and its columns are found and the user confirms, the insert parameters are asked for. The reader
 * then runs Этап1 and Этап2, and Этап3 lists the columns for frmMIF. After OK, Этап4 and Этап5
 * fill the shared ТочкиЧертежа and КонтурыЧертежа. Each return after the reader has attached calls
 * Освободить first. The points are then numbered if asked, written to the grid, and the status
 * gives the reader's counts.
 */
#include "import/coordinates/MapInfoImport.h"

#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "core/Globals.h"
#include "core/GridHelpers.h"
#include "core/Protocol.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "drawing/PointCatalogue.h"
#include "geometry/Contours.h"
#include "geometry/GridWriter.h"
#include "import/coordinates/CoordinateImport.h"
#include "import/coordinates/ImportParameters.h"
#include "import/coordinates/ImportTarget.h"
#include "import/coordinates/InsertDialog.h"
#include "import/coordinates/MapInfoReader.h"
#include "import/coordinates/frmMIF.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowGrids.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

namespace {

const QString НеВыполнен = QStringLiteral("Импорт не выполнен.");

} // namespace

void ИмпортИзMapInfo(MainWindowGrids& window) {
    // Emptied first because Этап4 and Этап5 only append to them.
    ТочкиЧертежа.clear();
    КонтурыЧертежа.clear();

    const std::optional<ЦельИмпорта> found = ТаблицаДляИмпорта(window);
    if (!found) return;
    const QString tag = found->тег;
    const int id = found->поле;
    // The tables and columns of the coordinate file import.
    const ГрафыТаблицы columns = ГрафыДляТаблицы(found->таблица, ВерсияДокумента);
    FlexGrid* grid = found->сетка;
    // x == 0 means the table has no X column.
    if (columns.x == 0 || !grid) {
        ТаблицаБезГрафКоординат(window);
        return;
    }

    if (dlg::message(
            QStringLiteral("Импортировать объект из MapInfo? (Сначала откройте MapInfo, выделите нужную "
                           "область и нажмите кнопку Да в этом окне)"),
            dlg::Buttons::YesNo, dlg::Icon::Question) != dlg::Answer::Yes)
        return;

    window.Статус(QStringLiteral("Идет импорт объекта из MapInfo..."));
    if (!ПоказатьПараметрыВставки(window)) {
        window.Статус(НеВыполнен);
        return;
    }
    ПараметрыВставки& insert = ИмпортКоординат.ПараметрыВставки;
    ПараметрыMapInfo& mi = ИмпортКоординат.ПараметрыMapInfo;

    window.Статус(QStringLiteral("Идет импорт координат..."));
    ЧтениеMapInfo reader;
    ИтогMapInfo result = reader.Этап1();
    // Этап2 runs only when Этап1 went through; a failure of either releases MapInfo and shows the
    // message of its result.
    if (result == ИтогMapInfo::Дальше) result = reader.Этап2();
    if (result != ИтогMapInfo::Дальше) {
        reader.Освободить();
        dlg::warning(СообщениеMapInfo(result));
        return;
    }
    reader.Этап3();

    mi.СтолбецОбозначений.clear();
    mi.СтолбецКонтуров.clear();
    mi.СтолбецПримечаний.clear();
    frmMIF::koordIm = false;
    {
        frmMIF dialog(dynamic_cast<QWidget*>(&window));
        dialog.Заполнить(reader.столбцы);
        // The column named by the label expression is preselected, at its place in столбцы plus
        // one; no match gives index -1.
        const int label = int(reader.столбцы.indexOf(reader.подпись));
        dialog.Combo1->setCurrentIndex(label >= 0 ? label + 1 : -1);
        if (columns.примечание == 0) {
            dialog.Combo3->setCurrentIndex(0);
            dialog.Combo3->setEnabled(false);
        }
        if (mi.НумероватьКонтуры) {
            dialog.Combo2->setEnabled(false);
            dialog.Check1->setChecked(true);
        }
        // Reset so that a close that does not set it counts as Cancel below.
        РезультатДиалога = 0;
        dlg::exec(dialog);
    }
    if (РезультатДиалога == 0) {
        reader.Освободить();
        window.Статус(НеВыполнен);
        return;
    }

    reader.Этап4(ТочкиЧертежа, КонтурыЧертежа, mi);
    КлючТекущегоРаздела = tag;
    // With ОдинНомер the program's points are gathered into ТочкиПрограммы, which Этап5 uses as
    // its catalogue of names.
    if (insert.ОдинНомер) ТочкиВТаблицахПрограммы(window);
    reader.Этап5(ТочкиЧертежа, КонтурыЧертежа, mi, insert, ТочкиПрограммы);
    reader.Освободить();

    if (ТочкиЧертежа.empty()) {
        window.Статус(QStringLiteral("Нет ни одной точки для импорта."));
        return;
    }

    if (mi.НумероватьКонтуры) НумероватьКонтурыMIF(ТочкиЧертежа, КонтурыЧертежа);
    СтолбцыТочек target;
    target.Имя = columns.имя;
    target.X = columns.x;
    target.Y = columns.y;
    target.Контур = columns.контур;
    target.Примечание = columns.примечание;
    target.Радиус = columns.радиус;
    // Contours numbered by НумероватьКонтурыMIF are kept in the order written; otherwise the
    // Сортировать split is used.
    ЗаписатьТочкиИмпорта(window, *grid, id, target,
                         mi.НумероватьКонтуры ? РазбивкаКонтуров::КакЗаписаны
                                              : РазбивкаКонтуров::Сортировать);

    window.Статус(QStringLiteral("Импортировано точек: ") + QString::number(reader.импортировано) +
                  QStringLiteral(", найдено наименований точек (взятых из подписей точек): ") +
                  QString::number(reader.найдено) + u'.');
    ДокументИзменен = true;
    window.ЗаголовокОкна();
}
