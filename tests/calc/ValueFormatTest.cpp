/*
 * Exercises ФорматироватьЗначение on a table of cases, ЧислоБезПоказателя on single numbers, and
 * ЗначениеПоФормату against a real Form1 whose format comes from the row being formatted. The
 * ValueFormatRows fixture loads the descriptions once, gives each test a fresh resized Form1, and
 * resets the current section key and the modified flag afterwards. The row tests rely on a fixed
 * order: build the document, set КлючТекущегоРаздела, set the kind of the copy, then format. The
 * kind is written into the field id of the copy, which is (copy - 1) * 1000 plus the row number.
 */
#include "calc/ValueFormat.h"
#include "core/DocumentState.h"
#include "core/Protocol.h"
#include "definitions/Definitions.h"
#include "mainwindow/FormFixture.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// One table case: the input text, the maximum length as text (empty or not a number means no cut),
// the format code, whether point numbers are picked out, and the expected result.
struct Случай {
    const char* text;
    const char* maxLength;
    const char* format;
    bool points;
    const char* expected;
};

// Traced from the cases: "123456,78" is cut to 5 characters, giving "12345", and format "0" then
// gives "12345.0". With "00", "2.125" becomes "2.12" because the half goes to the even 2, while
// "2.135" becomes "2.14". Format "-2" gives whole numbers, so "12.5" becomes "13". Format "-1"
// keeps the text as typed and only turns a comma into a point.
TEST(ValueFormat, CutsAndFormatsByTheRow) {
    // Thirty digits are checked at the end with an empty maximum length and format "-1", so they
    // come back whole: no default cut applies.
    const QString thirty = QStringLiteral("123456789012345678901234567890");
    const Случай cases[] = {
        // No value stays as it is, whatever the row asks for.
        {"", "22", "00", false, ""},
        {"-", "22", "00", false, "-"},
        // The length cut comes first; the cut text is what gets formatted.
        {"123456789012345678901234567890", "22", "", false, "1234567890123456789012"},
        {"123456,78", "5", "0", false, "12345.0"},
        {"abcdef", "нет", "", false, "abcdef"},
        // Decimals: an exact half goes to the even digit.
        {"7", "", "00", false, "7.00"},
        {"2.125", "", "00", false, "2.12"},
        {"2.135", "", "00", false, "2.14"},
        {"1 000,5", "", "00", false, "1000.50"},
        {"-3,456", "", "00", false, "-3.46"},
        {"12.345", "", "0", false, "12.3"},
        {"0,05", "", "0", false, "0.0"},
        {"1,25", "", "000", false, "1.250"},
        // Whole numbers: half away from zero, by the first decimal.
        {"12.5", "", "-2", false, "13"},
        {"-12.5", "", "-2", false, "-13"},
        {"12,49", "", "-2", false, "12"},
        {"12.0", "", "-2", false, "12"},
        // As typed, only the comma becomes a point.
        {"1 000,5", "", "-1", false, "1 000.5"},
        // Not a number: the leading number of the text, no decimals added.
        {"12,5 м", "", "00", false, "12.5"},
        {"м 12", "", "0", false, "0"},
        {"абв", "", "-1", false, "0"},
        {"12.", "", "0", false, "12"},
        {"5 шт", "", "-2", false, "5"},
        // Point numbers: one number is picked out, a list stays as typed.
        {"н15", "", "-2", true, "15"},
        {"н15", "", "-2", false, "0"},
        {"1;2;3", "", "-2", true, "1;2;3"},
        {"1-4", "", "-2", true, "1-4"},
        {"5,6", "", "-2", true, "5,6"},
        {"н1-н4", "", "-2", true, "н1-н4"},
        {"15", "", "-2", true, "15"},
    };
    // Input text and format are streamed into the failure message so a failing row of the table
    // can be told apart.
    for (const Случай& c : cases)
        EXPECT_EQ(ФорматироватьЗначение(QString::fromUtf8(c.text), QString::fromUtf8(c.maxLength),
                                        QString::fromUtf8(c.format), c.points),
                  QString::fromUtf8(c.expected))
            << c.text << " / " << c.format;
    EXPECT_EQ(ФорматироватьЗначение(thirty, QString(), QStringLiteral("-1")), thirty);
}

