// Adding a section copy from code with one of its fields filled.
#include "content/SectionCopies.h"
#include "mainwindow/FieldsFixture.h"

namespace {

class AddFilledCopy : public FieldsFixture {
  protected:
    // Counts the copies of a section that are marked as added, trying copy numbers 1 to
    // ЧислоКопийМакс.
    int copies(const QString& section) {
        int n = 0;
        for (int c = 1; c <= ЧислоКопийМакс; ++c)
            n += ЭкземплярДобавлен(c, НомерРаздела(section)) ? 1 : 0;
        return n;
    }
};

TEST_F(AddFilledCopy, TheNewCopyGetsTheValueAndTheFlagItsFormerValue) {
    build(6, {"Характеристики"});
    // The copy is added once with the flag false and once with it true; after each call the flag
    // must be back to its earlier value and the section still selected.
    for (bool before : {false, true}) {
        ДобавлениеРазделаБезПоказа = before;
        const int n = copies("Характеристики");
        ДобавитьРазделЗаполнить(*form, "Характеристики", "ХНаименованиеЗд", "Склад");
        EXPECT_EQ(copies("Характеристики"), n + 1);
        // The new copy is number n + 1 and gets the value, while copy 1 stays empty.
        EXPECT_EQ(value("ХНаименованиеЗд", n + 1), "Склад");
        EXPECT_EQ(value("ХНаименованиеЗд", 1), "");
        EXPECT_EQ(ДобавлениеРазделаБезПоказа, before);
        EXPECT_EQ(form->TS1->Tag(form->TS1->SelectedItem()), "Характеристики");
    }
    ДобавлениеРазделаБезПоказа = false;
    // Without a key or a value the copy is added and nothing written.
    ДобавитьРазделЗаполнить(*form, "Характеристики", "ХНаименованиеЗд", "");
    ДобавитьРазделЗаполнить(*form, "Характеристики", "", "Склад");
    // One copy from the build, plus two from the loop and two here, gives 1 + 2 + 2 = 5.
    EXPECT_EQ(copies("Характеристики"), 5);
    EXPECT_EQ(value("ХНаименованиеЗд", 4), "");
    EXPECT_EQ(value("ХНаименованиеЗд", 5), "");
    EXPECT_TRUE(messages().empty());
}

TEST_F(AddFilledCopy, NothingIsWrittenWhenNoCopyWasAdded) {
    // The title section gets no further copy, so the call gives one message and the field keeps
    // its earlier value.
    build(6);
    set("ТЛПодготовлен", "прежнее");
    ДобавитьРазделЗаполнить(*form, "Титульный", "ТЛПодготовлен", "новое");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(value("ТЛПодготовлен"), "прежнее");
    EXPECT_FALSE(ДобавлениеРазделаБезПоказа);
}

} // namespace
