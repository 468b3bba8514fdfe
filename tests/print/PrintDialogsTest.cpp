// The print selection and the join selection, driven offscreen over section
// tables set up by hand (version 06: "Содержание" shows as "Настройки").
#include "core/DialogState.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/FormFixture.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "print/PrintCommands.h"
#include "print/frmJoinDial.h"
#include "print/frmUrDial.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Drives frmUrDial and frmJoinDial directly, without a main window. SetUp loads the descriptions
// once, sets version 6, fills the section table and empties the four global tables the dialogs
// read and write. Each test seeds copies with add(), marks or files, builds a dialog, calls
// Form_Load, clicks or ticks its widgets, and then reads back РезультатДиалога and the global
// tables; captions() and ticks() report the Ch1 checkboxes in list order.
class PrintDialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        загрузитьОписанияОдинРаз();
        ВерсияДокумента = 6;
        ЗаполнитьРазделы();
        reset();
        drawing = НомерРаздела("Чертеж");
        dlg::script::clear();
    }
    void TearDown() override {
        reset();
        dlg::script::clear();
    }
    // Clears copy counts, added flags, print marks and join choices; it is called in both SetUp
    // and TearDown because these tables are globals shared by every test.
    static void reset() {
        ЧислоЭкземпляров.fill(0);
        ЭкземплярДобавлен.reset();
        ПечататьЭкземпляр.reset();
        ВыборСоединения.reset();
    }
    // Sets one section's copy count and the added flag of copies 1 to copies; copies above the
    // count keep their flags. For example, add("Чертеж", 4) followed by ЭкземплярДобавлен(4, ...)
    // = false leaves four copies with the fourth not added.
    static void add(const char* key, int copies, bool added = true) {
        const int s = НомерРаздела(key);
        ЧислоЭкземпляров[size_t(s)] = copies;
        for (int c = 1; c <= copies; ++c)
            ЭкземплярДобавлен(c, s) = added;
    }
    // With visibleOnly, hidden checkboxes are skipped.
    static QStringList captions(const CheckPagesDialog& d, bool visibleOnly = false) {
        QStringList r;
        for (QCheckBox* c : d.Ch1)
            if (!visibleOnly || !c->isHidden()) r << c->text();
        return r;
    }
    static std::vector<bool> ticks(const CheckPagesDialog& d) {
        std::vector<bool> r;
        for (QCheckBox* c : d.Ch1)
            r.push_back(c->isChecked());
        return r;
    }
    int drawing = 0;
};

TEST_F(PrintDialogs, SectionModeListsAddedPrintableCopiesAndWritesMarksOnOk) {
    add("Титульный", 1);
    add("Содержание", 1);
    add("Чертеж", 4);
    ЭкземплярДобавлен(4, drawing) = false; // not added: no entry, mark kept
    ПечататьЭкземпляр(4, drawing) = true;
    ПечататьЭкземпляр(1, НомерРаздела("Содержание")) = true;
    ПечататьЭкземпляр(2, drawing) = true;

    // The same ticks are changed twice, once followed by the close box and once by OK; closing
    // leaves the marks as they were, so the second pass starts from the same ticks.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        frmUrDial d;
        d.Form_Load();
        EXPECT_EQ(d.windowTitle(), "Печатная форма");
        EXPECT_EQ(d.Frame1->title(), "Выберите разделы для печати");
        EXPECT_TRUE(d.Check1->isHidden());
        // Only added copies of printable sections are listed, so "Содержание" and the not-added
        // copy 4 are absent; copy 2 is ticked from its mark.
        EXPECT_EQ(captions(d), QStringList({"Титульный", "Чертеж", "Чертеж (2)", "Чертеж (3)"}));
        EXPECT_EQ(ticks(d), std::vector<bool>({false, false, true, false}));
        // "Содержание" loses its mark as soon as the dialog opens, also after Cancel.
        EXPECT_FALSE(ПечататьЭкземпляр.at(1, НомерРаздела("Содержание")));
        // Ch1[3] is copy 3 and Ch1[2] is copy 2 of the drawing.
        d.Ch1[3]->setChecked(true);
        d.Ch1[2]->setChecked(false);
        if (ok)
            d.OKButton_Click();
        else
            d.close(); // the close box
        // OK gives -1 and writes the ticks into ПечататьЭкземпляр, while closing gives 0 and
        // writes nothing; copy 4 keeps its mark either way because the dialog never listed it.
        EXPECT_EQ(РезультатДиалога, ok ? -1 : 0);
        EXPECT_EQ(ПечататьЭкземпляр.at(2, drawing), !ok);
        EXPECT_EQ(ПечататьЭкземпляр.at(3, drawing), ok);
        EXPECT_TRUE(ПечататьЭкземпляр.at(4, drawing));
    }

    // "--" then OK: every listed copy unmarked, yet the answer is OK; "+" ticks all.
    frmUrDial d;
    d.Form_Load();
    // Отметить[0] is the "--" button and Отметить[1] is the "+" one.
    d.Отметить[0]->click();
    EXPECT_EQ(ticks(d), std::vector<bool>(4, false));
    d.OKButton->click();
    EXPECT_EQ(РезультатДиалога, -1);
    // The fillers print every marked copy: only the one the dialog did not list is left.
    EXPECT_EQ(КопииКПечати(), std::vector<КопияПечати>({{drawing, 4}}));
    EXPECT_TRUE(ПечататьЭкземпляр.at(4, drawing));
    frmUrDial again;
    again.Form_Load();
    again.Отметить[1]->click();
    EXPECT_EQ(ticks(again), std::vector<bool>(4, true));
    EXPECT_EQ(again.Отметить[1]->toolTip(), "Отметить все");
}

