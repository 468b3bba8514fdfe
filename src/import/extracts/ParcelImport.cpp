/*
 * Decides whether registry elements carry coordinates, and reads one parcel of an extract or of
 * the register's own plan into ТочкиЧертежа. ИмпортУчастка resets the shared point list and
 * counter and takes the cadastral number from the spelling that ФорматЕГРН selects. It then walks
 * the parcel's children in document order: its own spatial entity, its contours, its parts through
 * ЧитатьЧастиУчастка, and the members of a single land use through ИмпортКонтуров. Each contour or
 * part gets a designation built from that number, and ЗаписатьТочкиЦели writes the collected
 * points once at the end. ЧитатьЧастиУчастка is also used by the newer plan reader, which passes
 * its own naming and reading callbacks.
 */
#include "import/extracts/ParcelImport.h"

#include "core/DialogState.h"
#include "geometry/DrawingRecords.h"
#include "import/extracts/ContourWriter.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportState.h"
#include "import/extracts/Ordinates.h"
#include "import/extracts/SingleLandUse.h"
#include "mainwindow/MainWindowImport.h"

#include <QStringList>
#include <vector>

namespace {

bool isElement(const pugi::xml_node& node, std::string_view name) {
    return node.type() == pugi::node_element && ЛокальноеИмя(node) == name;
}

// Matches the two mixed-case spellings; the lower-case entity_spatial is added only where a caller
// asks for it.
bool пространственный(const pugi::xml_node& node) {
    if (node.type() != pugi::node_element) return false;
    const std::string_view name = ЛокальноеИмя(node);
    return name == "Entity_Spatial" || name == "EntitySpatial";
}

// A contour of the container holds a spatial child of any of the three spellings.
bool контурыСКоординатами(const pugi::xml_node& container) {
    // Looks two levels down: contours are the container's children, and the spatial entity is a
    // child of a contour.
    for (pugi::xml_node contour : container.children())
        for (pugi::xml_node b : contour.children())
            if (пространственный(b) || isElement(b, "entity_spatial")) return true;
    return false;
}

} // namespace

bool ЕстьEntitySpatial(const pugi::xml_node& node) {
    for (pugi::xml_node child : node.children())
        if (пространственный(child)) return true;
    return false;
}

namespace {
// The contours of a land record; a parcel being formed keeps them under the
// name the register's schema gives them there.
bool ЭтоКонтурыЕГРН(std::string_view name) {
    return name == "contours_location" || name == "zu_contours_location";
}
} // namespace

bool ЕстьКоординаты(const pugi::xml_node& node) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = ЛокальноеИмя(child);
        if (name == "Entity_Spatial" || name == "EntitySpatial") return true;
        if (name == "Contours" && контурыСКоординатами(child)) return true;
        // In the register's schema the contours sit one level deeper, under the first child of
        // contours_location.
        if (ЭтоКонтурыЕГРН(name) && контурыСКоординатами(child.first_child())) return true;
    }
    return false;
}

// Only the EntitySpatial spelling counts here, unlike ЕстьEntitySpatial, which also accepts
// Entity_Spatial.
bool ЕстьEntitySpatialВСоставе(const pugi::xml_node& member) {
    // Only where the members' contours are read from: a child of the member.
    for (pugi::xml_node child : member.children())
        if (isElement(child, "EntitySpatial")) return true;
    return false;
}

bool ЕдиноеЗемлепользование(const pugi::xml_node& parcel) {
    // A Name attribute decides on its own, even when it is not 02. Only without it is the first
    // Name child element read, and its text decides in the same way.
    if (const pugi::xml_attribute name = parcel.attribute("Name"))
        return std::string_view(name.value()) == "02";
    for (pugi::xml_node child : parcel.children())
        if (isElement(child, "Name")) return ТекстУзла(child) == QStringLiteral("02");
    return false;
}

