// Opening and saving a compound value through the window: write-back into a
// main-window field, a grid row and a parent editor, the question to save,
// reload, the declarant default of the settings and the default table rows.
#include "EditorFixture.h"

#include "../mainwindow/FormFixture.h"
#include "content/CopyFromDocument.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "mainwindow/Copies.h"
#include "platform/Cp1251.h"
#include "platform/ProgramFolder.h"
#include "subrecord/SubrecordDefinitions.h"
#include "subrecord/SubrecordSave.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Each test gets a freshly built main window. Every editor opened through editor() stays owned by
// the fixture until teardown. Teardown also deletes the default-rows file and the declarant
// setting, because two of the tests create them and later tests must not see them.
class Saving : public EditorFixture {
  protected:
    // The base setup runs first and the descriptions are loaded before the window is built. The
    // change flag is cleared last, so that building the document does not already count as a
    // change; otherwise checks that a save sets ДокументИзменен would pass whatever the save did.
    void SetUp() override {
        EditorFixture::SetUp();
        загрузитьОписанияОдинРаз();
        form = std::make_unique<Form1>();
        построитьДокумент(*form, 6, {QStringLiteral("Исходные")});
        form->ЗаголовокОкна();
        ДокументИзменен = false;
    }
    void TearDown() override {
        // On a failed test the scripted questions and the protocol file are printed, so the output
        // shows what the editor asked and reported. value_or gives an empty text when the protocol
        // cannot be read.
        if (HasFailure()) {
            for (auto& a : dlg::script::asked())
                std::printf("ASK %s\n", qPrintable(a.text));
            std::printf(
                "PROT %s\n",
                qPrintable(
                    cp1251::readText(QDir(ПапкаПрограммы()).filePath("Протокол ошибок.txt")).value_or("")));
        }
        // Editors made by editor() keep a raw pointer to the window in главное, so the window is
        // released only after the base teardown has run.
        EditorFixture::TearDown();
        form.reset();
        // tablM.txt is written by the default-rows test and the setting by the declarant test.
        // Both are removed even when the test that made them failed part way.
        QFile::remove(QDir(ПапкаПрограммы()).filePath(QStringLiteral("tablM.txt")));
        settings::remove("Settings", "МПЗаявительСведXML");
    }
    // The kind is used both as sRVers and as formname. q and k are the owner's field numbers that
    // receive the XML and the readable text, row is the owner's grid row, and the tests pass -1
    // where there is none. parent is set only for an editor opened from another editor.
    frmMDMulti* editor(const QString& kind, QWidget* owner, int q, int k, int row,
                       frmMDMulti* parent = nullptr) {
        auto w = std::make_unique<frmMDMulti>();
        w->sRVers = kind;
        w->formname = kind;
        QString caption = owner->windowTitle();
        // The owner's title, with its stars removed, becomes isOwner. An owner that has unsaved
        // changes therefore still gives the same name.
        w->isOwner = УбратьЗвездочки(caption);
        w->qMain = q;
        w->kMain = k;
        w->rowMain = row;
        w->главное = form.get();
        w->РодительскийРедакторM = parent;
        // When Form_Load fails, the unique_ptr destroys the new window on return and the caller
        // receives nullptr. That is why the tests put ASSERT_TRUE on the result.
        if (!w->Form_Load()) return nullptr;
        w->show();
        // The vector holds unique_ptrs, so the returned raw pointer stays valid when the vector
        // grows. It is valid until the fixture clears editors.
        editors.push_back(std::move(w));
        return editors.back().get();
    }
    // Looks up a field's row by its path name. The tests check that the result is not negative
    // before using it where a missing field is possible.
    static int field(frmMDMulti* w, const char* name) { return w->НомерЗакладки(QString::fromUtf8(name)); }
    // Gives every empty required field a value its checks accept, so that a
    // test of the write-back is not stopped by them.
    static void fillRequired(frmMDMulti* w) {
        // The definitions keep one entry per field in parallel lists (sXMLOM, sIM, sEM, idCSM),
        // all indexed by the same row number r.
        const ОпределенияПодзаписи& d = w->опр;
        for (int r = 0; r < d.ЧислоСтрок(); ++r) {
            // The representative of a declarant is left out: its fields are required only once one is filled.
            if (d.sXMLOM[r] != QStringLiteral("1") || !w->ЗначениеПоля(r).isEmpty() ||
                d.sIM[r].contains(QStringLiteral("/Agent/")) ||
                d.sIM[r].startsWith(QStringLiteral("NotXML_")))
                continue;
            const QString kind = d.sEM[r], dict = d.idCSM[r];
            // For a dictionary list, the first item whose text has a code in that dictionary is
            // chosen. When no item has one, or the control is not a QComboBox, the field stays
            // empty.
            if (kind == QStringLiteral("Комбо") && !dict.isEmpty()) {
                auto* cb = qobject_cast<QComboBox*>(w->ЭлементУправления(r, 0));
                for (int i = 0; cb && i < cb->count(); ++i)
                    if (!КодИзСправочника(d.справочники, cb->itemText(i), dict).isEmpty()) {
                        cb->setCurrentIndex(i);
                        break;
                    }
            } else if (kind == QStringLiteral("ТекстДата"))
                w->УстановитьЗначениеПоля(r, QStringLiteral("01.02.2003"));
            else if (kind == QStringLiteral("Текст") || kind == QStringLiteral("Комбо"))
                w->УстановитьЗначениеПоля(r, QStringLiteral("1"));
        }
    }
    // Returns null when the control at that field is not a FlexGrid, which the callers catch with
    // ASSERT_TRUE.
    static FlexGrid* grid(frmMDMulti* w, const char* name) {
        return qobject_cast<FlexGrid*>(w->ЭлементУправления(field(w, name), 0));
    }
    std::unique_ptr<Form1> form;
};

} // namespace

TEST_F(Saving, MainWindowFieldBothWays) {
    // xml is the main-window field that receives the editor's XML; text receives its readable
    // text.
    const int xml = НомерЗакладки(QStringLiteral("ТЛЗаказчикXML")),
              text = НомерЗакладки(QStringLiteral("ЗакКР"));
    ASSERT_GE(xml, 0);
    frmMDMulti* w = editor(QStringLiteral("Clients2017"), form.get(), xml, text, -1);
    ASSERT_TRUE(w);
    EXPECT_EQ(status(w), QStringLiteral("Открыто."));
    EXPECT_FALSE(w->NoSaveM);
    // In the people grid, column 1 is the family name and column 2 the first name. Column 4 holds
    // the readable text of the SNILS group and column 5 its XML. The expected result shows column
    // 4 written as XMLText inside the GroupSnils from column 5.
    FlexGrid* people = grid(w, "Clients/Person");
    ASSERT_TRUE(people);
    people->setTextMatrix(1, 1, QStringLiteral("Иванов"));
    people->setTextMatrix(1, 2, QStringLiteral("Иван"));
    people->setTextMatrix(1, 4, QStringLiteral("СНИЛС 12345678901"));
    people->setTextMatrix(1, 5, QStringLiteral("<GroupSnils><SNILS>12345678901</SNILS></GroupSnils>"));
    // Field 1 of the editor is its readable text, which goes to the main window's text field.
    w->УстановитьЗначениеПоля(1, QStringLiteral("Иванов Иван"));
    // Set to 0 so the later check for -1 shows that closing through OK set it.
    РезультатДиалога = 0;
    w->OKButton->click();
    EXPECT_TRUE(w->Выгружено());
    // No question is asked: the family name, first name and identifying data are filled. The
    // errors test shows what is asked when the last two are missing.
    EXPECT_TRUE(dlg::script::asked().empty());
    EXPECT_EQ(form->ЗначениеПоля(xml),
              QStringLiteral(
                  "<Clients><Person><FamilyName>Иванов</FamilyName><FirstName>Иван</FirstName>"
                  "<GroupSnils><SNILS>12345678901</SNILS><XMLText>СНИЛС 12345678901</XMLText></GroupSnils>"
                  "</Person></Clients>"));
    EXPECT_EQ(form->ЗначениеПоля(text), QStringLiteral("Иванов Иван"));
    EXPECT_TRUE(ДокументИзменен);
    EXPECT_EQ(РезультатДиалога, -1);
    // The window does not close with OK until the column widths have been written to this file.
    EXPECT_TRUE(QFile::exists(QDir(ПапкаПрограммы()).filePath(QStringLiteral("iniMzvt.txt"))))
        << "a save remembers the column widths";

    // Opened again: the same value, saved; emptied and saved without closing: the parent is cleared.
    frmMDMulti* again = editor(QStringLiteral("Clients2017"), form.get(), xml, text, -1);
    people = grid(again, "Clients/Person");
    EXPECT_EQ(people->TextMatrix(1, 1), QStringLiteral("Иванов"));
    EXPECT_EQ(again->ЗначениеПоля(1), QStringLiteral("Иванов Иван"));
    EXPECT_EQ(again->windowTitle(), QStringLiteral("Clients2017"));
    // Every cell of row 1 is emptied except column 2, which gets "-". The checks below show that a
    // row left like this, with an empty readable text, clears both main-window fields.
    for (int c = 1; c < people->Cols(); ++c)
        people->setTextMatrix(1, c, c == 2 ? QStringLiteral("-") : QString());
    again->УстановитьЗначениеПоля(1, QString());
    // Save keeps the window open, so Выгружено stays false and the status bar reports success.
    again->Toolbar1_ButtonClick(QStringLiteral("Save"));
    EXPECT_FALSE(again->Выгружено());
    EXPECT_EQ(status(again), QStringLiteral("Сохранено успешно."));
    EXPECT_EQ(form->ЗначениеПоля(xml), QString());
    EXPECT_EQ(form->ЗначениеПоля(text), QString());
}

