/*
 * Reads the contour points of an object of unfinished construction and of its conditional parts
 * into ТочкиЧертежа, then writes them to a points grid of a section copy. ИмпортЭлементовКонтура
 * clears the points, finds an element for each space-separated path, and has ЧитатьЭлементКонтура
 * collect every match of that path's last two steps under the element's parent; each child unit of
 * a match becomes one point. The points are then prepared with the insert parameters and written
 * by ТочкиВТаблицу. ИмпортКонтураОКС does this for each chosen part, moving between the
 * Характеристики and Местоположение copies. The counter СчетчикТочекИмпорта in ЗапускИмпорта is
 * the number of points kept, and добавить appends after it.
 */
#include "import/extracts/ImportOksContour.h"

#include "core/DocumentState.h"
#include "core/Text.h"
#include "core/XmlFragment.h"
#include "core/XmlPaths.h"
#include "definitions/Definitions.h"
#include "geometry/Contours.h"
#include "geometry/DrawingRecords.h"
#include "geometry/GridWriter.h"
#include "import/coordinates/ImportParameters.h"
#include "import/extracts/ContourWriter.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportOksHelpers.h"
#include "import/extracts/ImportState.h"
#include "mainwindow/MainWindowImport.h"
#include "platform/FlexGrid.h"

#include <string>
#include <vector>

namespace {

// The last two steps of a slash path, in UTF-8.
struct ДваШага {
    std::string последний, предыдущий;
};
// "a/b/c" gives последний "c" and предыдущий "b"; a single step leaves предыдущий empty, so the
// parent is not checked.
ДваШага шаги(const QString& path) {
    const QStringList s = path.split(u'/', Qt::SkipEmptyParts);
    ДваШага r;
    if (!s.isEmpty()) r.последний = s.last().toStdString();
    if (s.size() > 1) r.предыдущий = s[s.size() - 2].toStdString();
    return r;
}

// Every element below container (the container excluded) whose local name is
// the last step and whose parent's is the one before, in document order.
std::vector<pugi::xml_node> совпадения(const pugi::xml_node& container, const ДваШага& s) {
    std::vector<pugi::xml_node> found;
    ОбойтиПотомков(container, [&](const pugi::xml_node& n) {
        if (n.type() == pugi::node_element && ЛокальноеИмя(n) == s.последний &&
            (s.предыдущий.empty() || ЛокальноеИмя(n.parent()) == s.предыдущий))
            found.push_back(n);
        return ШагОбхода::Внутрь;
    });
    return found;
}

// The count is brought into range and the vector is cut to it before the append. For example, with
// 5 points and a count of 3, the new point becomes the fourth and the count becomes 4.
void добавить(ТочкаЧертежа&& p) {
    int& count = ЗапускИмпорта.СчетчикТочекИмпорта;
    if (count < 0 || size_t(count) > ТочкиЧертежа.size()) count = int(ТочкиЧертежа.size());
    ТочкиЧертежа.resize(size_t(count));
    ТочкиЧертежа.push_back(std::move(p));
    ++count;
}

// Counts element children only, skipping text and comments; returns a null node when there are too
// few, and pugixml reads a null node's attributes as empty.
pugi::xml_node nthChild(const pugi::xml_node& e, int index) {
    int i = 0;
    for (pugi::xml_node c : e.children()) {
        if (c.type() != pugi::node_element) continue;
        if (i++ == index) return c;
    }
    return {};
}

} // namespace

void ЧитатьЭлементКонтура(const pugi::xml_node& container, const QString& path, bool camelCase) {
    const std::vector<pugi::xml_node> elements = совпадения(container, шаги(path));
    const size_t count = elements.size();
    const char* nameAttribute = camelCase ? "SuNmb" : "Su_Nmb";
    // The error of the previous unit: most units of a contour carry the same text.
    std::string lastDelta;
    QString lastDeltaText;
    for (size_t k = 0; k < count; ++k) {
        // Several matches are labelled by their position, e.g. "2/3"; a single match gets an empty
        // label.
        const QString label = count > 1 ? QString::number(k + 1) + u'/' + QString::number(count) : QString();
        for (pugi::xml_node unit : elements[k].children()) {
            if (unit.type() != pugi::node_element) continue;
            ТочкаЧертежа p;
            p.Контур = label;
            p.КонтурЗакреплен = true;
            const pugi::xml_node ordinate = nthChild(unit, 0);
            if (const pugi::xml_attribute x = ordinate.attribute("X")) p.X = ЗначениеЧислаUtf8(x.value());
            if (const pugi::xml_attribute y = ordinate.attribute("Y")) p.Y = ЗначениеЧислаUtf8(y.value());
            // Both spellings are tried; when a unit carries both, the second one wins.
            for (const char* delta : {"Delta_Geopoint", "DeltaGeopoint"})
                if (const pugi::xml_attribute d = ordinate.attribute(delta)) {
                    if (lastDeltaText.isNull() || lastDelta != d.value()) {
                        lastDelta = d.value();
                        lastDeltaText = ЧислоВТекст(ЗначениеЧислаUtf8(d.value()));
                    }
                    p.ПогрешностьТекст = lastDeltaText;
                }
            if (const pugi::xml_attribute n = unit.attribute(nameAttribute)) p.Имя = ТекстАтрибута(n);
            // The radius is the text of the unit's second element child.
            if (const pugi::xml_node radius = nthChild(unit, 1)) p.Радиус = ТекстУзла(radius);
            добавить(std::move(p));
        }
    }
}

