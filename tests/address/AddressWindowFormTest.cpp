// The address window as the main window's fields open it.
#include "ClassifierFixture.h"
#include "address/AddressCommands.h"
#include "address/frmAdres.h"
#include "definitions/AddressTypes.h"
#include "mainwindow/FieldsFixture.h"

namespace {

// Builds the main window's fields and puts the fixture classifier in a memory store, so the
// window's lookups find the codes the tests expect.
class AddressFromTheMainWindow : public FieldsFixture {
  protected:
    void SetUp() override {
        FieldsFixture::SetUp();
        ЗаполнитьТипыАдресныхЭлементов();
        заменитьХранилищеКлассификатора(std::make_unique<MemoryClassifierStore>(fixtureClassifier()));
    }
    // The store is reset before the base fixture is torn down, the reverse of SetUp.
    void TearDown() override {
        заменитьХранилищеКлассификатора(nullptr);
        FieldsFixture::TearDown();
    }
};

TEST_F(AddressFromTheMainWindow, AFieldPairOfVersion02IsWrittenOnceByTheWindow) {
    // A version 2 document stores the address as the apostrophe list.
    build(2, {"Характеристики"});
    set("ЧАдресXML", "7700000000000'''Москва г''''''''''''''");
    // The scripted lambda drives the window that КнопкаПоля opens and returns the window's result.
    dlg::script::modal([](QDialog& d) {
        auto& w = dynamic_cast<frmAdres&>(d);
        EXPECT_EQ(w.Com[0]->currentText(), "Москва г");
        EXPECT_FALSE(w.Name_Cons->isHidden()) << "opened by the main window";
        w.Com[6]->setEditText("Тверская ул");
        w.Command1_Click();
        return int(w.result());
    });
    form->КнопкаПоля(id("ЧАдресXML"));
    // OK writes the new list, the text field ХАдресЗд and the changed flag together.
    EXPECT_EQ(value("ЧАдресXML"), "7700000000000'''Москва г''''Тверская ул'''''''''");
    EXPECT_EQ(value("ХАдресЗд"), "Москва г, Тверская ул") << "no country check box before version 06";
    EXPECT_TRUE(ДокументИзменен);
}

TEST_F(AddressFromTheMainWindow, CancelLeavesTheFieldAlone) {
    // A version 3 field holds the Address XML, which the window reads back into its boxes.
    build(3, {"Характеристики"});
    set("ЧАдресXML", "<Address><Region>77!Москва г</Region></Address>");
    dlg::script::modal([](QDialog& d) {
        auto& w = dynamic_cast<frmAdres&>(d);
        EXPECT_EQ(w.Com[0]->currentText(), "Москва г");
        // Clearing the boxes and then cancelling must leave the stored XML unchanged and
        // РезультатДиалога at 0.
        w.clear_Click();
        w.Command2_Click();
        return int(w.result());
    });
    form->КнопкаПоля(id("ЧАдресXML"));
    EXPECT_EQ(value("ЧАдресXML"), "<Address><Region>77!Москва г</Region></Address>");
    EXPECT_EQ(РезультатДиалога, 0);
}

TEST_F(AddressFromTheMainWindow, LeavingALevelForAButtonValidatesItFirst) {
    build(3, {"Характеристики"});
    dlg::script::modal([](QDialog& d) {
        // The window is shown and made active, so leaving the region box by a real click runs its
        // check before OK.
        auto& w = dynamic_cast<frmAdres&>(d);
        w.show();
        QApplication::setActiveWindow(&w);
        w.Com[0]->setFocus();
        w.Com[0]->setEditText("Москва г");
        QTest::mouseClick(w.Command1, Qt::LeftButton);
        return int(w.result());
    });
    form->КнопкаПоля(id("ЧАдресXML"));
    // The codes and the index come from the fixture classifier once the region has been checked.
    EXPECT_EQ(value("ЧАдресXML"),
              "<Address><OKATO>45000000000</OKATO><KLADR>7700000000000</KLADR><PostalCode>101000"
              "</PostalCode><Region>77!Москва г</Region></Address>");
}

TEST_F(AddressFromTheMainWindow, AnotherWindowOfTheProgramClosesIt) {
    build(3, {"Характеристики"});
    // Activating the main window while the address window is active rejects and hides the address
    // window.
    dlg::script::modal([this](QDialog& d) {
        auto& w = dynamic_cast<frmAdres&>(d);
        w.show();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_TRUE(w.isHidden());
        return int(w.result());
    });
    // Preset so that the check shows КнопкаПоля resets the result to 0.
    РезультатДиалога = 5;
    form->КнопкаПоля(id("ЧАдресXML"));
    EXPECT_EQ(РезультатДиалога, 0);
}

} // namespace
