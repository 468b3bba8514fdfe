// The copy from a plan entry run for real: the editor hands its focused table
// row to the copy engine over the main window and opens the chosen entry.
#include "EditorFixture.h"

#include "../mainwindow/FormFixture.h"
#include "content/CopyFromDocument.h"
#include "platform/FlexGrid.h"
#include "windows/frmInsertXml.h"

#include <QComboBox>
#include <QPushButton>

namespace {

class CopyFromPlan : public EditorFixture {
  protected:
    // The descriptions are loaded once; then each test gets a fresh main form holding a document,
    // which the editors use as their main window.
    void SetUp() override {
        EditorFixture::SetUp();
        загрузитьОписанияОдинРаз();
        form = std::make_unique<Form1>();
        построитьДокумент(*form, 6, {QStringLiteral("Исходные")});
        form->ЗаголовокОкна();
    }
    // Plan documents are global, so they are cleared between tests. The main form is released
    // last, after the base TearDown.
    void TearDown() override {
        ДокументыПлана.clear();
        EditorFixture::TearDown();
        form.reset();
    }
    // Returns null if Form_Load fails. Otherwise the window is shown and kept in editors, so the
    // returned pointer stays valid.
    frmMDMulti* editor(const QString& kind) {
        auto w = std::make_unique<frmMDMulti>();
        w->sRVers = kind;
        w->formname = kind;
        w->isOwner = QStringLiteral("никто");
        w->главное = form.get();
        if (!w->Form_Load()) return nullptr;
        w->resize(900, 700);
        w->show();
        editors.push_back(std::move(w));
        return editors.back().get();
    }
    std::unique_ptr<Form1> form;
};

} // namespace

TEST_F(CopyFromPlan, RowOfTheEditorFromAnotherRow) {
    frmMDMulti* w = editor(QStringLiteral("Clients"));
    ASSERT_TRUE(w);
    const QString table = QStringLiteral("Clients/Person");
    auto* g = qobject_cast<FlexGrid*>(w->ЭлементУправления(w->НомерЗакладки(table), 0));
    ASSERT_TRUE(g);
    const int textCol = w->НомерГрафы(table, QStringLiteral("NotXML_Clients/Person/GroupSnils/XMLText"));
    const int xmlCol = w->НомерГрафы(table, QStringLiteral("Clients/Person/GroupSnils"));
    ASSERT_GT(textCol, 0);
    ASSERT_GT(xmlCol, 0);
    // Row 2 holds the compound value and row 1 is the current row, so the copy must take its
    // source from another row.
    g->setRows(3);
    g->setTextMatrix(2, textCol, QStringLiteral("СНИЛС 123"));
    g->setTextMatrix(2, xmlCol, QStringLiteral("<GroupSnils><Snils>123</Snils></GroupSnils>"));
    g->setRow(1);
    g->setFocus();

    int offered = -1;
    // The scripted modals run in order: the picker first, then the nested editor it opens.
    dlg::script::modal([&](QDialog& d) {
        auto& picker = dynamic_cast<frmInsertXml&>(d);
        offered = picker.doc->count();
        picker.bPrint->click();
        return picker.result();
    });
    bool copyFlag = false;
    QString kind;
    int row = -1;
    dlg::script::modal([&](QDialog& d) {
        if (auto* nested = qobject_cast<frmMDMulti*>(&d)) {
            copyFlag = nested->itsCopy;
            kind = nested->sRVers;
            row = nested->rowMain;
        }
        return int(QDialog::Rejected);
    });
    // The picker offered one entry, built from row 2's XML. The entry opened a copy editor of kind
    // GroupSnils aimed at row 1. Rejecting it leaves НомерПоляXML at -1.
    w->CopyFrom(true);
    EXPECT_EQ(offered, 1);
    // An upper bound of 0 means exactly one plan document.
    ASSERT_EQ(UBoundДокументовПлана(), 0);
    EXPECT_EQ(ДокументыПлана[0].XML, QStringLiteral("<GroupSnils><Snils>123</Snils></GroupSnils>"));
    EXPECT_TRUE(copyFlag);
    EXPECT_EQ(kind, QStringLiteral("GroupSnils"));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(w->НомерПоляXML, -1);
}

TEST_F(CopyFromPlan, TableWithoutCompoundValues) {
    frmMDMulti* w = editor(QStringLiteral("Document"));
    ASSERT_TRUE(w);
    // The cell editor of the table has the focus.
    w->FGIndexM = w->НомерЗакладки(QStringLiteral("Document/AppliedFiles"));
    w->txtEdit->show();
    w->txtEdit->setFocus();
    // A table with no compound columns has nothing to copy, so CopyFrom only reports that in a
    // message.
    w->CopyFrom(true);
    ASSERT_FALSE(dlg::script::asked().empty());
    EXPECT_EQ(dlg::script::asked().back().text,
              QStringLiteral("В таблице не содержится сведений электронного документа!"));
}
