#include "schema/EditorText.h"

#include "platform/Cp1251.h"
#include "platform/OutsideText.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <optional>

namespace editortext {

namespace {

// A byte order mark is a character of the text, as it is of the file: read
// into the text, and written back from it by a save.
QStringDecoder decoderOf(const QByteArray& name) {
    return QStringDecoder(name.constData(), QStringDecoder::Flag::ConvertInitialBom);
}

// UTF-16 and UTF-32 as XML tells them: by the mark, or for UTF-16 without one
// by the "<?" of a declaration. The mark of UTF-32LE begins as UTF-16LE's does
// and wins.
struct Wide {
    const char* codec;
    int unit; // bytes
    bool bigEndian;
};
std::optional<Wide> wideOf(QByteArrayView bytes) {
    const auto startsWith = [bytes](const char* prefix, qsizetype n) {
        return bytes.size() >= n && std::memcmp(bytes.data(), prefix, size_t(n)) == 0;
    };
    if (startsWith("\x00\x00\xFE\xFF", 4)) return Wide{"UTF-32BE", 4, true};
    if (startsWith("\xFF\xFE\x00\x00", 4)) return Wide{"UTF-32LE", 4, false};
    if (startsWith("\xFE\xFF", 2) || startsWith("\x00<\x00?", 4)) return Wide{"UTF-16BE", 2, true};
    if (startsWith("\xFF\xFE", 2) || startsWith("<\x00?\x00", 4)) return Wide{"UTF-16LE", 2, false};
    return std::nullopt;
}

// Of UTF-16 of an odd number of bytes: the unit where a byte stands astray
// (one too many, or one missing). Past it every unit is made of halves of two
// characters, most of them valid units of other scripts, so the text breaks
// only where the bytes run out; the byte is where the text read from one
// byte later is text again. Found as the place that leaves most units of
// Latin, Cyrillic and their signs, read as they stand before it and from one
// byte later after it: the first of them, when several do as well.
qsizetype strayUnit(QByteArrayView bytes, bool bigEndian) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size(), units = n / 2;
    const auto textual = [&](qsizetype at) {
        const char16_t c = bigEndian ? char16_t(p[at] << 8 | p[at + 1]) : char16_t(p[at + 1] << 8 | p[at]);
        return c < 0x530 || (c >= 0x2000 && c < 0x2200) || c == 0xFEFF;
    };
    // Units read from byte 2k + 1 on, for every k.
    qsizetype shifted = 0;
    for (qsizetype at = 1; at + 1 < n; at += 2)
        shifted += textual(at);
    qsizetype best = units, bestScore = -1, before = 0;
    for (qsizetype k = 0; k <= units; ++k) {
        if (before + shifted > bestScore) {
            bestScore = before + shifted;
            best = k;
        }
        if (k == units) break;
        before += textual(2 * k);
        if (2 * k + 2 < n) shifted -= textual(2 * k + 1);
    }
    return best;
}

// The first place where the bytes hold no character of their encoding: a
// unit cut short at the end, a surrogate out of its pair, a value past
// U+10FFFF; in UTF-16 of an odd number of bytes, where a byte stands astray,
// when nothing before it is damaged. The codec library passes such units
// through or reads them as U+FFFD, and the text box, holding UTF-8, cannot
// keep them: a save would write something else. Line and position count
// characters, the mark left out.
std::optional<QString> damagedPlace(QByteArrayView bytes, const Wide& w) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    const auto unitAt = [&](qsizetype at) {
        char32_t c = 0;
        for (int k = 0; k < w.unit; ++k)
            c |= char32_t(p[at + (w.bigEndian ? w.unit - 1 - k : k)]) << (8 * k);
        return c;
    };
    const qsizetype stray = w.unit == 2 && n % 2 ? 2 * strayUnit(bytes, w.bigEndian) : n;
    const auto isHigh = [](char32_t c) { return c >= 0xD800 && c < 0xDC00; };
    const auto isLow = [](char32_t c) { return c >= 0xDC00 && c < 0xE000; };
    qint64 line = 1, column = 1;
    for (qsizetype at = 0; at < n;) {
        qsizetype step = w.unit;
        bool bad = at + w.unit > n || at >= stray;
        char32_t c = 0;
        if (!bad) {
            c = unitAt(at);
            if (w.unit == 2 && isHigh(c)) {
                step = 4;
                bad = at + 4 > n || !isLow(unitAt(at + 2));
            } else {
                bad = isHigh(c) || isLow(c) || c > 0x10FFFF;
            }
        }
        if (bad) return QStringLiteral("строка %1, позиция %2").arg(line).arg(column);
        if (c == u'\n') {
            ++line;
            column = 1;
        } else if (at > 0 || c != 0xFEFF) {
            ++column;
        }
        at += step;
    }
    return std::nullopt;
}

