// F9 in the editor window: the field it works on, the questions and messages
// in their order, and what is written.
#include "EditorFixture.h"

#include "mainwindow/FieldsInternal.h"
#include "subrecord/Calculation.h"

namespace {

// TearDown removes the four settings keys the tests save, so a value stored by one test does not
// reach the next.
class Calculate : public EditorFixture {
  protected:
    void TearDown() override {
        for (const char* key :
             {"МПОтправительНаим", "МПЗаявлениеОКУ", "МПЗаявительСвед", "МПЗаявительСведXML"})
            settings::remove("Settings", key);
        EditorFixture::TearDown();
    }
    // Returns nullptr when the control is not a QLineEdit, because qobject_cast fails.
    QLineEdit* line(frmMDMulti* w, const char* name) {
        return qobject_cast<QLineEdit*>(w->ЭлементУправления(id(w, name), 0));
    }
    // Collects the question texts in the order the scripted dialogs saw them, so a test can
    // compare the whole sequence with one check.
    QStringList asked() const {
        QStringList out;
        for (const dlg::Asked& a : dlg::script::asked())
            out << a.text;
        return out;
    }
    // 120 is the Windows virtual-key code for F9, sent with no modifiers. The result reports
    // whether the window handled the key: the settings window returns false.
    bool f9(frmMDMulti* w) { return w->Form_KeyDown(120, 0); }
};

} // namespace

// The " - " in the field counts as empty, so the setting is written without a question, NoSaveM
// turns true and the title gains " *".
TEST_F(Calculate, SettingWrittenAfterTheOverwriteQuestion) {
    settings::save("Settings", "МПОтправительНаим", "Бюро");
    frmMDMulti* w = open("Requests_GZK_Realty");
    ASSERT_TRUE(w);
    QLineEdit* sender = line(w, "Requests_GZK_Realty/SenderName");
    ASSERT_TRUE(sender);
    sender->setText(" - ");
    w->NoSaveM = false;
    sender->setFocus();
    EXPECT_TRUE(f9(w));
    EXPECT_EQ(sender->text(), "Бюро"); // a dash alone is empty: no question
    EXPECT_TRUE(asked().isEmpty());
    EXPECT_TRUE(w->NoSaveM);
    EXPECT_TRUE(w->windowTitle().endsWith(" *"));

    // Cancel keeps the field; the same text again marks nothing.
    sender->setText("Старое");
    // NoSaveM is reset before each run so that each check sees only the marking done by that run.
    w->NoSaveM = false;
    dlg::script::answer(dlg::Answer::Cancel);
    f9(w);
    EXPECT_EQ(sender->text(), "Старое");
    EXPECT_EQ(asked(), QStringList({текстыРасчета::kЗаполнено}));
    // After Ok, the setting equals the text already there, so nothing changes and NoSaveM stays
    // false.
    sender->setText("Бюро");
    w->NoSaveM = false;
    dlg::script::answer(dlg::Answer::Ok);
    f9(w);
    EXPECT_FALSE(w->NoSaveM);

    // An empty setting never clears a filled field.
    settings::remove("Settings", "МПОтправительНаим");
    // An Ok is queued in case a question is shown. With the setting removed, the filled field
    // keeps "Бюро" and is not marked changed.
    dlg::script::answer(dlg::Answer::Ok);
    f9(w);
    EXPECT_EQ(sender->text(), "Бюро");
    EXPECT_FALSE(w->NoSaveM);
}

// In the first run both fields are empty: the text and the declarant XML are filled from the two
// settings with no question. In the second run the XML setting differs. The field question gets
// Ok, and a second question, about the XML being already filled, gets Cancel, so the old XML
// stays.
TEST_F(Calculate, DeclarantFromTheSettingsAsksBeforeReplacingTheXml) {
    settings::save("Settings", "МПЗаявительСвед", "Иванов И. И.");
    settings::save("Settings", "МПЗаявительСведXML", "<Declarant/>");
    frmMDMulti* w = open("Requests_GZK_Realty");
    ASSERT_TRUE(w);
    QWidget* text = w->ЭлементУправления(id(w, "Requests_GZK_Realty/ReqЗаявительСвед"), 0);
    QWidget* xml = w->ЭлементУправления(id(w, "Requests_GZK_Realty/Declarant"), 0);
    ASSERT_TRUE(text && xml);
    // The value is read from whichever control type the field uses; any other type gives an empty
    // string.
    auto value = [](QWidget* c) {
        if (auto* le = qobject_cast<QLineEdit*>(c)) return le->text();
        if (auto* te = qobject_cast<QPlainTextEdit*>(c)) return te->toPlainText();
        return QString();
    };
    text->setFocus();
    f9(w);
    EXPECT_EQ(value(text), "Иванов И. И.");
    EXPECT_EQ(value(xml), "<Declarant/>");
    EXPECT_TRUE(asked().isEmpty());

    settings::save("Settings", "МПЗаявительСведXML", "<Declarant><Person/></Declarant>");
    dlg::script::answer(dlg::Answer::Ok);     // the field itself
    dlg::script::answer(dlg::Answer::Cancel); // the declarant's XML is kept
    f9(w);
    ASSERT_EQ(asked().size(), 2);
    EXPECT_EQ(asked()[0], текстыРасчета::kЗаполнено);
    EXPECT_TRUE(asked()[1].contains("уже заполнено")) << asked()[1].toStdString();
    EXPECT_EQ(value(xml), "<Declarant/>");
}

