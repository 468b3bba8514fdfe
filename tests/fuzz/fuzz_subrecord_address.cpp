// The older address XML of a sub-record field comes from stored documents and
// hand edits: turning it into the address window's line takes any text, and a
// line it gives always has its sixteen positions.
#include "subrecord/EditingRules.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString line = АдресXMLВТекст(text, [](const QString& code) { return code + u'\''; });
    if (!line.isEmpty() && line.count(u'\'') != 15) __builtin_trap();
    return 0;
}
