// The text of a coordinate file: its bytes decide UTF-8 or Windows-1251,
// unless its format states the encoding (DXF, MIF).
#include "import/coordinates/CoordinateText.h"
#include "EncodingCases.h"
#include "platform/Cp1251.h"
#include "platform/OutsideText.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace {

const QString kPoint = QStringLiteral("т1 429100.12 1302200.45");

TEST(CoordinateText, TheBytesDecide) {
    const QString words = QStringLiteral("точка 5 429100.12 1302200.45");
    const struct {
        const char* what;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"utf-8", words.toUtf8(), words},
        {"utf-8 with its mark", "\xEF\xBB\xBF" + kPoint.toUtf8(), kPoint},
        {"windows-1251", cp1251::encode(kPoint), kPoint},
    };
    for (const auto& c : cases) {
        const ТекстФайлаКоординат t = ТекстКоординат("p.txt", c.bytes);
        EXPECT_TRUE(t.ok()) << c.what;
        EXPECT_EQ(t.текст, c.text) << c.what;
        EXPECT_TRUE(t.примечание.isEmpty()) << c.what;
    }
    // The UTF-8 of "т1" is "С‚1" in Windows-1251, which nobody writes: UTF-8,
    // without a note; the UTF-8 of "З1" is "Р—1", which a person writes as
    // well: UTF-8, as the file states nothing, with a note.
    const ТекстФайлаКоординат letter = ТекстКоординат("p.txt", kPoint.toUtf8());
    EXPECT_EQ(letter.текст, kPoint);
    EXPECT_EQ(letter.примечание, QString());
    const ТекстФайлаКоординат dash = ТекстКоординат("p.txt", QStringLiteral("З1 1 2").toUtf8());
    EXPECT_EQ(dash.текст, QStringLiteral("З1 1 2"));
    EXPECT_EQ(dash.примечание, "Файл \"p.txt\" прочитан в кодировке UTF-8; в кодировке Windows-1251 он "
                               "читается иначе (строка 1: \"Р—1\", а не \"З1\").");
    // UTF-8 but for one byte: neither reading is right.
    const ТекстФайлаКоординат broken =
        ТекстКоординат("/d/p.txt", QStringLiteral("пункт1 1 2\nт").toUtf8() + "\xE2" + " 3 4\n");
    EXPECT_EQ(broken.ошибка,
              "Файл \"/d/p.txt\" не прочитан: его текст в кодировке UTF-8, но в нем есть байты не "
              "этой кодировки (строка 2, позиция 2). Сохраните файл в кодировке UTF-8 или "
              "Windows-1251 и повторите импорт.");
    EXPECT_TRUE(broken.текст.isEmpty());
}

QByteArray dxf(const QByteArray& version, const QByteArray& page, const QByteArray& text) {
    QByteArray out = "  0\r\nSECTION\r\n  2\r\nHEADER\r\n";
    if (!version.isEmpty()) out += "  9\r\n$ACADVER\r\n  1\r\n" + version + "\r\n";
    if (!page.isEmpty()) out += "  9\r\n$DWGCODEPAGE\r\n  3\r\n" + page + "\r\n";
    return out + "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nTEXT\r\n  1\r\n" + text +
           "\r\n  0\r\nENDSEC\r\n";
}

