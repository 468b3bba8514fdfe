/*
 * Tests house matching and code refinement on the fixture store. КлючДома turns the typed house,
 * korpus and building into the classifier's key notation, and НайтиДом and ДомВЭлементеСписка
 * match that key against comma lists of numbers, ranges and the Ч/Н forms. The Refinement fixture
 * keeps codes, state and boxes across calls to УточнитьКоды within one test, so a later call sees
 * what an earlier one left behind. The last test checks the window heights from
 * размерыСоСпискомДомов.
 */
#include "address/HouseMatching.h"
#include "ClassifierFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(HouseMatching, KeysInTheClassifiersNotation) {
    const struct {
        // The three typed parts and the key expected. For example, "5 вл" gives "влд5", and a
        // building marked "литера" keeps that word instead of "стр".
        const char *house, *korpus, *building, *key;
    } cases[] = {
        {"12 д", "2 корп", "3 строен", "12к2стр3"},
        {"5 вл", "", "", "влд5"},
        {"7 д", "1 корп", "", "7к1"},
        {"7", "1", "", "7к1"},
        {"12", "", "3 литера", "12литер3"},
        {"12", "", "3", "12стр3"},
        {"12", "2 строение", "", "12стр2"},
        {"12", "2 строение", "1", "12к2стр1"},
        {"12", "2 строение", "1 литера", "12стр2литер1"},
        {"", "3 вл", "", "влд3"},
        {"12", "3 вл", "", "12к3"},
        {"12", "", "4 сооружение", "12сооружение4"},
        {"12", "1", "4 сооружение", "12к1стр4"},
        {"", "", "4 корп", "к4"},
        {"3 сооружение", "", "", "сооружение3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(КлючДома(c.house, c.korpus, c.building), QString(c.key)) << c.key;
}

TEST(HouseMatching, ItemsOfHouseLists) {
    // Street row 0 lists single houses; row 1 has even houses 2 to 20, odd houses 21 to 99, and
    // any even number.
    const std::vector<ЗаписьДома> street = {{"1,3,5,7к1,влд9", "1", "c1", "o1"},
                                            {"Ч(2-20),Н(21-99),Ч", "2", "c2", "o2"}};
    const std::pair<const char*, int> cases[] = {
        {"12", 1}, {"7к1", 0}, {"7К1", 0}, {"12к2", 1}, {"13", -1}, {"1001", -1}, {"влд9", 0},
        {"5", 0},  {"55", 1},  {"20", 1},  {"22", 1},   {"к4", -1}, {"", -1},
    };
    for (const auto& [key, index] : cases)
        EXPECT_EQ(НайтиДом(street, key), index) << key;

    // A bare "Н" accepts the odd 1001 but neither the even 1002 nor 10001.
    EXPECT_TRUE(ДомВЭлементеСписка("Н", "1001"));
    EXPECT_FALSE(ДомВЭлементеСписка("Н", "1002"));
    EXPECT_FALSE(ДомВЭлементеСписка("Н", "10001"));
    EXPECT_TRUE(ДомВЭлементеСписка("двлд9", "влд9"));
    // The range compares only the number in front, so "15а" is inside 1 to 15.
    EXPECT_TRUE(ДомВЭлементеСписка("(1-15)", "15а"));
    EXPECT_FALSE(ДомВЭлементеСписка("12-а", "12")) << "a dash that is no range matches nothing";
    EXPECT_FALSE(ДомВЭлементеСписка("1-15", "влд3"));
    EXPECT_FALSE(ДомВЭлементеСписка("", "12"));
    EXPECT_FALSE(ДомВЭлементеСписка("(", "12"));
    // A range bound far beyond any integer type must still match 12.
    EXPECT_TRUE(ДомВЭлементеСписка("1-99999999999999999999", "12a")) << "no overflow";
}

class Refinement : public ::testing::Test {
  protected:
    // gtest builds a new fixture for each test, so every test starts from a fresh store, codes,
    // state and boxes.
    MemoryClassifierStore store = fixtureClassifier();
    КодыАдреса codes;
    СостояниеУточнения state;
    КодыПолей boxes;

    void tverskaya() {
        codes.КодРегиона = "77";
        codes.КодУлицы = "0001";
    }
    // The true argument passes an open classifier (the closed case is tested below), and mode 1 is
    // the default.
    ИтогУточнения run(const QString& street, std::array<QString, 3> house = {}, int mode = 1) {
        return УточнитьКоды(store, true, mode, codes, state, street, house, boxes);
    }
};

TEST_F(Refinement, StreetThenHouseGiveTheCodes) {
    tverskaya();
    ИтогУточнения r = run("Тверская ул", {"12 д", "", ""});
    EXPECT_TRUE(r.ran);
    EXPECT_EQ(r.label2Visible, true);
    EXPECT_EQ(r.label2, "Дом в кладр (для сведения): Ч(2-20),Н(21-99),Ч");
    // A matched house gives the full 19-character code together with the house row's index and
    // code group.
    EXPECT_EQ(boxes.Txt2, "7700000000000010002");
    EXPECT_EQ(boxes.Index1, "125002");
    EXPECT_EQ(codes.КодДома, "0002");

    // Nothing changed: the boxes keep what the user typed, the line is left alone.
    boxes.Txt1 = "typed";
    r = run("Тверская ул", {"12 д", "", ""});
    // Unchanged input returns no visibility value and leaves the boxes, including the typed Txt1,
    // alone.
    EXPECT_FALSE(r.label2Visible.has_value());
    EXPECT_EQ(boxes.Txt1, "typed");

    // House 13 is in no list, so the codes fall back to the street: its 17-character code, its
    // index and Txt1, with the house group at zeros.
    r = run("Тверская ул", {"13", "", ""});
    EXPECT_EQ(r.label2Visible, false);
    EXPECT_EQ(boxes.Txt2, "77000000000000100");
    EXPECT_EQ(boxes.Index1, "125009");
    EXPECT_EQ(boxes.Txt1, "45286585000");
    EXPECT_EQ(codes.КодДома, "0000");

    r = run("Тверская ул", {"1", "", ""});
    EXPECT_EQ(r.label2, "Дом в кладр (для сведения): 1,3,5,7к1,влд9") << "blanks of the list removed";

    // Two blanks in the house: no lookup; a street typed by hand has no row.
    run("Тверская ул", {"12 а д", "", ""});
    EXPECT_EQ(boxes.Txt2, "77000000000000100");
    run("Тверская", {"12 д", "", ""});
    EXPECT_EQ(boxes.Txt2, "7700000000000010002") << "the house row still matches";
    run("Тверская", {"", "", ""});
    EXPECT_EQ(boxes.Txt2, "");
    EXPECT_EQ(boxes.Index1, "");
}

TEST_F(Refinement, WithoutAStreetTheDeepestObjectGivesTheCodes) {
    // With no street, the city 001 is the deepest object and gives its code. City 009 has no row,
    // so the code box is emptied.
    codes.КодРегиона = "50";
    codes.КодГорода = "001";
    run("");
    EXPECT_EQ(boxes.Txt2, "5000000100000");
    EXPECT_EQ(boxes.Txt1, "46404000000");
    codes.КодГорода = "009";
    run("");
    EXPECT_EQ(boxes.Txt2, "");
}

TEST_F(Refinement, CompactModesAndAClosedClassifier) {
    tverskaya();
    // In mode 4 the house is not looked up even though "12 д" matches, so only the street's code
    // is written.
    const ИтогУточнения r = run("Тверская ул", {"12 д", "", ""}, 4);
    EXPECT_EQ(r.label2Visible, false);
    EXPECT_EQ(codes.КодДома, "0000");
    EXPECT_EQ(boxes.Txt2, "77000000000000100");

    КодыПолей before = boxes;
    boxes.Txt2 = "mine";
    // With a closed classifier nothing runs and the boxes keep their contents.
    EXPECT_FALSE(УточнитьКоды(store, false, 1, codes, state, "Тверская ул", {"12 д", "", ""}, boxes).ran);
    EXPECT_EQ(boxes.Txt2, "mine");
}

TEST_F(Refinement, ALoadedAddressKeepsItsCodesUntilItChanges) {
    tverskaya();
    codes.КодДома = "0002";
    // The state already holds the current codes and house, so the first run sees no change and
    // keeps the stored boxes. A new house makes it run again.
    state = {codes.all(), {"12 д", "", ""}};
    boxes = {"stored", "stored", "stored"};
    EXPECT_FALSE(run("Тверская ул", {"12 д", "", ""}).label2Visible.has_value());
    EXPECT_EQ(boxes.Txt2, "stored");
    run("Тверская ул", {"13 д", "", ""});
    EXPECT_EQ(boxes.Txt2, "77000000000000100");
}

TEST(HouseMatching, WindowHeightsWithTheHouseLine) {
    // Showing the house line adds 385 to the frame height and the buttons' top, and 370 to the
    // window height (4600 against 4215, 5485 against 5115).
    const РазмерыОкнаАдреса shown = размерыСоСпискомДомов(true, 285, false);
    EXPECT_EQ(shown.frameHeight, 4600);
    EXPECT_EQ(shown.buttonsTop, 4705);
    EXPECT_EQ(shown.windowHeight, 5485);
    const РазмерыОкнаАдреса hidden = размерыСоСпискомДомов(false, 285, false);
    EXPECT_EQ(hidden.frameHeight, 4215);
    EXPECT_EQ(hidden.buttonsTop, 4320);
    EXPECT_EQ(hidden.windowHeight, 5115);
    EXPECT_EQ(размерыСоСпискомДомов(false, 0, true).frameHeight, 4575);
}

} // namespace