TEST_F(Saving, GridRowOfTheMainWindow) {
    // The same grid field is passed as both q and k, with row 1. The XML lands in the grid's last
    // column and the print name in the ИДокНаим column.
    const int table = НомерЗакладки(QStringLiteral("ИДДокументы"));
    auto* g = qobject_cast<FlexGrid*>(form->ЭлементУправления(table, 0));
    ASSERT_TRUE(g);
    const int last = g->Cols() - 1;
    frmMDMulti* w = editor(QStringLiteral("InputData/Documents/Document06"), form.get(), table, table, 1);
    ASSERT_TRUE(w);
    // These are set before fillRequired, which keeps filled fields. They are therefore what gets
    // saved.
    w->УстановитьЗначениеПоля(field(w, "InputData/Documents/Document/Number"), QStringLiteral("15"));
    w->УстановитьЗначениеПоля(field(w, "InputData/Documents/Document/Date"), QStringLiteral("01.02.2003"));
    w->УстановитьЗначениеПоля(field(w, "NotXML_ИДокНаим"), QStringLiteral("Договор"));
    w->УстановитьЗначениеПоля(field(w, "NotXML_ИДДРеквДокумента"), QStringLiteral("№ 15"));
    fillRequired(w);
    // The print name and the electronic name differ: one warning, and Cancel saves all the same.
    dlg::script::answer(dlg::Answer::Cancel);
    // close is passed by reference: the save may set it to false to keep the window open, as the
    // failing case below shows.
    bool close = false;
    ASSERT_TRUE(w->Сохранить(close));
    const QString stored = g->TextMatrix(1, last);
    EXPECT_TRUE(stored.startsWith(QStringLiteral("<Document>"))) << stored.toStdString();
    // The date entered as 01.02.2003 is written into the XML as 2003-02-01.
    EXPECT_TRUE(stored.contains(QStringLiteral("<Number>15</Number><Date>2003-02-01</Date>")));
    EXPECT_EQ(g->TextMatrix(1, НомерГрафы(QStringLiteral("ИДДокументы"), QStringLiteral("ИДокНаим"))),
              QStringLiteral("Договор"));
    // A grid row written is a change of the plan, as a field is.
    EXPECT_TRUE(ДокументИзменен);
    // Cleared so any later change to the flag comes only from what follows.
    ДокументИзменен = false;

    frmMDMulti* again = editor(QStringLiteral("InputData/Documents/Document06"), form.get(), table, table, 1);
    // Reopened from row 1, the date is shown again in the DD.MM.YYYY form it was entered in.
    EXPECT_EQ(again->ЗначениеПоля(field(again, "InputData/Documents/Document/Date")),
              QStringLiteral("01.02.2003"));
    EXPECT_EQ(again->ЗначениеПоля(field(again, "NotXML_ИДокНаим")), QStringLiteral("Договор"));

    // A row that is gone by the time of the save: nothing is written, the user is told.
    g->setRows(1);
    // Cleared so the single question counted below is the save error alone.
    dlg::script::clear();
    frmMDMulti* gone = again;
    fillRequired(gone);
    gone->УстановитьЗначениеПоля(field(gone, "InputData/Documents/Document/Name"), QStringLiteral("Договор"));
    gone->УстановитьЗначениеПоля(field(gone, "InputData/Documents/Document/Number"), QStringLiteral("16"));
    // close goes in as true, and the refused save must turn it to false so the window stays open.
    close = true;
    EXPECT_FALSE(gone->Сохранить(close));
    EXPECT_FALSE(close);
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_TRUE(
        dlg::script::asked()[0].text.startsWith(QStringLiteral("При сохранении данных произошла ошибка: ")));
    EXPECT_EQ(status(gone), QStringLiteral("Сохранено с ошибками."));
}

