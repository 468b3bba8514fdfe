#pragma once
// The encoding of a text file that came from outside (a coordinate file, a
// table, a registry file): what its bytes are decides. A UTF-8 byte-order
// mark, or bytes that are valid UTF-8 and hold a non-ASCII character, are
// UTF-8; bytes that are not UTF-8 at all are Windows-1251. The scan also says
// where UTF-8 breaks, so a reader can refuse a file that is UTF-8 but for a
// few places and name the first of them.
#include <QByteArrayView>
#include <QString>

namespace outsidetext {

struct Utf8Scan {
    bool bom = false;         // starts with EF BB BF
    bool nonAscii = false;    // holds a byte of 0x80 or above
    qint64 badSequences = 0;  // bytes that belong to no UTF-8 sequence
    qint64 badPlaces = 0;     // runs of such bytes next to each other, each counted once
    qint64 goodSequences = 0; // well-formed sequences of two to four bytes
    // Those of them that stand for what Russian text holds beyond ASCII: a
    // letter of the Russian alphabet (U+0410–U+044F, Ё, ё) or a sign of
    // Windows-1251 that is no letter (NBSP ¤ ¦ § © « ¬ SHY ® ° ± µ ¶ · » – —
    // ‘ ’ ‚ “ ” „ † ‡ • … ‰ ‹ › € № ™). Only these tell of UTF-8: a capital
    // of Windows-1251 before "—", "±" or "№" forms a pair of no such character.
    qint64 evidence = 0;
    qint64 firstBad = -1;      // offset of the first bad byte
    qint64 firstBadLine = 0;   // its line (from 1)
    qint64 firstBadColumn = 0; // its character in the line (from 1), counted as UTF-8
    bool valid() const { return badSequences == 0; }
};
Utf8Scan scanUtf8(QByteArrayView bytes);

enum class Encoding { Utf8, Cp1251 };
// UTF-8 when the bytes start with its mark or are valid UTF-8 holding a
// non-ASCII character; Windows-1251 otherwise (plain ASCII reads the same
// either way).
Encoding decide(QByteArrayView bytes);
// A file that is UTF-8 but broken at a few places: neither reading is right,
// and a reader refuses it unless the file states a single-byte encoding. True
// when the file starts with the UTF-8 mark, or its sequences of Russian
// (`evidence`) are at least twice its bad places. A place is a run of bad
// bytes however long, so one long damaged stretch does not outweigh the
// letters around it. Windows-1251 text has a bad place in nearly every word
// of Cyrillic and only now and then two bytes that happen to form a UTF-8
// sequence of a Russian letter ("Р°" is "а"), never twice as many as its
// places.
bool brokenUtf8(const Utf8Scan& scan);

// The text of the bytes in the decided encoding, the UTF-8 mark dropped.
QString decode(QByteArrayView bytes, Encoding encoding);
QString decode(QByteArrayView bytes);

// The line and the position in it (both from 1) of a byte offset: positions
// count the characters of UTF-8 text, or bytes when `utf8` is false. CR, LF
// and CR LF each end a line; the UTF-8 mark of UTF-8 text is no character.
struct Place {
    qint64 line = 1;
    qint64 column = 1;
};
Place placeOf(QByteArrayView bytes, qint64 offset, bool utf8 = true);

// The encoding an XML declaration at the start of the bytes names (after a
// UTF-8 mark), in lower case; empty when there is no declaration or it names
// none.
QByteArray xmlDeclaredEncoding(QByteArrayView bytes);

// "строка L, позиция C" of the first bad place.
QString badPlaceText(const Utf8Scan& scan);

// The note of a file read in a single-byte encoding though its text holds
// sequences of UTF-8 (or states UTF-8), naming the first place that is not
// UTF-8: "Файл "name" прочитан в кодировке Windows-1251: в кодировке UTF-8,
// указанной в нем или принятой без указания, он не читается (строка L,
// позиция C)." When the file states the single-byte encoding it was read in
// (`declared`, as the file names it), the note says that it was read in it.
QString notUtf8Note(const QString& fileName, const Utf8Scan& scan, const QString& declared = {});

} // namespace outsidetext
