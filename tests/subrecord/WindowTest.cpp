// The sub-record editor window: load, settings mode, closing, toolbar and keys.
#include "EditorFixture.h"

#include "mainwindow/FieldWindows.h"
#include "mainwindow/Form1.h"

#include <QAction>

using Answer = dlg::Answer;

namespace {
// kShift and kCtrl are bit flags for the second argument of Form_KeyDown and combine with |, so
// kCtrl | kShift is 3; the case table in HotKeys also passes 4 directly for the Alt case.
constexpr int kShift = 1, kCtrl = 2;
}

// An unknown kind makes open return null without recording any dialog and leaves no current editor
// registered; a lower-case spelling of a known kind still opens.
TEST_F(EditorFixture, UnknownKindUnloadsWithoutAWord) {
    EXPECT_EQ(open(QStringLiteral("Building")), nullptr);
    EXPECT_TRUE(dlg::script::asked().empty());
    EXPECT_EQ(состояниеMDMulti().ТекущаяФормаMDMulti(), nullptr);
    // The kind is found whatever its case, and shown under its base key.
    frmMDMulti* w = open(QStringLiteral("documentd"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->TS1->Tag(1), QStringLiteral("Document"));
    // The title keeps the spelling the kind was opened with, while the tab's tag carries the base
    // key.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Раздел - documentd"));
}

TEST_F(EditorFixture, SettingsModeReadsAndWritesTheSettings) {
    // The stored settings are seeded before opening so the loaded values can be checked: a saved
    // code, two removed keys and an old certificate. With its key removed, МПЗаявление loads
    // unchecked and ShowOnStart loads checked.
    settings::save("Settings", "МПОтправительКод", "7701");
    settings::remove("Settings", "МПЗаявление");
    settings::remove("Settings", "ShowOnStart");
    settings::save("Settings", "МПСертификат", "старый");
    frmMDMulti* w = open(QStringLiteral("Настройки"));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->Toolbar1->isHidden());
    EXPECT_TRUE(w->SB1->isHidden());
    for (QPushButton* b : {w->OKButton, w->CancelButton, w->Комманда2})
        EXPECT_FALSE(b->isHidden());
    // Settings mode has exactly two tabs; tab indices start at 1, so 2 is the second tab.
    ASSERT_EQ(w->TS1->Count(), 2);
    EXPECT_EQ(w->TS1->Caption(2), QStringLiteral("Отправка"));
    EXPECT_EQ(w->TS1->ToolTipText(2), QStringLiteral("Настройки отправки на портал Росреестра"));

    // id maps a key to its field number, and the second argument of ЭлементУправления picks a
    // control of that field; 0 is the editable box throughout these tests.
    auto* code = qobject_cast<QLineEdit*>(w->ЭлементУправления(id(w, "МПОтправительКод"), 0));
    ASSERT_TRUE(code);
    EXPECT_EQ(code->text(), QStringLiteral("7701"));
    EXPECT_FALSE(qobject_cast<QCheckBox*>(w->ЭлементУправления(id(w, "МПЗаявление"), 0))->isChecked());
    EXPECT_TRUE(qobject_cast<QCheckBox*>(w->ЭлементУправления(id(w, "ShowOnStart"), 0))->isChecked());
    // Filling the form while loading does not count as an edit; only the setText below sets
    // NoSaveM.
    EXPECT_FALSE(w->NoSaveM);
    // Locked fields: the portal, the certificate and the declarant's text.
    w->TS1->setSelectedItem(2);
    for (const char* locked : {"МППортал", "МПСертификат", "МПЗаявительСвед"})
        EXPECT_TRUE(qobject_cast<QLineEdit*>(w->ЭлементУправления(id(w, locked), 0))->isReadOnly()) << locked;
    EXPECT_FALSE(qobject_cast<QLineEdit*>(w->ЭлементУправления(id(w, "МПОКАТОПакет"), 0))->isReadOnly());
    EXPECT_GT(qobject_cast<QComboBox*>(w->ЭлементУправления(id(w, "МПРегионПакет"), 0))->count(), 87);

    // F9 does nothing here.
    EXPECT_FALSE(w->Form_KeyDown(120, 0));
    // Any edit marks the form as unsaved; OK then writes every field back and closes without
    // asking.
    code->setText(QStringLiteral("7702"));
    EXPECT_TRUE(w->NoSaveM);
    w->OKButton->click();
    EXPECT_TRUE(w->Выгружено());
    EXPECT_TRUE(dlg::script::asked().empty());
    EXPECT_EQ(settings::get("Settings", "МПОтправительКод"), QStringLiteral("7702"));
    // Checkbox states are stored as "1" and "0", so the two keys removed before loading now hold
    // explicit values.
    EXPECT_EQ(settings::get("Settings", "ShowOnStart"), QStringLiteral("1"));
    EXPECT_EQ(settings::get("Settings", "МПЗаявление"), QStringLiteral("0"));
    // A stored certificate is shown and stored as it stands.
    EXPECT_EQ(settings::get("Settings", "МПСертификат"), QStringLiteral("старый"));
    // In settings mode РезультатДиалога ends at -1 both after OK and, in the next test, after
    // Cancel.
    EXPECT_EQ(РезультатДиалога, -1);
}

