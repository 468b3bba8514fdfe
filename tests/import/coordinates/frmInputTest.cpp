// The choice window of section copies: what each mode shows and hands back.
#include "import/coordinates/frmInput.h"
#include "core/DialogState.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Each test starts with no queued dialog answers and with every shared dialog value zeroed or
// cleared. TearDown clears the queue again, so an unused answer cannot answer a window in the next
// test.
class FrmInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dlg::script::clear();
        ПараметрДиалога = 0;
        РезультатДиалога = 0;
        ВыбранныйЭлемент = 0;
        ЗначениеВыбора.clear();
    }
    void TearDown() override { dlg::script::clear(); }
    // Counts only the exclamation messages with the "choose from the list" text among the dialogs
    // the script recorded.
    int warnings() const {
        int n = 0;
        for (const dlg::Asked& a : dlg::script::asked())
            if (a.kind == "message" && a.text == "Выберите значение из списка!" &&
                a.icon == dlg::Icon::Exclamation)
                ++n;
        return n;
    }
};

TEST_F(FrmInputTest, ModeTwoShowsItsListAndHandsBackTheChosenCopy) {
    ПараметрДиалога = 2;
    РезультатДиалога = 5; // the window itself starts from Cancel
    // The constructor resets РезультатДиалога from 5 to 0 and lays out mode 2: Frame2 hidden,
    // Frame6 shown, height 1790 twips and the button at 1025 twips.
    frmInput w;
    EXPECT_EQ(РезультатДиалога, 0);
    EXPECT_TRUE(w.Frame2->isHidden());
    EXPECT_FALSE(w.Frame6->isHidden());
    EXPECT_EQ(w.bPrint->text(), "ОК");
    EXPECT_EQ(w.height(), ТвипыВПиксели(1790));
    EXPECT_EQ(w.bPrint->y(), ТвипыВПиксели(1025));
    w.Est->addItem("Характеристики", 1);
    w.Est->addItem("Характеристики2", 2);
    w.Est->addItem("Характеристики4", 4);
    // Index 2 is the entry with data 4, so OK writes 4 into ПараметрДиалога and "4" into
    // ЗначениеВыбора.
    w.Est->setCurrentIndex(2);
    w.bPrint_Click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(ПараметрДиалога, 4);
    EXPECT_EQ(ЗначениеВыбора, "4");
    EXPECT_EQ(РезультатДиалога, -1);
}

TEST_F(FrmInputTest, ModeTwoWithoutAChoiceWarnsAndStaysOpenUntilCancel) {
    ПараметрДиалога = 2;
    frmInput w;
    w.show();
    // With no entry chosen, each OK click gives one warning, so two clicks give 2. The window
    // stays open and ПараметрДиалога keeps its mode value.
    w.bPrint_Click();
    w.bPrint_Click();
    EXPECT_EQ(warnings(), 2);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(РезультатДиалога, 0);
    EXPECT_EQ(ПараметрДиалога, 2);
    w.bCancel_Click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(РезультатДиалога, 0);
}

TEST_F(FrmInputTest, ModeNinetyNineAnswersInTheChosenElement) {
    struct Case {
        const char* typed; // nullptr: the entry is chosen from the list
        int index;
        int expected;
    };
    // Index 1 holds data 3, so picking it gives 3. Typing a text that is no entry gives -1 even
    // with index 1 current, and no selection gives -1. In every case OK sets the result to -1 and
    // keeps mode 99.
    for (const Case& c : {Case{nullptr, 1, 3}, Case{"Декларация7", 1, -1}, Case{nullptr, -1, -1}}) {
        ПараметрДиалога = 99;
        ВыбранныйЭлемент = 0;
        frmInput w;
        EXPECT_EQ(w.windowTitle(), "Декларация: копирование");
        EXPECT_EQ(w.Frame2->title(), "Выберите раздел, из которого копировать:");
        EXPECT_TRUE(w.Frame6->isHidden());
        EXPECT_EQ(w.bPrint->text(), "OK");
        w.Cm1->addItem("Декларация", 1);
        w.Cm1->addItem("Декларация3", 3);
        w.Cm1->setCurrentIndex(c.index);
        if (c.typed) w.Cm1->setEditText(c.typed);
        w.bPrint_Click();
        EXPECT_EQ(ВыбранныйЭлемент, c.expected) << (c.typed ? c.typed : "");
        EXPECT_EQ(РезультатДиалога, -1);
        EXPECT_EQ(ПараметрДиалога, 99);
    }
}