void ИмпортЭлементовКонтура(MainWindowImport& window, const pugi::xml_node& element, const QString& paths,
                            int id, const СтолбцыКонтураОКС& columns, bool camelCase,
                            const УзлыПутей* found) {
    // Each call starts from no points, so the grid receives only this element's points.
    ТочкиЧертежа.clear();
    ЗапускИмпорта.СчетчикТочекИмпорта = 0;
    // The cached nodes are used only when they were gathered under this same element.
    const auto first = [&](const QString& path) {
        return found && found->корень() == element ? found->найти(path) : НайтиУзелXML(element, path, 0);
    };
    // When the element holds ParentParcel/EntitySpatial, every path is looked up with index 1
    // instead of 0, and the cache is bypassed.
    const bool skipFirst = bool(first(QStringLiteral("ParentParcel/EntitySpatial")));
    for (const QString& path : paths.split(u' ', Qt::SkipEmptyParts)) {
        const pugi::xml_node e = skipFirst ? НайтиУзелXML(element, path, 1) : first(path);
        // The search starts from the parent, so every match under that parent is read, not only
        // the one found.
        if (e) ЧитатьЭлементКонтура(e.parent(), path, camelCase);
    }
    // With no points, the grid is left untouched.
    if (ТочкиЧертежа.empty()) return;
    FlexGrid* grid = window.таблицаПоля(id);
    if (!grid) return;
    ПараметрыВставки& options = ИмпортКоординат.ПараметрыВставки;
    ПодготовитьТочкиИмпорта(window, options);
    СтолбцыТочек c;
    c.Имя = columns.Имя;
    c.X = columns.X;
    c.Y = columns.Y;
    c.Контур = columns.Контур;
    // The radius always goes to column 5, whatever the columns given.
    c.Радиус = 5;
    c.Погрешность = columns.Погрешность;
    c.Знак = columns.Знак;
    ТочкиВТаблицу(*grid, ТочкиЧертежа, КонтурыЧертежа, c, options.СТекущейСтроки, options.ПустаяСтрока,
                  false);
    window.округлениеТаблиц(id, 1, -1);
}

void ИмпортКонтураОКС(MainWindowImport& window, const pugi::xml_node& object, const pugi::xml_node& parts,
                      bool camelCase) {
    // A part needs copies of its own: where the definitions allow only one
    // copy of these sections, its points would join the object's contour.
    for (const char16_t* key : {u"Характеристики", u"Местоположение"})
        if (!МножественныеРазделы.value(НомерРаздела(QString::fromUtf16(key)))) return;
    // The chosen values are indexes among the element children of parts.
    const QList<int> chosen = ВыбратьЧастиОКС(window, parts);
    if (chosen.isEmpty()) return;
    const QString path = camelCase
                             ? QStringLiteral("KPOKS/Realty/Construction/EntitySpatial/SpatialElement")
                             : QStringLiteral("KP_OKS/Realty/Construction/Entity_Spatial/Spatial_Element");
    const int numbersRow = НомерЗакладки(QStringLiteral("ХКадНомераЗУ"));
    const int pointsRow = НомерЗакладки(QStringLiteral("МЗТочкиС"));
    const int linkRow = НомерЗакладки(QStringLiteral("ХМестополХАр"));
    // Kept from the previous part when navigating to Характеристики fails. At 0 or 1 the link
    // names the plain section.
    int characteristics = 0;
    // The digits of the selected tab's caption, e.g. "Характеристики 2" gives 2; a caption without
    // digits gives copy 1.
    auto selectedCopy = [&] {
        const int c = int(
            ЦелоеОграниченное(ЧислоИзЦифр(window.ЗаголовокВкладки(window.ВыбраннаяВкладка())), 0, 1000000));
        return c == 0 ? 1 : c;
    };
    for (int index : chosen) {
        ПерейтиВРаздел(window, QStringLiteral("Характеристики"));
        if (window.ТегВыбраннойВкладки() == u"Характеристики") {
            characteristics = selectedCopy();
            // Every part lies on the object's parcels.
            if (numbersRow >= 0)
                ЗаполнитьТаблицуИзУзла(window, numbersRow, object, camelCase,
                                       (characteristics - 1) * 1000 + numbersRow);
        }
        ПерейтиВРаздел(window, QStringLiteral("Местоположение"));
        // A part is skipped when the window did not land on a Местоположение tab.
        if (window.ТегВыбраннойВкладки() != u"Местоположение") continue;
        const int location = selectedCopy();
        const pugi::xml_node part = nthChild(parts, index);
        // Field ids are (copy − 1) × 1000 + row; for example, copy 3 and row 12 give 2012.
        if (pointsRow >= 0 && part)
            ИмпортЭлементовКонтура(window, part, path, (location - 1) * 1000 + pointsRow, СтолбцыКонтураОКС{},
                                   camelCase);
        // Characteristics copy 2 gives "Характеристики (2)".
        if (linkRow >= 0)
            window.УстановитьЗначениеПоля((location - 1) * 1000 + linkRow,
                                          characteristics <= 1 ? QStringLiteral("Характеристики")
                                                               : QStringLiteral("Характеристики (") +
                                                                     QString::number(characteristics) + u')');
    }
}
