// "Параметры вставки" driven offscreen over a main window: what it shows on
// opening, what OK and Cancel store, the drawing sections' empty-row box.
#include "import/coordinates/frmImKoor.h"
#include "core/DialogState.h"
#include "import/coordinates/ImportParameters.h"
#include "import/coordinates/InsertDialog.h"
#include "mainwindow/GridFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Each test starts from an empty import record, then the loader's defaults, and with no stored
// "vil" setting, so the dialog's first opening depends only on what the test writes into the
// record.
class InsertDialog : public GridFixture {
  protected:
    void SetUp() override {
        GridFixture::SetUp();
        // Clearing before loading means any field the loader does not set starts value-initialised
        // and not left over from an earlier test.
        ИмпортКоординат = {};
        НачальныеЗначенияИмпорта();
        settings::remove("User", "vil");
    }
    // A reference into the global record, so values the dialog stores on OK can be read straight
    // from here.
    ПараметрыВставки& p = ИмпортКоординат.ПараметрыВставки;
};

TEST_F(InsertDialog, OpensFromTheRecordAndOkStoresTheChoice) {
    // With these record values the dialog is expected to open with Check1[3] and Option1[2] ticked
    // and Check3 clear.
    p.ПоменятьXY = true;
    p.Нумерация = 2;
    p.СТекущейСтроки = true;
    p.ПропускатьВершины = false;
    // Showing the location section and adding a copy creates the МЗТочкиС grid that the number box
    // reads from.
    showSection("Местоположение");
    form->ДобавитьРаздел(QString(), false);
    FlexGrid* g = grid("МЗТочкиС");
    ASSERT_TRUE(g);
    // With "н7" in the first row, the number box is expected to open at 8, in both rounds.
    g->setTextMatrix(1, НомерГрафы("МЗТочкиС", "МНомерТочкиС"), "н7");
    // The second round opens after the first round's OK has stored "vil" as "1", so Check2 starts
    // ticked only then; the prefix and number still open from the table and not from what round
    // one stored.
    for (int round = 0; round < 2; ++round) {
        dlg::script::modal([&](QDialog& d) {
            auto& w = dynamic_cast<frmImKoor&>(d);
            // While the window is open the shared result stays 0 (Cancel); only OK sets it to -1.
            EXPECT_EQ(РезультатДиалога, 0);
            EXPECT_TRUE(w.Check1[3]->isChecked());
            EXPECT_FALSE(w.Check3->isChecked());
            EXPECT_TRUE(w.Option1[2]->isChecked());
            EXPECT_TRUE(w.Option2[1]->isChecked());
            EXPECT_TRUE(w.Option4[0]->isChecked()); // the prefix always opens at "не подставлять"
            EXPECT_EQ(w.Text1->text(), "8");
            EXPECT_TRUE(w.Check1[2]->isEnabled());
            EXPECT_TRUE(w.Check1[2]->isChecked());
            EXPECT_TRUE(w.Frame5->isHidden());
            EXPECT_EQ(w.Check2->isChecked(), round == 1);
            w.Option4[2]->setChecked(true);
            w.Check2->setChecked(true);
            // Typed "3.5" is expected to be stored as start number 4.
            w.Text1->setText("3.5");
            w.OKButton_Click();
            return int(d.result());
        });
        EXPECT_TRUE(ПоказатьПараметрыВставки(*form));
        EXPECT_EQ(РезультатДиалога, -1);
        EXPECT_EQ(p.ПрефиксН, 2);
        EXPECT_EQ(p.НачальныйНомер, 4);
        EXPECT_TRUE(p.ОдинНомер);
        // Fields the script does not touch keep the values written before the dialog opened.
        EXPECT_TRUE(p.ПоменятьXY);
        EXPECT_EQ(p.Нумерация, 2);
        EXPECT_EQ(settings::get("User", "vil"), "1");
    }
}

TEST_F(InsertDialog, CancelAndTheCloseBoxKeepTheRecordAndTheSetting) {
    // A stored "0" makes any write of "1" by Cancel or the close box visible.
    settings::save("User", "vil", "0");
    const ПараметрыВставки before = p;
    for (bool closeBox : {false, true}) {
        dlg::script::modal([&](QDialog& d) {
            auto& w = dynamic_cast<frmImKoor&>(d);
            // Changes that Cancel and the close box must both discard.
            w.Check2->setChecked(true);
            w.Check1[0]->setChecked(false);
            w.Option1[0]->setChecked(true);
            if (closeBox)
                w.close();
            else
                w.CancelButton_Click();
            return int(d.result());
        });
        // Both ways out return false and leave the shared result at 0.
        EXPECT_FALSE(ПоказатьПараметрыВставки(*form));
        EXPECT_EQ(РезультатДиалога, 0);
        EXPECT_EQ(settings::get("User", "vil"), "0");
        EXPECT_TRUE(p.СевероЗапад);
        EXPECT_EQ(p.Нумерация, before.Нумерация);
        EXPECT_EQ(p.ПрефиксН, 0); // what loading set
        EXPECT_EQ(p.НачальныйНомер, 1);
    }
}

// In a drawing section the empty-row box is disabled and unticked, so OK stores ПустаяСтрока as
// false and leaves Уточняемые false.
TEST_F(InsertDialog, DrawingSectionsOfferNoEmptyRow) {
    showSection("Чертеж");
    form->ДобавитьРаздел(QString(), false);
    dlg::script::modal([&](QDialog& d) {
        auto& w = dynamic_cast<frmImKoor&>(d);
        EXPECT_FALSE(w.Check1[2]->isEnabled());
        EXPECT_FALSE(w.Check1[2]->isChecked());
        w.OKButton_Click();
        return int(d.result());
    });
    EXPECT_TRUE(ПоказатьПараметрыВставки(*form));
    EXPECT_FALSE(p.ПустаяСтрока);
    EXPECT_FALSE(p.Уточняемые);
}

} // namespace
