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
#include <QRegularExpression>
#include <QStringList>
#include <random>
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
    // Valid UTF-8 of Russian letters only, that Windows-1251 reads as what a
    // person writes as well, a capital before a dash, neither making a
    // Russian word ("Р—1" is "З1"): the page stated, else UTF-8, with the note
    // quoting the other reading.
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

// The lines as an XML file: one element a line under a root, after a
// declaration of the encoding when one is named.
inline QString xmlOfLines(const QStringList& lines, const char* declared) {
    QString text =
        *declared ? QStringLiteral("<?xml version=\"1.0\" encoding=\"") + declared + "\"?>\r\n" : QString();
    text += "<r>";
    for (const QString& line : lines)
        text += "<p>" + line + "</p>\r\n";
    return text + "</r>";
}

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
        {"names whose pairs are the UTF-8 of a capital before a dash",
         {"N;X;Y", "Р–1;1;2", "Р—2;3;4", "Р–3;5;6", "Р—4;7;8"},
         Kind::Undecided},
        // "аБ" is no word (a small letter before a capital), and "Nаб" none
        // either (Russian letters after a Latin one): neither UTF-8 reading
        // outweighs the "җ" beside it.
        {"names whose pairs are the UTF-8 of a small letter before a capital, beside pairs of no Russian",
         {"N;X;Y", "Т—1;1;2", "Р°Р‘2;3;4", "Т—3;5;6", "Р°Р‘4;7;8"},
         Kind::Differs},
        {"names whose pairs are the UTF-8 of small letters after a Latin one, beside pairs of no Russian",
         {"N;X;Y", "Т—1;1;2", "NР°Р±2;3;4", "Т—3;5;6", "NР°Р±4;7;8"},
         Kind::Differs},
        {"UTF-8 of names and notes with a stray byte",
         {"Имя;X;Y;Примечание", "точка 1;1;2;граница участка", "точка 2;3;4;граница участка",
          QStringLiteral("точка 3;5;6;граница") + QChar(kStray) + QStringLiteral(" участка"),
          "точка 4;7;8;граница участка", "точка 5;9;10;граница участка"},
         Kind::Damaged},
    };
    return all;
}

// Lists of points as engineers keep them, in UTF-8: a caption (ASCII, Russian
// or "№"), names of one or two Russian letters with digits, notes of short
// Russian words and signs. First the lists met as faults, then a list for
// every letter of the alphabet in both cases, then lists of a fixed seed.
// Every reader reads each as written without a note, but for the lists whose
// only letters past ASCII are single "З" and "Ж": their Windows-1251 reading
// ("Р—1", "Р–1") is what a person writes too, and is quoted. Their
// Windows-1251 twins are read as written.
struct List {
    QStringList lines; // a caption, then "name;X;Y[;note]"
    QString text() const { return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"); }
    QStringList names() const {
        QStringList out;
        for (qsizetype i = 1; i < lines.size(); ++i)
            out << lines[i].section(u';', 0, 0);
        return out;
    }
    bool readsBothWays() const {
        const QString t = text();
        static const QRegularExpression other(QStringLiteral("[^\\x00-\\x7FЗЖ]|[ЗЖ]{2}"));
        return t.contains(QRegularExpression(QStringLiteral("[ЗЖ]"))) && !t.contains(other);
    }
};

inline const std::vector<List>& generatedLists() {
    static const std::vector<List> all = [] {
        std::vector<List> out{
            {{"Имя;X;Y", "Ш1;100;200", "Ш2;110;210"}},
            {{"N;X;Y", "т1;100;200", "т2;110;210"}},
            {{"№;X;Y", "Ш1;100;200", "ф1;110;210", "Щ1;120;220"}},
            {{"Name;X;Y;Note", "1;100;200;т1 и т2"}},
            {{"Name;X;Y;Note", "и1;100;200;", "и2;110;210;"}},
            {{"Name;X;Y;Note", "н1;100;200;№ 5 —", "Ш2;110;210;"}},
            {{"N;X;Y", "т1;1;2", "т2;3;4", "т3;5;6", "т4;7;8"}},
            {{"N;X;Y", "Ф1;1;2", "ш1;3;4", "Ц1;5;6", "№1;7;8"}},
        };
        const QString alphabet =
            QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя");
        for (const QChar letter : alphabet)
            out.push_back({{"N;X;Y;Note", QString(letter) + "1;100;200;", QString(letter) + "2;110;210;"}});
        const QStringList captions = {"Name;X;Y;Note",    "N;X;Y;Note",     "Имя;X;Y;Примечание",
                                      "№;X;Y;Примечание", "Точка;X;Y;Note", "Номер;X;Y;Прим."};
        const QStringList notes = {"",        "и",       "в",        "с",       "у",        "к",
                                   "№ 5",     "—",       "«и»",      "т1 и т2", "№ 5 —",    "угол",
                                   "«забор»", "в т. ч.", "с 1 по 5", "у дома",  "к северу", "1 — 2"};
        std::mt19937 random(84);
        const auto pick = [&](const auto& list) { return list[qsizetype(random() % list.size())]; };
        for (int list = 0; list < 600; ++list) {
            List l{{pick(captions)}};
            const int rows = 1 + int(random() % 12);
            for (int row = 0; row < rows; ++row) {
                QString name = alphabet[qsizetype(random() % alphabet.size())];
                if (random() % 3 == 0) name += alphabet[qsizetype(random() % alphabet.size())];
                l.lines << name + QString::number(1 + random() % 300) + u';' + QString::number(100 + row) +
                               u';' + QString::number(200 + row) + u';' + pick(notes);
            }
            out.push_back(l);
        }
        return out;
    }();
    return all;
}

} // namespace encodingcases
