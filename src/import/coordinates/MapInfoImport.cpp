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

struct Набор {
    const char16_t* key;
    СтолбцыMapInfo columns;
};

// Version 2 layouts.
constexpr Набор Версия2[] = {
    {u"ЧастиА", {1, 2, 3, 0, 5, 0}},   {u"РУТочки", {2, 3, 4, 1, 11, 5}},
    {u"ЧУТочки", {2, 3, 4, 1, 11, 5}}, {u"ИДГеоОснова", {1, 4, 5, 1, 0, 0}},
    {u"МЗТочки", {2, 3, 4, 1, 6, 0}},  {u"МЗТочкиС", {2, 3, 4, 1, 7, 5}},
    {u"ПлТочки", {2, 3, 4, 1, 11, 5}}, {u"ГПТочки", {2, 3, 4, 1, 11, 5}},
};
// Every later version; the note column of МЗТочкиС depends on the version.
constexpr Набор ВерсииПозже[] = {
    {u"РУТочки", {2, 3, 4, 1, 11, 5}},    {u"ЧУТочки", {2, 3, 4, 1, 11, 5}},
    {u"ИДГеоОснова", {1, 4, 5, 1, 0, 0}}, {u"МЗТочки", {2, 3, 4, 1, 6, 0}},
    {u"МЗТочкиС", {2, 3, 4, 1, 11, 5}},   {u"ПлТочки", {2, 3, 4, 1, 11, 5}},
    {u"ГПТочки", {2, 3, 4, 1, 11, 5}},    {u"МКоордИныхОН", {2, 3, 4, 1, 9, 0}},
};

const QString НеВыполнен = QStringLiteral("Импорт не выполнен.");

} // namespace

СтолбцыMapInfo СтолбцыИмпортаMapInfo(const char16_t* tableKey, int version) {
    const QString key = QString::fromUtf16(tableKey);
    const auto find = [&](const auto& set) -> СтолбцыMapInfo {
        for (const Набор& n : set)
            if (key == QString::fromUtf16(n.key)) return n.columns;
        return {};
    };
    if (version < 3) return find(Версия2);
    СтолбцыMapInfo c = find(ВерсииПозже);
    if (key == u"МЗТочкиС") c.примечание = version == 3 ? 11 : version == 6 ? 0 : 7;
    return c;
}

void ИмпортИзMapInfo(MainWindowGrids& window) {
    ТочкиЧертежа.clear();
    КонтурыЧертежа.clear();

    const std::optional<ЦельИмпорта> found = ТаблицаДляИмпорта(window);
    if (!found) return;
    const QString tag = found->тег;
    const int id = found->поле;
    const СтолбцыMapInfo columns =
        СтолбцыИмпортаMapInfo(reinterpret_cast<const char16_t*>(found->таблица.utf16()), ВерсияДокумента);
    FlexGrid* grid = found->сетка;
    if (!columns.есть() || !grid) {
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
    ЗаписатьТочкиИмпорта(window, *grid, id, target,
                         mi.НумероватьКонтуры ? РазбивкаКонтуров::КакЗаписаны
                                              : РазбивкаКонтуров::Сортировать);

    window.Статус(QStringLiteral("Импортировано точек: ") + QString::number(reader.импортировано) +
                  QStringLiteral(", найдено наименований точек (взятых из подписей точек): ") +
                  QString::number(reader.найдено) + u'.');
    ДокументИзменен = true;
    window.ЗаголовокОкна();
}