// A drawing of AC1021 or later is UTF-8; an older one is in its code page
// when that is a single-byte page, unless its bytes are valid UTF-8 holding a
// non-ASCII character; one naming neither goes by its bytes, and one naming a
// page of another kind by its bytes with a note.
TEST(CoordinateText, ADxfDrawingStatesItsEncoding) {
    using В = КодировкаФайла::Вид;
    const QByteArray utf8 = QStringLiteral("т1").toUtf8(), utf8n = QStringLiteral("н1").toUtf8();
    struct Case {
        QByteArray bytes;
        КодировкаФайла encoding;
        QString text;
        QString note;
    } cases[] = {
        {dxf("AC1021", "ANSI_1251", utf8), {В::Utf8, {}}, "т1"},
        {dxf("AC1032", "", utf8), {В::Utf8, {}}, "т1"},
        {dxf("AC1018", "ANSI_1251", cp1251::encode("т1")), {В::Windows1251, {}}, "т1"},
        {dxf("AC1018", "ansi_1251", utf8n),
         {В::Windows1251, {}},
         "н1",
         "В файле \"d.dxf\" указана кодировка Windows-1251, но его текст в кодировке UTF-8: он прочитан в "
         "ней."},
        // "С‚1" is nobody's writing: UTF-8, told.
        {dxf("AC1018", "ansi_1251", utf8),
         {В::Windows1251, {}},
         "т1",
         "В файле \"d.dxf\" указана кодировка Windows-1251, но его текст в кодировке UTF-8: он прочитан в "
         "ней."},
        // Read as stated where both readings are what a person writes and
        // neither makes a word, with a note.
        {dxf("AC1018", "ansi_1251", QStringLiteral("З1").toUtf8()),
         {В::Windows1251, {}},
         "Р—1",
         "Файл \"d.dxf\" прочитан в указанной в нем кодировке Windows-1251; в кодировке UTF-8 он читается "
         "иначе (строка 22: \"З1\", а не \"Р—1\")."},
        {dxf("AC1015", "ANSI_1252", "\xE9"), {В::КодоваяСтраница, "windows-1252"}, "é"},
        {dxf("AC1015", "DOS866",
             "\xE2"
             "1"),
         {В::КодоваяСтраница, "IBM866"},
         "т1"},
        {dxf("AC1015", "", utf8n), {}, "н1"},
        {dxf("AC1015", "", utf8), {}, "т1"},
        {dxf("AC1015", "", QStringLiteral("З1").toUtf8()),
         {},
         "З1",
         "Файл \"d.dxf\" прочитан в кодировке UTF-8; в кодировке Windows-1251 он читается иначе (строка 18: "
         "\"Р—1\", а не \"З1\")."},
        {dxf("AC1015", "ANSI_1250", utf8),
         {В::КодоваяСтраница, "windows-1250"},
         "т1",
         "В файле \"d.dxf\" указана кодировка windows-1250, но его текст в кодировке UTF-8: он прочитан в "
         "ней."},
        {dxf("AC1015", "ANSI_9999", cp1251::encode("т1")),
         {В::НеЧитается, "ANSI_9999"},
         "т1",
         "В файле \"d.dxf\" указана кодовая страница ANSI_9999, которую программа не читает: текст прочитан "
         "в "
         "кодировке Windows-1251."},
        {dxf("AC1015", "ANSI_65000", "+6170002.5"),
         {В::НеЧитается, "ANSI_65000"},
         "+6170002.5",
         "В файле \"d.dxf\" указана кодовая страница ANSI_65000, которую программа не читает: текст прочитан "
         "в "
         "кодировке Windows-1251."},
        {dxf("AC1015", "ANSI_1200", utf8),
         {В::НеЧитается, "ANSI_1200"},
         "т1",
         "В файле \"d.dxf\" указана кодовая страница ANSI_1200, которую программа не читает: текст прочитан "
         "в "
         "кодировке UTF-8."},
        {dxf("AC1015", "DOS037", "1"), {В::НеЧитается, "DOS037"}, "1", {}},
        {dxf("AC1015", "DOS1047", "1"), {В::НеЧитается, "DOS1047"}, "1", {}},
        {dxf("AC1015", "ANSI_932", "1"), {В::НеЧитается, "ANSI_932"}, "1", {}},
        {dxf("", "", cp1251::encode("т1")), {}, "т1"},
    };
    for (const Case& c : cases) {
        const КодировкаФайла found = КодировкаDXF(c.bytes);
        EXPECT_EQ(found, c.encoding) << c.bytes.constData();
        const ТекстФайлаКоординат t = ТекстКоординат("d.dxf", c.bytes, found);
        ASSERT_TRUE(t.ok()) << c.bytes.constData();
        EXPECT_TRUE(t.текст.contains("  1\r\n" + c.text + "\r\n")) << t.текст.toStdString();
        if (c.encoding.вид != В::НеЧитается || !c.note.isEmpty())
            EXPECT_EQ(t.примечание, c.note) << c.bytes.constData();
        else
            EXPECT_TRUE(t.примечание.contains(c.encoding.имя)) << c.bytes.constData();
    }

    // A drawing stated UTF-8 whose bytes are no UTF-8 at all is read as what they are, with a note.
    const ТекстФайлаКоординат cp = ТекстКоординат("/d/d.dxf", dxf("AC1024", "", cp1251::encode("т1")),
                                                  КодировкаФайла{КодировкаФайла::Вид::Utf8, {}});
    ASSERT_TRUE(cp.ok());
    EXPECT_TRUE(cp.текст.contains("\r\nт1\r\n"));
    EXPECT_EQ(
        cp.примечание,
        "В файле \"/d/d.dxf\" указана кодировка UTF-8, но его текст не в ней (строка 18, позиция 1): он "
        "прочитан в кодировке Windows-1251.");
}

