#pragma once
// What the benchmarks share: a program folder and settings of their own, a
// generated document of a given number of table rows, and a reporter that
// prints, after the run, the ratios of benchmarks measured side by side.
#include "../tests/fuzz/QuietWindow.h"
#include "mainwindow/MainWindowGrids.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sched.h>
#include <string>
#include <vector>

namespace bench {

// The folder every benchmark writes into.
inline QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// A version-06 document whose points table of "Местоположение" has `rows`
// rows of seven cells: about 420 bytes a row, as plans of that size are.
inline QByteArray documentOfRows(int rows) {
    QString t;
    t.reserve(qsizetype(rows) * 440 + 4096);
    t += QStringLiteral("\"Тирлант:ТехПланСтроительства\",\"\",\"5.6.2\"\r\n");
    for (const char* s : {"Титульный", "Содержание", "Исходные", "Заключение"})
        t += QStringLiteral("\"Раздел\",\"%1\",\"1\",\"1\",\"0\"\r\n").arg(QString::fromUtf8(s));
    t += QStringLiteral("\"Раздел\",\"Местоположение\",\"1\",\"1\",\"1\"\r\n");
    t += QStringLiteral("\"Титульный\",\"1\",\"МПВерсияXML\",\"Версия 06\"\r\n");
    t += QStringLiteral("\"Титульный\",\"1\",\"ТЛКадНомер\",\"77:01:0001001:123\"\r\n");
    const QString prefix = QStringLiteral("\"Местоположение\",\"1\",\"МЗТочкиС\",\"");
    for (int r = 1; r <= rows; ++r) {
        const QString row = QString::number(r);
        auto cell = [&](const char* column, const QString& value) {
            t += prefix + row + QStringLiteral("\",\"") + QString::fromUtf8(column) +
                 QStringLiteral("\",\"") + value + QStringLiteral("\"\r\n");
        };
        cell("МНомерКонтураС", QString::number(1 + r / 1000));
        cell("МНомерТочкиС", QStringLiteral("н") + row);
        cell("МТочкиXС",
             QString::number(512000 + r % 997) + QStringLiteral(".") + QString::number(10 + r % 89));
        cell("МТочкиYС",
             QString::number(1312000 + r % 991) + QStringLiteral(".") + QString::number(10 + r % 83));
        cell("МСрКвадПогрешностьС", QStringLiteral("0.10"));
        cell("МЗТочкиНПервый", QString::number(r));
        cell("МЗТочкиНВторой", QString::number(r + 1));
    }
    return cp1251::encode(t);
}

// The document of `rows` rows as a file of the benchmark folder.
inline QString documentFile(int rows) {
    const QString path =
        folder().path() + QStringLiteral("/план ") + QString::number(rows) + QStringLiteral(".zvt");
    if (!QFile::exists(path)) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(documentOfRows(rows));
    }
    return path;
}

// ---- memory ----

