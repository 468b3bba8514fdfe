/*
 * Tests the address element type tables. ТипАдресаКраткий and ТипАдресаПолный look a word up at a
 * level in two tables, and НормализоватьАдресныйЭлемент makes a text end in the abbreviated type.
 * ПроверитьТипАдресногоЭлемента does the same but asks before adding a default, and
 * ПеренестиТипАдреса drops or moves the last word. SetUp fills the tables and empties the dialog
 * script, and TearDown fails a test whose queued answers were not all used.
 */
#include "address/AddressElements.h"
#include "definitions/AddressTypes.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

namespace {

class AddressElements : public ::testing::Test {
  protected:
    void SetUp() override {
        ЗаполнитьТипыАдресныхЭлементов();
        dlg::script::clear();
    }
    void TearDown() override { EXPECT_EQ(dlg::script::pending(), 0u); }
};

struct LookupCase {
    const char* text;
    int level;
    const char* brief; // ТипАдресаКраткий
    const char* full;  // ТипАдресаПолный
};

TEST_F(AddressElements, LookupsGiveTheAbbreviationOfTheirTable) {
    // Level 0 and levels outside the tables give empty results. A name found in only one table
    // comes back empty from the other, as "Кожуун" and "Поселение" show.
    const LookupCase cases[] = {
        {"Улица", 6, "ул", "ул"},
        {"УЛ", 6, "УЛ", "УЛ"}, // an abbreviation comes back as typed
        {"Проспект", 6, "пр-кт", "пр-кт"},
        {"Ленина", 6, "", ""},
        {"Сельское поселение", 2, "с/пос", "с/п"},
        {"с/п", 2, "с/пос", "с/п"},
        {"с/пос", 2, "с/пос", "с/п"},
        {"Волость", 5, "Волость", "Волость"}, // abbreviations are tried before full names
        {"Кожуун", 1, "Кожуун", ""},
        {"Поселение", 1, "", "п"},
        {"Москва г", 0, "", ""},
        {"г", 0, "", ""},
        {"Улица", 11, "", ""},
        {"Улица", -1, "", ""},
    };
    for (const LookupCase& c : cases) {
        EXPECT_EQ(ТипАдресаКраткий(c.text, c.level), QString(c.brief)) << c.text << " " << c.level;
        EXPECT_EQ(ТипАдресаПолный(c.text, c.level), QString(c.full)) << c.text << " " << c.level;
    }
}

TEST_F(AddressElements, NormalisationEndsInAnAbbreviatedType) {
    const struct {
        const char* text;
        int level;
        const char* expected;
    } cases[] = {
        {"  Ленина  ", 6, "Ленина ул"},
        {"Ленина Улица", 6, "Ленина ул"},
        {"Мира  проспект", 6, "Мира пр-кт"},
        {"Ленина ул", 6, "Ленина ул"},
        {"Ленина УЛ", 6, "Ленина УЛ"},
        {"Горная Дорога Старая", 6, "Горная Дорога Старая ул"},
        {"Заречный Поселок городского типа", 5, "Заречный пгт"},
        {"Поселок городского типа", 5, "Поселок городского типа нп"},
        {"12", 7, "12 д"},
        {"12 вл", 7, "12 вл"},
        {"12 корп", 7, "12 корп д"},
        {" Старая  Горная  Зеленая ", 6,
         "Старая  Горная  Зеленая ул"}, // inner doubles kept when a type is added
        {"Москва г", 0, "Москва г"},
        {" Москва ", 0, " Москва "},
        {"", 6, ""},
        {"   ", 6, "   "},
        {"", 0, ""},
    };
    // Without a known trailing type, the ends are trimmed and the level's default is added. A
    // trailing type name, even of several words, is replaced by its abbreviation. A text that is
    // only a type name is kept as the name and gets the default, and "корп" is no house type, so
    // "д" follows it.
    for (const auto& c : cases)
        EXPECT_EQ(НормализоватьАдресныйЭлемент(c.text, c.level), QString(c.expected))
            << c.text << " " << c.level;
}

TEST_F(AddressElements, NormalisationReplacesOnlyTheTrailingType) {
    // The same word inside the name is part of the name.
    EXPECT_EQ(НормализоватьАдресныйЭлемент("Дорогая Дорога", 6), "Дорогая дор");
    EXPECT_EQ(НормализоватьАдресныйЭлемент("Улица Мира Улица", 6), "Улица Мира ул");
}

TEST_F(AddressElements, TypeCheckAsksBeforeAddingTheDefault) {
    using dlg::Answer;
    // Each answer is used by one question, in order.
    dlg::script::answer(Answer::Yes);
    EXPECT_EQ(ПроверитьТипАдресногоЭлемента("Ленина", 6), "Ленина ул");
    dlg::script::answer(Answer::No);
    EXPECT_EQ(ПроверитьТипАдресногоЭлемента("Ленина", 6), "Error!");
    dlg::script::answer(Answer::Cancel); // anything but No counts as Yes
    EXPECT_EQ(ПроверитьТипАдресногоЭлемента("Ленина Старая", 6), "Ленина Старая ул");
    dlg::script::answer(Answer::Yes);
    // At level 2 the default is "г", and the question names "Муниципальное образование".
    EXPECT_EQ(ПроверитьТипАдресногоЭлемента("Первомайское", 2), "Первомайское г");

    // asked records each question's text, buttons, icon and title.
    const auto& asked = dlg::script::asked();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].text, "Не заполнен тип адресного элемента \"Улица\". \"Да\" - сохранить значение по "
                             "умолчанию \"ул\", \"Нет\" - отменить сохранение.");
    EXPECT_EQ(asked[0].buttons, dlg::Buttons::YesNo);
    EXPECT_EQ(asked[0].icon, dlg::Icon::Question);
    EXPECT_EQ(asked[0].title, dlg::programTitle());
    // A text of more than one word without a type gets the longer question wording.
    EXPECT_EQ(asked[2].text,
              "Не заполнен или некорректно заполнен тип адресного элемента \"Улица\". \"Да\" - "
              "сохранить значение по умолчанию \"ул\", \"Нет\" - отменить сохранение.");
    EXPECT_TRUE(asked[3].text.contains("\"Муниципальное образование\""));

    dlg::script::clear();
    // A found type and an empty text ask nothing; the second table is used.
    EXPECT_EQ(ПроверитьТипАдресногоЭлемента("Ленина Улица", 6), "Ленина ул");
    // The full-name table gives "с/п" here, where the brief table has "с/пос".
    EXPECT_EQ(ПроверитьТипАдресногоЭлемента("Заречное Сельское поселение", 2), "Заречное с/п");
    EXPECT_EQ(ПроверитьТипАдресногоЭлемента("", 6), "");
    EXPECT_TRUE(dlg::script::asked().empty());
}

TEST_F(AddressElements, TypeMoveDropsOrMovesTheLastWord) {
    // One word has no type to move and comes back unchanged.
    EXPECT_EQ(ПеренестиТипАдреса("Москва", true), "Москва");
    EXPECT_EQ(ПеренестиТипАдреса("Москва", false), "Москва");
    // Dropping keeps the space before the last word; moving puts that word first and leaves a
    // trailing space.
    EXPECT_EQ(ПеренестиТипАдреса("Ленина ул", true), "Ленина ");
    EXPECT_EQ(ПеренестиТипАдреса("Ленина ул", false), "ул Ленина ");
    EXPECT_EQ(ПеренестиТипАдреса("пос Мирный п", false), "п пос Мирный ");
    EXPECT_EQ(ПеренестиТипАдреса("пос Мирный п", true), "пос Мирный ");
    EXPECT_EQ(ПеренестиТипАдреса("", false), "");
}

} // namespace
