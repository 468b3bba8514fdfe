/*
 * Tests the text and number helpers: reading the number at the start of a text, and writing a
 * double as text of up to 15 significant digits. Others pull digits, colons and stars out of
 * strings, clean and round values, convert dates to XML form and read yes or no. Several helpers
 * also rewrite their argument, and the tests check the argument after the call as well as the
 * result. One test switches the C numeric locale to one with a decimal comma and puts it back
 * before checking.
 */
#include "core/Text.h"
#include "core/Bounds.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

TEST(Text, LeadingNumberAndNumberText) {
    struct C {
        QString in;
        double v;
    };
    // Reading skips spaces inside the number, takes D as an exponent like E, and reads &H as hex
    // and &O as octal. It stops at the first character that cannot continue the number, so 1,5
    // gives 1 and 1.2.3 gives 1.2.
    const C cases[] = {{"12.5abc", 12.5},
                       {" 1 234.5", 1234.5},
                       {"-3e2", -300},
                       {"2D1", 20},
                       {"&H1F", 31},
                       {"&O17", 15},
                       {"abc", 0},
                       {"", 0},
                       {"1,5", 1},
                       {".5", 0.5},
                       // Line feeds and tabs are skipped anywhere; a CR ends the number.
                       {"1\n2", 12},
                       {"\t-1.5e1", -15},
                       {"1\r2", 1},
                       {"+2", 2},
                       {"-.5", -0.5},
                       // Plain digits: a second point, a lone sign or point, a long run.
                       {"6170000.51", 6170000.51},
                       {"1.2.3", 1.2},
                       {"5.", 5},
                       {"-", 0},
                       {".", 0},
                       {"+-1", 0},
                       {"1-2", 1},
                       {"000000000000000000000000000000000001.5", 1.5}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ЗначениеЧисла(c.in), c.v) << c.in.toStdString();
    EXPECT_EQ(ЧислоВТекст(2.5), "2.5");
    EXPECT_EQ(ЧислоВТекст(7), "7");
    // A negative zero is written without its sign.
    EXPECT_EQ(ЧислоВТекст(-0.0), "0");
    // 0.1 + 0.2 is 0.30000000000000004 as a double; at 15 significant digits it becomes 0.3.
    EXPECT_EQ(ЧислоВТекст(0.1 + 0.2), "0.3");
    EXPECT_EQ(ЧислоВТекст(0.00005), "0.00005");
    // 15 significant digits, a tie in the 16th rounded away from zero, the same
    // text whichever way a number gets there.
    const struct {
        double v;
        const char* text;
    } texts[] = {{499000.15, "499000.15"},
                 {-1324000.19, "-1324000.19"},
                 {0.0001, "0.0001"},
                 {120000, "120000"},
                 {999999999999999, "999999999999999"},
                 {1e15, "1e+15"},
                 {5.116851806640625, "5.11685180664063"},
                 {-13.12432861328125, "-13.1243286132813"},
                 {1.0 / 3, "0.333333333333333"},
                 {2.0 / 3 * 1e5, "66666.6666666667"}};
    // 5.116851806640625 is exact in binary, so its 16th digit is a true tie; rounding away from
    // zero gives ...063, where half-even would give ...062. 1e15 has 16 digits and so takes the
    // exponent form.
    for (const auto& c : texts)
        EXPECT_EQ(ЧислоВТекст(c.v), QString::fromLatin1(c.text)) << c.text;
    // Numbers read from texts of up to four decimals (coordinates, areas), of
    // every length up to the 15 digits and past them: the text of 15
    // significant digits that Qt gives.
    std::mt19937_64 random(58);
    // The fixed seed gives the same 20000 numbers on every run; up to 17 digits are drawn, so some
    // values hold more digits than 15 can show.
    for (int i = 0; i < 20000; ++i) {
        const int decimals = int(random() % 5), digits = 1 + int(random() % 17);
        long long whole = 0;
        for (int d = 0; d < digits; ++d)
            whole = whole * 10 + int(random() % 10);
        const double v = (random() % 2 ? -1 : 1) * double(whole) / std::pow(10.0, decimals);
        const QString qt = QString::number(v, 'g', 15);
        // Zero, and any text Qt writes with an exponent, are left out, so only the plain decimal
        // forms must agree.
        if (v != 0 && !qt.contains(u'e')) ASSERT_EQ(ЧислоВТекст(v), qt) << whole << " / 10^" << decimals;
    }
}

