/*
 * Lets the user pick members of a single land use and reads their contours. ИмпортКонтуров lists
 * the members that carry a spatial entity in ВыборИмпорта.ВыборЧастей. It then shows the parts
 * window in its members mode and reads each ticked member through ЧитатьОрдинаты. ИмпортЕЗП finds
 * the composition under a parcel and starts from an empty buffer.
 */
#include "import/extracts/SingleLandUse.h"

#include "core/DialogState.h"
#include "core/Text.h"
#include "geometry/DrawingRecords.h"
#include "import/extracts/ContourWriter.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportState.h"
#include "import/extracts/Ordinates.h"
#include "import/extracts/ParcelImport.h"
#include "import/extracts/PlanImport.h"
#include "mainwindow/MainWindowImport.h"

#include <QStringList>
#include <vector>

namespace {

// Matches both spellings of the spatial element's local name.
bool пространственный(const pugi::xml_node& node) {
    if (node.type() != pugi::node_element) return false;
    const std::string_view name = ЛокальноеИмя(node);
    return name == "EntitySpatial" || name == "Entity_Spatial";
}

struct Член {
    pugi::xml_node узел;
    QString подпись;
};

} // namespace

void ИмпортКонтуров(MainWindowImport& window, const pugi::xml_node& composition, const QString& designation,
                    int& copy, const ЦелиИмпорта& targets, const ОкноВыбораИмпорта& choose) {
    СостояниеВыбораУчастков& v = ВыборИмпорта;
    СостояниеИмпорта& run = ЗапускИмпорта;
    v.ВыборЧастей.clear();
    std::vector<Член> members;
    for (pugi::xml_node child : composition.children()) {
        if (child.type() != pugi::node_element || !ЕстьEntitySpatial(child)) continue;
        QString caption = ТекстАтрибута(child.attribute("CadastralNumber"));
        // A member without a cadastral number is named by its place in the list, so with two
        // members already listed the third becomes ЗУ3.
        if (caption.isEmpty()) caption = QStringLiteral("ЗУ") + QString::number(members.size() + 1);
        // The caption is one entry of the list whatever it holds.
        v.ВыборЧастей +=
            QStringLiteral("/*/") + QString(caption).replace(QStringLiteral("/*/"), QStringLiteral("/*"));
        members.push_back({child, caption});
    }
    // With no member listed, no window is shown and copy is unchanged.
    if (members.empty()) return;

    РезультатДиалога = 0;
    v.ВыборЗаголовок = designation;
    // The mode flags are set only while the window is open and are cleared right after it.
    v.ВыборЧастейРежим = true;
    v.ВыборВходящихЗУ = true;
    if (choose)
        choose();
    else
        ПоказатьВыборУчастков(window.ЧислоВкладок());
    v.ВыборЧастейРежим = false;
    v.ВыборВходящихЗУ = false;
    // A result of 0 means the window was cancelled, so nothing is read.
    if (РезультатДиалога == 0) return;

    const QStringList pieces = v.ВыборЧастей.split(QStringLiteral("/*/"));
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        bool ok = false;
        // The reply lists member indices after each separator; text that is not a number, or an
        // index out of range, is skipped.
        const long long p = pieces[i].trimmed().toLongLong(&ok);
        if (!ok || p < 0 || p >= (long long)members.size()) continue;
        const Член& member = members[size_t(p)];
        pugi::xml_node entity;
        // Only the first spatial child of a member is read.
        for (pugi::xml_node child : member.узел.children())
            if (пространственный(child)) {
                entity = child;
                break;
            }
        if (!entity) continue;
        ЧитатьОрдинаты(entity, member.подпись);
        // Without separate copies, the points accumulate in ТочкиЧертежа for the caller to write.
        if (!v.УчасткиНаРазныеВкладки) continue;
        if (ТочкиЧертежа.empty()) continue; // a member without ordinates takes no copy
        // Each member with points gets a new copy and is written there; the buffer and counter are
        // then emptied for the next member.
        НоваяКопияРаздела(window);
        copy = КопияВкладки(window);
        ЗаписатьКонтурыВРазделы(window, targets, copy);
        ТочкиЧертежа.clear();
        run.СчетчикТочекИмпорта = 0;
    }
}

void ИмпортЕЗП(MainWindowImport& window, const pugi::xml_node& parcel, int& copy, const ЦелиИмпорта& targets,
               const ОкноВыбораИмпорта& choose) {
    ТочкиЧертежа.clear();
    ЗапускИмпорта.СчетчикТочекИмпорта = 0;
    const QString designation = ТекстАтрибута(parcel.attribute("CadastralNumber"));
    for (pugi::xml_node child : parcel.children()) {
        if (child.type() == pugi::node_element && ЛокальноеИмя(child) == "CompositionEZ") {
            ИмпортКонтуров(window, child, designation, copy, targets, choose);
            return;
        }
    }
}
