/*
 * Tests the pure classifier logic on the fixture store. This covers the per-level selections, how
 * ЗаполнитьУровень chooses to fill, keep or clear a level's list from the codes and texts above
 * it, prefix completion with Autozap, code groups from codePartOf, and how КодыАдреса splits a
 * stored code. Each test builds its own store, so no state is shared between tests.
 */
#include "address/Classifier.h"
#include "ClassifierFixture.h"

#include <gtest/gtest.h>

namespace {

// Each row as its item text, name then abbreviation, for example "Москва г".
QStringList names(const std::vector<ClassifierRow>& rows) {
    QStringList out;
    for (const ClassifierRow& r : rows)
        out << itemText(r);
    return out;
}

// Levels that are not given default to "000", so codes("50") is a region with no district, city or
// locality.
КодыАдреса codes(const char* region, const char* district = "000", const char* city = "000",
                 const char* locality = "000") {
    КодыАдреса c;
    c.КодРегиона = region;
    c.КодРайона = district;
    c.КодГорода = city;
    c.КодНаселенногоПункта = locality;
    return c;
}

TEST(Classifier, SelectionsOfTheLevels) {
    const MemoryClassifierStore store = fixtureClassifier();
    // The order is case-insensitive, so "балашиха г" sorts before "Химки г" in the next check.
    EXPECT_EQ(names(regionRows(store)), QStringList({"Алтай Респ", "Москва г", "Московская обл"}));
    EXPECT_EQ(names(districtRows(store, codes("50"))), QStringList({"Истринский р-н", "Одинцовский р-н"}));
    EXPECT_EQ(names(citiesOfRegion(store, codes("50"))), QStringList({"балашиха г", "Химки г"}));
    EXPECT_EQ(names(citiesOfDistrict(store, codes("50", "001"))),
              QStringList({"Звенигород г", "Одинцово г"}));
    // The same codes give three different localities for 2, 1 and 0. These match what
    // ЗаполнитьУровень picks below when the city has a text and when only the district has one.
    EXPECT_EQ(names(localityRows(store, codes("50", "001", "001"), 2)), QStringList({"Лесной п"}));
    EXPECT_EQ(names(localityRows(store, codes("50", "001", "001"), 1)), QStringList({"Акулово д"}));
    EXPECT_EQ(names(localityRows(store, codes("50", "001", "001"), 0)), QStringList({"Заря п"}));
    // Houses and outdated streets are no streets; names sort without regard to case.
    EXPECT_EQ(names(streetRows(store, codes("77"), 0)),
              QStringList({"Арбат ул", "арбатский пер", "Тверская ул"}));
    EXPECT_EQ(names(streetRows(store, codes("50", "001", "001"), 2)), QStringList({"Можайское ш"}));
    EXPECT_EQ(names(streetRows(store, codes("50", "001", "001", "001"), 5)), QStringList({"Центральная ул"}));
    EXPECT_TRUE(streetRows(store, codes("50", "001", "001", "001"), 1).empty());
}

TEST(Classifier, EnteringALevelRefillsOnlyWhatTheCodesAboveChanged) {
    const MemoryClassifierStore store = fixtureClassifier();
    // One text per level, 0 to 6; only the region's text is set at first.
    std::array<QString, 7> texts;
    texts[0] = "Московская обл";
    LevelFill f = ЗаполнитьУровень(store, 1, codes("50"), texts, "");
    EXPECT_EQ(f.kind, LevelFill::Fill);
    EXPECT_EQ(names(f.rows), QStringList({"Истринский р-н", "Одинцовский р-н"}));
    // The last argument is a previous code. Its region "50" equals the current region, so the list
    // is kept; with region 77 on the next line it is filled again.
    EXPECT_EQ(ЗаполнитьУровень(store, 1, codes("50"), texts, "5000200000000").kind, LevelFill::Keep);
    EXPECT_EQ(ЗаполнитьУровень(store, 1, codes("77"), texts, "5000200000000").kind, LevelFill::Fill);

    // Cities: of the region without a district text, of the district with one.
    f = ЗаполнитьУровень(store, 2, codes("50"), texts, "");
    EXPECT_EQ(names(f.rows), QStringList({"балашиха г", "Химки г"}));
    EXPECT_EQ(ЗаполнитьУровень(store, 2, codes("50"), texts, "5000000100000").kind, LevelFill::Fill)
        << "without a district code the region's cities are read again";
    texts[1] = "Одинцовский р-н";
    f = ЗаполнитьУровень(store, 2, codes("50", "001"), texts, "5000000100000");
    EXPECT_EQ(names(f.rows), QStringList({"Звенигород г", "Одинцово г"}));
    EXPECT_EQ(ЗаполнитьУровень(store, 2, codes("50", "001"), texts, "5000100200000").kind, LevelFill::Keep);
    // The same codes as the Keep above, but with no texts above the level the list is cleared.
    EXPECT_EQ(ЗаполнитьУровень(store, 2, codes("50", "001"), {}, "5000100200000").kind, LevelFill::Clear);

    // Localities and streets by the deepest level above with a text.
    texts[2] = "Одинцово г";
    EXPECT_EQ(names(ЗаполнитьУровень(store, 5, codes("50", "001", "001"), texts, "").rows),
              QStringList({"Лесной п"}));
    texts[2].clear();
    EXPECT_EQ(names(ЗаполнитьУровень(store, 5, codes("50", "001", "001"), texts, "").rows),
              QStringList({"Акулово д"}));
    texts[5] = "Лесной п";
    EXPECT_EQ(names(ЗаполнитьУровень(store, 6, codes("50", "001", "001", "001"), texts, "").rows),
              QStringList({"Центральная ул"}));
    EXPECT_EQ(ЗаполнитьУровень(store, 6, codes("50"), {}, "").kind, LevelFill::Clear);
    EXPECT_EQ(ЗаполнитьУровень(store, 5, codes("50"), {}, "").kind, LevelFill::Clear);
    // Levels 0, 3 and 4 are never refilled here, whatever the codes.
    for (int level : {0, 3, 4})
        EXPECT_EQ(ЗаполнитьУровень(store, level, codes("50"), texts, "").kind, LevelFill::Keep);
}

TEST(Classifier, CompletionAndCodeGroupsOfTypedTexts) {
    const QStringList items = {"Алтай Респ", "Москва г", "Московская обл"};
    const QStringList codesOf = {"0400000000000", "7700000000000", "5000000000000"};
    // Returns the index of the first item that starts with the text, ignoring case: "мос" finds
    // "Москва г" (1) before "Московская обл". No match, or empty text, gives -1.
    EXPECT_EQ(Autozap(items, "мос"), 1);
    EXPECT_EQ(Autozap(items, "МОСКОВ"), 2);
    EXPECT_EQ(Autozap(items, "х"), -1);
    EXPECT_EQ(Autozap(items, ""), -1);

    // The text must equal an item exactly; that row's code then gives the level's group. Level 0
    // takes two characters ("77"), level 1 the next three ("001"), and level 6 the four after the
    // first eleven ("0001" of "77000000000000100"). Without a match the group is all zeros of that
    // width.
    EXPECT_EQ(codePartOf(0, items, codesOf, "Москва г"), "77");
    EXPECT_EQ(codePartOf(0, items, codesOf, "москва г"), "00") << "only an equal text has a code";
    EXPECT_EQ(codePartOf(0, items, codesOf, ""), "00");
    EXPECT_EQ(codePartOf(1, {"Одинцовский р-н"}, {"5000100000000"}, "Одинцовский р-н"), "001");
    EXPECT_EQ(codePartOf(6, {"Тверская ул"}, {"77000000000000100"}, "Тверская ул"), "0001");
    EXPECT_EQ(codePartOf(6, {"Тверская ул"}, {"77000000000000100"}, "Тверская"), "0000");
}

TEST(Classifier, GroupsOfAStoredCode) {
    КодыАдреса c;
    // The 20-character stored form gives house "0002". The 19-character text of all() read back as
    // a stored code keeps only its street, and its house turns to zeros.
    c.fromStoredCode("77000000000000100020");
    EXPECT_EQ(c.all(), "7700000000000010002");
    c = КодыАдреса();
    c.fromStoredCode("7700000000000010002");
    EXPECT_EQ(c.all(), "7700000000000010000");
    c = КодыАдреса();
    // Blanks around the code are dropped and missing digits become zeros: "5001" gives region "50"
    // and district "01" padded to "010".
    c.fromStoredCode(" 5001 ");
    EXPECT_EQ(c.КодРегиона, "50");
    EXPECT_EQ(c.КодРайона, "010") << "a short code goes on with zeros";
    EXPECT_EQ(c.КлючЗаполнения(), "500100000000000");
    c = КодыАдреса();
    // A code of blanks only gives all 19 zeros.
    c.fromStoredCode("  ");
    EXPECT_EQ(c.all(), "0000000000000000000");
}

} // namespace
