// "Импорт сведений": what the pickers show, the palette and width inputs, and
// what OK, Отмена and the close box leave in the import styles.
#include "import/extracts/frmXMLDial.h"
#include "core/UserPaths.h"
#include "import/coordinates/ImportParameters.h"
#include "import/extracts/ImportState.h"
#include "import/extracts/StyleDialog.h"
#include "platform/Dialogs.h"
#include "platform/ImageCombo.h"

#include <QColorDialog>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class StyleDialog : public ::testing::Test {
  protected:
    // The shared styles and line width are saved here and restored in TearDown, because the dialog
    // writes to them. The width starts at "0,5".
    void SetUp() override {
        saved = СтилиИмпорта;
        savedWidth = sTxtLineW;
        СтилиИмпорта = НастройкиСтилейИмпорта{};
        sTxtLineW = "0,5";
        ЗапускИмпорта = СостояниеИмпорта{};
        dlg::script::clear();
    }
    void TearDown() override {
        EXPECT_EQ(dlg::script::pending(), 0u);
        СтилиИмпорта = saved;
        sTxtLineW = savedWidth;
        dlg::script::clear();
    }
    // The pickers are, in order, the point sign, the point colour, the line type and the line
    // colour.
    static QStringList texts(const frmXMLDial& w) {
        QStringList out;
        for (ImageCombo* c : w.ICm1)
            out << c->Text();
        return out;
    }
    static void choose(frmXMLDial& w, int index, int item) {
        w.ICm1[size_t(index)]->setCurrentIndex(item);
        // The click handler is called after the index change, as it would be for a user's pick.
        w.ICm1_Click(index);
    }
    // The last item opens the palette or the width input, depending on the picker.
    static void chooseLast(frmXMLDial& w, int index) { choose(w, index, w.ICm1[size_t(index)]->count() - 1); }
    НастройкиСтилейИмпорта saved;
    QString savedWidth;
};

TEST_F(StyleDialog, ShowsTheStylesAndOkStoresThePickersTexts) {
    dlg::script::modal([](QDialog& d) {
        auto& w = dynamic_cast<frmXMLDial&>(d);
        EXPECT_EQ(w.windowTitle(), "Импорт сведений");
        EXPECT_EQ(texts(w), QStringList({"окружн.", "черный", "сплошная", "черный"}));
        // ComboItemText counts from 1, so item 8 of the 8 colours is the palette entry.
        // setCurrentIndex counts from 0.
        EXPECT_EQ(w.ICm1[0]->count(), 19);
        EXPECT_EQ(w.ICm1[1]->count(), 8);
        EXPECT_EQ(w.ICm1[2]->count(), 12);
        EXPECT_EQ(w.ICm1[3]->ComboItemText(8), "палитра...");
        choose(w, 0, 9); // "точка"
        choose(w, 3, 1); // "красный"
        // The last sign item is a value like any other.
        EXPECT_EQ(w.ICm1[0]->ComboItemText(19), "радиус...");
        w.OKButton->click();
        return w.result();
    });
    // OK makes ПоказатьСтилиИмпорта return true and sets ТипыИзДиалога.
    EXPECT_TRUE(ПоказатьСтилиИмпорта());
    EXPECT_TRUE(ЗапускИмпорта.ТипыИзДиалога);
    EXPECT_EQ(СтилиИмпорта.ЗнакТочки, "точка");
    EXPECT_EQ(СтилиИмпорта.ЦветТочки, "черный");
    EXPECT_EQ(СтилиИмпорта.ТипЛинии, "сплошная");
    EXPECT_EQ(СтилиИмпорта.ЦветЛинии, "красный");
}

