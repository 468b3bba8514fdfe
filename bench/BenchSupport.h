#pragma once
// What the benchmarks share: a program folder and settings of their own, a
// generated document of a given number of table rows, and a reporter that
// prints, after the run, the ratios of benchmarks measured side by side.
#include "mainwindow/MainWindowGrids.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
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
        const double x = ms(a) / ms(b);
        std::printf("%-58s %8.2f", label.c_str(), x);
        if (target > 0) std::printf("   (target <= %g: %s)", target, x <= target ? "met" : "NOT MET");
        std::printf("\n");
    }
    // Prints a time against a limit in milliseconds.
    void limit(const std::string& label, const std::string& a, double limitMs) const {
        if (!has(a)) return;
        const double x = ms(a);
        std::printf("%-58s %8.2f ms   (target <= %g ms: %s)\n", label.c_str(), x, limitMs,
                    x <= limitMs ? "met" : "NOT MET");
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
        benchmark::Shutdown();
        delete app;
    }
    QApplication* app = nullptr;
};

// A main window without section copies or field grids, for the tools that
// need one to report to: the point catalogue then starts empty.
class NoTabs : public MainWindowGrids {
  public:
    FlexGrid* таблицаПоля(int) const override { return nullptr; }
    int ЧислоВкладок() const override { return 0; }
    QString ТегВкладки(int) const override { return {}; }
    QString ЗаголовокВкладки(int) const override { return {}; }
    int ВыбраннаяВкладка() const override { return 0; }
    QString ЗначениеПоля(int) const override { return {}; }
    void Статус(const QString&) override {}
    void ЗаголовокОкна() override {}
    void УбратьКомбо() override {}
    void Cells(FlexGrid*, int, int) override {}
    bool ПереходЯчейки() const override { return false; }
    void ОчиститьТаблицу(FlexGrid*) override {}
};

} // namespace bench