// Cancel discards the typed name: it is not written to the settings, and no unsaved-changes
// question is asked despite the edit.
TEST_F(EditorFixture, SettingsCancelClosesWithoutQuestion) {
    frmMDMulti* w = open(QStringLiteral("Настройки"));
    ASSERT_TRUE(w);
    qobject_cast<QLineEdit*>(w->ЭлементУправления(id(w, "МПОтправительНаим"), 0))
        ->setText(QStringLiteral("ООО"));
    w->CancelButton->click();
    EXPECT_TRUE(w->Выгружено());
    EXPECT_TRUE(dlg::script::asked().empty());
    EXPECT_EQ(РезультатДиалога, -1);
    EXPECT_NE(settings::get("Settings", "МПОтправительНаим"), QStringLiteral("ООО"));
}

TEST_F(EditorFixture, ClosingWithUnsavedChangesAsks) {
    struct Case {
        Answer answer;
        bool closes;
    };
    // Yes saves; the checks find the required fields empty, so the save fails and the window stays.
    for (const Case c : {Case{Answer::Cancel, false}, Case{Answer::No, true}, Case{Answer::Yes, false}}) {
        frmMDMulti* w = open(QStringLiteral("Document"));
        ASSERT_TRUE(w);
        auto* number = qobject_cast<QLineEdit*>(w->ЭлементУправления(id(w, "Document/Number"), 0));
        number->setText(QStringLiteral("12"));
        // Once the number is edited, " *" is appended to the title.
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Раздел - Document *"));
        // The recorded dialogs are cleared and РезультатДиалога reset to 0, so each pass checks
        // only its own question and result.
        dlg::script::clear();
        РезультатДиалога = 0;
        // The scripted answer is used by the next question the editor asks.
        dlg::script::answer(c.answer);
        w->Form_KeyDown(27, 0); // Esc
        // Yes also brings the error summary of the save (and the protocol it offers).
        ASSERT_EQ(dlg::script::asked().size(), c.answer == Answer::Yes ? 3u : 1u);
        EXPECT_EQ(dlg::script::asked()[0].text, QStringLiteral("Сведения не были сохранены. Сохранить?"));
        EXPECT_EQ(w->Выгружено(), c.closes);
        // Closing sets РезультатДиалога to -1; staying open leaves the 0 set above.
        EXPECT_EQ(РезультатДиалога, c.closes ? -1 : 0);
        // When the window stays open, the typed number is kept.
        if (!c.closes) EXPECT_EQ(number->text(), QStringLiteral("12"));
    }
}

