// The byte rule that tells UTF-8 from Windows-1251 in files from outside.
#include "platform/OutsideText.h"
#include "EncodingCases.h"
#include "platform/Cp1251.h"
#include "testsupport.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace outsidetext;

TEST(OutsideText, EncodingIsWhatTheBytesAre) {
    struct Case {
        QByteArray bytes;
        Encoding expected;
        QString text;
    };
    const QByteArray utf8 = QStringLiteral("т1 429100.12").toUtf8();
    const QByteArray cp = QByteArray("\xF2"
                                     "1 429100.12"); // "т1" in Windows-1251
    const Case cases[] = {
        {utf8, Encoding::Utf8, QStringLiteral("т1 429100.12")},
        {QByteArray("\xEF\xBB\xBF") + utf8, Encoding::Utf8, QStringLiteral("т1 429100.12")},
        {QByteArray("\xEF\xBB\xBF"
                    "1 2 3"),
         Encoding::Utf8, QStringLiteral("1 2 3")},
        {cp, Encoding::Cp1251, QStringLiteral("т1 429100.12")},
        {QByteArray("1 2 3"), Encoding::Cp1251, QStringLiteral("1 2 3")},
        // "Москва" in Windows-1251 happens to be no valid UTF-8.
        {QByteArray("\xCC\xEE\xF1\xEA\xE2\xE0"), Encoding::Cp1251, QStringLiteral("Москва")},
        // Valid UTF-8 of no Russian: capitals of Windows-1251 before signs.
        {cp1251::encode(QStringLiteral("Т—1 М±0,10 Ж»1 Д№2 Л°3")), Encoding::Cp1251,
         QStringLiteral("Т—1 М±0,10 Ж»1 Д№2 Л°3")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decide(c.bytes), c.expected) << c.bytes.toHex().constData();
        EXPECT_EQ(decode(c.bytes), c.text) << c.bytes.toHex().constData();
    }
}

TEST(OutsideText, FirstBadPlaceOfAFileThatIsUtf8ButForOneByte) {
    const QByteArray bytes =
        QStringLiteral("<a>\n<b>Москва</b><!-- ").toUtf8() + QByteArray("\xFF") + QByteArray(" -->\n</a>");
    const Utf8Scan s = scanUtf8(bytes);
    EXPECT_FALSE(s.valid());
    EXPECT_EQ(s.badSequences, 1);
    EXPECT_TRUE(brokenUtf8(bytes, s));
    EXPECT_EQ(s.firstBadLine, 2);
    EXPECT_EQ(s.firstBadColumn, 19); // "<b>Москва</b><!-- " is 18 characters
    EXPECT_EQ(badPlaceText(s), QStringLiteral("строка 2, позиция 19"));
    // A real Windows-1251 text is not "broken UTF-8".
    const QByteArray moscow("\xCC\xEE\xF1\xEA\xE2\xE0");
    EXPECT_FALSE(brokenUtf8(moscow, scanUtf8(moscow)));
}

