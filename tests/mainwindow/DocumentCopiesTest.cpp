// Adding and deleting section copies: copy numbers, tabs, limits and messages.
#include "DocumentTestSupport.h"

#include <QLineEdit>

namespace {

// The helpers drive the window through its tab strip. select picks a tab by caption, add and
// remove then act on the selected tab by passing an empty key, and remove scripts the confirmation
// answer beforehand.
class Copies : public DocumentWindow {
  protected:
    void select(const QString& caption) {
        const int t = tabOf(caption);
        // Tabs are numbered from 1, as tabsOf loops over them, so any result below 1 means the
        // caption was not found and stops the helper.
        ASSERT_GT(t, 0) << caption.toStdString();
        form->TS1->setSelectedItem(t);
    }
    void add(const QString& caption) {
        select(caption);
        form->ДобавитьРаздел(QString(), false);
    }
    void remove(const QString& caption, dlg::Answer answer = dlg::Answer::Yes) {
        select(caption);
        // The answer must be queued before the call, because УдалитьРаздел asks a Yes/No question
        // before deleting.
        dlg::script::answer(answer);
        form->УдалитьРаздел(QString());
    }
    // Copies of a section share the section key as their tab Tag and differ only by the "(n)" in
    // the caption, so this collects the captions in tab order.
    QStringList tabsOf(const QString& key) const {
        QStringList r;
        for (int t = 1; t <= form->TS1->Count(); ++t)
            if (form->TS1->Tag(t) == key) r << form->TS1->Caption(t);
        return r;
    }
    int d() const { return НомерРаздела("Декларация"); }
};

} // namespace

// A fresh document shows the Декларация tab with copy 1 not yet added. The first add marks copy 1
// added without making a new tab. The second add sets the count to 2, places "Декларация (2)"
// right after the first tab, selects it and builds its controls.
TEST_F(Copies, AddingGivesNewCopiesTheirTabs) {
    load();
    EXPECT_EQ(tabsOf("Декларация"), QStringList({"Декларация"}));
    EXPECT_FALSE(ЭкземплярДобавлен(1, d()));

    add("Декларация");
    EXPECT_TRUE(ЭкземплярДобавлен(1, d()));
    EXPECT_EQ(ЧислоЭкземпляров[d()], 1);
    EXPECT_EQ(tabsOf("Декларация"), QStringList({"Декларация"}));
    EXPECT_EQ(status(), "Раздел был добавлен.");
    EXPECT_TRUE(ДокументИзменен);
    EXPECT_TRUE(form->windowTitle().contains('*'));

    add("Декларация");
    EXPECT_EQ(ЧислоЭкземпляров[d()], 2);
    EXPECT_EQ(tabOf("Декларация (2)"), tabOf("Декларация") + 1);
    EXPECT_EQ(form->TS1->Caption(form->TS1->SelectedItem()), "Декларация (2)");
    EXPECT_EQ(form->РазмещенЭкземпляр, 2);
    EXPECT_NE(form->Элемент(id("ДАдресУлица", 2), 0).control, nullptr);
    EXPECT_TRUE(messages().isEmpty());

    // A section of one copy only.
    add("Заключение");
    EXPECT_TRUE(ЭкземплярДобавлен(1, НомерРаздела("Заключение")));
    add("Заключение");
    EXPECT_EQ(status(), "Невозможно добавить раздел.");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0],
              "Невозможно добавить раздел, т.к. в документе этот раздел может быть только в одном "
              "экземпляре.");
    EXPECT_EQ(dlg::script::asked().back().icon, dlg::Icon::Exclamation);
    EXPECT_EQ(tabsOf("Заключение").size(), 1);

    // A key of no section of the version does nothing and says nothing.
    dlg::script::clear();
    const QStringList before = tabs();
    form->ДобавитьРаздел("Части", false);
    EXPECT_EQ(tabs(), before);
    EXPECT_TRUE(dlg::script::asked().empty());
}