TEST_F(Saving, NestedEditorsSaveLevelByLevel) {
    // Three levels are opened: declarant, then agent, then document. Each child gets as q the
    // parent's field holding its XML, as k the parent's XMLText field, and the parent editor
    // itself.
    frmMDMulti* declarant = editor(QStringLiteral("Declarant03"), form.get(), -1, -1, -1);
    ASSERT_TRUE(declarant);
    const int agentField = field(declarant, "Declarant/GKN1:Person/GKN1:Agent");
    frmMDMulti* agent = editor(QStringLiteral("Agent"), declarant, agentField,
                               field(declarant, "Declarant/GKN1:Person/GKN1:Agent/XMLText"), -1, declarant);
    ASSERT_TRUE(agent);
    const int documentField = field(agent, "Agent/Person2:Document");
    frmMDMulti* document = editor(QStringLiteral("DocumentD03"), agent, documentField,
                                  field(agent, "Agent/Person2:Document/XMLText"), -1, agent);
    ASSERT_TRUE(document);
    document->УстановитьЗначениеПоля(field(document, "Document/Person2:Number"), QStringLiteral("55"));
    document->УстановитьЗначениеПоля(1, QStringLiteral("паспорт 55"));
    fillRequired(document);
    // Saving and closing the document writes it into the agent's two fields. The agent itself is
    // not saved, so it is marked unsaved by both NoSaveM and the " *" on its title.
    document->СохранитьИЗакрыть(true);
    ASSERT_TRUE(document->Выгружено());
    const QString held = agent->ЗначениеПоля(documentField);
    EXPECT_TRUE(held.startsWith(QStringLiteral("<Person2:Document>"))) << held.toStdString();
    EXPECT_EQ(agent->ЗначениеПоля(field(agent, "Agent/Person2:Document/XMLText")),
              QStringLiteral("паспорт 55"));
    EXPECT_TRUE(agent->NoSaveM);
    EXPECT_TRUE(agent->windowTitle().endsWith(QStringLiteral(" *")));

    agent->УстановитьЗначениеПоля(field(agent, "Agent/tns:FamilyName"), QStringLiteral("Сидоров"));
    agent->УстановитьЗначениеПоля(field(agent, "Agent/Person2:SNILS"), QStringLiteral("12345678901"));
    fillRequired(agent);
    // Saving the agent writes the whole agent, including the document held in its field, into the
    // declarant. The declarant is then marked unsaved in turn.
    agent->СохранитьИЗакрыть(true);
    ASSERT_TRUE(agent->Выгружено());
    const QString agentText = declarant->ЗначениеПоля(agentField);
    EXPECT_TRUE(agentText.startsWith(QStringLiteral("<GKN1:Agent")));
    EXPECT_TRUE(agentText.contains(QStringLiteral("<Person2:Number>55</Person2:Number>")));
    EXPECT_TRUE(agentText.contains(QStringLiteral("<XMLText>паспорт 55</XMLText></Person2:Document>")));
    // The saved agent text starts with the prefixed element but carries no xmlns:GKN1 declaration
    // of its own.
    EXPECT_FALSE(agentText.contains(QStringLiteral("xmlns:GKN1")));
    EXPECT_TRUE(declarant->NoSaveM);

    // The agent opens again from the declarant's field as it was saved.
    frmMDMulti* reopened =
        editor(QStringLiteral("Agent"), declarant, agentField,
               field(declarant, "Declarant/GKN1:Person/GKN1:Agent/XMLText"), -1, declarant);
    EXPECT_EQ(reopened->ЗначениеПоля(field(reopened, "Agent/tns:FamilyName")), QStringLiteral("Сидоров"));
    // The document now holds its readable text as well.
    const QString document2 = reopened->ЗначениеПоля(documentField);
    // The date and issuing body come from fillRequired, which gave the document 01.02.2003 and
    // "1". The XMLText is added at the end of the document element.
    EXPECT_TRUE(document2.contains(
        QStringLiteral("<Person2:Number>55</Person2:Number><Person2:Date>2003-02-01</Person2:Date>"
                       "<Person2:IssueOrgan>1</Person2:IssueOrgan>")))
        << document2.toStdString();
    EXPECT_TRUE(document2.endsWith(QStringLiteral("<XMLText>паспорт 55</XMLText></Person2:Document>")));
    EXPECT_EQ(reopened->ЗначениеПоля(field(reopened, "Agent/Person2:Document/XMLText")),
              QStringLiteral("паспорт 55"));
}

TEST_F(Saving, QuestionAndReload) {
    const int xml = НомерЗакладки(QStringLiteral("ТЛЗаказчикXML")),
              text = НомерЗакладки(QStringLiteral("ЗакКР"));
    // The stored value has one person with a family name only, so a reload that keeps nothing of
    // the edits shows "Иванов" in row 1.
    form->УстановитьЗначениеПоля(
        xml, QStringLiteral("<Clients><Person><FamilyName>Иванов</FamilyName></Person></Clients>"));
    frmMDMulti* w = editor(QStringLiteral("Clients2017"), form.get(), xml, text, -1);
    FlexGrid* people = grid(w, "Clients/Person");
    // Nothing changed: the reload asks nothing.
    w->ОткрытьЗаново();
    EXPECT_TRUE(dlg::script::asked().empty());
    // The grid is looked up again after each reload rather than kept from before it.
    people = grid(w, "Clients/Person");
    people->setTextMatrix(1, 1, QStringLiteral("Петров"));
    w->NoSaveM = true; // as the user's edit of the cell marks it
    // No: the value comes back from the parent; the window may close.
    dlg::script::answer(dlg::Answer::No);
    // The scripted No answers the question to save. The edit to "Петров" is dropped, the parent's
    // value is shown again and NoSaveM is cleared.
    w->ОткрытьЗаново();
    EXPECT_EQ(dlg::script::asked().at(0).text, QStringLiteral("Сведения не были сохранены. Сохранить?"));
    EXPECT_EQ(grid(w, "Clients/Person")->TextMatrix(1, 1), QStringLiteral("Иванов"));
    EXPECT_FALSE(w->NoSaveM);
    // Yes: saved first, then read again.
    people = grid(w, "Clients/Person");
    people->setTextMatrix(1, 1, QStringLiteral("Петров"));
    people->setTextMatrix(1, 2, QStringLiteral("Петр"));
    // The name and SNILS data are filled so that the save under Yes passes the required-field
    // checks. Otherwise errors would stop the save and nothing would reach the parent.
    people->setTextMatrix(1, 5, QStringLiteral("<GroupSnils><SNILS>12345678901</SNILS></GroupSnils>"));
    w->УстановитьЗначениеПоля(1, QStringLiteral("Петров Петр"));
    w->NoSaveM = true;
    // Cleared so that only Yes is queued for this reload's question.
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Yes);
    // Yes saves to the parent first and then reads the saved value back. The grid and the
    // main-window field both show "Петров", and the status is that of a fresh open.
    w->ОткрытьЗаново();
    EXPECT_TRUE(form->ЗначениеПоля(xml).contains(QStringLiteral("Петров")));
    EXPECT_EQ(grid(w, "Clients/Person")->TextMatrix(1, 1), QStringLiteral("Петров"));
    EXPECT_EQ(status(w), QStringLiteral("Открыто."));
}

TEST_F(Saving, BrokenStoredValueSaysSoOnce) {
    const int xml = НомерЗакладки(QStringLiteral("ТЛЗаказчикXML")),
              text = НомерЗакладки(QStringLiteral("ЗакКР"));
    // The stored XML is cut off with unclosed elements, so reading it fails.
    form->УстановитьЗначениеПоля(xml, QStringLiteral("<Clients><Person>"));
    // The editor still opens despite the read error. Exactly one message is shown, and the status
    // bar keeps the finding after it.
    frmMDMulti* w = editor(QStringLiteral("Clients2017"), form.get(), xml, text, -1);
    ASSERT_TRUE(w);
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_TRUE(dlg::script::asked()[0].text.startsWith(QStringLiteral("Возникла ошибка при открытии")));
    EXPECT_EQ(status(w), QStringLiteral("При открытии возникли ошибки."))
        << "the finding stays in the status bar";
    EXPECT_EQ(grid(w, "Clients/Person")->TextMatrix(1, 1), QString());
}

TEST_F(Saving, NewDeclarantFromTheSettingAndPrintText) {
    // The setting holds a declarant's XML. A new declarant editor whose parent field is empty
    // takes it as its starting value.
    settings::save("Settings", "МПЗаявительСведXML",
                   "<Declarant><Organization><Name>ООО Ромашка</Name></Organization></Declarant>");
    frmMDMulti* outer = editor(QStringLiteral("Requests_GZK_Realty"), form.get(), -1, -1, -1);
    ASSERT_TRUE(outer);
    const int held = field(outer, "Requests_GZK_Realty/Declarant");
    ASSERT_GE(held, 0);
    // The tests take the parent's text field as the one right after its XML field.
    frmMDMulti* w = editor(QStringLiteral("Declarant"), outer, held, held + 1, -1, outer);
    ASSERT_TRUE(w);
    // A value taken from the setting is not yet saved anywhere, so the editor opens marked
    // unsaved.
    EXPECT_TRUE(w->NoSaveM);
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" *")));
    // The setting describes an organisation, so the second choice of ОПФ1 is on and the first is
    // off.
    EXPECT_FALSE(w->ОПФ1[0]->isChecked());
    EXPECT_TRUE(w->ОПФ1[1]->isChecked());
    EXPECT_EQ(w->ЗначениеПоля(field(w, "Declarant/Organization/Name")), QStringLiteral("ООО Ромашка"));
    fillRequired(w);
    w->СохранитьИЗакрыть(true);
    EXPECT_TRUE(outer->ЗначениеПоля(held).contains(QStringLiteral("<Name>ООО Ромашка</Name>")));
    // After the save the parent's text field names the kind of declarant, "Организация", from the
    // choice that was on.
    EXPECT_EQ(outer->ЗначениеПоля(held + 1), QStringLiteral("Организация"));
}

