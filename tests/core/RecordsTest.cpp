/*
 * Tests a quoted, comma-separated record format: escaping line breaks so that a record stays on
 * one line, splitting a line into its quoted fields, and writing values and reading them back. The
 * escape and restore helpers change their argument in place as well as returning a result, and the
 * tests check both.
 */
#include "core/Records.h"

#include <gtest/gtest.h>

namespace {
// A single double-quote character, so the quoted lines in the cases can be built without escape
// sequences.
const QString Q = QStringLiteral("\"");
}

TEST(Records, EscapeAndRestoreLineBreaks) {
    QString v = "a" + Q + "b\r\nc";
    // The returned text has its quote doubled, while the argument, checked next, only has its line
    // break replaced by the marker.
    EXPECT_EQ(ЭкранироватьПереводы(v), "a" + Q + Q + "b<ENTER>c");
    EXPECT_EQ(v, "a" + Q + "b<ENTER>c");
    // A lone LF or CR is escaped too, so that a record never splits.
    QString lf = "a\nb\rc";
    EXPECT_EQ(ЭкранироватьПереводы(lf), "a<ENTER>b<ENTER>c");
    QString back = "x<ENTER>y<enter>";
    // Only the upper-case marker is turned back into CR LF; the lower-case one stays as written.
    EXPECT_EQ(ВосстановитьПереводы(back), "x\r\ny<enter>");
    EXPECT_EQ(back, "x\r\ny<enter>");
}

TEST(Records, SplitsQuotedFields) {
    struct C { QString line; QStringList fields; };
    // Each case pairs a line with the fields expected from it. A doubled quote inside a field is
    // one literal quote, and whatever stands between a closing quote and the next opening quote
    // separates fields. An unclosed last field still counts, a NUL inside quotes splits the field,
    // and a line with no quote gives no fields.
    const C cases[] = {
        {Q + "a" + Q + "," + Q + "b" + Q + "," + Q + "c" + Q, {"a", "b", "c"}},
        {Q + "a" + Q + " ; " + Q + "b" + Q, {"a", "b"}},
        {Q + "a" + Q + Q + "b" + Q, {"a" + Q + "b"}},
        {Q + "a" + Q + Q + Q + Q + "b" + Q, {"a" + Q + Q + "b"}},
        {Q + Q + Q + "a" + Q, {Q + "a"}},
        {Q + "a" + Q + "," + Q + Q, {"a", ""}},
        {Q + Q + "," + Q + Q, {"", ""}},
        {Q + Q, {"", ""}},
        {Q + "abc", {"abc"}},
        {Q + "a" + Q + "," + Q, {"a"}},
        {"", {}},
        {"no quotes", {}},
        {Q + "a" + QChar(0) + "b" + Q, {"a", "b"}},
        // An empty field and then a quote that opens nothing: as for a line of one empty field.
        {Q + Q + "," + Q, {"", ""}},
        {Q + "a" + QChar(0) + Q, {"a", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(ПоляВКавычках(c.line), c.fields) << c.line.toStdString();
}

TEST(Records, ValuesSurviveWriteAndRead) {
    const QStringList values = {"Раздел", "", "two " + Q + Q + " quotes", "line1\r\nline2", "a,b", Q,
                                "tail" + Q};
    const QString line = ЗаписьВКавычках(values);
    // No raw LF may remain: the CR LF inside a value must be escaped for the record to stay one
    // line.
    EXPECT_FALSE(line.contains('\n'));
    EXPECT_EQ(ПрочитатьЗапись(line), values);
    // The three empty fields of the format's own example.
    EXPECT_EQ(ЗаписьВКавычках({"", "", ""}), Q + Q + "," + Q + Q + "," + Q + Q);
}

TEST(Records, ListLinesReadByPosition) {
    QString k1, k2, v;
    const QString line = ЗаписьВКавычках({"Титульный", "КИФамилия", "Иванов, " + Q + "ИП" + Q + "\r\nстрока"});
    // The three fields come back by their place in the line, the third with its comma, quotes and
    // CR LF restored; a line without quoted fields returns false.
    ASSERT_TRUE(ПоляСпискаПоПозиции(line, k1, k2, v));
    EXPECT_EQ(k1, "Титульный");
    EXPECT_EQ(k2, "КИФамилия");
    EXPECT_EQ(v, "Иванов, " + Q + "ИП" + Q + "\r\nстрока");
    EXPECT_FALSE(ПоляСпискаПоПозиции("garbage", k1, k2, v));
}