// Every single-byte page a drawing may state is read by the codec library of
// that page: four bytes that no two of the pages read alike.
TEST(CoordinateText, TheSingleBytePagesOfADrawingAreRead) {
    const std::pair<const char*, const char16_t*> pages[] = {
        {"ANSI_874", u"\u2018\u2022\u0E0F\u0E30"},  {"ANSI_1250", u"\u2018\u2022\u017B\u0110"},
        {"ANSI_1251", u"\u2018\u2022\u0407\u0420"}, {"ANSI_1252", u"\u2018\u2022\u00AF\u00D0"},
        {"ANSI_1253", u"\u2018\u2022\u2015\u03A0"}, {"ANSI_1254", u"\u2018\u2022\u00AF\u011E"},
        {"ANSI_1255", u"\u2018\u2022\u00AF\u05C0"}, {"ANSI_1256", u"\u2018\u2022\u00AF\u0630"},
        {"ANSI_1257", u"\u2018\u2022\u00C6\u0160"}, {"ANSI_1258", u"\u2018\u2022\u00AF\u0110"},
        {"DOS437", u"\u00E6\u00F2\u00BB\u2568"},    {"DOS737", u"\u03A3\u03A7\u03C8\u2568"},
        {"DOS775", u"\u00E6\u0122\u00BB\u0105"},    {"DOS850", u"\u00E6\u00F2\u00BB\u00F0"},
        {"DOS852", u"\u0139\u013D\u00BB\u0111"},    {"DOS855", u"\u0409\u040B\u00BB\u043B"},
        {"DOS857", u"\u00E6\u00F2\u00BB\u00BA"},    {"DOS860", u"\u00C0\u00F2\u00BB\u2568"},
        {"DOS861", u"\u00E6\u00FE\u00BB\u2568"},    {"DOS862", u"\u05E1\u05E5\u00BB\u2568"},
        {"DOS863", u"\u00C8\u00CF\u00BB\u2568"},    {"DOS864", u"\u221E\u00BC\uFEA5\uFEAB"},
        {"DOS865", u"\u00E6\u00F2\u00A4\u2568"},    {"DOS866", u"\u0421\u0425\u043F\u2568"},
        {"DOS869", u"\u03AA\u038E\u00BB\u03A4"},
    };
    for (const auto& [page, text] : pages) {
        const QByteArray bytes = dxf("AC1015", page, "\x91\x95\xAF\xD0");
        const КодировкаФайла encoding = КодировкаDXF(bytes);
        EXPECT_TRUE(encoding.вид == КодировкаФайла::Вид::КодоваяСтраница ||
                    encoding.вид == КодировкаФайла::Вид::Windows1251)
            << page;
        const ТекстФайлаКоординат t = ТекстКоординат("d.dxf", bytes, encoding);
        EXPECT_TRUE(t.текст.contains("  1\r\n" + QString::fromUtf16(text) + "\r\n")) << page;
        EXPECT_TRUE(t.примечание.isEmpty()) << page;
    }
}