// The encoding of text in UTF-16 or UTF-32, or none for text in neither.
std::optional<Encoding> wideEncodingOf(QByteArrayView bytes) {
    const std::optional<Wide> wide = wideOf(bytes);
    if (!wide) return std::nullopt;
    Encoding e;
    if (const std::optional<QString> place = damagedPlace(bytes, *wide))
        e.refusal = QStringLiteral("его текст в кодировке ") + QLatin1String(wide->codec) +
                    QStringLiteral(" поврежден, первое поврежденное место: ") + *place;
    else
        e.codec = wide->codec;
    return e;
}

bool namesWindows1251(const QByteArray& name) {
    return name == "windows-1251" || name == "cp1251" || name == "cp-1251" || name == "x-cp1251";
}

// The codec library reads the declared encoding, and reads ASCII as ASCII
// (the declaration itself is in it).
bool readable(const QByteArray& name) {
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid()) return false;
    static const QByteArray ascii =
        "\t\r\n <>?=\"'/!-:._0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    return QString(decoder.decode(ascii)) == QLatin1String(ascii) && !decoder.hasError();
}

// The bytes read in the codec and written back in it are the bytes: a save of
// the unchanged text gives back the file.
bool readsBack(QByteArrayView bytes, const QByteArray& name) {
    QStringDecoder decoder = decoderOf(name);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) return false;
    QStringEncoder encoder(name.constData());
    const QByteArray back = encoder.encode(text);
    return !encoder.hasError() && back == bytes;
}

} // namespace

Encoding encodingOf(QByteArrayView bytes, const QString& fileName) {
    if (std::optional<Encoding> wide = wideEncodingOf(bytes)) return *wide;
    const QByteArray declared = outsidetext::xmlDeclaredEncoding(bytes);
    const bool declaredUtf8 = declared == "utf-8" || declared == "utf8";
    const bool declaredOther = !declared.isEmpty() && !declaredUtf8 && !namesWindows1251(declared);
    // A declared encoding the program reads is what UTF-8 is weighed against.
    const bool readableOther = declaredOther && readable(declared);
    const outsidetext::Utf8Scan scan = outsidetext::scanUtf8(bytes);
    const outsidetext::Reading reading =
        outsidetext::reading(bytes, scan,
                             declared.isEmpty() ? outsidetext::Stated::Nothing
                             : declaredUtf8     ? outsidetext::Stated::Utf8
                                                : outsidetext::Stated::SingleByte,
                             readableOther ? QByteArrayView(declared) : QByteArrayView());
    Encoding e;
    if (outsidetext::inUtf8(reading)) {
        e.utf8 = true;
        if (reading == outsidetext::Reading::Utf8Undecided)
            e.note = outsidetext::undecidedNote(fileName, outsidetext::differenceOf(bytes, scan, true));
        else if (!declared.isEmpty() && !declaredUtf8)
            e.note = QStringLiteral("В файле указана кодировка ") + outsidetext::shownName(declared) +
                     QStringLiteral(", но его текст в кодировке UTF-8: он открыт в ней.");
        return e;
    }
    if (declaredOther) {
        if (readableOther && readsBack(bytes, declared)) {
            e.codec = declared;
            if (scan.evidence > 0)
                e.note = outsidetext::notUtf8Note(fileName,
                                                  outsidetext::differenceOf(bytes, scan, false, declared),
                                                  QString::fromLatin1(declared));
            return e;
        }
        e.note = QStringLiteral("В файле указана кодировка ") + outsidetext::shownName(declared.left(40)) +
                 QStringLiteral(", которую программа не читает: он открыт в кодировке Windows-1251.");
        return e;
    }
    if (reading == outsidetext::Reading::SingleByte) {
        // Declared Windows-1251.
        if (scan.evidence > 0)
            e.note = outsidetext::notUtf8Note(fileName, outsidetext::differenceOf(bytes, scan, false),
                                              QString::fromLatin1(declared));
    } else if (reading == outsidetext::Reading::Damaged) {
        e.note = QStringLiteral("Текст файла в кодировке UTF-8 поврежден, первое поврежденное место: ") +
                 outsidetext::badPlaceText(scan) + QStringLiteral(". Файл открыт в кодировке Windows-1251.");
    } else if (scan.evidence > 0) {
        e.note = outsidetext::notUtf8Note(fileName, outsidetext::differenceOf(bytes, scan, false));
    } else if (declaredUtf8) {
        e.note = QStringLiteral("В файле указана кодировка UTF-8, но его текст не в ней (") +
                 outsidetext::badPlaceText(scan) + QStringLiteral("): он открыт в кодировке Windows-1251.");
    }
    return e;
}

