#include "import/extracts/BoundsZones.h"

#include "core/DialogState.h"
#include "core/XmlFragment.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportState.h"
#include "mainwindow/MainWindowGrids.h"

#include <QStringList>

namespace {

const QString Разделитель = QStringLiteral("/*/");

// True only for an element node with that local name; text and comment nodes never match.
bool isElement(const pugi::xml_node& node, std::string_view name) {
    return node.type() == pugi::node_element && ЛокальноеИмя(node) == name;
}

// The containers whose presence lets the choice open.
constexpr std::string_view КонтейнерыГраницЕГРН[] = {"subject_boundaries", "municipal_boundaries",
                                                     "inhabited_locality_boundaries", "coastline_boundaries"};

// Keeps the first node met in the walk; later ones are ignored.
void первый(pugi::xml_node& slot, const pugi::xml_node& n) {
    if (!slot) slot = n;
}

// A caption never holds the separator of the list.
QString безРазделителя(QString caption) {
    while (caption.contains(Разделитель))
        caption.replace(Разделитель, QStringLiteral("/*"));
    return caption;
}

// A record without a number element is offered when it has contours to read
// (a boundary or zone in its place: "Bound" in "Bounds", "Zone" in "Zones").
bool естьКонтуры(const pugi::xml_node& record, const ВидЗаписиГраниц& kind, bool egrn) {
    // In the register's format a record counts when at least one of its contours has an
    // entity_spatial.
    if (egrn) return !КонтурыЗаписиЕГРН(record, {}).empty();
    // Some older kinds require a given parent element; a record elsewhere is never offered without
    // a number.
    if (!kind.Родитель.empty() && !isElement(record.parent(), kind.Родитель)) return false;
    if (kind.Зона) return bool(ПервыйДочерний(record, {"Entity_Spatial", "EntitySpatial"}));
    return !КонтурыГраницы(record, {}).empty();
}

int списки(MainWindowGrids& window, const ГраницыЗоныДокумента& found, СпискиГраницЗон& items,
           const ОкноВыбораГраницЗон& choose) {
    СостояниеВыбораГраницЗон& v = ВыборГраницЗон;
    // Every call starts from empty lists and an unticked block boundary, whatever an earlier
    // choice left.
    ЗапускИмпорта.ВыбранОдинУчасток = false;
    v.СписокГраниц.clear();
    v.СписокЗон.clear();
    v.ИмпортГраницыКвартала = false;
    items = {};
    window.Статус(QStringLiteral("Подождите..."));

    // Boundaries first, then zones (a table lists them in that order); one
    // caption counter over both, advanced by every record.
    long long n = 0;
    for (bool zones : {false, true}) {
        for (size_t kind = 0; kind < found.ЧислоВидов(); ++kind) {
            const ВидЗаписиГраниц& k = found.Виды()[kind];
            if (k.Зона != zones) continue;
            const std::vector<pugi::xml_node>& records = found.Записи[kind];
            // n advances for every record, offered or skipped, across both passes: with three
            // boundary records, the first zone without number text is captioned "Зона 4".
            for (size_t i = 0; i < records.size(); ++i, ++n) {
                const pugi::xml_node number = НомерЗаписи(records[i], k);
                if (!number && !естьКонтуры(records[i], k, found.ЕГРН)) continue;
                std::vector<ПунктГраницЗон>& list = zones ? items.Зоны : items.Границы;
                ПунктГраницЗон item;
                // Позиция is the item's 0-based place in its own list, the value the answer gives
                // back for it.
                item.Позиция = int(list.size());
                item.Вид = kind;
                item.Номер = i;
                item.Запись = records[i];
                item.Текст = ТекстУзла(number);
                // The caption is the number text, or a counted name when the record has no number
                // element or an empty one.
                item.Подпись = item.Текст.isEmpty()
                                   ? (zones ? QStringLiteral("Зона ") : QStringLiteral("Граница ")) +
                                         QString::number(n + 1)
                                   : item.Текст;
                (zones ? v.СписокЗон : v.СписокГраниц) += Разделитель + безРазделителя(item.Подпись);
                list.push_back(std::move(item));
            }
        }
    }

    // A chooser that never sets РезультатДиалога counts as a cancelled window.
    РезультатДиалога = 0;
    if (choose)
        choose();
    else
        ОкноВыбораГраницЗонОкна(window)();
    // 1 only when something is ticked and the window closed with a nonzero result; a confirmed
    // empty choice also gives 2.
    const bool chosen = !v.СписокГраниц.isEmpty() || !v.СписокЗон.isEmpty() || v.ИмпортГраницыКвартала;
    return chosen && РезультатДиалога != 0 ? 1 : 2;
}

} // namespace