// Text holding UTF-8 of Russian that is read as Windows-1251, or in the page
// its file states, is read with a note naming the first place that is not
// UTF-8, whatever the file states. Windows-1251 whose capitals pair with "—"
// or "±" into valid sequences of no Russian is read as it is, without one.
TEST(CoordinateText, Utf8ReadAsWindows1251IsToldWithItsPlace) {
    using В = КодировкаФайла::Вид;
    const QByteArray stray = QStringLiteral("н1 1 2\r\n2 3 4\r\n5").toUtf8() + "\xB9 9 10\r\n";
    const QString bytesRead = cp1251::decode(stray);
    const QString asWindows =
        "Файл \"p.csv\" прочитан в кодировке Windows-1251: в кодировке UTF-8, указанной в "
        "нем или принятой без указания, он не читается (строка 3, позиция 2).";
    const QString windows =
        QStringLiteral("Имя;X;Y;Примечание\r\nТ—1;1;2;М±0,10\r\nТ—2;3;4;М±0,10\r\nТ—3;5;6;М±0,10\r\n");
    struct Case {
        const char* what;
        КодировкаФайла stated;
        QByteArray bytes;
        QString text, note;
    } cases[] = {
        {"stated nothing", {}, stray, bytesRead, asWindows},
        {"stated UTF-8", {В::Utf8, {}}, stray, bytesRead, asWindows},
        {"stated Windows-1251",
         {В::Windows1251, {}},
         stray,
         bytesRead,
         "Файл \"p.csv\" прочитан в указанной в нем кодировке Windows-1251: в кодировке UTF-8 он не читается "
         "(строка 3, позиция 2)."},
        {"stated DOS866",
         {В::КодоваяСтраница, "IBM866"},
         stray,
         QStringDecoder("IBM866").decode(stray),
         "Файл \"p.csv\" прочитан в указанной в нем кодировке IBM866: в кодировке UTF-8 он не читается "
         "(строка 3, позиция 2)."},
        {"Windows-1251 of capitals before dashes and signs", {}, cp1251::encode(windows), windows, {}},
    };
    for (const Case& c : cases) {
        const ТекстФайлаКоординат t = ТекстКоординат("p.csv", c.bytes, c.stated);
        ASSERT_TRUE(t.ok()) << c.what << " " << t.ошибка.toStdString();
        EXPECT_EQ(t.текст, c.text) << c.what;
        EXPECT_EQ(t.примечание, c.note) << c.what;
    }
}

// Windows-1251 whose pairs are valid UTF-8 of no Russian is Windows-1251, in a
// file stating nothing as in one stating Windows-1251, and no note says it
// contradicts its statement; Windows-1251 whose pairs are the UTF-8 of "З" is
// Windows-1251 by its words, told; UTF-8 of Russian with a stray byte is
// refused unless Windows-1251 is stated. A CSV, a DXF drawing with ANSI_1251
// and without a code page, a MID under "WindowsCyrillic" and under no Charset.
// The files of every reader of coordinate text, laid out from the lines of a
// list: a CSV, a DXF drawing with ANSI_1251 and without a code page, a MID
// under "WindowsCyrillic" and under no Charset.
struct Layout {
    const char* what;
    const char* name;
    // The file's text laid out from a case's lines, and what the file states.
    QString (*text)(const QStringList& lines);
    QByteArray header; // of a DXF: its code page; of a MID: its MIF's header
    bool dxf;

    QByteArray file(const QByteArray& text) const { return dxf ? ::dxf("AC1015", header, text) : text; }
    КодировкаФайла stated(const QByteArray& file) const {
        return dxf ? КодировкаDXF(file) : (header.isEmpty() ? КодировкаФайла{} : КодировкаMIF(header));
    }
};

