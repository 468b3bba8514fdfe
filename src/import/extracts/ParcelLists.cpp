#include "import/extracts/ParcelLists.h"

#include "core/DialogState.h"
#include "core/XmlFragment.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportState.h"
#include "import/extracts/ParcelImport.h"
#include "mainwindow/MainWindowGrids.h"
#include "platform/Dialogs.h"

#include <optional>

namespace {

const QString Разделитель = QStringLiteral("/*/");

// A caption never holds the separator of the list.
QString пункт(QString caption, long long position) {
    while (caption.contains(Разделитель))
        caption.replace(Разделитель, QStringLiteral("/*"));
    return Разделитель + caption + QStringLiteral("--") + QString::number(position);
}

// The number of a parcel, read inside its own record; nullopt when the record has none.
std::optional<QString> номерУчастка(const pugi::xml_node& parcel, bool egrn) {
    if (egrn) {
        // The register's format keeps the number at object/common_data/cad_number; a missing
        // element at any level gives nullopt.
        const pugi::xml_node number =
            ДочернийЭлемент(ДочернийЭлемент(ДочернийЭлемент(parcel, "object"), "common_data"), "cad_number");
        if (!number) return std::nullopt;
        return ТекстУзла(number);
    }
    const pugi::xml_attribute number = parcel.attribute("CadastralNumber");
    if (!number) return std::nullopt;
    return ТекстАтрибута(number);
}

// Shows the choice and turns the answer into the builders' result.
int выбрать(MainWindowGrids& window, const ОкноВыбораИмпорта& choose) {
    СостояниеВыбораУчастков& v = ВыборИмпорта;
    // Cleared so that a zero after the window counts as a cancel.
    РезультатДиалога = 0;
    // With nothing listed the window is not shown.
    if (v.ВыборУчастков.isEmpty()) return 2;
    if (choose)
        choose();
    else
        ПоказатьВыборУчастков(window.ЧислоВкладок());
    if (РезультатДиалога == 0 || v.ВыборУчастков.isEmpty()) return 2;
    // More than one separator in the answer counts as several chosen.
    const int chosen = ЧислоВыбранных(v.ВыборУчастков);
    if (chosen == 0) return 2;
    if (chosen == 1) {
        ЗапускИмпорта.ВыбранОдинУчасток = true;
        return 0;
    }
    return 1;
}

// Clears what the previous list left, so a run starts with no entries, no parts and no single
// choice.
void начать(MainWindowGrids& window) {
    ЗапускИмпорта.ВыбранОдинУчасток = false;
    ВыборИмпорта.ВыборЧастейРежим = false;
    ВыборИмпорта.ВыборУчастков.clear();
    ВыборИмпорта.ЕстьЧасти = false;
    window.Статус(QStringLiteral("Подождите..."));
}

} // namespace

int ЧислоВыбранных(const QString& answer) {
    const qsizetype n = answer.count(Разделитель);
    return n == 0 ? 0 : n == 1 ? 1 : 2;
}

ОкноВыбораИмпорта ОкноВыбораУчастков(const MainWindowGrids& window) {
    // The chooser holds the window by reference and must not outlive it.
    return [&window] { ПоказатьВыборУчастков(window.ЧислоВкладок()); };
}

// With 4 parcels and 2 offspring, position 5 gives Потомки[1], and 6 or -1 gives an empty node.
pugi::xml_node УзлыУчастков::Узел(long long position) const {
    if (position < 0) return {};
    if (size_t(position) < Участки.size()) return Участки[size_t(position)];
    // Position is at least Участки.size() here, so the unsigned difference does not wrap.
    const unsigned long long offspring = (unsigned long long)position - Участки.size();
    return offspring < Потомки.size() ? Потомки[size_t(offspring)] : pugi::xml_node();
}

УзлыУчастков НайтиУчастки(const pugi::xml_document& doc, bool egrn) {
    const std::string_view parcel = egrn ? "land_record" : "Parcel";
    const std::string_view offspring = egrn ? "forming_parcel" : "OffspringParcel";
    УзлыУчастков nodes;
    // The walk goes into every node, a matched parcel included, so nested parcels are also listed
    // in document order.
    ОбойтиПотомков(doc, [&](const pugi::xml_node& n) {
        if (n.type() == pugi::node_element) {
            const std::string_view name = ЛокальноеИмя(n);
            if (name == parcel)
                nodes.Участки.push_back(n);
            else if (name == offspring)
                nodes.Потомки.push_back(n);
        }
        return ШагОбхода::Внутрь;
    });
    return nodes;
}