namespace {

pugi::xml_node первыйПространственный(const pugi::xml_node& node, bool lowerCase) {
    for (pugi::xml_node child : node.children())
        if (isElement(child, "Entity_Spatial") || isElement(child, "EntitySpatial") ||
            (lowerCase && isElement(child, "entity_spatial")))
            return child;
    return {};
}

// The designation of a part numbered k; label: the text the parts list shows.
QString обозначениеЧасти(const pugi::xml_node& part, const QString& number, int k, bool label) {
    // The fallback designation: a number N and k = 2 give N/чзу2.
    const QString ordinal = number + QStringLiteral("/чзу") + QString::number(k);
    if (ЗапускИмпорта.УчастокЕЗП) {
        // For a single land use, a part that has Object_Entry is named by that entry's
        // CadastralNumber. If that is empty, the list shows the parcel number while the read uses
        // the ordinal name.
        if (const pugi::xml_node entry = ДочернийЭлемент(part, "Object_Entry")) {
            const QString cadastral = ТекстАтрибута(entry.attribute("CadastralNumber"));
            if (!cadastral.isEmpty()) return cadastral;
            return label ? number : ordinal;
        }
    }
    // The first of Number_PP and NumberRecord that is present decides. A present but empty
    // Number_PP gives the ordinal name without looking at NumberRecord, and a value v gives
    // number/v.
    for (const char* name : {"Number_PP", "NumberRecord"}) {
        if (const pugi::xml_attribute a = part.attribute(name)) {
            const QString v = ТекстАтрибута(a);
            return v.isEmpty() ? ordinal : number + u'/' + v;
        }
    }
    return ordinal;
}

void читатьЧасть(const pugi::xml_node& part, const QString& designation) {
    // Reads only the first spatial child of the two mixed-case spellings, using the older
    // attribute reader.
    if (const pugi::xml_node es = первыйПространственный(part, false)) ЧитатьОрдинаты(es, designation);
}

// The parts of "SubParcels"; false when their choice was cancelled.
bool читатьЧасти(const pugi::xml_node& parts, const QString& number, const ОкноВыбораИмпорта& choose) {
    return ЧитатьЧастиУчастка(
        parts, number, choose,
        [&number](const pugi::xml_node& part, int k, bool label) {
            return обозначениеЧасти(part, number, k, label);
        },
        читатьЧасть);
}

void читатьКонтуры(const pugi::xml_node& child, const QString& number) {
    // The register's schema wraps its contours in one more element, so its first child holds them.
    const pugi::xml_node container = ФорматЕГРН ? child.first_child() : child;
    for (pugi::xml_node contour : container.children()) {
        if (contour.type() != pugi::node_element) continue;
        QString designation = number;
        // The designation is number(n). The register takes n from a number_pp child element, while
        // the extracts take Number_PP, or else NumberRecord, from attributes; with none of these
        // the contour keeps the plain number.
        if (ФорматЕГРН) {
            if (const pugi::xml_node n = ДочернийЭлемент(contour, "number_pp"))
                designation = number + u'(' + ТекстУзла(n) + u')';
        } else if (const pugi::xml_attribute a = contour.attribute("Number_PP")) {
            designation = number + u'(' + ТекстАтрибута(a) + u')';
        } else if (const pugi::xml_attribute r = contour.attribute("NumberRecord")) {
            designation = number + u'(' + ТекстАтрибута(r) + u')';
        }
        const pugi::xml_node es = первыйПространственный(contour, true);
        // A contour without any of the three spatial spellings adds no points.
        if (!es) continue;
        if (ФорматЕГРН)
            ЧитатьОрдинатыНов(es, designation);
        else
            ЧитатьОрдинаты(es, designation);
    }
}

} // namespace