TEST_F(PrintDialogs, WidthsAndPagingByNumberOfEntries) {
    // afterNext and shownAfterNext describe the page after one ">" click. Up to 30 entries fit on
    // one page and ">" does not move; with 31 entries the page moves by one column of 15, so
    // entries 16 to 31 (16 of them) are shown.
    struct Case {
        int entries;
        bool wide;
        int afterNext; // first entry shown after ">" (from 1)
        int shownAfterNext;
    };
    for (const Case& k : {Case{14, false, 1, 14}, Case{15, true, 1, 15}, Case{16, true, 1, 16},
                          Case{30, true, 1, 30}, Case{31, true, 16, 16}}) {
        SCOPED_TRACE(k.entries);
        reset();
        add("Чертеж", k.entries);
        frmUrDial d;
        d.Form_Load();
        // 14 entries keep the narrow width; 15 or more switch to the wide one.
        EXPECT_EQ(d.width(), ТвипыВПиксели(k.wide ? 5640 : 4050));
        EXPECT_EQ(d.Frame1->width(), ТвипыВПиксели(k.wide ? 5310 : 3735));
        // Cmd1[1] is ">" and Cmd1[0] is "<"; ">" lines up with the frame's right edge.
        EXPECT_EQ(d.Cmd1[1]->geometry().right(), d.Frame1->geometry().right());
        // At most 30 checkboxes are visible on one page.
        EXPECT_EQ(int(d.видимыеОтметки().size()), std::min(k.entries, 30));
        d.Cmd1[1]->click();
        EXPECT_EQ(d.видимыеОтметки().front() + 1, k.afterNext);
        EXPECT_EQ(int(d.видимыеОтметки().size()), k.shownAfterNext);
        d.Cmd1[1]->click(); // never further than the last column
        EXPECT_EQ(d.видимыеОтметки().front() + 1, k.afterNext);
        d.Cmd1[0]->click();
        d.Cmd1[0]->click(); // never below the first page
        EXPECT_EQ(d.страница(), 0);
        EXPECT_EQ(int(d.видимыеОтметки().size()), std::min(k.entries, 30));
        if (k.entries >= 16) { // the 16th entry heads the second column
            EXPECT_EQ(d.Ch1[15]->x(), ТвипыВПиксели(2880));
            EXPECT_EQ(d.Ch1[15]->y(), ТвипыВПиксели(240));
        }
    }
}