// A figure of /proc/self/status in KiB ("VmRSS:", "VmHWM:"), -1 when unknown.
inline qint64 statusKiB(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The process's peak memory ("VmHWM:") starts again from what it holds now.
inline void restartPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// ---- verdicts ----

// Every target a benchmark checks prints one line with "met" or "NOT MET";
// the closing line of the program counts them (scripts/bench adds them up).
struct Tally {
    int met = 0, notMet = 0;
};
inline Tally& tally() {
    static Tally t;
    return t;
}

inline const char* verdict(bool met) {
    ++(met ? tally().met : tally().notMet);
    return met ? "met" : "NOT MET";
}

// "label   value   (detail; target <= T: met)"; a target of 0 prints no verdict.
inline void printRatio(const std::string& label, double x, double target, const std::string& detail = {}) {
    std::printf("%-62s %8.2f   (", label.c_str(), x);
    if (!detail.empty()) std::printf("%s%s", detail.c_str(), target > 0 ? "; " : "");
    if (target > 0) std::printf("target <= %g: %s", target, verdict(x <= target));
    std::printf(")\n");
}
inline void printLimit(const std::string& label, double ms, double limitMs, const std::string& detail = {}) {
    std::printf("%-62s %8.2f ms   (", label.c_str(), ms);
    if (!detail.empty()) std::printf("%s; ", detail.c_str());
    std::printf("target <= %g ms: %s)\n", limitMs, verdict(ms <= limitMs));
}
inline void printTally() {
    std::printf("targets: %d met, %d NOT MET\n", tally().met, tally().notMet);
    std::fflush(stdout);
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline std::string format(const char* f, double a, double b = 0) {
    char buf[160];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

// ---- paired measurements ----

// One side of a measurement: what is done before each run (not timed), the
// work that is timed, and what the work produced (read after a run, not timed)
// so that the two sides are checked to give the same.
struct Side {
    std::function<void()> prepare;
    std::function<void()> work;
    std::function<QByteArray()> output;
};

inline double timedRun(const Side& s) {
    if (s.prepare) s.prepare();
    const auto t0 = std::chrono::steady_clock::now();
    s.work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The program's work and the least the same work can cost, run in pairs
// whose order alternates (a shared machine slows both sides of a pair alike),
// after one pair that warms both up and checks that they give the same
// output. The figure is the median of the pairs' ratios.
struct Comparison {
    std::string label;
    double target = 0;
    Side program, baseline;
    std::vector<double> programMs, baselineMs, ratios;
    bool ran = false;
    QByteArray mismatch; // empty: the outputs were the same (or not compared)
    // Extra limit on the program's own time (0: none).
    double limitMs = 0;
    std::string limitLabel;

    void warmAndCheck() {
        timedRun(program);
        const QByteArray a = program.output ? program.output() : QByteArray();
        timedRun(baseline);
        const QByteArray b = baseline.output ? baseline.output() : QByteArray();
        if (program.output && baseline.output && a != b) {
            qsizetype i = 0;
            while (i < a.size() && i < b.size() && a[i] == b[i])
                ++i;
            mismatch = "at byte " + QByteArray::number(i) + ": program \"" +
                       a.mid(std::max<qsizetype>(0, i - 20), 60) + "\" baseline \"" +
                       b.mid(std::max<qsizetype>(0, i - 20), 60) + "\"";
        }
    }
    void pair(int i) {
        double p, b;
        if (i % 2 == 0) {
            p = timedRun(program);
            b = timedRun(baseline);
        } else {
            b = timedRun(baseline);
            p = timedRun(program);
        }
        programMs.push_back(p);
        baselineMs.push_back(b);
        ratios.push_back(b > 0 ? p / b : 0);
    }
    void print() const {
        if (!ran) return;
        if (!mismatch.isEmpty()) {
            std::printf("%-62s  outputs differ %s   (target <= %g: %s)\n", label.c_str(),
                        mismatch.constData(), target, verdict(false));
            return;
        }
        printRatio(label, median(ratios), target,
                   format("%.3g ms / %.3g ms", median(programMs), median(baselineMs)) + ", median of " +
                       std::to_string(ratios.size()) + " pairs");
        if (limitMs > 0) printLimit(limitLabel, median(programMs), limitMs);
    }
};

inline std::vector<std::unique_ptr<Comparison>>& comparisons() {
    static std::vector<std::unique_ptr<Comparison>> c;
    return c;
}

// Registers a comparison as a benchmark of `name` (so --benchmark_filter
// picks it); its verdict is printed by printComparisons().
inline Comparison& compare(const std::string& name, const std::string& label, double target, Side program,
                           Side baseline, int pairs = 9) {
    comparisons().push_back(std::make_unique<Comparison>());
    Comparison* c = comparisons().back().get();
    c->label = label;
    c->target = target;
    c->program = std::move(program);
    c->baseline = std::move(baseline);
    benchmark::RegisterBenchmark(name.c_str(),
                                 [c](benchmark::State& state) {
                                     c->warmAndCheck();
                                     int i = 0;
                                     for (auto _ : state) {
                                         c->pair(i++);
                                         state.SetIterationTime((c->programMs.back() + c->baselineMs.back()) /
                                                                1e3);
                                     }
                                     c->ran = true;
                                     state.counters["ratio"] = median(c->ratios);
                                 })
        ->Iterations(pairs)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return *c;
}

// A time the program's work must stay within (the median of `runs` runs after one warm-up).
struct Limit {
    std::string label;
    double limitMs = 0;
    Side program;
    std::vector<double> ms;
    bool ran = false;
    void print() const {
        if (ran) printLimit(label, median(ms), limitMs, "median of " + std::to_string(ms.size()) + " runs");
    }
};
inline std::vector<std::unique_ptr<Limit>>& limits() {
    static std::vector<std::unique_ptr<Limit>> l;
    return l;
}
inline Limit& limit(const std::string& name, const std::string& label, double limitMs, Side program,
                    int runs = 9) {
    limits().push_back(std::make_unique<Limit>());
    Limit* l = limits().back().get();
    l->label = label;
    l->limitMs = limitMs;
    l->program = std::move(program);
    benchmark::RegisterBenchmark(name.c_str(),
                                 [l](benchmark::State& state) {
                                     timedRun(l->program);
                                     for (auto _ : state) {
                                         l->ms.push_back(timedRun(l->program));
                                         state.SetIterationTime(l->ms.back() / 1e3);
                                     }
                                     l->ran = true;
                                 })
        ->Iterations(runs)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return *l;
}

// Runs the registered benchmarks and prints every verdict in the order registered.
inline void runAndReport(benchmark::BenchmarkReporter* reporter = nullptr) {
    benchmark::RunSpecifiedBenchmarks(reporter);
    std::printf("\n");
    for (const auto& c : comparisons())
        c->print();
    for (const auto& l : limits())
        l->print();
}

// Keeps the mean real time of every run, in milliseconds, by name.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                times_[r.benchmark_name()] = r.GetAdjustedRealTime() * multiplier(r.time_unit) * 1e3;
    }
    bool has(const std::string& name) const { return times_.count(name) > 0; }
    double ms(const std::string& name) const {
        auto it = times_.find(name);
        return it == times_.end() ? 0 : it->second;
    }
    // Prints a / b against its target (0: no target), when both were run.
    void ratio(const std::string& label, const std::string& a, const std::string& b, double target) const {
        if (!has(a) || !has(b) || ms(b) <= 0) return;
        printRatio(label, ms(a) / ms(b), target, format("%.3g ms / %.3g ms", ms(a), ms(b)));
    }
    // Prints a time against a limit in milliseconds.
    void limit(const std::string& label, const std::string& a, double limitMs) const {
        if (!has(a)) return;
        printLimit(label, ms(a), limitMs);
    }

  private:
    static double multiplier(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e-9;
        case benchmark::kMicrosecond:
            return 1e-6;
        case benchmark::kMillisecond:
            return 1e-3;
        default:
            return 1;
        }
    }
    std::map<std::string, double> times_;
};

// Runs the registered benchmarks through a reporter that keeps their times,
// lets `verdicts` print the figures from them, then the tally of targets.
inline int runWithRatios(const std::function<void(const RatioReporter&)>& verdicts) {
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    verdicts(reporter);
    printTally();
    std::fflush(stdout);
    return 0;
}

// The environment of a benchmark program: its own program folder and settings,
// no dialog waiting for a person, the offscreen platform unless a display is
// asked for.
struct Environment {
    Environment(int& argc, char** argv) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("ZVT_HOME", folder().path().toUtf8());
        app = new QApplication(argc, argv);
        settings::useFile(folder().path() + QStringLiteral("/zvt.ini"));
        dlg::script::enable(true);
        benchmark::Initialize(&argc, argv);
    }
    ~Environment() {
        // What the measurements hold (windows among it) goes while the application is there.
        comparisons().clear();
        limits().clear();
        benchmark::Shutdown();
        delete app;
    }
    QApplication* app = nullptr;
};

