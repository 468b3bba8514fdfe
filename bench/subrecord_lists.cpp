// Filling a list of the sub-record editor from the largest document
// classifier (546 entries), against QComboBox::addItems of the same texts.
// Run: scripts/bench subrecord_lists
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "subrecord/frmMDMulti.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>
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

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tmp;
    qputenv("ZVT_HOME", tmp.path().toUtf8());
    QApplication app(argc, argv);
    settings::useFile(tmp.path() + QStringLiteral("/zvt.ini"));
    dlg::script::enable(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