TEST_F(Saving, NewRecordTakesTheDefaultRows) {
    // The file is written in cp1251. The first line names the grid path. The second holds two
    // entries separated by "*", and within an entry the cells are separated by "//".
    ASSERT_TRUE(cp1251::writeText(
        QDir(ПапкаПрограммы()).filePath(QStringLiteral("tablM.txt")),
        QStringLiteral("Строки по умолчанию|Clients/Person\r\n0//Иванов//Иван*0//Петров\r\n")));
    frmMDMulti* w = open(QStringLiteral("Clients2017"));
    ASSERT_TRUE(w);
    // New empties the record and fills the grid from the default rows: 3 rows, that is the header
    // plus the two entries.
    w->Toolbar1_ButtonClick(QStringLiteral("New"));
    FlexGrid* people = grid(w, "Clients/Person");
    ASSERT_EQ(people->Rows(), 3);
    EXPECT_EQ(people->TextMatrix(1, 1), QStringLiteral("Иванов"));
    EXPECT_EQ(people->TextMatrix(1, 2), QStringLiteral("Иван"));
    EXPECT_EQ(people->TextMatrix(2, 1), QStringLiteral("Петров"));
    // Column 0 numbers the rows, so the second entry's row shows "2".
    EXPECT_EQ(people->TextMatrix(2, 0), QStringLiteral("2"));
    // Default rows are not counted as an edit, so the new record is not marked unsaved.
    EXPECT_FALSE(w->NoSaveM);
}

TEST_F(Saving, CopiedEntryOpensUnsaved) {
    // The buffer holds one entry, at index 0; any other index returns nullopt. Its XML carries a
    // namespace declaration and an <ENTER> mark inside a value.
    записьБуфераКопий = [](int i) -> std::optional<ЗаписьБуфераКопий> {
        if (i != 0) return std::nullopt;
        return ЗаписьБуфераКопий{
            QStringLiteral("Петров"),
            QStringLiteral("<Clients xmlns:GKN1=\"GKN1\"><Person><FamilyName>Петров</FamilyName>"
                           "<Patronymic>a<ENTER>b</Patronymic></Person></Clients>")};
    };
    const int xml = НомерЗакладки(QStringLiteral("ТЛЗаказчикXML")),
              text = НомерЗакладки(QStringLiteral("ЗакКР"));
    form->УстановитьЗначениеПоля(
        xml, QStringLiteral("<Clients><Person><FamilyName>Иванов</FamilyName></Person></Clients>"));
    // Index 0 reads the buffer entry. Index 5 is past the buffer's end.
    for (const int index : {0, 5}) {
        auto w = std::make_unique<frmMDMulti>();
        w->sRVers = QStringLiteral("Clients2017");
        w->formname = QStringLiteral("Заказчики");
        QString caption = form->windowTitle();
        w->isOwner = УбратьЗвездочки(caption);
        w->qMain = xml;
        w->kMain = text;
        // itsCopy makes the editor read entry индексКопии of the buffer instead of the parent
        // field, which holds "Иванов".
        w->itsCopy = true;
        w->индексКопии = index;
        w->главное = form.get();
        ASSERT_TRUE(w->Form_Load());
        FlexGrid* people = grid(w.get(), "Clients/Person");
        if (index == 0) {
            EXPECT_EQ(people->TextMatrix(1, 1), QStringLiteral("Петров"));
            // The <ENTER> mark in the stored Patronymic becomes a line break in the cell:
            // "a<ENTER>b" reads as "a\r\nb".
            EXPECT_EQ(people->TextMatrix(1, 3), QStringLiteral("a\r\nb"));
            EXPECT_EQ(w->ЗначениеПоля(1), QStringLiteral("Петров"));
        } else {
            // An entry outside the buffer: nothing read, not the parent's value either.
            EXPECT_EQ(people->TextMatrix(1, 1), QString());
            EXPECT_EQ(w->ЗначениеПоля(1), QString());
        }
        // Whether a copy was found or not, the editor opens marked unsaved, since its value is not
        // stored in the parent.
        EXPECT_TRUE(w->NoSaveM);
    }
    // The main window's editing command opens the entry the user chose.
    записьБуфераКопий = nullptr;
    ДокументыПлана = {ДокументПлана{}, ДокументПлана{}};
    ДокументыПлана[1].Текст = QStringLiteral("Сидоров");
    ДокументыПлана[1].XML =
        QStringLiteral("<Clients><Person><FamilyName>Сидоров</FamilyName></Person></Clients>");
    ПараметрДиалога = 1;
    QString read;
    // The modal hook receives the editor when it is shown, records row 1's family name and
    // rejects, so nothing is saved.
    dlg::script::modal([&](QDialog& d) {
        if (auto* w = qobject_cast<frmMDMulti*>(&d)) read = grid(w, "Clients/Person")->TextMatrix(1, 1);
        return int(QDialog::Rejected);
    });
    // The main window must know which fields hold the XML and the text before Редактирование opens
    // the editor.
    form->НомерПоляXML = xml;
    form->НомерПоляТекста = text;
    form->Редактирование(true, false, false);
    EXPECT_EQ(read, QStringLiteral("Сидоров"));
    // ДокументыПлана is shared, so it is emptied for the tests that follow.
    ДокументыПлана.clear();
}

namespace {
QString protocolText() {
    // An unreadable or missing protocol file gives an empty text.
    return cp1251::readText(QDir(ПапкаПрограммы()).filePath(QStringLiteral("Протокол ошибок.txt")))
        .value_or(QString());
}
QStringList askedTexts() {
    // Copies the texts of every question asked so far, in the order they were asked.
    QStringList out;
    for (const auto& a : dlg::script::asked())
        out << a.text;
    return out;
}
} // namespace

TEST_F(Saving, FirstPassAsksAboutAnEmptyPrintFieldAndFillsIt) {
    const int table = НомерЗакладки(QStringLiteral("ИДДокументы"));
    auto* g = qobject_cast<FlexGrid*>(form->ЭлементУправления(table, 0));
    const int name = НомерГрафы(QStringLiteral("ИДДокументы"), QStringLiteral("ИДокНаим"));
    // Each round opens a new editor on row 1 of the grid. The answers are queued in order: the
    // first answers the question about the empty print field, Cancel answers the question about
    // warnings.
    for (const dlg::Answer answer : {dlg::Answer::No, dlg::Answer::Yes}) {
        dlg::script::clear();
        frmMDMulti* w = editor(QStringLiteral("InputData/Documents/Document06"), form.get(), table, table, 1);
        fillRequired(w);
        dlg::script::answer(answer);
        dlg::script::answer(dlg::Answer::Cancel); // the question on warnings: save all the same
        // close starts as true so the No round can show that the refusal keeps the window open.
        bool close = true;
        const bool saved = w->Сохранить(close);
        const QStringList asked = askedTexts();
        ASSERT_FALSE(asked.isEmpty());
        // sCM[1] is the caption of field 1, the print field the question names.
        EXPECT_EQ(asked[0], QStringLiteral("Не заполнено обязательное поле для печатного документа \"") +
                                w->опр.sCM[1] + QStringLiteral("\". Продолжить сохранение?"));
        if (answer == dlg::Answer::No) {
            EXPECT_FALSE(saved);
            EXPECT_FALSE(close);
            EXPECT_EQ(status(w), QStringLiteral("Сохранение не выполнено."));
            EXPECT_EQ(g->TextMatrix(1, name), QString());
        } else {
            // Under Yes three questions appear: the print field, the warnings, and the protocol
            // shown after them.
            EXPECT_TRUE(saved);
            EXPECT_EQ(asked.size(), 3)
                << asked.join(u'\n').toStdString(); // the warning question, then the protocol
            EXPECT_EQ(w->ЗначениеПоля(1), QStringLiteral("добавлены сведения"));
            // The filled print text is written to the grid's name column as well.
            EXPECT_EQ(g->TextMatrix(1, name), QStringLiteral("добавлены сведения"));
            // The print name differs from the electronic one: the warning of the consistency pass.
            EXPECT_TRUE(protocolText().contains(
                QStringLiteral("Предупреждение: 1. Возможно, некорректно заполнено поле \"") +
                w->опр.sCM[1]));
        }
    }
}