// Copy 2 gets a value, a print flag, a raster and a scroll position, and deleting it resets each
// of these. The count stays at 3, so numbers are not reused: adding again after the delete makes
// copy 4, not copy 2.
TEST_F(Copies, DeletedCopiesKeepTheirNumbers) {
    load();
    add("Декларация");
    add("Декларация");
    add("Декларация (2)");
    ASSERT_EQ(tabsOf("Декларация"), QStringList({"Декларация", "Декларация (2)", "Декларация (3)"}));
    // Values, print flag, raster and scroll position of copy 2, which deleting forgets.
    form->УстановитьЗначениеПоля(id("ДАдресУлица", 2), "Садовая");
    ПечататьЭкземпляр(2, d()) = true;
    РастрыРазделов(2, d()).Зарегистрирован = true;
    РастрыРазделов(2, d()).ИмяФайла = "растр.png";
    ПрокруткаЭкземпляра(2, d()) = 5;

    remove("Декларация (2)");
    EXPECT_EQ(dlg::script::asked().back().text, "Удалить текущий раздел?");
    EXPECT_EQ(dlg::script::asked().back().buttons, dlg::Buttons::YesNo);
    EXPECT_EQ(status(), "Раздел удален.");
    EXPECT_EQ(tabsOf("Декларация"), QStringList({"Декларация", "Декларация (3)"}));
    EXPECT_FALSE(ЭкземплярДобавлен(2, d()));
    EXPECT_EQ(field("ДАдресУлица", 2), "");
    EXPECT_FALSE(ПечататьЭкземпляр(2, d()));
    EXPECT_FALSE(РастрыРазделов(2, d()).Зарегистрирован);
    EXPECT_TRUE(РастрыРазделов(2, d()).ИмяФайла.isEmpty());
    EXPECT_EQ(ПрокруткаЭкземпляра(2, d()), 0);
    EXPECT_EQ(ЧислоЭкземпляров[d()], 3);
    EXPECT_EQ(form->TS1->Tag(form->TS1->SelectedItem()), "Декларация");

    add("Декларация (3)");
    EXPECT_EQ(tabsOf("Декларация"), QStringList({"Декларация", "Декларация (3)", "Декларация (4)"}));

    // Answering No deletes nothing.
    remove("Декларация (4)", dlg::Answer::No);
    EXPECT_EQ(tabsOf("Декларация").size(), 3);
}

// Deleting copy 2 and then copy 1 keeps the "Декларация" tab with copy 1 not added, and the count
// stays at 2. A further delete is refused. Adding then brings back copy 1 on that tab rather than
// making copy 3.
TEST_F(Copies, TheLastCopyOfASectionLeavesItsTab) {
    load();
    add("Декларация");
    add("Декларация");
    remove("Декларация (2)");
    remove("Декларация");
    EXPECT_EQ(tabsOf("Декларация"), QStringList({"Декларация"}));
    EXPECT_FALSE(ЭкземплярДобавлен(1, d()));
    EXPECT_EQ(ЧислоЭкземпляров[d()], 2);

    // Deleting on the tab of a copy that is not added.
    dlg::script::clear();
    remove("Декларация");
    EXPECT_EQ(messages(), QStringList({"Этот раздел можно только добавить, но нельзя удалить."}));
    EXPECT_EQ(status(), "Раздел не был удален.");

    // Adding gives the shown copy back.
    dlg::script::clear();
    add("Декларация");
    EXPECT_TRUE(ЭкземплярДобавлен(1, d()));
    EXPECT_EQ(ЧислоЭкземпляров[d()], 2);
    EXPECT_EQ(form->РазмещенЭкземпляр, 1);
    EXPECT_EQ(tabsOf("Декларация"), QStringList({"Декларация"}));
}

// The only copy of the required Чертеж cannot be deleted. Once a second copy exists, copy 1 can be
// deleted, leaving only "Чертеж (2)". Deleting by key asks nothing and shows no box.
TEST_F(Copies, RequiredSectionsKeepOneCopy) {
    load();
    const int c = НомерРаздела("Чертеж");
    remove("Чертеж");
    EXPECT_EQ(messages().back(), "Этот раздел нельзя удалить, так как он является обязательным.");
    EXPECT_EQ(status(), "Раздел не был удален.");
    EXPECT_TRUE(ЭкземплярДобавлен(1, c));

    add("Чертеж");
    ASSERT_EQ(tabsOf("Чертеж"), QStringList({"Чертеж", "Чертеж (2)"}));
    remove("Чертеж");
    EXPECT_EQ(status(), "Раздел удален.");
    EXPECT_EQ(tabsOf("Чертеж"), QStringList({"Чертеж (2)"}));
    // Deleting by key needs no answer and shows no box.
    dlg::script::clear();
    form->УдалитьРаздел("Чертеж");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(status(), "Раздел не был удален.");
}

// With the count set to 300, adding is refused and the message names 300. With the tab strip
// filled to 255 tabs, an add with the true flag asks nothing and adds nothing, while an add with
// false shows the 255 limit.
TEST_F(Copies, LimitsOfCopiesAndTabs) {
    load();
    ЧислоЭкземпляров[d()] = 300;
    add("Декларация");
    EXPECT_EQ(messages(), QStringList({"Невозможно добавить раздел, т.к. это превысит максимально допустимое "
                                       "количество экземпляров раздела: 300."}));
    EXPECT_EQ(status(), "Невозможно добавить раздел.");
    EXPECT_FALSE(ЭкземплярДобавлен(300, d()));

    ЧислоЭкземпляров[d()] = 0;
    while (form->TS1->Count() < 255)
        form->TS1->Add("лишняя", "Лишняя");
    dlg::script::clear();
    select("Декларация");
    form->ДобавитьРаздел(QString(), true);
    EXPECT_TRUE(dlg::script::asked().empty());
    EXPECT_FALSE(ЭкземплярДобавлен(1, d()));
    form->ДобавитьРаздел(QString(), false);
    EXPECT_EQ(messages(), QStringList({"Невозможно добавить раздел, т.к. это превысит максимально допустимое "
                                       "количество разделов: 255."}));
    EXPECT_FALSE(ЭкземплярДобавлен(1, d()));
}