bool ЧитатьЧастиУчастка(const pugi::xml_node& parts, const QString& number, const ОкноВыбораИмпорта& choose,
                        const ОбозначениеЧасти& designate, const ЧтениеЧасти& read) {
    СостояниеВыбораУчастков& v = ВыборИмпорта;
    // Mode 0 reads every element part, numbered from 1, without showing the window; parts with no
    // spatial entity are still passed to read.
    if (v.РежимЧастей == 0) {
        int k = 0;
        for (pugi::xml_node part : parts.children())
            if (part.type() == pugi::node_element) read(part, designate(part, ++k, false));
        return true;
    }
    v.ВыборЧастей.clear();
    std::vector<pugi::xml_node> listed;
    for (pugi::xml_node part : parts.children()) {
        // Only parts with Entity_Spatial or EntitySpatial are listed, numbered 1, 2, … in the
        // order they appear.
        if (!ЕстьEntitySpatial(part)) continue;
        const int k = int(listed.size()) + 1;
        v.ВыборЧастей += QStringLiteral("/*/") + QString::number(k) + QStringLiteral(" (") +
                         designate(part, k, true) + u')';
        listed.push_back(part);
    }
    // With nothing to choose from, the window is not shown and the reading counts as done.
    if (listed.empty()) return true;
    // Set to 0 before the chooser runs: a value still at 0 afterwards means the choice was
    // cancelled, and the caller stops.
    РезультатДиалога = 0;
    v.ВыборЗаголовок = number;
    v.ВыборЧастейРежим = true;
    choose();
    if (РезультатДиалога == 0) return false;
    const QStringList pieces = v.ВыборЧастей.split(QStringLiteral("/*/"));
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        bool ok = false;
        const long long p = pieces[i].trimmed().toLongLong(&ok);
        if (!ok || p < 0 || p >= (long long)listed.size()) continue;
        read(listed[size_t(p)], designate(listed[size_t(p)], int(p) + 1, false));
    }
    return true;
}

void ИмпортУчастка(MainWindowImport& window, const pugi::xml_node& parcel, int position, int copy,
                   const ЦелиИмпорта& targets, bool /*single*/, const ОкноВыбораИмпорта& choose) {
    СостояниеИмпорта& run = ЗапускИмпорта;
    const СостояниеВыбораУчастков& v = ВыборИмпорта;
    // An empty chooser falls back to the window over this main window.
    const ОкноВыбораИмпорта chooser = choose ? choose : ОкноВыбораУчастков(window);
    // The list and counter are shared with the readers, so they are reset before anything of this
    // parcel is read.
    ТочкиЧертежа.clear();
    run.СчетчикТочекИмпорта = 0;
    QString number;
    if (ФорматЕГРН) {
        const pugi::xml_node n =
            ДочернийЭлемент(ДочернийЭлемент(ДочернийЭлемент(parcel, "object"), "common_data"), "cad_number");
        if (n) number = ТекстУзла(n);
    } else {
        number = ТекстАтрибута(parcel.attribute("CadastralNumber"));
    }
    for (pugi::xml_node child : parcel.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = ЛокальноеИмя(child);
        if (name == "SubParcels") {
            // Parts are skipped in mode 2, and for a single land use whose parcels go to separate
            // tabs. A cancelled choice returns before anything is written, so points already
            // gathered for this parcel are not written.
            if ((!run.УчастокЕЗП || !v.УчасткиНаРазныеВкладки) && v.РежимЧастей != 2 &&
                !читатьЧасти(child, number, chooser))
                return;
        } else if (name == "Contours" || ЭтоКонтурыЕГРН(name)) {
            // The parcel's own contours and spatial entity are read only when the choice asks for
            // the parcel's coordinates.
            if (v.ИмпортКоординатУчастка) читатьКонтуры(child, number);
        } else if (name == "Entity_Spatial" || name == "EntitySpatial") {
            if (v.ИмпортКоординатУчастка) ЧитатьОрдинаты(child, number);
        } else if (name == "CompositionEZ") {
            // Members are read here only while the parcels share one tab; they get the parcel's
            // number as their designation base and the same chooser.
            if (!v.УчасткиНаРазныеВкладки) {
                int membersCopy = copy; // the members go with the parcel: no copy of their own
                ИмпортКонтуров(window, child, number, membersCopy, targets, chooser);
            }
        }
    }
    // A parcel that gave no points writes nothing to the target.
    if (ТочкиЧертежа.empty()) return;
    ЗаписатьТочкиЦели(window, targets, position, copy);
}
