// The search history (clsflist.txt) is a text file users edit by hand, in
// Windows-1251 or UTF-8. Input: the file's bytes; its first line is also the
// text searched for. Reading must not fail on any bytes, and an append must
// keep every old byte and add the text in the file's own encoding.
#include "InputFile.h"

#include "core/Text.h"
#include "platform/TextFile.h"
#include "windows/ReferenceRows.h"

#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // In the run's one temporary folder, removed when the run ends.
    static const QString path = путьВходногоФайла(QStringLiteral("clsflist.txt"));
    const QByteArray before(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(before);
    }
    const textfile::Encoding encoding = textfile::detect(before);
    ПрочитатьИсторию(path);
    // A search box holds one line.
    const QString text =
        textfile::decode(before, encoding).section(u'\n', 0, 0).section(u'\r', 0, 0).left(100);
    const bool written = ДобавитьВИсторию(path, text);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) __builtin_trap();
    const QByteArray after = f.readAll();
    if (!written) {
        if (after != before) __builtin_trap(); // nothing written means nothing changed
        return 0;
    }
    if (!after.startsWith(before)) __builtin_trap(); // the old bytes stay as they were
    // The added line is in the file's encoding: a Windows-1251 file stays
    // Windows-1251 text, a UTF-8 one stays valid UTF-8.
    if (encoding != textfile::Encoding::Windows1251 &&
        textfile::detect(after) == textfile::Encoding::Windows1251)
        __builtin_trap();
    // The text as the history stores it, and as reading gives it back.
    QString stored = text, shown;
    ОчиститьЗначение(stored, false);
    shown = stored;
    ОчиститьЗначение(shown, true);
    if (!shown.isEmpty() && !ПрочитатьИсторию(path).contains(shown)) __builtin_trap();
    return 0;
}
