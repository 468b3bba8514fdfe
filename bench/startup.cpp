// Start-up of the main window with a new version-06 document, against a bare
// Qt main window shown the same way. Run: scripts/bench startup
#include "definitions/Definitions.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_BareMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        QMainWindow w;
        w.resize(1200, 800);
        w.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w.isVisible());
    }
}
BENCHMARK(BM_BareMainWindow)->Unit(benchmark::kMillisecond);

static void BM_MainWindowNewDocument(benchmark::State& state) {
    for (auto _ : state) {
        Form1 w;
        w.resize(1200, 800);
        w.Form_Load();
        w.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(w.isVisible());
    }
}
BENCHMARK(BM_MainWindowNewDocument)->Unit(benchmark::kMillisecond);

// The part of the start-up that reads the definition tables compiled into the program.
static void BM_LoadDefinitions(benchmark::State& state) {
    for (auto _ : state) {
        ЗагрузитьОписаниеПолей();
        benchmark::DoNotOptimize(ОписаниеПолей.ЧислоСтрок());
    }
}
BENCHMARK(BM_LoadDefinitions)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tmp;
    qputenv("ZVT_HOME", tmp.path().toUtf8());
    QApplication app(argc, argv);
    settings::useFile(tmp.path() + QStringLiteral("/zvt.ini"));
    dlg::script::enable(true); // no box may wait for a person
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
