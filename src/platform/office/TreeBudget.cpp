#include "platform/office/TreeBudget.h"

#include "platform/office/ZipArchive.h"

#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace office {

namespace {

bool blank(char32_t u) {
    return u == ' ' || u == '\t' || u == '\r' || u == '\n';
}

template <int Width, bool BigEndian> char32_t unitAt(const uchar* p) {
    if constexpr (Width == 1)
        return *p;
    else if constexpr (Width == 2)
        return BigEndian ? char32_t(p[0] << 8 | p[1]) : char32_t(p[1] << 8 | p[0]);
    else if constexpr (BigEndian)
        return char32_t(p[0]) << 24 | char32_t(p[1]) << 16 | char32_t(p[2]) << 8 | p[3];
    else
        return char32_t(p[3]) << 24 | char32_t(p[2]) << 16 | char32_t(p[1]) << 8 | p[0];
}

// The bytes of UTF-8 a code unit becomes, at most, when the parser converts it.
template <int Width> std::uint64_t utf8Bytes(char32_t u) {
    if (u < 0x80) return 1;
    if (u < 0x800) return 2;
    if (Width == 2) return u >= 0xD800 && u < 0xE000 ? 2 : 3; // a surrogate pair is four
    return u < 0x10000 ? 3 : 4;
}

// What the count is made of: the "<", the "<" followed by "/", the ">"
// followed (past blanks) by something other than "<", and the "=".
struct Markup {
    std::uint64_t opens = 0, endTags = 0, texts = 0, equals = 0;
};

СоставXML composition(const Markup& m) {
    СоставXML c;
    c.узлы = m.opens - m.endTags + m.texts;
    c.атрибуты = m.equals + 1;
    return c;
}

// How the lengths of a table are added up many bytes at a time: nearly every
// byte past ASCII adds `common` bytes to its one (a code page's letters all
// take two bytes of UTF-8); the few that add another number lie between `lo`
// and `hi`, and each adds `delta` more.
struct Weights {
    bool none = true;      // every byte stays one byte: nothing to add
    bool bytewise = false; // an ASCII byte changes length: weighed one by one
    int common = 0;
    int lo = 0x100, hi = 0;
    std::array<int, 256> delta{};
};

Weights weightsOf(const ДлиныUTF8& lengths) {
    Weights w;
    std::array<int, 5> seen{};
    for (int b = 0; b < 256; ++b) {
        w.none = w.none && lengths[b] == 1;
        w.bytewise = w.bytewise || (b < 0x80 && lengths[b] != 1);
        if (b >= 0x80) ++seen[std::min<int>(lengths[b], 4)];
    }
    w.common = int(std::max_element(seen.begin(), seen.end()) - seen.begin()) - 1;
    for (int b = 0x80; b < 256; ++b) {
        w.delta[b] = int(lengths[b]) - 1 - w.common;
        if (w.delta[b]) {
            w.lo = std::min(w.lo, b);
            w.hi = std::max(w.hi, b);
        }
    }
    return w;
}

// The count of bytes read one at a time, in one pass: the markup before the
// first zero byte (the parser's text ends there, though the whole is copied),
// whether "<!DOCTYPE" stands there, and what the bytes take as UTF-8. 16
// bytes a step where the machine has SSE2 (every x86-64), so a part of
// hundreds of megabytes is counted in a fraction of the time its unpacking
// takes; a byte of "<!", of a zero, of a ">" before a blank, or of a length
// other than most, is looked at alone.
СоставXML countBytes(const uchar* p, std::size_t n, const ДлиныUTF8& lengths) {
    const Weights w = weightsOf(lengths);
    Markup m;
    bool doctype = false;
    std::uint64_t added = 0; // the UTF-8 bytes beyond one a byte
    const auto isBlank = [](uchar b) { return b == ' ' || b == '\t' || b == '\r' || b == '\n'; };
    // After the ">" at i: whether something other than blanks and "<" follows.
    // Indented text has a run of blanks after nearly every ">": it is passed
    // over 16 bytes a step.
    const auto textAfter = [&](std::size_t i) {
        std::size_t j = i + 1;
#ifdef __SSE2__
        for (; j + 16 <= n; j += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + j));
            const __m128i blanks = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))),
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
            if (const unsigned other = ~unsigned(_mm_movemask_epi8(blanks)) & 0xFFFFu)
                return p[j + unsigned(__builtin_ctz(other))] != '<';
        }
#endif
        while (j < n && isBlank(p[j]))
            ++j;
        return j < n && p[j] != '<';
    };
    const auto doctypeAt = [&](std::size_t i) {
        return n - i >= 9 && std::memcmp(p + i, "<!DOCTYPE", 9) == 0;
    };
    std::size_t i = 0;
