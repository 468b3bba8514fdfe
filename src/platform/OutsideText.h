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
    bool bom = false;          // starts with EF BB BF
    bool nonAscii = false;     // holds a byte of 0x80 or above
    qint64 badSequences = 0;   // bytes or sequences that are not UTF-8
    qint64 goodSequences = 0;  // well-formed sequences of two to four bytes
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
// A file that is mostly UTF-8 but broken at a few places: neither reading is
// right, and a reader refuses it (D25). True when well-formed multi-byte
// sequences outnumber the bad places, or the file starts with the UTF-8 mark.
bool brokenUtf8(const Utf8Scan& scan);

// The text of the bytes in the decided encoding, the UTF-8 mark dropped.
QString decode(QByteArrayView bytes, Encoding encoding);
QString decode(QByteArrayView bytes);

// The line and the position in it (both from 1) of a byte offset: positions
// count the characters of UTF-8 text, or bytes when `utf8` is false.
struct Place {
    qint64 line = 1;
    qint64 column = 1;
};
Place placeOf(QByteArrayView bytes, qint64 offset, bool utf8 = true);

// "строка L, позиция C" of the first bad place.
QString badPlaceText(const Utf8Scan& scan);

} // namespace outsidetext
