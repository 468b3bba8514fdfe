// The coordinate file readers on generated files of 200,000 points (text,
// CSV, total station, DXF, MIF) against a bare read of the same file: read,
// decode, split into lines; and the office tables of the workbooks (.xlsx,
// .ods; 65,000 points, as many as a sheet's rows are read) against unpacking
// their parts and a bare XML parse of them; and the reading of a text's
// encoding where its two readings are weighed (40 MB of Windows-1251 whose
// names "Р—N" are also the UTF-8 of "З", UTF-8 damaged at one place) against
// the plain reading of Windows-1251 of the same size, and UTF-8 of Russian
// against the same bytes stating UTF-8; and the DXF reader with «Один номер
// для всех совпадающих точек» against it without, alone and into a document
// of 200,000 points; and a CSV header of 100,000 captions against ten of
// 10,000.
// Run: scripts/bench coordinate_readers
#include "BenchSupport.h"

#include "import/coordinates/CoordinateReaders.h"
#include "import/coordinates/CoordinateText.h"
#include "import/coordinates/ImportParameters.h"
#include "import/coordinates/OfficeTables.h"
#include "platform/OutsideFile.h"

#include <QFile>
#include <malloc.h>
#include <pugixml.hpp>
#include <zip.h>

namespace {

constexpr int Points = 200000;
// The DXF and MIF rows read into the catalogue as the import does: seen at
// 0.46 to 0.69 and 1.69 to 2.20 over several runs; twice as slow a reader
// fails its row.
constexpr double DxfTarget = 1, MifTarget = 2.8;

QString write(const QString& name, const QByteArray& bytes) {
    const QString path = bench::folder().filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// The place of point i of the generated files: rings of ten points,
// coordinates with centimetres.
double placeX(int i) {
    return 6170000 + (i / 10) * 3.17 + (i % 10) * 0.51;
}
double placeY(int i) {
    return 2250000 + (i % 10) * 1.23;
}

template <class Line> QByteArray lines(Line line, int points = Points) {
    QByteArray out;
    out.reserve(qsizetype(points) * 40);
    for (int i = 0; i < points; ++i)
        out += line(i, QByteArray::number(placeX(i), 'f', 2), QByteArray::number(placeY(i), 'f', 2));
    return out;
}

// A DXF of LWPOLYLINE rings of ten points.
QByteArray dxfOf(int points) {
    QByteArray dxf = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    dxf += lines(
        [](int i, const QByteArray& x, const QByteArray& y) {
            QByteArray head =
                i % 10 == 0
                    ? QByteArray("  0\r\nLWPOLYLINE\r\n100\r\nAcDbPolyline\r\n 90\r\n10\r\n 70\r\n     1\r\n")
                    : QByteArray();
            return head + " 10\r\n" + y + "\r\n 20\r\n" + x + "\r\n";
        },
        points);
    dxf += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    return dxf;
}

QString text(const QString& path) {
    return cp1251::readText(path).value_or(QString());
}

void pair(const char* name, const char* label, const QString& path,
          std::function<size_t(const QString&)> read, double target = 3, std::function<void()> prepare = {}) {
    auto count = std::make_shared<size_t>(0);
    bench::compare(name, label, target, {prepare, [=] { *count = read(text(path)); }, {}},
                   {{}, [=] { benchmark::DoNotOptimize(СтрокиТекста(text(path)).size()); }, {}});
}

// The DXF reader alone on a decoded text, into a catalogue as the import
// passes it: the document's points put back before each run, with «Один
// номер» their places counted in, as the making of the catalogue from the
// tables counts them in before the read (outside the figures here: about
// 12 ms for 200,000 points, as much as the reader spent counting them in
// itself).
bench::Side dxfIntoCatalogue(const QString& path, bool oneNumber,
                             const std::shared_ptr<const СписокТочек>& document) {
    struct Run {
        QString text;
        СписокТочек catalogue;
        МестаКаталога places;
        ТочкиИзФайла read;
    };
    auto run = std::make_shared<Run>();
    return {[=] {
                if (run->text.isEmpty()) run->text = text(path);
                run->catalogue = *document;
                run->places = {};
                if (oneNumber) run->places.учесть(run->catalogue, run->catalogue.size());
                run->read = {};
            },
            [=] {
                ПриемТочек in{run->read, oneNumber, &run->catalogue, false, false, std::move(run->places)};
                ЧитатьDXF(run->text, in);
            },
            [=] { return QByteArray::number(qulonglong(run->read.точки.size())); }};
}

// «Один номер для всех совпадающих точек» against the same reading without it.
void oneNumber(const char* name, const char* label, const QString& path, double target,
               const std::shared_ptr<const СписокТочек>& document) {
    bench::compare(name, label, target, dxfIntoCatalogue(path, true, document),
                   dxfIntoCatalogue(path, false, document));
}

constexpr int SheetPoints = 65000;

// A ZIP package of the given parts.
QString package(const QString& name, const std::vector<std::pair<const char*, QByteArray>>& parts) {
    const QString path = bench::folder().filePath(name);
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [part, bytes] : parts) {
        zip_source_t* src = zip_source_buffer(z, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        zip_file_add(z, part, src, ZIP_FL_OVERWRITE);
    }
    zip_close(z); // the buffers are read here
    return path;
}

// Rows of name, X and Y.
template <class Row> QByteArray sheetRows(Row row) {
    QByteArray out;
    for (int i = 0; i < SheetPoints; ++i) {
        const double x = 6170000 + (i / 10) * 3.17 + (i % 10) * 0.51, y = 2250000 + (i % 10) * 1.23;
        out += row(i, QByteArray::number(x, 'f', 2), QByteArray::number(y, 'f', 2));
    }
    return out;
}

// Unpacking the parts and parsing them, the least any reader of the package does.
size_t bareParse(const QString& path, const std::vector<const char*>& parts) {
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    size_t nodes = 0;
    for (const char* part : parts) {
        zip_stat_t st;
        zip_stat(z, part, 0, &st);
        QByteArray bytes(qsizetype(st.size), '\0');
        zip_file_t* f = zip_fopen(z, part, 0);
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        pugi::xml_document doc;
        doc.load_buffer(bytes.constData(), size_t(bytes.size()));
        nodes += bool(doc.first_child());
    }
    zip_close(z);
    return nodes;
}

void office(const char* name, const char* label, const QString& path, const std::vector<const char*>& parts) {
    bench::compare(name, label, 2,
                   {{},
                    [=] {
                        ПараметрыExcel options;
                        options.Строки = {1, SheetPoints};
                        const ТаблицаОфиса table = ОткрытьТаблицуОфиса(path);
                        benchmark::DoNotOptimize(ЧитатьЛистExcel(table, options).точки.size());
                    },
                    {}},
                   {{}, [=] { benchmark::DoNotOptimize(bareParse(path, parts)); }, {}});
}

// About 40 MB of rows "name;X;Y[;note]" under a caption, the name and the note
// given by the row's number.
template <class Row> QByteArray fortyMegabytes(const QByteArray& caption, Row row) {
    constexpr qsizetype size = 40'000'000;
    QByteArray out = caption;
    out.reserve(size + 256);
    for (int i = 0; out.size() < size; ++i) {
        const double x = 6170000 + (i / 10) * 3.17 + (i % 10) * 0.51, y = 2250000 + (i % 10) * 1.23;
        out += row(i) + ';' + QByteArray::number(x, 'f', 2) + ';' + QByteArray::number(y, 'f', 2) + "\r\n";
    }
    return out;
}

// A CSV file read as the coordinate import reads it: its bytes, their text in
// the encoding decided for them, its points. The file whose two readings are
// weighed (`weighed`) against a file of plain Windows-1251.
// The plain side may state its encoding (`plainStated`): the same bytes then
// go without the weighing.
void encodingRow(const char* name, const char* label, double target, const QByteArray& weighed,
                 const QByteArray& plain, const КодировкаФайла& plainStated = {}) {
    const auto read = [](const QString& path, const КодировкаФайла& stated) {
        const outside::Прочитано file = outside::прочитать(path, qint64(1) << 30);
        const ТекстФайлаКоординат text = ТекстКоординат(path, file.байты, stated);
        benchmark::DoNotOptimize(ЧитатьCSV(text.текст).точки.size());
    };
    const QString w = write(QString::fromLatin1(name) + "-w.csv", weighed),
                  p = write(QString::fromLatin1(name) + "-p.csv", plain);
    bench::compare(name, label, target, {{}, [=] { read(w, {}); }, {}},
                   {{}, [=] { read(p, plainStated); }, {}});
}

} // namespace

int main(int argc, char** argv) {
    // Large blocks stay with the process once freed: otherwise whether a side
    // pays for fresh pages depends on the sizes the runs before it freed (the
    // allocator moves its threshold), and both sides' times swing tenfold.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    bench::Environment env(argc, argv);
    const QString txt = write("p.txt", lines([](int i, const QByteArray& x, const QByteArray& y) {
                                  return QByteArray::number(i + 1) + "  " + x + " " + y + "\r\n";
                              }));
    const QString csv = write(
        "p.csv", lines([](int, const QByteArray& x, const QByteArray& y) { return x + ";" + y + ";0\r\n"; }));
    const QString tob = write("p.tob", lines([](int i, const QByteArray& x, const QByteArray& y) {
                                  return QByteArray::number(i + 1) + " " + x + " " + y + " 0.000\r\n";
                              }));
    const QString dxfPath = write("p.dxf", dxfOf(Points));
    const QString dxfSmall = write("p20000.dxf", dxfOf(Points / 10));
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
    pair(
        "text", "text file, 200,000 points / bare read", txt,
        [](const QString& t) { return ЧитатьТекст(t).точки.size(); }, 2);
    pair("csv", "CSV file, 200,000 points / bare read", csv,
         [](const QString& t) { return ЧитатьCSV(t).точки.size(); });
    // A header whose every caption could give the names, one wide against
    // ten of a tenth of its width: the choice of the names column and the
    // status's note cost one pass over the captions.
    const auto wideHeader = [](int captions) {
        QByteArray header, row;
        for (int i = 0; i < captions; ++i) {
            header += "Номер точки;";
            row += QByteArray::number(i) + ';';
        }
        return header + "X;Y\r\n" + row + "6170000.10;2250000.20\r\n";
    };
    const auto header = std::make_shared<QString>(QString::fromUtf8(wideHeader(100000)));
    const auto tenth = std::make_shared<QString>(QString::fromUtf8(wideHeader(10000)));
    bench::compare("csv_header", "CSV header of 100,000 name captions / ten of 10,000", 2,
                   {{}, [=] { benchmark::DoNotOptimize(ЧитатьCSV(*header).примечание.size()); }, {}},
                   {{},
                    [=] {
                        for (int i = 0; i < 10; ++i)
                            benchmark::DoNotOptimize(ЧитатьCSV(*tenth).примечание.size());
                    },
                    {}});
    pair("tob", "total station file, 200,000 points / bare read", tob,
         [](const QString& t) { return ЧитатьLeica(t).точки.size(); });
    // The catalogue the import passes: the points join it even without «Один номер».
    auto catalogue = std::make_shared<СписокТочек>();
    const auto emptied = [catalogue] { catalogue->clear(); };
    pair(
        "dxf", "DXF, 20,000 polylines of 10 points / bare read", dxfPath,
        [catalogue](const QString& t) {
            ТочкиИзФайла r;
            ПриемТочек in{r, false, catalogue.get()};
            ЧитатьDXF(t, in);
            return r.точки.size();
        },
        DxfTarget, emptied);
    pair(
        "mif", "MIF/MID, 20,000 regions of 10 points / bare read of the MIF", mifPath,
        [midRows, catalogue](const QString& t) {
            ТочкиИзФайла r;
            ПриемТочек in{r, false, catalogue.get(), false, true};
            ЧитатьMIF(t, midRows, {1, 1, 0}, false, in);
            return r.точки.size();
        },
        MifTarget, emptied);
    // A document whose points are those of the files as their tables hold them, named "н1" on.
    auto document = std::make_shared<СписокТочек>();
    const auto asHeld = [](double v) { return QByteArray::number(v, 'f', 2).toDouble(); };
    for (int i = 0; i < Points; ++i)
        document->push_back(
            ЗаписьКаталога(asHeld(placeX(i)), asHeld(placeY(i)), QStringLiteral("н%1").arg(i + 1)));
    oneNumber("one_number", "DXF reader, 200,000 vertices, «Один номер» / without it", dxfPath, 1.5,
              std::make_shared<const СписокТочек>());
    oneNumber("one_number_document",
              "DXF reader, 20,000 vertices into 200,000 points, «Один номер» / without it", dxfSmall, 1.5,
              document);

    QByteArray shared = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    for (int i = 0; i < SheetPoints; ++i)
        shared += "<si><t>н" + QByteArray::number(i + 1) + "</t></si>";
    shared += "</sst>";
    const QByteArray sheet =
        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
        sheetRows([](int i, const QByteArray& x, const QByteArray& y) {
            const QByteArray r = QByteArray::number(i + 1);
            return "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"s\"><v>" + QByteArray::number(i) +
                   "</v></c><c r=\"B" + r + "\"><v>" + x + "</v></c><c r=\"C" + r + "\"><v>" + y +
                   "</v></c></row>";
        }) +
        "</sheetData></worksheet>";
    const QString xlsx = package(
        "p.xlsx",
        {{"xl/workbook.xml",
          R"(<workbook xmlns:r="r"><sheets><sheet name="a" r:id="rId1"/></sheets></workbook>)"},
         {"xl/_rels/workbook.xml.rels",
          R"(<Relationships><Relationship Id="rId1" Target="worksheets/sheet1.xml"/></Relationships>)"},
         {"xl/sharedStrings.xml", shared},
         {"xl/worksheets/sheet1.xml", sheet}});
    const auto cell = [](const QByteArray& text) {
        return "<table:table-cell><text:p>" + text + "</text:p></table:table-cell>";
    };
    const QByteArray content =
        R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body><office:spreadsheet><table:table table:name="a">)" +
        sheetRows([&](int i, const QByteArray& x, const QByteArray& y) {
            return "<table:table-row>" + cell("н" + QByteArray::number(i + 1)) + cell(x) + cell(y) +
                   "</table:table-row>";
        }) +
        "</table:table></office:spreadsheet></office:body></office:document-content>";
    const QString ods = package("p.ods", {{"content.xml", content}});
    office("xlsx", "workbook .xlsx, 65,000 points / unpack + bare XML parse", xlsx,
           {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml",
            "xl/worksheets/sheet1.xml"});
    office("ods", "workbook .ods, 65,000 points / unpack + bare XML parse", ods, {"content.xml"});

