// A construction-object document is whatever the user picks: loaded, its
// fields filled by their rules and its conditional parts written over a small
// window of plain tables, in each definition set and both namings, it must
// take any bytes without a crash, an exception or a point count out of step.
#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "geometry/DrawingRecords.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportOks.h"
#include "import/extracts/ImportOksContour.h"
#include "import/extracts/ImportState.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowImport.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QByteArray>
#include <QHash>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// One copy of every section; tables for the fields of type "Таблица".
class FakeWindow : public MainWindowImport {
  public:
    FlexGrid* таблицаПоля(int id) const override {
        const int row = id % 1000;
        if (id < 0 || row >= ОписаниеПолей.ЧислоСтрок() || ОписаниеПолей.ТипПоля[row] != u"Таблица")
            return nullptr;
        std::unique_ptr<FlexGrid>& g = grids[id];
        if (!g) {
            g = std::make_unique<FlexGrid>();
            g->setCols(8);
            g->setRows(2);
        }
        return g.get();
    }
    int ЧислоВкладок() const override { return int(КлючиРазделов.size()); }
    QString ТегВкладки(int i) const override { return КлючиРазделов.value(i - 1); }
    QString ЗаголовокВкладки(int i) const override { return КлючиРазделов.value(i - 1); }
    int ВыбраннаяВкладка() const override { return selected; }
    QString ЗначениеПоля(int id) const override { return values.value(id); }
    void Статус(const QString&) override {}
    void ЗаголовокОкна() override {}
    void УбратьКомбо() override {}
    void Cells(FlexGrid*, int, int) override {}
    bool ПереходЯчейки() const override { return false; }
    void ОчиститьТаблицу(FlexGrid* g) override { g->setRows(2); }
    bool УстановитьЗначениеПоля(int id, const QString& v) override {
        values[id] = v;
        return true;
    }
    void ВыбратьВкладкуБезПоказа(int i) override { selected = i; }
    void ВыбратьВкладку(int i) override { selected = i; }
    void ДобавитьРаздел(const QString&, bool) override {}
    void очиститьВкладку(const QString&, int) override {}
    void ВставитьСтроку(bool, FlexGrid*) override {}
    void округлениеТаблиц(int, int, int) override {}
    void ПоследнийФайл() override {}

    mutable std::map<int, std::unique_ptr<FlexGrid>> grids;
    QHash<int, QString> values;
    int selected = 1;
};

} // namespace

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
        for (int i = 0; i < ЧислоРазделовМакс; ++i)
            ЭкземплярДобавлен(1, i) = true;
        const bool camel = pick & 4;
        const pugi::xml_node root = doc.document_element();
        FakeWindow window;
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
