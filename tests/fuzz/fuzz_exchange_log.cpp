// The exchange window repairs and lists a log it did not write: any log must
// leave a sound tree, and every package listed must be found again for its
// details. Input: the log's XML; its first line, when it reads as a date-time,
// also goes through the response-date parser.
#include "exchange/LogRepair.h"
#include "exchange/Packages.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    qint32 fraction = 0;
    РазобратьДатуISO(text.section(u'\n', 0, 0), fraction);
    ДатаДляПоказа(text.section(u'\n', 0, 0));
    QString quoted = text.left(200);
    УбратьКавычки(quoted);

    pugi::xml_document log;
    if (!log.load_buffer(data, size)) return 0;
    const pugi::xml_node root = log.document_element();
    ПочинитьЖурнал(root);
    const ДеревоПланов tree = ПланыЖурнала(root, QStringLiteral("a.zvt"));
    const СчетчикиПланов counts = СчитатьПланы(root);
    if (counts.files != tree.counts.files || counts.sent != tree.counts.sent ||
        counts.fresh != tree.counts.fresh || counts.fresh > counts.sent)
        __builtin_trap();
    for (const УзелПлана& node : tree.nodes) {
        const std::optional<int> n = НомерПлана(node.key);
        if (!n) __builtin_trap();
        const pugi::xml_node entry = ЭлементФайлов(root, *n);
        if (!entry) __builtin_trap();
        const ПакетыПлана packages = ПакетыЗаписи(entry, node.key, QStringLiteral("/z/a.zip|1"));
        for (const ЗаписьПакета& p : packages.entries) {
            const pugi::xml_node record = ЭлементПакета(entry, p);
            if (!record) __builtin_trap(); // listed, so it must be found again
            СведенияЗаписи(entry, record, p.text);
        }
    }
    return 0;
}
