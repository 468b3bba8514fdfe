#include "platform/OutsideText.h"

#include "platform/Cp1251.h"

#include <QStringDecoder>

#include <algorithm>
#include <bit>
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

// Characters that Russian text in Windows-1251 holds beyond ASCII: the
// letters of the Russian alphabet (А–я, Ё, ё) and the punctuation and signs
// of the code page that are no letter of another alphabet: NBSP ¤ ¦ § © « ¬
// SHY ® ° ± µ ¶ · » – — ‘ ’ ‚ “ ” „ † ‡ • … ‰ ‹ › € № ™. Latin text is ASCII.
// Those of two bytes (below U+0800) by a table of bits, one a character.
struct TwoByteTable {
    std::uint64_t bits[32] = {};
    constexpr TwoByteTable() {
        const auto set = [this](unsigned code) { bits[code >> 6] |= std::uint64_t(1) << (code & 63); };
        for (unsigned code = 0x410; code < 0x450; ++code)
            set(code);
        set(0x401);
        set(0x451);
        for (unsigned code : {0xA0u, 0xA4u, 0xA6u, 0xA7u, 0xA9u, 0xABu, 0xACu, 0xADu, 0xAEu, 0xB0u, 0xB1u,
                              0xB5u, 0xB6u, 0xB7u, 0xBBu})
            set(code);
    }
};
constexpr TwoByteTable kTwoByte;

bool russianOrItsPunctuation3(unsigned code) {
    // Bits from U+2000: – — ‘ ’ ‚ “ ” „ † ‡ • … ‰ ‹ ›.
    constexpr std::uint64_t general = 0x0601'0047'7718'0000ull;
    if (code - 0x2000u < 0x40u) return (general >> (code - 0x2000u)) & 1u;
    return code == 0x20AC || code == 0x2116 || code == 0x2122;
}

bool evidenceCode(unsigned code) {
    return code < 0x800 ? (kTwoByte.bits[code >> 6] >> (code & 63)) & 1u : russianOrItsPunctuation3(code);
}

unsigned codeOf(const unsigned char* p, int n) {
    if (n == 2) return ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    if (n == 3) return ((p[0] & 0x0Fu) << 12) | (unsigned(p[1] & 0x3F) << 6) | unsigned(p[2] & 0x3F);
    return ((p[0] & 0x07u) << 18) | (unsigned(p[1] & 0x3F) << 12) | (unsigned(p[2] & 0x3F) << 6) |
           unsigned(p[3] & 0x3F);
}

// What a character is to a word of Russian: a letter of its alphabet (capital
// or small), a letter of another alphabet, or something else, which ends a word.
enum class Letter { None, Capital, Small, Other };

Letter letterOf(char32_t code) {
    if ((code >= 0x410 && code < 0x430) || code == 0x401) return Letter::Capital;
    if ((code >= 0x430 && code < 0x450) || code == 0x451) return Letter::Small;
    return QChar::isLetter(code) ? Letter::Other : Letter::None;
}

// The Russian letters a reading makes into words: runs of two or more letters
// written as a word is (capitals, or small letters after a capital or none).
// A run that holds a letter of another alphabet, a small letter before a
// capital, or one letter three times over ("яяя" of a stretch of bytes FF) is
// no word. Single letters tell nothing: a point is named "т1" or "Р—1".
class WordLetters {
  public:
    void add(char32_t code) {
        const Letter kind = letterOf(code);
        if (kind == Letter::None) return end();
        if (kind == Letter::Other) spoiled_ = true;
        if (length_ == 0) {
            capitalFirst_ = kind == Letter::Capital;
        } else {
            if (kind == Letter::Capital) capitalAfter_ = true;
            if (kind == Letter::Small) smallAfter_ = true;
            repeated_ = code == last_ ? repeated_ + 1 : 0;
            if (repeated_ == 2) spoiled_ = true;
        }
        last_ = code;
        ++length_;
    }
    void end() {
        if (length_ >= 2 && !spoiled_ && (!capitalAfter_ || (capitalFirst_ && !smallAfter_)))
            count_ += length_;
        length_ = 0;
        repeated_ = 0;
        spoiled_ = capitalAfter_ = smallAfter_ = false;
    }
    qint64 count() {
        end();
        return count_;
    }

  private:
    qint64 count_ = 0, length_ = 0;
    char32_t last_ = 0;
    int repeated_ = 0;
    bool capitalFirst_ = false, capitalAfter_ = false, smallAfter_ = false, spoiled_ = false;
};

// The letters in words of the bytes read as UTF-8: a bad byte ends a word.
qint64 wordLettersUtf8(QByteArrayView bytes) {
    WordLetters words;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        if (*p < 0x80) {
            words.add(*p++);
        } else if (const int n = sequenceLength(p, end); n > 0) {
            words.add(codeOf(p, n));
            p += n;
        } else {
            words.end();
            ++p;
        }
    }
    return words.count();
}

