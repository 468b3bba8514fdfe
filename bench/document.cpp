// The document file at full size, each against the least the same work can
// cost: the reader against a raw read + Windows-1251 decode of the file, opening
// into the main window for 10,000 … 200,000 rows, saving against a raw write +
// fsync + rename of the same bytes, and the reader's peak memory against the
// file's size (measured in a process of its own). Run: scripts/bench document
#include "BenchSupport.h"

#include "BenchWindow.h"
#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "mainwindow/DocumentFile.h"
#include "mainwindow/Form1.h"

#include <QFile>
#include <QProcess>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kSizes[] = {10000, 20000, 40000, 50000, 200000};

void BM_RawReadDecode(benchmark::State& state) {
    const QString path = bench::documentFile(int(state.range(0)));
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QString text = cp1251::decode(f.readAll());
        benchmark::DoNotOptimize(text.size());
    }
}

void BM_Reader(benchmark::State& state) {
    const QString path = bench::documentFile(int(state.range(0)));
    for (auto _ : state) {
        const DocumentReadResult r = readDocumentFile(path);
        if (!r.ok()) {
            state.SkipWithError("not read");
            break;
        }
        benchmark::DoNotOptimize(r.model->records.size());
    }
}

void BM_OpenIntoWindow(benchmark::State& state) {
    const QString path = bench::documentFile(int(state.range(0)));
    Form1& f = bench::shownWindow();
    for (auto _ : state) {
        if (!f.Открыть(path, false)) state.SkipWithError("not opened");
        QApplication::processEvents();
    }
}

// Saving the open 50,000-row document.
void BM_Save(benchmark::State& state) {
    Form1& f = bench::shownWindow();
    f.Открыть(bench::documentFile(50000), false);
    const QString path = bench::folder().path() + QStringLiteral("/сохранен.zvt");
    for (auto _ : state)
        if (!f.writeDocumentFile(path)) state.SkipWithError("not saved");
}

// The same bytes written the plainest way a file is replaced safely.
void BM_RawWriteFsyncRename(benchmark::State& state) {
    Form1& f = bench::shownWindow();
    f.Открыть(bench::documentFile(50000), false);
    const QString saved = bench::folder().path() + QStringLiteral("/образец.zvt");
    f.writeDocumentFile(saved);
    QFile in(saved);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    const QByteArray target = QFile::encodeName(bench::folder().path() + QStringLiteral("/сырой.zvt"));
    const QByteArray temporary = target + ".tmp";
    for (auto _ : state) {
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
            state.SkipWithError("write");
        ::fsync(fd);
        ::close(fd);
        ::rename(temporary.constData(), target.constData());
    }
}

qint64 statusKiB(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// In a process of its own: the memory the reader takes above what the process
// held before, at its peak, in KiB.
int measurePeak(const QString& path) {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5"); // the peak starts again from here
    clear.close();
    const qint64 before = statusKiB("VmRSS:");
    const DocumentReadResult r = readDocumentFile(path);
    const qint64 peak = statusKiB("VmHWM:");
    std::printf("%lld\n", (long long)(r.ok() ? peak - before : -1));
    return 0;
}

void reportPeak(const char* self) {
    const QString path = bench::documentFile(50000);
    QProcess p;
    p.start(QString::fromLocal8Bit(self), {QStringLiteral("--peak-memory"), path});
    p.waitForFinished(-1);
    const qint64 kib = p.readAllStandardOutput().trimmed().toLongLong();
    const double file = double(QFile(path).size()) / 1024;
    if (kib <= 0 || file <= 0) return;
    const double x = double(kib) / file;
    std::printf("%-58s %8.2f   (target <= 3: %s; %.1f MiB for a %.1f MiB file)\n",
                "reader peak memory / file size, 50,000 rows", x, x <= 3 ? "met" : "NOT MET",
                double(kib) / 1024, file / 1024);
}

} // namespace

BENCHMARK(BM_RawReadDecode)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reader)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenIntoWindow)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Arg(50000)
    ->Arg(200000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawWriteFsyncRename)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0)
        return measurePeak(QString::fromLocal8Bit(argv[2]));
    bench::Environment env(argc, argv);
    ВерсияДокумента = 6;
    ЗагрузитьОписаниеПолей();
    for (int rows : kSizes)
        bench::documentFile(rows);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.ratio("reader / raw read + decode, 50,000 rows", "BM_Reader/50000", "BM_RawReadDecode/50000", 3);
    reporter.ratio("open into the window / raw read + decode, 50,000 rows",
                   "BM_OpenIntoWindow/50000/iterations:3", "BM_RawReadDecode/50000", 25);
    for (int rows : {20000, 40000, 50000, 200000}) {
        const std::string name = "BM_OpenIntoWindow/" + std::to_string(rows) + "/iterations:3";
        const double perRow = reporter.ms(name) / rows;
        const double perRow10k = reporter.ms("BM_OpenIntoWindow/10000/iterations:3") / 10000;
        if (perRow10k > 0 && perRow > 0)
            std::printf("%-58s %8.2f   (linear: about 1)\n",
                        ("open: time a row at " + std::to_string(rows) + " / at 10,000 rows").c_str(),
                        perRow / perRow10k);
    }
    reporter.ratio("save / raw write + fsync + rename, 50,000 rows", "BM_Save", "BM_RawWriteFsyncRename", 5);
    reportPeak(argv[0]);
    std::fflush(stdout);
    bench::closeWindow();
    return 0;
}
