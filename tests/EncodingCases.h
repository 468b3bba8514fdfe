#pragma once
// Texts of files from outside whose encoding every reader decides alike
// (outsidetext::reading): Windows-1251 whose non-ASCII bytes all happen to be
// valid UTF-8 of no Russian, Windows-1251 whose letters pair into UTF-8 of
// Russian often enough to look like UTF-8 damaged in a place, Windows-1251
// whose pairs are valid UTF-8 of Russian beside UTF-8 of no Russian,
// Windows-1251 that is as well the valid UTF-8 of Russian letters with no
// word either way, and UTF-8 of Russian damaged in one place. Each reader
// lays the lines out in its own format, from a CSV to a registry file, and
// checks what it makes of them.
#include "platform/Cp1251.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

namespace encodingcases {

enum class Kind {
    // Windows-1251 of capitals before "—", "±", "»", "№", "°": every pair is
    // valid UTF-8 of no Russian. Windows-1251, or the page the file states,
    // without a note.
    Silent,
    // Windows-1251 whose pairs are the UTF-8 of "З", beside bytes that are no
    // UTF-8 (a caption "Имя", a name "н4"): Windows-1251, or the page stated,
    // with the note naming the first place that is not UTF-8.
    Told,
    // Valid UTF-8, some pairs of Russian ("Р—" is "З", "В©" is "©"), others of
    // what no Russian text holds ("Т—" is "җ", "М±" a combining mark, "В–" a
    // control): Windows-1251, or the page stated, with the note quoting the
    // UTF-8 reading of the first pair.
    Differs,
    // Valid UTF-8 of Russian letters only, that Windows-1251 reads as well,
    // neither making a Russian word ("Р—1" is "З1", "Р°1" is "а1"): the page
    // stated, else UTF-8, with the note quoting the other reading.
    Undecided,
    // UTF-8 of Russian with one stray byte: refused, or told with its place,
    // unless the file states a single-byte page (then read in it, with the note).
    Damaged,
};

// The character of a line that a Damaged file holds as its stray byte ("№" of Windows-1251).
inline constexpr char16_t kStray = 0xE000;

struct Case {
    const char* what;
    QStringList lines; // a caption, then "name;X;Y[;note]"
    Kind kind;

    // The bytes of a text laid out from the lines: Windows-1251, or UTF-8 with
    // the stray byte where kStray stands.
    QByteArray bytes(const QString& text) const {
        if (kind != Kind::Damaged) return cp1251::encode(text);
        return text.toUtf8().replace(QString(QChar(kStray)).toUtf8(), "\xB9");
    }
    QByteArray csv() const { return bytes(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")); }
    // The names of the points, as a reader in Windows-1251 gives them, or in
    // UTF-8 (of an Undecided case).
    QStringList names(bool utf8 = false) const {
        QStringList out;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QString name = lines[i].section(u';', 0, 0);
            out << (utf8 ? QString::fromUtf8(cp1251::encode(name)) : name);
        }
        return out;
    }
    // The text of the bytes as a reader in UTF-8 gives it (of an Undecided case).
    static QString asUtf8(const QString& text) { return QString::fromUtf8(cp1251::encode(text)); }
};

inline const std::vector<Case>& cases() {
    static const std::vector<Case> all{
        {"names of capitals before dashes, notes of capitals before plus-minus",
         {"Name;X;Y;Note", "Т—1;1;2;М±0,10", "Т—2;3;4;М±0,10", "Т—3;5;6;М±0,10", "Т—4;7;8;М±0,10"},
         Kind::Silent},
        {"names of capitals before other signs",
         {"Name;X;Y", "Ж»1;1;2", "Д№2;3;4", "Л°3;5;6", "М±4;7;8"},
         Kind::Silent},
        {"a Russian caption and names whose pairs are the UTF-8 of a letter",
         {"Имя;X;Y", "Р—1;1;2", "Р—2;3;4", "Р—3;5;6", "Р—4;7;8"},
         Kind::Told},
        {"names whose pairs are the UTF-8 of a letter, and one that is no UTF-8",
         {"Name;X;Y", "Р—1;1;2", "Р—2;3;4", "Р—3;5;6", "н4;7;8"},
         Kind::Told},
        {"names of capitals before dashes, notes of capitals before plus-minus, one name the UTF-8 of a "
         "letter",
         {"Name;X;Y;Note", "Т—1;1;2;М±0,10", "Т—2;3;4;М±0,10", "Т—3;5;6;М±0,10", "Р—4;7;8;М±0,10"},
         Kind::Differs},
        {"names whose pairs are UTF-8 of another script, a control, and one of a sign",
         {"Name;X;Y", "Т«106;1;2", "В–70;3;4", "Ц’249;5;6", "В©1;7;8"},
         Kind::Differs},
        {"names whose pairs are the UTF-8 of a capital",
         {"N;X;Y", "Р—1;1;2", "Р—2;3;4", "Р—3;5;6", "Р—4;7;8"},
         Kind::Undecided},
        {"names whose pairs are the UTF-8 of a small letter",
         {"N;X;Y", "Р°1;1;2", "Р°2;3;4", "Р°3;5;6", "Р°4;7;8"},
         Kind::Undecided},
        // "аБ" is no word: a small letter before a capital.
        {"names whose pairs are the UTF-8 of a small letter before a capital",
         {"N;X;Y", "Р°Р‘1;1;2", "Р°Р‘2;3;4", "Р°Р‘3;5;6", "Р°Р‘4;7;8"},
         Kind::Undecided},
        {"UTF-8 of names and notes with a stray byte",
         {"Имя;X;Y;Примечание", "точка 1;1;2;граница участка", "точка 2;3;4;граница участка",
          QStringLiteral("точка 3;5;6;граница") + QChar(kStray) + QStringLiteral(" участка"),
          "точка 4;7;8;граница участка", "точка 5;9;10;граница участка"},
         Kind::Damaged},
    };
    return all;
}

} // namespace encodingcases
