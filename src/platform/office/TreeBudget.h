#pragma once
// What the XML tree of a text will cost in memory, counted from its bytes
// before the tree is built: a part of a few hundred megabytes of empty
// elements would make a tree of gigabytes. The trees one office file's
// reading builds count together against one bound; a registry document or a
// file in the XML editor has a bound of its own, after its size.
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>

namespace office {

// The bytes of UTF-8 each byte of a text becomes when it is given to the
// parser, by the byte's value: one each for UTF-8 as it stands, one or more
// for a single-byte code page a reader converts before parsing.
using ДлиныUTF8 = std::array<std::uint8_t, 256>;
// Text the parser is given as it stands: one byte each.
const ДлиныUTF8& ДлиныКакЕсть();
// Of ISO-8859-1: two bytes each past ASCII.
const ДлиныUTF8& ДлиныLatin1();
// Of a single-byte code page: each byte decoded alone by `decode`, the page's
// own decoder, and measured in UTF-8. A reader builds it once for its page.
ДлиныUTF8 ДлиныСтраницы(const std::function<QString(QByteArrayView)>& decode);

// How the parser is given the bytes of a text: as the parser reads them
// itself (pugixml's guess of the encoding, `encoding_auto`, and its own
// conversion of UTF-16, UTF-32 or ISO-8859-1 into UTF-8), or one byte at a
// time, each byte becoming `длины[byte]` bytes of UTF-8 (a text parsed as
// UTF-8, or converted by the reader from a single-byte code page first; the
// page keeps every ASCII byte as it is).
struct ЧтениеXML {
    const ДлиныUTF8* длины = nullptr; // null: the parser's own reading
    static ЧтениеXML Своё() { return {}; }
    static ЧтениеXML ПоБайтам(const ДлиныUTF8& длины) { return {&длины}; }
};

// The encoding pugixml reads bytes in when it guesses (`encoding_auto`): a
// byte-order mark, a "<" or "<?" of UTF-16 or UTF-32, or ISO-8859-1 named by
// a declaration at the very start, as the parser finds the name; else UTF-8.
enum class КодировкаРазбора { UTF8, UTF16LE, UTF16BE, UTF32LE, UTF32BE, Latin1 };
КодировкаРазбора КодировкаПарсера(QByteArrayView xml);

// The nodes (elements, texts, CDATA sections, and comments, processing
// instructions and document types where a parse keeps them) and attributes a
// tree of the bytes would hold, and the bytes of the UTF-8 text the parser
// keeps, read as `reading` says: never fewer than pugixml makes, whatever the
// parse (short of whitespace-only texts and fragments).
struct СоставXML {
    std::uint64_t узлы = 0;
    std::uint64_t атрибуты = 0;
    std::uint64_t текст = 0;
    bool объявлениеТипа = false; // "<!DOCTYPE" stands in the text
};
СоставXML СосчитатьXML(QByteArrayView xml, ЧтениеXML reading);

// The memory a parsed tree takes: its own copy of the text, 64 bytes a node
// and 40 an attribute (pugixml on a 64-bit machine).
std::uint64_t ПамятьДерева(const СоставXML& parts);

// What the trees of one file's reading may take together: with the part
// being read and the table made from them, the reading stays within about 1 GiB.
inline constexpr std::uint64_t МаксПамятьДеревьев = std::uint64_t(512) * 1024 * 1024;

class БюджетДеревьев {
  public:
    explicit БюджетДеревьев(std::uint64_t limit = МаксПамятьДеревьев) : limit_(limit) {}
    // Takes the tree of the part `name`, given to the parser as `reading`
    // says, out of what is left; false, with the reason ("часть \"…\" …") in
    // *why, when it would not fit or the part declares a document type
    // (office parts never do; they are read without one).
    bool взять(const char* name, QByteArrayView xml, ЧтениеXML reading, QString* why);

  private:
    std::uint64_t limit_;
    std::uint64_t taken_ = 0;
};

// What the tree of a whole file of that size may take: 7 times the file (a
// registry document's takes 2.3 to 4.6 times its file, one of empty elements
// 17 times), at least 64 MiB so that no small file is refused, at most 2 GiB.
inline constexpr std::uint64_t МинПамятьДереваФайла = std::uint64_t(64) * 1024 * 1024;
inline constexpr std::uint64_t МаксПамятьДереваФайла = std::uint64_t(2) * 1024 * 1024 * 1024;
std::uint64_t ПределДереваФайла(std::uint64_t fileBytes);

// Empty when the tree of a file of these bytes, given to the parser as
// `reading` says, fits ПределДереваФайла; else why not, in the words that
// follow "Файл … не открыт: ".
QString ДеревоФайлаНеВместится(QByteArrayView bytes, ЧтениеXML reading);

} // namespace office
