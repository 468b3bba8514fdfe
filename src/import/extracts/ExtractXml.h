#pragma once
// Registry XML as the importers read it: the file loaded once into a pugixml
// document (a windows-1251 file transcoded first), a parse failure told in
// Russian with its line and column, and the node helpers every importer
// shares. Names of the registry's elements are compared by local name.
#include "platform/OutsideText.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <pugixml.hpp>
#include <string_view>

namespace office {
struct ЧтениеXML;
}

struct ЗагрузкаXML {
    int Код = 0;     // the parser's status; 0 when the file was read
    QString Причина; // Russian text with line and column; empty when read
    // The file was refused unread (too large, or more than the memory holds):
    // Причина is the whole message, naming the file and its size.
    bool Отказ = false;
    // Declared UTF-8 or without a declaration, the bytes were no valid UTF-8,
    // or valid UTF-8 of Russian that reads better so, and were read as Windows-1251.
    bool КакWindows1251 = false;
    // Without a declaration, the bytes were valid UTF-8 that reads in
    // Windows-1251 as well, neither reading making a Russian word, and were
    // read as UTF-8 (outsidetext::Reading::Utf8Undecided).
    bool НеРешено = false;
    // The declaration named a one-byte code page (as written in it) that the
    // bytes contradict: they are UTF-8 of Russian and were read as such.
    QString ВопрекиОбъявлению;
    // The declaration named a one-byte code page (as written in it) that the
    // file was read in, though its text holds sequences of Russian in UTF-8.
    QString ВУказаннойКодировке;
    // Of a file read other than as UTF-8 (КакWindows1251, ВУказаннойКодировке)
    // or undecided (НеРешено): where its readings part, for the note of the status.
    outsidetext::Difference Разница;
    bool ok() const { return Код == 0; }
};

// What the tree of a text may take (TreeBudget.h): given the bytes as the
// parser will read them and how it will be given them, the reason of a
// refusal, or nothing when the tree fits.
using ГраницаДереваXML = std::function<QString(QByteArrayView bytes, const office::ЧтениеXML& reading)>;

// The largest registry file that is read (1 GiB).
inline constexpr qint64 НаибольшийФайлXML = qint64(1) << 30;

// Loads the bytes of a file: a UTF-8, UTF-16 or windows-1251 document (by its
// declaration); whitespace-only text and comments are dropped. What the bytes
// are decides where the declaration says otherwise (outsidetext::reading):
// bytes that are not UTF-8 at all, in a file declared UTF-8 (or without a
// declaration), are read as Windows-1251 where the code page has them all, and
// so is valid UTF-8 that Windows-1251 reads better in a file that states
// nothing (neither a declaration nor a UTF-8 mark), while valid UTF-8 that
// neither reading decides is UTF-8 there (НеРешено); UTF-8 that reads better
// so under a one-byte code page's declaration is read as UTF-8; a text that is
// UTF-8 but for a few places
// fails, naming the first of them, unless it declares a one-byte code page
// (then it is read in it). An empty, binary, truncated or
// otherwise malformed text, or one in an unknown encoding, fails.
// `bound`, when given, is asked once the encoding is decided and before
// anything is converted or parsed; what it answers, when not empty, refuses
// the text (Отказ, with that answer as Причина). Beside `bytes`, the load
// holds no more than the bound was asked about: the text the parser is given
// (converted once, and parsed in place) and its tree. `undeclared` is what a
// text without a declaration of its encoding and without a UTF-8 mark states:
// nothing, or UTF-8 where its format says so (the parts of an office package).
ЗагрузкаXML ЗагрузитьXML(pugi::xml_document& doc, const QByteArray& bytes, const ГраницаДереваXML& bound = {},
                         outsidetext::Stated undeclared = outsidetext::Stated::Nothing);
// The same for a file; an unreadable file fails like a malformed one, a file
// over НаибольшийФайлXML, one whose tree would take more than a file of its
// size may (office::ПределДереваФайла: 7 times the file, at most 2 GiB) and
// one the memory cannot hold are refused.
ЗагрузкаXML ЗагрузитьФайлXML(pugi::xml_document& doc, const QString& path);

// The name without its namespace prefix.
std::string_view ЛокальноеИмя(const char* qualified);
inline std::string_view ЛокальноеИмя(const pugi::xml_node& node) {
    return ЛокальноеИмя(node.name());
}
// The first element at or below start, in document order, whose local name is
// the last of the steps and whose ancestors' local names are the steps before
// it, nearest first ("//a/b/c": {"a", "b", "c"}). Walks on a fixed stack.
pugi::xml_node ПервыйЭлемент(const pugi::xml_node& start, std::initializer_list<std::string_view> steps);
// The attribute of the element whose local name is the one given.
pugi::xml_attribute АтрибутПоИмени(const pugi::xml_node& element, std::string_view localName);
// The first child element with that local name.
pugi::xml_node ДочернийЭлемент(const pugi::xml_node& element, std::string_view localName);
// The character data of the node and everything below it.
QString ТекстУзла(const pugi::xml_node& node);
QString ТекстАтрибута(const pugi::xml_attribute& attribute);

// The leading number of a UTF-8 text with the rules of ЗначениеЧисла: blanks,
// tabs and line feeds are skipped, "." is the only decimal separator, a text
// without a leading number and a number out of range give 0.
double ЗначениеЧислаUtf8(std::string_view text);
