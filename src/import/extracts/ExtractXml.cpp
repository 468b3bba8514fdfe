#include "import/extracts/ExtractXml.h"

#include "core/XmlFragment.h"
#include "platform/Cp1251.h"
#include "platform/OutsideFile.h"
#include "platform/OutsideText.h"
#include "platform/office/TreeBudget.h"

#include <QFile>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

QString причинаСтатуса(pugi::xml_parse_status status) {
    switch (status) {
    case pugi::status_file_not_found:
        return QStringLiteral("Файл не найден.");
    case pugi::status_io_error:
        return QStringLiteral("Ошибка чтения файла.");
    case pugi::status_out_of_memory:
        return QStringLiteral("Недостаточно памяти для чтения файла.");
    case pugi::status_internal_error:
        return QStringLiteral("Внутренняя ошибка разбора.");
    case pugi::status_unrecognized_tag:
        return QStringLiteral("Нераспознанный тег.");
    case pugi::status_bad_pi:
        return QStringLiteral("Ошибка в объявлении или инструкции обработки.");
    case pugi::status_bad_comment:
        return QStringLiteral("Ошибка в комментарии.");
    case pugi::status_bad_cdata:
        return QStringLiteral("Ошибка в разделе CDATA.");
    case pugi::status_bad_doctype:
        return QStringLiteral("Ошибка в объявлении типа документа.");
    case pugi::status_bad_pcdata:
        return QStringLiteral("Ошибка в тексте элемента.");
    case pugi::status_bad_start_element:
        return QStringLiteral("Ошибка в открывающем теге.");
    case pugi::status_bad_attribute:
        return QStringLiteral("Ошибка в атрибуте.");
    case pugi::status_bad_end_element:
        return QStringLiteral("Ошибка в закрывающем теге.");
    case pugi::status_end_element_mismatch:
        return QStringLiteral("Закрывающий тег не соответствует открывающему или отсутствует.");
    case pugi::status_append_invalid_root:
        return QStringLiteral("Недопустимый корневой элемент.");
    case pugi::status_no_document_element:
        return QStringLiteral("В файле нет корневого элемента.");
    default:
        return QStringLiteral("Ошибка разбора.");
    }
}

// Line and column (from 1) of a byte offset; columns count the characters of
// a UTF-8 text, or bytes (utf8 false).
QString место(const QByteArray& text, ptrdiff_t offset, bool utf8 = true) {
    const outsidetext::Place place = outsidetext::placeOf(text, qint64(offset), utf8);
    return QStringLiteral("Строка %1, позиция %2.").arg(place.line).arg(place.column);
}

// The byte Windows-1251 leaves without a character.
constexpr char СвободныйБайт1251 = char(0x98);

ЗагрузкаXML отказ(const QString& message) {
    ЗагрузкаXML r;
    r.Код = int(pugi::status_out_of_memory);
    r.Причина = message;
    r.Отказ = true;
    return r;
}

ЗагрузкаXML нетПамяти(const QString& path, qint64 bytes) {
    return отказ(QStringLiteral("Файл \"") + path +
                 QStringLiteral("\" не был открыт: для чтения файла размером ") +
                 outside::размерИБайты(bytes) + QStringLiteral(" не хватает памяти."));
}

// The encoding the declaration names (lower case), empty when it names none.
std::string кодировкаОбъявления(const QByteArray& bytes) {
    return outsidetext::xmlDeclaredEncoding(bytes).toStdString();
}

bool utf16Bom(const QByteArray& b) {
    return b.size() >= 2 &&
           ((uchar(b[0]) == 0xFF && uchar(b[1]) == 0xFE) || (uchar(b[0]) == 0xFE && uchar(b[1]) == 0xFF));
}

// A single-byte code page the text is converted from before it is parsed,
// and the UTF-8 each of its bytes becomes (measured once).
struct Страница {
    QString (*decode)(QByteArrayView);
    const office::ДлиныUTF8& (*lengths)();
};
const Страница кWindows1251{cp1251::decode, []() -> const office::ДлиныUTF8& {
                                static const office::ДлиныUTF8 l = office::ДлиныСтраницы(cp1251::decode);
                                return l;
                            }};
const Страница кLatin1{[](QByteArrayView b) { return QString::fromLatin1(b); }, office::ДлиныLatin1};

ЗагрузкаXML ошибка(pugi::xml_parse_status status, const QString& where) {
    ЗагрузкаXML r;
    r.Код = int(status);
    r.Причина = причинаСтатуса(status);
    if (!where.isEmpty()) r.Причина += u' ' + where;
    return r;
}

