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

// The same, of bytes read one at a time: 16 bytes a step where the machine
// has SSE2 (every x86-64), so a part of hundreds of megabytes is counted in
// a fraction of the time its unpacking takes.
Markup markupOfBytes(const uchar* p, std::size_t n) {
    Markup m;
    const auto isBlank = [](uchar b) { return b == ' ' || b == '\t' || b == '\r' || b == '\n'; };
    // After the ">" at i: whether something other than blanks and "<" follows.
    const auto textAfter = [&](std::size_t i) {
        std::size_t j = i + 1;
        while (j < n && isBlank(p[j]))
            ++j;
        return j < n && p[j] != '<';
    };
    std::size_t i = 0;
#ifdef __SSE2__
    // The matches are summed in byte lanes and added up every 255 steps, before
    // a lane can overflow: no bit count a step, which x86-64's base set lacks.
    const __m128i lt = _mm_set1_epi8('<'), gt = _mm_set1_epi8('>'), eq = _mm_set1_epi8('='),
                  slash = _mm_set1_epi8('/'), space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'),
                  cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), zero = _mm_setzero_si128();
    __m128i opensIn = zero, endTagsIn = zero, equalsIn = zero, textsIn = zero;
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
        opensIn = endTagsIn = equalsIn = textsIn = zero;
    };
    int steps = 0;
    for (; i + 17 <= n; i += 16) {
        if (++steps == 256) {
            addUp();
            steps = 1;
        }
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        const __m128i opens = _mm_cmpeq_epi8(v, lt);
        opensIn = _mm_sub_epi8(opensIn, opens);
        endTagsIn = _mm_sub_epi8(endTagsIn, _mm_and_si128(opens, _mm_cmpeq_epi8(next, slash)));
        equalsIn = _mm_sub_epi8(equalsIn, _mm_cmpeq_epi8(v, eq));
        const __m128i gts = _mm_cmpeq_epi8(v, gt);
        if (!_mm_movemask_epi8(gts)) continue;
        const __m128i blanks =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(next, space), _mm_cmpeq_epi8(next, tab)),
                         _mm_or_si128(_mm_cmpeq_epi8(next, cr), _mm_cmpeq_epi8(next, lf)));
        textsIn =
            _mm_sub_epi8(textsIn, _mm_andnot_si128(_mm_or_si128(blanks, _mm_cmpeq_epi8(next, lt)), gts));
        for (unsigned b = unsigned(_mm_movemask_epi8(_mm_and_si128(gts, blanks))); b; b &= b - 1)
            m.texts += textAfter(i + unsigned(__builtin_ctz(b)));
    }
    addUp();
#endif
    // The rest (all of it without SSE2), each "<" with the byte after it, as above.
    for (; i < n; ++i) {
        m.opens += p[i] == '<';
        m.endTags += p[i] == '<' && i + 1 < n && p[i + 1] == '/';
        m.equals += p[i] == '=';
        if (p[i] == '>') m.texts += textAfter(i);
    }
    return m;
}

// The text read as code units of one width and byte order. Every node but a
// text begins with a "<" that no "/" follows (an end tag makes none); a text
// the parser keeps holds more than blanks and begins right after a ">", and
// the first unit after that ">" that is not a blank is not a "<"; every
// attribute holds an "=", but for the one at which a parse stops. Nothing
// else is looked at, so no quote, comment, section or declaration can put
// the count out of step; markup inside them only counts as more. A unit the
// parser drops (a lone surrogate) is neither blank nor "<" here: more again.
// The parser's text ends at its first zero character: no node stands after
// it, though the whole text is copied.
template <int Width, bool BigEndian> СоставXML countUnits(const uchar* p, std::size_t bytes) {
    СоставXML c;
    const std::size_t n = bytes / Width;
    const auto at = [p](std::size_t i) { return unitAt<Width, BigEndian>(p + i * Width); };
    std::size_t read = n; // the units before the first zero
    if constexpr (Width == 1) {
        c.текст = bytes;
        if (const void* zero = std::memchr(p, 0, n)) read = std::size_t(static_cast<const uchar*>(zero) - p);
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            const char32_t u = at(i);
            c.текст += utf8Bytes<Width>(u);
            if (u == 0 && read == n) read = i;
        }
    }
    Markup m;
    if constexpr (Width == 1) {
        m = markupOfBytes(p, read);
    } else {
        // One pass without branches: the unit before and the last that is not a blank.
        char32_t previous = 0, lastSeen = 0;
        for (std::size_t i = 0; i < read; ++i) {
            const char32_t u = at(i);
            const bool isBlank = blank(u);
            m.opens += u == '<';
            m.endTags += u == '/' && previous == '<';
            m.texts += !isBlank && u != '<' && lastSeen == '>';
            m.equals += u == '=';
            lastSeen = isBlank ? lastSeen : u;
            previous = u;
        }
    }
    c.узлы = m.opens - m.endTags + m.texts;
    c.атрибуты = m.equals + 1;
    if constexpr (Width == 1) {
        c.объявлениеТипа =
            QByteArrayView(reinterpret_cast<const char*>(p), qsizetype(read)).contains("<!DOCTYPE");
    } else {
        static constexpr char doctype[] = "<!DOCTYPE";
        for (std::size_t i = 0; i + 9 <= read && !c.объявлениеТипа; ++i) {
            std::size_t k = 0;
            while (k < 9 && at(i + k) == char32_t(doctype[k]))
                ++k;
            c.объявлениеТипа = k == 9;
        }
    }
    return c;
}

