// Record lines of documents, lists and layouts come from files the user may
// have edited by hand or that were cut short: the readers must take any line.
#include "core/Records.h"
#include "core/Text.h"
#include "platform/Cp1251.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = cp1251::decode(bytes);
    for (const QString& line : cp1251::splitLines(text)) {
        QStringList fields = ПрочитатьЗапись(line);
        // What was read must write back as one line; writing normalises lone
        // CR and LF to CR LF, after which a second round trip changes nothing.
        const QString again = ЗаписьВКавычках(fields);
        if (again.contains(u'\n') || again.contains(u'\r')) __builtin_trap();
        const QStringList once = ПрочитатьЗапись(again);
        const QStringList twice = ПрочитатьЗапись(ЗаписьВКавычках(once));
        const bool loneEmpty = fields.size() == 1 && fields[0].isEmpty();
        if (!fields.isEmpty() && !loneEmpty && once != twice) __builtin_trap();
        QString k1, k2, v;
        ПоляСпискаПоПозиции(line, k1, k2, v);
        QString copy = line;
        ОчиститьЗначение(copy, true);
        ДатаВФорматXML(line);
        QString n = line;
        Формат2Знака(n);
        n = line;
        ОкруглитьЦелое(n);
    }
    return 0;
}