TEST(Text, DigitsSpacesColonAndStars) {
    // Every digit in the text is kept in order and everything else is dropped, so 12а-3 gives 123
    // and 1.5 gives 15.
    EXPECT_EQ(ЧислоИзЦифр("12а-3"), 123);
    EXPECT_EQ(ЧислоИзЦифр("007"), 7);
    EXPECT_EQ(ЧислоИзЦифр("1.5"), 15);
    EXPECT_EQ(ЧислоИзЦифр("б/н"), 0);
    EXPECT_EQ(ЧислоИзЦифр(""), 0);

    QString s = "a    b";
    EXPECT_EQ(УбратьДвойныеПробелы(s), "a b");
    s = " a";
    // A single leading space is not a double space and stays.
    EXPECT_EQ(УбратьДвойныеПробелы(s), " a");

    QString cn = " 77:01:0001001:123 ";
    // The argument is trimmed in place. With true, the result runs from the last colon on; with
    // false, it is the whole trimmed text. A text with no colon comes back whole.
    EXPECT_EQ(ПослеДвоеточия(cn, true), ":123");
    EXPECT_EQ(cn, "77:01:0001001:123");
    cn = " 77:01:0001001:123 ";
    EXPECT_EQ(ПослеДвоеточия(cn, false), "77:01:0001001:123");
    cn = "123";
    EXPECT_EQ(ПослеДвоеточия(cn, true), "123");

    QString st = "a**b*";
    // Each run of stars becomes one space and the result is trimmed; the argument is changed to
    // the same text.
    EXPECT_EQ(УбратьЗвездочки(st), "a b");
    EXPECT_EQ(st, "a b");
    for (QString t : {QString(), QStringLiteral("*"), QStringLiteral(" * * ")}) {
        EXPECT_EQ(УбратьЗвездочки(t), QString());
        EXPECT_EQ(t, QString());
    }
}