// The recipient may be a QLineEdit or a QPlainTextEdit, so both are set and both are read. The old
// text "Прежний" is replaced with no question asked.
TEST_F(Calculate, StatementRecipientOverwrittenWithoutAsking) {
    settings::save("Settings", "МПЗаявлениеОКУ", "Росреестр");
    frmMDMulti* w = open("StatementGKN");
    ASSERT_TRUE(w);
    QWidget* recipient = w->ЭлементУправления(id(w, "StatementGKN/Title/RecipientName"), 0);
    ASSERT_TRUE(recipient);
    if (auto* le = qobject_cast<QLineEdit*>(recipient)) le->setText("Прежний");
    if (auto* te = qobject_cast<QPlainTextEdit*>(recipient)) te->setPlainText("Прежний");
    recipient->setFocus();
    f9(w);
    EXPECT_TRUE(asked().isEmpty());
    const QString now = qobject_cast<QLineEdit*>(recipient)
                            ? qobject_cast<QLineEdit*>(recipient)->text()
                            : qobject_cast<QPlainTextEdit*>(recipient)->toPlainText();
    EXPECT_EQ(now, "Росреестр");
}

// Ok answers the overwrite question. The message kНетЗаявлений follows, and the old folder text
// and NoSaveM stay untouched because no request number was found.
TEST_F(Calculate, RequestNumberMissingIsToldAndClearsNothing) {
    frmMDMulti* w = open("Requests_GZK_Realty");
    ASSERT_TRUE(w);
    auto* folder =
        qobject_cast<QComboBox*>(w->ЭлементУправления(id(w, "Requests_GZK_Realty/ReqRegFolder"), 0));
    ASSERT_TRUE(folder);
    folder->setEditText("старый номер");
    w->NoSaveM = false;
    folder->setEnabled(true); // the way of receipt may have locked it
    folder->show();           // below the page
    folder->setFocus();
    // This checks that focus really landed on the field before F9; otherwise the calculation would
    // act on another control.
    ASSERT_EQ(w->ЭлементНомер(поля::активныйЭлемент(w)), id(w, "Requests_GZK_Realty/ReqRegFolder"));
    dlg::script::answer(dlg::Answer::Ok);
    f9(w);
    EXPECT_EQ(asked(), QStringList({текстыРасчета::kЗаполнено, текстыРасчета::kНетЗаявлений}));
    EXPECT_EQ(folder->currentText(), "старый номер");
    EXPECT_FALSE(w->NoSaveM);
}

// Document/Number has no rule, so the only message is kНеПредусмотрен.
TEST_F(Calculate, FieldChoiceInTheWindow) {
    frmMDMulti* w = open("Document");
    ASSERT_TRUE(w);
    // A field without a rule.
    line(w, "Document/Number")->setFocus();
    f9(w);
    EXPECT_EQ(asked(), QStringList({текстыРасчета::kНеПредусмотрен}));

    // The in-cell editor stands for the grid under edit: a table has no rule; the editor is hidden.
    dlg::script::clear();
    // With FGIndexM naming a grid, F9 in txtEdit works on that grid. The grid has no rule, and the
    // in-cell editor is hidden afterwards.
    w->FGIndexM = id(w, "Document/AppliedFiles");
    w->txtEdit->show();
    w->txtEdit->setFocus();
    f9(w);
    EXPECT_EQ(asked(), QStringList({текстыРасчета::kНеПредусмотрен}));
    EXPECT_FALSE(w->txtEdit->isVisible());

    // No grid under edit: nothing to calculate.
    dlg::script::clear();
    // With FGIndexM at -1 there is no field. The window shows kНеВыбрано, the status becomes
    // kНеВыполнен, and txtEdit stays visible.
    w->FGIndexM = -1;
    w->txtEdit->show();
    w->txtEdit->setFocus();
    f9(w);
    EXPECT_EQ(asked(), QStringList({текстыРасчета::kНеВыбрано}));
    EXPECT_EQ(status(w), текстыРасчета::kНеВыполнен);
    EXPECT_TRUE(w->txtEdit->isVisible()); // left as it was
}

// In the settings window F9 is not handled at all: the call returns false and no message is shown.
TEST_F(Calculate, NotInTheSettingsWindow) {
    frmMDMulti* w = open("Настройки");
    ASSERT_TRUE(w);
    EXPECT_FALSE(f9(w));
    EXPECT_TRUE(asked().isEmpty());
}

// The nested editor is tied to its parent through РодительскийРедакторM and kMain. Its print field
// is named "NotXML_" plus the parent's field name. The number " 12\r\n" is trimmed and joined to
// the series with ", ".
TEST_F(Calculate, DocumentPrintFieldJoinsTheOwnFields) {
    frmMDMulti* parent = open("Declarant");
    ASSERT_TRUE(parent);
    auto nested = std::make_unique<frmMDMulti>();
    nested->sRVers = "Document";
    nested->formname = "Документ";
    nested->kMain = id(parent, "Declarant/Person/Document");
    nested->РодительскийРедакторM = parent;
    ASSERT_TRUE(nested->Form_Load());
    nested->resize(900, 700);
    nested->show();
    frmMDMulti* w = nested.get();
    editors.push_back(std::move(nested));

    const int print = id(w, "NotXML_Declarant/Person/Document");
    ASSERT_GE(print, 0);
    line(w, "Document/Series")->setText("АБ");
    line(w, "Document/Number")->setText(" 12\r\n");
    QWidget* target = w->ЭлементУправления(print, 0);
    ASSERT_TRUE(target);
    target->setFocus();
    f9(w);
    QString text;
    if (auto* le = qobject_cast<QLineEdit*>(target)) text = le->text();
    if (auto* te = qobject_cast<QPlainTextEdit*>(target)) text = te->toPlainText();
    EXPECT_TRUE(text.contains("АБ, 12")) << text.toStdString();
    EXPECT_TRUE(asked().isEmpty());
}
