// The import of a construction-object document of 50,000 contour units (50
// spatial elements) and 5,000 parcel numbers: loading and every field rule,
// the contour through the engine into the points table, over a window of plain
// tables, against the bare pugixml load of the same bytes; and how the time a
// unit grows from 10,000 to 50,000 units. Run: scripts/bench object_import
#include "BenchSupport.h"

#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportOks.h"
#include "import/extracts/ImportState.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowImport.h"
#include "platform/FlexGrid.h"

#include <QHash>
#include <map>
#include <memory>

namespace {

// One copy of every section; a table for every field of type "Таблица".
class TablesWindow : public MainWindowImport {
  public:
    // Row is id % 1000 in the field descriptions, so id 2005 reads row 5; negative ids, rows past
    // the table and fields not of type "Таблица" get nullptr. A grid is made once per id, not per
    // row, with 12 columns and 2 rows, and later calls for that id return the same one.
    FlexGrid* таблицаПоля(int id) const override {
        const int row = id % 1000;
        if (id < 0 || row >= ОписаниеПолей.ЧислоСтрок() || ОписаниеПолей.ТипПоля[row] != u"Таблица")
            return nullptr;
        std::unique_ptr<FlexGrid>& g = grids[id];
        if (!g) {
            g = std::make_unique<FlexGrid>();
            g->setCols(12);
            g->setRows(2);
        }
        return g.get();
    }
    int ЧислоВкладок() const override { return int(КлючиРазделов.size()); }
    // Tabs count from 1, so tab i reads key i - 1; a number out of range gives a default QString.
    QString ТегВкладки(int i) const override { return КлючиРазделов.value(i - 1); }
    QString ЗаголовокВкладки(int i) const override { return КлючиРазделов.value(i - 1); }
    int ВыбраннаяВкладка() const override { return 1; }
    QString ЗначениеПоля(int id) const override { return values.value(id); }
    void Статус(const QString&) override {}
    void ЗаголовокОкна() override {}
    void УбратьКомбо() override {}
    void Cells(FlexGrid*, int, int) override {}
    bool ПереходЯчейки() const override { return false; }
    // A cleared table goes back to the 2 rows a new grid starts with.
    void ОчиститьТаблицу(FlexGrid* g) override { g->setRows(2); }
    // Every set succeeds and is read back by ЗначениеПоля under the same id.
    bool УстановитьЗначениеПоля(int id, const QString& v) override {
        values[id] = v;
        return true;
    }
    void ВыбратьВкладкуБезПоказа(int) override {}
    void ВыбратьВкладку(int) override {}
    void ДобавитьРаздел(const QString&, bool) override {}
    void очиститьВкладку(const QString&, int) override {}
    void ВставитьСтроку(bool, FlexGrid*) override {}
    void округлениеТаблиц(int, int, int) override {}
    void ПоследнийФайл() override {}