// Both cancel routes return false, clear ТипыИзДиалога and leave the sign at its earlier value.
TEST_F(StyleDialog, CancelAndCloseBoxKeepTheStyles) {
    for (bool closeBox : {false, true}) {
        СтилиИмпорта.ЗнакТочки = "станция";
        ЗапускИмпорта.ТипыИзДиалога = true;
        dlg::script::modal([closeBox](QDialog& d) {
            auto& w = dynamic_cast<frmXMLDial&>(d);
            choose(w, 0, 1);
            if (closeBox)
                w.reject();
            else
                w.CancelButton->click();
            return w.result();
        });
        EXPECT_FALSE(ПоказатьСтилиИмпорта());
        EXPECT_FALSE(ЗапускИмпорта.ТипыИзДиалога);
        EXPECT_EQ(СтилиИмпорта.ЗнакТочки, "станция");
    }
}

// A colour value, a typed width or any other stored word is shown as it is,
// so that OK keeps it; an empty text shows item 1.
TEST_F(StyleDialog, StoredTextsThatAreNoItemStay) {
    // The aggregate order is given in the trailing comment. The empty sign text shows item 1,
    // "нет", while the width "0,8" is shown as the line-type text with index 0 selected.
    СтилиИмпорта = {"0,8", "255", "", "16711680"}; // line type, line colour, sign, point colour
    frmXMLDial w;
    EXPECT_EQ(texts(w), QStringList({"нет", "16711680", "0,8", "255"}));
    EXPECT_EQ(w.ICm1[2]->currentIndex(), 0);
    w.OKButton_Click();
    EXPECT_EQ(СтилиИмпорта.ТипЛинии, "0,8");
    EXPECT_EQ(СтилиИмпорта.ЦветЛинии, "255");
    EXPECT_EQ(СтилиИмпорта.ЗнакТочки, "нет");
    EXPECT_EQ(СтилиИмпорта.ЦветТочки, "16711680");
}

TEST_F(StyleDialog, PaletteGivesTheColourValueAndACancelRestores) {
    frmXMLDial w;
    choose(w, 1, 2); // "голубой"
    // A rejected palette puts back the previously chosen "голубой" at index 2.
    dlg::script::modal([](QDialog&) { return int(QDialog::Rejected); });
    chooseLast(w, 1);
    EXPECT_EQ(w.ICm1[1]->Text(), "голубой");
    EXPECT_EQ(w.ICm1[1]->currentIndex(), 2);
    dlg::script::modal([](QDialog& d) {
        // An accepted colour is shown as its number text, here "255".
        dynamic_cast<QColorDialog&>(d).setCurrentColor(QColor(255, 0, 0));
        return int(QDialog::Accepted);
    });
    chooseLast(w, 3);
    EXPECT_EQ(w.ICm1[3]->Text(), "255");
    // A cancel after a chosen value brings that value back.
    dlg::script::modal([](QDialog&) { return int(QDialog::Rejected); });
    chooseLast(w, 3);
    EXPECT_EQ(w.ICm1[3]->Text(), "255");
    w.OKButton_Click();
    EXPECT_EQ(СтилиИмпорта.ЦветТочки, "голубой");
    EXPECT_EQ(СтилиИмпорта.ЦветЛинии, "255");
}

TEST_F(StyleDialog, LineWidthAnswers) {
    struct Case {
        std::optional<QString> answer;
        QString text, width;
    };
    // The typed answer is stored exactly as typed, spaces included. A blank answer keeps
    // "другая..." on show but still stores the blank, and a cancelled input keeps the width.
    const Case cases[] = {
        {QString("0,5 "), "0,5 ", "0,5 "},
        {QString("  "), "другая...", "  "},
        {std::nullopt, "другая...", "0,3"}, // a cancelled input keeps the width
    };
    for (const Case& c : cases) {
        sTxtLineW = "0,3";
        frmXMLDial w;
        // The input answer is scripted before the pick, because choosing the last item opens the
        // prompt. The prompt's default text is the current width.
        dlg::script::input(c.answer);
        chooseLast(w, 2);
        EXPECT_EQ(w.ICm1[2]->Text(), c.text);
        EXPECT_EQ(sTxtLineW, c.width);
        const dlg::Asked asked = dlg::script::asked().back();
        EXPECT_EQ(asked.text, "Введите толщину линии в миллиметрах:");
        EXPECT_EQ(asked.defaultText, "0,3");
    }
}

} // namespace