// Записи is indexed by a kind's place in this table, so the records and Виды must follow the same
// ЕГРН setting.
const ВидЗаписиГраниц* ГраницыЗоныДокумента::Виды() const {
    return ЕГРН ? ВидыЗаписейЕГРН : ВидыЗаписейСтарые;
}

size_t ГраницыЗоныДокумента::ЧислоВидов() const {
    return ЕГРН ? std::size(ВидыЗаписейЕГРН) : std::size(ВидыЗаписейСтарые);
}

ГраницыЗоныДокумента НайтиГраницыЗоны(const pugi::xml_document& doc, bool egrn, УзлыУчастков* parcels) {
    ГраницыЗоныДокумента found;
    // The parcel lists start empty even when the document holds no parcels.
    if (parcels) *parcels = {};
    const std::string_view parcel = egrn ? "land_record" : "Parcel";
    const std::string_view offspring = egrn ? "forming_parcel" : "OffspringParcel";
    found.ЕГРН = egrn;
    const std::string_view spatial = egrn ? "spatial_data" : "SpatialData";
    const std::string_view zones = egrn ? "zones_and_territories_boundaries" : "Zones";
    // The walk always steps inside, so every node of the document is visited.
    ОбойтиПотомков(doc, [&](const pugi::xml_node& n) {
        if (n.type() == pugi::node_element) {
            const std::string_view name = ЛокальноеИмя(n);
            if (parcels && name == parcel)
                parcels->Участки.push_back(n);
            else if (parcels && name == offspring)
                parcels->Потомки.push_back(n);
            // An element can fall into several kinds when their record names match, and into a
            // parcel list as well.
            for (size_t kind = 0; kind < found.ЧислоВидов(); ++kind)
                if (name == found.Виды()[kind].Запись) found.Записи[kind].push_back(n);
            if (name == spatial)
                первый(found.Квартал, n);
            else if (name == zones)
                первый(found.КонтейнерЗон, n);
            if (egrn) {
                for (std::string_view container : КонтейнерыГраницЕГРН)
                    if (name == container) первый(found.КонтейнерГраниц, n);
                // Only a cadastral_number directly under cadastral_block is taken as the block
                // number.
                if (name == "cadastral_number" && isElement(n.parent(), "cadastral_block"))
                    первый(found.БлокКвартала, n);
            } else if (name == "Bounds") {
                первый(found.КонтейнерГраниц, n);
            } else if (name == "Cadastral_Block") {
                первый(found.БлокКвартала, n);
            } else if (name == "CadastralBlock") {
                // The two older spellings are kept apart; НомерКвартала tries Cadastral_Block
                // first.
                первый(found.БлокКварталаCamel, n);
            }
        }
        return ШагОбхода::Внутрь;
    });
    return found;
}

QString НомерКвартала(const ГраницыЗоныДокумента& found, bool camelToo) {
    // Register: the element's text. Older plans: the CadastralNumber attribute of Cadastral_Block,
    // then, when that is empty and camelToo is set, that of CadastralBlock.
    if (found.ЕГРН) return ТекстУзла(found.БлокКвартала);
    const QString number = ТекстАтрибута(found.БлокКвартала.attribute("CadastralNumber"));
    if (!number.isEmpty() || !camelToo) return number;
    return ТекстАтрибута(found.БлокКварталаCamel.attribute("CadastralNumber"));
}

pugi::xml_node НомерЗаписи(const pugi::xml_node& record, const ВидЗаписиГраниц& kind) {
    if (!kind.Родитель.empty() && !isElement(record.parent(), kind.Родитель)) return {};
    // The first element reached by the steps, trying every child that matches
    // a step before the next one (a path of at most three steps: three loops).
    size_t depth = 0;
    // Steps after the first empty one are ignored: {"A","","C"} has depth 1.
    while (depth < kind.КНомеру.size() && !kind.КНомеру[depth].empty())
        ++depth;
    if (depth == 0) return {};
    // at[level] is the candidate at each depth. A match above the last step descends into its
    // children; when a level runs out, the search backs up to the parent's next sibling. Example
    // with steps A then B: if the first A has no B, the second A is tried, and its B is returned.
    std::array<pugi::xml_node, 3> at{};
    at[0] = record.first_child();
    size_t level = 0;
    while (true) {
        pugi::xml_node& n = at[level];
        // Only the first step also accepts ИначеПервый.
        const auto step = [&](const pugi::xml_node& e) {
            return isElement(e, kind.КНомеру[level]) ||
                   (level == 0 && !kind.ИначеПервый.empty() && isElement(e, kind.ИначеПервый));
        };
        while (n && !step(n))
            n = n.next_sibling();
        if (n) {
            if (level + 1 == depth) return n;
            at[level + 1] = n.first_child();
            ++level;
            continue;
        }
        // An empty node when no path reaches the last step.
        if (level == 0) return {};
        --level;
        at[level] = at[level].next_sibling();
    }
}