// The UTF-8 of every byte of a single-byte code page, from the page's own
// decoder, and its length: the page's lengths, which the tree count weighs by.
struct ЗнакиСтраницы {
    std::array<std::array<char, 4>, 256> utf8{};
    const office::ДлиныUTF8& длины;
};

ЗнакиСтраницы знакиСтраницы(const Страница& page) {
    ЗнакиСтраницы s{{}, page.lengths()};
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        const QByteArray u = page.decode(QByteArrayView(&byte, 1)).toUtf8();
        Q_ASSERT(u.size() == s.длины[b]);
        std::memcpy(s.utf8[b].data(), u.constData(), size_t(std::min<qsizetype>(u.size(), 4)));
    }
    return s;
}

// Where every byte is ASCII, 16 bytes at a time.
bool ascii16(const uchar* p) {
#ifdef __SSE2__
    return !_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
#else
    std::uint64_t a, b;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + 8, 8);
    return !((a | b) & 0x8080808080808080u);
#endif
}

// The text of the page converted into UTF-8 in one buffer of the parser's own
// allocator, for the document to parse in place and keep: while the tree is
// built the converted text is held once, as the tree count weighed it, with
// no text of two bytes a character on the way and no copy the parser would
// make of its own. The buffer is sized from the lengths before it is filled
// and ends in a zero, as the parser's own copy does: parsed in place without
// it, a zero byte inside the text would be taken for its end. Null when the
// memory is not there.
struct ТекстДляРазбора {
    char* данные = nullptr;
    size_t размер = 0; // the zero at the end included
};

ТекстДляРазбора перекодировать(QByteArrayView text, const ЗнакиСтраницы& signs) {
    const auto* p = reinterpret_cast<const uchar*>(text.data());
    const size_t n = size_t(text.size());
    size_t length = 0, i = 0;
    for (; i + 16 <= n; i += 16) {
        if (ascii16(p + i)) {
            length += 16;
            continue;
        }
        for (size_t k = i; k < i + 16; ++k)
            length += signs.длины[p[k]];
    }
    for (; i < n; ++i)
        length += signs.длины[p[i]];
    // Every byte is written as four, then the pointer moves by its length:
    // the three bytes past the end leave room for the last.
    auto* out = static_cast<char*>(pugi::get_memory_allocation_function()(length + 4));
    if (!out) return {};
    char* o = out;
    for (i = 0; i + 16 <= n; i += 16) {
        if (ascii16(p + i)) {
            std::memcpy(o, p + i, 16);
            o += 16;
            continue;
        }
        for (size_t k = i; k < i + 16; ++k) {
            std::memcpy(o, signs.utf8[p[k]].data(), 4);
            o += signs.длины[p[k]];
        }
    }
    for (; i < n; ++i) {
        std::memcpy(o, signs.utf8[p[i]].data(), 4);
        o += signs.длины[p[i]];
    }
    *o = 0;
    return {out, length + 1};
}

// The byte of the page's text that the UTF-8 offset `at` of its conversion
// falls in or, at a character's start, stands before: the characters before
// it are those the place of an error counts.
qint64 байтСтраницы(QByteArrayView text, const office::ДлиныUTF8& длины, size_t at) {
    size_t i = 0;
    for (size_t converted = 0; i < size_t(text.size()) && converted < at; ++i)
        converted += длины[uchar(text[qsizetype(i)])];
    return qint64(i);
}

} // namespace

