// The document-entry picker over a small plan: its two filters, the entry
// list and the panel that tells where the chosen entry stands.
#include "windows/frmInsertXml.h"
#include "content/CopyFromDocument.h"
#include "core/DialogState.h"
#include "mainwindow/CompoundValueWindow.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The main window as the picker sees it: tab captions and field captions.
class Main : public ОкноСоставныхЗначений {
  public:
    // Tab captions by 1-based tab number. подписьВкладки maps tab n to tabs[n-1], so plan entries
    // on tabs 1 and 3 show "Титульный 1" and "Характеристики 1".
    QStringList tabs = {"Титульный 1", "Исходные 1", "Характеристики 1"};
    bool главное() const override { return true; }
    int числоСтрок() const override { return 10; }
    QString типПоля(int) const override { return {}; }
    QString ключПоля(int) const override { return {}; }
    QString справочник(int) const override { return {}; }
    QString составнаяТаблица(int) const override { return {}; }
    QString раздел(int) const override { return {}; }
    // Field captions are "Поле " plus the row number, so both entries on row 5 show "Поле 5"
    // whatever their tab. The field filter can therefore hold two items with the same caption.
    QString наименование(int row) const override { return "Поле " + QString::number(row); }
    int числоГраф() const override { return 0; }
    QString таблицаГрафы(int) const override { return {}; }
    QString графа(int) const override { return {}; }
    QString редактор(int) const override { return {}; }
    QString справочникГрафы(int) const override { return {}; }
    int перваяГрафа(const QString&) const override { return -1; }
    int номерГрафы(const QString&, const QString&) const override { return 0; }
    QString значение(int) const override { return {}; }
    FlexGrid* таблица(int) const override { return nullptr; }
    int числоВкладок() const override { return int(tabs.size()); }
    QString тегВкладки(int) const override { return {}; }
    QString подписьВкладки(int tab) const override {
        // Any tab outside 1..3 gets an empty caption, which is what the tab-9 test expects to see
        // after "Вкладка: ".
        return tab >= 1 && tab <= tabs.size() ? tabs[tab - 1] : QString();
    }
    bool копияДобавлена(int, const QString&) const override { return true; }
    bool разделНаЭкранеМножественный() const override { return true; }
    QString заголовок() const override { return {}; }
    void задатьПаруПолей(int, int) override {}
    void редактироватьКопию() override {}
};

// Builds one plan entry. A gridRow of -1 marks a plain field, while a row of 0 or more makes the
// status panel speak of a table and its row, as the "Справка" entry with row 2 shows.
ДокументПлана entry(const QString& text, int row, int tab, int gridRow = -1, const QString& window = {},
                    const QString& table = {}) {
    ДокументПлана e;
    e.Текст = text;
    e.Строка = row;
    e.Экземпляр = tab;
    e.СтрокаТаблицы = gridRow;
    e.Окно = window;
    e.Таблица = table;
    return e;
}

QStringList items(const QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemText(i);
    return out;
}

// The integer data behind each item: tab numbers in the tab filter, field keys in the field
// filter, plan indexes in the entry list.
QList<int> keys(const QComboBox* list) {
    QList<int> out;
    for (int i = 0; i < list->count(); ++i)
        out << list->itemData(i).toInt();
    return out;
}

// A choice as the user makes it: the item, then the list's Click.
void choose(QComboBox* list, int index) {
    // setCurrentIndex alone does not emit activated in Qt, and the picker reacts to activated, so
    // both steps are needed for its handlers to see the new index.
    list->setCurrentIndex(index);
    Q_EMIT list->activated(index);
}

class FrmInsertXml : public ::testing::Test {
  protected:
    void SetUp() override {
        // Covers two entries on one field, the same row on another tab, a table row, and an entry
        // of a separate editor window whose row -4 and tab -2 are negative.
        ДокументыПлана = {entry("Договор 1", 5, 1), entry("Акт", 5, 1), entry("Договор 2", 5, 3),
                          entry("Справка", 7, 1, 2),
                          entry("Выписка", -4, -2, 1, "Заявление", "Документы заявителя")};
        // The dialog writes its outcome into these globals; 0 and 77 are sentinels that show
        // whether OK changed them.
        ПоляДокументов.clear();
        РезультатДиалога = 0;
        ПараметрДиалога = 77;
        // Clears scripted dialog answers and the record of shown messages, so each test counts
        // only its own.
        dlg::script::clear();
    }
    void TearDown() override {
        ДокументыПлана.clear();
        dlg::script::clear();
    }
    Main main;
};

} // namespace

