// Newer plans of territory are whatever the user picks: the contour reader on
// every element, the newer parcel reader in the three parts modes with a
// chooser that ticks everything, and both boundary and zone list builders with
// every box ticked must take any bytes. Every run read ends at a point equal
// to its first, the point counter follows the list, every chosen box stands
// for a record of its kind, and the walk that finds the records finds the
// parcels as the parcel list does.
#include "QuietWindow.h"
#include "core/DialogState.h"
#include "core/XmlFragment.h"
#include "geometry/DrawingRecords.h"
#include "import/extracts/BoundsZones.h"
#include "import/extracts/ContourWriter.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportState.h"
#include "import/extracts/Ordinates.h"
#include "import/extracts/ParcelImportNew.h"
#include "import/extracts/ParcelLists.h"
#include "mainwindow/MainWindowImport.h"
#include "platform/Dialogs.h"

#include <QByteArray>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using NoWindow = QuietWindow;

bool named(const pugi::xml_node& n, std::string_view a, std::string_view b = {}) {
    if (n.type() != pugi::node_element) return false;
    const std::string_view name = ЛокальноеИмя(n);
    return name == a || (!b.empty() && name == b);
}

bool same(const ТочкаЧертежа& a, const ТочкаЧертежа& b) {
    return std::memcmp(&a.X, &b.X, sizeof a.X) == 0 && std::memcmp(&a.Y, &b.Y, sizeof a.Y) == 0 &&
           a.Имя == b.Имя;
}

void check(bool ok) {
    if (!ok) std::abort();
}

// The runs ЧитатьКонтур read from the entity, counted apart from it: each run
// is its ordinates, then a copy of its first point unless the last repeats
// the first's name, X and Y.
void checkContour(const pugi::xml_node& entity) {
    size_t at = 0;
    for (pugi::xml_node e : entity.children()) {
        if (!named(e, "Spatial_Element", "SpatialElement")) continue;
        size_t m = 0;
        for (pugi::xml_node u : e.children())
            if (u.type() == pugi::node_element)
                for (pugi::xml_node o : u.children())
                    m += named(o, "Ordinate");
        if (m == 0) continue;
        check(at + m <= ТочкиЧертежа.size());
        const ТочкаЧертежа& first = ТочкиЧертежа[at];
        const ТочкаЧертежа& last = ТочкиЧертежа[at + m - 1];
        if (last.X == first.X && last.Y == first.Y && last.Имя == first.Имя) {
            at += m;
            continue;
        }
        check(at + m < ТочкиЧертежа.size() && same(ТочкиЧертежа[at + m], first));
        at += m + 1;
    }
    check(at == ТочкиЧертежа.size());
    check(size_t(ЗапускИмпорта.СчетчикТочекИмпорта) == ТочкиЧертежа.size());
}

void tickAllParts() {
    СостояниеВыбораУчастков& v = ВыборИмпорта;
    QString answer;
    const qsizetype n = v.ВыборЧастей.split(QStringLiteral("/*/")).size();
    for (qsizetype i = 1; i < n; ++i)
        answer += QStringLiteral("/*/") + QString::number(i - 1);
    v.ВыборЧастей = answer;
    РезультатДиалога = -1;
}

// Every box of both frames ticked, and the block.
void tickAllBoxes() {
    for (QString* list : {&ВыборГраницЗон.СписокГраниц, &ВыборГраницЗон.СписокЗон}) {
        QString answer;
        const qsizetype n = list->split(QStringLiteral("/*/")).size();
        for (qsizetype i = 1; i < n; ++i)
            answer += QStringLiteral("/*/") + QString::number(i - 1);
        *list = answer;
    }
    ВыборГраницЗон.ИмпортГраницыКвартала = ВыборГраницЗон.ЕстьГраницаКвартала;
    РезультатДиалога = -1;
}

void startCollection() {
    ТочкиЧертежа.clear();
    ЗапускИмпорта.СчетчикТочекИмпорта = 0;
}

void checkCounter() {
    check(size_t(ЗапускИмпорта.СчетчикТочекИмпорта) == ТочкиЧертежа.size());
}