TEST_F(Saving, PrintTextWithoutElectronicData) {
    // From another editor: refused.
    frmMDMulti* outer = editor(QStringLiteral("Declarant"), form.get(), -1, -1, -1);
    const int held = field(outer, "Declarant/Person/Document");
    // The document is opened from another editor. Only its print text is filled, and the
    // electronic data stay empty.
    frmMDMulti* w = editor(QStringLiteral("DocumentD"), outer, held, held + 1, -1, outer);
    w->УстановитьЗначениеПоля(1, QStringLiteral("паспорт"));
    bool close = true;
    // From an editor the save is refused outright with a message, not a question, and the parent's
    // text field stays empty.
    EXPECT_FALSE(w->Сохранить(close));
    EXPECT_FALSE(close);
    EXPECT_EQ(askedTexts(),
              QStringList{QStringLiteral("Не удалось сохранить документ, так как не заполнены сведения для "
                                         "электронного документа.")});
    EXPECT_EQ(outer->ЗначениеПоля(held + 1), QString());
    // From the main window: asked, and OK saves the print text alone.
    dlg::script::clear();
    const int xml = НомерЗакладки(QStringLiteral("ТЛЗаказчикXML")),
              text = НомерЗакладки(QStringLiteral("ЗакКР"));
    // From the main window the same case asks first, and OK lets the print text be saved alone.
    // The XML field stays empty.
    frmMDMulti* main = editor(QStringLiteral("Clients2017"), form.get(), xml, text, -1);
    main->УстановитьЗначениеПоля(1, QStringLiteral("Иванов"));
    dlg::script::answer(dlg::Answer::Ok);
    close = false;
    EXPECT_TRUE(main->Сохранить(close));
    EXPECT_EQ(askedTexts(), QStringList{QStringLiteral(
                                "Не заполнены сведения для электронного документа. Продолжить сохранение?")});
    EXPECT_EQ(form->ЗначениеПоля(text), QStringLiteral("Иванов"));
    EXPECT_EQ(form->ЗначениеПоля(xml), QString());
}

TEST_F(Saving, ErrorsStopTheSaveWhateverTheAnswer) {
    const int xml = НомерЗакладки(QStringLiteral("ТЛЗаказчикXML")),
              text = НомерЗакладки(QStringLiteral("ЗакКР"));
    // Cancel and Ok both leave the value unsaved when errors are found. Only Ok goes on to show
    // the protocol, which makes the second entry in the asked list.
    for (const dlg::Answer answer : {dlg::Answer::Cancel, dlg::Answer::Ok}) {
        dlg::script::clear();
        frmMDMulti* w = editor(QStringLiteral("Clients2017"), form.get(), xml, text, -1);
        FlexGrid* people = grid(w, "Clients/Person");
        // Only the family name is filled, so the first name and the identifying data are reported
        // missing.
        people->setTextMatrix(1, 1, QStringLiteral("Иванов"));
        w->УстановитьЗначениеПоля(1, QStringLiteral("Иванов"));
        dlg::script::answer(answer);
        w->OKButton->click();
        EXPECT_FALSE(w->Выгружено());
        EXPECT_EQ(status(w), QStringLiteral("Сохранение не выполнено. Обнаружены ошибки."));
        EXPECT_EQ(form->ЗначениеПоля(xml), QString());
        // OK shows the protocol; Cancel does not.
        EXPECT_EQ(askedTexts().size(), answer == dlg::Answer::Ok ? 2 : 1);
        const QStringList lines = protocolText().split(QStringLiteral("\r\n"));
        const QString head =
            QStringLiteral("Ошибка: %1. Некорректно заполнена таблица \"Сведения о заказчиках - "
                           "физических лицах\" на вкладке \"Заказчики\". В строке 1 не заполнено "
                           "обязательное поле ");
        // The first error must not be on the protocol's first line, since the protocol starts with
        // a heading of its own.
        const int first = int(lines.indexOf(head.arg(1) + QStringLiteral("\"! Имя\".")));
        ASSERT_GT(first, 0) << protocolText().toStdString();
        // Taking the three lines after the first error gives the second error, an empty line and
        // the summary counting 2 errors.
        EXPECT_EQ(lines.mid(first + 1, 3),
                  (QStringList{
                      head.arg(2) + QStringLiteral("\"! Идентифицирующие сведения\"."), QString(),
                      QStringLiteral("Ошибок: 2. При сохранении обнаружены ошибки, рекомендуется исправить "
                                     "ошибки, то есть заполнить или изменить информацию и повторить "
                                     "сохранение.")}));
    }
}

TEST_F(Saving, RegistryFolderQuestionStopsAndKeepsTheStatus) {
    frmMDMulti* w = editor(QStringLiteral("Requests_GZK_Realty"), form.get(), -1, -1, -1);
    const int folder = field(w, "Requests_GZK_Realty/ReqRegFolder");
    ASSERT_GE(folder, 0);
    fillRequired(w);
    // A filled ReqRegFolder makes the save ask about it. No stops the save.
    w->УстановитьЗначениеПоля(folder, QStringLiteral("77-1"));
    dlg::script::answer(dlg::Answer::No);
    bool close = true;
    EXPECT_FALSE(w->Сохранить(close));
    // Unlike the other refusals, this one leaves close as true, and the status stays at the one
    // set when the save began.
    EXPECT_TRUE(close);
    EXPECT_EQ(status(w), QStringLiteral("Сохранение..."));
    ASSERT_FALSE(askedTexts().isEmpty());
    EXPECT_TRUE(askedTexts().last().startsWith(
        QStringLiteral("Поле \"Номер заявления (учетное дело)\" заполнено. ")));
}

TEST_F(Saving, WarningsAskAndOkDoesNotSave) {
    const int table = НомерЗакладки(QStringLiteral("ИДДокументы"));
    auto* g = qobject_cast<FlexGrid*>(form->ЭлементУправления(table, 0));
    frmMDMulti* w = editor(QStringLiteral("InputData/Documents/Document06"), form.get(), table, table, 1);
    fillRequired(w);
    // The print name and its details differ from what fillRequired put in the electronic fields,
    // which yields a warning.
    w->УстановитьЗначениеПоля(field(w, "NotXML_ИДокНаим"), QStringLiteral("Договор"));
    w->УстановитьЗначениеПоля(field(w, "NotXML_ИДДРеквДокумента"), QStringLiteral("№ 1"));
    // Ok on the warnings question shows the protocol and does not save. The grid's XML column
    // stays empty.
    dlg::script::answer(dlg::Answer::Ok);
    w->OKButton->click();
    EXPECT_FALSE(w->Выгружено());
    EXPECT_EQ(status(w), QStringLiteral("Сохранение отменено.Сформированы предупреждения."));
    EXPECT_EQ(g->TextMatrix(1, g->Cols() - 1), QString());
    const QStringList asked = askedTexts();
    ASSERT_EQ(asked.size(), 2); // the question, then the protocol shown
    EXPECT_TRUE(asked[0].startsWith(
        QStringLiteral("При сохранении в введенных данных сформированы предупреждения.")));
    EXPECT_TRUE(protocolText().contains(
        QStringLiteral("\r\n\r\nПредупреждений: 1. Предупреждения не являются ошибками")));
}

