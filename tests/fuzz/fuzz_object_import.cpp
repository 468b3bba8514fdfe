// A construction-object document is whatever the user picks: loaded, its
// fields filled by their rules and its conditional parts written over a small
// window of plain tables, in each definition set and both namings, it must
// take any bytes without a crash, an exception or a point count out of step.
#include "TablesWindow.h"
#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "geometry/DrawingRecords.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportOks.h"
#include "import/extracts/ImportOksContour.h"
#include "import/extracts/ImportState.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowImport.h"

#include <QApplication>
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    ЗагрузитьОписаниеПолей();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int pick = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        pugi::xml_document doc;
        if (!ЗагрузитьXML(doc, bytes).ok()) return 0;
        static const int versions[] = {2, 3, 6, 63};
        ВерсияДокумента = versions[pick & 3];
        ПрименитьВерсиюОписаний();
        TablesWindow::ВсеРазделыДобавлены();
        const bool camel = pick & 4;
        const pugi::xml_node root = doc.document_element();
        TablesWindow window;
        КопииИмпортаОКС copies;
        copies.копия.fill(1);
        ЗапускИмпорта = СостояниеИмпорта{};
        ИмпортХарактеристикОКС(window, root, camel, QString::fromUtf8(root.name()), copies);
        if (const pugi::xml_node parts = ПервыйЭлемент(doc, {"ConditionalPartsLinear"}))
            ИмпортКонтураОКС(window, root, parts, camel);

        ТочкиЧертежа.clear();
        ЗапускИмпорта.СчетчикТочекИмпорта = 0;
        ЧитатьЭлементКонтура(root, camel ? "EntitySpatial/SpatialElement" : "Entity_Spatial/Spatial_Element",
                             camel);
        if (size_t(ЗапускИмпорта.СчетчикТочекИмпорта) != ТочкиЧертежа.size()) std::abort();
    } catch (...) {
        std::abort();
    }
    return 0;
}
