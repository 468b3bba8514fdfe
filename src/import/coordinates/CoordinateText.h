#pragma once
// The text of a coordinate file the user picked. Its bytes decide between
// UTF-8 and Windows-1251 (a UTF-8 mark, or valid UTF-8 holding a non-ASCII
// character, is UTF-8), unless the format states its encoding: a DXF drawing
// by its version and $DWGCODEPAGE, a MIF file by its Charset clause (its MID
// file follows it). A file that is UTF-8 but for a few places, or whose bytes
// are not the UTF-8 it states, is refused naming the first bad place.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct КодировкаФайла {
    enum class Вид { ПоБайтам, Utf8, Windows1251, КодоваяСтраница };
    Вид вид = Вид::ПоБайтам;
    QByteArray имя; // the code page of КодоваяСтраница, as the codec library names it ("windows-1252")
    bool operator==(const КодировкаФайла&) const = default;
};

// A drawing of version AC1021 or later is UTF-8; an older one is in its
// $DWGCODEPAGE ("ANSI_1251", "ANSI_1252", "DOS866" …); a drawing that names
// neither, or a code page there is no codec for, goes by its bytes.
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
// bytes are no UTF-8 at all is read as Windows-1251, with a note.
ТекстФайлаКоординат ТекстКоординат(const QString& path, QByteArrayView bytes,
                                   const КодировкаФайла& encoding = {});

// A DXF value's "\U+XXXX" escapes made the characters they stand for.
QString РаскрытьЭкраныDXF(const QString& text);