const std::vector<Layout>& layouts() {
    static const std::vector<Layout> all = [] {
        const auto csv = [](const QStringList& lines) { return lines.join("\r\n") + "\r\n"; };
        const auto dxfText = [](const QStringList& lines) { return lines.join(u' '); };
        const auto mid = [](const QStringList& lines) {
            QString out;
            for (const QString& line : lines)
                out += u'"' + line + "\"\r\n";
            return out;
        };
        return std::vector<Layout>{
            {"CSV", "p.csv", csv, {}, false},
            {"DXF without a code page", "d.dxf", dxfText, "", true},
            {"DXF of ANSI_1251", "d.dxf", dxfText, "ANSI_1251", true},
            {"MID without a Charset", "m.mid", mid, "Version 300\r\nDelimiter \",\"\r\nData\r\n", false},
            {"MID of WindowsCyrillic", "m.mid", mid,
             "Version 300\r\nCharset \"WindowsCyrillic\"\r\nDelimiter \",\"\r\nData\r\n", false},
        };
    }();
    return all;
}

TEST(CoordinateText, EachReaderReadsWindows1251AsItIsWrittenAndRefusesDamagedUtf8) {
    using encodingcases::Kind;
    for (const Layout& l : layouts())
        for (const encodingcases::Case& c : encodingcases::cases()) {
            const std::string what = std::string(l.what) + ": " + c.what;
            const QString text = l.text(c.lines);
            const QByteArray bytes = l.file(c.bytes(text));
            const КодировкаФайла stated = l.stated(bytes);
            const bool statesWindows1251 = stated.вид == КодировкаФайла::Вид::Windows1251;
            ASSERT_EQ(statesWindows1251, l.header.contains("1251") || l.header.contains("Cyrillic")) << what;
            const ТекстФайлаКоординат t = ТекстКоординат(l.name, bytes, stated);
            if (c.kind == Kind::Damaged && !statesWindows1251) {
                EXPECT_TRUE(t.ошибка.startsWith(QStringLiteral("Файл \"") + l.name +
                                                "\" не прочитан: его текст в кодировке UTF-8, но в нем есть "
                                                "байты не этой кодировки ("))
                    << what << " " << t.ошибка.toStdString();
                EXPECT_TRUE(t.текст.isEmpty()) << what;
                continue;
            }
            ASSERT_TRUE(t.ok()) << what << " " << t.ошибка.toStdString();
            const bool utf8 = c.kind == Kind::Undecided && !statesWindows1251;
            EXPECT_TRUE(
                t.текст.contains(utf8 ? encodingcases::Case::asUtf8(text) : cp1251::decode(c.bytes(text))))
                << what << " " << t.текст.toStdString();
            const outsidetext::Utf8Scan scan = outsidetext::scanUtf8(bytes);
            const QString note =
                c.kind == Kind::Silent ? QString()
                : utf8 ? outsidetext::undecidedNote(l.name, outsidetext::differenceOf(bytes, scan, true))
                       : outsidetext::notUtf8Note(l.name, outsidetext::differenceOf(bytes, scan, false),
                                                  statesWindows1251 ? QStringLiteral("Windows-1251")
                                                                    : QString());
            EXPECT_EQ(t.примечание, note) << what;
            if (c.kind == Kind::Differs || c.kind == Kind::Undecided)
                EXPECT_TRUE(t.примечание.contains(QStringLiteral("читается иначе (строка "))) << what;
        }
    // The note of the CSV names the first letter of its caption; of the names
    // that are no UTF-8 but for one, that one.
    const auto& all = encodingcases::cases();
    const auto noteOf = [&](const char* what) {
        const auto c =
            std::find_if(all.begin(), all.end(), [&](const auto& c) { return std::string(c.what) == what; });
        return ТекстКоординат("p.csv", c->csv()).примечание;
    };
    EXPECT_EQ(noteOf("a Russian caption and names whose pairs are the UTF-8 of a letter"),
              "Файл \"p.csv\" прочитан в кодировке Windows-1251: в кодировке UTF-8, указанной в "
              "нем или принятой без указания, он не читается (строка 1, позиция 1).");
    EXPECT_EQ(noteOf("names whose pairs are the UTF-8 of a letter, and one that is no UTF-8"),
              "Файл \"p.csv\" прочитан в кодировке Windows-1251: в кодировке UTF-8, указанной в "
              "нем или принятой без указания, он не читается (строка 5, позиция 1).");
}