TEST_F(FrmInputTest, CancelLeavesEveryAnswerAsTheCallerSetIt) {
    ПараметрДиалога = 99;
    frmInput w;
    w.Cm1->addItem("Декларация", 1);
    w.Cm1->setCurrentIndex(0);
    dlg::script::modal([](QDialog& d) {
        static_cast<frmInput&>(d).bCancel_Click();
        return int(d.result());
    });
    // The queued answer clicks Cancel inside dlg::exec, so the run ends Rejected and
    // ВыбранныйЭлемент keeps the 0 set in SetUp.
    EXPECT_EQ(dlg::exec(w), QDialog::Rejected);
    EXPECT_EQ(РезультатДиалога, 0);
    EXPECT_EQ(ВыбранныйЭлемент, 0);
}

// Mode 1 titles the frame "Выберите участок:" and hides Frame6. With no current entry OK still
// sets -1 but keeps the caller's 7. With entry 0 it writes that entry's data, 11.
TEST_F(FrmInputTest, ModesOneAndFive) {
    ПараметрДиалога = 1;
    ВыбранныйЭлемент = 7;
    {
        frmInput w;
        EXPECT_EQ(w.Frame2->title(), "Выберите участок:");
        EXPECT_TRUE(w.Frame6->isHidden());
        w.Cm1->addItem("Участок 1", 11);
        w.Cm1->setCurrentIndex(-1);
        w.bPrint_Click(); // nothing selected: the caller's value stays
        EXPECT_EQ(ВыбранныйЭлемент, 7);
        EXPECT_EQ(РезультатДиалога, -1);
    }
    {
        frmInput w;
        w.Cm1->addItem("Участок 1", 11);
        w.Cm1->setCurrentIndex(0);
        w.bPrint_Click();
        EXPECT_EQ(ВыбранныйЭлемент, 11);
    }
    // Mode 5 lays out like mode 2, and OK replaces the mode value itself with the chosen data, 2
    // here.
    ПараметрДиалога = 5;
    РезультатДиалога = 3;
    frmInput w;
    EXPECT_EQ(РезультатДиалога, 0);
    EXPECT_FALSE(w.Frame6->isHidden());
    EXPECT_EQ(w.height(), ТвипыВПиксели(1790));
    w.Est->addItem("Характеристики2", 2);
    w.Est->setCurrentIndex(0);
    w.bPrint_Click();
    EXPECT_EQ(ПараметрДиалога, 2);
    EXPECT_EQ(ЗначениеВыбора, "2");
}

TEST_F(FrmInputTest, FindSearchesTheKindsOfApplication) {
    ПараметрДиалога = 2;
    frmInput w;
    w.Est->addItem("Заявление о постановке", 1);
    w.Est->addItem("Заявление об учете изменений", 2);
    w.Est->addItem("Найти...", 0);
    // Choosing the entry with data 0 opens a search window. It is titled "Найти: Вид заявления"
    // and opens with ЗначениеВыбора "dRequest_Type" and result 0.
    QString title;
    // The search window answers with a kind (code, blank, text).
    dlg::script::modal([&](QDialog& d) {
        title = d.windowTitle();
        EXPECT_EQ(ЗначениеВыбора, "dRequest_Type");
        EXPECT_EQ(РезультатДиалога, 0);
        // The answer holds a code, a blank, then the text with a trailing blank. The combo is then
        // expected to show the entry whose text matches, without that blank.
        ЗначениеВыбора = "558102 Заявление об учете изменений ";
        РезультатДиалога = -1;
        return int(QDialog::Accepted);
    });
    w.Est->setCurrentIndex(2);
    w.Est_Click();
    EXPECT_EQ(title, "Найти: Вид заявления");
    EXPECT_EQ(w.Est->currentText(), "Заявление об учете изменений");
    // Cancelling the choice afterwards is a Cancel all the same.
    w.bCancel_Click();
    EXPECT_EQ(РезультатДиалога, 0);

    frmInput again;
    again.Est->addItem("Найти...", 0);
    // A rejected search leaves the combo with no text. pending() at 0 shows the queued answer was
    // used, so the search window did open.
    dlg::script::modal([](QDialog&) { return int(QDialog::Rejected); });
    again.Est->setCurrentIndex(0);
    again.Est_Click();
    EXPECT_EQ(again.Est->currentText(), "");
    EXPECT_EQ(dlg::script::pending(), 0u);
}

} // namespace