// Read in one byte at a time, as ISO-8859-1 (its declaration names it and the
// parser guesses the encoding), every byte past ASCII becomes two of UTF-8.
bool mayBeLatin1(QByteArrayView xml) {
    if (!xml.startsWith("<?xm")) return false;
    const QByteArrayView head = xml.first(std::min<qsizetype>(xml.size(), 4096));
    const qsizetype end = head.indexOf('>');
    if (end < 0) return true; // a declaration too long to tell
    const QByteArray declaration = head.first(end).toByteArray().toLower();
    return declaration.contains("latin1") || declaration.contains("iso-8859-1");
}

} // namespace

СоставXML СосчитатьXML(QByteArrayView xml) {
    // The bytes as the parser may read them: one at a time (UTF-8, or a code
    // page made UTF-8 first, which keeps every ASCII byte where it was), and
    // as UTF-16 or UTF-32 of either order, which its own guess may choose by
    // the first bytes or a caller by what it knows. The most of any reading
    // is the count. Every ASCII unit of UTF-16 and UTF-32 holds a zero byte:
    // bytes without one are markup only when read one at a time.
    const auto* p = reinterpret_cast<const uchar*>(xml.data());
    const std::size_t n = std::size_t(xml.size());
    СоставXML c = countUnits<1, false>(p, n);
    if (mayBeLatin1(xml))
        c.текст += std::uint64_t(std::count_if(p, p + n, [](uchar b) { return b >= 0x80; }));
    const auto most = [&c](const СоставXML& o) {
        c.узлы = std::max(c.узлы, o.узлы);
        c.атрибуты = std::max(c.атрибуты, o.атрибуты);
        c.текст = std::max(c.текст, o.текст);
        c.объявлениеТипа = c.объявлениеТипа || o.объявлениеТипа;
    };
    if (n > 0 && std::memchr(p, 0, n)) {
        most(countUnits<2, false>(p, n));
        most(countUnits<2, true>(p, n));
        most(countUnits<4, false>(p, n));
        most(countUnits<4, true>(p, n));
    } else if (xml.startsWith("\xFF\xFE") || xml.startsWith("\xFE\xFF")) {
        // Read as UTF-16 after its mark, each unit may become three bytes of UTF-8.
        c.текст = std::max<std::uint64_t>(c.текст, n / 2 * 3);
    }
    return c;
}

std::uint64_t ПамятьДерева(const СоставXML& parts) {
    return parts.текст + parts.узлы * 64 + parts.атрибуты * 40;
}

bool БюджетДеревьев::взять(const char* name, QByteArrayView xml, QString* why) {
    const СоставXML parts = СосчитатьXML(xml);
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

QString ДеревоФайлаНеВместится(QByteArrayView bytes) {
    const СоставXML parts = СосчитатьXML(bytes);
    const std::uint64_t cost = ПамятьДерева(parts);
    const std::uint64_t limit = ПределДереваФайла(std::uint64_t(bytes.size()));
    if (cost <= limit) return {};
    return QStringLiteral("его дерево из ") + QString::number(parts.узлы) +
           QStringLiteral(" элементов XML заняло бы в памяти ") + РазмерТекстом(cost) +
           QStringLiteral(", а дерево файла размером ") + РазмерТекстом(std::uint64_t(bytes.size())) +
           QStringLiteral(" может занимать не больше ") + РазмерТекстом(limit);
}

} // namespace office