TEST(OutsideText, SequencesThatAreNotUtf8) {
    const char* bad[] = {"\xC0\xAF",         "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                         "\xF5\x80\x80\x80", "\xC3",         "\x80"};
    for (const char* b : bad)
        EXPECT_FALSE(scanUtf8(QByteArray(b)).valid()) << QByteArray(b).toHex().constData();
    // At every place of the scan's steps of eight bytes, after ASCII or after a letter.
    for (int shift = 0; shift < 24; ++shift)
        for (const QByteArray& before :
             {QByteArray(shift, 'x'), QStringLiteral("ж").toUtf8() + QByteArray(shift, 'x')})
            for (const char* b : bad) {
                const QByteArray bytes = before + b + QByteArray(shift % 9, 'y');
                EXPECT_FALSE(scanUtf8(bytes).valid()) << bytes.toHex().constData();
            }
    const char* good[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF"};
    for (const char* g : good)
        EXPECT_TRUE(scanUtf8(QByteArray(g)).valid()) << QByteArray(g).toHex().constData();
}

// A damaged stretch of a UTF-8 file is one place however many bytes it holds:
// a long run of bad bytes, or the six bytes of a character written as two
// halves (as some programs write characters past U+FFFF), does not outweigh
// the letters around it and turn the file into garbled Windows-1251.
TEST(OutsideText, ARunOfBadBytesIsOnePlaceOfAFileThatIsUtf8) {
    QByteArray registry = testsupport::readBytes(testsupport::fixture("import/KPOKS_uncompleted.xml"));
    const qsizetype realty = registry.indexOf("<Realty>");
    ASSERT_GT(realty, 0);
    registry.insert(realty, "<!-- " + QByteArray(59, '\xFF') + " -->");
    const QByteArray header = QStringLiteral("Имя;X;Y;Примечание\r\n").toUtf8();
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* place;
    } cases[] = {
        {"a registry file with a comment of 59 bytes 0xFF", registry, "строка 3, позиция 8"},
        {"a CSV with a note of 16 bytes 0xFF",
         header + QStringLiteral("т1;1;2;\r\nт2;3;4;").toUtf8() + QByteArray(16, '\xFF') + "\r\n",
         "строка 3, позиция 8"},
        // U+1F600 as two surrogates of three bytes each.
        {"a CSV with a name of two surrogate halves",
         QStringLiteral("т1;1;2;граница\r\nт").toUtf8() + "\xED\xA0\xBD\xED\xB8\x80" + ";3;4\r\n",
         "строка 2, позиция 2"},
        // No Russian word either way: the single letters that Windows-1251
        // reads as nobody writes ("РЅ1") are still UTF-8.
        {"a CSV of single letters with a name of two surrogate halves",
         QStringLiteral("н1;1;2\r\nн2;3;4\r\nт").toUtf8() + "\xED\xA0\xBD\xED\xB8\x80" + ";5;6\r\n",
         "строка 3, позиция 2"},
    };
    for (const Case& c : cases) {
        const Utf8Scan s = scanUtf8(c.bytes);
        EXPECT_EQ(s.badPlaces, 1) << c.what;
        EXPECT_TRUE(brokenUtf8(c.bytes, s)) << c.what;
        EXPECT_EQ(badPlaceText(s), QString::fromUtf8(c.place)) << c.what;
    }
    // Bad bytes apart are places of their own.
    EXPECT_EQ(scanUtf8("\xFF\xFF a \xFF\xD0\xB6\xFF").badPlaces, 3);
}

// Windows-1251 text is read as Windows-1251 and never refused as damaged
// UTF-8, though now and then two of its bytes form a UTF-8 sequence (a capital
// letter before "Ё", "»" or "№"): every test file of the program in Windows-1251,
// and the Russian of the other files written in Windows-1251, whole and line by
// line, as written and in capitals.
TEST(OutsideText, Windows1251TextIsNeverTakenForDamagedUtf8) {
    const auto read1251 = [](const QByteArray& bytes, const QString& what) {
        if (!scanUtf8(bytes).nonAscii) return;
        EXPECT_EQ(decide(bytes), Encoding::Cp1251) << what.toStdString();
        EXPECT_FALSE(brokenUtf8(bytes, scanUtf8(bytes))) << what.toStdString();
    };
    int files1251 = 0;
    QDirIterator it(testsupport::fixture(""), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray bytes = testsupport::readBytes(path);
        if (bytes.contains('\0')) continue; // not text
        if (!bytes.isValidUtf8()) {
            ++files1251;
            read1251(bytes, path);
            continue;
        }
        const QString text = QString::fromUtf8(bytes);
        if (!text.contains(QRegularExpression(QStringLiteral("[а-яА-ЯёЁ]")))) continue;
        for (const QString& t : {text, text.toUpper()}) {
            const QByteArray cp = cp1251::encode(t);
            read1251(cp, path);
            for (const QByteArray& line : cp.split('\n'))
                read1251(line, path + u' ' + cp1251::decode(line));
        }
    }
    EXPECT_GT(files1251, 0) << "the plans of the tests are in Windows-1251";
    const char* lines[] = {
        "ОАО «РЖД»", "«МОСКВА Г»", "ВСЁ ЕЩЁ ЗДЕСЬ", "ДОМ№5, КВ.№12", "ПКК… И ПКС…", "Её дом", "ЛЁД — ВОДА",
        // A capital before "—", "±", "№", "«", "»", "°" or NBSP: a valid pair of no Russian.
        "Имя;X;Y;Примечание\r\nТ—1;1;2;М±0,10\r\nТ—2;3;4;М±0,10\r\nТ—3;5;6;М±0,10\r\n",
        "<Point Point_Pref=\"Т—\" Num=\"Д№5\"/><Point Point_Pref=\"Т—\" Num=\"Д№6\"/><a>Да</a>",
        "ТОЧКА Т—1, УГОЛ 90°, ЗНАК «Ж», ЛИСТ«А» М±0,1 Д№5 К\u00A02 Ш°"};
    for (const char* line : lines)
        read1251(cp1251::encode(QString::fromUtf8(line)), QString::fromUtf8(line));
}

// What a file states and what its bytes are give its reading: valid UTF-8 is
// UTF-8 where UTF-8 is stated; a single-byte page stated is followed unless
// UTF-8 reads better; Windows-1251 that pairs into the UTF-8 of "З" beside
// bytes that are no UTF-8, or beside pairs of what no Russian text holds, is
// Windows-1251; Windows-1251 that is as well the UTF-8 of Russian letters,
// neither reading making a word, is undecided; UTF-8 of Russian with a stray
// byte is damaged.
TEST(OutsideText, TheReadingOfWhatAFileStatesAndWhatItsBytesAre) {
    using encodingcases::Kind;
    const auto expected = [](Kind kind, Stated stated) {
        if (stated == Stated::SingleByte) return Reading::SingleByte;
        switch (kind) {
        case Kind::Damaged:
            return Reading::Damaged;
        case Kind::Told:
            return Reading::Cp1251;
        case Kind::Silent:
        case Kind::Differs:
            return stated == Stated::Utf8 ? Reading::Utf8 : Reading::Cp1251;
        case Kind::Undecided:
            return stated == Stated::Utf8 ? Reading::Utf8 : Reading::Utf8Undecided;
        }
        return Reading::Cp1251;
    };
    for (const Stated stated : {Stated::Nothing, Stated::Utf8, Stated::SingleByte}) {
        for (const encodingcases::Case& c : encodingcases::cases()) {
            const QByteArray bytes = c.csv();
            EXPECT_EQ(reading(bytes, scanUtf8(bytes), stated), expected(c.kind, stated))
                << c.what << " " << int(stated);
        }
        // UTF-8 of Russian words, or of Russian letters that Windows-1251
        // reads as letters of other alphabets ("н" as "РЅ"), or with its mark.
        for (const QByteArray& utf8 :
             {QStringLiteral("Т—1;1;2;М±0,10").toUtf8(), QStringLiteral("н1;1;2\r\nн2;3;4").toUtf8(),
              QStringLiteral("точка 5;1;2").toUtf8(),
              "\xEF\xBB\xBF" + cp1251::encode(QStringLiteral("Т—1;1;2")),
              QByteArray("\xEF\xBB\xBF"
                         "1;2")})
            EXPECT_EQ(reading(utf8, scanUtf8(utf8), stated), Reading::Utf8) << utf8.toHex().constData();
    }
    // Plain ASCII is read as UTF-8, which it is as well.
    EXPECT_EQ(reading("1;2", scanUtf8("1;2"), Stated::Nothing), Reading::Utf8);
    // UTF-8 of Russian is UTF-8 against a stated page whose reading of it is
    // nobody's writing: "т" is "С‚" in Windows-1251, two signs in IBM866.
    const QByteArray t1 = QStringLiteral("т1;1;2").toUtf8();
    EXPECT_EQ(reading(t1, scanUtf8(t1), Stated::SingleByte), Reading::Utf8);
    EXPECT_EQ(reading(t1, scanUtf8(t1), Stated::SingleByte, "IBM866"), Reading::Utf8);
}

// UTF-8 lists of the shapes engineers write are UTF-8, whatever Windows-1251
// makes of their single letters ("С‚1", "Рё", "РЁ", "в„–"), and against a
// stated page too; but for those Windows-1251 reads as what a person writes
// ("Р—1" of "З1"), which are undecided, or the page stated. Their Windows-1251
// twins are Windows-1251, or the page stated, and never damaged UTF-8.
TEST(OutsideText, GeneratedUtf8ListsAreUtf8AndTheirTwinsWindows1251) {
    int both = 0;
    for (const encodingcases::List& l : encodingcases::generatedLists()) {
        const std::string what = l.text().toStdString();
        const QByteArray utf8 = l.text().toUtf8();
        const Utf8Scan scan = scanUtf8(utf8);
        const bool undecided = l.readsBothWays();
        both += undecided;
        EXPECT_EQ(reading(utf8, scan, Stated::Nothing), undecided ? Reading::Utf8Undecided : Reading::Utf8)
            << what;
        EXPECT_EQ(reading(utf8, scan, Stated::SingleByte), undecided ? Reading::SingleByte : Reading::Utf8)
            << what;
        EXPECT_EQ(decode(utf8), l.text()) << what;
        const QByteArray twin = cp1251::encode(l.text());
        const Utf8Scan twinScan = scanUtf8(twin);
        EXPECT_EQ(reading(twin, twinScan, Stated::Nothing), Reading::Cp1251) << what;
        EXPECT_EQ(reading(twin, twinScan, Stated::SingleByte), Reading::SingleByte) << what;
    }
    EXPECT_GE(both, 2) << "the lists of \"З\" and of \"Ж\"";
    // Names of other alphabets beside Russian ones, and Russian ones among
    // Latin words: UTF-8 without a note.
    for (const char* text : {"Name;X;Y\r\nКиїв;1;2\r\nт2;3;4\r\n", "Name;X;Y\r\nҚарағанды;1;2\r\n",
                             "Name;X;Y\r\nLviv / Київ;1;2\r\n"}) {
        const QByteArray bytes(text);
        EXPECT_EQ(reading(bytes, scanUtf8(bytes), Stated::Nothing), Reading::Utf8) << text;
    }
}

// The notes quote the first place where the two readings of valid UTF-8
// part, both ways, a character without a look of its own shown by its code;
// of bytes that are no UTF-8 they name the first bad place.
TEST(OutsideText, NotesQuoteTheOtherReading) {
    using encodingcases::Kind;
    const auto csv = [](const char* lines) { return cp1251::encode(QString::fromUtf8(lines)); };
    const QByteArray undecided = csv("N;X;Y\r\nР—1;1;2\r\nР—2;3;4\r\n");
    EXPECT_EQ(
        undecidedNote("p.csv", differenceOf(undecided, scanUtf8(undecided), true)),
        "Файл \"p.csv\" прочитан в кодировке UTF-8; в кодировке Windows-1251 он читается иначе (строка 2: "
        "\"Р—1\", а не \"З1\").");
    EXPECT_EQ(
        notUtf8Note("m.mid", differenceOf(undecided, scanUtf8(undecided), false), "Windows-1251"),
        "Файл \"m.mid\" прочитан в указанной в нем кодировке Windows-1251; в кодировке UTF-8 он читается "
        "иначе (строка 2: \"З1\", а не \"Р—1\").");
    const QByteArray control = csv("Name;X;Y\r\nТ«106;1;2\r\nВ–70;3;4\r\nВ©1;5;6\r\n");
    EXPECT_EQ(
        notUtf8Note("p.csv", differenceOf(control, scanUtf8(control), false)),
        "Файл \"p.csv\" прочитан в кодировке Windows-1251; в кодировке UTF-8 он читается иначе (строка 2: "
        "\"ҫ106\", а не \"Т«106\").");
    const QByteArray c1 = csv("Name;X;Y\r\nВ–70;3;4\r\nВ©1;5;6\r\n");
    EXPECT_EQ(differenceOf(c1, scanUtf8(c1), false).other, QString(QChar(0x96)) + "70");
    EXPECT_EQ(
        notUtf8Note("p.csv", differenceOf(c1, scanUtf8(c1), false)),
        "Файл \"p.csv\" прочитан в кодировке Windows-1251; в кодировке UTF-8 он читается иначе (строка 2: "
        "\"\\x9670\", а не \"В–70\").");
    const QByteArray stray = csv("Name;X;Y\r\nР—1;1;2\r\nн4;7;8\r\n");
    EXPECT_EQ(notUtf8Note("p.csv", differenceOf(stray, scanUtf8(stray), false)),
              "Файл \"p.csv\" прочитан в кодировке Windows-1251: в кодировке UTF-8, указанной в нем или "
              "принятой без указания, он не читается (строка 3, позиция 1).");
    // A stray byte in a name a file states is shown, not left unseen.
    EXPECT_EQ(shownName("UTF-\x98"
                        "8"),
              "UTF-\\x988");
    EXPECT_EQ(shownName("windows-1251"), "windows-1251");
}

// UTF-8 of Russian damaged at one place is damaged, whatever byte is astray
// and wherever it stands: in every test file of the program in UTF-8 that
// holds Russian, after its first, middle and last Russian letter. Where the
// stray byte parts the only Russian word of a file, its letters are still
// UTF-8 of Russian that Windows-1251 reads as nobody writes: damaged too.
// Only where the file holds what Russian text does not as well, and no
// Russian word, is it read as Windows-1251 (and told).
TEST(OutsideText, Utf8OfRussianWithAStrayByteIsDamaged) {
    const QByteArray strays[] = {"\xFF", "\xB9", "\xD0", "\xE2", "\x80", "\xC0\xAF", "\xED\xA0\x80"};
    const QRegularExpression russian(QStringLiteral("[а-яА-ЯёЁ]"));
    // Two Russian letters or more, a capital or none before small ones, or all capitals.
    const QRegularExpression word(
        QStringLiteral("(?<!\\p{L})([А-ЯЁ][а-яё]+|[а-яё]{2,}|[А-ЯЁ]{2,})(?!\\p{L})"));
    int files = 0;
    QDirIterator it(testsupport::fixture(""), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray bytes = testsupport::readBytes(path);
        if (bytes.contains('\0') || !bytes.isValidUtf8()) continue;
        const QString text = QString::fromUtf8(bytes);
        const qsizetype first = text.indexOf(russian), last = text.lastIndexOf(russian);
        if (first < 0) continue;
        ++files;
        const qsizetype middle = text.indexOf(russian, (first + last) / 2);
        for (const qsizetype letter : {first, middle, last}) {
            const qsizetype at = text.left(letter + 1).toUtf8().size();
            for (const QByteArray& stray : strays) {
                QByteArray damaged = bytes;
                damaged.insert(at, stray);
                const Utf8Scan s = scanUtf8(damaged);
                const bool damagedUtf8 = QString::fromUtf8(damaged).contains(word) || s.against() == 0;
                EXPECT_EQ(brokenUtf8(damaged, s), damagedUtf8)
                    << path.toStdString() << " at " << at << " " << stray.toHex().constData();
                EXPECT_EQ(reading(damaged, s, Stated::Nothing),
                          damagedUtf8 ? Reading::Damaged : Reading::Cp1251)
                    << path.toStdString();
            }
        }
    }
    EXPECT_GT(files, 0) << "the registry files of the tests are in UTF-8";
}

// Only what Russian text holds beyond ASCII tells of UTF-8: its letters and
// the signs Windows-1251 has that are no letter; not any valid pair.
TEST(OutsideText, OnlyRussianAndItsSignsTellOfUtf8) {
    const QString evidence = QStringLiteral("аяАЯЁё—–±№«»°\u00A0‘’“”„…€™§©®·");
    const QString other = QStringLiteral("\u0497\u0331\u0139éÿÀ\u045E\u0404\u0456\u0491\u00D7\u2015ẞ");
    for (const QChar c : evidence)
        EXPECT_EQ(scanUtf8(QString(c).toUtf8()).evidence, 1) << int(c.unicode());
    for (const QChar c : other)
        EXPECT_EQ(scanUtf8(QString(c).toUtf8()).evidence, 0) << int(c.unicode());
    EXPECT_EQ(scanUtf8(QStringLiteral("😀").toUtf8()).evidence, 0);
    const Utf8Scan s =
        scanUtf8(QStringLiteral("Т—1 Дом № 5").toUtf8() + cp1251::encode(QStringLiteral("Т—1")));
    EXPECT_EQ(s.goodSequences, 7);
    EXPECT_EQ(s.evidence, 6); // the pair of "Т—" in Windows-1251 is U+0497
}

// CR, LF and CR LF each end a line; the mark of a UTF-8 file is no character.
TEST(OutsideText, PlacesCountEveryKindOfLineEndAndNoMark) {
    struct Case {
        QByteArray bytes;
        bool utf8;
        qint64 line, column;
    } cases[] = {
        {"a\rb\rc\rdd\xFF", true, 4, 3},
        {"a\r\nb\r\nc\r\ndd\xFF", true, 4, 3},
        {"a\nb\nc\ndd\xFF", true, 4, 3},
        {"a\r\n\rb\n\n\xFF", true, 5, 1},
        {"\xEF\xBB\xBF"
         "ab\xFF",
         true, 1, 3},
        {"\xEF\xBB\xBF"
         "ab\r\xD0\xB6\xFF",
         true, 2, 2},
        {"\xEF\xBB\xBF"
         "ab\xFF",
         false, 1, 6}, // bytes of Windows-1251, where EF BB BF are letters
    };
    for (const Case& c : cases) {
        const Place p = placeOf(c.bytes, c.bytes.size() - 1, c.utf8);
        EXPECT_EQ(p.line, c.line) << c.bytes.toHex().constData();
        EXPECT_EQ(p.column, c.column) << c.bytes.toHex().constData();
    }
    // A line of the byte that ends it, and the scan of a file written with CR alone.
    QByteArray cr;
    for (int i = 1; i < 20; ++i)
        cr += "<a>" + QStringLiteral("строка").toUtf8() + "</a>\r";
    const Utf8Scan s = scanUtf8(cr + "<a>\xFF</a>\r");
    EXPECT_EQ(badPlaceText(s), QStringLiteral("строка 20, позиция 4"));
}