TEST_F(Saving, SettingsCodesOfDigitsOnly) {
    frmMDMulti* w = open(QStringLiteral("Настройки"));
    const int okato = field(w, "МПОКАТОПакет");
    w->УстановитьЗначениеПоля(okato, QStringLiteral("45 000"));
    // The stored setting has the digits alone, so the check below shows that the refused save did
    // not overwrite it with "45 000".
    settings::save("Settings", "МПОКАТОПакет", "45000");
    // Cancel answers the error question, so the protocol is written but not shown.
    dlg::script::answer(dlg::Answer::Cancel);
    w->OKButton->click();
    EXPECT_FALSE(w->Выгружено());
    EXPECT_EQ(settings::get("Settings", "МПОКАТОПакет"), QStringLiteral("45000"));
    EXPECT_TRUE(
        protocolText().contains(QStringLiteral("Ошибка: 1. Некорректно заполнено поле \"! ОКАТО\" на вкладке "
                                               "\"Отправка\". Введенное значение содержит символы, отличные "
                                               "от цифр.")));
}

TEST_F(Saving, ProtocolOfAPaperDocument) {
    frmMDMulti* w = open(QStringLiteral("AppliedDocument"));
    ASSERT_TRUE(w);
    w->УстановитьЗначениеПоля(field(w, "AppliedDocument/Doc4:Number"), QStringLiteral("15"));
    // 31.02.2020 has the right form but no such day, and the protocol reports it as not matching
    // the date format.
    w->УстановитьЗначениеПоля(field(w, "AppliedDocument/Doc4:Date"), QStringLiteral("31.02.2020"));
    w->УстановитьЗначениеПоля(field(w, "AppliedDocument/Quantity/Qua1:Electronically"), QStringLiteral("0"));
    w->УстановитьЗначениеПоля(field(w, "AppliedDocument/Quantity/Qua1:Original/@Quantity"),
                              QStringLiteral("1"));
    dlg::script::answer(dlg::Answer::Cancel);
    w->OKButton->click();
    EXPECT_FALSE(w->Выгружено());
    // The protocol ends with "\r\n", so split leaves a final empty element, which the expected
    // list includes.
    const QStringList lines = protocolText().split(QStringLiteral("\r\n"));
    // The protocol is compared from its first error to its end; the heading above it is not
    // compared.
    const int first = int(lines.indexOf(QRegularExpression(QStringLiteral("^Ошибка: 1\\..*"))));
    ASSERT_GT(first, 0) << protocolText().toStdString();
    EXPECT_EQ(
        lines.mid(first),
        (QStringList{
            QStringLiteral(
                "Ошибка: 1. Не заполнено обязательное поле \"! Код документа\" на вкладке \"Документ\"."),
            QStringLiteral(
                "Ошибка: 2. Некорректно заполнено поле \"! Дата документа\" на вкладке \"Документ\". "
                "Введенное значение не соответствует формату даты \"ДД.ММ.ГГГГ\"."),
            QStringLiteral("Ошибка: 3. Не заполнено обязательное поле \"Количество листов подлинника\" на "
                           "вкладке \"Документ\"."),
            QString(),
            QStringLiteral(
                "Ошибок: 3. При сохранении обнаружены ошибки, рекомендуется исправить ошибки, то есть "
                "заполнить или изменить информацию и повторить сохранение."),
            QString()}));
}

// A customer list of 2,000 people, as a document stores it, opens whole and is
// written back byte for byte.
TEST_F(Saving, TwoThousandCustomersOpenAndSaveWhole) {
    const int xml = НомерЗакладки(QStringLiteral("ТЛЗаказчикXML")),
              text = НомерЗакладки(QStringLiteral("ЗакКР"));
    // Each person is written as the window stores it, XMLText included, so a save that writes the
    // same structure gives back the same text.
    QString stored = QStringLiteral("<Clients>");
    for (int i = 1; i <= 2000; ++i)
        stored += QStringLiteral("<Person><FamilyName>Иванов%1</FamilyName><FirstName>Иван</FirstName>"
                                 "<GroupSnils><SNILS>12345678901</SNILS><XMLText>СНИЛС 12345678901</XMLText>"
                                 "</GroupSnils></Person>")
                      .arg(i);
    stored += QStringLiteral("</Clients>");
    // The field must hold the whole text unchanged before the editor reads it.
    ASSERT_TRUE(form->УстановитьЗначениеПоля(xml, stored));
    ASSERT_EQ(form->ЗначениеПоля(xml), stored);

    frmMDMulti* w = editor(QStringLiteral("Clients2017"), form.get(), xml, text, -1);
    ASSERT_TRUE(w);
    EXPECT_TRUE(dlg::script::asked().empty());
    EXPECT_EQ(status(w), QStringLiteral("Открыто."));
    FlexGrid* people = grid(w, "Clients/Person");
    // 2000 people plus the header row give 2001 rows, and row 2000 holds the last person.
    ASSERT_EQ(people->Rows(), 2001);
    EXPECT_EQ(people->TextMatrix(2000, 1), QStringLiteral("Иванов2000"));
    // The field is cleared first, so the equal text afterwards can only have come from the save.
    form->УстановитьЗначениеПоля(xml, QString());
    bool close = false;
    ASSERT_TRUE(w->Сохранить(close));
    EXPECT_EQ(form->ЗначениеПоля(xml), stored);
}

