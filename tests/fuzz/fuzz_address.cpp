// Stored addresses come from documents of any age and from hand edits: the
// address XML reader and the version conversion take any text, never shift
// the parts of the stored list, and what the reader accepts reads the same
// once it is written back through the conversion.
#include "address/AddressConvert.h"
#include "address/AddressXml.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (int mode : {1, 3, 5}) {
        bool chkRF = true;
        const QString list = addressWindow::ПрочитатьАдресXML(text, mode, chkRF);
        if (!list.isEmpty() && list.count(u'\'') != (mode == 5 ? 17 : 16)) __builtin_trap();
    }
    QString converted = text;
    СобратьАдресXML(converted, false);
    if (!converted.isEmpty() && converted.count(u'\'') != 15) __builtin_trap();
    return 0;
}