TEST_F(EditorFixture, ToolbarButtonsByKind) {
    struct Case {
        const char* kind;
        bool copyXml, red, declarant;
        // kinds is the expected number of ОПФ1 choices; only the two Declarant kinds have any, 2
        // and 4 respectively.
        int kinds;
        bool calculate;
    };
    const Case cases[] = {
        {"Clients", true, true, false, 0, true},
        {"Clients2017", true, true, false, 0, true},
        {"PositionInObject", true, true, false, 0, true},
        {"PositionInObjectCar", true, false, false, 0, true},
        {"StatementGKN", true, true, false, 0, true},
        {"Requests_GZK_Realty", true, true, false, 0, true},
        {"Document", false, false, false, 0, true},
        {"Documents", false, true, false, 0, true},
        {"Declarant", false, true, true, 2, false},
        {"Declarant03", false, true, true, 4, true},
    };
    for (const Case& c : cases) {
        frmMDMulti* w = open(QString::fromUtf8(c.kind), false);
        ASSERT_TRUE(w) << c.kind;
        EXPECT_EQ(w->Toolbar1->Buttons("keyCopyXML")->Visible(), c.copyXml) << c.kind;
        EXPECT_EQ(w->Toolbar1->Buttons("keyRed")->Visible(), c.red) << c.kind;
        EXPECT_EQ(w->Toolbar1->Buttons("keyDeclarant")->Visible(), c.declarant) << c.kind;
        // The separator keySepDecl is shown exactly when keyDeclarant is.
        EXPECT_EQ(w->Toolbar1->Buttons("keySepDecl")->Visible(), c.declarant) << c.kind;
        EXPECT_EQ(w->Toolbar1->Buttons("Calculate")->Visible(), c.calculate) << c.kind;
        ASSERT_EQ(int(w->ОПФ1.size()), c.kinds) << c.kind;
        // When choices exist, the first one, "Физическое лицо", is checked on load and the second
        // is not.
        if (c.kinds) {
            EXPECT_EQ(w->ОПФ1[0]->text(), QStringLiteral("Физическое лицо"));
            EXPECT_TRUE(w->ОПФ1[0]->isChecked());
            EXPECT_FALSE(w->ОПФ1[1]->isChecked());
        }
    }
    frmMDMulti* w = open(QStringLiteral("Document"));
    // The status is cleared so that status(w) afterwards shows only what the following clicks
    // write.
    w->Статус(QString());
    EXPECT_EQ(w->Toolbar1->Buttons("Save")->ToolTipText(), QStringLiteral("Сохранить (Ctrl+S)"));
    // A key the table does not know does nothing.
    w->Toolbar1_ButtonClick(QStringLiteral("Print"));
    EXPECT_EQ(status(w), QString());
    // The document's number has no calculation.
    qobject_cast<QWidget*>(w->ЭлементУправления(id(w, "Document/Number"), 0))->setFocus();
    w->Toolbar1_ButtonClick(QStringLiteral("Calculate"));
    ASSERT_FALSE(dlg::script::asked().empty());
    EXPECT_EQ(dlg::script::asked().back().text,
              QStringLiteral("К сожалению, расчет для данного реквизита не предусмотрен."));
}