#ifdef __SSE2__
    // The matches are summed in byte lanes and added up every 255 steps, before
    // a lane can overflow: no bit count a step, which x86-64's base set lacks.
    // The lengths of the bytes past ASCII are summed so too, but for the few
    // of another length than most, between lo and hi.
    const bool weigh = !w.none && !w.bytewise;
    const bool others = weigh && w.lo <= w.hi;
    const __m128i lt = _mm_set1_epi8('<'), gt = _mm_set1_epi8('>'), eq = _mm_set1_epi8('='),
                  slash = _mm_set1_epi8('/'), bang = _mm_set1_epi8('!'), space = _mm_set1_epi8(' '),
                  low = _mm_set1_epi8(char(w.lo)), span = _mm_set1_epi8(char(w.hi - w.lo)),
                  zero = _mm_setzero_si128();
    __m128i opensIn = zero, endTagsIn = zero, equalsIn = zero, textsIn = zero, highIn = zero;
    const auto sum = [zero](__m128i lanes) {
        const __m128i s = _mm_sad_epu8(lanes, zero);
        return std::uint64_t(_mm_cvtsi128_si64(s)) +
               std::uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(s, s)));
    };
    const auto addUp = [&] {
        m.opens += sum(opensIn);
        m.endTags += sum(endTagsIn);
        m.equals += sum(equalsIn);
        m.texts += sum(textsIn);
        added += std::uint64_t(w.common) * sum(highIn);
        opensIn = endTagsIn = equalsIn = textsIn = highIn = zero;
    };
    // Steps of 16 bytes while 17 are left (the byte after each is looked at),
    // in runs of 255 steps.
    bool zeroFound = false;
    while (!zeroFound && i + 17 <= n) {
        const std::size_t end = std::min(n - 16, i + 255 * 16);
        for (; i < end; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
            const __m128i opens = _mm_cmpeq_epi8(v, lt);
            const __m128i zeros = _mm_cmpeq_epi8(v, zero);
            if (const unsigned rare = unsigned(_mm_movemask_epi8(
                    _mm_or_si128(zeros, _mm_and_si128(opens, _mm_cmpeq_epi8(next, bang)))))) {
                if (_mm_movemask_epi8(zeros)) {
                    zeroFound = true; // the rest byte by byte, up to the zero
                    break;
                }
                for (unsigned b = rare; b; b &= b - 1)
                    doctype = doctype || doctypeAt(i + unsigned(__builtin_ctz(b)));
            }
            opensIn = _mm_sub_epi8(opensIn, opens);
            endTagsIn = _mm_sub_epi8(endTagsIn, _mm_and_si128(opens, _mm_cmpeq_epi8(next, slash)));
            equalsIn = _mm_sub_epi8(equalsIn, _mm_cmpeq_epi8(v, eq));
            if (weigh && _mm_movemask_epi8(v)) {
                highIn = _mm_sub_epi8(highIn, _mm_cmplt_epi8(v, zero));
                if (others) {
                    const __m128i from = _mm_sub_epi8(v, low);
                    for (unsigned b =
                             unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(from, span), from)));
                         b; b &= b - 1)
                        added += std::uint64_t(std::int64_t(w.delta[p[i + unsigned(__builtin_ctz(b))]]));
                }
            }
            const __m128i gts = _mm_cmpeq_epi8(v, gt);
            if (!_mm_movemask_epi8(gts)) continue;
            // A ">" before "<" makes no text, one before a byte above the
            // space does; one before a blank (or another byte up to the
            // space) is looked at alone.
            const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(next, space), next);
            textsIn =
                _mm_sub_epi8(textsIn, _mm_andnot_si128(_mm_or_si128(control, _mm_cmpeq_epi8(next, lt)), gts));
            for (unsigned b = unsigned(_mm_movemask_epi8(_mm_and_si128(gts, control))); b; b &= b - 1)
                m.texts += textAfter(i + unsigned(__builtin_ctz(b)));
        }
        addUp();
    }
    const std::size_t weighed = weigh ? i : 0;
#else
    const std::size_t weighed = 0;