// Stored texts longer than a box's own maximum and than the field's length stay
// whole in a text field, a hidden field, the lists and the cells, when a list
// is clicked and left and when a cell is entered and left; the texts a save
// takes come back byte for byte.
TEST_F(Saving, LongStoredValuesStayWholeInFieldsListsAndCells) {
    const int xml = НомерЗакладки(QStringLiteral("XMLЗаявлениеXML")),
              text = НомерЗакладки(QStringLiteral("XMLЗаявление"));
    // Adds the 17-character chunk " текст 0123456789" until the size is reached. The result is at
    // least that long and at most 16 characters longer.
    auto longText = [](const QString& head, int size) {
        QString t = head;
        while (t.size() < size)
            t += QStringLiteral(" текст 0123456789");
        return t;
    };
    const QString sender = longText(QStringLiteral("отправитель"), 50000);
    const QString declarant = QStringLiteral("<Declarant><Person><FamilyName>") +
                              longText(QStringLiteral("заявитель"), 40000) +
                              QStringLiteral("</FamilyName></Person></Declarant>");
    const QString folder = longText(QStringLiteral("дело"), 40000);
    const QString change = longText(QStringLiteral("изменение"), 60000);
    const QString document =
        QStringLiteral("<Applied_Document><Code_Document>558101010000</Code_Document><Name>") +
        longText(QStringLiteral("документ"), 45000) + QStringLiteral("</Name></Applied_Document>");
    // The sender, folder, declarant, document name and change text are each tens of thousands of
    // characters, well past a box's own maximum.
    const QString stored =
        QStringLiteral("<Requests_GZK_Realty><SenderName>") + sender + QStringLiteral("</SenderName>") +
        declarant +
        QStringLiteral("<KindPersonal>1</KindPersonal><Organization_RR><KPP_RR>7701010010</KPP_RR>"
                       "</Organization_RR><ReqRegFolder>") +
        folder + QStringLiteral("</ReqRegFolder><ReqДокументы>") + document +
        QStringLiteral("</ReqДокументы>") + QStringLiteral("<Current_Changes><Cur_Change><Cur_Change_Text>") +
        change + QStringLiteral("</Cur_Change_Text></Cur_Change></Current_Changes></Requests_GZK_Realty>");
    ASSERT_TRUE(form->УстановитьЗначениеПоля(xml, stored));

    frmMDMulti* w = editor(QStringLiteral("Requests_GZK_Realty"), form.get(), xml, text, -1);
    ASSERT_TRUE(w);
    const int kpp = field(w, "Requests_GZK_Realty/Organization_RR/KPP_RR");
    const int senderField = field(w, "Requests_GZK_Realty/SenderName"),
              folderField = field(w, "Requests_GZK_Realty/ReqRegFolder");
    const int declarantField = field(w, "Requests_GZK_Realty/Declarant");
    FlexGrid* changes = grid(w, "Requests_GZK_Realty/Current_Changes");
    FlexGrid* documents = grid(w, "Requests_GZK_Realty/ReqДокументы");
    ASSERT_TRUE(changes && documents);
    // Each long value must reach its field or cell whole. Equal sizes show nothing was cut.
    EXPECT_EQ(w->ЗначениеПоля(senderField).size(), sender.size());
    EXPECT_EQ(w->ЗначениеПоля(folderField).size(), folder.size());
    EXPECT_EQ(w->ЗначениеПоля(kpp), QStringLiteral("7701010010"));
    EXPECT_EQ(w->ЗначениеПоля(declarantField).size(), declarant.size());
    EXPECT_EQ(changes->TextMatrix(1, 2).size(), change.size());
    EXPECT_EQ(documents->TextMatrix(1, documents->Cols() - 1).size(), document.size());

    // The KPP list clicked and left, as the user does; typing is held to its length all the same.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    auto* list = w->Cm.at(kpp);
    ASSERT_EQ(list->property("Tag").toInt(), 9);
    ASSERT_TRUE(list->isEnabled());
    // The list is clicked into and then left by focusing another field, as a user would. Its text
    // must survive leaving.
    QTest::mouseClick(list->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(list->hasFocus());
    w->Text.at(senderField)->setFocus();
    EXPECT_EQ(list->currentText(), QStringLiteral("7701010010"));
    list->lineEdit()->end(false);
    // The KPP already has 10 characters, so the typed "5" is not added.
    QTest::keyClicks(list->lineEdit(), QStringLiteral("5"));
    EXPECT_EQ(list->currentText(), QStringLiteral("7701010010"));

    // The cells entered through their list and their text editor, and left.
    const QString code = longText(QStringLiteral("код"), 35000);
    // The flag is on only while the cell is written and is turned off again at once, so the clicks
    // below run with it off.
    состояниеMDMulti().ЗагрузкаТаблицыMDMulti = true;
    changes->setTextMatrix(1, 1, code); // as a stored text the list of the column does not hold
    состояниеMDMulti().ЗагрузкаТаблицыMDMulti = false;
    const int table = field(w, "Requests_GZK_Realty/Current_Changes");
    // Columns 1, 2 and 3 are entered in turn and then column 1 again. Each cell's editor is opened
    // and the previous cell is left, and neither text may be changed by that.
    for (int col : {1, 2, 3, 1}) {
        changes->setFocus();
        ВыделитьЯчейки(*changes, 1, col, 1, col);
        w->FG_Click(table);
    }
    EXPECT_EQ(changes->TextMatrix(1, 1), code);
    EXPECT_EQ(changes->TextMatrix(1, 2), change);
    EXPECT_EQ(w->ЗначениеПоля(senderField).size(), sender.size());

    // The save refuses what is longer than its field allows; what it takes comes back whole.
    w->УстановитьЗначениеПоля(senderField, QStringLiteral("отправитель"));
    w->УстановитьЗначениеПоля(folderField, QString());
    w->УстановитьЗначениеПоля(kpp, QStringLiteral("770101001"));
    // With Rows set to 1 only the header row remains, so no change rows are saved.
    changes->setRows(1);
    fillRequired(w);
    bool close = false;
    ASSERT_TRUE(w->Сохранить(close)) << status(w).toStdString();
    frmMDMulti* again = editor(QStringLiteral("Requests_GZK_Realty"), form.get(), xml, text, -1);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ЗначениеПоля(declarantField), declarant);
    documents = grid(again, "Requests_GZK_Realty/ReqДокументы");
    // The readable text the save writes is its own; the document's data are as stored.
    const QString data = document.left(document.indexOf(QStringLiteral("</Name>")) + 7);
    EXPECT_TRUE(documents->TextMatrix(1, documents->Cols() - 1).startsWith(data));
}

TEST_F(Saving, LockedRequestGroupIsNeitherDemandedNorWritten) {
    const int xml = НомерЗакладки(QStringLiteral("XMLЗаявлениеXML")),
              text = НомерЗакладки(QStringLiteral("XMLЗаявление"));
    ASSERT_GE(xml, 0);
    // The office fields belong to the group that applies when the box is ticked. The delivery
    // fields belong to the group that applies when it is not.
    const QStringList office = {"Organization_RR/Name_RR", "Organization_RR/INN_RR",
                                "Organization_RR/KPP_RR",  "Organization_RR/OGRN_RR",
                                "Organization_RR/Code_RR", "Paper"};
    const QStringList delivery = {"Kind_Delivery", "Recipient", "Address"};
    // Ticked: the office group applies; unticked: the delivery group. The
    // other group is either left empty or filled while it was open.
    for (const bool personal : {true, false})
        for (const bool bothFilled : {false, true}) {
            SCOPED_TRACE(std::string(personal ? "personal" : "delivery") + (bothFilled ? ", both" : ""));
            dlg::script::clear();
            // Each round starts from an empty stored value, so the editor opens with the box in
            // the same state every time.
            form->УстановитьЗначениеПоля(xml, QString());
            frmMDMulti* w = editor(QStringLiteral("Requests_GZK_Realty"), form.get(), xml, text, -1);
            ASSERT_TRUE(w);
            auto* box = qobject_cast<QCheckBox*>(
                w->ЭлементУправления(field(w, "Requests_GZK_Realty/KindPersonal"), 0));
            ASSERT_TRUE(box);
            // With bothFilled the box is first switched the other way, so fillRequired also fills
            // the group that will be locked once the box is switched back.
            if (bothFilled) box->click();
            fillRequired(w);
            // The box is then brought to the state this round tests, whatever fillRequired left it
            // in.
            if (box->isChecked() != personal) box->click();
            const QStringList& locked = personal ? delivery : office;
            for (const QString& name : locked) {
                const int r = w->НомерЗакладки(QStringLiteral("Requests_GZK_Realty/") + name);
                ASSERT_GE(r, 0);
                EXPECT_TRUE(w->ЭлементУправления(r, 0)->isEnabled()) << "locked, not disabled";
                // When only one group is filled, the locked group is emptied. The editor must not
                // demand it even so.
                if (!bothFilled) w->УстановитьЗначениеПоля(r, QString());
            }
            w->УстановитьЗначениеПоля(
                field(w, "Requests_GZK_Realty/Declarant"),
                QStringLiteral(
                    "<Declarant><Organization><Name>ООО Ромашка</Name></Organization></Declarant>"));
            w->УстановитьЗначениеПоля(1, QStringLiteral("Заявление"));
            dlg::script::answer(dlg::Answer::Cancel); // a question on warnings: save all the same
            bool close = false;
            EXPECT_TRUE(w->Сохранить(close)) << protocolText().toStdString();
            const QString saved = form->ЗначениеПоля(xml);
            ASSERT_FALSE(saved.isEmpty());
            for (const QString& name : locked)
                EXPECT_FALSE(saved.contains(u'<' + name.section(u'/', -1))) << saved.toStdString();
            for (const QString& name : personal ? office : delivery)
                if (name != QStringLiteral("Address") && !name.startsWith(QStringLiteral("Organization_RR/")))
                    EXPECT_TRUE(saved.contains(u'<' + name + u'>')) << saved.toStdString();
        }
}

namespace {
// The protocol of a refused save, from its first error or warning to the end.
QStringList protocolErrors() {
    const QStringList lines = protocolText().split(QStringLiteral("\r\n"));
    // The search matches a first error or a first warning. With neither, the whole text is
    // returned, so a failing comparison shows everything.
    const int first =
        int(lines.indexOf(QRegularExpression(QStringLiteral("^(Ошибка|Предупреждение): 1\\..*"))));
    return first < 0 ? lines : lines.mid(first);
}
} // namespace

