/*
 * Reads the oldest passport contours. ЧитатьЭлементКоординат walks every spatial element a path
 * finds and turns its units' ordinates into point records appended to ТочкиЧертежа at
 * ЗапускИмпорта.СчетчикТочекИмпорта. It closes each element either by repeating its first point or
 * by adding the end of its last line. ИмпортЭлементовКоординат resets that list and counter, reads
 * each blank-separated path, and hands the gathered points with the field's column layout to
 * ТочкиВТаблицу. The list and counter are shared globals, so each read depends on the reset done
 * before it.
 */
#include "import/extracts/OldOrdinates.h"

#include "core/XmlPaths.h"
#include "geometry/Contours.h"
#include "geometry/DrawingRecords.h"
#include "geometry/GridWriter.h"
#include "import/coordinates/ImportParameters.h"
#include "import/extracts/ContourWriter.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportState.h"
#include "mainwindow/MainWindowImport.h"
#include "platform/FlexGrid.h"

#include <vector>

namespace {

// Element children only, in document order, so text and comment nodes never count as units or
// ordinates.
std::vector<pugi::xml_node> childElements(const pugi::xml_node& node) {
    std::vector<pugi::xml_node> r;
    for (pugi::xml_node c : node.children())
        if (c.type() == pugi::node_element) r.push_back(c);
    return r;
}

// One ordinate as a fresh point record.
ТочкаЧертежа точка(const pugi::xml_node& ordinate, const QString& contour) {
    ТочкаЧертежа p;
    p.X = ЗначениеЧислаUtf8(ordinate.attribute("X").value());
    p.Y = ЗначениеЧислаUtf8(ordinate.attribute("Y").value());
    p.Имя =
        ТекстАтрибута(ordinate.attribute("Point_Pref")) + ТекстАтрибута(ordinate.attribute("Num_Geopoint"));
    p.Контур = contour;
    p.КонтурЗакреплен = true;
    return p;
}

// Writes at the counter rather than at the end: the list is cut back to counter + 1, so anything
// beyond the counter is dropped. A counter below zero or past the end is first set to the list
// size. For example, with 5 points and counter 3 the list becomes 4 long, the point lands at index
// 3 and the counter goes to 4.
void добавить(const ТочкаЧертежа& p) {
    int& count = ЗапускИмпорта.СчетчикТочекИмпорта;
    if (count < 0 || size_t(count) > ТочкиЧертежа.size()) count = int(ТочкиЧертежа.size());
    ТочкиЧертежа.resize(size_t(count) + 1);
    ТочкиЧертежа[size_t(count)] = p;
    ++count;
}

} // namespace

void ЧитатьЭлементКоординат(const pugi::xml_node& parent, const QString& path) {
    std::vector<pugi::xml_node> elements;
    // Collects every match, n = 0, 1, …, until the finder returns a null node.
    for (int n = 0;; ++n) {
        const pugi::xml_node e = НайтиУзелXML(parent, path, n);
        if (!e) break;
        elements.push_back(e);
    }
    const size_t m = elements.size();
    for (size_t i = 0; i < m; ++i) {
        // Several elements are told apart as i/m, so three give 1/3, 2/3 and 3/3; a single element
        // keeps an empty contour.
        const QString contour = m > 1 ? QString::number(i + 1) + u'/' + QString::number(m) : QString();
        const std::vector<pugi::xml_node> units = childElements(elements[i]);
        int taken = 0;
        for (const pugi::xml_node& unit : units) {
            const std::vector<pugi::xml_node> ordinates = childElements(unit);
            const pugi::xml_attribute type = unit.attribute("Type_Unit");
            // A unit of two or more ordinates gives only its first when it is a line or has no
            // Type_Unit at all; a unit typed otherwise gives every ordinate.
            const bool everyOne = ordinates.size() < 2 || (type && std::string_view(type.value()) != "Линия");
            for (size_t k = 0; k < ordinates.size(); ++k) {
                if (k > 0 && !everyOne) continue;
                добавить(точка(ordinates[k], contour));
                ++taken;
            }
        }
        // An element that gave no point gets no closing; this also ensures units is not empty in
        // the lines below.
        if (taken == 0) continue;
        const pugi::xml_attribute firstType = units.front().attribute("Type_Unit");
        // With no Type_Unit on the first unit, both closings apply.
        const bool copyFirst = !firstType || std::string_view(firstType.value()) == "Точка";
        const bool lastEnd = !firstType || std::string_view(firstType.value()) == "Линия";
        if (copyFirst) {
            // The taken points were appended one after another, so counter - taken is this
            // element's first point; the copy leaves КонтурЗакреплен at its default.
            const ТочкаЧертежа& first = ТочкиЧертежа[size_t(ЗапускИмпорта.СчетчикТочекИмпорта - taken)];
            ТочкаЧертежа copy;
            copy.X = first.X;
            copy.Y = first.Y;
            copy.Имя = first.Имя;
            copy.Контур = first.Контур;
            добавить(copy);
        }
        if (lastEnd) {
            // The end of the last unit, skipped above for a line, closes the element.
            const std::vector<pugi::xml_node> last = childElements(units.back());
            if (!last.empty()) добавить(точка(last.back(), contour));
        }
    }
}

void ИмпортЭлементовКоординат(MainWindowImport& window, const pugi::xml_node& root, const QString& paths,
                              int id, const СтолбцыОрдинат& columns) {
    ТочкиЧертежа.clear();
    ЗапускИмпорта.СчетчикТочекИмпорта = 0;
    for (const QString& item : paths.split(u' ', Qt::SkipEmptyParts)) {
        // This only tests whether the path finds anything under root; the reading then starts
        // again from that node's parent.
        const pugi::xml_node e = НайтиУзелXML(root, item, 0);
        if (e) ЧитатьЭлементКоординат(e.parent(), item);
    }
    // When nothing is found, the function returns before the grid is touched, so the table stays
    // as it was.
    if (ТочкиЧертежа.empty()) return;
    FlexGrid* grid = window.таблицаПоля(id);
    if (!grid) return;
    ПараметрыВставки& options = ИмпортКоординат.ПараметрыВставки;
    ПодготовитьТочкиИмпорта(window, options);
    // Refined borders put X and Y two columns further right, so the defaults 3 and 4 become 5 and
    // 6.
    const bool refined = ЗапускИмпорта.ТаблицаГраницУточненных && options.Уточняемые;
    СтолбцыТочек c;
    c.Имя = columns.Имя;
    c.X = refined ? columns.X + 2 : columns.X;
    c.Y = refined ? columns.Y + 2 : columns.Y;
    c.Контур = columns.Контур;
    // The records' further texts are never filled on this road: the text
    // columns are written empty, except where X or Y go (the refined columns).
    const auto text = [&](int column) { return column == c.X || column == c.Y ? 0 : column; };
    // With the refined defaults X becomes 5, so Текст1 = 5 yields 0 and the remark column cannot
    // overwrite X.
    c.Примечание = text(columns.Текст1);
    c.Радиус = text(columns.Текст2);
    ТочкиВТаблицу(*grid, ТочкиЧертежа, КонтурыЧертежа, c, options.СТекущейСтроки, options.ПустаяСтрока,
                  false);
    window.округлениеТаблиц(id, 1, -1);
}