    // Windows-1251: names "т1" … (no pair of bytes is UTF-8), "Р—1" … (every
    // name's pair is the UTF-8 of "З"), under a caption "Имя;X;Y".
    const QByteArray caption = cp1251::encode(QStringLiteral("Имя;X;Y\r\n"));
    const QByteArray plain1251 =
        fortyMegabytes(caption, [](int i) { return "\xF2" + QByteArray::number(i + 1); });
    const QByteArray pairs1251 =
        fortyMegabytes(caption, [](int i) { return "\xD0\x97" + QByteArray::number(i + 1); });
    // UTF-8 of names and notes, one byte astray in the middle.
    QByteArray damaged = fortyMegabytes(QStringLiteral("Имя;X;Y;Примечание\r\n").toUtf8(), [](int i) {
        return QStringLiteral("т%1;граница участка").arg(i + 1).toUtf8();
    });
    damaged.insert(damaged.indexOf('\n', damaged.size() / 2) + 1, '\xB9');
    // UTF-8 of the same names and notes, whole: its readings weighed too.
    const QByteArray utf8 = fortyMegabytes(QStringLiteral("Имя;X;Y;Примечание\r\n").toUtf8(), [](int i) {
        return QStringLiteral("т%1;граница участка").arg(i + 1).toUtf8();
    });
    encodingRow("encoding_pairs", "40 MB of Windows-1251, names \"Р—N\" / plain Windows-1251", 1.5, pairs1251,
                plain1251);
    // Before the readings were weighed over tables of the bytes, 0.99 to 1.27.
    encodingRow("encoding_damaged", "40 MB of UTF-8 damaged at one place / plain Windows-1251", 1, damaged,
                plain1251);
    encodingRow("encoding_utf8", "40 MB of UTF-8 of Russian / plain Windows-1251", 0, utf8, plain1251);
    // What telling UTF-8 of Russian from Windows-1251 costs: the same bytes
    // read where the file states UTF-8, and nothing is weighed.
    encodingRow("encoding_utf8_stated", "40 MB of UTF-8 of Russian / the same stating UTF-8", 1.05, utf8,
                utf8, {КодировкаФайла::Вид::Utf8, {}});
    bench::runAndReport();
    bench::printTally();
    return 0;
}
