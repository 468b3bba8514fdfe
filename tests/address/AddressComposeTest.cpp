/*
 * Checks how the address window's boxes (ПоляАдреса) become display text and an apostrophe-joined
 * list through СоставитьАдрес, and how ПодтвердитьАдрес turns them into the value a field stores
 * for a given mode, asking questions through the scripted dialogs. SetUp fills the address element
 * types and empties the dialog script before each test. TearDown fails a test that leaves a queued
 * answer unused, so each queued answer must meet exactly one question.
 */
#include "address/AddressCompose.h"
#include "definitions/AddressTypes.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

namespace {

using L = ЭлементыАдреса;

class AddressCompose : public ::testing::Test {
  protected:
    void SetUp() override {
        ЗаполнитьТипыАдресныхЭлементов();
        dlg::script::clear();
    }
    void TearDown() override { EXPECT_EQ(dlg::script::pending(), 0u); }
};

TEST_F(AddressCompose, TextAndListOfTheBoxes) {
    ПоляАдреса b;
    // chkRF is left at its default here, and the expected text shows that this puts the country
    // first.
    b.chkRFShown = true;
    b.Com[0] = "Москва г";
    b.Com[6] = " Тверская ул ";
    b.Com[7] = "12 д";
    СоставАдреса c = СоставитьАдрес(b, 0);
    // Each filled box is added untrimmed and followed by ", ", so the text ends in a separator
    // that ТекстАдресаДляПоля removes.
    EXPECT_EQ(c.текст, "Российская Федерация, Москва г,  Тверская ул , 12 д, ");
    EXPECT_EQ(c.список[L::Улица], "Тверская ул") << "stored parts are trimmed, the text keeps the spaces";
    EXPECT_EQ(ТекстАдресаДляПоля(c.текст), "Российская Федерация, Москва г,  Тверская ул , 12 д");

    b.chkRF = false;
    // The trailing dot of "г." is gone from both the text and the stored part.
    b.Com[2] = "Циолковский г.";
    b.Note = "у Д'Артаньяна\r\nвторая";
    // A box of only spaces and line breaks adds nothing to the text and stores an empty part.
    b.Other = " \r\n ";
    b.txtNumberRoom = "3";
    b.txt3 = "45380000";
    b.Name_Cons = "СНТ Ромашка";
    c = СоставитьАдрес(b, 0);
    // The room follows the house in the text, and the note keeps its apostrophe and line break
    // there.
    EXPECT_EQ(c.текст,
              "Москва г, Циолковский г,  Тверская ул , 12 д, 3, у Д'Артаньяна\r\nвторая, СНТ Ромашка, ");
    EXPECT_EQ(c.список[L::Город], "Циолковский г");
    EXPECT_EQ(c.список[L::Описание], "у Д\"Артаньяна\r\nвторая");
    EXPECT_EQ(c.список[L::Иное], "");
    EXPECT_EQ(c.список[L::ОКТМО], "СНТ Ромашка") << "mode 0 stores the association";
    // Mode 3 stores the OKTMO box in the same slot instead.
    EXPECT_EQ(СоставитьАдрес(b, 3).список[L::ОКТМО], "45380000");
    EXPECT_EQ(c.список.text().count(u'\''), 16) << "the room is no part of the list";

    // An apostrophe typed into a list or code box no longer splits the stored list.
    b.Com[6] = "Д'Артаньяна ул";
    b.Txt2 = "77'00";
    c = СоставитьАдрес(b, 0);
    EXPECT_EQ(c.список.text().count(u'\''), 16);
    EXPECT_EQ(L::fromText(c.список.text())[L::Улица], "Д\"Артаньяна ул");

    ПоляАдреса empty;
    c = СоставитьАдрес(empty, 0);
    EXPECT_EQ(c.текст, "") << "no country before nothing";
    // Sixteen apostrophes: all seventeen parts are empty.
    EXPECT_EQ(c.список.text(), QString(16, u'\''));
}

TEST_F(AddressCompose, ConfirmingGivesTheValueOfTheMode) {
    ПоляАдреса b;
    // Mode 0 with the third argument true is written directly and stores the list, which is all
    // empty here.
    ИтогПодтверждения r = ПодтвердитьАдрес(b, 0, true);
    EXPECT_TRUE(r.принят);
    EXPECT_TRUE(r.прямаяЗапись);
    EXPECT_EQ(r.АдресНовоеЗначение, QString(16, u'\''));
    EXPECT_EQ(ТекстАдресаДляПоля(r.АдресНовыйТекст), "");

    // Mode 1 keeps nothing for empty boxes and is not written directly.
    r = ПодтвердитьАдрес(b, 1, true);
    EXPECT_TRUE(r.принят);
    EXPECT_FALSE(r.прямаяЗапись);
    EXPECT_EQ(r.АдресНовоеЗначение, "");

    b.Com[0] = "Москва г";
    b.Txt2 = "7700000000000";
    r = ПодтвердитьАдрес(b, 0, false);
    // Without the direct flag, mode 0 stores an older Location with the KLADR code and the region
    // as its code, while ЗначениеВыбора keeps the list.
    EXPECT_EQ(r.АдресНовоеЗначение,
              "<Location><Code_KLADR>7700000000000</Code_KLADR><Region>77</Region></Location>");
    EXPECT_EQ(r.ЗначениеВыбора, "7700000000000'''Москва г" + QString(13, u'\''));

    r = ПодтвердитьАдрес(b, 1, false);
    EXPECT_EQ(r.АдресНовоеЗначение, "<Address><KLADR>7700000000000</KLADR><RussianFederation>Российская "
                                    "Федерация</RussianFederation><Region>77!Москва г</Region></Address>");

    b.Com[7] = "12";
    // A house number with no type raises the type question; answering No refuses the address, and
    // the value becomes "Error!".
    dlg::script::answer(dlg::Answer::No);
    r = ПодтвердитьАдрес(b, 1, false);
    EXPECT_FALSE(r.принят);
    EXPECT_EQ(r.АдресНовоеЗначение, "Error!");
    dlg::script::answer(dlg::Answer::No);
    EXPECT_FALSE(ПодтвердитьАдрес(b, 0, false).принят);
    EXPECT_TRUE(ПодтвердитьАдрес(b, 0, true).принят) << "the main window's list asks nothing";
}

} // namespace