#endif
    // The rest (all of it without SSE2) up to the first zero, each "<" with
    // the byte after it, as above.
    for (; i < n && p[i]; ++i) {
        const bool open = p[i] == '<';
        m.opens += open;
        m.endTags += open && i + 1 < n && p[i + 1] == '/';
        if (open && i + 1 < n && p[i + 1] == '!') doctype = doctype || doctypeAt(i);
        m.equals += p[i] == '=';
        if (p[i] == '>') m.texts += textAfter(i);
    }
    // The bytes not weighed above, past the zero too.
    if (!w.none)
        for (std::size_t k = weighed; k < n; ++k)
            added += std::uint64_t(lengths[p[k]]) - 1;
    СоставXML c = composition(m);
    c.текст = n + added;
    c.объявлениеТипа = doctype;
    return c;
}

// The text read as code units of two or four bytes, of one byte order, in
// one pass: the count as above, up to the first zero unit, and the UTF-8
// every unit becomes (at most).
template <int Width, bool BigEndian> СоставXML countUnits(const uchar* p, std::size_t bytes) {
    static constexpr char doctype[] = "<!DOCTYPE";
    const std::size_t n = bytes / Width;
    const auto at = [p](std::size_t i) { return unitAt<Width, BigEndian>(p + i * Width); };
    Markup m;
    std::uint64_t text = 0;
    bool declared = false;
    // Without branches: the unit before, the last that is not a blank, and
    // how much of "<!DOCTYPE" the units up to here end with.
    char32_t previous = 0, lastSeen = 0;
    std::size_t matched = 0, i = 0;
    for (; i < n; ++i) {
        const char32_t u = at(i);
        if (u == 0) break;
        text += utf8Bytes<Width>(u);
        const bool isBlank = blank(u);
        m.opens += u == '<';
        m.endTags += u == '/' && previous == '<';
        m.texts += !isBlank && u != '<' && lastSeen == '>';
        m.equals += u == '=';
        lastSeen = isBlank ? lastSeen : u;
        previous = u;
        matched = u == char32_t(doctype[matched]) ? matched + 1 : std::size_t(u == '<');
        if (matched == 9) {
            declared = true;
            matched = 0;
        }
    }
    for (; i < n; ++i)
        text += utf8Bytes<Width>(at(i));
    СоставXML c = composition(m);
    c.текст = text;
    c.объявлениеТипа = declared;
    return c;
}

bool symbol(uchar b) {
    return b >= 0x80 || (b >= '0' && b <= ':') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
           b == '-' || b == '.' || b == '_';
}

// What the parser finds as the encoding in a declaration at the very start:
// the first "en" in it must begin `encoding`, a "?" before it ends the
// search; the name is what stands between its quotes.
QByteArrayView declaredForTheParser(QByteArrayView xml) {
    const auto* d = reinterpret_cast<const uchar*>(xml.data());
    const std::size_t size = std::size_t(xml.size());
    if (size < 6 || std::memcmp(d, "<?xml", 5) != 0 || !blank(d[5])) return {};
    for (std::size_t i = 6; i + 1 < size; ++i) {
        if (d[i] == '?') return {};
        if (d[i] != 'e' || d[i + 1] != 'n') continue;
        std::size_t k = i;
        if (size - k < 8 || std::memcmp(d + k, "encoding", 8) != 0) return {};
        k += 8;
        while (k < size && blank(d[k]))
            ++k;
        if (k >= size || d[k] != '=') return {};
        ++k;
        while (k < size && blank(d[k]))
            ++k;
        const uchar quote = k < size && d[k] == '"' ? '"' : '\'';
        if (k >= size || d[k] != quote) return {};
        const std::size_t from = ++k;
        while (k < size && symbol(d[k]))
            ++k;
        if (k >= size || d[k] != quote) return {};
        return xml.sliced(qsizetype(from), qsizetype(k - from));
    }
    return {};
}

} // namespace

const ДлиныUTF8& ДлиныКакЕсть() {
    static const ДлиныUTF8 ones = [] {
        ДлиныUTF8 l;
        l.fill(1);
        return l;
    }();
    return ones;
}

const ДлиныUTF8& ДлиныLatin1() {
    static const ДлиныUTF8 lengths = [] {
        ДлиныUTF8 l;
        for (int b = 0; b < 256; ++b)
            l[b] = b < 0x80 ? 1 : 2;
        return l;
    }();
    return lengths;
}

ДлиныUTF8 ДлиныСтраницы(const std::function<QString(QByteArrayView)>& decode) {
    ДлиныUTF8 l;
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        l[b] = std::uint8_t(std::min<qsizetype>(decode(QByteArrayView(&byte, 1)).toUtf8().size(), 255));
    }
    return l;
}