// The application takes the C locale from the environment; numbers in texts are
// still read with "." when that locale writes decimals with a comma.
TEST(Text, LeadingNumberIgnoresTheUsersLocale) {
    // The locale name is copied into a string because the text that setlocale returns may be
    // overwritten by the next call.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    bool commaLocale = false;
    for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "uk_UA.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name) && std::string(std::localeconv()->decimal_point) == ",") {
            commaLocale = true;
            break;
        }
    // The loop may have switched to a locale that exists but writes a point, so the saved locale
    // is put back before skipping.
    if (!commaLocale) {
        std::setlocale(LC_NUMERIC, saved.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    const double value = ЗначениеЧисла("12.5");
    QString two = "1,5", whole = "2,5";
    const QString formatted = Формат2Знака(two), rounded = ОкруглитьЦелое(whole);
    // The results are taken under the comma locale and the locale is restored before any check, so
    // later tests run with the locale they started with.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_DOUBLE_EQ(value, 12.5);
    EXPECT_EQ(formatted, "1.50");
    EXPECT_EQ(rounded, "3");
}

TEST(Text, FromUtf8) {
    EXPECT_EQ(ИзUTF8(QByteArray()), QString());
    EXPECT_EQ(ИзUTF8(QByteArray("\xd0\x94\xd0\xbe\xd0\xbc 5")), QStringLiteral("Дом 5"));
    // Every decoded character counts, a NUL as well.
    const QString withNul = ИзUTF8(QByteArray("a\0\xd0\xb1", 4));
    ASSERT_EQ(withNul.size(), 3);
    EXPECT_EQ(withNul[1], QChar(0));
    EXPECT_EQ(withNul[2], QChar(u'б'));
}

TEST(Text, ExtractNumberModes) {
    struct C {
        QString in;
        int mode;
        QString out;
    };
    // Mode 0 returns the number as written, keeping a comma decimal and dropping a trailing point.
    // Mode 1 returns the text with the number taken out, so 12,5 кв.м leaves " кв.м" and -5 leaves
    // its minus sign. Mode 2 keeps only the digits.
    const C cases[] = {{"12,5 кв.м", 1, " кв.м"},
                       {"12,5 кв.м", 2, "125"},
                       {"12,5 кв.м", 0, "12,5"},
                       {"S=.5", 0, ".5"},
                       {"5.", 0, "5"},
                       {".5", 0, ".5"},
                       {"-5", 1, "-"},
                       {"12 345", 1, ""},
                       {"", 0, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ВыделитьЧисло(c.in, c.mode), c.out) << c.in.toStdString() << " mode " << c.mode;
}

TEST(Text, CleanValue) {
    struct C {
        QString in;
        bool flag;
        QString out;
        QString arg;
    };
    // Trailing spaces and line breaks are cut from both the result and the argument. With the flag
    // set, a value of dashes and spaces becomes empty in the result, while the argument keeps it.
    // Character 30 is removed from both.
    const C cases[] = {
        {"abc  \r\n", true, "abc", "abc"},
        {"a\r\nb", true, "a\r\nb", "a\r\nb"},
        {"-", true, "", ""},
        {"-", false, "-", "-"},
        {"- -", true, "", "- -"},
        {"- -", false, "-", "- -"},
        {"1-2", true, "1-2", "1-2"},
        // A value that is only a line break is empty, not a stray CR.
        {"\r\n", true, "", ""},
        {QString("a") + QChar(30) + "b", false, "ab", "ab"},
    };
    for (const auto& c : cases) {
        QString arg = c.in;
        EXPECT_EQ(ОчиститьЗначение(arg, c.flag), c.out) << c.in.toStdString();
        EXPECT_EQ(arg, c.arg) << c.in.toStdString();
    }
}

TEST(Text, RoundingToIntegerAndTwoDecimals) {
    struct R {
        QString in;
        QString out;
        QString arg;
    };
    // The argument is rewritten as the value with a decimal point, or 0 when it holds no number.
    // The result is rounded half away from zero, so -2,5 gives -3. A text whose value is already
    // whole, such as 7,0, or one holding no number, comes back as it was.
    const R ints[] = {{"2,5", "3", "2.5"}, {"-2,5", "-3", "-2.5"}, {"2,49", "2", "2.49"},
                      {"7,0", "7,0", "7"}, {"abc", "abc", "0"},    {"", "", "0"}};
    for (const auto& c : ints) {
        QString arg = c.in;
        EXPECT_EQ(ОкруглитьЦелое(arg), c.out) << c.in.toStdString();
        EXPECT_EQ(arg, c.arg) << c.in.toStdString();
    }
    // Only the first decimal decides, also for a fraction too small to be written plainly.
    for (QString tiny : {QStringLiteral("0,00000025"), QStringLiteral("-0,0000009")})
        EXPECT_EQ(ОкруглитьЦелое(tiny), "0");
    // The argument is only trimmed. The result reads commas and thousands spaces and rounds on the
    // decimal digits as written, so 1.005 gives 1.01 and -0.004 gives 0.00 without a sign.
    const R twos[] = {{"1,5", "1.50", "1,5"},
                      {" 2 ", "2.00", "2"},
                      {"", "0.00", ""},
                      {"abc", "0.00", "abc"},
                      {"1 234,5", "1234.50", "1 234,5"},
                      {"1.005", "1.01", "1.005"},
                      {"-0.004", "0.00", "-0.004"},
                      {"9.995", "10.00", "9.995"}};
    for (const auto& c : twos) {
        QString arg = c.in;
        EXPECT_EQ(Формат2Знака(arg), c.out) << c.in.toStdString();
        EXPECT_EQ(arg, c.arg) << c.in.toStdString();
    }
}

TEST(Text, XmlDatesAndYesNo) {
    struct C {
        QString in;
        QString out;
    };
    // Day.month.year becomes year-month-day, and an ISO date passes as it is. A time after the
    // date is dropped and slashes work like points. A short year, an extra part or an impossible
    // day such as 31 February gives an empty text.
    const C dates[] = {{"01.02.2020", "2020-02-01"},
                       {"2020-02-01", "2020-02-01"},
                       {"01.02.2020 10:15", "2020-02-01"},
                       {"01.02", ""},
                       {"01.02.2020.3", ""},
                       {"31.02.2020", ""},
                       {"-", ""},
                       {"", ""},
                       {"1/2/2020", "2020-02-01"},
                       {"01.02.20", ""},
                       {"01.02.020", ""}};
    for (const auto& c : dates)
        EXPECT_EQ(ДатаВФорматXML(c.in), c.out) << c.in.toStdString();

    // The words are matched without regard to case, and 1 and -1 count as yes; a leading space
    // makes the text read as no.
    for (QString yes : {"ДА", "Истина", "YES", "True", "1", "-1"})
        EXPECT_TRUE(ЛогическоеЗначение(yes)) << yes.toStdString();
    for (QString no : {"нет", "0", "", " да"})
        EXPECT_FALSE(ЛогическоеЗначение(no)) << no.toStdString();
}

TEST(Text, Bounds) {
    // UBoundVar gives the last index, the size minus one, so an empty list, an empty split and a
    // null pointer all give -1.
    EXPECT_EQ(UBoundVar(QStringList{}), -1);
    EXPECT_EQ(UBoundVar(QString().split(',', Qt::SkipEmptyParts)), -1);
    EXPECT_EQ(UBoundVar(QStringList{"a"}), 0);
    EXPECT_EQ(UBoundVar(static_cast<const QStringList*>(nullptr)), -1);
    EXPECT_EQ(UBoundVar(ПустойМассив()), -1);
}

// Decimal rounding on the digits a person sees: halves up, or to even when
// asked; carries through nines; no sign on a zero; exponents and what is no
// number.
TEST(Text, DecimalRounding) {
    struct Case {
        double value;
        int digits;
        bool halfEven;
        const char* out;
    };
    // 0.125 is a tie on its digits, so half up gives 0.13 and half even gives 0.12. 0.135 is also
    // taken as a tie on the digits shown and goes to the even 0.14. A NaN is written as 0.00, and
    // 1e20 is written out in full.
    for (const Case& c : {Case{2200001.5, 2, false, "2200001.50"},
                          Case{0.125, 2, false, "0.13"},
                          Case{0.125, 2, true, "0.12"},
                          Case{0.135, 2, true, "0.14"},
                          Case{9.995, 2, false, "10.00"},
                          Case{-1.005, 2, false, "-1.01"},
                          Case{-0.004, 2, false, "0.00"},
                          Case{-0.0, 1, false, "0.0"},
                          Case{123.456, 0, false, "123"},
                          Case{0.5, 0, true, "0"},
                          Case{1.5, 0, true, "2"},
                          Case{2.5, 0, true, "2"},
                          Case{2.5, 0, false, "3"},
                          Case{999.9999, 3, false, "1000.000"},
                          Case{-7.25, 1, true, "-7.2"},
                          Case{-7.25, 1, false, "-7.3"},
                          Case{5, 3, false, "5.000"},
                          Case{0.1 + 0.2, 2, false, "0.30"},
                          Case{123456789012.345678, 3, false, "123456789012.346"},
                          Case{1e20, 2, false, "100000000000000000000.00"},
                          Case{1e-7, 2, false, "0.00"},
                          Case{std::nan(""), 2, false, "0.00"},
                          Case{0.00049, 3, false, "0.000"},
                          Case{0.0005, 3, false, "0.001"}})
        EXPECT_EQ(ОкруглитьДесятичное(c.value, c.digits, c.halfEven), QString::fromLatin1(c.out))
            << c.value << " to " << c.digits << (c.halfEven ? " half even" : "");
}