TEST_F(FrmInsertXml, LoadListsEveryTabAndFieldOnceInTheOrderMet) {
    frmInsertXml w(main);
    EXPECT_EQ(w.windowTitle(), "Выберите документ из списка");
    EXPECT_EQ(items(w.razdel), QStringList({"<Все>", "Титульный 1", "Характеристики 1", "Заявление"}));
    // Tab filter data: 0 for "<Все>", then each tab number once, in the order the entries meet it.
    EXPECT_EQ(keys(w.razdel), QList<int>({0, 1, 3, -2}));
    EXPECT_EQ(items(w.pole), QStringList({"<Все>", "Поле 5", "Поле 5", "Поле 7", "Документы заявителя"}));
    // Field key is tab × 1000 + row: tab 1 row 5 gives 1005, tab 3 row 5 gives 3005, tab -2 row -4
    // gives -2000 - 4 = -2004. Equal captions on different tabs therefore stay two items.
    EXPECT_EQ(keys(w.pole), QList<int>({0, 1005, 3005, 1007, -2004}));
    // The global field list leaves out "<Все>", so it holds one item fewer than the combo box.
    ASSERT_EQ(ПоляДокументов.size(), 4);
    EXPECT_EQ(ПоляДокументов[3].Наименование, "Документы заявителя");
    EXPECT_EQ(items(w.doc), QStringList({"Договор 1", "Акт", "Договор 2", "Справка", "Выписка"}));
    EXPECT_EQ(w.doc->currentIndex(), 0);
    EXPECT_EQ(w.lRazdel->text(), "Вкладка: Титульный 1\n\nПоле: Поле 5");

    // A grid row switches "Поле" to "Таблица" in the panel and adds "Строка".
    choose(w.doc, 3);
    EXPECT_EQ(w.lRazdel->text(), "Вкладка: Титульный 1\n\nТаблица: Поле 7\n\nСтрока: 2");
    choose(w.doc, 4);
    EXPECT_EQ(w.lRazdel->text(), "Вкладка: Заявление\n\nТаблица: Документы заявителя\n\nСтрока: 1");
}

TEST_F(FrmInsertXml, TheTabFilterNarrowsTheFieldsAndKeepsANamesake) {
    frmInsertXml w(main);
    // Field item 1 is "Поле 5" of tab 1, key 1005, so only the two entries there remain.
    choose(w.pole, 1);
    EXPECT_EQ(items(w.doc), QStringList({"Договор 1", "Акт"}));

    choose(w.razdel, 2); // "Характеристики 1": its "Поле 5" stays chosen
    EXPECT_EQ(items(w.pole), QStringList({"<Все>", "Поле 5"}));
    // The narrowed field list still holds a "Поле 5" (key 3005), so it stays chosen and the
    // entries follow it.
    EXPECT_EQ(w.pole->currentIndex(), 1);
    EXPECT_EQ(items(w.doc), QStringList({"Договор 2"}));

    choose(w.razdel, 3); // the editor's tab has no such field: back to "<Все>"
    EXPECT_EQ(items(w.pole), QStringList({"<Все>", "Документы заявителя"}));
    EXPECT_EQ(w.pole->currentIndex(), 0);
    EXPECT_EQ(items(w.doc), QStringList({"Выписка"}));

    // Choosing the item that is chosen already rebuilds nothing.
    choose(w.razdel, 0);
    // Item 2 is the second "Поле 5", key 3005. Choosing "<Все>" again while it is current must
    // leave it alone.
    choose(w.pole, 2);
    choose(w.razdel, 0);
    EXPECT_EQ(w.pole->currentIndex(), 2); // a rebuild would pick the first "Поле 5"
    EXPECT_EQ(items(w.doc), QStringList({"Договор 2"}));
}

