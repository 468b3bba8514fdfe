// The coordinate file readers on generated files of 200,000 points (text,
// CSV, total station, DXF, MIF) against a bare read of the same file: read,
// decode, split into lines. Run: scripts/bench coordinate_readers
#include "BenchSupport.h"

#include "import/coordinates/CoordinateReaders.h"
#include "import/coordinates/ImportParameters.h"

#include <QFile>

namespace {

constexpr int Points = 200000;

QString write(const QString& name, const QByteArray& bytes) {
    const QString path = bench::folder().filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Rings of ten points, coordinates with centimetres.
template <class Line> QByteArray lines(Line line) {
    QByteArray out;
    out.reserve(qsizetype(Points) * 40);
    for (int i = 0; i < Points; ++i) {
        const double x = 6170000 + (i / 10) * 3.17 + (i % 10) * 0.51, y = 2250000 + (i % 10) * 1.23;
        out += line(i, QByteArray::number(x, 'f', 2), QByteArray::number(y, 'f', 2));
    }
    return out;
}

QString text(const QString& path) {
    return cp1251::readText(path).value_or(QString());
}

void pair(const char* name, const char* label, const QString& path,
          std::function<size_t(const QString&)> read) {
    auto count = std::make_shared<size_t>(0);
    bench::compare(name, label, 3, {{}, [=] { *count = read(text(path)); }, {}},
                   {{}, [=] { benchmark::DoNotOptimize(СтрокиТекста(text(path)).size()); }, {}});
}

} // namespace

int main(int argc, char** argv) {
    bench::Environment env(argc, argv);
    const QString txt = write("p.txt", lines([](int i, const QByteArray& x, const QByteArray& y) {
                                  return QByteArray::number(i + 1) + "  " + x + " " + y + "\r\n";
                              }));
    const QString csv = write(
        "p.csv", lines([](int, const QByteArray& x, const QByteArray& y) { return x + ";" + y + ";0\r\n"; }));
    const QString tob = write("p.tob", lines([](int i, const QByteArray& x, const QByteArray& y) {
                                  return QByteArray::number(i + 1) + " " + x + " " + y + " 0.000\r\n";
                              }));
    QByteArray dxf = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    dxf += lines([](int i, const QByteArray& x, const QByteArray& y) {
        QByteArray head =
            i % 10 == 0
                ? QByteArray("  0\r\nLWPOLYLINE\r\n100\r\nAcDbPolyline\r\n 90\r\n10\r\n 70\r\n     1\r\n")
                : QByteArray();
        return head + " 10\r\n" + y + "\r\n 20\r\n" + x + "\r\n";
    });
    dxf += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    const QString dxfPath = write("p.dxf", dxf);
    QByteArray mif = "Version 300\r\nDelimiter \";\"\r\nColumns 1\r\n  Name Char(10)\r\nData\r\n\r\n";
    QByteArray mid;
    mif += lines([&mid](int i, const QByteArray& x, const QByteArray& y) {
        QByteArray head;
        if (i % 10 == 0) {
            head = "Region 1\r\n  10\r\n";
            mid += "\"" + QByteArray::number(i / 10 + 1) + "\"\r\n";
        }
        return head + y + " " + x + "\r\n";
    });
    const QString mifPath = write("p.mif", mif);
    write("p.mid", mid);
    const QStringList midRows = СтрокиТекста(text(bench::folder().filePath("p.mid")));

    ИмпортКоординат.ПараметрыТекста.Столбцы = {1, 2, 3, 1, 2, 3, 1, 2, 3};
    pair("text", "text file, 200,000 points / bare read", txt,
         [](const QString& t) { return ЧитатьТекст(t).точки.size(); });
    pair("csv", "CSV file, 200,000 points / bare read", csv,
         [](const QString& t) { return ЧитатьCSV(t).точки.size(); });
    pair("tob", "total station file, 200,000 points / bare read", tob,
         [](const QString& t) { return ЧитатьLeica(t).точки.size(); });
    pair("dxf", "DXF, 20,000 polylines of 10 points / bare read", dxfPath, [](const QString& t) {
        ТочкиИзФайла r;
        ПриемТочек in{r};
        ЧитатьDXF(t, in);
        return r.точки.size();
    });
    pair("mif", "MIF/MID, 20,000 regions of 10 points / bare read of the MIF", mifPath,
         [midRows](const QString& t) {
             ТочкиИзФайла r;
             ПриемТочек in{r, false, nullptr, false, true};
             ЧитатьMIF(t, midRows, {1, 1, 0}, false, in);
             return r.точки.size();
         });
    bench::runAndReport();
    bench::printTally();
    return 0;
}