bool isUtf8(QByteArrayView bytes) {
    return encodingOf(bytes).utf8;
}

QString fromUtf8KeepingMark(QByteArrayView utf8) {
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

namespace {
// The text of bytes that are not UTF-8: in the declared codec, else in Windows-1251.
QString decodedOther(QByteArrayView bytes, const Encoding& encoding) {
    if (encoding.codec.isEmpty()) return cp1251::decode(bytes);
    QStringDecoder decoder = decoderOf(encoding.codec);
    return decoder.decode(bytes);
}
} // namespace

QByteArray asUtf8(QByteArrayView bytes, const Encoding& encoding) {
    return encoding.utf8 ? bytes.toByteArray() : decodedOther(bytes, encoding).toUtf8();
}

Decoded decode(QByteArrayView bytes) {
    Decoded d;
    const Encoding encoding = encodingOf(bytes);
    if (encoding.utf8) {
        d.text = fromUtf8KeepingMark(bytes);
        d.utf8 = true;
        return d;
    }
    d.text = decodedOther(bytes, encoding);
    d.codec = encoding.codec;
    return d;
}

std::optional<QByteArray> encode(const QString& text, bool utf8, QString* error, const QByteArray& codec) {
    if (utf8) return text.toUtf8();
    if (!codec.isEmpty()) {
        QStringEncoder encoder(codec.constData());
        QByteArray bytes = encoder.encode(text);
        // A character the encoding has no place for is not written as another.
        QStringDecoder decoder = decoderOf(codec);
        if (!encoder.hasError() && QString(decoder.decode(bytes)) == text) return bytes;
        if (error)
            *error = QStringLiteral("Текст содержит символы, которые нельзя записать в кодировке ") +
                     QString::fromLatin1(codec) + QStringLiteral(". Файл не сохранен.");
        return std::nullopt;
    }
    bool lossy = false;
    QByteArray bytes = cp1251::encode(text, &lossy);
    if (lossy) {
        if (error)
            *error =
                QStringLiteral("Текст содержит символы, которые нельзя записать в кодировке Windows-1251. "
                               "Файл не сохранен.");
        return std::nullopt;
    }
    return bytes;
}

namespace {

// A display break may stand before `at`: not inside a UTF-8 character. The
// ends of lines (CR and LF) never come inside the stretch a break is sought in,
// so no break parts a CR from its LF or makes one with it.
bool breakMayStandAt(const char* data, qsizetype at) {
    return (static_cast<unsigned char>(data[at]) & 0xC0) != 0x80;
}

// Where the display line that has run to `from` is broken, looking no further
// than `reach` bytes on and never at `end` (the line's end) or past it: after
// the first "><" there, else after the first blank or ">", else, when the line
// goes on past the stretch, at its last character boundary. -1: not broken.
qsizetype breakPlace(const char* data, qsizetype from, qsizetype end, qsizetype reach) {
    const qsizetype to = std::min(end, from + reach);
    for (const char* p = data + from; p + 1 < data + to;) {
        p = static_cast<const char*>(std::memchr(p, '>', size_t(data + to - p - 1)));
        if (!p) break;
        if (p[1] == '<') return p - data + 1;
        ++p;
    }
    for (qsizetype at = from; at < to; ++at) {
        const char c = data[at];
        if ((c == ' ' || c == '\t' || c == '>') && at + 1 < end) return at + 1;
    }
    if (to == end) return -1; // what is left of the line is short enough
    for (qsizetype at = to; at > from; --at)
        if (breakMayStandAt(data, at)) return at;
    return -1;
}

} // namespace

std::vector<qsizetype> displayBreakPlaces(QByteArrayView utf8, qsizetype limit) {
    std::vector<qsizetype> places;
    const char* data = utf8.data();
    const qsizetype n = utf8.size();
    qsizetype i = 0;
    while (i < n) {
        // A line ends at CR or LF, as the text box ends it.
        const void* nl = std::memchr(data + i, '\n', size_t(n - i));
        qsizetype lineEnd = nl ? static_cast<const char*>(nl) - data : n;
        if (const void* cr = std::memchr(data + i, '\r', size_t(lineEnd - i)))
            lineEnd = static_cast<const char*>(cr) - data;
        for (qsizetype start = i; lineEnd - start > limit;) {
            const qsizetype at = breakPlace(data, start + limit, lineEnd, std::max<qsizetype>(1, limit / 4));
            if (at < 0) break;
            places.push_back(at);
            start = at;
        }
        i = lineEnd + 1;
    }
    return places;
}

LineEnds lineEndsOf(QByteArrayView utf8) {
    const char* const data = utf8.data();
    const qsizetype n = utf8.size();
    bool loneLf = false, loneCr = false;
    // The kind of the first line end, the line ends being met in order.
    std::optional<LineEnds::Eol> first;
    const auto seen = [&](LineEnds::Eol kind) {
        if (!first) first = kind;
    };
    for (qsizetype i = 0; i < n;) {
        const void* hit = std::memchr(data + i, '\r', size_t(n - i));
        const qsizetype at = hit ? static_cast<const char*>(hit) - data : n;
        // LFs before this CR stand alone.
        if (std::memchr(data + i, '\n', size_t(at - i))) {
            loneLf = true;
            seen(LineEnds::Eol::Lf);
        }
        if (at == n) break;
        if (at + 1 < n && data[at + 1] == '\n') {
            seen(LineEnds::Eol::CrLf);
            i = at + 2;
        } else {
            loneCr = true;
            seen(LineEnds::Eol::Cr);
            i = at + 1;
        }
    }
    LineEnds e;
    e.eol = first.value_or(LineEnds::Eol::CrLf);
    if (loneCr && (!loneLf || e.eol == LineEnds::Eol::Cr)) e.breakByte = '\r';
    return e;
}

LineEnds::Eol LineEnds::newLineBetween(char before, char after) const {
    if (eol == Eol::Cr && after == '\n') return Eol::Lf;
    if (eol == Eol::Lf && before == '\r') return Eol::Cr;
    return eol;
}

namespace {
// The bytes of the character at `i` when XML forbids it (`code` then is its
// code), else 0. Line ends are the caller's.
inline qsizetype forbiddenAt(const char* p, qsizetype i, qsizetype n, char32_t& code) {
    const auto c = static_cast<unsigned char>(p[i]);
    if (c < 0x20) {
        if (c == '\t') return 0;
        code = c;
        return 1;
    }
    // U+FFFE and U+FFFF: EF BF BE, EF BF BF.
    if (c == 0xEF && i + 2 < n && static_cast<unsigned char>(p[i + 1]) == 0xBF &&
        (static_cast<unsigned char>(p[i + 2]) & 0xFE) == 0xBE) {
        code = 0xFFFE | (static_cast<unsigned char>(p[i + 2]) & 1);
        return 3;
    }
    return 0;
}
} // namespace

QByteArray fromOutside(QByteArrayView text, QByteArrayView eol, LeftOut& leftOut) {
    leftOut = {};
    const char* p = text.data();
    const qsizetype n = text.size();
    QByteArray out;
    out.reserve(n);
    // One scan; the runs of bytes between line ends and forbidden characters copied whole.
    qsizetype kept = 0; // the bytes before `kept` are in `out` or left out
    char32_t code = 0;
    for (qsizetype i = 0; i < n;) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c >= 0x20 && c != 0xEF) {
            ++i;
            continue;
        }
        out.append(p + kept, i - kept);
        if (c == '\r' || c == '\n') {
            out.append(eol);
            i += c == '\r' && i + 1 < n && p[i + 1] == '\n' ? 2 : 1;
        } else if (const qsizetype length = forbiddenAt(p, i, n, code); length > 0) {
            ++leftOut.counts[code];
            i += length;
        } else {
            out.append(p[i++]);
        }
        kept = i;
    }
    out.append(p + kept, n - kept);
    return out;
}

