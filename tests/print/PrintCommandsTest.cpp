// The print commands of the main window on a version-06 document: the
// refusals, the question, the one mark the filler sees and the user's marks
// put back; the whole-plan print and its selection; Excel's refusal.
#include "print/PrintCommands.h"
#include "core/DialogState.h"
#include "core/Unavailable.h"
#include "mainwindow/GridFixture.h"
#include "print/frmJoinDial.h"
#include "print/frmUrDial.h"
#include "testsupport.h"

#include <QCheckBox>

namespace {

// Drives the main window's print commands through GridFixture, with the document filler replaced
// by a recorder. SetUp adds a second copy of the drawing, sets three user marks and keeps a
// snapshot of them. Each test then runs a command, scripts the answers to its message boxes and
// modal dialogs through dlg::script, and checks three things: what was asked, what the recorder
// received, and that marks() equals the snapshot again afterwards. The kCommands table lets one
// test body run the Word, Writer and Excel commands in turn, each with its expected office,
// question and not-added text.
struct Command {
    const char* name;
    void (*run)(Form1&);
    ОфисПечати office;
    const char* question;
    const char* notAdded;
};

// Only the Word command uses this wording; Writer and Excel share kNotAddedOther, as the kCommands
// table pairs them.
const char* kNotAddedWord =
    "Данный раздел невозможно распечатать, так как он не добавлен в технический план объекта незавершенного "
    "строительства. Нажмите кнопку \"Добавить раздел\" на панели инструментов, заполните раздел, затем "
    "выполните печать.";
const char* kNotAddedOther =
    "Данный раздел невозможно распечатать, так как он не добавлен в Техплан строительства. Нажмите кнопку "
    "\"Добавить раздел\" на панели инструментов, заполните раздел, затем выполните печать.";

// Each loop over this table reuses one fixture, so state left by one command (the selected tab,
// ЭкземплярДобавлен flags, filled) carries into the next unless the loop body resets it.
const Command kCommands[] = {
    {"Word", ПечататьРаздел, ОфисПечати::Word, "Печатать текущий раздел?", kNotAddedWord},
    {"Writer", ПечатьРазделаWriter, ОфисПечати::Writer, "Печатать текущий раздел в Writer (OpenOffice.org)?",
     kNotAddedOther},
    {"Excel", ПечатьРазделаExcel, ОфисПечати::Excel, "Печатать текущий раздел в Excel?", kNotAddedOther},
};

class PrintCommands : public GridFixture {
  protected:
    void SetUp() override {
        GridFixture::SetUp();
        // These section numbers are looked up once; the expected КопияПечати lists below are built
        // from them as {section, copy}.
        drawing = НомерРаздела("Чертеж");
        title = НомерРаздела("Титульный");
        // A second copy of the drawing, and the user's own marks.
        showSection("Чертеж");
        // ДобавитьРаздел acts on the shown section, so this adds copy 2 of the drawing;
        // ПечататьЭкземпляр(2, drawing) below relies on that copy existing.
        form->ДобавитьРаздел(QString(), false);
        ПечататьЭкземпляр(1, title) = true;
        ПечататьЭкземпляр(2, drawing) = true;
        ПечататьЭкземпляр(1, НомерРаздела("Характеристики")) = true;
        // This snapshot is compared after every command: a command may change the marks while
        // filling, but it must leave exactly these.
        userMarks = marks();
        filled.clear();
        // The recorder stores the office, the copies it was handed and marks() at the moment of
        // filling, then returns true; the marks it stores are how the tests see the one temporary
        // mark.
        заполнениеДокументов() = [this](Form1&, ОфисПечати office, const std::vector<КопияПечати>& copies) {
            filled.push_back({office, copies, marks()});
            return true;
        };
        dlg::script::clear();
        // Cleared here so each test can check that printing never sets the document-changed flag.
        ДокументИзменен = false;
    }
    void TearDown() override {
        // Restores the real filler and clears the global marks before the base fixture tears down,
        // so the next test starts with no marks and no recorder that captures this fixture's
        // members.
        заполнениеДокументов() = ЗаполнениеДокументовНедоступно;
        ПечататьЭкземпляр.reset();
        GridFixture::TearDown();
    }
    // Walks copies 0 through ЧислоКопийМакс inclusive and sections below ЧислоРазделовМакс, so the
    // list is ordered by copy first, then by section; equality with userMarks therefore also
    // checks the order.
    static std::vector<КопияПечати> marks() {
        std::vector<КопияПечати> r;
        for (int c = 0; c <= ЧислоКопийМакс; ++c)
            for (int s = 0; s < ЧислоРазделовМакс; ++s)
                if (ПечататьЭкземпляр.at(c, s)) r.push_back({s, c});
        return r;
    }
    // Selects the first tab of TS1 (indices from 1) whose tag is the section key and whose caption
    // parses to the wanted copy; FAIL records a fatal failure but returns only from this helper.
    void showCopy(const char* key, int copy) {
        for (int i = 1; i <= form->TS1->Count(); ++i)
            if (form->TS1->Tag(i) == key && Form1::НомерЭкземпляраВкладки(form->TS1->Caption(i)) == copy) {
                form->TS1->setSelectedItem(i);
                return;
            }
        FAIL() << key << copy;
    }
    // Records one call of the filler: the office and copies as received, and the marks as seen
    // during the call.
    struct Filled {
        ОфисПечати office;
        std::vector<КопияПечати> copies, marks;
    };
    std::vector<Filled> filled;
    std::vector<КопияПечати> userMarks;
    int drawing = 0, title = 0;
};

TEST_F(PrintCommands, RefusalsAskNothingAndLeaveTheMarks) {
    for (const Command& cmd : kCommands) {
        SCOPED_TRACE(cmd.name);
        // "Содержание" shows as "Настройки" in version 6 and is never printed.
        showSection("Содержание");
        ASSERT_EQ(form->TS1->Caption(form->TS1->SelectedItem()), "Настройки");
        // Copy 1 is marked added so that the refusal shown is the not-for-printing one, not the
        // not-added one; the inner loop below clears this flag again, so it is set anew for each
        // command.
        ЭкземплярДобавлен(1, НомерРаздела("Содержание")) = true;
        dlg::script::clear();
        cmd.run(*form);
        ASSERT_EQ(dlg::script::asked().size(), 1u);
        EXPECT_EQ(dlg::script::asked()[0].text, "Данный раздел не предназначен для печати.");
        EXPECT_EQ(dlg::script::asked()[0].icon, dlg::Icon::Information);

        // A copy not added: each command's own text; "Содержание" not added too.
        for (const char* key : {"План", "Содержание"}) {
            showSection(key);
            // With copy 1 not added, each command refuses with its own notAdded text; for
            // "Содержание" this refusal takes the place of the not-for-printing one.
            ЭкземплярДобавлен(1, НомерРаздела(key)) = false;
            dlg::script::clear();
            cmd.run(*form);
            ASSERT_EQ(dlg::script::asked().size(), 1u);
            EXPECT_EQ(dlg::script::asked()[0].text, cmd.notAdded);
            EXPECT_EQ(dlg::script::asked()[0].icon, dlg::Icon::Exclamation);
        }
        // Across all the refusals nothing reached the filler, the marks are unchanged and the
        // document is not flagged as changed.
        EXPECT_TRUE(filled.empty());
        EXPECT_EQ(marks(), userMarks);
        EXPECT_FALSE(ДокументИзменен);
    }
}

// A section not added has no copy in its count: a print command on its tab
// leaves no mark behind, so a copy added later starts unmarked.
TEST_F(PrintCommands, ACopyOutsideTheCountKeepsNoMark) {
    const int measurements = НомерРаздела("Измерения");
    // The fixture never added this section, so its count is 0 and each command must refuse it as
    // not added.
    ASSERT_EQ(ЧислоЭкземпляров[size_t(measurements)], 0);
    for (const Command& cmd : kCommands) {
        SCOPED_TRACE(cmd.name);
        showSection("Измерения");
        dlg::script::clear();
        cmd.run(*form);
        ASSERT_EQ(dlg::script::asked().size(), 1u);
        EXPECT_EQ(dlg::script::asked()[0].text, cmd.notAdded);
        EXPECT_EQ(marks(), userMarks);
    }
    // The "Измерения" tab is still selected from the loop, so this adds its copy 1; that copy must
    // start unmarked, which shows the refusals wrote no mark in its slot.
    form->ДобавитьРаздел(QString(), false);
    ASSERT_TRUE(ЭкземплярДобавлен(1, measurements));
    EXPECT_FALSE(ПечататьЭкземпляр(1, measurements));
    EXPECT_EQ(marks(), userMarks);
}

TEST_F(PrintCommands, YesHandsOneMarkedCopyToTheFillerAndPutsTheMarksBack) {
    for (const Command& cmd : kCommands) {
        SCOPED_TRACE(cmd.name);
        filled.clear();
        showCopy("Чертеж", 2);
        // No: nothing printed, no status text.
        form->Статус("-");
        dlg::script::clear();
        dlg::script::answer(dlg::Answer::No);
        cmd.run(*form);
        ASSERT_EQ(dlg::script::asked().size(), 1u);
        EXPECT_EQ(dlg::script::asked()[0].text, cmd.question);
        EXPECT_EQ(dlg::script::asked()[0].buttons, dlg::Buttons::YesNo);
        EXPECT_EQ(dlg::script::asked()[0].icon, dlg::Icon::Question);
        EXPECT_EQ(dlg::script::asked()[0].title, dlg::programTitle());
        EXPECT_TRUE(filled.empty());
        EXPECT_EQ(status(), "-");
        EXPECT_EQ(marks(), userMarks);

        // Yes on copy 2 and on copy 1 (a caption without digits).
        for (int copy : {2, 1}) {
            showCopy("Чертеж", copy);
            dlg::script::clear();
            dlg::script::answer(dlg::Answer::Yes);
            cmd.run(*form);
            // The ASSERT stops the test here rather than calling filled.back() on an empty vector.
            ASSERT_FALSE(filled.empty());
            // While filling, the only mark is the shown copy, e.g. {drawing, 2}, even though the
            // user also marked the title and "Характеристики"; afterwards marks() equals userMarks
            // again.
            const std::vector<КопияПечати> one{{drawing, copy}};
            EXPECT_EQ(filled.back().office, cmd.office);
            EXPECT_EQ(filled.back().marks, one);
            EXPECT_EQ(filled.back().copies, one);
            EXPECT_EQ(marks(), userMarks);
        }
        // filled is cleared for each command, so exactly the two Yes answers count here.
        EXPECT_EQ(filled.size(), 2u);
        // Excel's status is left unchecked.
        if (cmd.office != ОфисПечати::Excel) EXPECT_EQ(status(), "Готово.");
        EXPECT_FALSE(ДокументИзменен);
    }
}

TEST_F(PrintCommands, ExcelAsksThenRefusesATextSection) {
    showSection("Характеристики");
    dlg::script::answer(dlg::Answer::Yes);
    ПечатьРазделаExcel(*form);
    // Excel asks the usual question first and only then refuses the "Характеристики" section with
    // a second, informational box; nothing is filled.
    ASSERT_EQ(dlg::script::asked().size(), 2u);
    EXPECT_EQ(dlg::script::asked()[0].text, "Печатать текущий раздел в Excel?");
    EXPECT_TRUE(dlg::script::asked()[1].text.startsWith(
        "Печать в Microsoft Excel предусмотрена в данной версии для чертежей больших форматов."));
    EXPECT_TRUE(dlg::script::asked()[1].text.endsWith(
        "Выберите шаблон Excel (например, ЧертежА1.xlt), соответствующий размеру бумаги чертежа и снова "
        "выполните печать."));
    EXPECT_EQ(dlg::script::asked()[1].icon, dlg::Icon::Information);
    EXPECT_TRUE(filled.empty());
    EXPECT_EQ(marks(), userMarks);
}

TEST_F(PrintCommands, WholePlanAsksWhichCopiesAndStopsOnCancel) {
    // These are both menu items of the Print button; "Print" leads to the Word filler and
    // "PrintOO" to Writer, as checked below.
    for (const char* item : {"Print", "PrintOO"}) {
        SCOPED_TRACE(item);
        filled.clear();
        form->Статус("-");
        dlg::script::clear();
        // The modal hook stands in for the user: it checks that frmUrDial is the dialog shown and
        // cancels it.
        dlg::script::modal([](QDialog& d) {
            EXPECT_EQ(d.objectName(), "frmUrDial");
            d.reject();
            return int(QDialog::Rejected);
        });
        form->Toolbar1_ButtonMenuClick("Print", item, 2);
        EXPECT_EQ(status(), "Печать не была выполнена.");
        EXPECT_TRUE(filled.empty());
        EXPECT_EQ(marks(), userMarks);

        // OK with the drawing's first copy ticked as well: the filler gets the dialog's marks.
        dlg::script::clear();
        dlg::script::modal([](QDialog& d) {
            // The checkbox captioned "Чертеж" is copy 1, and copy 2 is already ticked from the
            // user's mark; OKButton_Click writes the ticks into ПечататьЭкземпляр before the
            // filler runs.
            auto& dialog = dynamic_cast<frmUrDial&>(d);
            for (QCheckBox* c : dialog.Ch1)
                if (c->text() == "Чертеж") c->setChecked(true);
            dialog.OKButton_Click();
            return int(QDialog::Accepted);
        });
        form->Toolbar1_ButtonMenuClick("Print", item, 2);
        ASSERT_EQ(filled.size(), 1u);
        EXPECT_EQ(filled[0].office, QString(item) == "Print" ? ОфисПечати::Word : ОфисПечати::Writer);
        // The fixture's three user marks plus the copy ticked in the dialog.
        const std::vector<КопияПечати> chosen{
            {title, 1}, {НомерРаздела("Характеристики"), 1}, {drawing, 1}, {drawing, 2}};
        EXPECT_EQ(filled[0].copies, chosen);
        EXPECT_EQ(status(), "Готово.");
        ПечататьЭкземпляр(1, drawing) = false; // back to the user's marks
    }
}

// This program does not fill documents from templates: after the question the
// status line says so every time, a message box the first time in a run;
// Ctrl+P is the Word command.
TEST_F(PrintCommands, FillingSaysItIsNotAvailableInTheStatusAndOnceInABox) {
    // This uses the real unavailable filler; ЗабытьПоказанноеНедоступно clears the shown-once
    // memory, so run 1 here sees the box even if an earlier test already showed it.
    заполнениеДокументов() = ЗаполнениеДокументовНедоступно;
    ЗабытьПоказанноеНедоступно();
    const QString text = "Заполнение документов Word по шаблонам: команда в этой программе недоступна.";
    showCopy("Чертеж", 1);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        dlg::script::clear();
        form->Статус("-");
        dlg::script::answer(dlg::Answer::Yes);
        // Form_KeyDown returns true because the key is handled. Run 1 asks the question and shows
        // the box, run 2 asks only the question, yet the status carries the text both times.
        EXPECT_TRUE(form->Form_KeyDown(80, 2));
        ASSERT_EQ(dlg::script::asked().size(), run == 1 ? 2u : 1u);
        EXPECT_EQ(dlg::script::asked()[0].text, "Печатать текущий раздел?");
        if (run == 1) {
            EXPECT_EQ(dlg::script::asked()[1].text, text);
            EXPECT_EQ(dlg::script::asked()[1].icon, dlg::Icon::Information);
        }
        EXPECT_EQ(status(), text);
        EXPECT_EQ(marks(), userMarks);
    }
}