    // Mutable so the const таблицаПоля can add grids; each grid is owned here and keeps its
    // address while the window lives.
    mutable std::map<int, std::unique_ptr<FlexGrid>> grids;
    QHash<int, QString> values;
};

// Builds units / 10 parent numbers and 50 spatial elements of units / 50 points each. Point k of
// element e has X = 499000 + e * 100 + k % 97 and Y = 1324000 + k, so e = 2, k = 100 gives X
// 499203.15 and Y 1324100.19. SuNmb starts again at 1 in each element, and EntSys "ID0" matches
// the CsId of the one coordinate system.
QByteArray objectDocument(int units) {
    QByteArray t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><KPOKS><Realty><Uncompleted "
                   "CadastralNumber=\"40:27:040101:500\"><CadastralBlocks><CadastralBlock>40:27:040101"
                   "</CadastralBlock></CadastralBlocks><ParentCadastralNumbers>";
    for (int i = 0; i < units / 10; ++i)
        t += "<CadastralNumber>40:27:040101:" + QByteArray::number(i) + "</CadastralNumber>";
    t +=
        "</ParentCadastralNumbers><AssignationName>Жилой дом</AssignationName><EntitySpatial EntSys=\"ID0\">";
    // Integer division: 10,000 units give 200 points an element, 50,000 give 1,000.
    const int perElement = units / 50;
    for (int e = 0; e < 50; ++e) {
        t += "<SpatialElement>";
        for (int k = 0; k < perElement; ++k)
            t += "<SpelementUnit TypeUnit=\"Точка\" SuNmb=\"" + QByteArray::number(k + 1) +
                 "\"><Ordinate X=\"" + QByteArray::number(499000 + e * 100 + k % 97) + ".15\" Y=\"" +
                 QByteArray::number(1324000 + k) + ".19\" DeltaGeopoint=\"0.1\"/></SpelementUnit>";
        t += "</SpatialElement>";
    }
    t += "</EntitySpatial><DegreeReadiness>45</DegreeReadiness></Uncompleted></Realty>"
         "<CoordSystems><CoordSystem Name=\"МСК-40\" CsId=\"ID0\"/></CoordSystems></KPOKS>";
    return t;
}

// The bytes are built once; fresh() swaps in a new window and document before each timed step, so
// neither side finds the grids, values or parsed nodes of the run before.
struct Run {
    QByteArray bytes;
    std::unique_ptr<TablesWindow> window;
    std::unique_ptr<pugi::xml_document> doc;
    void fresh() {
        window = std::make_unique<TablesWindow>();
        doc = std::make_unique<pugi::xml_document>();
    }
    void import() {
        // A load that fails aborts the process rather than timing an import of nothing.
        if (!ЗагрузитьXML(*doc, bytes).ok()) std::abort();
        КопииИмпортаОКС copies;
        copies.копия.fill(1);
        // The global import state is reset so each run starts from the same state.
        ЗапускИмпорта = СостояниеИмпорта{};
        ИмпортХарактеристикОКС(*window, doc->document_element(), true, QStringLiteral("KPOKS"), copies);
    }
    void bare() {
        if (!doc->load_buffer(bytes.constData(), size_t(bytes.size()))) std::abort();
    }
};

// The Run is shared so both sides' setup and step lambdas work on the same bytes; the third, empty
// member of each side is left unset.
void registerSize(int units, int pairs) {
    auto run = std::make_shared<Run>();
    run->bytes = objectDocument(units);
    bench::compare("object_import/" + std::to_string(units),
                   "object import / bare pugixml load, " + std::to_string(units) + " units", 1.5,
                   {[run] { run->fresh(); }, [run] { run->import(); }, {}},
                   {[run] { run->fresh(); }, [run] { run->bare(); }, {}}, pairs);
}

} // namespace

int main(int argc, char** argv) {
    bench::Environment env(argc, argv);
    // Field descriptions are loaded and version 3 applied, and instance 1 of every section is
    // marked added, all before any import is registered or run.
    ЗагрузитьОписаниеПолей();
    ВерсияДокумента = 3;
    ПрименитьВерсиюОписаний();
    for (int i = 0; i < ЧислоРазделовМакс; ++i)
        ЭкземплярДобавлен(1, i) = true;
    registerSize(10000, 7);
    registerSize(50000, 5);
    bench::runAndReport();
    const auto& c = bench::comparisons();
    // Each median is divided by its own unit count, giving ms a unit; ×1e3 prints it in us, so 500
    // ms at 10,000 units is 50 us a unit.
    if (c.size() == 2) {
        const double small = bench::median(c[0]->programMs) / 10000,
                     large = bench::median(c[1]->programMs) / 50000;
        // A zero median would make the ratio meaningless, so it is printed only when both are
        // positive.
        if (small > 0 && large > 0)
            bench::printRatio("object import: time a unit at 50,000 / at 10,000 units", large / small, 1.5,
                              bench::format("%.2f / %.2f us a unit", large * 1e3, small * 1e3));
    }
    bench::printTally();
    return 0;
}
