#pragma once
// The encoding of a text file that came from outside (a coordinate file, a
// table, a registry file): what its bytes are decides. A UTF-8 byte-order
// mark, or bytes that are valid UTF-8 and hold what Russian text holds beyond
// ASCII, are UTF-8; other bytes are Windows-1251 (or the single-byte page the
// file states). The scan also says where UTF-8 breaks, so a reader can refuse
// a file that is UTF-8 but for a few places and name the first of them.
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

// Bytes are UTF-8 text when they start with the UTF-8 mark, or are valid
// UTF-8 holding a sequence of Russian (`evidence`). Valid sequences that
// stand only for other characters tell nothing: Windows-1251 capitals before
// "—", "±", "№", "»" or "°" form such pairs (U+0497, U+0331, U+0139 …).
bool utf8Text(const Utf8Scan& scan);
// Of bytes already known to be valid UTF-8: whether they are read as UTF-8
// in a file stating nothing, that is are UTF-8 text or plain ASCII (which
// reads the same either way). Looked at only up to the first sequence of
// Russian.
bool validReadsAsUtf8(QByteArrayView validUtf8);

enum class Encoding { Utf8, Cp1251 };
// UTF-8 when the bytes start with its mark or are UTF-8 text (utf8Text);
// Windows-1251 otherwise (plain ASCII reads the same either way).
Encoding decide(QByteArrayView bytes);
// A file that is UTF-8 but broken at a few places: neither reading is right,
// and a reader refuses it unless the file states a single-byte encoding. True
// when the file starts with the UTF-8 mark; otherwise when its sequences of
// Russian (`evidence`) are at least twice its bad places (a place is a run of
// bad bytes however long, so one long damaged stretch does not outweigh the
// letters around it) and its text read as UTF-8 holds at least as many
// letters in Russian words as read as Windows-1251. Windows-1251 text has a
// bad place in nearly every word of Cyrillic and only now and then two bytes
// that form a UTF-8 sequence of a Russian letter ("Р—" is "З"); where those
// are many, its words ("Имя") are still words only in Windows-1251.
bool brokenUtf8(QByteArrayView bytes, const Utf8Scan& scan);

// What a file states of its encoding, and how its text is read by that and by its bytes.
enum class Stated { Nothing, Utf8, SingleByte };
enum class Reading {
    Utf8, // the bytes are UTF-8 text, or valid UTF-8 (ASCII among it) of a file stating UTF-8 or nothing
    SingleByte, // in the single-byte page the file states
    Cp1251,     // in Windows-1251: not UTF-8, in a file stating UTF-8 or nothing
    Damaged,    // UTF-8 but for a few places (brokenUtf8), in a file stating UTF-8 or nothing
};
// UTF-8 text is UTF-8 whatever the file states; otherwise a stated
// single-byte page is followed, valid UTF-8 stated so (or plain ASCII) is
// UTF-8, damaged UTF-8 is damaged and the rest Windows-1251.
Reading reading(QByteArrayView bytes, const Utf8Scan& scan, Stated stated);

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