// UTF-8 lists of the shapes engineers write (captions, names of one or two
// Russian letters and digits, notes of short words) are read by every reader
// as written and without a note, or against a stated Windows-1251 with the
// note that the text is UTF-8; but for those whose Windows-1251 reading is
// what a person writes too ("Р—1" of "З1"), read as stated (UTF-8 when
// nothing is) with the note quoting the other reading. Their Windows-1251
// twins are read as written.
TEST(CoordinateText, GeneratedUtf8ListsAreReadAsWrittenByEveryReader) {
    for (const Layout& l : layouts())
        for (const encodingcases::List& list : encodingcases::generatedLists()) {
            const std::string what = std::string(l.what) + ": " + list.text().toStdString();
            const QString text = l.text(list.lines);
            const QByteArray bytes = l.file(text.toUtf8());
            const КодировкаФайла stated = l.stated(bytes);
            const bool statesWindows1251 = stated.вид == КодировкаФайла::Вид::Windows1251;
            const ТекстФайлаКоординат t = ТекстКоординат(l.name, bytes, stated);
            ASSERT_TRUE(t.ok()) << what << " " << t.ошибка.toStdString();
            const outsidetext::Utf8Scan scan = outsidetext::scanUtf8(bytes);
            if (list.readsBothWays()) {
                EXPECT_TRUE(t.текст.contains(statesWindows1251 ? cp1251::decode(text.toUtf8()) : text))
                    << what;
                EXPECT_EQ(
                    t.примечание,
                    statesWindows1251
                        ? outsidetext::notUtf8Note(l.name, outsidetext::differenceOf(bytes, scan, false),
                                                   QStringLiteral("Windows-1251"))
                        : outsidetext::undecidedNote(l.name, outsidetext::differenceOf(bytes, scan, true)))
                    << what;
            } else {
                EXPECT_TRUE(t.текст.contains(text)) << what;
                EXPECT_EQ(t.примечание, statesWindows1251
                                            ? QStringLiteral("В файле \"") + l.name +
                                                  "\" указана кодировка Windows-1251, но его текст в "
                                                  "кодировке UTF-8: он прочитан в ней."
                                            : QString())
                    << what;
            }
            const QByteArray twin = l.file(cp1251::encode(text));
            const ТекстФайлаКоординат t1251 = ТекстКоординат(l.name, twin, l.stated(twin));
            ASSERT_TRUE(t1251.ok()) << what << " " << t1251.ошибка.toStdString();
            EXPECT_TRUE(t1251.текст.contains(text)) << what;
        }
}

