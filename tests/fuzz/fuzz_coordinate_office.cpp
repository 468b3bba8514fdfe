// Office files of points come from anywhere: the table of a workbook or text
// document is read from any XML in its package, and the two table readers take
// whatever table comes out. (Old .xls workbooks are left out: the bytes go
// straight to freexl, whose own faults would stop the run.) The count of the
// main part's tree before it is built is never below the tree.
#include "TreeCount.h"
#include "import/coordinates/CoordinateReaders.h"
#include "import/coordinates/ImportParameters.h"
#include "import/coordinates/OfficeTables.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <zip.h>

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte chooses the kind; the rest is its main part.
    static const char* const kinds[][2] = {{"xlsx", "xl/worksheets/sheet1.xml"},
                                           {"ods", "content.xml"},
                                           {"odt", "content.xml"},
                                           {"docx", "word/document.xml"}};
    const auto& kind = kinds[data[0] % 4];
    const QByteArray body(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (countBelowTree(body)) __builtin_trap();
    const QString path = folder().filePath(QStringLiteral("t.") + QString::fromLatin1(kind[0]));
    QFile::remove(path);
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) return 0;
    zip_source_t* s = zip_source_buffer(z, body.constData(), zip_uint64_t(body.size()), 0);
    if (zip_file_add(z, kind[1], s, ZIP_FL_OVERWRITE) < 0) zip_source_free(s);
    static const char workbook[] = "<workbook/>"; // the sheet is then sheet1
    if (data[0] % 4 == 0) {
        zip_source_t* w = zip_source_buffer(z, workbook, sizeof workbook - 1, 0);
        if (zip_file_add(z, "xl/workbook.xml", w, ZIP_FL_OVERWRITE) < 0) zip_source_free(w);
    }
    if (zip_close(z) != 0) zip_discard(z);
    const ТаблицаОфиса table = ОткрытьТаблицуОфиса(path);
    if (table.строки.size() > 65536) __builtin_trap();
    ПараметрыExcel options;
    options.Строки = {1, 100000};
    const size_t rows = table.строки.size();
    if (ЧитатьЛистExcel(table, options).точки.size() > rows) __builtin_trap();
    if (ЧитатьТаблицуWord(table, options).точки.size() > rows) __builtin_trap();
    return 0;
}
