// Parcels of registry files are whatever the user picks: both spatial readers
// on every spatial entity, the parcel list and the parcel reader (three parts
// modes, both formats) with a chooser that ticks everything must take any
// bytes. Every run read ends at its own first point, the point counter
// follows the list, and every chosen position names a node.
#include "QuietWindow.h"
#include "core/DialogState.h"
#include "core/XmlFragment.h"
#include "geometry/DrawingRecords.h"
#include "import/extracts/ContourWriter.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportState.h"
#include "import/extracts/Ordinates.h"
#include "import/extracts/ParcelImport.h"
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

// Non-elements never match. An empty b means only a is accepted.
bool named(const pugi::xml_node& n, std::string_view a, std::string_view b = {}) {
    if (n.type() != pugi::node_element) return false;
    const std::string_view name = ЛокальноеИмя(n);
    return name == a || (!b.empty() && name == b);
}

// The comparison is bitwise, so a NaN matches an identical NaN, while 0.0 and -0.0 differ.
bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The ordinates of every run of the entity, counted apart from the readers.
std::vector<size_t> runs(const pugi::xml_node& entity, bool lowerCase) {
    std::vector<size_t> sizes;
    for (pugi::xml_node e : entity.children()) {
        size_t m = 0;
        // For each element under the spatial element, its Ordinate children are counted.
        if (!lowerCase && named(e, "Spatial_Element", "SpatialElement")) {
            for (pugi::xml_node u : e.children())
                if (u.type() == pugi::node_element)
                    for (pugi::xml_node o : u.children())
                        m += named(o, "Ordinate");
        } else if (lowerCase && named(e, "spatials_elements")) {
            // The lower-case form counts ordinate elements under the first child of each element.
            // If that first child is text, it adds nothing.
            for (pugi::xml_node r : e.children())
                if (r.type() == pugi::node_element)
                    for (pugi::xml_node o : r.first_child().children())
                        m += named(o, "ordinate");
        } else {
            continue;
        }
        // A run with no ordinates is left out, so checkRuns only walks runs that hold points.
        if (m > 0) sizes.push_back(m);
    }
    return sizes;
}

// Walks the point list one run at a time. A closed run takes m points, and an open run takes m+1,
// the extra point being a copy of its first. For example, runs {4,3} with the first closed and the
// second open need exactly 8 points, and point 7 must equal point 4.
void checkRuns(const std::vector<size_t>& sizes) {
    size_t at = 0;
    for (size_t m : sizes) {
        if (at + m > ТочкиЧертежа.size()) std::abort();
        const ТочкаЧертежа& first = ТочкиЧертежа[at];
        const ТочкаЧертежа& last = ТочкиЧертежа[at + m - 1];
        // The closure test uses ==, so a NaN first point never counts as closed and must be
        // followed by a copy. sameBits then accepts that copy.
        if (last.X == first.X && last.Y == first.Y) {
            at += m;
            continue;
        }
        // The copy sits at index at+m, so the list must reach past it.
        if (at + m >= ТочкиЧертежа.size()) std::abort();
        const ТочкаЧертежа& copy = ТочкиЧертежа[at + m];
        if (!sameBits(copy.X, first.X) || !sameBits(copy.Y, first.Y) || copy.Имя != first.Имя) std::abort();
        at += m + 1;
    }
    if (at != ТочкиЧертежа.size()) std::abort();
    // The counter must follow the list.
    if (size_t(ЗапускИмпорта.СчетчикТочекИмпорта) != ТочкиЧертежа.size()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int pick = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    // The static lambda turns on scripted dialogs only once per process.
    static const bool scripted = [] {
        dlg::script::enable(true);
        return true;
    }();
    (void)scripted;
    try {
        pugi::xml_document doc;
        if (!ЗагрузитьXML(doc, bytes).ok()) return 0;

        // Both readers on every element, in document order on no stack of their own.
        ОбойтиПотомков(doc, [](const pugi::xml_node& n) {
            if (n.type() == pugi::node_element) {
                for (bool lowerCase : {false, true}) {
                    // The list and the counter are reset before each reader, so checkRuns sees
                    // only what that reader wrote for this element.
                    ТочкиЧертежа.clear();
                    ЗапускИмпорта.СчетчикТочекИмпорта = 0;
                    if (lowerCase)
                        ЧитатьОрдинатыНов(n, QStringLiteral("x"));
                    else
                        ЧитатьОрдинаты(n, QStringLiteral("x"));
                    checkRuns(runs(n, lowerCase));
                }
            }
            return ШагОбхода::Внутрь;
        });

        NoWindow window;
        const ЦелиИмпорта targets;
        for (bool egrn : {false, true}) {
            // ФорматЕГРН is set for each pass and reset to false after both passes.
            ФорматЕГРН = egrn;
            dlg::script::clear();
            const УзлыУчастков nodes = НайтиУчастки(doc, egrn);
            const auto tickAll = [] {
                СостояниеВыбораУчастков& v = ВыборИмпорта;
                QString& list = v.ВыборЧастейРежим ? v.ВыборЧастей : v.ВыборУчастков;
                QString answer;
                const QStringList pieces = list.split(QStringLiteral("/*/"));
                for (qsizetype i = 1; i < pieces.size(); ++i) {
                    if (v.ВыборЧастейРежим) {
                        answer += QStringLiteral("/*/") + QString::number(i - 1);
                    } else {
                        const qsizetype dash = pieces[i].lastIndexOf(QStringLiteral("--"));
                        answer += QStringLiteral("/*/") + pieces[i].mid(dash + 2);
                    }
                }
                list = answer;
                РезультатДиалога = -1;
            };
            const int result = СписокУчастков(window, doc, egrn, nodes, tickAll);
            // A result of 2 skips this format.
            if (result == 2) continue;
            const QStringList chosen = ВыборИмпорта.ВыборУчастков.split(QStringLiteral("/*/"));
            if ((result == 0) != (chosen.size() == 2)) std::abort();
            for (int parts = 0; parts < 3; ++parts) {
                ВыборИмпорта.РежимЧастей = parts;
                // Bit 0 turns coordinate import off, bit 1 sends parcels to separate tabs, and bit
                // 2 sets УчастокЕЗП.
                ВыборИмпорта.ИмпортКоординатУчастка = (pick & 1) == 0;
                ВыборИмпорта.УчасткиНаРазныеВкладки = (pick & 2) != 0;
                ЗапускИмпорта.УчастокЕЗП = (pick & 4) != 0;
                for (qsizetype i = 1; i < chosen.size(); ++i) {
                    // Text that is not a number parses as 0. Either way, the position must name a
                    // node.
                    const pugi::xml_node node = nodes.Узел(chosen[i].toLongLong());
                    if (!node) std::abort();
                    ИмпортУчастка(window, node, 2, 1, targets, result == 0, tickAll);
                    // The counter is checked after each parcel.
                    if (size_t(ЗапускИмпорта.СчетчикТочекИмпорта) != ТочкиЧертежа.size()) std::abort();
                }
            }
        }
        ФорматЕГРН = false;
    } catch (...) {
        std::abort();
    }
    return 0;
}