TEST_F(FrmInsertXml, TheChosenEntryStaysChosenByItsIndex) {
    // Two entries share the text "Договор", so a choice by text alone could not tell them apart.
    ДокументыПлана = {entry("Договор", 5, 1), entry("Договор", 5, 3), entry("Акт", 6, 1)};
    frmInsertXml w(main);
    choose(w.doc, 1);
    choose(w.razdel, 2);
    // Item data is the entry's index in ДокументыПлана; on tab 3 the only listed entry is index 1.
    EXPECT_EQ(w.doc->currentData().toInt(), 1);
    // Back to all tabs: the same entry, not the first one of the same text.
    choose(w.razdel, 0);
    EXPECT_EQ(w.doc->currentIndex(), 1);
    EXPECT_EQ(w.lRazdel->text(), "Вкладка: Характеристики 1\n\nПоле: Поле 5");

    // An entry no longer listed: the first of its text, else the first entry.
    choose(w.doc, 2);
    choose(w.razdel, 2);
    // Index 2 ("Акт", tab 1) is filtered out and no listed item has its text, so the list falls
    // back on its first item, index 1.
    EXPECT_EQ(w.doc->currentData().toInt(), 1);
}

TEST_F(FrmInsertXml, OkWantsAnEntryAndGivesItsIndex) {
    // An empty plan tests OK with nothing to choose.
    ДокументыПлана.clear();
    {
        frmInsertXml empty(main);
        EXPECT_EQ(empty.lRazdel->text(), "Документ не выбран!");
        empty.show();
        empty.bPrint->click();
        // OK with no entry shows a warning and keeps the dialog open, leaving both globals at
        // their sentinels.
        EXPECT_TRUE(empty.isVisible());
        ASSERT_EQ(dlg::script::asked().size(), 1u);
        EXPECT_EQ(dlg::script::asked()[0].text, "Выберите значение из списка!");
        EXPECT_EQ(dlg::script::asked()[0].icon, dlg::Icon::Exclamation);
        EXPECT_EQ(РезультатДиалога, 0);
        EXPECT_EQ(ПараметрДиалога, 77);
    }
    // Refills the plan cleared above and clears the recorded warning before the second dialog.
    SetUp();
    frmInsertXml w(main);
    w.show();
    choose(w.razdel, 2);
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // On accept the result is -1 and the parameter is the plan index of the chosen entry. Tab 3
    // leaves only "Договор 2", index 2.
    EXPECT_EQ(РезультатДиалога, -1);
    EXPECT_EQ(ПараметрДиалога, 2);
}

TEST_F(FrmInsertXml, CancelEscapeAndTheCloseBoxLeaveTheResult) {
    // Three ways to leave the dialog, each tried on a fresh dialog; none may touch the globals.
    const std::function<void(frmInsertXml&)> ways[] = {
        [](frmInsertXml& w) { w.bCancel->click(); },
        [](frmInsertXml& w) { QTest::keyClick(&w, Qt::Key_Escape); },
        [](frmInsertXml& w) { w.close(); },
    };
    for (const auto& way : ways) {
        frmInsertXml w(main);
        w.show();
        way(w);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(РезультатДиалога, 0);
        EXPECT_EQ(ПараметрДиалога, 77);
    }
}

TEST_F(FrmInsertXml, ATabWithoutANameAndHelp) {
    ДокументыПлана = {entry("Договор", 5, 9)};
    frmInsertXml w(main);
    EXPECT_EQ(w.lRazdel->text(), "Вкладка: \n\nПоле: Поле 5");
    // The help button; with no manual found, it reports that in a message.
    w.Комманда2->click();
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_TRUE(dlg::script::asked()[0].text.startsWith("Руководство пользователя не найдено"));
}

TEST_F(FrmInsertXml, OpenedModallyOverThePlan) {
    // Runs when the picker is shown modally. It chooses the editor's entry, index 4, and presses
    // OK.
    dlg::script::modal([](QDialog& d) {
        auto& w = dynamic_cast<frmInsertXml&>(d);
        choose(w.doc, 4);
        w.bPrint->click();
        return w.result();
    });
    ВыбратьДокументИзСписка(main);
    EXPECT_EQ(dlg::script::asked()[0].text, "frmInsertXml");
    // The handler's choice reaches the global parameter, and OK sets the result to -1.
    EXPECT_EQ(ПараметрДиалога, 4);
    EXPECT_EQ(РезультатДиалога, -1);
}
