#include "platform/OutsideText.h"

#include "platform/Cp1251.h"

#include <QStringDecoder>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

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

// The first byte past ASCII from p on, eight bytes at a time, or `end`.
const unsigned char* pastAscii(const unsigned char* p, const unsigned char* end) {
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (const std::uint64_t high = word & 0x8080808080808080ull)
            return p + (unsigned(std::countr_zero(high)) >> 3);
    }
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

// What a character is to a word of Russian: a letter of its alphabet (capital
// or small), a letter of another alphabet, or something else, which ends a word.
enum Letter : unsigned char { None, Capital, Small, Other };

Letter letterOf(char32_t code) {
    if ((code >= 0x410 && code < 0x430) || code == 0x401) return Capital;
    if ((code >= 0x430 && code < 0x450) || code == 0x451) return Small;
    return QChar::isLetter(code) ? Other : None;
}

// What every character of the first plane is to a word, looked up rather than
// asked of the character tables for each character of a text.
const unsigned char* planeLetters() {
    static const std::unique_ptr<unsigned char[]> table = [] {
        auto t = std::make_unique<unsigned char[]>(0x10000);
        for (char32_t code = 0; code < 0x10000; ++code)
            t[code] = letterOf(code);
        return t;
    }();
    return table.get();
}

// A single-byte page read byte by byte: what each byte is to a word, and
// whether it stands for what Russian text does not hold (a letter of another
// alphabet, a byte without a character).
struct PageTable {
    unsigned char letter[256];
    bool against[256];
    bool dash[256]; // – or —
};

PageTable pageTableOf(QByteArrayView codec) {
    PageTable t{};
    QString chars;
    if (!codec.isEmpty()) {
        const QByteArray name = codec.toByteArray();
        QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
        for (int b = 0; b < 256 && decoder.isValid(); ++b) {
            const char byte = char(b);
            const QString c = decoder.decode(QByteArrayView(&byte, 1));
            chars += c.size() == 1 ? c[0] : QChar(QChar::ReplacementCharacter);
        }
    }
    if (chars.size() != 256) {
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = char(i);
        chars = cp1251::decode(all);
    }
    for (int b = 0; b < 256; ++b) {
        const char16_t c = chars[b].unicode();
        t.letter[b] = letterOf(c);
        // Windows-1251 leaves 0x98 without a character: it reads as the control of its number.
        t.against[b] = b >= 0x80 && (c == QChar::ReplacementCharacter || !evidenceCode(c));
        t.dash[b] = c == 0x2013 || c == 0x2014;
    }
    return t;
}

const PageTable& windows1251Table() {
    static const PageTable t = pageTableOf({});
    return t;
}

