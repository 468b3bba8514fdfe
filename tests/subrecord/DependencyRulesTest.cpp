// The switch rules, the request lock lists, the declarant items and the Enter
// search, without a window.
#include "subrecord/DependencyRules.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace ЗависимостиПолей;

namespace {
// The common prefix of the statement's rows below StatementGKU.
const QString G = QStringLiteral("StatementGKN/Statement/StatementGKU/");

// The rows of the statement kind in their order.
const QStringList kStatement = {
    QStringLiteral("StatementGKN/Title/RecipientName"),
    QStringLiteral("StatementGKN/Type"),
    G + QStringLiteral("GKU/BasisConsideration/XMLTextNode"),
    G + QStringLiteral("GKU/BasisConsideration/Other"),
    G + QStringLiteral("GKUIS/Uncompleted"),
    G + QStringLiteral("GKUIS/Uncompleted/XMLTextNode"),
    QStringLiteral("StatementGKN/Statement/AdditionalDocument/NumberRegFolder"),
    QStringLiteral("StatementGKN/Statement/Declarants"),
    G + QStringLiteral("Delivery/XMLTextNode"),
    G + QStringLiteral("Delivery/LinkEmail"),
    G + QStringLiteral("Delivery/OKUMFC/NameOKU"),
    G + QStringLiteral("Delivery/OKUMFC/AddressMFC"),
    G + QStringLiteral("Delivery/OKUMFC/AdditionalCopy"),
    G + QStringLiteral("Delivery/Copy/XMLTextNode"),
    G + QStringLiteral("Delivery/Copy/OKUMFC/NameOKUCopy"),
    G + QStringLiteral("Delivery/Copy/OKUMFC/AddressMFCCopy"),
    G + QStringLiteral("Delivery/ReceiptPostAddress"),
};

// The states of a rule's range, one letter a row ('+' enabled, '-' not).
QString states(int rule, const QStringList& rows, const QString& value, const QString& kind = QString()) {
    // Maps a row name to its index in rows, with -1 when the name is missing. The index is
    // converted from qsizetype to int.
    const ПоискСтроки rowOf = [&](const QString& n) { return int(rows.indexOf(n)); };
    int start = -1, end = -1;
    // Диапазон returns false when a bound row of the rule is not among the rows. The "skipped"
    // marker lets tests check for that case.
    if (!Диапазон(rule, kind, rowOf, start, end)) return QStringLiteral("skipped");
    QString out;
    // One letter for each row from start to end, both ends included.
    for (int r = start; r <= end; ++r)
        out += СостояниеСтроки(rule, r, rows[r], value, kind, rowOf) ? u'+' : u'-';
    return out;
}
} // namespace

TEST(DependencyRules, StatementKindGovernsBasisUncompletedAndRegisterFolder) {
    // Range: basis, Other, Uncompleted, its text, NumberRegFolder.
    EXPECT_EQ(states(3, kStatement, "1"), "++---");
    // Values 2 and 4 both turn on Uncompleted and its text.
    EXPECT_EQ(states(3, kStatement, "2"), "--++-");
    EXPECT_EQ(states(3, kStatement, "4"), "--++-");
    // Value 3 turns on only the register-folder number. An empty value turns everything off.
    EXPECT_EQ(states(3, kStatement, "3"), "----+");
    EXPECT_EQ(states(3, kStatement, ""), "-----");
    // ДоставкаДоступна matches exact codes: "1" is in it, while "3" and an empty value are not.
    EXPECT_TRUE(ДоставкаДоступна.содержит(u"1"));
    EXPECT_FALSE(ДоставкаДоступна.содержит(u"3"));
    EXPECT_FALSE(ДоставкаДоступна.содержит(u""));
}

TEST(DependencyRules, DeliveryAndCopyRowsByChosenCode) {
    // Range: LinkEmail, NameOKU, AddressMFC, AdditionalCopy, copy switch, two copy rows, receipt address.
    struct Case {
        const char* value;
        const char* expected;
    } cases[] = {{"LinkEmail", "+---++++"}, {"WebService", "----++++"},  {"OKU", "-+-+++++"},
                 {"MFC", "-+++++++"},       {"PostAddress", "--++++++"}, {"", "--------"},
                 {"3", "--------"}};
    for (const Case& c : cases)
        EXPECT_EQ(states(5, kStatement, QString::fromUtf8(c.value)), QString::fromUtf8(c.expected))
            << c.value;
    // Rule 6 covers two rows. Each refusal code turns on the rows it names, and "0" turns on
    // neither.
    EXPECT_EQ(states(6, kStatement, "RefusalMFC"), "++");
    EXPECT_EQ(states(6, kStatement, "RefusalNameOKU"), "+-");
    EXPECT_EQ(states(6, kStatement, "RefusalPostAddress"), "-+");
    EXPECT_EQ(states(6, kStatement, "0"), "--");
    // Rule 4 covers a single row, which only Other turns on.
    EXPECT_EQ(states(4, kStatement, "Other"), "+");
    EXPECT_EQ(states(4, kStatement, "FZ423"), "-");
}