TEST_F(PrintDialogs, SheetModeGivesTheSheetsAndRemembersEmptySheets) {
    // The stored "1" is what makes Check1 start ticked.
    settings::save("User", "isPust", "1");
    frmUrDial d;
    // selectGraph -1, together with razd and iKolGr, switches the dialog from copies to the sheets
    // of one section, here three of them, all ticked at first.
    d.selectGraph = -1;
    d.razd = "Чертеж";
    d.iKolGr = 3;
    d.Form_Load();
    EXPECT_EQ(d.Frame1->title(), "Выберите листы чертежа для печати:");
    EXPECT_EQ(captions(d), QStringList({"Чертеж [1]", "Чертеж [2]", "Чертеж [3]"}));
    EXPECT_EQ(ticks(d), std::vector<bool>(3, true));
    EXPECT_FALSE(d.Check1->isHidden());
    EXPECT_TRUE(d.Check1->isChecked());
    // "--" now stands left of "+", the buttons under the check box.
    EXPECT_LT(d.Отметить[0]->x(), d.Отметить[1]->x());
    EXPECT_GT(d.OKButton->y(), d.Check1->geometry().bottom());
    EXPECT_EQ(d.height(), ТвипыВПиксели(6915 + 315 + 50));
    // Unticking sheet 2 and Check1 and then pressing OK writes ЛистыКПечати sheet by sheet, clears
    // ПечататьПустыеЛисты and stores the setting "0".
    d.Ch1[1]->setChecked(false);
    d.Check1->setChecked(false);
    d.OKButton_Click();
    EXPECT_EQ(РезультатДиалога, -1);
    EXPECT_EQ(ЛистыКПечати, std::vector<bool>({true, false, true}));
    EXPECT_FALSE(ПечататьПустыеЛисты);
    EXPECT_EQ(settings::get("User", "isPust"), "0");
}

class JoinDialog : public PrintDialogs {
  protected:
    void SetUp() override {
        PrintDialogs::SetUp();
        // A fresh folder for each test, so files touched by one test are never listed in another.
        dir = testsupport::freshDir("печать");
    }
    // Writes a one-byte file; only its name and presence matter to the dialog.
    void touch(const QString& name) { testsupport::writeBytes(dir + "/" + name, "x"); }
    QString dir;
};

TEST_F(JoinDialog, ListsTheNewestFileOfEachPrintedCopy) {
    add("Титульный", 1);
    add("Исходные", 1);
    add("Чертеж", 2);
    // План gets one copy that is not added; its file is still listed, but its entry starts
    // unticked.
    add("План", 1, false);
    add("Декларация", 1);
    add("Акт", 1);
    add("Содержание", 1);
    // For copy 1 of the drawing three names match, and only "План Чертеж (3).odt", touched last,
    // is listed; "План Чертеж 2.odt" is copy 2. "Акт", "Настройки" and the .doc file are not
    // listed.
    for (const char* name :
         {"План Чертеж.odt", "План Чертеж (1).odt", "План Чертеж (3).odt", "План Чертеж 2.odt",
          "План Исходные (2).odt", "План План.odt", "План Декларация.odt", "План Акт.odt",
          "План Настройки.odt", "План Титульный.doc"})
        touch(name);
    ВыборСоединения(1, НомерРаздела("Титульный")) = "1"; // not found: "0" once the dialog opens
    ВыборСоединения(1, НомерРаздела("Акт")) = "1";       // never listed: "0"
    ВыборСоединения(1, НомерРаздела("План")) = "1";      // found: kept until OK

    frmJoinDial d;
    d.sdir = dir;
    d.sfl = "План";
    // With isOO set, only the .odt names are listed, so the title page, printed only as .doc, is
    // not found.
    d.isOO = true;
    ASSERT_TRUE(d.Form_Load());
    EXPECT_TRUE(dlg::script::asked().empty());
    EXPECT_EQ(d.windowTitle(), "Печатная форма");
    EXPECT_EQ(d.Frame1->title(), "Выберите разделы для соединения");
    EXPECT_EQ(captions(d), QStringList({"План Исходные (2).odt", "План Чертеж (3).odt", "План Чертеж 2.odt",
                                        "План План.odt", "План Декларация.odt"}));
    // The declaration and a copy not added start clear.
    EXPECT_EQ(ticks(d), std::vector<bool>({true, true, true, false, false}));
    EXPECT_EQ(d.width(), ТвипыВПиксели(5880));
    EXPECT_EQ(ВыборСоединения.at(1, НомерРаздела("Титульный")), "0");
    EXPECT_EQ(ВыборСоединения.at(1, НомерРаздела("Акт")), "0");
    EXPECT_EQ(ВыборСоединения.at(1, НомерРаздела("План")), "1");
    // Ch1[1] is copy 1 of the drawing; OK writes "1" for each ticked entry and "0" for the
    // unticked ones, and leaves РезультатДиалога at -1.
    d.Ch1[1]->setChecked(false);
    d.OKButton_Click();
    EXPECT_EQ(РезультатДиалога, -1);
    EXPECT_EQ(ВыборСоединения.at(1, НомерРаздела("Исходные")), "1");
    EXPECT_EQ(ВыборСоединения.at(1, drawing), "0");
    EXPECT_EQ(ВыборСоединения.at(2, drawing), "1");
    EXPECT_EQ(ВыборСоединения.at(1, НомерРаздела("Акт")), "0");

    // OK with every entry cleared: all "0" and no answer.
    frmJoinDial none;
    none.sdir = dir;
    none.sfl = "План";
    none.isOO = true;
    ASSERT_TRUE(none.Form_Load());
    none.Отметить[0]->click();
    none.OKButton_Click();
    EXPECT_EQ(РезультатДиалога, 0);
    EXPECT_EQ(ВыборСоединения.at(2, drawing), "0");
}

