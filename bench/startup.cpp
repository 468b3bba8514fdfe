// Start-up to a painted main window, against a bare Qt main window shown and
// painted the same way: the program's start routine (splash, main window with
// a new version-06 document). The two are also run in pairs, whose median ratio
// is the figure. Run it on a display (scripts/bench runs it under Xvfb):
// scripts/bench startup
#include "BenchSupport.h"

#include "core/Main.h"
#include "core/Placement.h"
#include "definitions/Definitions.h"
#include "mainwindow/Form1.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Processes events until the window has been painted once.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QWidget* w) { w->installEventFilter(this); }
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted = true;
        return false;
    }
    void wait() {
        for (int i = 0; i < 100000 && !painted; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

// One start of a bare main window placed as the program places its own (the
// size decides what the first paint of a fresh window costs), in ms.
double bareStart() {
    QElapsedTimer t;
    t.start();
    auto* w = new QMainWindow;
    PaintWatch watch(w);
    ВосстановитьПоложениеОкна(*w, QStringLiteral("BareMain"));
    w->show();
    watch.wait();
    const double ms = t.nsecsElapsed() / 1e6;
    // Closing a window is not part of a start, for either of the two.
    delete w;
    return ms;
}

// One start of the program, as main() runs it, to the painted window, in ms.
double programStart() {
    QPointer<Form1> form;
    задатьГлавноеОкно([&form] {
        form = new Form1;
        form->Form_Load();
        return form.data();
    });
    QElapsedTimer t;
    t.start();
    Main(QString(), true);
    PaintWatch watch(form);
    watch.wait();
    const double ms = t.nsecsElapsed() / 1e6;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != form && w->isVisible()) w->close(); // the splash
    delete form;
    // The closed splash goes now, not in the next start's first turn of events.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThreadPool::globalInstance()->waitForDone();
    return ms;
}

void BM_BareMainWindow(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(bareStart() / 1e3);
}
BENCHMARK(BM_BareMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ProgramStart(benchmark::State& state) {
    for (auto _ : state)
        state.SetIterationTime(programStart() / 1e3);
}
BENCHMARK(BM_ProgramStart)->UseManualTime()->Unit(benchmark::kMillisecond);

// The two starts one after the other in each iteration: a shared machine
// slows both alike, so the ratio of each pair is steadier than the ratio of
// the two means; the median of the pairs is reported.
std::vector<double> g_pairRatios;
void BM_PairedStarts(benchmark::State& state) {
    for (auto _ : state) {
        const double bare = bareStart(), program = programStart();
        g_pairRatios.push_back(program / bare);
        state.SetIterationTime((bare + program) / 1e3);
    }
}
BENCHMARK(BM_PairedStarts)->UseManualTime()->Unit(benchmark::kMillisecond);

// The part of the start-up that reads the definition tables compiled into the program.
void BM_LoadDefinitions(benchmark::State& state) {
    for (auto _ : state) {
        ЗагрузитьОписаниеПолей();
        benchmark::DoNotOptimize(ОписаниеПолей.ЧислоСтрок());
    }
}
BENCHMARK(BM_LoadDefinitions)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The registration writes into the benchmark's own data folder.
    qputenv("XDG_DATA_HOME", (bench::folder().path() + QStringLiteral("/xdg")).toUtf8());
    bench::Environment env(argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nplatform: %s\n", qPrintable(QGuiApplication::platformName()));
    reporter.ratio("start to a painted main window / bare Qt main window (means)",
                   "BM_ProgramStart/manual_time", "BM_BareMainWindow/manual_time", 0);
    if (!g_pairRatios.empty()) {
        std::sort(g_pairRatios.begin(), g_pairRatios.end());
        const double median = g_pairRatios[g_pairRatios.size() / 2];
        std::printf("%-58s %8.2f   (target <= 2: %s)\n",
                    "start to a painted main window / bare, median of pairs", median,
                    median <= 2 ? "met" : "NOT MET");
    }
    std::fflush(stdout);
    return 0;
}