// The Russian letters a reading makes into words: runs of two or more letters
// written as a word is (capitals, or small letters after a capital or none).
// A run that holds a letter of another alphabet, a small letter before a
// capital, or one letter three times over ("яяя" of a stretch of bytes FF) is
// no word. Single letters tell nothing: a point is named "т1" or "Р—1".
class WordLetters {
  public:
    // A letter (Capital, Small or Other) of the run.
    void add(unsigned char kind, char32_t code) {
        if (kind == Other) spoiled_ = true;
        if (length_ == 0) {
            capitalFirst_ = kind == Capital;
        } else {
            if (kind == Capital) capitalAfter_ = true;
            if (kind == Small) smallAfter_ = true;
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
    // The letters of the words ended so far.
    qint64 counted() const { return count_; }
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

// Where the run of letters holding the byte at p starts: back over the
// letters of ASCII before it (which spoil a word of Russian), no further than
// `from`, where the last run looked at ended.
const unsigned char* runStart(const unsigned char* p, const unsigned char* from, const unsigned char* plane) {
    while (p > from && plane[p[-1]] != None)
        --p;
    return p;
}

// The letters in words of the bytes read as UTF-8: a bad byte ends a word.
// Only runs of letters that hold a byte past ASCII are looked at one
// character at a time: a run of ASCII alone is no word of Russian. Counting
// stops once past `enough`: the weighing asks no more.
qint64 wordLettersUtf8(QByteArrayView bytes, qint64 enough = std::numeric_limits<qint64>::max()) {
    const unsigned char* plane = planeLetters();
    WordLetters words;
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = begin + bytes.size();
    const unsigned char* done = begin;
    for (const unsigned char* p = pastAscii(begin, end); p < end; p = pastAscii(p, end)) {
        for (p = runStart(p, done, plane); p < end;) {
            const unsigned c = *p;
            unsigned char kind;
            char32_t code;
            int n = 1;
            if (c < 0x80) {
                kind = plane[c];
                code = c;
            } else if (c - 0xC2u < 0x1Eu && p + 1 < end && (p[1] & 0xC0) == 0x80) {
                code = ((c & 0x1Fu) << 6) | (p[1] & 0x3Fu);
                kind = plane[code];
                n = 2;
            } else if ((n = sequenceLength(p, end)) > 0) {
                code = codeOf(p, n);
                kind = code < 0x10000 ? plane[code] : static_cast<unsigned char>(letterOf(code));
            } else {
                // A bad byte ends the run.
                kind = None;
                code = 0;
                n = 1;
            }
            if (kind == None) {
                if (c >= 0x80) p += n; // past ASCII: looked at; ASCII: the next run's business
                break;
            }
            words.add(kind, code);
            p += n;
        }
        words.end();
        done = p;
        if (words.counted() > enough) break;
    }
    return words.count();
}

// The same of the bytes read in a single-byte page, and how many of them stand
// for what Russian text does not hold.
struct PageWords {
    qint64 letters = 0;
    qint64 against = 0;
};
PageWords wordLettersPage(QByteArrayView bytes, const PageTable& page) {
    WordLetters words;
    qint64 against = 0;
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = begin + bytes.size();
    const unsigned char* done = begin;
    for (const unsigned char* p = pastAscii(begin, end); p < end; p = pastAscii(p, end)) {
        for (p = runStart(p, done, page.letter); p < end; ++p) {
            const unsigned c = *p;
            against += page.against[c];
            if (page.letter[c] == None) {
                if (c >= 0x80) ++p;
                break;
            }
            words.add(page.letter[c], c);
        }
        words.end();
        done = p;
    }
    return {words.count(), against};
}

// Whether the page reading of the well-formed UTF-8 sequences among the bytes
// is what a person writes, where every such sequence stands for Russian: each
// must read as a Russian letter followed by a dash ("Р—1" is the UTF-8 of "З1",
// a name written as "Т—1" is). Any other reading glues a sign or a letter to
// a letter where nobody writes one ("С‚1" of "т1", "Р¤1" of "Ф1", "РЁ1" of
// "Ш1", "Рё" of "и", "в„–" of "№"), and is no evidence for the page. Bytes
// that are no UTF-8 are passed over. Stops at the first sequence that is not.
bool pageReadingIsWriting(QByteArrayView bytes, const PageTable& page) {
    const auto* const begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = begin + bytes.size();
    for (const unsigned char* p = pastAscii(begin, end); p < end; p = pastAscii(p, end)) {
        const int n = sequenceLength(p, end);
        if (n == 0) {
            ++p;
            continue;
        }
        const unsigned char lead = page.letter[p[0]];
        if (n != 2 || (lead != Capital && lead != Small) || !page.dash[p[1]]) return false;
        p += 2;
    }
    return true;
}

// Which reading of valid UTF-8 holding sequences both of Russian and of what
// Russian text does not hold wins: the one making more letters in Russian
// words; where they make as many, the page, unless its text holds what
// Russian text does not as well; then neither.
enum class Weight { Utf8, Page, Even };
Weight weigh(QByteArrayView bytes, const PageTable& page) {
    const PageWords paged = wordLettersPage(bytes, page);
    const qint64 utf8 = wordLettersUtf8(bytes, paged.letters);
    if (utf8 != paged.letters) return utf8 > paged.letters ? Weight::Utf8 : Weight::Page;
    return paged.against > 0 ? Weight::Even : Weight::Page;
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
            // Plain ASCII, the bulk of most files, up to the first byte that is not.
            p = pastAscii(p, end);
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

bool brokenUtf8(QByteArrayView bytes, const Utf8Scan& scan) {
    if (scan.valid()) return false;
    if (scan.bom) return true;
    // Each reading counted only for a file that would otherwise be taken for damaged.
    if (scan.evidence < 2 * scan.badPlaces) return false;
    const qint64 paged = wordLettersPage(bytes, windows1251Table()).letters;
    const qint64 utf8 = wordLettersUtf8(bytes, paged);
    if (utf8 != paged) return utf8 > paged;
    // As many words either way (none, where the names are single letters):
    // UTF-8 of Russian but for the bad places, where its every sequence is
    // Russian and Windows-1251 reads them as nobody writes ("РЅ1" of "н1").
    return scan.against() == 0 && !pageReadingIsWriting(bytes, windows1251Table());
}

Reading reading(QByteArrayView bytes, const Utf8Scan& scan, Stated stated, QByteArrayView page) {
    const Reading singleByte = stated == Stated::SingleByte ? Reading::SingleByte : Reading::Cp1251;
    if (scan.bom)
        return scan.valid()                   ? Reading::Utf8
               : stated == Stated::SingleByte ? Reading::SingleByte
                                              : Reading::Damaged;
    if (!scan.nonAscii) return stated == Stated::SingleByte ? Reading::SingleByte : Reading::Utf8;
    if (scan.valid()) {
        if (stated == Stated::Utf8) return Reading::Utf8;
        if (scan.evidence == 0) return singleByte;
        std::optional<PageTable> other;
        if (stated == Stated::SingleByte && !page.isEmpty()) other = pageTableOf(page);
        const PageTable& table = other ? *other : windows1251Table();
        if (scan.against() == 0) {
            // Every sequence Russian: UTF-8, its page reading no evidence
            // however few words the UTF-8 makes, but where that reading is
            // what a person writes as well and neither makes a word.
            if (!pageReadingIsWriting(bytes, table) || wordLettersUtf8(bytes, 0) > 0) return Reading::Utf8;
            return stated == Stated::SingleByte ? Reading::SingleByte : Reading::Utf8Undecided;
        }
        switch (weigh(bytes, table)) {
        case Weight::Utf8:
            return Reading::Utf8;
        case Weight::Page:
            return singleByte;
        case Weight::Even:
            break;
        }
        // Neither reading is Russian alone ("Київ" in UTF-8, "РљРёС—РІ" in
        // Windows-1251): as the file states, else UTF-8, the page reading of
        // letters of other alphabets being no one's writing either.
        return stated == Stated::SingleByte ? Reading::SingleByte : Reading::Utf8;
    }
    if (stated == Stated::SingleByte) return Reading::SingleByte;
    if (brokenUtf8(bytes, scan)) return Reading::Damaged;
    return Reading::Cp1251;
}

bool validReadsAsUtf8(QByteArrayView bytes) {
    return reading(bytes, scanUtf8(bytes), Stated::Nothing) == Reading::Utf8;
}

Encoding decide(QByteArrayView bytes) {
    const Utf8Scan scan = scanUtf8(bytes);
    if (!scan.bom && !scan.nonAscii) return Encoding::Cp1251; // reads the same either way
    const Reading r = reading(bytes, scan, Stated::Nothing);
    return inUtf8(r) ? Encoding::Utf8 : Encoding::Cp1251;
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

namespace {

// "\xNN" of a byte or a character below U+0100, "\uNNNN" of another.
QString escaped(char32_t c) {
    return (c < 0x100 ? QStringLiteral("\\x") : QStringLiteral("\\u")) +
           QString::number(uint(c), 16).toUpper().rightJustified(c < 0x100 ? 2 : 4, u'0');
}

// A character a note can show as it is, or "\xNN" / "\uNNNN" for one that has
// no look of its own (a control, a mark without a letter, a format character).
QString shown(QStringView text) {
    QString out;
    for (const char32_t c : text.toUcs4()) {
        const auto category = QChar::category(c);
        if (QChar::isPrint(c) && category != QChar::Mark_NonSpacing && category != QChar::Mark_Enclosing) {
            out += QString::fromUcs4(&c, 1);
        } else {
            out += escaped(c);
        }
    }
    return out;
}

// A byte a quoted word goes on over: a letter or digit of ASCII, a sign that
// names of points hold, or a byte past ASCII.
bool wordByte(unsigned char c) {
    return c >= 0x80 || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') || c == '.' ||
           c == ',' || c == '-' || c == '_' || c == '/';
}

QString inPage(QByteArrayView bytes, QByteArrayView page) {
    if (!page.isEmpty()) {
        QStringDecoder decoder(page.toByteArray().constData());
        if (decoder.isValid()) return decoder.decode(bytes);
    }
    return cp1251::decode(bytes);
}

QString quoted(const QString& text) {
    return u'"' + shown(text) + u'"';
}

QString differencePlace(const Difference& where) {
    if (where.notUtf8) return QStringLiteral(" (строка %1, позиция %2)").arg(where.line).arg(where.column);
    if (where.line == 0) return {};
    return QStringLiteral(" (строка %1: ").arg(where.line) + quoted(where.other) + QStringLiteral(", а не ") +
           quoted(where.read) + u')';
}

} // namespace

QString shownName(QByteArrayView name) {
    QString out;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F)
            out += QChar(b);
        else
            out += escaped(b);
    }
    return out;
}

Difference differenceOf(QByteArrayView bytes, const Utf8Scan& scan, bool readAsUtf8, QByteArrayView page) {
    Difference d;
    if (!scan.valid()) {
        d.notUtf8 = true;
        d.line = scan.firstBadLine;
        d.column = scan.firstBadColumn;
        return d;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    const qsizetype at = pastAscii(data, data + n) - data;
    if (at == n) return d;
    d.line = placeOf(bytes, at).line;
    // The word there, at most 24 bytes either way, its ends at characters of UTF-8.
    constexpr qsizetype reach = 24;
    qsizetype from = at, to = at;
    while (from > 0 && at - from < reach && wordByte(data[from - 1]))
        --from;
    while (to < n && to - at < reach && wordByte(data[to]))
        ++to;
    while (to < n && to > at && (data[to] & 0xC0) == 0x80)
        --to;
    if (to == at) to = at + qsizetype(std::max(1, sequenceLength(data + at, data + n)));
    const QByteArrayView word = bytes.sliced(from, to - from);
    const QString utf8 = QString::fromUtf8(word), single = inPage(word, page);
    d.read = readAsUtf8 ? utf8 : single;
    d.other = readAsUtf8 ? single : utf8;
    return d;
}

QString notUtf8Note(const QString& fileName, const Difference& where, const QString& declared) {
    const QString place = differencePlace(where);
    const QString head =
        QStringLiteral("Файл \"") + fileName +
        (declared.isEmpty() ? QStringLiteral("\" прочитан в кодировке Windows-1251")
                            : QStringLiteral("\" прочитан в указанной в нем кодировке ") + declared);
    if (!where.notUtf8) return head + QStringLiteral("; в кодировке UTF-8 он читается иначе") + place + u'.';
    if (!declared.isEmpty())
        return head + QStringLiteral(": в кодировке UTF-8 он не читается") + place + u'.';
    return head +
           QStringLiteral(": в кодировке UTF-8, указанной в нем или принятой без указания, он не читается") +
           place + u'.';
}

QString undecidedNote(const QString& fileName, const Difference& where) {
    return QStringLiteral("Файл \"") + fileName +
           QStringLiteral("\" прочитан в кодировке UTF-8; в кодировке Windows-1251 он читается иначе") +
           differencePlace(where) + u'.';
}

} // namespace outsidetext
