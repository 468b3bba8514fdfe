#pragma once
// What the XML tree of a text will cost in memory, counted from its bytes
// before the tree is built: a part of a few hundred megabytes of empty
// elements would make a tree of gigabytes. The trees one office file's
// reading builds count together against one bound; a registry document or a
// file in the XML editor has a bound of its own, after its size.
#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace office {

// The nodes (elements, texts, CDATA sections, and comments, processing
// instructions and document types where a parse keeps them) and attributes a
// tree of the bytes would hold, and the bytes of the UTF-8 text the parser
// keeps: never fewer than pugixml makes, whatever the parse (short of
// whitespace-only texts and fragments) and whatever encoding it reads the
// bytes in (as UTF-8 or a one-byte code page, or UTF-16 or UTF-32 of either
// byte order, with or without a mark).
struct СоставXML {
    std::uint64_t узлы = 0;
    std::uint64_t атрибуты = 0;
    std::uint64_t текст = 0;
    bool объявлениеТипа = false; // "<!DOCTYPE" stands in the text
};
СоставXML СосчитатьXML(QByteArrayView xml);

// The memory a parsed tree takes: its own copy of the text, 64 bytes a node
// and 40 an attribute (pugixml on a 64-bit machine).
std::uint64_t ПамятьДерева(const СоставXML& parts);

// What the trees of one file's reading may take together: with the part
// being read and the table made from them, the reading stays within about 1 GiB.
inline constexpr std::uint64_t МаксПамятьДеревьев = std::uint64_t(512) * 1024 * 1024;

class БюджетДеревьев {
  public:
    explicit БюджетДеревьев(std::uint64_t limit = МаксПамятьДеревьев) : limit_(limit) {}
    // Takes the tree of the part `name` out of what is left; false, with the
    // reason ("часть \"…\" …") in *why, when it would not fit or the part
    // declares a document type (office parts never do; they are read without one).
    bool взять(const char* name, QByteArrayView xml, QString* why);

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

// Empty when the tree of a file of these bytes fits ПределДереваФайла; else
// why not, in the words that follow "Файл … не открыт: ".
QString ДеревоФайлаНеВместится(QByteArrayView bytes);

} // namespace office
