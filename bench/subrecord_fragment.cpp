// Building the fragment of a 1,000-row "Documents" table (each row a nested
// document with its readable text) against appending the same elements with
// bare pugixml. Run: scripts/bench subrecord_fragment
#include "../tests/subrecord/FragmentFakes.h"

#include "core/XmlFragment.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {
constexpr int kRows = 1000;
QString cell(int i) {
    return QStringLiteral("<Document><CodeDocument>558401010000</CodeDocument><Number>%1</Number>"
                          "<Date>2020-03-05</Date><XMLText>Документ %1</XMLText></Document>")
        .arg(i);
}
} // namespace

static void BM_BareAppend(benchmark::State& state) {
    QStringList cells;
    for (int i = 0; i < kRows; ++i)
        cells << cell(i);
    for (auto _ : state) {
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child("Documents");
        for (const QString& c : cells) {
            pugi::xml_document nested;
            РазобратьФрагмент(nested, c);
            root.append_copy(nested.document_element());
        }
        benchmark::DoNotOptimize(ТекстXML(root).size());
    }
}
BENCHMARK(BM_BareAppend)->Unit(benchmark::kMillisecond);

static void BM_BuildDocumentsTable(benchmark::State& state) {
    FakeFields f(QStringLiteral("Documents"));
    QList<QStringList> rows;
    for (int i = 0; i < kRows; ++i)
        rows << QStringList{QStringLiteral("Документ %1").arg(i), cell(i)};
    f.grid("Documents").fill(rows);
    for (auto _ : state)
        benchmark::DoNotOptimize(built(f).size());
}
BENCHMARK(BM_BuildDocumentsTable)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