QString leftOutNote(const LeftOut& leftOut) {
    constexpr int kNamed = 4;
    qsizetype total = 0;
    QStringList named;
    for (const auto& [code, count] : leftOut.counts) {
        total += count;
        if (named.size() < kNamed)
            named << (code == 0 ? QStringLiteral("NUL")
                                : QStringLiteral("U+%1").arg(uint(code), 4, 16, QChar(u'0')).toUpper()) +
                         QStringLiteral(" — ") + QString::number(count);
    }
    return QStringLiteral("Вставлен текст без недопустимых в XML символов (пропущено %1): ").arg(total) +
           named.join(QStringLiteral(", ")) +
           (qsizetype(leftOut.counts.size()) > kNamed ? QStringLiteral(" и другие.") : QStringLiteral("."));
}

QStringView withoutTrailingBreaks(QStringView text) {
    do {
        if (text.endsWith(u"\r\n"))
            text.chop(2);
        else if (text.endsWith(u'\n'))
            text.chop(1);
        else
            break;
    } while (text.size() > 2);
    return text;
}

bool sameText(QStringView shown, QStringView reference) {
    return withoutTrailingBreaks(shown) == withoutTrailingBreaks(reference);
}

namespace {
// More than two characters: a UTF-8 character takes at most four bytes. A
// mark counts, as it does in the text.
bool moreThanTwoCharacters(QByteArrayView utf8) {
    return utf8.size() > 8 || fromUtf8KeepingMark(utf8).size() > 2;
}
} // namespace

