#pragma once
// The text of a coordinate file the user picked. Its bytes decide between
// UTF-8 and Windows-1251 as outsidetext::reading says (a UTF-8 mark, or valid
// UTF-8 whose reading makes more Russian words, is UTF-8), unless the format
// states its encoding: a DXF drawing by its version and $DWGCODEPAGE, a MIF
// file by its Charset clause (its MID file follows it). A file that is UTF-8
// but for a few places is refused naming the first bad place, unless it
// states a single-byte page. Bytes that contradict the stated encoding (no
// UTF-8 where UTF-8 is stated, UTF-8 that reads better so where a single-byte
// page is) are read as what they are, with a note; bytes that read both ways
// alike well are read as stated (UTF-8 where nothing is), with a note quoting
// the other reading.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct КодировкаФайла {
    // НеЧитается: a code page stated that the program does not follow; the
    // bytes decide, and a note names the page.
    enum class Вид { ПоБайтам, Utf8, Windows1251, КодоваяСтраница, НеЧитается };
    Вид вид = Вид::ПоБайтам;
    // The code page of КодоваяСтраница as the codec library names it
    // ("windows-1252"); of НеЧитается as the file states it ("ANSI_65000").
    QByteArray имя;
    bool operator==(const КодировкаФайла&) const = default;
};

// A drawing of version AC1021 or later is UTF-8; an older one is in its
// $DWGCODEPAGE when that is one of the single-byte pages a drawing states
// ("ANSI_1251", "ANSI_1252", "DOS866" …); a drawing that names none goes by
// its bytes, and one naming another page (UTF-7, UTF-16, EBCDIC, a page of
// several bytes a character) by its bytes with a note.
КодировкаФайла КодировкаDXF(QByteArrayView bytes);
// "WindowsCyrillic" is Windows-1251, "UTF-8" UTF-8; "Neutral", any other or
// none goes by the bytes.
КодировкаФайла КодировкаMIF(QByteArrayView bytes);

struct ТекстФайлаКоординат {
    QString текст;
    QString ошибка;     // why the file is not read; empty when it is
    QString примечание; // read other than it says (as Windows-1251, not its stated UTF-8): for the status
    bool ok() const { return ошибка.isEmpty(); }
};
// The text of the bytes of `path` in the encoding its format states, else
// as its bytes are. The UTF-8 mark is dropped. A file stated UTF-8 whose
// bytes are no UTF-8 at all is read as Windows-1251 (the note names the first
// place not UTF-8), one stated in a single-byte page whose bytes read better
// as UTF-8 as UTF-8, each with a note. Text read as Windows-1251, or in its
// stated page, that holds sequences of Russian in UTF-8 (Utf8Scan::evidence)
// gets the note of outsidetext::notUtf8Note, naming the first place not UTF-8
// or quoting the UTF-8 reading there; text read as UTF-8 that reads as well
// in Windows-1251 that of outsidetext::undecidedNote.
ТекстФайлаКоординат ТекстКоординат(const QString& path, QByteArrayView bytes,
                                   const КодировкаФайла& encoding = {});

// A DXF value's "\U+XXXX" escapes made the characters they stand for. An
// escape of a control character (a line break among them) or of half a
// surrogate pair stays as it is written: it would end or break the value.
QString РаскрытьЭкраныDXF(const QString& text);
