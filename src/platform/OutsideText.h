#pragma once
// The encoding of a text file that came from outside (a coordinate file, a
// table, a registry file): what its bytes are decides. A UTF-8 byte-order
// mark decides. Otherwise each reading, UTF-8 and Windows-1251 (or the
// single-byte page the file states), is judged by what it makes of the whole
// text: a valid UTF-8 sequence tells of UTF-8 only when it stands for what
// Russian and Latin writing use, any other tells against it. Valid UTF-8 whose
// every sequence is Russian is UTF-8, what the page makes of it ("С‚1" of
// "т1") being no evidence; where the evidence is mixed, or the bytes are UTF-8
// damaged in places, the reading that makes more Russian words wins. Where
// both readings are what a person writes and neither makes a Russian word
// ("Р—1" is the UTF-8 of "З1"), the file is read as it states (UTF-8 when it
// states nothing) with a note quoting the other reading. The scan also says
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
    // ‘ ’ ‚ “ ” „ † ‡ • … ‰ ‹ › € № ™). Only these tell of UTF-8; the others
    // (other Cyrillic, combining marks, C1 controls, modifier letters, other
    // scripts) tell against it: a capital of Windows-1251 before "—", "±" or
    // "№" forms a pair of such a character.
    qint64 evidence = 0;
    qint64 firstBad = -1;      // offset of the first bad byte
    qint64 firstBadLine = 0;   // its line (from 1)
    qint64 firstBadColumn = 0; // its character in the line (from 1), counted as UTF-8
    bool valid() const { return badSequences == 0; }
    // Well-formed sequences of what Russian text does not hold.
    qint64 against() const { return goodSequences - evidence; }
};
Utf8Scan scanUtf8(QByteArrayView bytes);

// What a file states of its encoding, and how its text is read by that and by its bytes.
enum class Stated { Nothing, Utf8, SingleByte };
enum class Reading {
    Utf8, // the bytes are UTF-8 of Russian, or valid UTF-8 (ASCII among it) of a file stating UTF-8
    // Valid UTF-8 of Russian of a file stating nothing whose Windows-1251
    // reading is what a person writes as well, neither reading making a
    // Russian word ("Р—1" is the UTF-8 of "З1"): read as UTF-8, with the note
    // of undecidedNote.
    Utf8Undecided,
    SingleByte, // in the single-byte page the file states
    Cp1251,     // in Windows-1251: not UTF-8, in a file stating UTF-8 or nothing
    Damaged,    // UTF-8 but for a few places (brokenUtf8), in a file stating UTF-8 or nothing
};
// A UTF-8 mark decides. Bytes without one: plain ASCII is UTF-8 (in a file
// stating a single-byte page, that page). Valid UTF-8 is UTF-8 in a file
// stating UTF-8. Valid UTF-8 whose every sequence is Russian (`against` 0) is
// UTF-8, unless its page reading is what a person writes too (each sequence a
// Russian letter before a dash, "Р—") and the UTF-8 makes no Russian word:
// then the stated page, or Utf8Undecided in a file stating nothing. Valid
// UTF-8 holding sequences both of Russian and of what Russian text does not
// is weighed: the reading making more letters in Russian words wins, and
// where they make as many the page, unless it holds what Russian text does
// not as well (a letter of another alphabet, the byte 0x98 of Windows-1251);
// then the stated page, or UTF-8. Valid UTF-8 without a sequence of
// Russian is the page, or Windows-1251. Bytes that are no UTF-8 are the
// stated page, Damaged by brokenUtf8, or Windows-1251. `page` is the codec
// name of the stated page, when not Windows-1251, that the bytes are read in
// for the weighing.
Reading reading(QByteArrayView bytes, const Utf8Scan& scan, Stated stated, QByteArrayView page = {});
// The text is read as UTF-8 (Utf8, Utf8Undecided).
inline bool inUtf8(Reading r) {
    return r == Reading::Utf8 || r == Reading::Utf8Undecided;
}
// Of bytes already known to be valid UTF-8: whether a file stating nothing
// reads as UTF-8 without a note (reading() gives Utf8).
bool validReadsAsUtf8(QByteArrayView validUtf8);

enum class Encoding { Utf8, Cp1251 };
// UTF-8 where a file stating nothing is read in it (Utf8, Utf8Undecided);
// Windows-1251 otherwise (plain ASCII reads the same either way).
Encoding decide(QByteArrayView bytes);
// A file that is UTF-8 but broken at a few places: neither reading is right,
// and a reader refuses it unless the file states a single-byte encoding. True
// when the file starts with the UTF-8 mark; otherwise when its sequences of
// Russian (`evidence`) are at least twice its bad places (a place is a run of
// bad bytes however long, so one long damaged stretch does not outweigh the
// letters around it) and its text read as UTF-8 holds more letters in
// Russian words than read as Windows-1251, or as many where its every
// sequence is Russian and Windows-1251 reads them as nobody writes ("н1" as
// "РЅ1"). Windows-1251 text has a bad place in nearly every word of Cyrillic
// and only now and then two bytes that form a UTF-8 sequence of a Russian
// letter ("Р—" is "З"); where those are many, its words ("Имя") are still
// words only in Windows-1251, and names "Р—1" beside "н4" are what a person
// writes.
bool brokenUtf8(QByteArrayView bytes, const Utf8Scan& scan);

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

// A name a file states (of an encoding), for a message: printable ASCII as it
// stands, every other byte as "\xNN", so that a stray byte is seen ("UTF-\x988").
QString shownName(QByteArrayView name);

// "строка L, позиция C" of the first bad place.
QString badPlaceText(const Utf8Scan& scan);

// Where the reading of a text and its other reading part, for a note: the
// first place that is not UTF-8, or, of valid UTF-8, the first place the two
// readings differ (its first byte past ASCII) with the word there quoted as
// read and as the other reading has it.
struct Difference {
    qint64 line = 0;   // from 1; 0 when there is none
    qint64 column = 0; // of a place that is not UTF-8
    bool notUtf8 = false;
    QString read, other; // of valid UTF-8
};
// `readAsUtf8`: the text was read as UTF-8 (the other reading is the page);
// `page` as in reading().
Difference differenceOf(QByteArrayView bytes, const Utf8Scan& scan, bool readAsUtf8,
                        QByteArrayView page = {});

// The note of a file read in a single-byte encoding though its text holds
// sequences of UTF-8 (or states UTF-8). Where it is no UTF-8: "Файл "name"
// прочитан в кодировке Windows-1251: в кодировке UTF-8, указанной в нем или
// принятой без указания, он не читается (строка L, позиция C)." Where it is
// valid UTF-8: "Файл "name" прочитан в кодировке Windows-1251; в кодировке
// UTF-8 он читается иначе (строка L: "җ1", а не "Т—1")." When the file states
// the single-byte encoding it was read in (`declared`, as the file names it),
// the note says that it was read in it.
QString notUtf8Note(const QString& fileName, const Difference& where, const QString& declared = {});
// The note of Reading::Utf8Undecided: "Файл "name" прочитан в кодировке
// UTF-8; в кодировке Windows-1251 он читается иначе (строка L: "Р—1", а не "З1")."
QString undecidedNote(const QString& fileName, const Difference& where);

} // namespace outsidetext
