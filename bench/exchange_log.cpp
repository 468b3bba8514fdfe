// The exchange window over a log of 10,000 document files: the repair of the
// log and the filling of the tree of plans (through the window's activation
// for a plan), against a bare walk of the same log that puts the same nodes
// into a QTreeWidget. Run: scripts/bench exchange_log
#include "BenchSupport.h"

#include "exchange/ExchangeLog.h"
#include "exchange/frmExchange.h"
#include "platform/TreeViewEx.h"

#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

constexpr int Entries = 10000;

// Files of which nothing was sent, files with sent packages (a fifth of them
// new), and some entries the repair has to mend: a marker beside a sent
// package, an empty "send", no path.
std::string журнал() {
    std::string xml = "<?xml version=\"1.0\"?><root date_update=\"01.02.2021 10:00:00\">";
    for (int i = 0; i < Entries; ++i) {
        const std::string path = "/home/user/Планы ЗВТ/Объект " + std::to_string(i) + ".zvt";
        switch (i % 5) {
        case 0:
            xml += "<zvtfiles path=\"" + path + "\"><file/></zvtfiles>";
            break;
        case 1:
            xml += "<zvtfiles path=\"" + path + "\" new=\"1\"><file/><send id=\"" + std::to_string(i) +
                   "\"><zip filezip=\"/z/" + std::to_string(i) +
                   "a.zip\" status=\"Y\" new=\"1\"/>"
                   "<zip filezip=\"/z/" +
                   std::to_string(i) + "b.zip\" status=\"W\"/></send></zvtfiles>";
            break;
        case 2:
            xml += "<zvtfiles path=\"" + path + "\"><send/></zvtfiles>";
            break;
        case 3:
            xml += "<zvtfiles><send><zip filezip=\"/z/" + std::to_string(i) +
                   ".zip\" status=\"N\"/></send></zvtfiles>";
            break;
        default:
            xml += "<zvtfiles path=\"" + path +
                   "\" date_change=\"04.05.2021 09:08:07\"><send><zip filezip=\"/z/" + std::to_string(i) +
                   ".zip\" status=\"Y\" num=\"" + std::to_string(i) +
                   "\"><receipt sname=\"Выписка\" sfile=\"/r/" + std::to_string(i) +
                   ".pdf\"/></zip></send></zvtfiles>";
        }
    }
    return xml + "</root>";
}

const std::string& исходный() {
    static const std::string xml = журнал();
    return xml;
}

void загрузить() {
    ЖурналОбмена.reset();
    ЖурналОбмена.load_buffer(исходный().data(), исходный().size());
}

void BM_RepairAndFill(benchmark::State& state) {
    загрузить();
    frmExchange window;
    window.resize(1000, 700);
    for (auto _ : state) {
        state.PauseTiming();
        загрузить();
        state.ResumeTiming();
        window.find = QStringLiteral("/home/user/Планы ЗВТ/Объект 9999.zvt");
        window.Form_Activate();
        benchmark::DoNotOptimize(window.trMP->topLevelItemCount());
    }
}
BENCHMARK(BM_RepairAndFill)->Unit(benchmark::kMillisecond);

// The same nodes (one per entry, under the root of its first child) straight
// from pugixml into a QTreeWidget; like the window, it first drops the nodes
// of the fill before.
void BM_BareWalkAndTree(benchmark::State& state) {
    загрузить();
    QTreeWidget tree;
    for (auto _ : state) {
        state.PauseTiming();
        загрузить();
        state.ResumeTiming();
        tree.clear();
        auto* files = new QTreeWidgetItem(QStringList{QStringLiteral("Технические планы")});
        auto* sent = new QTreeWidgetItem(QStringList{QStringLiteral("Отправленные")});
        tree.addTopLevelItems({files, sent});
        for (pugi::xml_node e : ЖурналОбмена.document_element().children("zvtfiles")) {
            const pugi::xml_node first = e.first_child();
            QTreeWidgetItem* root = first && std::strcmp(first.name(), "file") == 0 ? files : sent;
            const QString path = QString::fromUtf8(e.attribute("path").value());
            auto* item = new QTreeWidgetItem(root, QStringList{path.mid(path.lastIndexOf(u'/') + 1)});
            item->setData(0, Qt::UserRole, path);
        }
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
}
BENCHMARK(BM_BareWalkAndTree)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::Environment env(argc, argv);
    return bench::runWithRatios([](const bench::RatioReporter& reporter) {
        reporter.ratio("repair and fill / bare walk and tree, 10,000 entries", "BM_RepairAndFill",
                       "BM_BareWalkAndTree", 2);
    });
}
