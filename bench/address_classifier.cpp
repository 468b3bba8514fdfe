// The address classifier read from its database: building the session's
// index against a bare row loop of libmdb over the same file (the median of
// alternating pairs), and a street
// list from the index against a linear filter of every street row.
// Run: scripts/bench address_classifier
#include "../tests/address/JetTestWriter.h"
#include "BenchSupport.h"
#include "address/ClassifierMdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// About 200 000 places and 1 000 000 streets, written once per run.
const QString& classifierFile() {
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString source =
            QStringLiteral(ZVT_SOURCE_DIR) + QStringLiteral("/tests/fixtures/address/kladr-empty-jet4.mdb");
        std::vector<ClassifierRow> kladr, street;
        kladr.reserve(200000);
        street.reserve(1000000);
        for (int i = 0; i < 200000; ++i) {
            const QString code = QStringLiteral("%1%2%3")
                                     .arg(i % 90 + 1, 2, 10, QChar(u'0'))
                                     .arg(i / 90 % 1000, 3, 10, QChar(u'0'))
                                     .arg(i / 90 / 1000 * 10 + 1, 6, 10, QChar(u'0')) +
                                 QStringLiteral("00");
            kladr.push_back(
                {QStringLiteral("Пункт%1").arg(i), QStringLiteral("д"), code, QStringLiteral("101000"), {}});
        }
        for (int i = 0; i < 1000000; ++i) {
            const ClassifierRow& place = kladr[size_t(i % 200000)];
            street.push_back({QStringLiteral("Ул%1").arg(i),
                              QStringLiteral("ул"),
                              place.CODE.left(11) +
                                  QStringLiteral("%1").arg(i / 200000 + 1, 4, 10, QChar(u'0')) +
                                  QStringLiteral("00"),
                              QStringLiteral("101000"),
                              {}});
        }
        const QString path = dir.path() + QStringLiteral("/kladr.mdb");
        if (!jettest::writeClassifier(source, path, kladr, street)) return QString();
        return path;
    }();
    return file;
}

// The least a reader of the classifier does: every row of both tables
// fetched through libmdb with every column bound. Gives the count of rows.
size_t bareFetchLoop() {
    const QByteArray name = QFile::encodeName(classifierFile());
    MdbHandle* mdb = mdb_open(name.constData(), MDB_NOFLAGS);
    if (!mdb) return 0;
    mdb_read_catalog(mdb, MDB_TABLE);
    size_t rows = 0;
    for (const char* t : {"KLADR", "STREET"}) {
        std::string tn(t);
        MdbTableDef* table = mdb_read_table_by_name(mdb, tn.data(), MDB_TABLE);
        if (!table) continue;
        mdb_read_columns(table);
        mdb_rewind_table(table);
        std::vector<std::vector<char>> buffers(table->num_cols, std::vector<char>(MDB_BIND_SIZE + 1));
        std::vector<int> lengths(table->num_cols);
        for (unsigned c = 0; c < table->num_cols; ++c)
            mdb_bind_column(table, int(c) + 1, buffers[c].data(), &lengths[c]);
        while (mdb_fetch_row(table))
            ++rows;
        mdb_free_tabledef(table);
    }
    mdb_close(mdb);
    return rows;
}

// The session's index built from the file, its street table asked for once
// (it is read when first asked for).
size_t indexBuild() {
    MdbClassifierStore store;
    store.open(classifierFile());
    return store.rows(ClassifierTable::STREET, QStringLiteral("99")).size();
}

КодыАдреса somePlace() {
    КодыАдреса c;
    c.КодРегиона = QStringLiteral("08");
    c.КодРайона = QStringLiteral("005");
    c.КодГорода = QStringLiteral("000");
    c.КодНаселенногоПункта = QStringLiteral("011");
    return c;
}

void BM_StreetListFromIndex(benchmark::State& state) {
    MdbClassifierStore store;
    store.open(classifierFile());
    store.rows(ClassifierTable::STREET, QStringLiteral("99"));
    for (auto _ : state)
        benchmark::DoNotOptimize(streetRows(store, somePlace(), 5).size());
}
BENCHMARK(BM_StreetListFromIndex)->Unit(benchmark::kMicrosecond);

void BM_StreetListLinearFilter(benchmark::State& state) {
    MdbClassifierStore store;
    store.open(classifierFile());
    const std::vector<ClassifierRow> all = store.rows(ClassifierTable::STREET, QString());
    const КодыАдреса c = somePlace();
    const QString prefix = c.КодРегиона + c.КодРайона + c.КодГорода + c.КодНаселенногоПункта;
    for (auto _ : state) {
        std::vector<ClassifierRow> rows;
        for (const ClassifierRow& r : all)
            if (r.CODE.startsWith(prefix) && r.CODE.mid(15) == QStringLiteral("00") &&
                r.SOCR.compare(QStringLiteral("ДОМ"), Qt::CaseInsensitive) != 0)
                rows.push_back(r);
        sortByName(rows);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_StreetListLinearFilter)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Both sides read the same file in alternating pairs, so that a machine
    // busy with other work slows both alike.
    size_t fetched = 0;
    bench::compare("index_build", "classifier index build / bare libmdb row loop, 1.2M rows", 2,
                   {nullptr, [] { benchmark::DoNotOptimize(indexBuild()); }, nullptr},
                   {nullptr, [&] { fetched = bareFetchLoop(); }, nullptr}, 7);
    bench::RatioReporter reporter;
    bench::runAndReport(&reporter);
    reporter.ratio("street list from the index / linear filter of 1M streets", "BM_StreetListFromIndex",
                   "BM_StreetListLinearFilter", 1);
    if (fetched != 1200000) std::printf("the bare loop fetched %zu rows, not 1,200,000: NOT MET\n", fetched);
    bench::comparisons().clear();
    benchmark::Shutdown();
    bench::printTally();
    return 0;
}