int СписокУчастков(MainWindowGrids& window, const pugi::xml_document& doc, bool egrn,
                   const УзлыУчастков& nodes, const ОкноВыбораИмпорта& choose) {
    СостояниеВыбораУчастков& v = ВыборИмпорта;
    начать(window);
    // Counts parcels that passed the coordinate test, numbered or not; it numbers the captions of
    // parcels with an empty number.
    long long listed = 0; // L: parcels handled so far
    const long long n = (long long)nodes.Участки.size();
    for (long long i = 0; i < n; ++i) {
        const pugi::xml_node& p = nodes.Участки[size_t(i)];
        // A parcel is offered for its own coordinates, its parts or its members;
        // a spatial child seen on the way spares the second look for coordinates.
        bool parts = false, members = false, spatial = false;
        // Only the older formats are looked through child by child; the register's records rely on
        // ЕстьКоординаты alone.
        if (!egrn) {
            for (pugi::xml_node child : p.children()) {
                if (child.type() != pugi::node_element) continue;
                const std::string_view name = ЛокальноеИмя(child);
                if (name == "Entity_Spatial" || name == "EntitySpatial") {
                    spatial = true;
                } else if (name == "SubParcels") {
                    for (pugi::xml_node part : child.children())
                        if (!parts && ЕстьEntitySpatial(part)) parts = true;
                } else if (name == "CompositionEZ") {
                    for (pugi::xml_node member : child.children())
                        if (ЕстьEntitySpatialВСоставе(member)) {
                            members = true;
                            break;
                        }
                }
            }
        }
        // Set for the document once any parcel has a sub-parcel with coordinates.
        if (parts) v.ЕстьЧасти = true;
        // A parcel with no coordinates of its own, no parts and no members is neither listed nor
        // counted.
        if (!parts && !members && !spatial && !ЕстьКоординаты(p)) continue;
        // A parcel without a number attribute or element is counted but not listed.
        if (const std::optional<QString> number = номерУчастка(p, egrn)) {
            const QString mark = ЕдиноеЗемлепользование(p) ? QStringLiteral("(ЕЗП) ") : QString();
            // An empty number gives an ordinal caption: the third counted parcel becomes "ЗУ3".
            const QString caption =
                number->isEmpty() ? QStringLiteral("ЗУ") + QString::number(listed + 1) : *number;
            v.ВыборУчастков += пункт(mark + caption, i);
        }
        ++listed;
    }

    // Offspring positions follow the parcels, so offspring j has position n + j.
    long long q = n;
    // Under a KPZU root offspring are taken from inside "Parcel", elsewhere from inside "Parcels".
    const std::string_view offspringParent = ЛокальноеИмя(doc.document_element()) == "KPZU"
                                                 ? std::string_view("Parcel")
                                                 : std::string_view("Parcels");
    for (size_t j = 0; j < nodes.Потомки.size(); ++j, ++q) {
        const pugi::xml_node& o = nodes.Потомки[j];
        if (!ЕстьКоординаты(o)) continue;
        ++listed;
        std::optional<QString> number;
        if (egrn) {
            // In the register's format the number always has a value, so each offspring there with
            // coordinates is listed.
            number = ТекстУзла(ДочернийЭлемент(o, "nominal_number"));
        } else if (ЛокальноеИмя(o.parent()) == offspringParent) {
            if (const pugi::xml_attribute a = o.attribute("CadastralNumber")) number = ТекстАтрибута(a);
        }
        // An older-format offspring under another parent, or without a number attribute, is
        // counted but not listed.
        if (!number) continue;
        v.ВыборУчастков +=
            пункт(number->isEmpty() ? QStringLiteral("ЗУ Потомок") + QString::number(listed + (long long)j)
                                    : *number,
                  q);
    }

    // An empty list warns and gives 2 without showing the window.
    if (v.ВыборУчастков.isEmpty()) {
        РезультатДиалога = 0;
        dlg::warning(
            QStringLiteral("В XML-файле не содержится координат. Выберите, пожалуйста, для импорта в "
                           "графический раздел другой файл."));
        return 2;
    }
    return выбрать(window, choose);
}

int ВыбратьОбъекты(MainWindowGrids& window, const pugi::xml_node& node, const ОкноВыбораИмпорта& choose) {
    СостояниеВыбораУчастков& v = ВыборИмпорта;
    начать(window);
    long long listed = 0, i = 0;
    // i counts every child, text and comment nodes too, so a position is the child's index among
    // all children.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling(), ++i) {
        if (!ЕстьКоординаты(child)) continue;
        const QString number = ТекстАтрибута(child.attribute("CadastralNumber"));
        v.ВыборУчастков += пункт(number.isEmpty() ? QString::number(listed + 1) : number, i);
        ++listed;
    }
    // The objects mode is raised only while the choice is shown.
    v.ВыборОбъектовРежим = true;
    const int result = выбрать(window, choose);
    v.ВыборОбъектовРежим = false;
    return result;
}