// Generated lists of points (of a fixed seed): names of a capital, a sign and
// digits in Windows-1251 under a caption, with notes, and the same lists in
// UTF-8 with one, two and ten stray bytes. No list is read other than as
// written without a note, no list in Windows-1251 is refused as UTF-8, and a
// valid UTF-8 list holding Russian words is read as written without one.
TEST(CoordinateText, GeneratedListsAreReadAsWrittenOrToldOf) {
    std::mt19937 random(20251);
    const QString capitals = QStringLiteral("ВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЭЮЯ");
    const QString signs = QStringLiteral("—–±№«»°’‘“”…·©®™‚„†‡•‰‹›€¤¦§¬¶µ\u00A0");
    const QStringList notes = {"",    "граница участка", "точка 5", "М±0,10", "угол дома",
                               "Д№5", "забор",           "Р°1"};
    const QStringList captions = {"Name;X;Y;Note", "Имя;X;Y;Примечание", "N;X;Y;Note"};
    const auto pick = [&](const auto& list) { return list[qsizetype(random() % list.size())]; };
    int silentUtf8 = 0, told = 0;
    for (int list = 0; list < 600; ++list) {
        QString text = pick(captions) + "\r\n";
        const int rows = 1 + int(random() % 12);
        for (int row = 0; row < rows; ++row)
            text += QString(pick(capitals)) + pick(signs) + QString::number(random() % 300) + ';' +
                    QString::number(row) + ";1;" + pick(notes) + "\r\n";
        const std::string what = text.toStdString();
        const ТекстФайлаКоординат cp = ТекстКоординат("g.csv", cp1251::encode(text));
        ASSERT_TRUE(cp.ok()) << what << cp.ошибка.toStdString();
        if (cp.текст != text) EXPECT_FALSE(cp.примечание.isEmpty()) << what;
        told += !cp.примечание.isEmpty();

        const QByteArray utf8 = text.toUtf8();
        const ТекстФайлаКоординат valid = ТекстКоординат("g.csv", utf8);
        ASSERT_TRUE(valid.ok()) << what;
        if (text.contains(QRegularExpression(QStringLiteral("[а-я][а-я]")))) {
            EXPECT_EQ(valid.текст, text) << what;
            EXPECT_TRUE(valid.примечание.isEmpty()) << what << valid.примечание.toStdString();
            ++silentUtf8;
        } else if (valid.текст != text) {
            EXPECT_FALSE(valid.примечание.isEmpty()) << what;
        }
        for (const int strays : {1, 2, 10}) {
            QByteArray damaged = utf8;
            for (int k = 0; k < strays; ++k)
                damaged.insert(qsizetype(random() % (damaged.size() + 1)), char(0x80 + random() % 0x80));
            // Bytes astray side by side may make a character of UTF-8: no damage then.
            if (damaged.isValidUtf8()) continue;
            const ТекстФайлаКоординат t = ТекстКоординат("g.csv", damaged);
            EXPECT_TRUE(!t.ok() || !t.примечание.isEmpty()) << what << " " << strays;
        }
    }
    // The lists hold both kinds.
    EXPECT_GT(silentUtf8, 100);
    EXPECT_GT(told, 100);
}

TEST(CoordinateText, DxfEscapesOfCharacters) {
    EXPECT_EQ(РаскрытьЭкраныDXF("\\U+0442\\U+04411 \\U+00e9"), "тс1 é");
    EXPECT_EQ(РаскрытьЭкраныDXF("a\\U+04 \\U+ZZZZ \\U+044"), "a\\U+04 \\U+ZZZZ \\U+044");
    EXPECT_EQ(РаскрытьЭкраныDXF("без экранов"), "без экранов");
    // Line breaks, other control characters and halves of surrogate pairs stay as written.
    for (const char* kept : {"a\\U+000Ab", "\\U+000D", "\\U+0009", "\\U+0000", "\\U+007F", "\\U+0085",
                             "\\U+2028", "\\U+D83D", "\\U+dc00"})
        EXPECT_EQ(РаскрытьЭкраныDXF(kept), kept);
}

// The MIF's Charset clause decides for it and its MID; "Neutral", another
// charset or none leaves it to the bytes.
TEST(CoordinateText, AMifStatesItsEncodingInCharset) {
    using В = КодировкаФайла::Вид;
    const std::pair<const char*, КодировкаФайла> cases[] = {
        {"Version 300\r\nCharset \"WindowsCyrillic\"\r\nData\r\n", {В::Windows1251, {}}},
        {"Version 300\nCHARSET \"utf-8\"\nDATA\n", {В::Utf8, {}}},
        {"Version 300\r\nCharset \"Neutral\"\r\nData\r\n", {}},
        {"Version 300\r\nCharset \"WindowsLatin1\"\r\nData\r\n", {}},
        {"Version 300\r\nData\r\nCharset \"UTF-8\"\r\n", {}}, // past the header
        {"Version 300\r\n", {}},
    };
    for (const auto& [text, encoding] : cases)
        EXPECT_EQ(КодировкаMIF(text), encoding) << text;
}

