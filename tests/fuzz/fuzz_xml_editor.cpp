// The XML editor opens any file: its loader decodes the bytes (UTF-8, UTF-16,
// UTF-32, a declared single-byte encoding or Windows-1251), tells whether they
// are XML and which document kind, and breaks very long lines for display.
// Input: the file's bytes. A save of an unchanged text must give back the very
// bytes it was read from, also when the text went through the text box as
// UTF-8. The count of the tree before it is built is never below the tree.
#include "TreeCount.h"
#include "schema/EditorText.h"
#include "schema/XmlKind.h"

#include <QByteArray>
#include <QStringDecoder>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The shown text with the display breaks put in, as the text box holds it;
// the positions of the breaks in it go to `breaks`.
QByteArray withDisplayBreaks(const QByteArray& utf8, qsizetype limit, std::vector<qsizetype>& breaks) {
    breaks = editortext::displayBreakPlaces(utf8, limit);
    // No break parts a UTF-8 character or comes beside a line end.
    const auto lineEnd = [&](qsizetype at) { return utf8[at] == '\r' || utf8[at] == '\n'; };
    for (const qsizetype at : breaks)
        if (at <= 0 || at >= utf8.size() || (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80 ||
            lineEnd(at) || lineEnd(at - 1))
            __builtin_trap();
    QByteArray out;
    out.reserve(utf8.size() + qsizetype(breaks.size()));
    qsizetype copied = 0;
    for (qsizetype& at : breaks) {
        out.append(utf8.constData() + copied, at - copied);
        copied = at;
        at = out.size();
        out.append('\n');
    }
    out.append(utf8.constData() + copied, utf8.size() - copied);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (countBelowTree(bytes)) __builtin_trap();
    const XmlKind kind = XmlKind::ofBytes(bytes);
    if (!kind.xml && kind.kind != 0) __builtin_trap();
    QByteArray inPlace = bytes.toByteArray();
    const XmlKind kindInPlace = XmlKind::ofBytesInPlace(inPlace);
    if (kindInPlace.xml != kind.xml || kindInPlace.kind != kind.kind) __builtin_trap();
    const editortext::Decoded d = editortext::decode(bytes);
    if (editortext::isUtf8(bytes) != d.utf8) __builtin_trap();
    const std::optional<QByteArray> saved = editortext::encode(d.text, d.utf8, nullptr, d.codec);
    if ((d.utf8 || !d.codec.isEmpty()) && (!saved || *saved != bytes)) __builtin_trap();
    // The window's own way: the text box holds UTF-8 and gives back its text
    // with the mark; a text that could not come back so is not opened.
    const editortext::Encoding encoding = editortext::encodingOf(bytes);
    if (!encoding.refusal.isEmpty() && (encoding.utf8 || !encoding.codec.isEmpty())) __builtin_trap();
    if (!encoding.codec.isEmpty()) {
        QStringDecoder box(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const std::optional<QByteArray> back = editortext::encode(
            box.decode(editortext::asUtf8(bytes, encoding)), false, nullptr, encoding.codec);
        if (!back || *back != bytes) __builtin_trap();
    }
    const QByteArray shown = d.utf8 ? bytes.toByteArray() : d.text.toUtf8();
    std::vector<qsizetype> breaks;
    const QByteArray broken = withDisplayBreaks(shown, 64, breaks);
    if (broken.size() != shown.size() + qsizetype(breaks.size())) __builtin_trap();
    for (const qsizetype at : breaks)
        if (at < 0 || at >= broken.size() || broken[at] != '\n') __builtin_trap();
    // Enter puts in the first line end of the text (CR LF where it has none).
    // A break is shown by a CR where the text ends lines in CR alone and not
    // in LF alone, and never where Enter puts in an LF alone: no LF comes
    // after it to make one line end with it.
    const editortext::LineEnds ends = editortext::lineEndsOf(shown);
    const qsizetype cr = shown.indexOf('\r'), lf = shown.indexOf('\n');
    const QByteArray first = cr < 0 && lf < 0                 ? QByteArray("\r\n")
                             : cr < 0 || (lf >= 0 && lf < cr) ? QByteArray("\n")
                             : shown.mid(cr, 2) == "\r\n"     ? QByteArray("\r\n")
                                                              : QByteArray("\r");
    if (ends.eolBytes() != first) __builtin_trap();
    QByteArray lone = shown;
    lone.replace("\r\n", "");
    const bool loneCr = lone.contains('\r'), loneLf = lone.contains('\n');
    if (ends.breakByte == '\r' ? !loneCr || first == "\n" : loneCr && !loneLf) __builtin_trap();
    for (const QString& other : {d.text.left(d.text.size() / 2), d.text + QStringLiteral("\r\n")})
        if (editortext::sameText(QStringView(d.text), QStringView(other)) !=
            editortext::sameText(QByteArrayView(d.text.toUtf8()), QByteArrayView(other.toUtf8())))
            __builtin_trap();
    return 0;
}