// The join commands look in the documents folder for the plan's printed documents.
TEST_F(PrintCommands, JoinCommandsListThePrintedDocumentsOfThePlan) {
    // The documents folder is derived from the form; the test works in a fresh copy of it, so the
    // first two join commands find nothing.
    const МестоПечати place = МестоПечатныхДокументов(*form);
    EXPECT_TRUE(place.папка.endsWith("/Документы ЗВТ"));
    testsupport::freshDir("Документы ЗВТ");
    for (const char* item : {"wStick", "wStickOO"}) {
        dlg::script::clear();
        form->Toolbar1_ButtonMenuClick("Print", item, 3);
        ASSERT_EQ(dlg::script::asked().size(), 1u);
        EXPECT_TRUE(dlg::script::asked()[0].text.startsWith("Не найдено ни одного распечатанного раздела."));
    }
    // Writes two printed files of the drawing, copies 1 and 2, named as the print code names them
    // with the last argument true; the Writer join below lists them.
    for (int copy : {1, 2})
        testsupport::writeBytes(ИмяПечатногоДокумента(place.папка, place.основа, drawing, copy, true), "x");
    dlg::script::clear();
    form->Статус("-");
    dlg::script::modal([](QDialog& d) {
        EXPECT_EQ(d.objectName(), "frmJoinDial");
        // OK with the default ticks stores "1" for the listed copy 2 of the drawing; the command
        // then stops with the not-available status.
        dynamic_cast<frmJoinDial&>(d).OKButton_Click();
        return int(QDialog::Accepted);
    });
    form->Toolbar1_ButtonMenuClick("Print", "wStickOO", 3);
    EXPECT_EQ(ВыборСоединения.at(2, drawing), "1");
    EXPECT_EQ(status(), "Соединение документов Writer: команда в этой программе недоступна.");
}

} // namespace