КодировкаРазбора КодировкаПарсера(QByteArrayView xml) {
    if (xml.size() < 4) return КодировкаРазбора::UTF8;
    const auto* d = reinterpret_cast<const uchar*>(xml.data());
    const auto starts = [d](std::initializer_list<int> bytes) {
        int k = 0;
        for (const int b : bytes)
            if (d[k++] != b) return false;
        return true;
    };
    if (starts({0, 0, 0xFE, 0xFF})) return КодировкаРазбора::UTF32BE;
    if (starts({0xFF, 0xFE, 0, 0})) return КодировкаРазбора::UTF32LE;
    if (starts({0xFE, 0xFF})) return КодировкаРазбора::UTF16BE;
    if (starts({0xFF, 0xFE})) return КодировкаРазбора::UTF16LE;
    if (starts({0xEF, 0xBB, 0xBF})) return КодировкаРазбора::UTF8;
    if (starts({0, 0, 0, '<'})) return КодировкаРазбора::UTF32BE;
    if (starts({'<', 0, 0, 0})) return КодировкаРазбора::UTF32LE;
    if (starts({0, '<'})) return КодировкаРазбора::UTF16BE;
    if (starts({'<', 0})) return КодировкаРазбора::UTF16LE;
    const QByteArray name = declaredForTheParser(xml).toByteArray().toLower();
    return name == "iso-8859-1" || name == "latin1" ? КодировкаРазбора::Latin1 : КодировкаРазбора::UTF8;
}

СоставXML СосчитатьXML(QByteArrayView xml, ЧтениеXML reading) {
    const auto* p = reinterpret_cast<const uchar*>(xml.data());
    const std::size_t n = std::size_t(xml.size());
    if (reading.длины) return countBytes(p, n, *reading.длины);
    switch (КодировкаПарсера(xml)) {
    case КодировкаРазбора::UTF8:
        break;
    case КодировкаРазбора::Latin1:
        return countBytes(p, n, ДлиныLatin1());
    case КодировкаРазбора::UTF16LE:
        return countUnits<2, false>(p, n);
    case КодировкаРазбора::UTF16BE:
        return countUnits<2, true>(p, n);
    case КодировкаРазбора::UTF32LE:
        return countUnits<4, false>(p, n);
    case КодировкаРазбора::UTF32BE:
        return countUnits<4, true>(p, n);
    }
    return countBytes(p, n, ДлиныКакЕсть());
}

std::uint64_t ПамятьДерева(const СоставXML& parts) {
    return parts.текст + parts.узлы * 64 + parts.атрибуты * 40;
}

bool БюджетДеревьев::взять(const char* name, QByteArrayView xml, ЧтениеXML reading, QString* why) {
    const СоставXML parts = СосчитатьXML(xml, reading);
    if (parts.объявлениеТипа) {
        if (why)
            *why = QStringLiteral("в части \"") + QString::fromUtf8(name) +
                   QStringLiteral("\" есть объявление типа документа (<!DOCTYPE>), а части документа "
                                  "читаются без него");
        return false;
    }
    const std::uint64_t cost = ПамятьДерева(parts);
    if (taken_ + cost <= limit_) {
        taken_ += cost;
        return true;
    }
    if (why) {
        *why = QStringLiteral("часть \"") + QString::fromUtf8(name) + QStringLiteral("\" из ") +
               QString::number(parts.узлы) + QStringLiteral(" элементов XML заняла бы в памяти ") +
               РазмерТекстом(cost) + QStringLiteral(", а части документа вместе могут занимать не больше ") +
               РазмерТекстом(limit_);
        if (taken_ > 0) *why += QStringLiteral(" (прочитанные уже занимают ") + РазмерТекстом(taken_) + u')';
    }
    return false;
}

std::uint64_t ПределДереваФайла(std::uint64_t fileBytes) {
    const std::uint64_t seven = fileBytes > МаксПамятьДереваФайла ? МаксПамятьДереваФайла : 7 * fileBytes;
    return std::clamp(seven, МинПамятьДереваФайла, МаксПамятьДереваФайла);
}

QString ДеревоФайлаНеВместится(QByteArrayView bytes, ЧтениеXML reading) {
    const СоставXML parts = СосчитатьXML(bytes, reading);
    const std::uint64_t cost = ПамятьДерева(parts);
    const std::uint64_t limit = ПределДереваФайла(std::uint64_t(bytes.size()));
    if (cost <= limit) return {};
    return QStringLiteral("его дерево из ") + QString::number(parts.узлы) +
           QStringLiteral(" элементов XML заняло бы в памяти ") + РазмерТекстом(cost) +
           QStringLiteral(", а дерево файла размером ") + РазмерТекстом(std::uint64_t(bytes.size())) +
           QStringLiteral(" может занимать не больше ") + РазмерТекстом(limit);
}

} // namespace office