ЗагрузкаXML ЗагрузитьXML(pugi::xml_document& doc, const QByteArray& bytes, const ГраницаДереваXML& bound,
                         outsidetext::Stated undeclared) {
    doc.reset();
    // The tree is weighed as the parser will be given the text, before any conversion.
    const auto refusal = [&](QByteArrayView text, const office::ЧтениеXML& reading) {
        return bound ? bound(text, reading) : QString();
    };
    if (utf16Bom(bytes)) {
        if (const QString why = refusal(bytes, office::ЧтениеXML::Своё()); !why.isEmpty()) return отказ(why);
        const pugi::xml_parse_result r = doc.load_buffer(bytes.constData(), size_t(bytes.size()));
        if (r) return {};
        doc.reset();
        return ошибка(r.status, QString());
    }
    // Past the mark without a copy of the file.
    const QByteArray head = bytes.startsWith("\xEF\xBB\xBF")
                                ? QByteArray::fromRawData(bytes.constData() + 3, bytes.size() - 3)
                                : bytes;
    const std::string encoding = кодировкаОбъявления(head);
    const bool declaredUtf8 = encoding.empty() || encoding == "utf-8" || encoding == "utf8";
    const bool declaredCp1251 = encoding == "windows-1251" || encoding == "cp1251" || encoding == "cp-1251";
    const bool declaredLatin1 = encoding == "iso-8859-1" || encoding == "latin1";
    if (!declaredUtf8 && !declaredCp1251 && !declaredLatin1) {
        ЗагрузкаXML r;
        r.Код = int(pugi::status_bad_pi);
        r.Причина = QStringLiteral("Неизвестная кодировка файла: ") + outsidetext::shownName(encoding) +
                    QStringLiteral(". ") + место(head, 0);
        return r;
    }
    // UTF-8 of Russian is UTF-8 whatever the declaration says; a declared
    // single-byte encoding is followed otherwise. The mark was cut off above:
    // it does not make a file of the code page a broken UTF-8 one, and it
    // states UTF-8 where the declaration names nothing.
    const QByteArrayView pageName = declaredLatin1 ? QByteArrayView("ISO-8859-1") : QByteArrayView();
    const outsidetext::Utf8Scan scan = outsidetext::scanUtf8(head);
    const outsidetext::Reading reading =
        outsidetext::reading(head, scan,
                             !declaredUtf8 ? outsidetext::Stated::SingleByte
                             : encoding.empty() && head.size() == bytes.size() ? undeclared
                                                                               : outsidetext::Stated::Utf8,
                             pageName);
    // Text to be read in Windows-1251 that holds the byte the code page has no
    // character for: valid UTF-8 can be nothing else, damaged UTF-8 is refused
    // even where Windows-1251 is declared.
    const bool noCharacter1251 = (reading == outsidetext::Reading::Cp1251 ||
                                  (reading == outsidetext::Reading::SingleByte && declaredCp1251)) &&
                                 head.contains(СвободныйБайт1251);
    // Neither reading is right: as UTF-8 the bad places are lost, as a code page
    // every other letter is garbled; a file declaring a single-byte encoding is
    // read in it.
    if (reading == outsidetext::Reading::Damaged ||
        (noCharacter1251 && reading == outsidetext::Reading::SingleByte &&
         outsidetext::brokenUtf8(head, scan))) {
        ЗагрузкаXML r;
        r.Код = int(pugi::status_bad_pcdata);
        r.Причина = QStringLiteral("Текст файла в кодировке UTF-8 поврежден, первое поврежденное место: ") +
                    outsidetext::badPlaceText(scan) + u'.';
        return r;
    }
    const Страница* page = nullptr; // none: the text is parsed as it is
    bool cp1251Read = false, undecided = false;
    QString contradicted, declaredRead;
    if (outsidetext::inUtf8(reading) || (noCharacter1251 && scan.valid())) {
        if (!declaredUtf8) contradicted = QString::fromLatin1(encoding.c_str());
        undecided = reading == outsidetext::Reading::Utf8Undecided;
    } else if (reading == outsidetext::Reading::Cp1251) {
        if (noCharacter1251) {
            ЗагрузкаXML r;
            r.Код = int(pugi::status_bad_pcdata);
            r.Причина = QStringLiteral("Текст файла не в кодировке UTF-8 и не в кодировке Windows-1251. ") +
                        место(head, head.indexOf(СвободныйБайт1251), false);
            return r;
        }
        // A file the registry's older tools wrote in the code page without
        // saying so; valid UTF-8 of no Russian is no UTF-8 to tell of, valid
        // UTF-8 of Russian that reads better so is.
        page = &кWindows1251;
        cp1251Read = !scan.valid() || scan.evidence > 0;
    } else {
        page = declaredCp1251 ? &кWindows1251 : &кLatin1;
        if (scan.evidence > 0) declaredRead = QString::fromLatin1(encoding.c_str());
    }
    if (const QString why =
            refusal(head, office::ЧтениеXML::ПоБайтам(page ? page->lengths() : office::ДлиныКакЕсть()));
        !why.isEmpty())
        return отказ(why);
    // Text of a code page is parsed in place from its conversion, which the
    // document keeps; UTF-8 from the parser's one copy of the caller's bytes.
    std::optional<ЗнакиСтраницы> signs;
    pugi::xml_parse_result r;
    if (page) {
        signs.emplace(знакиСтраницы(*page));
        const ТекстДляРазбора converted = перекодировать(head, *signs);
        if (!converted.данные) return ошибка(pugi::status_out_of_memory, QString());
        r = doc.load_buffer_inplace_own(converted.данные, converted.размер, pugi::parse_default,
                                        pugi::encoding_utf8);
    } else {
        r = doc.load_buffer(head.constData(), size_t(head.size()), pugi::parse_default, pugi::encoding_utf8);
    }
    if (r) {
        ЗагрузкаXML read;
        read.КакWindows1251 = cp1251Read;
        read.НеРешено = undecided;
        read.ВопрекиОбъявлению = contradicted;
        read.ВУказаннойКодировке = declaredRead;
        if (cp1251Read || undecided || !declaredRead.isEmpty())
            read.Разница = outsidetext::differenceOf(head, scan, undecided, pageName);
        return read;
    }
    doc.reset();
    // The converted text was parsed in place: the place is found in the bytes it came from.
    return ошибка(r.status, signs ? место(head, байтСтраницы(head, signs->длины, size_t(r.offset)), false)
                                  : место(head, r.offset));
}