TEST_F(JoinDialog, FewerThanTwoDocumentsCloseWithTheirMessage) {
    add("Титульный", 1);
    add("Чертеж", 1);
    struct Case {
        const char* file; // "" none
        bool writer;
        const char* text;
    };
    const char* none =
        "Не найдено ни одного распечатанного раздела. Распечатайте все разделы с помощью команды "
        "\"Печать...\", после чего повторите эту команду для объединения всех разделов в один "
        "документ.";
    // The cases share one folder, so files accumulate and the .doc touched in case 2 is still
    // there in cases 3 and 4. With writer set it is not counted, so case 2 finds none and case 4
    // finds only the new .odt; for Word in case 3 it is the one document found.
    for (
        const Case& k :
        {Case{"", true, none}, Case{"План Чертеж.doc", true, none},
         Case{
             "План Чертеж.doc", false,
             "Найден только один распечатанный раздел. Распечатайте все разделы с помощью команды \"Печать в "
             "Word...\", после чего повторите эту команду для объединения всех разделов в один документ."},
         Case{
             "План Титульный.odt", true,
             "Найден только один распечатанный раздел. Распечатайте все разделы с помощью команды \"Печать в "
             "Writer...\", после чего повторите эту команду для объединения всех разделов в один "
             "документ."}}) {
        SCOPED_TRACE(k.text);
        if (*k.file) touch(k.file);
        dlg::script::clear();
        // Set to -1 first so that the check below shows the function writes 0 when it refuses.
        РезультатДиалога = -1;
        // Called with no parent; with fewer than two documents it shows one exclamation message
        // and opens no dialog.
        ПоказатьВыборСоединения(nullptr, dir, "План", k.writer);
        ASSERT_EQ(dlg::script::asked().size(), 1u);
        EXPECT_EQ(dlg::script::asked()[0].kind, "message");
        EXPECT_EQ(dlg::script::asked()[0].text, k.text);
        EXPECT_EQ(dlg::script::asked()[0].icon, dlg::Icon::Exclamation);
        EXPECT_EQ(РезультатДиалога, 0);
    }
}

TEST_F(JoinDialog, FifteenDocumentsMakeTheWindowWide) {
    add("Чертеж", 15);
    // Names are built by ИмяПечатногоДокумента for copies 1 to 15, keeping only the part after the
    // last '/' because touch adds the folder itself.
    for (int c = 1; c <= 15; ++c)
        touch(ИмяПечатногоДокумента(dir, "П", drawing, c, false).section(u'/', -1));
    frmJoinDial d;
    d.sdir = dir;
    d.sfl = "П";
    ASSERT_TRUE(d.Form_Load());
    EXPECT_EQ(d.Ch1.size(), 15u);
    // Fifteen entries widen the join window, and the last checkbox carries copy 15's name.
    EXPECT_EQ(d.width(), ТвипыВПиксели(11190));
    EXPECT_EQ(d.Frame1->width(), ТвипыВПиксели(10890));
    EXPECT_EQ(d.Ch1[14]->text(), "П Чертеж 15.doc");
}

} // namespace