// A main window without section copies or field grids, for the tools that
// need one to report to: the point catalogue then starts empty.
using NoTabs = QuietWindow;

// ---- measurements in a process of their own ----

// Keeps this process to the first `cores` of the cores it may run on, so that
// what it starts sees as many as a machine of that many cores gives it (call
// it before any thread is started). False when the system does not let it.
inline bool limitCores(int cores) {
    cpu_set_t allowed, kept;
    CPU_ZERO(&allowed);
    CPU_ZERO(&kept);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
    for (int c = 0, n = 0; c < CPU_SETSIZE && n < cores; ++c)
        if (CPU_ISSET(c, &allowed)) {
            CPU_SET(c, &kept);
            ++n;
        }
    return sched_setaffinity(0, sizeof kept, &kept) == 0;
}

// Prints one figure of a measurement made in a child process, for its parent.
inline void printFigure(const char* name, double value) {
    std::printf("figure %s %.3f\n", name, value);
    std::fflush(stdout);
}

// Runs this benchmark program again with `arguments` (a fresh process, in the
// same environment) and gives the figures it printed, by name; empty when it
// failed.
inline std::map<std::string, double> childFigures(const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), arguments);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    std::map<std::string, double> figures;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() == 3 && words[0] == "figure") figures[words[1].toStdString()] = words[2].toDouble();
    }
    return figures;
}

} // namespace bench