namespace {

// A tree larger than a file of its size may take is not built: a file of
// empty elements would take 17 times itself. It is weighed on the text the
// parser will be given, as the load decides it.
ГраницаДереваXML деревоВелико(const QString& path) {
    return [path](QByteArrayView bytes, const office::ЧтениеXML& reading) {
        const QString why = office::ДеревоФайлаНеВместится(bytes, reading);
        return why.isEmpty()
                   ? why
                   : QStringLiteral("Файл \"") + path + QStringLiteral("\" не был открыт: ") + why + u'.';
    };
}

ЗагрузкаXML загрузитьОткрытый(pugi::xml_document& doc, QFile& f, const QString& path) {
    // A UTF-8 file is read straight into the buffer the document parses in
    // place and keeps: no copy of a file of many megabytes. Any other file,
    // and the message of a failed parse, take the general road below.
    // A byte-order mark of UTF-8 (the registry writes one) is skipped by the parser.
    const QByteArray peeked = f.peek(65536);
    const QByteArray head = peeked.startsWith("\xEF\xBB\xBF") ? peeked.mid(3) : peeked;
    const bool declared = !head.startsWith("<?xml") || head.contains("?>");
    const std::string encoding = кодировкаОбъявления(head);
    if (declared && !utf16Bom(head) && (encoding.empty() || encoding == "utf-8" || encoding == "utf8") &&
        f.size() > 0) {
        const size_t size = size_t(f.size());
        void* buffer = pugi::get_memory_allocation_function()(size);
        if (!buffer) return ошибка(pugi::status_out_of_memory, QString());
        if (f.read(static_cast<char*>(buffer), qint64(size)) == qint64(size)) {
            const QByteArrayView read(static_cast<const char*>(buffer), qsizetype(size));
            // Valid UTF-8 of no Russian stating nothing is no UTF-8 either;
            // the reading of a file stating nothing tells valid UTF-8 as well.
            if (encoding.empty() && head.size() == peeked.size() ? !outsidetext::validReadsAsUtf8(read)
                                                                 : !read.isValidUtf8()) {
                // Not UTF-8: the general road decides from the bytes already read.
                struct Free {
                    void* p;
                    ~Free() { pugi::get_memory_deallocation_function()(p); }
                } owned{buffer};
                return ЗагрузитьXML(doc, QByteArray::fromRawData(read.data(), read.size()),
                                    деревоВелико(path));
            }
            if (const QString why =
                    деревоВелико(path)(read, office::ЧтениеXML::ПоБайтам(office::ДлиныКакЕсть()));
                !why.isEmpty()) {
                pugi::get_memory_deallocation_function()(buffer);
                return отказ(why);
            }
            if (doc.load_buffer_inplace_own(buffer, size, pugi::parse_default, pugi::encoding_utf8))
                return {};
            doc.reset();
        } else {
            pugi::get_memory_deallocation_function()(buffer);
        }
        if (!f.seek(0)) return ошибка(pugi::status_io_error, QString());
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return ошибка(pugi::status_io_error, QString());
    return ЗагрузитьXML(doc, bytes, деревоВелико(path));
}

} // namespace

ЗагрузкаXML ЗагрузитьФайлXML(pugi::xml_document& doc, const QString& path) {
    doc.reset();
    // What stands at the path and the rights to it are told before the open,
    // which a named pipe would otherwise hold for good.
    if (const outside::Чтение check = outside::проверить(path); !check.ok()) {
        ЗагрузкаXML r = отказ(outside::отказ(path, check, НаибольшийФайлXML));
        r.Код = int(pugi::status_io_error);
        return r;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return ошибка(pugi::status_io_error, QString());
    const qint64 bytes = f.size();
    if (bytes > НаибольшийФайлXML)
        return отказ(QStringLiteral("Файл \"") + path + QStringLiteral("\" не был открыт: его размер ") +
                     outside::размерИБайты(bytes) +
                     QStringLiteral(" больше наибольшего размера файла XML для импорта (") +
                     outside::размер(НаибольшийФайлXML) + QStringLiteral(")."));
    try {
        ЗагрузкаXML r = загрузитьОткрытый(doc, f, path);
        if (r.Код == int(pugi::status_out_of_memory) && !r.Отказ) r = нетПамяти(path, bytes);
        return r;
    } catch (const std::bad_alloc&) {
        doc.reset();
        return нетПамяти(path, bytes);
    }
}

std::string_view ЛокальноеИмя(const char* qualified) {
    if (!qualified) return {};
    // One pass over the name: every element of a large file is asked.
    const char* start = qualified;
    const char* p = qualified;
    for (; *p; ++p)
        if (*p == ':') {
            start = ++p;
            break;
        }
    while (*p)
        ++p;
    return {start, size_t(p - start)};
}

pugi::xml_node ПервыйЭлемент(const pugi::xml_node& start, std::initializer_list<std::string_view> steps) {
    if (!start || steps.size() == 0) return {};
    const std::vector<std::string_view> names(steps);
    auto matches = [&](const pugi::xml_node& e) {
        pugi::xml_node n = e;
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            if (n.type() != pugi::node_element || ЛокальноеИмя(n) != *it) return false;
            n = n.parent();
        }
        return true;
    };
    if (start.type() == pugi::node_element && matches(start)) return start;
    pugi::xml_node found;
    ОбойтиПотомков(start, [&](const pugi::xml_node& n) {
        if (n.type() != pugi::node_element) return ШагОбхода::Мимо;
        if (matches(n)) {
            found = n;
            return ШагОбхода::Стоп;
        }
        return ШагОбхода::Внутрь;
    });
    return found;
}

pugi::xml_attribute АтрибутПоИмени(const pugi::xml_node& element, std::string_view localName) {
    for (pugi::xml_attribute a : element.attributes())
        if (ЛокальноеИмя(a.name()) == localName) return a;
    return {};
}

pugi::xml_node ДочернийЭлемент(const pugi::xml_node& element, std::string_view localName) {
    for (pugi::xml_node c : element.children())
        if (c.type() == pugi::node_element && ЛокальноеИмя(c) == localName) return c;
    return {};
}

QString ТекстУзла(const pugi::xml_node& node) {
    return ТекстЭлемента(node);
}

QString ТекстАтрибута(const pugi::xml_attribute& attribute) {
    return attribute ? QString::fromUtf8(attribute.value()) : QString();
}

double ЗначениеЧислаUtf8(std::string_view text) {
    // A plain decimal (as every coordinate of a registry file is) is read as it stands.
    if (!text.empty() && text.size() < 64) {
        size_t i = text[0] == '-' ? 1 : 0;
        bool digits = false, point = false, plain = i < text.size();
        for (; i < text.size() && plain; ++i) {
            if (text[i] >= '0' && text[i] <= '9')
                digits = true;
            else if (text[i] == '.' && !point)
                point = true;
            else
                plain = false;
        }
        if (plain && digits) {
            double v = 0.0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            (void)end;
            return ec != std::errc() || !std::isfinite(v) ? 0.0 : v;
        }
    }
    std::string s;
    s.reserve(std::min<size_t>(text.size(), 64));
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') s += c;
    if (s.size() >= 2 && s[0] == '&') {
        const char k = char(std::toupper(static_cast<unsigned char>(s[1])));
        const int base = k == 'H' ? 16 : (k == 'O' ? 8 : 0);
        if (base) {
            long long v = 0;
            for (size_t i = 2; i < s.size(); ++i) {
                const char c = char(std::toupper(static_cast<unsigned char>(s[i])));
                int d = -1;
                if (c >= '0' && c <= '9')
                    d = c - '0';
                else if (base == 16 && c >= 'A' && c <= 'F')
                    d = c - 'A' + 10;
                if (d < 0 || d >= base) break;
                v = v * base + d;
                if (v > (1LL << 40)) break;
            }
            return double(v);
        }
    }
    std::string num;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') num += '-';
        ++i;
    }
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            num += c;
            digits = true;
        } else if (c == '.' && !point) {
            num += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return 0.0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::string exp = "e";
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        bool expDigits = false;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            exp += s[j++];
            expDigits = true;
        }
        if (expDigits) num += exp;
    }
    double v = 0.0;
    const auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
    (void)end;
    if (ec != std::errc() || !std::isfinite(v)) return 0.0;
    return v;
}