TEST_F(EditorFixture, HotKeys) {
    frmMDMulti* w = open(QStringLiteral("Document"));
    ASSERT_TRUE(w);
    auto* number = qobject_cast<QLineEdit*>(w->ЭлементУправления(id(w, "Document/Number"), 0));
    number->setFocus();
    ASSERT_EQ(w->focusWidget(), number);
    // key is the key code, shift the modifier mask, consumed what Form_KeyDown must return.
    struct Case {
        int key, shift;
        bool consumed;
        const char* status; // the start of the status text, or nothing
    };
    // The modifier mask must match exactly: Ctrl+C and Ctrl+Insert are consumed, but Ctrl+Shift+C
    // and Alt+Insert are not. Both of the last two cases save and put a status starting with
    // "Сохранено".
    const Case cases[] = {
        {120, 0, true, nullptr},                   // F9
        {112, 0, true, nullptr},                   // F1
        {46, 0, false, nullptr},                   // Delete on a text field
        {45, 0, false, nullptr},                   // Insert outside grids
        {8, 0, false, nullptr},                    // Backspace
        {67, kCtrl, true, nullptr},                // Ctrl+C
        {45, kCtrl, true, nullptr},                // Ctrl+Insert
        {67, kCtrl | kShift, false, nullptr},      // Ctrl+Shift+C
        {45, 4, false, nullptr},                   // Alt+Insert
        {123, kCtrl, false, nullptr},              // Ctrl+F12
        {83, kCtrl, true, "Сохранено"}, // Ctrl+S
        {123, kShift, true, "Сохранено"},
    };
    for (const Case& c : cases) {
        // The status is cleared before each case, so a status prefix can only come from that key.
        w->Статус(QString());
        EXPECT_EQ(w->Form_KeyDown(c.key, c.shift), c.consumed) << c.key << " " << c.shift;
        if (c.status) EXPECT_TRUE(status(w).startsWith(QString::fromUtf8(c.status))) << c.key;
    }
    // Paste keys: into the focused field.
    QApplication::clipboard()->setText(QStringLiteral("77"));
    number->clear();
    EXPECT_TRUE(w->Form_KeyDown(86, kCtrl));
    EXPECT_TRUE(w->Form_KeyDown(45, kShift));
    EXPECT_EQ(number->text(), QStringLiteral("7777"));
    QApplication::clipboard()->clear();
    // With an empty clipboard the key is still consumed, and only the status explains that nothing
    // was pasted.
    EXPECT_TRUE(w->Form_KeyDown(45, kShift));
    EXPECT_EQ(status(w), QStringLiteral("Буфер обмена пуст. Вставка не выполнена."));

    dlg::script::clear(); // F1 said that the manual is missing here
    // Keys on a grid: Delete goes to the row deletion, passed on when nothing changed; Insert inserts.
    frmMDMulti* d = open(QStringLiteral("Documents"));
    auto* grid = qobject_cast<FlexGrid*>(d->ЭлементУправления(id(d, "Documents"), 0));
    ASSERT_TRUE(grid);
    grid->setFocus();
    // With the grid focused, Delete reaches the row deletion; since nothing changes in a one-cell
    // grid, it returns false and asks nothing.
    EXPECT_FALSE(d->Form_KeyDown(46, 0)); // one cell: the key is the control's
    EXPECT_TRUE(dlg::script::asked().empty());
    dlg::script::answer(dlg::Answer::Cancel);
    // Insert is consumed and asks one question; even though Cancel is the answer, the grid then
    // reports 2 rows.
    EXPECT_TRUE(d->Form_KeyDown(45, 0));
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_EQ(grid->Rows(), 2);
}

TEST_F(EditorFixture, EditButtonPaths) {
    frmMDMulti* w = open(QStringLiteral("Declarant"));
    ASSERT_TRUE(w);
    const int doc = id(w, "Declarant/Person/Document");
    const int text = id(w, "Declarant/Person/Document/XMLText");
    // The test requires the text field's number to directly follow the compound field's.
    ASSERT_EQ(text, doc + 1);
    // On the side button of the compound field, and on its text box: the same nested editor.
    auto nestedCaption = [&] {
        QString caption;
        dlg::script::modal([&](QDialog& d) {
            if (auto* nested = qobject_cast<frmMDMulti*>(&d))
                caption = nested->sRVers + u'|' + nested->formname;
            return int(QDialog::Rejected);
        });
        w->Toolbar1_ButtonClick(QStringLiteral("keyRed"));
        return caption;
    };
    w->ЭлементУправления(doc, 3)->setFocus();
    const QString byButton = nestedCaption();
    EXPECT_TRUE(byButton.startsWith(QStringLiteral("DocumentD|")) &&
                byButton.contains(QStringLiteral("Документ, удостоверяющий личность")))
        << byButton.toStdString();
    w->ЭлементУправления(text, 0)->setFocus();
    EXPECT_EQ(nestedCaption(), byButton);
    // Starting from the text box gives the same nested editor and leaves focus on the compound
    // field's side button, control 3.
    EXPECT_EQ(w->focusWidget(), w->ЭлементУправления(doc, 3));
    // Anywhere else: the editing command, which has nothing to edit in a plain field.
    dlg::script::clear();
    // A plain surname field has nothing to edit, so keyRed shows exactly one message.
    w->ЭлементУправления(id(w, "Declarant/Person/FIO/Surname"), 0)->setFocus();
    w->Toolbar1_ButtonClick(QStringLiteral("keyRed"));
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_EQ(dlg::script::asked()[0].text,
              QStringLiteral("Извините, но для данного показателя редактирование не предусмотрено."));
    // The tab strip is no field: nothing happens.
    w->Статус(QString());
    // With the tab strip focused, keyRed writes no status.
    w->TS1->setFocus();
    w->Toolbar1_ButtonClick(QStringLiteral("keyRed"));
    EXPECT_EQ(status(w), QString());
}

