// A table part of a template over a 10,000-row grid, against reading the same
// cells into one string directly. Run: scripts/bench template_table
#include "content/Templates.h"
#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "mainwindow/TemplateDocument.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {
constexpr int kRows = 10000;

// One added copy of every section; every table holds the same rows.
class Document : public ДокументШаблонов {
  public:
    Document() {
        for (int r = 0; r < kRows; ++r)
            rows.append({QStringLiteral("1"), QStringLiteral("н") + QString::number(r + 1),
                         QString::number(1000 + r * 0.5, 'f', 2), QString::number(2000 + r * 0.25, 'f', 2)});
    }
    QList<int> добавленныеКопии(int) const override { return {1}; }
    QString значениеПоля(int) const override { return QString(); }
    int строкТаблицы(int) const override { return kRows + 1; }
    QString ячейка(int, int row, int column) const override {
        return row >= 1 && row <= kRows ? rows[row - 1].value(column - 1) : QString();
    }
    QList<QStringList> rows;
};

const Document& document() {
    static const Document d;
    return d;
}

void BM_ReadCellsDirectly(benchmark::State& state) {
    const Document& d = document();
    const int number = НомерГрафы(QStringLiteral("ГПТочки"), QStringLiteral("ГПНомерТочки"));
    const int x = НомерГрафы(QStringLiteral("ГПТочки"), QStringLiteral("ГПX"));
    const int y = НомерГрафы(QStringLiteral("ГПТочки"), QStringLiteral("ГПY"));
    for (auto _ : state) {
        QString out;
        for (int r = 1; r <= kRows; ++r)
            out += d.ячейка(0, r, number) + u' ' + d.ячейка(0, r, x) + u' ' + d.ячейка(0, r, y) + u';';
        benchmark::DoNotOptimize(out.size());
    }
}
BENCHMARK(BM_ReadCellsDirectly)->Unit(benchmark::kMillisecond);

void BM_TemplateTablePart(benchmark::State& state) {
    const QString t = QStringLiteral("{<ГПНомерТочки> <ГПX> <ГПY>;}");
    for (auto _ : state) {
        const QString out = РазобратьШаблон(document(), t);
        benchmark::DoNotOptimize(out.size());
    }
}
BENCHMARK(BM_TemplateTablePart)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ВерсияДокумента = 6;
    ЗагрузитьОписаниеПолей();
    ПрименитьВерсиюОписаний();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
