#include "platform/OutsideText.h"

#include "platform/Cp1251.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace outsidetext {

namespace {

// Length of the well-formed UTF-8 sequence at p (RFC 3629: no overlong forms,
// no surrogates, nothing past U+10FFFF), or 0.
int sequenceLength(const unsigned char* p, const unsigned char* end) {
    const unsigned char c = p[0];
    auto cont = [&](int i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        if (c == 0xE0 && p[1] < 0xA0) return 0;
        if (c == 0xED && p[1] > 0x9F) return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        if (c == 0xF0 && p[1] < 0x90) return 0;
        if (c == 0xF4 && p[1] > 0x8F) return 0;
        return 4;
    }
    return 0;
}

} // namespace

Utf8Scan scanUtf8(QByteArrayView bytes) {
    Utf8Scan s;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const begin = p;
    const auto* const end = p + bytes.size();
    s.bom = bytes.size() >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF;
    const unsigned char* badRunEnd = nullptr; // just past the last bad byte
    while (p < end) {
        // Plain ASCII, the bulk of most files, eight bytes at a time.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ull) break;
            p += 8;
        }
        if (p >= end) break;
        if (*p < 0x80) {
            ++p;
            continue;
        }
        s.nonAscii = true;
        const int n = sequenceLength(p, end);
        if (n > 0) {
            ++s.goodSequences;
            p += n;
            continue;
        }
        if (s.badSequences++ == 0) s.firstBad = p - begin;
        if (p != badRunEnd) ++s.badPlaces;
        badRunEnd = ++p;
    }
    if (s.firstBad >= 0) {
        // Found only for a file that has a bad place.
        const Place place = placeOf(bytes, s.firstBad);
        s.firstBadLine = place.line;
        s.firstBadColumn = place.column;
    }
    return s;
}

Place placeOf(QByteArrayView bytes, qint64 offset, bool utf8) {
    const qsizetype end = qsizetype(std::clamp<qint64>(offset, 0, bytes.size()));
    Place place;
    // The mark of UTF-8 text is not a character of its first line.
    qsizetype i = utf8 && bytes.startsWith("\xEF\xBB\xBF") ? std::min<qsizetype>(3, end) : 0;
    for (; i < end; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\n' && i > 0 && bytes[i - 1] == '\r') continue; // CR LF ends one line
        if (c == '\r' || c == '\n') {
            ++place.line;
            place.column = 1;
        } else if (!utf8 || (c & 0xC0) != 0x80) {
            ++place.column;
        }
    }
    return place;
}

bool brokenUtf8(const Utf8Scan& scan) {
    if (scan.valid()) return false;
    return scan.bom || scan.goodSequences >= 2 * scan.badPlaces;
}

Encoding decide(QByteArrayView bytes) {
    const Utf8Scan s = scanUtf8(bytes);
    if (s.bom) return Encoding::Utf8;
    return s.valid() && s.nonAscii ? Encoding::Utf8 : Encoding::Cp1251;
}

QString decode(QByteArrayView bytes, Encoding encoding) {
    if (encoding == Encoding::Cp1251) return cp1251::decode(bytes);
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF &&
        static_cast<unsigned char>(bytes[1]) == 0xBB && static_cast<unsigned char>(bytes[2]) == 0xBF)
        bytes = bytes.sliced(3);
    return QString::fromUtf8(bytes);
}

QString decode(QByteArrayView bytes) {
    return decode(bytes, decide(bytes));
}

QByteArray xmlDeclaredEncoding(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    if (!bytes.startsWith("<?xml")) return {};
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0) return {};
    const QByteArrayView declaration = bytes.first(end);
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0) return {};
    qsizetype i = at + 8;
    while (i < declaration.size() &&
           (declaration[i] == ' ' || declaration[i] == '=' || declaration[i] == '\t'))
        ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return {};
    const char quote = declaration[i];
    const qsizetype close = declaration.indexOf(quote, i + 1);
    if (close < 0) return {};
    return declaration.sliced(i + 1, close - i - 1).toByteArray().toLower();
}

QString badPlaceText(const Utf8Scan& scan) {
    return QStringLiteral("строка %1, позиция %2").arg(scan.firstBadLine).arg(scan.firstBadColumn);
}

} // namespace outsidetext