TEST_F(EditorFixture, CertificateDeletion) {
    frmMDMulti* w = open(QStringLiteral("Настройки"));
    ASSERT_TRUE(w);
    w->TS1->setSelectedItem(2);
    auto* cert = qobject_cast<QLineEdit*>(w->ЭлементУправления(id(w, "МПСертификат"), 0));
    ASSERT_TRUE(cert);
    // Backspace and Delete on a non-empty certificate both ask before clearing it, and both return
    // false.
    cert->setText(QStringLiteral("Иванов И.И."));
    cert->setFocus();
    // No keeps the text; Yes, on the second key, empties the field.
    dlg::script::answer(Answer::No);
    EXPECT_FALSE(w->Form_KeyDown(8, 0));
    EXPECT_EQ(cert->text(), QStringLiteral("Иванов И.И."));
    dlg::script::answer(Answer::Yes);
    EXPECT_FALSE(w->Form_KeyDown(46, 0));
    EXPECT_EQ(cert->text(), QString());
    ASSERT_EQ(dlg::script::asked().size(), 2u);
    EXPECT_EQ(dlg::script::asked()[1].text, QStringLiteral("Удалить сертификат?"));
    // Empty: no question.
    EXPECT_FALSE(w->Form_KeyDown(8, 0));
    EXPECT_EQ(dlg::script::asked().size(), 2u);
}

TEST_F(EditorFixture, NestedEditorsGiveTheWheelBack) {
    frmMDMulti* outer = open(QStringLiteral("StatementGKN"));
    frmMDMulti* inner = open(QStringLiteral("Declarant03"));
    // The most recently opened editor becomes current; closing it restores the one opened before
    // it, and closing that one leaves none.
    EXPECT_EQ(состояниеMDMulti().ТекущаяФормаMDMulti(), inner);
    inner->Закрыть();
    EXPECT_EQ(состояниеMDMulti().ТекущаяФормаMDMulti(), outer);
    outer->Закрыть();
    EXPECT_EQ(состояниеMDMulti().ТекущаяФормаMDMulti(), nullptr);
}

TEST_F(EditorFixture, TheSettingsCommandOpensTheEditor) {
    ВызовПодзаписи call;
    call.sRVers = QStringLiteral("Настройки");
    call.rejim = -1;
    call.formname = QStringLiteral("Настройки");
    Form1 form;
    окнаПолей() = {};
    // The handler clicks OK inside the modal editor and then reports Rejected to the caller.
    dlg::script::modal([](QDialog& d) {
        auto& w = dynamic_cast<frmMDMulti&>(d);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Настройки"));
        w.OKButton->click();
        return int(QDialog::Rejected);
    });
    // показатьПодзапись returns true even though the dialog reports Rejected.
    EXPECT_TRUE(показатьПодзапись(form, call));
    ASSERT_FALSE(dlg::script::asked().empty());
    // After the dialog closes, the last recorded message carries the text "frmMDMulti", and no
    // editor remains current.
    EXPECT_EQ(dlg::script::asked().back().text, QStringLiteral("frmMDMulti"));
    EXPECT_EQ(состояниеMDMulti().ТекущаяФормаMDMulti(), nullptr);
}
