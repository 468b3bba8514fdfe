// The coordinate copy and raster copy windows over a main window: what they
// list, the look pickers, and what OK and Cancel leave behind.
#include "core/DialogState.h"
#include "import/coordinates/ImportParameters.h"
#include "import/coordinates/frmImDial.h"
#include "import/coordinates/frmImPic.h"
#include "mainwindow/GridFixture.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>

namespace {

// Fixture for both windows. SetUp and TearDown save, reset and restore the global kept choices and
// styles, so one test's OK never leaks into the next.
class CopyDialogs : public GridFixture {
  protected:
    void SetUp() override {
        GridFixture::SetUp();
        showSection("Чертеж");
        form->ДобавитьРаздел(QString(), false);
        // The copy source lists this points table; the test asserts it must exist before any
        // window is built.
        FlexGrid* g = grid("ЧУТочки");
        ASSERT_TRUE(g);
        g->setTextMatrix(1, 2, "1");
        // Copies of the two style sets, restored in TearDown because OK writes straight into the
        // globals.
        savedStyles = СтилиИмпорта;
        savedNew = СтилиНовыхТочек;
        ИсточникРаздел.clear();
        ИсточникЭкземпляр = 1;
        ТипыИзИсходнойТаблицы = false;
        ТипыНовыхИзИсходнойТаблицы = false;
        // The kept choices start from a known state here: no kept section, copy 1, no types from
        // the source table, every copy of the section.
        ВсеЭкземплярыРаздела = true;
    }
    void TearDown() override {
        СтилиИмпорта = savedStyles;
        СтилиНовыхТочек = savedNew;
        ИсточникРаздел.clear();
        ИсточникЭкземпляр = 1;
        // RasterChoice fills these raster tables and the insert mode, so they are emptied even
        // when a test stops early.
        РастрыРазделов.reset();
        ОчиститьРастрыИсточникаДляТеста();
        РежимВставкиРастра = false;
        GridFixture::TearDown();
    }
    static void ОчиститьРастрыИсточникаДляТеста() {
        РастрыИсточника.reset();
        ЭкземплярДобавленИсточника.reset();
        // Every per-section copy count goes back to zero.
        ЧислоЭкземпляровИсточника.fill(0);
    }
    НастройкиСтилейИмпорта savedStyles, savedNew;
};

TEST_F(CopyDialogs, NewPointsGroupDefaultsAndTheKeptChoice) {
    СтилиНовыхТочек.ЗнакТочки = "квадрат 2 мм";
    ТипыНовыхИзИсходнойТаблицы = false;
    frmImDial w(*form, true, form.get());
    ASSERT_TRUE(w.Загрузить());
    EXPECT_FALSE(w.Frame3->isHidden());
    EXPECT_EQ(w.ICm1[4]->Text(), "квадрат 2 мм");
    EXPECT_TRUE(w.AllEx->isChecked());
    // With this box ticked, OK is expected to store ТипыНовыхИзИсходнойТаблицы as true, together
    // with the locked colour "красный".
    w.Ch1[1]->click();
    EXPECT_EQ(w.ICm1[4]->Text(), "окружн. зал.");
    EXPECT_EQ(w.ICm1[7]->Text(), "красный");
    EXPECT_FALSE(w.ICm1[7]->isEnabled());
    EXPECT_TRUE(w.ICm1[3]->isEnabled());
    // Points are copied from one table at a time: no entry names every section.
    EXPECT_EQ(w.Cm1->findText("Все разделы"), -1);
    w.OKButton_Click();
    EXPECT_EQ(РезультатДиалога, -1);
    EXPECT_EQ(ИсточникРаздел, "ЧУТочки");
    EXPECT_EQ(СтилиНовыхТочек.ЦветЛинии, "красный");
    EXPECT_TRUE(ТипыНовыхИзИсходнойТаблицы);
    EXPECT_TRUE(ВсеЭкземплярыРаздела);
}

TEST_F(CopyDialogs, PaletteAndThickness) {
    frmImDial w(*form, true, form.get());
    ASSERT_TRUE(w.Загрузить());
    ImageCombo* colour = w.ICm1[1];
    const QString before = colour->Text();
    // Cancelled: the picker shows its previous colour again.
    dlg::script::modal([](QDialog&) { return int(QDialog::Rejected); });
    // Choosing the last entry of a picker is what opens its colour dialog or width prompt.
    colour->setCurrentIndex(colour->count() - 1);
    w.ICm1_Click(1);
    EXPECT_EQ(colour->Text(), before);
    // Pure red is stored as the screen value 0x00BBGGRR.
    dlg::script::modal([](QDialog& d) {
        dynamic_cast<QColorDialog&>(d).setCurrentColor(QColor(255, 0, 0));
        return int(QDialog::Accepted);
    });
    colour->setCurrentIndex(colour->count() - 1);
    w.ICm1_Click(1);
    // A colour of (255, 0, 0) gives 0x00BBGGRR = 0·65536 + 0·256 + 255 = 255.
    EXPECT_EQ(colour->Text(), "255");

    ImageCombo* line = w.ICm1[2];
    // The remembered width keeps the text exactly as typed, decimal comma or blanks included. Only
    // a blank answer leaves the picker on "другая...".
    for (const char* typed : {"0,8", "  "}) {
        dlg::script::input(QString(typed));
        line->setCurrentIndex(line->count() - 1);
        w.ICm1_Click(2);
        EXPECT_EQ(sTxtLineW, typed);
        EXPECT_EQ(line->Text(), *typed == ' ' ? "другая..." : typed);
    }
    // asked() records each prompt shown, so back() is the width prompt of the last loop pass.
    EXPECT_EQ(dlg::script::asked().back().text, "Введите толщину линии в миллиметрах:");
    // A cancelled width input keeps the remembered width.
    sTxtLineW = "0,8";
    // No answer stands for a cancelled input box.
    dlg::script::input(std::nullopt);
    line->setCurrentIndex(line->count() - 1);
    w.ICm1_Click(2);
    EXPECT_EQ(sTxtLineW, "0,8");
    w.OKButton_Click();
    EXPECT_EQ(СтилиИмпорта.ЦветТочки, "255");
}

TEST_F(CopyDialogs, WithoutDrawingStylesOrATypedTextNothingIsKept) {
    СтилиИмпорта.ЗнакТочки = "точка";
    СтилиНовыхТочек.ЗнакТочки = "станция";
    ТипыИзИсходнойТаблицы = true;
    ТипыНовыхИзИсходнойТаблицы = true;
    {
        frmImDial w(*form, false, form.get());
        ASSERT_TRUE(w.Загрузить());
        EXPECT_TRUE(w.Frame2->isHidden());
        EXPECT_TRUE(w.Frame3->isHidden());
        w.OKButton_Click();
    }
    EXPECT_EQ(РезультатДиалога, -1);
    EXPECT_EQ(ИсточникРаздел, "ЧУТочки");
    EXPECT_EQ(СтилиИмпорта.ЗнакТочки, "точка");
    EXPECT_EQ(СтилиНовыхТочек.ЗнакТочки, "станция");
    EXPECT_TRUE(ТипыИзИсходнойТаблицы);
    EXPECT_TRUE(ТипыНовыхИзИсходнойТаблицы);

    // A choice kept from an older run ("-4", every section) selects the first table.
    ИсточникРаздел = "-4";
    // In the first table's name, "(9)" names a copy that isn't listed. OK then refuses and keeps
    // the old "-4".
    frmImDial w(*form, true, form.get());
    ASSERT_TRUE(w.Загрузить());
    EXPECT_EQ(w.Cm1->currentText(), "Чертеж контура");
    w.Cm1->setEditText("Чертеж контура (9)");
    w.OKButton_Click();
    EXPECT_EQ(РезультатДиалога, 0);
    EXPECT_EQ(ИсточникРаздел, "-4");
    EXPECT_TRUE(ТипыИзИсходнойТаблицы);
}

class RasterChoice : public CopyDialogs {
  protected:
    void SetUp() override {
        CopyDialogs::SetUp();
        // c is the drawing section's number, used as the column of every copy table below.
        c = НомерРаздела("Чертеж");
        dir = testsupport::freshDir("rasters");
        // One red and one blue 4×4 file, so the preview's corner pixel shows which file was
        // loaded.
        QImage red(4, 4, QImage::Format_RGB32), blue(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        blue.fill(Qt::blue);
        ASSERT_TRUE(red.save(dir + "/a.png"));
        ASSERT_TRUE(blue.save(dir + "/b.png"));
        // This drops answers and prompts left from the base SetUp, so asked() later sees only this
        // test.
        dlg::script::clear();
    }
    // Names a file for one copy of section c and marks that copy registered. Only registered
    // copies are listed.
    void raster(ТаблицаЭкземпляров<РастрРаздела>& t, int copy, const QString& file) {
        t(copy, c).ИмяФайла = file;
        t(copy, c).Зарегистрирован = true;
    }
    int c = 0;
    QString dir;
};

TEST_F(RasterChoice, ListsRegisteredCopiesAndPreviews) {
    ЧислоЭкземпляров[size_t(c)] = 3;
    // Three copies exist. Copy 1 is registered, copy 2 only has a name, and copy 3 points to a
    // missing file. So the list holds copies 1 and 3: two entries, with the suffix " (3)" on the
    // second.
    ЭкземплярДобавлен(2, c) = true;
    ЭкземплярДобавлен(3, c) = true;
    raster(РастрыРазделов, 1, dir + "/a.png");
    РастрыРазделов(2, c).ИмяФайла = dir + "/b.png"; // named but not registered
    raster(РастрыРазделов, 3, dir + "/удален.png");
    frmImPic w(form.get());
    ASSERT_TRUE(w.Загрузить());
    ASSERT_EQ(w.Cm1->count(), 2);
    EXPECT_EQ(w.Cm1->itemText(0), "Чертеж");
    EXPECT_EQ(w.Cm1->itemText(1), "Чертеж (3)");
    const QImage first = w.Pic1->pixmap().toImage();
    EXPECT_EQ(first.pixelColor(0, 0), QColor(Qt::red));
    w.Cm1->setCurrentIndex(1);
    w.Cm1_Click(); // the picture is gone: the preview stays
    EXPECT_EQ(w.Pic1->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
    w.OKButton_Click();
    EXPECT_EQ(РезультатДиалога, -1);
    // The section is kept as its number in text, and the copy number comes from the entry.
    EXPECT_EQ(ИсточникРаздел, QString::number(c));
    EXPECT_EQ(ИсточникЭкземпляр, 3);
    // A missing file at copy 3 raises no prompt.
    EXPECT_TRUE(dlg::script::asked().empty());

    frmImPic typed(form.get());
    ASSERT_TRUE(typed.Загрузить());
    typed.Cm1->setEditText("Чертеж (7)");
    typed.OKButton_Click();
    EXPECT_EQ(РезультатДиалога, 0);
}

TEST_F(RasterChoice, TheOtherFileAndTheWarnings) {
    // No registered raster: the warning, and the caller gets Cancel.
    EXPECT_FALSE(ПоказатьВыборРастра(*form));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(
        messages()[0],
        "В данном плане нет зарегистрированных растров, которые можно было бы скопировать в этот раздел.");

    dlg::script::clear();
    // Insert mode reads the source tables (РастрыИсточника) instead of РастрыРазделов.
    РежимВставкиРастра = true;
    ЧислоЭкземпляровИсточника[size_t(c)] = 1;
    ЭкземплярДобавленИсточника(1, c) = true;
    // The copy is registered but names no file, so loading warns and the warning is answered Ok.
    raster(РастрыИсточника, 1, "");
    dlg::script::answer(dlg::Answer::Ok); // the warning of the first entry, shown while loading
    // The modal script presses OK inside the shown window and returns its result. A true return
    // therefore means OK was accepted.
    dlg::script::modal([](QDialog& d) {
        auto& w = dynamic_cast<frmImPic&>(d);
        w.OKButton_Click();
        return int(d.result());
    });
    EXPECT_TRUE(ПоказатьВыборРастра(*form));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "В этом разделе не указано имя файла растра.");
    EXPECT_EQ(ИсточникЭкземпляр, 1);
}

} // namespace
