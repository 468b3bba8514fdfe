// An old .xls workbook comes from anywhere; freexl reads it in a bounded
// child process, so any bytes end in a table or a message, never in a fault
// of the program. The child's cells are checked again on their way back.
#include "OfficeTableChecks.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("t.xls"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    const ТаблицаОфиса table = ОткрытьТаблицуОфиса(path);
    checkOfficeTable(table);
    if (!table.открыта() && (table.номер != ОшибкаФормата || table.описание.isEmpty())) __builtin_trap();
    return 0;
}
