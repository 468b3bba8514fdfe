// A registry file is whatever the user picks: the loader, the choice of
// importer, the source-document record (its fragment must always parse), the
// area text, the passport's value builders and the older ordinate reader
// must take any bytes without a crash or an exception; the count of the tree
// before it is built is never below the tree.
#include "TreeCount.h"
#include "geometry/DrawingRecords.h"
#include "import/extracts/AreaText.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportEntry.h"
#include "import/extracts/ImportState.h"
#include "import/extracts/OldOrdinates.h"
#include "import/extracts/PassportOks.h"
#include "import/extracts/SourceDocument.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
const char* const kPaths[] = {"Entity_Spatial/Spatial_Element",
                              "KP_OKS/Realty/Construction/Entity_Spatial/Spatial_Element", "a/b", "/b", "b"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int pick = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (countBelowTree(bytes)) std::abort();
    try {
        pugi::xml_document doc;
        const ЗагрузкаXML loaded = ЗагрузитьXML(doc, bytes);
        if (!loaded.ok()) {
            if (loaded.Причина.isEmpty()) std::abort();
            return 0;
        }
        (void)ВыбратьИмпортер(doc);

        const ВидДокумента kind = ВидИсходногоДокумента(doc);
        const РеквизитыДокумента details = РеквизитыИсходногоДокумента(doc);
        (void)ТекстРеквизитов(details);
        const QString fragment = ФрагментДокумента(kind, details);
        pugi::xml_document parsed;
        if (!parsed.load_string(fragment.toUtf8().constData())) std::abort();

        const pugi::xml_node root = doc.document_element();
        (void)ПлощадиТекстом(ПервыйЭлемент(doc, {"Areas"}), pick & 1, pick & 2);
        (void)ПлощадиТекстом(root, pick & 4, pick & 8);
        (void)ЗначениеПлощади(ТекстУзла(root));
        pugi::xml_node location = ПервыйЭлемент(doc, {"Location"});
        (void)АдресИзПаспорта(location ? location : root);
        (void)КварталИзНомера(ТекстУзла(root));

        ТочкиЧертежа.clear();
        ЗапускИмпорта.СчетчикТочекИмпорта = 0;
        ЧитатьЭлементКоординат(root, QString::fromUtf8(kPaths[size_t(pick) % std::size(kPaths)]));
        if (size_t(ЗапускИмпорта.СчетчикТочекИмпорта) != ТочкиЧертежа.size()) std::abort();
    } catch (...) {
        std::abort();
    }
    return 0;
}