QByteArrayView withoutTrailingBreaks(QByteArrayView text) {
    do {
        if (text.endsWith("\r\n"))
            text.chop(2);
        else if (text.endsWith('\n'))
            text.chop(1);
        else
            break;
    } while (moreThanTwoCharacters(text));
    return text;
}

bool sameText(QByteArrayView shown, QByteArrayView reference) {
    return withoutTrailingBreaks(shown) == withoutTrailingBreaks(reference);
}

int countSubStrings(QStringView text, QStringView sub, int start) {
    if (sub.isEmpty()) return 0;
    int count = 0;
    qsizetype pos = std::max(0, start - 1);
    while ((pos = text.indexOf(sub, pos)) >= 0) {
        ++count;
        pos += sub.size();
    }
    return count;
}

std::optional<qsizetype> findNext(QStringView text, QStringView needle, qsizetype selectionStart) {
    if (needle.isEmpty()) return std::nullopt;
    // Compared character by character without regard to case, so that a place
    // found is a place of the text itself: lower-casing the whole text first
    // would shift every place after a character whose lower case is longer.
    const auto find = [&](qsizetype from) { return text.indexOf(needle, from, Qt::CaseInsensitive); };
    const qsizetype p = std::clamp<qsizetype>(selectionStart, 0, text.size());
    qsizetype hit = find(p);
    if (hit == p) hit = find(p + needle.size());
    if (hit < 0) hit = find(0);
    if (hit < 0) return std::nullopt;
    return hit;
}

} // namespace editortext
