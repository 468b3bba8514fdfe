// The content.xml of a print template comes from any office program or from
// a hand-edited file: the frame reader must take any bytes.
#include "platform/office/TemplateFrames.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const office::РамкиШаблона r = office::ТекстовыеРамкиСодержимого(bytes);
    for (const office::ТекстоваяРамка& f : r.рамки)
        if (std::isnan(f.ширина) || std::isnan(f.высота)) __builtin_trap();
    office::ДлинаODF(QString::fromUtf8(bytes));
    return 0;
}
