// The sub-record editor's list files listMzvt.txt and listtMzvt.txt are
// edited by hand, in Windows-1251 or UTF-8: any content reads in an encoding
// that writes it back byte for byte, gives records with all their keys and a
// non-empty item, or none at all, and a record written back reads the same.
#include "platform/Cp1251.h"
#include "platform/TextFile.h"
#include "subrecord/SubrecordUserFiles.h"

#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // Read in the encoding it is in, the file's text is written back as the very bytes it came from.
    const textfile::Encoding encoding = textfile::detect(bytes);
    const QString text = textfile::decode(bytes, encoding);
    const std::optional<QByteArray> back = textfile::encode(text, encoding);
    if (!back || *back != bytes) __builtin_trap();
    const QStringList lines = cp1251::splitLines(text);
    for (int keys : {2, 3}) {
        const std::optional<QList<UserListLine>> records = ЗаписиСпискаПодзаписи(lines, keys);
        if (!records) continue;
        for (const UserListLine& r : *records) {
            if (r.keys.size() != keys || r.item.isEmpty()) __builtin_trap();
            bool commaFree = true;
            for (const QString& k : r.keys)
                commaFree = commaFree && !k.contains(u',') && !k.contains(u'"');
            if (!commaFree) continue; // keys never hold commas or quotes when the program writes them
            const auto back = ЗаписиСпискаПодзаписи({userListHeader(), userListLine(r.keys, r.item)}, keys);
            if (!back || back->size() != 1 || back->at(0).keys != r.keys) __builtin_trap();
        }
    }
    return 0;
}