// Bytes that contradict the encoding stated for them are read as what they
// are, with a note, both ways; bytes that agree, or that only the stated
// encoding reads (Windows-1251 whose letters pair into UTF-8 sequences
// but for one), are read as stated without one.
TEST(CoordinateText, BytesContradictingTheStatedEncodingAreReadAsTheyAre) {
    using В = КодировкаФайла::Вид;
    const QString windows = QStringLiteral("ВЁ1 ГЁ2 Ж3");
    struct Case {
        КодировкаФайла stated;
        QByteArray bytes;
        QString text;
        QString note;
    } cases[] = {
        {{В::Windows1251, {}},
         QStringLiteral("н1").toUtf8(),
         "н1",
         "В файле \"m.mid\" указана кодировка Windows-1251, но его текст в кодировке UTF-8: он прочитан в "
         "ней."},
        {{В::Windows1251, {}},
         QStringLiteral("точка").toUtf8(),
         "точка",
         "В файле \"m.mid\" указана кодировка Windows-1251, но его текст в кодировке UTF-8: он прочитан в "
         "ней."},
        // "С‚1", the Windows-1251 of the bytes, is nobody's writing: UTF-8.
        {{В::Windows1251, {}},
         QStringLiteral("т1").toUtf8(),
         "т1",
         "В файле \"m.mid\" указана кодировка Windows-1251, но его текст в кодировке UTF-8: он прочитан в "
         "ней."},
        // Both readings what a person writes ("Р—1" of "З1"): as stated.
        {{В::Windows1251, {}},
         QStringLiteral("З1").toUtf8(),
         "Р—1",
         "Файл \"m.mid\" прочитан в указанной в нем кодировке Windows-1251; в кодировке UTF-8 он читается "
         "иначе (строка 1: \"З1\", а не \"Р—1\")."},
        {{В::Windows1251, {}},
         "\xEF\xBB\xBF" + QStringLiteral("т1").toUtf8(),
         "т1",
         "В файле \"m.mid\" указана кодировка Windows-1251, но его текст в кодировке UTF-8: он прочитан в "
         "ней."},
        {{В::КодоваяСтраница, "IBM866"},
         QStringLiteral("т1").toUtf8(),
         "т1",
         "В файле \"m.mid\" указана кодировка IBM866, но его текст в кодировке UTF-8: он прочитан в ней."},
        {{В::Utf8, {}},
         cp1251::encode("1 2\r\nт1"),
         "1 2\r\nт1",
         "В файле \"m.mid\" указана кодировка UTF-8, но его текст не в ней (строка 2, позиция 1): он "
         "прочитан "
         "в кодировке Windows-1251."},
        {{В::Windows1251, {}}, cp1251::encode("т1"), "т1", {}},
        {{В::Windows1251, {}}, cp1251::encode(windows), windows, {}},
        {{В::Windows1251, {}}, "1 2", "1 2", {}},
        {{В::Utf8, {}}, QStringLiteral("т1").toUtf8(), "т1", {}},
        {{}, cp1251::encode("т1"), "т1", {}},
    };
    for (const Case& c : cases) {
        const ТекстФайлаКоординат t = ТекстКоординат("m.mid", c.bytes, c.stated);
        ASSERT_TRUE(t.ok()) << c.bytes.toHex().constData();
        EXPECT_EQ(t.текст, c.text) << c.bytes.toHex().constData();
        EXPECT_EQ(t.примечание, c.note) << c.bytes.toHex().constData();
    }
    // Those bytes by themselves are valid UTF-8 but for one place, and their
    // pairs are no Russian ("ВЁ" is U+00A8): Windows-1251 without a note.
    const ТекстФайлаКоординат alone = ТекстКоординат("m.mid", cp1251::encode(windows));
    EXPECT_EQ(alone.текст, windows);
    EXPECT_TRUE(alone.примечание.isEmpty());
}

} // namespace