TEST(DependencyRules, CheckBoxRulesSplitTheirRangeAtTheNamedRow) {
    const QStringList snils = {"GroupSnils/XMLTextNode", "GroupSnils/SNILS",
                               "GroupSnils/Address",     "GroupSnils/Address/XMLText",
                               "GroupSnils/Document",    "GroupSnils/Document/XMLText"};
    // The range starts at SNILS and leaves out the switch row. Value 1 enables SNILS only, and 0
    // enables the four address and document rows.
    EXPECT_EQ(states(0, snils, "1"), "+----");
    EXPECT_EQ(states(0, snils, "0"), "-++++");

    const QStringList position = {"PositionInObject/XMLTextNode",
                                  "NotXML_PositionInObject/Position/@NumberOnPlan",
                                  "PositionInObject/Position/@NumberOnPlan",
                                  "NotXML_PositionInObject/Position/Plans",
                                  "PositionInObject/Position/Plans",
                                  "NotXML_PositionInObject/Levels",
                                  "PositionInObject/Levels"};
    // The range is rows 1 to 6, split after the plans rows: 1 enables the first four and 0 the two
    // levels rows.
    EXPECT_EQ(states(2, position, "1"), "++++--");
    EXPECT_EQ(states(2, position, "0"), "----++");
    // A kind without the levels table ends the range at the level's text.
    QStringList level = position.mid(0, 5);
    level << "PositionInObject/Level/Position/XMLText";
    // The range now ends at the level's text row, so it has five rows and value 0 enables only the
    // last.
    EXPECT_EQ(states(2, level, "0"), "----+");
}

TEST(DependencyRules, DocumentCountsFollowTheElectronicBoxUnderTheKindKey) {
    const QStringList applied = {
        "AppliedDocument/Quantity/Qua1:Electronically", "AppliedDocument/Quantity/Qua1:Original/@Quantity",
        "AppliedDocument/Quantity/Qua1:Original/@QuantitySheet",
        "AppliedDocument/Quantity/Qua1:Copy/@Quantity", "AppliedDocument/Quantity/Qua1:Copy/@QuantitySheet"};
    // The kind argument puts the switch under AppliedDocument, and the four count rows after it
    // are its range.
    EXPECT_EQ(states(7, applied, "1", "AppliedDocument"), "----");
    EXPECT_EQ(states(7, applied, "0", "AppliedDocument"), "++++");
    // The switch name is built from the kind key, so AttorneyDocument gets its own path for rule
    // 7.
    EXPECT_EQ(ИмяПереключателя(7, "AttorneyDocument"),
              QStringLiteral("AttorneyDocument/GKN1:Quantity/Qua1:Electronically"));
    EXPECT_EQ(ПравилоПереключателя("AttorneyDocument/GKN1:Quantity/Qua1:Electronically", "AttorneyDocument"),
              7);
    // Another kind's switch name gives -1 when the kind is AttorneyDocument. The name must be the
    // switch of the kind that is given.
    EXPECT_EQ(ПравилоПереключателя("AppliedDocument/Quantity/Qua1:Electronically", "AttorneyDocument"), -1);
    EXPECT_EQ(ПравилоПереключателя("StatementGKN/Type", "StatementGKN"), 3);
    // Name matching is case-sensitive here, unlike the row lookup of the definitions.
    EXPECT_EQ(ПравилоПереключателя("statementgkn/type", "StatementGKN"), -1);
}

TEST(DependencyRules, RuleWithAMissingBoundIsSkipped) {
    QStringList rows = kStatement;
    // Without its last bound, rule 3 has no range.
    rows.removeAll(QStringLiteral("StatementGKN/Statement/AdditionalDocument/NumberRegFolder"));
    EXPECT_EQ(states(3, rows, "1"), "skipped");
    // With only two GroupSnils rows, rule 0 finds no end bound.
    EXPECT_EQ(states(0, {"GroupSnils/XMLTextNode", "GroupSnils/SNILS"}, "1"), "skipped");
}

TEST(DependencyRules, DeclarantItemsAndRequestLists) {
    // 2 is returned as it is. 4 and -1 both fall back to 0.
    EXPECT_EQ(ПунктВидаЗаявителя(2), 2);
    EXPECT_EQ(ПунктВидаЗаявителя(4), 0);
    EXPECT_EQ(ПунктВидаЗаявителя(-1), 0);
    EXPECT_EQ(ВидыЗаявителя[3].картинка, 47);
    // Item 2 has no two-kind element; its view has no data.
    EXPECT_FALSE(ВидыЗаявителя[2].элементДвухВидов.data());
    EXPECT_EQ(ПоляОфиса.back(), std::u16string_view(u"Requests_GZK_Realty/Paper"));
    EXPECT_EQ(ПоляДоставки.front(), std::u16string_view(u"Requests_GZK_Realty/Kind_Delivery"));
}

TEST(DependencyRules, EnterFindsTheNextFieldThatTakesTheFocus) {
    // Rows 0..6 of copy 1; row 2 a separator, row 4 a label without a control.
    const QStringList kinds = {"Текст", "Текст", "Разделитель", "Разделитель", "Надпись", "Комбо", "Текст"};
    // Rows outside the list read as an empty kind.
    const auto kindOf = [&](int r) { return kinds.value(r); };
    // A control id maps to its row by the remainder mod 1000.
    const auto focusable = [&](int id) { return kinds.value(id % 1000) != QStringLiteral("Надпись"); };
    EXPECT_EQ(СледующееПоле(0, 6, kindOf, focusable), 1);
    // From row 1 the search skips separators 2 and 3 and label 4, and lands on combo 5.
    EXPECT_EQ(СледующееПоле(1, 6, kindOf, focusable), 5);
    EXPECT_EQ(СледующееПоле(1, 4, kindOf, focusable),
              -1); // only separators and a label up to the last visible
    EXPECT_EQ(СледующееПоле(6, 6, kindOf, focusable), -1);         // the last visible field
    EXPECT_EQ(СледующееПоле(1000, 1005, kindOf, focusable), 1001); // ids of copy 2 read their rows mod 1000
}