// Both builders over the document with every box ticked; every contour of a
// chosen record read the way the importers read it.
void boundsAndZones(MainWindowImport& window, const pugi::xml_document& doc, bool egrn) {
    УзлыУчастков parcels;
    const ГраницыЗоныДокумента found = НайтиГраницыЗоны(doc, egrn, &parcels);
    const УзлыУчастков alone = НайтиУчастки(doc, egrn);
    check(parcels.Участки == alone.Участки && parcels.Потомки == alone.Потомки);
    ВыборГраницЗон.ЕстьГраницаКвартала = bool(found.Квартал);
    СпискиГраницЗон items;
    const int result = egrn ? СписокГраницЗонЕГРН(window, found, items, tickAllBoxes)
                            : СписокГраницЗон(window, found, items, tickAllBoxes);
    const bool any = !items.Границы.empty() || !items.Зоны.empty() || bool(found.Квартал);
    check(result == (any ? 1 : 2));
    startCollection();
    if (const pugi::xml_node block = КонтурКвартала(found, egrn)) {
        if (egrn)
            ЧитатьОрдинатыНов(block, НомерКвартала(found, true));
        else
            ЧитатьКонтур(block, НомерКвартала(found, false));
        checkCounter();
    }
    for (bool zones : {false, true}) {
        const std::vector<ПунктГраницЗон>& list = zones ? items.Зоны : items.Границы;
        const std::vector<ПунктГраницЗон> chosen =
            ВыбранныеПункты(zones ? ВыборГраницЗон.СписокЗон : ВыборГраницЗон.СписокГраниц, list);
        check(chosen.size() == list.size());
        for (size_t i = 0; i < chosen.size(); ++i) {
            const ПунктГраницЗон& item = chosen[i];
            check(item.Позиция == int(i) && item.Вид < found.ЧислоВидов());
            check(found.Виды()[item.Вид].Зона == zones);
            check(item.Номер < found.Записи[item.Вид].size() &&
                  found.Записи[item.Вид][item.Номер] == item.Запись);
            // A box stands for a record with a number element or with contours.
            const bool contours = egrn ? !КонтурыЗаписиЕГРН(item.Запись, {}).empty()
                                  : zones
                                      ? bool(ПервыйДочерний(item.Запись, {"Entity_Spatial", "EntitySpatial"}))
                                      : !КонтурыГраницы(item.Запись, {}).empty();
            check(bool(НомерЗаписи(item.Запись, found.Виды()[item.Вид])) || contours);
            check(!item.Подпись.isEmpty());
            if (egrn) {
                for (const КонтурЗаписи& c : КонтурыЗаписиЕГРН(item.Запись, item.Подпись))
                    ЧитатьОрдинатыНов(c.Узел, c.Подпись);
            } else if (zones) {
                if (const pugi::xml_node es = ПервыйДочерний(item.Запись, {"Entity_Spatial"}))
                    ЧитатьКонтур(es, item.Подпись);
            } else {
                if (const pugi::xml_node es = КонтурГраницы(item.Запись)) ЧитатьКонтур(es, item.Подпись);
                for (const КонтурЗаписи& c : КонтурыГраницы(item.Запись, item.Подпись))
                    ЧитатьКонтур(c.Узел, c.Подпись);
            }
            checkCounter();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int pick = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    static const bool scripted = [] {
        dlg::script::enable(true);
        return true;
    }();
    (void)scripted;
    try {
        pugi::xml_document doc;
        if (!ЗагрузитьXML(doc, bytes).ok()) return 0;

        // The contour reader on every element, in document order on no stack of its own.
        ОбойтиПотомков(doc, [](const pugi::xml_node& n) {
            if (n.type() == pugi::node_element) {
                startCollection();
                ЧитатьКонтур(n, QStringLiteral("x"));
                checkContour(n);
            }
            return ШагОбхода::Внутрь;
        });

        NoWindow window;
        dlg::script::clear();
        const ЦелиИмпорта targets;
        const УзлыУчастков nodes = НайтиУчастки(doc, false);
        ЗапускИмпорта.УчастокЕЗП = (pick & 1) != 0;
        for (int parts = 0; parts < 3; ++parts) {
            ВыборИмпорта.РежимЧастей = parts;
            for (size_t i = 0; i < nodes.Участки.size() + nodes.Потомки.size(); ++i) {
                const pugi::xml_node node = nodes.Узел((long long)i);
                check(bool(node));
                startCollection();
                ИмпортУчасткаКПТ(window, node, 2, 1, targets, false, tickAllParts);
                checkCounter();
            }
        }

        for (bool egrn : {false, true})
            boundsAndZones(window, doc, egrn);
    } catch (...) {
        std::abort();
    }
    return 0;
}