int СписокГраницЗон(MainWindowGrids& window, const ГраницыЗоныДокумента& found, СпискиГраницЗон& items,
                    const ОкноВыбораГраницЗон& choose) {
    return списки(window, found, items, choose);
}

int СписокГраницЗонЕГРН(MainWindowGrids& window, const ГраницыЗоныДокумента& found, СпискиГраницЗон& items,
                        const ОкноВыбораГраницЗон& choose) {
    return списки(window, found, items, choose);
}

std::vector<ПунктГраницЗон> ВыбранныеПункты(const QString& answer, const std::vector<ПунктГраницЗон>& items) {
    std::vector<ПунктГраницЗон> chosen;
    const QStringList pieces = answer.split(Разделитель);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        bool ok = false;
        const long long p = pieces[i].trimmed().toLongLong(&ok);
        if (ok && p >= 0 && p < (long long)items.size()) chosen.push_back(items[size_t(p)]);
    }
    return chosen;
}

pugi::xml_node ПервыйДочерний(const pugi::xml_node& node, std::initializer_list<std::string_view> names) {
    // Children are scanned in document order, so the first child matching any of the names wins,
    // whatever the order of the names.
    for (pugi::xml_node child : node.children())
        for (std::string_view name : names)
            if (isElement(child, name)) return child;
    return {};
}

pugi::xml_node КонтурКвартала(const ГраницыЗоныДокумента& found, bool anySpelling) {
    // anySpelling adds the camel-case and register spellings; otherwise only Entity_Spatial is
    // taken.
    if (anySpelling)
        return ПервыйДочерний(found.Квартал, {"Entity_Spatial", "EntitySpatial", "entity_spatial"});
    return ПервыйДочерний(found.Квартал, {"Entity_Spatial"});
}

pugi::xml_node КонтурГраницы(const pugi::xml_node& bound) {
    // Looks through every Boundaries child and returns the first Entity_Spatial under a Boundary,
    // or an empty node.
    for (pugi::xml_node boundaries : bound.children()) {
        if (!isElement(boundaries, "Boundaries")) continue;
        for (pugi::xml_node boundary : boundaries.children())
            if (isElement(boundary, "Boundary"))
                if (const pugi::xml_node es = ПервыйДочерний(boundary, {"Entity_Spatial"})) return es;
    }
    return {};
}

std::vector<КонтурЗаписи> КонтурыГраницы(const pugi::xml_node& bound, const QString& number) {
    std::vector<КонтурЗаписи> contours;
    const pugi::xml_node boundaries = ПервыйДочерний(bound, {"Boundaries"});
    // Only the first Boundaries child is used. Its element children are counted first, so a single
    // one keeps the bare number, and with two "12" becomes "12(1)" and "12(2)"; k also counts
    // children skipped for having no first child.
    size_t count = 0;
    for (pugi::xml_node child : boundaries.children())
        count += child.type() == pugi::node_element;
    size_t k = 0;
    for (pugi::xml_node child : boundaries.children()) {
        if (child.type() != pugi::node_element) continue;
        ++k;
        const pugi::xml_node entity = child.first_child();
        if (!entity) continue;
        contours.push_back(
            {entity, count > 1 ? number + u'(' + QString::number(qulonglong(k)) + u')' : number});
    }
    return contours;
}

std::vector<КонтурЗаписи> КонтурыЗаписиЕГРН(const pugi::xml_node& record, const QString& number) {
    std::vector<КонтурЗаписи> contours;
    // A missing b_contours_location or contours gives an empty list, since a null node has no
    // children.
    const pugi::xml_node list = ПервыйДочерний(ПервыйДочерний(record, {"b_contours_location"}), {"contours"});
    for (pugi::xml_node contour : list.children()) {
        if (contour.type() != pugi::node_element) continue;
        const pugi::xml_node entity = ПервыйДочерний(contour, {"entity_spatial"});
        if (!entity) continue;
        const pugi::xml_node pp = ПервыйЭлемент(contour, {"number_pp"});
        // number_pp labels the contour "number(pp)"; without it the bare number is used, so
        // several contours can share one label.
        contours.push_back({entity, pp ? number + u'(' + ТекстУзла(pp) + u')' : number});
    }
    return contours;
}
