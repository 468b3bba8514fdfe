// The sub-record editor's layout file iniMzvt.txt is edited by hand: any
// content must leave every field a height of 0 … 100 lines.
#include "platform/Cp1251.h"
#include "subrecord/SubrecordDefinitions.h"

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
    ПрименитьРазмерыПолей(d, cp1251::splitLines(cp1251::decode(bytes)));
    if (d.iHM.size() != base->iHM.size()) __builtin_trap();
    for (const QString& h : d.iHM) {
        bool ok = false;
        const int v = h.toInt(&ok);
        if (!ok || v < 0 || v > 100) __builtin_trap();
    }
    return 0;
}
