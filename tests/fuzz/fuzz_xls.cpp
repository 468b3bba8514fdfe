// An old .xls workbook comes from anywhere; freexl reads it in a bounded
// child process, so any bytes end in a table or a message, never in a fault
// of the program. The child's cells are checked again on their way back.
#include "OfficeTableChecks.h"

#include "InputFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = входнойФайл(QStringLiteral("t.xls"), QByteArrayView(data, qsizetype(size)));
    if (path.isEmpty()) return 0;
    const ТаблицаОфиса table = ОткрытьТаблицуОфиса(path);
    checkOfficeTable(table);
    if (!table.открыта() && (table.номер != ОшибкаФормата || table.описание.isEmpty())) __builtin_trap();
    return 0;
}
