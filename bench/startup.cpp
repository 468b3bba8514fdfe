// Start-up to a painted main window, against a bare Qt main window of the same
// size shown and painted the same way. Whole starts: the program started as a
// process (this benchmark started again as the program: the program's own
// start-up, splash and main window with a new version-06 document) beside a
// bare Qt program (bench_bare_window) at the same place, in pairs whose order
// alternates, from the start of the process to the first pixels of its window
// on the display (read from the display); the median ratio of the pairs is
// the figure. Also the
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
#include <QScreen>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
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

// The two starts one after the other in each iteration, the order
// alternating: a shared machine slows both alike, so the ratio of each pair
// is steadier than the ratio of the two means; the median of the pairs is
// reported.
std::vector<double> g_pairRatios;
void BM_PairedStarts(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        double bare, program;
        if (i++ % 2 == 0) {
            bare = bareStart();
            program = programStart();
        } else {
            program = programStart();
            bare = bareStart();
        }
        g_pairRatios.push_back(program / bare);
        state.SetIterationTime((bare + program) / 1e3);
    }
}
BENCHMARK(BM_PairedStarts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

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
        QTimer::singleShot(3000, [] { _exit(0); });
    });
    return app.exec();
}

// A few pixels of the display near the top left of where the windows stand
// (the splash, in the middle of the screen, does not reach there).
QRect g_sample;
QImage grabSample() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || g_sample.isEmpty()) return {};
    return screen->grabWindow(0, g_sample.x(), g_sample.y(), g_sample.width(), g_sample.height()).toImage();
}

struct Start {
    double pixels = 0;  // ms from the start of the process to its window's first pixels on the display
    double painted = 0; // ms to its own word that the first paint is done
};

// Starts a process and waits for its window's pixels on the display and its
// "painted" line; then ends it. The time is 0 where either did not come.
Start timedStart(const QString& program, const QStringList& arguments, QByteArray* line = nullptr) {
    Start s;
    const QImage before = grabSample();
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, arguments);
    QByteArray out;
    while (t.elapsed() < 10000) {
        if (s.pixels == 0 && !before.isNull()) {
            const QImage now = grabSample();
            if (!now.isNull() && now != before) s.pixels = t.nsecsElapsed() / 1e6;
        }
        if (s.painted == 0 && p.waitForReadyRead(0)) {
            out += p.readAllStandardOutput();
            if (out.contains('\n')) s.painted = t.nsecsElapsed() / 1e6;
        }
        if (s.painted > 0 && (s.pixels > 0 || before.isNull())) break;
        if (p.state() == QProcess::NotRunning) break;
        QThread::usleep(200);
    }
    p.kill();
    p.waitForFinished(10000);
    if (!out.startsWith("painted")) s.painted = 0;
    if (before.isNull()) s.pixels = s.painted; // no display to read: the word of the process stands
    if (line) *line = out.trimmed();
    return s;
}

std::vector<double> g_processRatios, g_processProgram, g_processBare, g_paintRatios;
QStringList g_bareGeometry;

// Whole starts of the program and of the bare Qt program at the place the
// program's window takes, in pairs whose order alternates.
void BM_WholeStartPairs(benchmark::State& state) {
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_bare_window");
    const QStringList programArguments{QString::fromLatin1(ChildArgument)};
    {
        // One start first, not counted: it finds the place and warms the files.
        QByteArray line;
        timedStart(self, programArguments, &line);
        g_bareGeometry = QString::fromLatin1(line).split(u' ').mid(1);
        if (g_bareGeometry.size() == 4)
            g_sample = QRect(g_bareGeometry[0].toInt() + 4, g_bareGeometry[1].toInt() + 4, 24, 6);
        timedStart(bare, g_bareGeometry);
    }
    int i = 0;
    for (auto _ : state) {
        Start program, bareStart;
        if (i++ % 2 == 0) {
            program = timedStart(self, programArguments);
            bareStart = timedStart(bare, g_bareGeometry);
        } else {
            bareStart = timedStart(bare, g_bareGeometry);
            program = timedStart(self, programArguments);
        }
        if (program.pixels <= 0 || bareStart.pixels <= 0) {
            state.SkipWithError("a start did not show its window");
            return;
        }
        g_processRatios.push_back(program.pixels / bareStart.pixels);
        g_processProgram.push_back(program.pixels);
        g_processBare.push_back(bareStart.pixels);
        if (program.painted > 0 && bareStart.painted > 0)
            g_paintRatios.push_back(program.painted / bareStart.painted);
        state.SetIterationTime((program.pixels + bareStart.pixels) / 1e3);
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
    if (!g_pairRatios.empty())
        bench::printRatio("start routine in a running process / bare window there", median(g_pairRatios), 0,
                          "median of pairs");
    if (!g_processRatios.empty()) {
        bench::printRatio(
            "whole start to the window's first pixels / bare Qt program", median(g_processRatios), 2,
            bench::format("%.1f ms / %.1f ms", median(g_processProgram), median(g_processBare)) +
                ", median of " + std::to_string(g_processRatios.size()) + " alternated pairs");
        if (!g_paintRatios.empty())
            bench::printRatio("whole start to the first paint done / bare Qt program", median(g_paintRatios),
                              0, "each process's own word");
    }
    bench::printTally();
    return 0;
}
