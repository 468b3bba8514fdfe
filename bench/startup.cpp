// Start-up to a painted main window, against a bare Qt main window shown and
// painted the same way: the program's start routine (splash, main window with
// a new version-06 document, file-type registration beside it). Run it on a
// display (scripts/bench runs it under Xvfb): scripts/bench startup
#include "BenchSupport.h"

#include "core/Main.h"
#include "core/Placement.h"
#include "definitions/Definitions.h"
#include "mainwindow/Form1.h"

#include <QMainWindow>
#include <QPointer>
#include <QThreadPool>
#include <cstdio>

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

// A bare main window placed as the program places its own (the size decides
// what the first paint of a fresh window costs).
void BM_BareMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        auto* w = new QMainWindow;
        PaintWatch watch(w);
        ВосстановитьПоложениеОкна(*w, QStringLiteral("BareMain"));
        w->show();
        watch.wait();
        // Closing a window is not part of a start, for either of the two.
        state.PauseTiming();
        delete w;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareMainWindow)->Unit(benchmark::kMillisecond);

// The program's own start routine, as main() runs it, to the painted window.
void BM_ProgramStart(benchmark::State& state) {
    QPointer<Form1> form;
    задатьГлавноеОкно([&form] {
        form = new Form1;
        form->Form_Load();
        return form.data();
    });
    for (auto _ : state) {
        Main(QString(), true);
        PaintWatch watch(form);
        watch.wait();
        state.PauseTiming();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != form && w->isVisible()) w->close(); // the splash
        delete form;
        // The closed splash goes now, not in the next start's first turn of events.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThreadPool::globalInstance()->waitForDone();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProgramStart)->Unit(benchmark::kMillisecond);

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
    reporter.ratio("start to a painted main window / bare Qt main window", "BM_ProgramStart",
                   "BM_BareMainWindow", 2);
    std::fflush(stdout);
    return 0;
}
