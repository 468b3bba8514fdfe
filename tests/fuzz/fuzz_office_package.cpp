// Office packages come from anywhere. Two ways in: the bytes as the ZIP file
// itself (the zip layer: directory, sizes, compression), or the bytes split
// at 0x01 into the parts beside the main one that the table reader reads
// (the workbook, its relations, the shared strings, the settings naming the
// active sheet), each then packed as a part of a package of its kind. The
// count of every part's tree before it is built is never below the tree.
#include "OfficeTableChecks.h"
#include "TreeCount.h"

#include "InputFile.h"
#include "platform/office/ZipArchive.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <vector>
#include <zip.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const char* const kinds[] = {"xlsx", "ods", "odt", "docx"};
    static const std::vector<const char*> partsOf[] = {{"xl/workbook.xml", "xl/_rels/workbook.xml.rels",
                                                        "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml",
                                                        "xl/worksheets/sheet2.xml"},
                                                       {"content.xml", "settings.xml"},
                                                       {"content.xml"},
                                                       {"word/document.xml"}};
    const int kind = data[0] % 4;
    const bool raw = (data[0] & 4) != 0;
    const QByteArray body(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString name = QStringLiteral("t.") + QString::fromLatin1(kinds[kind]);
    QString path = путьВходногоФайла(name);
    QFile::remove(path);
    if (raw) {
        path = входнойФайл(name, body);
        if (path.isEmpty()) return 0;
        office::АрхивZip archive(path);
        for (const char* part : partsOf[kind]) {
            const office::АрхивZip::Часть read = archive.прочитать(part, 4 << 20);
            if (read.ok() && countBelowTree(read.байты)) __builtin_trap();
        }
    } else {
        const QList<QByteArray> parts = body.split('\x01');
        int error = 0;
        zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        if (!z) return 0;
        for (size_t i = 0; i < partsOf[kind].size() && i < size_t(parts.size()); ++i) {
            if (countBelowTree(parts[qsizetype(i)])) __builtin_trap();
            zip_source_t* s = zip_source_buffer(z, parts[qsizetype(i)].constData(),
                                                zip_uint64_t(parts[qsizetype(i)].size()), 0);
            if (zip_file_add(z, partsOf[kind][i], s, ZIP_FL_OVERWRITE) < 0) zip_source_free(s);
        }
        if (zip_close(z) != 0) zip_discard(z);
    }
    checkOfficeTable(ОткрытьТаблицуОфиса(path));
    return 0;
}
