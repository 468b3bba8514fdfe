#pragma once
// The text rules of the viewer-editor that need no window: how a file's bytes
// are decoded and written back, the display breaks of a one-line document,
// the comparison behind the change mark, the search and the line count.
#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace editortext {

// The encoding a file is shown and saved in, decided as the readers of
// outside text decide it (outsidetext::reading) with the XML declaration as
// what the file states: a UTF-8 mark, or UTF-8 that reads better as UTF-8, is
// UTF-8 whatever the declaration names (`note` then says so); valid UTF-8
// declared so, of plain ASCII without a declaration, or that reads both ways
// alike well without a declaration (`note` quotes the other reading), is
// UTF-8. Other bytes are read in the encoding declared when it is
// Windows-1251 or another that the codec library reads and writes back byte
// for byte (`codec`: KOI8-R, ISO-8859-5…); in Windows-1251 otherwise, with a
// note naming a declared encoding the program does not read, the first bad
// place of UTF-8 damaged in a few places, or the place where text holding
// sequences of Russian in UTF-8 stops being UTF-8 or reads otherwise in it
// (outsidetext::notUtf8Note). Windows-1251 gives back every byte on a save.
//
// Text in UTF-16 or UTF-32 is told first, as XML tells it: by its byte order
// mark, or for UTF-16 without one by the "<?" it begins with. It is read in
// that encoding (`codec`: UTF-16LE, UTF-16BE, UTF-32LE, UTF-32BE) whatever it
// declares, its mark kept as the text's first character; text damaged in it
// is not opened (`refusal` says where: in UTF-16 of an odd number of bytes,
// the character where a byte stands astray).
struct Encoding {
    bool utf8 = false;
    // The encoding (as the codec library names it) the text is read and saved
    // in; empty for UTF-8 and Windows-1251.
    QByteArray codec;
    QString note;
    // Why the file is not opened: its bytes state an encoding whose text they
    // do not hold whole.
    QString refusal;
};
// `fileName` names the file in a note.
Encoding encodingOf(QByteArrayView bytes, const QString& fileName = {});

// The bytes of a file as the UTF-8 text the window shows and parses: UTF-8 as
// it stands, any other encoding converted.
QByteArray asUtf8(QByteArrayView bytes, const Encoding& encoding);

struct Decoded {
    QString text;
    bool utf8 = false; // decoded from UTF-8 (else Windows-1251, or `codec`)
    QByteArray codec;  // as Encoding::codec
};
// The text in the encoding encodingOf() decides. A byte order mark stays in
// the text.
Decoded decode(QByteArrayView bytes);
// What decode() tells of the encoding, without building the text.
bool isUtf8(QByteArrayView bytes);
// The text of UTF-8 bytes, a byte order mark kept as its first character:
// it is text like any other here, and goes back to the file.
QString fromUtf8KeepingMark(QByteArrayView utf8);

// The bytes a save writes: UTF-8 as it stands, or in `codec`, or
// Windows-1251; none when the text holds a character the encoding cannot
// hold (*error then says so).
std::optional<QByteArray> encode(const QString& text, bool utf8, QString* error = nullptr,
                                 const QByteArray& codec = {});

// A document of very long lines is shown with line breaks of display only, so
// that no shown line is much longer than `limit` bytes (the text box lays out a
// whole line at once, in time and memory many times its length): once a line
// has run past `limit`, after the first ">" followed by "<" within the next
// quarter of `limit`, else after a blank or ">" there, else, where the line
// goes on, at a character boundary. A break never parts a UTF-8 character nor comes
// beside a CR or LF. The places of the breaks in the bytes given: a break goes
// before each (the text box inserts them as it lays the text in).
std::vector<qsizetype> displayBreakPlaces(QByteArrayView utf8, qsizetype limit);
constexpr qsizetype kDisplayLineLimit = 4000;

// A shown line longer than this, made by an edit (typed, pasted, dropped,
// duplicated, two lines joined), is broken for display as a file's long line
// is when it is opened. Below it a key lays out the line quickly enough; a
// little typing or a line end deleted beside a break does not move the breaks.
constexpr qsizetype kLongestShownLine = 4 * kDisplayLineLimit;

// The line ends of a document as the text box keeps them: what Enter and
// text from outside put in (the line end the document's first line has, CR
// LF where it has none; Enter beside a line end it would make one with puts
// in that line end's kind, newLineBetween), and the byte a display break is
// shown by. The breaks are known by their places, not by this byte; it is
// chosen so that no line end of the document, nor one Enter puts in, makes
// one line end with it (a CR before an LF is one line end to the text box):
// an LF, unless the document ends lines in CR alone and not in LF alone (a
// CR then). A document that ends lines in both CR alone and LF alone leaves
// no byte free of them: that of its first line's line end is taken (an LF
// for CR LF), which edits only bring beside its own kind of line end.
struct LineEnds {
    enum class Eol { CrLf, Lf, Cr } eol = Eol::CrLf;
    char breakByte = '\n';
    QByteArrayView eolBytes() const { return eol == Eol::CrLf ? "\r\n" : eol == Eol::Lf ? "\n" : "\r"; }
    // The line end Enter puts in between the bytes `before` and `after` (0
    // at an end of the text) so that it makes one new line: `eol`, unless
    // that would make one line end with a neighbour (a CR before an LF, an
    // LF after a CR); the neighbour's own kind then.
    Eol newLineBetween(char before, char after) const;
};
LineEnds lineEndsOf(QByteArrayView utf8);

// The characters XML 1.0 allows in no document (the C0 controls other than
// tab, LF and CR; U+FFFE and U+FFFF) that text from outside held, counted by
// their codes. A lone surrogate never comes as UTF-8: the conversion of the
// clipboard's text makes it "?".
struct LeftOut {
    std::map<char32_t, qsizetype> counts;
    bool empty() const { return counts.empty(); }
};
// UTF-8 text from outside (a paste, a drop) as the document takes it: each
// of its line ends (CR LF, CR, LF) made `eol`, and without those characters,
// which `leftOut` counts.
QByteArray fromOutside(QByteArrayView text, QByteArrayView eol, LeftOut& leftOut);
// The status of a paste or drop that left characters out: which, and how many.
QString leftOutNote(const LeftOut& leftOut);

// The text without the line breaks at its end, dropped one at a time while
// more than two characters remain (the change mark ignores empty lines added
// at the end).
QStringView withoutTrailingBreaks(QStringView text);
bool sameText(QStringView shown, QStringView reference);
// The same comparison of two UTF-8 texts, without decoding them.
bool sameText(QByteArrayView shown, QByteArrayView reference);
// The UTF-8 text without the line breaks at its end that the comparison leaves out.
QByteArrayView withoutTrailingBreaks(QByteArrayView utf8);

// Non-overlapping occurrences of `sub` in `text` from the 1-based `start` on.
int countSubStrings(QStringView text, QStringView sub, int start);

// The search of the window, letters of either case alike: from the selection
// start (0-based), stepping over a match right there, wrapping to the top.
// The place is one of `text` and the match is as long as `needle`.
std::optional<qsizetype> findNext(QStringView text, QStringView needle, qsizetype selectionStart);

} // namespace editortext