TEST_F(Saving, ProtocolsOfAStatementAndADeclarant) {
    const QString summary =
        QStringLiteral("Ошибок: %1. При сохранении обнаружены ошибки, рекомендуется исправить "
                       "ошибки, то есть заполнить или изменить информацию и повторить сохранение.");
    // Builds the protocol line for a missing required field, numbered n, with the field's caption
    // and its tab.
    auto missing = [](int n, const char* caption, const char* tab) {
        return QStringLiteral("Ошибка: %1. Не заполнено обязательное поле \"%2\" на вкладке \"%3\".")
            .arg(n)
            .arg(QString::fromUtf8(caption), QString::fromUtf8(tab));
    };
    const QString declarants =
        QStringLiteral("Не заполнена обязательная таблица \"! Заявители\" на вкладке \"Заявление\".");
    // field and value are both null when nothing is set before the save.
    struct Case {
        const char* kind;
        const char* field; // set before the save
        const char* value;
        QStringList lines;
    };
    const Case cases[] = {
        // A statement for registration: the way to deliver the answer is required.
        {"StatementGKN",
         nullptr,
         nullptr,
         {missing(1, "! Полное наименование адресата (ОКУ)", "Заявление"), "Ошибка: 2. " + declarants,
          missing(3, "Форма и способ получения кадастрового паспорта/выписки", "Заявление"), QString(),
          summary.arg(3), QString()}},
        // Further documents: the number of the main statement is required instead.
        {"StatementGKN",
         "StatementGKN/Type",
         "Представление дополнительных документов",
         {missing(1, "! Полное наименование адресата (ОКУ)", "Заявление"),
          missing(2, "Номер основного заявления, к которому дополнительно подаются документы", "Заявление"),
          "Ошибка: 3. " + declarants, QString(), summary.arg(3), QString()}},
        // A person with a surname alone; the organisation's fields are not asked for.
        {"Declarant",
         "Declarant/Person/FIO/Surname",
         "Иванов",
         {missing(1, "! Имя", "Заявитель"), missing(2, "! Документ, удостоверяющий личность", "Заявитель"),
          QString(), summary.arg(2), QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind + std::string(" ") + (c.value ? c.value : ""));
        dlg::script::clear();
        // The protocol file is removed first so the lines compared come from this save alone.
        QFile::remove(QDir(ПапкаПрограммы()).filePath(QStringLiteral("Протокол ошибок.txt")));
        frmMDMulti* w = open(QString::fromUtf8(c.kind));
        ASSERT_TRUE(w);
        if (c.field) w->УстановитьЗначениеПоля(field(w, c.field), QString::fromUtf8(c.value));
        // Cancel answers the error question without showing the protocol.
        dlg::script::answer(dlg::Answer::Cancel);
        w->OKButton->click();
        EXPECT_FALSE(w->Выгружено());
        EXPECT_EQ(protocolErrors(), c.lines) << protocolText().toStdString();
    }
}

// The identifying data of a customer, opened from its row: the switch decides
// which fields are required, and the print text must hold the SNILS.
TEST_F(Saving, ProtocolsOfACustomersIdentifyingData) {
    const int xml = НомерЗакладки(QStringLiteral("ТЛЗаказчикXML")),
              text = НомерЗакладки(QStringLiteral("ЗакКР"));
    // The identifying-data editor is opened from row 1 of this editor's people grid, so the family
    // name there is filled first.
    frmMDMulti* clients = editor(QStringLiteral("Clients2017"), form.get(), xml, text, -1);
    ASSERT_TRUE(clients);
    const int people = field(clients, "Clients/Person");
    grid(clients, "Clients/Person")->setTextMatrix(1, 1, QStringLiteral("Иванов"));
    const QString summary =
        QStringLiteral("Ошибок: %1. При сохранении обнаружены ошибки, рекомендуется исправить "
                       "ошибки, то есть заполнить или изменить информацию и повторить сохранение.");
    // The same required field gives different advice depending on the tick: untick when the SNILS
    // is present, tick when it is absent.
    auto missing = [](int n, const char* caption, bool ticked) {
        return QStringLiteral(
                   "Ошибка: %1. Не заполнено обязательное поле \"%2\" на вкладке \"Описание\". Данное "
                   "поле является обязательным для заполнения в случае %3 СНИЛС. При необходимости %4 "
                   "галочку \"СНИЛС в наличии\".")
            .arg(n)
            .arg(QString::fromUtf8(caption),
                 ticked ? QStringLiteral("наличия") : QStringLiteral("отсутствия"),
                 ticked ? QStringLiteral("снимите") : QStringLiteral("установите"));
    };
    // The print text alone is no electronic data: each case fills one more field.
    struct Case {
        // ticked is written to XMLTextNode as "1" or "0".
        bool ticked;
        const char* snils;
        const char* address; // the address's text
        const char* print;
        QStringList lines;
    };
    const Case cases[] = {
        {true,
         "",
         "г. Тверь",
         "СНИЛС",
         {missing(1, "! Страховой номер индивидуального лицевого счета", true), QString(), summary.arg(1),
          QString()}},
        {false,
         "12345678901",
         "",
         "СНИЛС",
         {missing(1, "! Адрес", false), missing(2, "! Реквизиты документа", false), QString(), summary.arg(2),
          QString()}},
        // The print text writes the number with its dashes: not the same.
        {true,
         "12345678901",
         "",
         "СНИЛС 123-456-789 01",
         {QStringLiteral(
              "Предупреждение: 1. Возможно, некорректно заполнено поле \"! Идентифицирующие сведения\" в "
              "разделе \"Описание\". Значение реквизита печатного документа \"! Идентифицирующие "
              "сведения\" отличается от сведений, внесенных в поле электронного документа \"! Страховой "
              "номер индивидуального лицевого счета\". Сведения о СНИЛС для печатного и электронного "
              "документов должны совпадать."),
          QString(),
          QStringLiteral(
              "Предупреждений: 1. Предупреждения не являются ошибками, они выдаются, если есть сомнения "
              "(несоответствия) в правильности введенной информации. Если Вы уверены, что информация "
              "введена верно, то предупреждения можно игнорировать."),
          QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.print) + " " + c.snils + (c.ticked ? " ticked" : ""));
        dlg::script::clear();
        QFile::remove(QDir(ПапкаПрограммы()).filePath(QStringLiteral("Протокол ошибок.txt")));
        // A new editor is opened for each case with the customer editor as parent, so no earlier
        // case's values carry over.
        frmMDMulti* w = editor(QStringLiteral("GroupSnils"), clients, people % 1000, people, 1, clients);
        ASSERT_TRUE(w);
        // The tick decides which fields are required: the SNILS when ticked, the address and the
        // document details when not.
        w->УстановитьЗначениеПоля(field(w, "GroupSnils/XMLTextNode"), c.ticked ? "1" : "0");
        w->УстановитьЗначениеПоля(field(w, "GroupSnils/SNILS"), QString::fromUtf8(c.snils));
        w->УстановитьЗначениеПоля(field(w, "GroupSnils/Address/XMLText"), QString::fromUtf8(c.address));
        // In the third case the print text writes the SNILS with dashes, so it differs from the
        // electronic value and gives a warning rather than an error.
        w->УстановитьЗначениеПоля(1, QString::fromUtf8(c.print));
        dlg::script::answer(dlg::Answer::Ok); // open the protocol, do not save
        w->OKButton->click();
        EXPECT_FALSE(w->Выгружено());
        EXPECT_EQ(protocolErrors(), c.lines) << askedTexts().join("\n").toStdString();
    }
}
