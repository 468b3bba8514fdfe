// Start-up to a painted main window, against a bare Qt main window of the same
// size shown and painted the same way. Whole starts: the program started as a
// process (this benchmark started again as the program: the program's own
// start-up, splash and main window with a new version-06 document) beside a
// bare Qt program (bench_bare_window), in pairs, from the start of the process
// to its first paint; the median ratio of the pairs is the figure. Also the
// start routine alone in a running process against a bare window made there,
// which leaves out what every Qt program pays to start. Run it on a display
// (scripts/bench runs it under Xvfb): scripts/bench startup
#include "BenchSupport.h"

#include "core/Main.h"
#include "core/Placement.h"
#include "core/Translations.h"
#include "definitions/Definitions.h"
#include "mainwindow/Form1.h"
#include "platform/FirstPaint.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QThreadPool>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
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
    задатьГлавноеОкно([&form]() -> QWidget* {
        form = новоеГлавноеОкно();
        return form;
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

// ---- whole starts ----

constexpr char ChildArgument[] = "--start-as-program";

// The program's start as main() runs it, in a process of its own: it prints
// its window's place on the first paint and ends. It writes only into the
// benchmark's folder, which the benchmark passes in ZVT_HOME.
int startAsProgram(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("ZVT_HOME")) return 2;
    ПодготовитьЗапуск();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zvt"));
    settings::useFile(qEnvironmentVariable("ZVT_HOME") + QStringLiteral("/zvt.ini"));
    dlg::script::enable(true);
    ЗагрузитьПереводыQt(app);
    QPointer<Form1> form;
    задатьГлавноеОкно([&form]() -> QWidget* {
        form = новоеГлавноеОкно();
        return form;
    });
    Main(QString());
    if (!form) return 1;
    послеПервойПокраски(*form, form, 0, [w = form.data()] {
        const QRect g = w->geometry();
        std::printf("painted %d %d %d %d\n", g.x(), g.y(), g.width(), g.height());
        std::fflush(stdout);
        _exit(0);
    });
    return app.exec();
}

// Starts a process and waits for its "painted" line: the time from the start
// to the line in ms (0 when it failed), and the line.
double timedStart(const QString& program, const QStringList& arguments, QByteArray* line = nullptr) {
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, arguments);
    QByteArray out;
    while (!out.contains('\n') && p.waitForReadyRead(10000))
        out += p.readAllStandardOutput();
    const double ms = t.nsecsElapsed() / 1e6;
    p.waitForFinished(10000);
    if (!out.startsWith("painted")) return 0;
    if (line) *line = out.trimmed();
    return ms;
}

std::vector<double> g_processRatios, g_processProgram, g_processBare;
QStringList g_bareGeometry;

// A whole start of the program, then one of the bare Qt program at the place
// the program's window took.
void BM_WholeStartPairs(benchmark::State& state) {
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_bare_window");
    for (auto _ : state) {
        QByteArray line;
        const double program = timedStart(self, {QString::fromLatin1(ChildArgument)}, &line);
        if (g_bareGeometry.isEmpty()) g_bareGeometry = QString::fromLatin1(line).split(u' ').mid(1);
        const double bareMs = timedStart(bare, g_bareGeometry);
        if (program <= 0 || bareMs <= 0) {
            state.SkipWithError("a start did not paint its window");
            return;
        }
        g_processRatios.push_back(program / bareMs);
        g_processProgram.push_back(program);
        g_processBare.push_back(bareMs);
        state.SetIterationTime((program + bareMs) / 1e3);
    }
}
BENCHMARK(BM_WholeStartPairs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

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
    if (argc > 1 && std::string(argv[1]) == ChildArgument) return startAsProgram(argc, argv);
    // The registration writes into the benchmark's own data folder.
    qputenv("XDG_DATA_HOME", (bench::folder().path() + QStringLiteral("/xdg")).toUtf8());
    bench::Environment env(argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nplatform: %s\n", qPrintable(QGuiApplication::platformName()));
    reporter.ratio("start routine in a running process / bare (means)", "BM_ProgramStart/manual_time",
                   "BM_BareMainWindow/manual_time", 0);
    if (!g_pairRatios.empty())
        std::printf("%-58s %8.2f\n", "start routine in a running process / bare, median of pairs",
                    median(g_pairRatios));
    if (!g_processRatios.empty()) {
        std::printf("whole starts, medians: the program %.1f ms, the bare Qt program %.1f ms\n",
                    median(g_processProgram), median(g_processBare));
        const double m = median(g_processRatios);
        std::printf("%-58s %8.2f   (target <= 2: %s)\n",
                    "whole start to a painted main window / bare Qt program, median", m,
                    m <= 2 ? "met" : "NOT MET");
    }
    std::fflush(stdout);
    return 0;
}
