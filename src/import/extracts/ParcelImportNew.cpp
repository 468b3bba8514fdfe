/*
 * Reads one parcel of a newer plan of territory into ТочкиЧертежа and writes it to the target.
 * ИмпортУчасткаКПТ resets the shared list and counter, takes the CadastralNumber attribute, and
 * walks the children in order. Parts go through the shared ЧитатьЧастиУчастка; contours and the
 * parcel's own Entity_Spatial go through ЧитатьКонтур, whose closing also compares point names.
 * Only the underscore spelling Entity_Spatial is read here.
 */
#include "import/extracts/ParcelImportNew.h"

#include "core/DialogState.h"
#include "geometry/DrawingRecords.h"
#include "import/extracts/ContourWriter.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportState.h"
#include "import/extracts/Ordinates.h"
#include "import/extracts/ParcelImport.h"
#include "mainwindow/MainWindowImport.h"

#include <QStringList>
#include <vector>

namespace {

bool isElement(const pugi::xml_node& node, std::string_view name) {
    return node.type() == pugi::node_element && ЛокальноеИмя(node) == name;
}

// Only the first "Entity_Spatial" of a contour or sub-parcel is read.
void читатьПервый(const pugi::xml_node& node, const QString& designation) {
    if (const pugi::xml_node es = ДочернийЭлемент(node, "Entity_Spatial")) ЧитатьКонтур(es, designation);
}

// The designation of the sub-parcel numbered k; label: the text the parts list shows.
QString обозначениеЧасти(const pugi::xml_node& part, const QString& cad, int k, bool label) {
    // Built on the same scheme as the extract reader, but numbered by Number_Record: a value r
    // gives cad/r, and an absent or empty one gives cad/чзуk.
    const QString ordinal = cad + QStringLiteral("/чзу") + QString::number(k);
    if (ЗапускИмпорта.УчастокЕЗП) {
        if (const pugi::xml_node entry = ДочернийЭлемент(part, "Object_Entry")) {
            const QString number = ТекстАтрибута(entry.attribute("CadastralNumber"));
            if (!number.isEmpty()) return number;
            return label ? cad : ordinal;
        }
    }
    const QString record = ТекстАтрибута(part.attribute("Number_Record"));
    return record.isEmpty() ? ordinal : cad + u'/' + record;
}

// The sub-parcels of "SubParcels"; false when their choice was cancelled.
bool читатьЧасти(const pugi::xml_node& parts, const QString& cad, const ОкноВыбораИмпорта& choose) {
    return ЧитатьЧастиУчастка(
        parts, cad, choose,
        [&cad](const pugi::xml_node& part, int k, bool label) {
            return обозначениеЧасти(part, cad, k, label);
        },
        читатьПервый);
}

void читатьКонтуры(const pugi::xml_node& contours, const QString& cad) {
    for (pugi::xml_node contour : contours.children()) {
        if (contour.type() != pugi::node_element) continue;
        const pugi::xml_attribute record = contour.attribute("Number_Record");
        // Each contour is designated cad(r) from its Number_Record, or plain cad without one; only
        // its first Entity_Spatial is read.
        читатьПервый(contour, record ? cad + u'(' + ТекстАтрибута(record) + u')' : cad);
    }
}

} // namespace

void ИмпортУчасткаКПТ(MainWindowImport& window, const pugi::xml_node& parcel, int position, int copy,
                      const ЦелиИмпорта& targets, bool single, const ОкноВыбораИмпорта& choose) {
    (void)single; // the import is the same for one parcel and for several
    // The reset comes first because ЧитатьКонтур places its points from the shared counter on,
    // whatever the list held.
    ТочкиЧертежа.clear();
    ЗапускИмпорта.СчетчикТочекИмпорта = 0;
    const ОкноВыбораИмпорта chooser = choose ? choose : ОкноВыбораУчастков(window);
    const QString cad = ТекстАтрибута(parcel.attribute("CadastralNumber"));
    for (pugi::xml_node child : parcel.children()) {
        if (isElement(child, "SubParcels")) {
            // Mode 2 skips parts; a cancelled choice returns before anything is written.
            if (ВыборИмпорта.РежимЧастей != 2 && !читатьЧасти(child, cad, chooser)) return;
        } else if (isElement(child, "Contours")) {
            // Contours and the parcel's own entity are read here without consulting
            // ВыборИмпорта.ИмпортКоординатУчастка.
            читатьКонтуры(child, cad);
        } else if (isElement(child, "Entity_Spatial")) {
            ЧитатьКонтур(child, cad);
        }
    }
    // Called once, after all children, so the parts and contours are written to the target
    // together.
    ЗаписатьТочкиЦели(window, targets, position, copy);
}
