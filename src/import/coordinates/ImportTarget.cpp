/*
 * Finds the point table a coordinate import writes into, or warns and gives nullopt.
 * ТаблицаДляИмпорта first checks that the selected tab's section and copy were added. It then
 * takes the field id from the last-entered grid when the focus is unread or sits in an in-cell
 * editor, and otherwise from the focused array element. A field id is (copy − 1) × 1000 +
 * definition row, and that row's field type must be "Таблица". ТаблицаБезГрафКоординат is the
 * refusal callers show when the found table has no coordinate columns.
 */
#include "import/coordinates/ImportTarget.h"

#include "core/DocumentState.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowGrids.h"
#include "platform/Dialogs.h"

#include <algorithm>

namespace {

const QString НеВыполнен = QStringLiteral("Импорт не выполнен.");

// The section whose page shows a definition row; the parts' rows stand on the characteristics page.
int разделПоля(int row) {
    if (ОписаниеПолей.Раздел.value(row) == QStringLiteral("Части"))
        return НомерРаздела(QStringLiteral("Характеристики"));
    return РазделСтроки(row);
}

bool cellEditor(const QString& name) {
    return name == u"CmU2" || name == u"ICm1" || name == u"txtEdit" || name == u"CmT";
}

} // namespace

std::optional<ЦельИмпорта> ТаблицаДляИмпорта(MainWindowGrids& window) {
    ЦельИмпорта t;
    t.тег = window.ТегВыбраннойВкладки();
    t.раздел = НомерРаздела(t.тег);
    // The number in the tab caption, capped at 1e6 before the int conversion; 0 or less becomes
    // copy 1.
    t.экземпляр =
        std::max(1, int(std::min(ЧислоИзЦифр(window.ЗаголовокВкладки(window.ВыбраннаяВкладка())), 1e6)));
    // The ranges are tested before ЭкземплярДобавлен is read, so it only sees section 0..20 and
    // copy 1..300.
    if (t.раздел < 0 || t.раздел > 20 || t.экземпляр > 300 || !ЭкземплярДобавлен.at(t.экземпляр, t.раздел)) {
        dlg::warning(QStringLiteral("Этот раздел не был добавлен. Сначала добавьте раздел кнопкой \"Добавить "
                                    "раздел\" в панели инструментов, после чего повторите операцию."));
        return std::nullopt;
    }

    const auto refuse = [&](const QString& message) {
        window.Статус(НеВыполнен);
        dlg::warning(message);
    };
    const QString chooseTable = QStringLiteral("Сначала выберите таблицу для импорта координат.");
    const MainWindowGrids::АктивныйЭлемент active = window.АктивныйЭлементОкна();
    int id = -1;
    if (!active.read || cellEditor(active.имя)) {
        // This id must then give copy − 1 as id / 1000 and a row of this section's page as id %
        // 1000: id 2005 is copy 3, row 5, and a grid of another copy or section is refused.
        id = window.НомерТекущейТаблицы();
        // The grid entered last counts only when it stands on the page shown.
        if (id < 0 || id / 1000 != t.экземпляр - 1 || разделПоля(id % 1000) != t.раздел ||
            !window.таблицаПоля(id)) {
            refuse(chooseTable);
            return std::nullopt;
        }
    } else if (!active.элементМассива) {
        refuse(chooseTable);
        return std::nullopt;
    } else {
        id = active.номер;
    }

    const int row = id % 1000;
    // Both paths end here, so an active element with a negative number is refused too.
    if (id < 0 || ОписаниеПолей.ТипПоля.value(row) != QStringLiteral("Таблица")) {
        refuse(QStringLiteral("Импорт можно выполнить только в таблицу, в текстовые и иные поля импорт не "
                              "производится. Установите курсор в нужную таблицу."));
        return std::nullopt;
    }
    t.поле = id;
    t.таблица = ОписаниеПолей.Закладка.value(row);
    t.сетка = window.таблицаПоля(id);
    return t;
}

void ТаблицаБезГрафКоординат(MainWindowGrids& window) {
    window.Статус(НеВыполнен);
    dlg::warning(
        QStringLiteral("В выбранную Вами таблицу невозможно импортировать координаты точек, т.к. в ней нет "
                       "соответствующих граф. Установите курсор в таблицу, где имеются графы: "
                       "\"Обозначение характерных точек\", \"X\", \"Y\"."));
}
