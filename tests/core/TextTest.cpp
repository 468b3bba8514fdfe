#include "core/Bounds.h"
#include "core/Text.h"

#include <gtest/gtest.h>

TEST(Text, LeadingNumberAndNumberText) {
    struct C { QString in; double v; };
    const C cases[] = {{"12.5abc", 12.5}, {" 1 234.5", 1234.5}, {"-3e2", -300}, {"2D1", 20}, {"&H1F", 31},
                       {"&O17", 15},      {"abc", 0},          {"", 0},        {"1,5", 1},  {".5", 0.5}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ЗначениеЧисла(c.in), c.v) << c.in.toStdString();
    EXPECT_EQ(ЧислоВТекст(2.5), "2.5");
    EXPECT_EQ(ЧислоВТекст(7), "7");
    EXPECT_EQ(ЧислоВТекст(-0.0), "0");
    EXPECT_EQ(ЧислоВТекст(0.1 + 0.2), "0.3");
    EXPECT_EQ(ЧислоВТекст(0.00005), "0.00005");
}

TEST(Text, DigitsSpacesColonAndStars) {
    EXPECT_EQ(ЧислоИзЦифр("12а-3"), 123);
    EXPECT_EQ(ЧислоИзЦифр("007"), 7);
    EXPECT_EQ(ЧислоИзЦифр("1.5"), 15);
    EXPECT_EQ(ЧислоИзЦифр("б/н"), 0);
    EXPECT_EQ(ЧислоИзЦифр(""), 0);

    QString s = "a    b";
    EXPECT_EQ(УбратьДвойныеПробелы(s), "a b");
    s = " a";
    EXPECT_EQ(УбратьДвойныеПробелы(s), " a");

    QString cn = " 77:01:0001001:123 ";
    EXPECT_EQ(ПослеДвоеточия(cn, true), ":123");
    EXPECT_EQ(cn, "77:01:0001001:123");
    cn = " 77:01:0001001:123 ";
    EXPECT_EQ(ПослеДвоеточия(cn, false), "77:01:0001001:123");
    cn = "123";
    EXPECT_EQ(ПослеДвоеточия(cn, true), "123");

    QString st = "a**b*";
    EXPECT_EQ(УбратьЗвездочки(st), "a b");
    EXPECT_EQ(st, "a b");
}

TEST(Text, ExtractNumberModes) {
    struct C { QString in; int mode; QString out; };
    const C cases[] = {{"12,5 кв.м", 1, " кв.м"}, {"12,5 кв.м", 2, "125"}, {"12,5 кв.м", 0, "12,5"},
                       {"S=.5", 0, ".5"},         {"5.", 0, "5"},          {".5", 0, ".5"},
                       {"-5", 1, "-"},            {"12 345", 1, ""},       {"", 0, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ВыделитьЧисло(c.in, c.mode), c.out) << c.in.toStdString() << " mode " << c.mode;
}

TEST(Text, CleanValue) {
    struct C { QString in; bool flag; QString out; QString arg; };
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
    struct R { QString in; QString out; QString arg; };
    const R ints[] = {{"2,5", "3", "2.5"}, {"-2,5", "-3", "-2.5"}, {"2,49", "2", "2.49"},
                      {"7,0", "7,0", "7"}, {"abc", "abc", "0"},   {"", "", "0"}};
    for (const auto& c : ints) {
        QString arg = c.in;
        EXPECT_EQ(ОкруглитьЦелое(arg), c.out) << c.in.toStdString();
        EXPECT_EQ(arg, c.arg) << c.in.toStdString();
    }
    const R twos[] = {{"1,5", "1.50", "1,5"}, {" 2 ", "2.00", "2"}, {"", "0.00", ""}, {"abc", "0.00", "abc"},
                      {"1 234,5", "1234.50", "1 234,5"}, {"1.005", "1.01", "1.005"}, {"-0.004", "0.00", "-0.004"},
                      {"9.995", "10.00", "9.995"}};
    for (const auto& c : twos) {
        QString arg = c.in;
        EXPECT_EQ(Формат2Знака(arg), c.out) << c.in.toStdString();
        EXPECT_EQ(arg, c.arg) << c.in.toStdString();
    }
}

TEST(Text, XmlDatesAndYesNo) {
    struct C { QString in; QString out; };
    const C dates[] = {{"01.02.2020", "2020-02-01"}, {"2020-02-01", "2020-02-01"}, {"01.02.2020 10:15", "2020-02-01"},
                       {"01.02", ""},                {"01.02.2020.3", ""},          {"31.02.2020", ""},
                       {"-", ""},                    {"", ""},                      {"1/2/2020", "2020-02-01"}};
    for (const auto& c : dates) EXPECT_EQ(ДатаВФорматXML(c.in), c.out) << c.in.toStdString();

    for (QString yes : {"ДА", "Истина", "YES", "True", "1", "-1"}) EXPECT_TRUE(ЛогическоеЗначение(yes)) << yes.toStdString();
    for (QString no : {"нет", "0", "", " да"}) EXPECT_FALSE(ЛогическоеЗначение(no)) << no.toStdString();
}

TEST(Text, Bounds) {
    EXPECT_EQ(UBoundVar(QStringList{}), -1);
    EXPECT_EQ(UBoundVar(QString().split(',', Qt::SkipEmptyParts)), -1);
    EXPECT_EQ(UBoundVar(QStringList{"a"}), 0);
    EXPECT_EQ(UBoundVar(static_cast<const QStringList*>(nullptr)), -1);
    EXPECT_EQ(UBoundVar(ПустойМассив()), -1);
}
