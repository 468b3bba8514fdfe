#pragma once
// What the XML tree of a part of an office package will cost in memory,
// counted from its bytes before the tree is built: a part of a few hundred
// megabytes of empty elements would make a tree of gigabytes. The trees one
// file's reading builds count together against one bound.
#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace office {

// The nodes (elements, texts, CDATA sections) and attributes a tree of the
// bytes would hold: counted without parsing, never fewer than the parser makes.
struct СоставXML {
    std::uint64_t узлы = 0;
    std::uint64_t атрибуты = 0;
};
СоставXML СосчитатьXML(QByteArrayView xml);

// The memory a parsed tree takes: its own copy of the text, 64 bytes a node
// and 40 an attribute (pugixml on a 64-bit machine).
std::uint64_t ПамятьДерева(std::uint64_t bytes, const СоставXML& parts);

// What the trees of one file's reading may take together: with the part
// being read and the table made from them, the reading stays within about 1 GiB.
inline constexpr std::uint64_t МаксПамятьДеревьев = std::uint64_t(512) * 1024 * 1024;

class БюджетДеревьев {
  public:
    explicit БюджетДеревьев(std::uint64_t limit = МаксПамятьДеревьев) : limit_(limit) {}
    // Takes the tree of the part `name` out of what is left; false, with the
    // reason ("часть \"…\" …") in *why, when it would not fit.
    bool взять(const char* name, QByteArrayView xml, QString* why);

  private:
    std::uint64_t limit_;
    std::uint64_t taken_ = 0;
};

} // namespace office
