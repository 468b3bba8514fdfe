// Filling a list of the sub-record editor from the largest document
// classifier (546 entries), against QComboBox::addItems of the same texts;
// and one save of the user list file of 20,000 records (a few new items
// appended, the rest known), against reading that file.
// Run: scripts/bench subrecord_lists
#include "BenchSupport.h"

#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "subrecord/SubrecordUserFiles.h"
#include "subrecord/frmMDMulti.h"

#include <QApplication>
#include <QComboBox>
#include <benchmark/benchmark.h>

namespace {
const QString kList = QStringLiteral("dAllDocuments06");
}

static void BM_AddItems(benchmark::State& state) {
    const ТаблицаСправочников& t = таблицыПодзаписей().справочники;
    QStringList texts;
    for (int i = 0; i < t.ЧислоСтрок(); ++i)
        if (t.Справочник[i] == kList) texts << ОтображениеЗаписи(t, i);
    QComboBox combo;
    for (auto _ : state) {
        combo.clear();
        combo.addItems(texts);
        benchmark::DoNotOptimize(combo.count());
    }
}
BENCHMARK(BM_AddItems)->Unit(benchmark::kMicrosecond);

static void BM_FillFromClassifier(benchmark::State& state) {
    frmMDMulti editor;
    editor.опр.справочники = таблицыПодзаписей().справочники;
    QComboBox combo;
    for (auto _ : state) {
        editor.ЗаполнитьСправочник(&combo, kList);
        benchmark::DoNotOptimize(combo.count());
    }
}
BENCHMARK(BM_FillFromClassifier)->Unit(benchmark::kMicrosecond);

namespace {
// A list file of 20,000 records as years of saves leave it.
QString bigListFile() {
    const QString path = ФайлСписковПодзаписи();
    QStringList lines{userListHeader()};
    for (int i = 0; i < 20000; ++i)
        lines << userListLine({QStringLiteral("Document"), QStringLiteral("Document/Name")},
                              QStringLiteral("Договор подряда № %1 от 01.02.2020, \"кавычки\"").arg(i));
    cp1251::writeLines(path, lines);
    return path;
}
} // namespace

static void BM_ReadListFile(benchmark::State& state) {
    const QString path = bigListFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(cp1251::readLines(path).lines.size());
}
BENCHMARK(BM_ReadListFile)->Unit(benchmark::kMillisecond);

// The file keeps its size: each run appends one new record and the next run starts afresh.
static void BM_SaveListFile(benchmark::State& state) {
    QList<QStringList> records;
    for (int i = 0; i < 50; ++i)
        records << QStringList{
            QStringLiteral("Document"), QStringLiteral("Document/Name"),
            QStringLiteral("Договор подряда № %1 от 01.02.2020, \"кавычки\"").arg(i * 400)};
    records << QStringList{QStringLiteral("Document"), QStringLiteral("Document/Name"),
                           QStringLiteral("Новый")};
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = bigListFile();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ДописатьСписокПодзаписи(path, records));
    }
}
BENCHMARK(BM_SaveListFile)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    bench::Environment env(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