// The same of the bytes read as Windows-1251.
qint64 wordLetters1251(QByteArrayView bytes) {
    static const QString page = [] {
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        return cp1251::decode(all);
    }();
    WordLetters words;
    for (const char c : bytes)
        words.add(page[uchar(c)].unicode());
    return words.count();
}

} // namespace

Utf8Scan scanUtf8(QByteArrayView bytes) {
    Utf8Scan s;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const begin = p;
    const auto* const end = p + bytes.size();
    s.bom = bytes.size() >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF;
    const unsigned char* badRunEnd = nullptr; // just past the last bad byte
    // Counted in locals: the compiler keeps them in registers, as it cannot
    // keep the fields of the result across reads of bytes that might be them.
    qint64 good = 0, evidence = 0, bad = 0, places = 0, firstBad = -1;
    while (p < end) {
        const unsigned c = *p;
        if (c < 0x80) {
            // Plain ASCII, the bulk of most files, eight bytes at a time, up to
            // the first byte that is not.
            for (;;) {
                if (end - p < 8) {
                    while (p < end && *p < 0x80)
                        ++p;
                    break;
                }
                std::uint64_t word;
                std::memcpy(&word, p, 8);
                if (const std::uint64_t high = word & 0x8080808080808080ull) {
                    p += unsigned(std::countr_zero(high)) >> 3;
                    break;
                }
                p += 8;
            }
            continue;
        }
        // Every sequence goes on with a byte of 10xxxxxx; most bytes of
        // Windows-1251 text do not.
        if (p + 1 < end && (p[1] & 0xC0) == 0x80) {
            if (c - 0xC2u < 0x1Eu) {
                // Two bytes, every letter of Russian in UTF-8.
                const unsigned code = ((c & 0x1Fu) << 6) | (p[1] & 0x3Fu);
                ++good;
                evidence += qint64((kTwoByte.bits[code >> 6] >> (code & 63)) & 1u);
                p += 2;
                continue;
            }
            if (c >= 0xE0) {
                if (const int n = sequenceLength(p, end); n > 0) {
                    ++good;
                    if (n == 3)
                        evidence += russianOrItsPunctuation3(
                            ((c & 0x0Fu) << 12) | (unsigned(p[1] & 0x3F) << 6) | unsigned(p[2] & 0x3F));
                    p += n;
                    continue;
                }
            }
        }
        if (bad++ == 0) firstBad = p - begin;
        if (p != badRunEnd) ++places;
        badRunEnd = ++p;
    }
    s.goodSequences = good;
    s.evidence = evidence;
    s.badSequences = bad;
    s.badPlaces = places;
    s.firstBad = firstBad;
    s.nonAscii = good > 0 || bad > 0;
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

bool utf8Text(const Utf8Scan& scan) {
    return scan.valid() && (scan.bom || scan.evidence > 0);
}

bool validReadsAsUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    if (bytes.startsWith("\xEF\xBB\xBF")) return true;
    bool nonAscii = false;
    while (p < end) {
        if (*p < 0x80) {
            std::uint64_t word;
            if (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080ull) == 0))
                p += 8;
            else
                ++p;
            continue;
        }
        nonAscii = true;
        const int n = sequenceLength(p, end);
        if (n == 0) return false; // not valid after all
        if (n < 4 && evidenceCode(codeOf(p, n))) return true;
        p += n;
    }
    return !nonAscii;
}

bool brokenUtf8(QByteArrayView bytes, const Utf8Scan& scan) {
    if (scan.valid()) return false;
    if (scan.bom) return true;
    // Each reading counted only for a file that would otherwise be taken for damaged.
    return scan.evidence >= 2 * scan.badPlaces && wordLettersUtf8(bytes) >= wordLetters1251(bytes);
}

Encoding decide(QByteArrayView bytes) {
    const Utf8Scan s = scanUtf8(bytes);
    return s.bom || utf8Text(s) ? Encoding::Utf8 : Encoding::Cp1251;
}

Reading reading(QByteArrayView bytes, const Utf8Scan& scan, Stated stated) {
    if (utf8Text(scan)) return Reading::Utf8;
    if (stated == Stated::SingleByte) return Reading::SingleByte;
    if (brokenUtf8(bytes, scan)) return Reading::Damaged;
    if (scan.valid() && (stated == Stated::Utf8 || !scan.nonAscii)) return Reading::Utf8;
    return Reading::Cp1251;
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

QString notUtf8Note(const QString& fileName, const Utf8Scan& scan, const QString& declared) {
    const QString place = scan.firstBad >= 0 ? QStringLiteral(" (") + badPlaceText(scan) + u')' : QString();
    if (!declared.isEmpty())
        return QStringLiteral("Файл \"") + fileName +
               QStringLiteral("\" прочитан в указанной в нем кодировке ") + declared +
               QStringLiteral(": в кодировке UTF-8 он не читается") + place + u'.';
    return QStringLiteral("Файл \"") + fileName +
           QStringLiteral("\" прочитан в кодировке Windows-1251: в кодировке UTF-8, указанной в нем или "
                          "принятой без указания, он не читается") +
           place + u'.';
}

} // namespace outsidetext
