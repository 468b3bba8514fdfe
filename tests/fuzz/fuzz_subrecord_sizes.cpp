// The sub-record editor's layout file iniMzvt.txt is edited by hand: any
// content must leave every grid a height of 3 … 25 lines, every other field
// its own height, and every column width a whole percentage below 100 or the
// -1 of a column that is not shown.
#include "core/Records.h"
#include "platform/Cp1251.h"
#include "platform/TextFile.h"
#include "subrecord/SubrecordDefinitions.h"
#include "subrecord/SubrecordUserFiles.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static const std::optional<ОпределенияПодзаписи> base = [] {
        ЗапросОпределений q;
        q.sRVers = QStringLiteral("Document");
        return ЗагрузитьОпределения(q);
    }();
    if (!base) return 0;
    ОпределенияПодзаписи d = *base;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = cp1251::splitLines(textfile::decode(bytes, textfile::detect(bytes)));
    ПрименитьРазмерыПолей(d, lines);
    ПрименитьШириныГраф(d, lines);
    // Rewritten, the file keeps every line that names no field of the kind,
    // whatever empty lines stand before it.
    const QStringList kept = СтрокиФайлаРазмеров(*base, {}, lines);
    for (const QString& line : lines) {
        const qsizetype fields = ПоляВКавычках(line).size();
        if (fields == 1 && !kept.contains(line)) __builtin_trap();
    }
    if (d.iHM.size() != base->iHM.size() || d.iWtM.size() != base->iWtM.size()) __builtin_trap();
    for (int r = 0; r < d.ЧислоСтрок(); ++r) {
        if (d.sEM[r] != QStringLiteral("Таблица")) {
            if (d.iHM[r] != base->iHM[r]) __builtin_trap();
            continue;
        }
        bool ok = false;
        const int v = d.iHM[r].toInt(&ok);
        if (d.iHM[r] != base->iHM[r] && (!ok || v < 3 || v > 25)) __builtin_trap();
    }
    for (int c = 0; c < d.ЧислоГраф(); ++c) {
        if (base->iWtM[c] == QStringLiteral("-1")) {
            if (d.iWtM[c] != base->iWtM[c]) __builtin_trap();
            continue;
        }
        bool ok = false;
        const int v = d.iWtM[c].toInt(&ok);
        if (d.iWtM[c] != base->iWtM[c] && (!ok || v < 0 || v > 99)) __builtin_trap();
    }
    return 0;
}
