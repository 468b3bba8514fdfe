// The byte rule that tells UTF-8 from Windows-1251 in files from outside.
#include "platform/OutsideText.h"

#include <gtest/gtest.h>

using namespace outsidetext;

TEST(OutsideText, EncodingIsWhatTheBytesAre) {
    struct Case {
        QByteArray bytes;
        Encoding expected;
        QString text;
    };
    const QByteArray utf8 = QStringLiteral("т1 429100.12").toUtf8();
    const QByteArray cp = QByteArray("\xF2" "1 429100.12"); // "т1" in Windows-1251
    const Case cases[] = {
        {utf8, Encoding::Utf8, QStringLiteral("т1 429100.12")},
        {QByteArray("\xEF\xBB\xBF") + utf8, Encoding::Utf8, QStringLiteral("т1 429100.12")},
        {QByteArray("\xEF\xBB\xBF" "1 2 3"), Encoding::Utf8, QStringLiteral("1 2 3")},
        {cp, Encoding::Cp1251, QStringLiteral("т1 429100.12")},
        {QByteArray("1 2 3"), Encoding::Cp1251, QStringLiteral("1 2 3")},
        // "Москва" in Windows-1251 happens to be no valid UTF-8.
        {QByteArray("\xCC\xEE\xF1\xEA\xE2\xE0"),
         Encoding::Cp1251, QStringLiteral("Москва")},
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
    EXPECT_TRUE(brokenUtf8(s));
    EXPECT_EQ(s.firstBadLine, 2);
    EXPECT_EQ(s.firstBadColumn, 19); // "<b>Москва</b><!-- " is 18 characters
    EXPECT_EQ(badPlaceText(s), QStringLiteral("строка 2, позиция 19"));
    // A real Windows-1251 text is not "broken UTF-8".
    EXPECT_FALSE(brokenUtf8(scanUtf8(QByteArray("\xCC\xEE\xF1\xEA\xE2\xE0"))));
}

TEST(OutsideText, SequencesThatAreNotUtf8) {
    const char* bad[] = {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xC3",
                         "\x80"};
    for (const char* b : bad) EXPECT_FALSE(scanUtf8(QByteArray(b)).valid()) << QByteArray(b).toHex().constData();
    const char* good[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF"};
    for (const char* g : good) EXPECT_TRUE(scanUtf8(QByteArray(g)).valid()) << QByteArray(g).toHex().constData();
}
