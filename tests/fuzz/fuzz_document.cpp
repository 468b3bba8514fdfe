// Document files come from other machines, older versions of the program,
// hand edits and interrupted copies: the reader must take any bytes, refuse
// what is no document with a reason, and write back what it accepted as lines
// that read the same.
#include "mainwindow/DocumentFile.h"
#include "platform/Cp1251.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const DocumentReadResult read = parseDocument(bytes);
    if (!read.ok()) {
        if (read.error.description.isEmpty() || read.error.number == 0) __builtin_trap();
        return 0;
    }
    for (const DocumentRecord& r : read.model->records) {
        if (r.count < 0 || r.count > 300 || r.copy < 1 || r.copy > 300) __builtin_trap();
        if (r.added().size() != size_t(r.count) || r.print().size() != size_t(r.count)) __builtin_trap();
        for (const QString& f : r.fields) {
            // Every kind of line break comes back as CR LF.
            const auto breaks = [](QString s) {
                return s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
            };
            const QString decoded = decodeFieldValue(f);
            if (breaks(decodeFieldValue(encodeFieldValue(decoded))) != breaks(decoded)) __builtin_trap();
            leadingWholeNumber(f);
            decimalNumber(f);
            documentDate(f);
            documentTime(f);
        }
    }
    documentVersion(*read.model);
    // Written once, the model reads back as it was written.
    const auto write = [](const DocumentModel& m) {
        return cp1251::encode(documentLines(m).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    };
    const DocumentReadResult once = parseDocument(write(*read.model));
    if (!once.ok()) __builtin_trap();
    const DocumentReadResult twice = parseDocument(write(*once.model));
    if (!twice.ok() || !(twice.model->records == once.model->records)) __builtin_trap();
    return 0;
}
