// The document file at full size, each against the least the same work can
// cost: the reader against a warm raw read + Windows-1251 decode of the file
// (buffers kept from run to run); opening into the main window for 10,000 …
// 200,000 rows against a plain read + decode into fresh memory (both sides
// start from memory given back to the system; 50,000 rows also against a
// time of its own, and with memory at hand against the warm read + decode),
// and how the time a row grows;
// saving against a raw write + fsync + rename of the same bytes (checked
// equal); the reader's peak memory against the file's size (measured in a
// process of its own). Run: scripts/bench document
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
#include <malloc.h>
#include <memory>
#include <tuple>
#include <unistd.h>

namespace {

constexpr int kSizes[] = {10000, 20000, 40000, 50000, 200000};

// The least a read + decode of the file can cost, warm: the file read into a
// buffer and decoded through a table of the code page into a string, both
// kept from run to run (a fresh buffer the size of the file costs page
// faults that have nothing to do with reading).
void rawReadDecode(const QString& path) {
    static QByteArray bytes;
    static QString text;
    static char16_t table[256];
    static const bool filled = [] {
        for (int b = 0; b < 256; ++b)
            table[b] = cp1251::decode(QByteArray(1, char(b))).at(0).unicode();
        return true;
    }();
    (void)filled;
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    bytes.resize(f.size());
    f.read(bytes.data(), bytes.size());
    text.resize(bytes.size());
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = table[in[i]];
    benchmark::DoNotOptimize(text.constData());
}

bench::Side rawSide(int rows) {
    return {{}, [rows] { rawReadDecode(bench::documentFile(rows)); }, {}};
}

// Memory freed before is given back to the system first, so that both sides
// of the open pair start from fresh memory at every size alike (below the
// allocator's threshold for giving it back, a new buffer would reuse warm
// memory; above it, fault in fresh pages).
void freshMemory() {
    malloc_trim(0);
}

// The plain read + decode as a program writes it: the whole file read, then
// decoded into a new string, in fresh memory.
bench::Side freshRawSide(int rows) {
    return {freshMemory,
            [rows] {
                QFile f(bench::documentFile(rows));
                f.open(QIODevice::ReadOnly);
                const QString text = cp1251::decode(f.readAll());
                benchmark::DoNotOptimize(text.size());
            },
            {}};
}

bench::Comparison& registerReader(int rows, int pairs) {
    return bench::compare("reader/" + std::to_string(rows),
                          "reader / warm raw read + decode, " + std::to_string(rows) + " rows", 3,
                          {{},
                           [rows] {
                               const DocumentReadResult r = readDocumentFile(bench::documentFile(rows));
                               if (!r.ok()) std::fprintf(stderr, "not read\n");
                               benchmark::DoNotOptimize(r.model->records.size());
                           },
                           {}},
                          rawSide(rows), pairs);
}

// Opening into the shown main window until the window has caught up (its
// events, the painting of the opened page included): against a plain read +
// decode into fresh memory, both sides starting from memory given back to
// the system; or, with nothing given back, against the warm read + decode,
// so that the figure shows the open's own work (against fresh memory most of
// the plain read's time is the system's, handing out the pages).
bench::Comparison& registerOpen(int rows, double target, int pairs, bool fresh = true) {
    return bench::compare("open/" + std::to_string(rows) + (fresh ? "" : "/warm"),
                          std::string("open into the window / ") + (fresh ? "" : "warm ") +
                              "raw read + decode, " + std::to_string(rows) + " rows",
                          target,
                          {fresh ? std::function<void()>(freshMemory) : std::function<void()>(),
                           [rows] {
                               Form1& f = bench::shownWindow();
                               if (!f.Открыть(bench::documentFile(rows), false))
                                   std::fprintf(stderr, "not opened\n");
                               QApplication::processEvents();
                           },
                           {}},
                          fresh ? freshRawSide(rows) : rawSide(rows), pairs);
}

// Saving the open 50,000-row document, against the same bytes written the
// plainest way a file is replaced safely (write, fsync, rename).
void registerSave() {
    static QByteArray bytes;
    const QString path = bench::folder().path() + QStringLiteral("/сохранен.zvt");
    const QByteArray target = QFile::encodeName(bench::folder().path() + QStringLiteral("/сырой.zvt"));
    bench::compare("save/50000", "save / raw write + fsync + rename, 50,000 rows", 5,
                   {[] {
                        if (bytes.isEmpty()) {
                            Form1& f = bench::shownWindow();
                            f.Открыть(bench::documentFile(50000), false);
                            const QString sample = bench::folder().path() + QStringLiteral("/образец.zvt");
                            f.writeDocumentFile(sample);
                            QFile in(sample);
                            in.open(QIODevice::ReadOnly);
                            bytes = in.readAll();
                        }
                    },
                    [path] {
                        if (!bench::shownWindow().writeDocumentFile(path))
                            std::fprintf(stderr, "not saved\n");
                    },
                    [path] {
                        QFile in(path);
                        in.open(QIODevice::ReadOnly);
                        return in.readAll();
                    }},
                   {{},
                    [target] {
                        const QByteArray temporary = target + ".tmp";
                        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                        if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
                            std::fprintf(stderr, "write\n");
                        ::fsync(fd);
                        ::close(fd);
                        ::rename(temporary.constData(), target.constData());
                    },
                    [target] {
                        QFile in(QFile::decodeName(target));
                        in.open(QIODevice::ReadOnly);
                        return in.readAll();
                    }},
                   9);
}

// In a process of its own: the memory the reader takes above what the process
// held before, at its peak, in KiB.
int measurePeak(const QString& path) {
    bench::restartPeak();
    const qint64 before = bench::statusKiB("VmRSS:");
    const DocumentReadResult r = readDocumentFile(path);
    const qint64 peak = bench::statusKiB("VmHWM:");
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
    bench::printRatio("reader peak memory / file size, 50,000 rows", double(kib) / file, 3,
                      bench::format("%.1f MiB for a %.1f MiB file", double(kib) / 1024, file / 1024));
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--peak-memory") == 0)
        return measurePeak(QString::fromLocal8Bit(argv[2]));
    bench::Environment env(argc, argv);
    ВерсияДокумента = 6;
    ЗагрузитьОписаниеПолей();
    // Each file is made when its first (untimed) run asks for it.
    bench::Comparison& reader10k = registerReader(10000, 15);
    bench::Comparison& reader50k = registerReader(50000, 9);
    std::vector<bench::Comparison*> opens;
    for (int rows : kSizes)
        opens.push_back(&registerOpen(rows, rows <= 50000 ? 3 : 0, rows <= 50000 ? 5 : 3));
    // The plan an engineer waits for longest that is still usual.
    opens[3]->limitMs = 400;
    opens[3]->limitLabel = "open into the window, 50,000 rows";
    bench::Comparison& warm50k = registerOpen(50000, 0, 7, false);
    warm50k.limitMs = 400;
    warm50k.limitLabel = "open into the window, 50,000 rows, memory at hand";
    registerSave();
    bench::runAndReport();
    // Linear: the time a row at each size against the time a row at 10,000 rows.
    const double perRow10k = bench::median(opens[0]->programMs) / 10000;
    for (size_t i = 1; i < opens.size(); ++i) {
        const double perRow = bench::median(opens[i]->programMs) / kSizes[i];
        if (perRow10k > 0 && perRow > 0)
            bench::printRatio("open: time a row at " + std::to_string(kSizes[i]) + " / at 10,000 rows",
                              perRow / perRow10k, 1.5, bench::format("%.1f us a row", perRow * 1e3));
    }
    // The opens from fresh memory against the warm raw limit (no verdict: the
    // paired warm open above and the time limit are the figures that count).
    for (const auto& [rows, open, reader] :
         {std::tuple{10000, opens[0], &reader10k}, {50000, opens[3], &reader50k}}) {
        const double warm = bench::median(reader->baselineMs);
        if (warm > 0)
            bench::printRatio(
                "open from fresh memory / warm raw read + decode, " + std::to_string(rows) + " rows",
                bench::median(open->programMs) / warm, 0, bench::format("warm raw %.3g ms", warm));
    }
    reportPeak(argv[0]);
    bench::closeWindow();
    bench::printTally();
    return 0;
}