// 1e20 is written as 21 digits and -1.5e-7 with its leading zeros. 1/3 is written as 0 followed by
// fifteen 3s. The last check parses the leading "1E20" out of a text with a unit and writes it in
// full.
TEST(ValueFormat, NumbersAreWrittenWithoutExponent) {
    EXPECT_EQ(ЧислоБезПоказателя(0), "0");
    EXPECT_EQ(ЧислоБезПоказателя(123.456), "123.456");
    EXPECT_EQ(ЧислоБезПоказателя(1e20), "100000000000000000000");
    EXPECT_EQ(ЧислоБезПоказателя(-1.5e-7), "-0.00000015");
    EXPECT_EQ(ЧислоБезПоказателя(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(ФорматироватьЗначение(QStringLiteral("1E20 м"), QString(), QStringLiteral("0")),
              "100000000000000000000");
}

class ValueFormatRows : public ::testing::Test {
  protected:
    void SetUp() override {
        // The descriptions are shared by every test and loaded only once; the form is rebuilt each
        // time.
        загрузитьОписанияОдинРаз();
        form = std::make_unique<Form1>();
        form->resize(1200, 800);
    }
    void TearDown() override {
        // The form is destroyed and the section key and modified flag are cleared before the next
        // test starts.
        form.reset();
        КлючТекущегоРаздела.clear();
        ДокументИзменен = false;
    }
    // Turns the field key into its row number with НомерЗакладки and formats with points switched
    // off, which is the copy-independent row form of ЗначениеПоФормату.
    QString formatField(const char* key, const QString& text) {
        return ЗначениеПоФормату(*form, НомерЗакладки(QString::fromUtf8(key)), text, false);
    }
    // Writes the kind into the given copy: copy 1 uses the bare row number of ХхарактерВидПарам,
    // and copy 2 uses that row plus 1000.
    void setKind(int copy, const QString& kind) {
        form->УстановитьЗначениеПоля((copy - 1) * 1000 + НомерЗакладки(QStringLiteral("ХхарактерВидПарам")),
                                     kind);
    }
    std::unique_ptr<Form1> form;
};

// In version 2, kind "01" rounds to whole numbers (12.5 gives 13, 12,4 gives 12). Kind "05", and
// no kind at all, both fall back to one decimal (12.345 gives 12.3).
TEST_F(ValueFormatRows, KindOfCharacteristicDecidesTheValueFormatInVersion2) {
    построитьДокумент(*form, 2, {QStringLiteral("Характеристики")});
    КлючТекущегоРаздела = QStringLiteral("Характеристики");
    setKind(1, QStringLiteral("01 - Протяженность"));
    EXPECT_EQ(formatField("Ххарактер", QStringLiteral("12.5")), "13");
    EXPECT_EQ(formatField("Ххарактер", QStringLiteral("12,4")), "12");
    setKind(1, QStringLiteral("05 - Площадь"));
    EXPECT_EQ(formatField("Ххарактер", QStringLiteral("12.345")), "12.3");
    setKind(1, QString());
    EXPECT_EQ(formatField("Ххарактер", QStringLiteral("12.345")), "12.3")
        << "no kind: the field's own format";
    // A grid column: the point-number column of the measuring methods.
    const int column = int(ОписаниеГраф.Графа.indexOf(QStringLiteral("ИРТочка")));
    ASSERT_GE(column, 0);
    EXPECT_EQ(ЗначениеПоФормату(*form, column, QStringLiteral("н15"), true), "15");
    EXPECT_EQ(ЗначениеПоФормату(*form, column, QStringLiteral("1;2"), true), "1;2");
    // 100000 matches no row or column, so the text comes back untouched, comma and all.
    EXPECT_EQ(ЗначениеПоФормату(*form, 100000, QStringLiteral("12,5"), true), "12,5")
        << "row outside the table";
}

// Which copy's kind applies is read from КлючТекущегоРаздела: the " (2)" suffix selects copy 2, so
// "Протяженность" rounds 12.5 to 13, while copy 1's "Площадь" leaves it as typed in version 3.
TEST_F(ValueFormatRows, KindIsReadFromTheCopyBeingWorkedOn) {
    ВерсияДокумента = 3;
    // The comma expression runs the version change and the form clear in that order before the
    // section number is taken.
    const int s =
        (form->ИзменитьВерсиюXML(), form->ОчиститьФорму(), НомерРаздела(QStringLiteral("Характеристики")));
    // Both copies are marked added and the count is set to 2 before the elements are created, so
    // copy 2 gets fields to hold its kind.
    for (int c : {1, 2})
        ЭкземплярДобавлен(c, s) = true;
    ЧислоЭкземпляров[s] = 2;
    form->СоздатьЭлементыРаздела(false, 0);
    setKind(1, QStringLiteral("05 - Площадь"));
    setKind(2, QStringLiteral("01 - Протяженность"));
    КлючТекущегоРаздела = QStringLiteral("Характеристики (2)");
    EXPECT_EQ(formatField("Ххарактер", QStringLiteral("12.5")), "13");
    КлючТекущегоРаздела = QStringLiteral("Характеристики");
    EXPECT_EQ(formatField("Ххарактер", QStringLiteral("12.5")), "12.5")
        << "area: no format of its own in version 3";
    // Version 6 never consults the kind.
    построитьДокумент(*form, 6, {QStringLiteral("Характеристики")});
    setKind(1, QStringLiteral("01 - Протяженность"));
    EXPECT_EQ(formatField("Ххарактер", QStringLiteral("12.5")), "12.5");
}

} // namespace
