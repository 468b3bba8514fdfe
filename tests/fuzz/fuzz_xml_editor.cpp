// The XML editor opens any file: its loader decodes the bytes (UTF-8 or
// Windows-1251), tells whether they are XML and which document kind, and
// breaks very long lines for display. Input: the file's bytes. A save of an
// unchanged text must give back the very bytes it was read from.
#include "schema/EditorText.h"
#include "schema/XmlKind.h"

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const XmlKind kind = XmlKind::ofBytes(bytes);
    if (!kind.xml && kind.kind != 0) __builtin_trap();
    QByteArray inPlace = bytes.toByteArray();
    const XmlKind kindInPlace = XmlKind::ofBytesInPlace(inPlace);
    if (kindInPlace.xml != kind.xml || kindInPlace.kind != kind.kind) __builtin_trap();
    const editortext::Decoded d = editortext::decode(bytes);
    if (editortext::isUtf8(bytes) != d.utf8) __builtin_trap();
    const std::optional<QByteArray> saved = editortext::encode(d.text, d.utf8);
    if (d.utf8 && (!saved || *saved != bytes)) __builtin_trap();
    const QByteArray shown = d.utf8 ? bytes.toByteArray() : d.text.toUtf8();
    std::vector<qsizetype> breaks;
    const QByteArray broken = editortext::withDisplayBreaks(shown, 64, breaks);
    if (broken.size() != shown.size() + qsizetype(breaks.size())) __builtin_trap();
    for (const qsizetype at : breaks)
        if (at < 0 || at >= broken.size() || broken[at] != '\n') __builtin_trap();
    for (const QString& other : {d.text.left(d.text.size() / 2), d.text + QStringLiteral("\r\n")})
        if (editortext::sameText(QStringView(d.text), QStringView(other)) !=
            editortext::sameText(QByteArrayView(d.text.toUtf8()), QByteArrayView(other.toUtf8())))
            __builtin_trap();
    return 0;
}
