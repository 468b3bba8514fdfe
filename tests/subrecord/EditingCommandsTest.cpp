// The editing commands of the sub-record editor, offscreen with scripted dialogs.
#include "EditorFixture.h"

#include "content/CopyFromDocument.h"
#include "core/FontSymbol.h"
#include "core/GridHelpers.h"
#include "core/UserPaths.h"
#include "mainwindow/TextLimit.h"
#include "platform/DatePicker.h"
#include "platform/ImageCombo.h"
#include "platform/ProgramFolder.h"
#include "subrecord/EditingWindows.h"
#include "testsupport.h"

#include <QClipboard>
#include <QColorDialog>
#include <QDate>
#include <QDir>
#include <QGroupBox>

using Answer = dlg::Answer;

namespace {

// The message shown when a table has no compound column to open.
const QString kNoEditing =
    QStringLiteral("Извините, но для данного показателя редактирование не предусмотрено.");

class EditingFixture : public EditorFixture {
  protected:
    // Resets the editor window hooks. The hooks that playAddress and CopyFromTargets install
    // capture test-local variables by reference, and must not be called after those variables are
    // gone.
    void TearDown() override {
        окнаРедактора() = {};
        EditorFixture::TearDown();
    }
    // The control of id in copy 0, or null when it is no line edit.
    static QLineEdit* line(frmMDMulti* w, int id) {
        return qobject_cast<QLineEdit*>(w->ЭлементУправления(id, 0));
    }
    static FlexGrid* grid(frmMDMulti* w, const char* name) {
        return qobject_cast<FlexGrid*>(w->ЭлементУправления(id(w, name), 0));
    }
    // The texts of all scripted dialogs of the given kind, in the order they were asked.
    static QStringList asked(const QString& kind) {
        QStringList texts;
        for (const dlg::Asked& a : dlg::script::asked())
            if (a.kind == kind) texts << a.text;
        return texts;
    }
    // The nested editor the next modal shows: kind, caption, qMain, kMain, rowMain and the mode it was given.
    struct Nested {
        QString kind, caption;
        // -2 marks "not set", so a nested editor that never opened can be told apart from one
        // given -1.
        int qMain = -2, kMain = -2, rowMain = -2, mode = -2;
    };
    // When the next modal dialog is a frmMDMulti, records what it was given, including the global
    // ПараметрДиалога at that moment. Any dialog is then rejected, so nothing is saved back.
    static void playNested(Nested& seen) {
        dlg::script::modal([&seen](QDialog& d) {
            if (auto* n = qobject_cast<frmMDMulti*>(&d)) {
                seen = {n->sRVers, n->formname, n->qMain, n->kMain, n->rowMain, ПараметрДиалога};
            }
            return int(QDialog::Rejected);
        });
    }
    // The address window: records the call and answers with the value and text given.
    struct AddressCall {
        int mode = -1;
        QString source, owner;
    };
    // Replaces the address window: it records the mode, source and owner, hands back value and
    // text, and returns ok as the user's answer.
    static void playAddress(AddressCall& seen, bool ok, const QString& value, const QString& text) {
        окнаРедактора().адрес = [&seen, ok, value, text](frmMDMulti&, ВызовОкнаАдреса& call) {
            seen = {call.режим, call.исходный, call.isOwner};
            call.новоеЗначение = value;
            call.новыйТекст = text;
            return ok;
        };
    }
};

} // namespace

// ---- nested values ----

TEST_F(EditingFixture, UncompletedModeFollowsStatementType) {
    frmMDMulti* w = open(QStringLiteral("StatementGKN"));
    ASSERT_TRUE(w);
    // The Uncompleted field, whose button opens the nested Uncompleted editor.
    const int field = id(w, "StatementGKN/Statement/StatementGKU/GKUIS/Uncompleted");
    auto* type = qobject_cast<QComboBox*>(w->ЭлементУправления(id(w, "StatementGKN/Type"), 0));
    ASSERT_TRUE(type);
    struct Case {
        const char* type;
        int mode;
    } cases[] = {{"Исправление кадастровой ошибки", 0}, {"Учет изменений", 35}};
    for (const Case& c : cases) {
        // An editable combo lets the test set the type text directly, without choosing a list
        // item.
        type->setEditable(true);
        type->setEditText(QString::fromUtf8(c.type));
        // Set to 7 before each press, so the recorded mode proves the editor replaced the
        // parameter with 0 or 35.
        ПараметрДиалога = 7;
        Nested seen;
        playNested(seen);
        w->КнопкаПоля(field);
        EXPECT_EQ(seen.kind, QStringLiteral("Uncompleted"));
        EXPECT_EQ(seen.mode, c.mode) << c.type;
        EXPECT_EQ(seen.qMain, field);
        EXPECT_EQ(seen.kMain, id(w, "StatementGKN/Statement/StatementGKU/GKUIS/Uncompleted/XMLTextNode"));
        // The nested editor is opened from a field, not from a grid row, so rowMain is -1.
        EXPECT_EQ(seen.rowMain, -1);
        // After the nested editor closes, the field numbers are back at -1.
        EXPECT_EQ(w->НомерПоляXML, -1);
        EXPECT_EQ(w->НомерПоляТекста, -1);
    }
}

TEST_F(EditingFixture, NestedCaptionHasNoUnsavedMark) {
    frmMDMulti* w = open(QStringLiteral("Declarant"));
    ASSERT_TRUE(w);
    // A title with a double blank and an unsaved mark.
    w->setWindowTitle(QStringLiteral("Раздел  - Declarant *"));
    Nested seen;
    playNested(seen);
    w->КнопкаПоля(id(w, "Declarant/Person/Document"));
    EXPECT_FALSE(seen.caption.contains(u'*'));
    EXPECT_FALSE(seen.caption.contains(QStringLiteral("  ")));
    EXPECT_EQ(seen.kind, QStringLiteral("DocumentD"));
    EXPECT_TRUE(asked("message").isEmpty());
}

TEST_F(EditingFixture, AddressFieldsByKind) {
    struct Case {
        const char* kind;
        const char* field;
        int mode;
        const char* stored;
        const char* wantSource;
        const char* back;
        const char* wantValue;
    } cases[] = {
        {"Declarant", "Declarant/Person/Location", 0,
         "<Location><Region>77</Region><Note>n</Note></Location>", "", "<Location/>", "<Location/>"},
        {"GroupSnils", "GroupSnils/Address", 1, "<Address><City>a</City></Address>",
         "<Address><City>a</City></Address>", "<Address/>", "<Address/>"},
        {"GroupSnils06", "GroupSnils/Address", 6, "<Address/>", "<Address/>", "<Address><b/></Address>",
         "<Address><b/></Address>"},
        {"Declarant03", "Declarant/GKN1:Person/Person2:Location", 3,
         "<Org2:Location><City>a</City></Org2:Location>", "<Location><City>a</City></Location>",
         "<Location><City>b</City></Location>", "<Person2:Location><City>b</City></Person2:Location>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        frmMDMulti* w = open(QString::fromUtf8(c.kind));
        ASSERT_TRUE(w);
        const int field = id(w, c.field);
        ASSERT_GE(field, 0);
        QLineEdit* value = line(w, field);
        ASSERT_TRUE(value);
        value->setText(QString::fromUtf8(c.stored));
        AddressCall seen;
        playAddress(seen, true, QString::fromUtf8(c.back), QStringLiteral(" г. Москва,, "));
        w->КнопкаПоля(field);
        EXPECT_EQ(seen.mode, c.mode);
        if (c.mode == 0) {
            // The apostrophe line of sixteen positions; the note is the fifteenth.
            EXPECT_EQ(seen.source.count(u'\''), 15);
            EXPECT_EQ(seen.source.split(u'\'').value(14), QStringLiteral("n"));
        } else {
            EXPECT_EQ(seen.source, QString::fromUtf8(c.wantSource));
        }
        // The owner is the window title without the unsaved mark, trimmed.
        EXPECT_EQ(seen.owner, w->windowTitle().remove(u'*').trimmed());
        EXPECT_EQ(value->text(), QString::fromUtf8(c.wantValue));
        // The text goes to the next control, field + 1. " г. Москва,, " comes back trimmed and
        // with one trailing comma dropped.
        EXPECT_EQ(line(w, field + 1)->text(), QStringLiteral("г. Москва,"));
    }
}

TEST_F(EditingFixture, AddressFromChosenPlanEntry) {
    frmMDMulti* w = open(QStringLiteral("GroupSnils"));
    ASSERT_TRUE(w);
    const int field = id(w, "GroupSnils/Address");
    line(w, field)->setText(QStringLiteral("<Address>старый</Address>"));
    // Two plan entries. ПараметрДиалога = 1 selects the second one.
    ДокументыПлана = {ДокументПлана{}, ДокументПлана{}};
    ДокументыПлана[1].XML = QStringLiteral("<Address><ENTER><City>a</City></Address>");
    ПараметрДиалога = 1;
    w->НомерПоляXML = field;
    w->НомерПоляТекста = field + 1;
    AddressCall seen;
    playAddress(seen, false, QString(), QString());
    w->Редактирование(true);
    // The <ENTER> marker of the plan entry reaches the address window as CR LF.
    EXPECT_EQ(seen.source, QStringLiteral("<Address>\r\n<City>a</City></Address>"));
    // Cancel: nothing changes.
    EXPECT_EQ(line(w, field)->text(), QStringLiteral("<Address>старый</Address>"));
    // ДокументыПлана is global, so it is emptied for the tests that follow.
    ДокументыПлана.clear();
}

TEST_F(EditingFixture, CopiedUncompletedOpensTheChosenEntry) {
    frmMDMulti* w = open(QStringLiteral("StatementGKN"));
    ASSERT_TRUE(w);
    const int field = id(w, "StatementGKN/Statement/StatementGKU/GKUIS/Uncompleted");
    auto* type = qobject_cast<QComboBox*>(w->ЭлементУправления(id(w, "StatementGKN/Type"), 0));
    ASSERT_TRUE(type);
    ДокументыПлана = {ДокументПлана{}, ДокументПлана{}};
    // Entry 0 and entry 1 have opposite boxes, so the ticks show which entry was read.
    ДокументыПлана[0].XML =
        QStringLiteral("<Uncompleted><chAddress>Да</chAddress><chParts>Нет</chParts></Uncompleted>");
    ДокументыПлана[1].XML =
        QStringLiteral("<Uncompleted><chAddress>Нет</chAddress><chParts>Да</chParts></Uncompleted>");
    // The statement type decides whether the nested editor shows the owner's address box.
    struct Case {
        const char* type;
        bool ownerRow;
    } cases[] = {{"Исправление кадастровой ошибки", true}, {"Учет изменений", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        type->setEditable(true);
        type->setEditText(QString::fromUtf8(c.type));
        ПараметрДиалога = 1; // the entry the user chose
        w->НомерПоляXML = field;
        w->НомерПоляТекста = id(w, "StatementGKN/Statement/StatementGKU/GKUIS/Uncompleted/XMLTextNode");
        // ownerRow starts opposite to the expected value, so the check fails if the dialog never
        // ran.
        bool shown = false, address = true, parts = false, ownerRow = !c.ownerRow;
        dlg::script::modal([&](QDialog& d) {
            if (auto* n = qobject_cast<frmMDMulti*>(&d)) {
                const auto ticked = [n](const char* name) {
                    auto* box = qobject_cast<QCheckBox*>(n->ЭлементУправления(id(n, name), 0));
                    return box && box->isChecked();
                };
                shown = true;
                address = ticked("Uncompleted/chAddress");
                parts = ticked("Uncompleted/chParts");
                ownerRow = id(n, "Uncompleted/chAddressOwner") >= 0;
            }
            return int(QDialog::Rejected);
        });
        w->Редактирование(true);
        EXPECT_TRUE(shown);
        EXPECT_FALSE(address) << "another entry was read";
        EXPECT_TRUE(parts);
        EXPECT_EQ(ownerRow, c.ownerRow);
    }
    ДокументыПлана.clear();
}

TEST_F(EditingFixture, AddressCellWritesLocation) {
    frmMDMulti* w = open(QStringLiteral("Clients2017"));
    ASSERT_TRUE(w);
    FlexGrid* g = grid(w, "Clients/Organization");
    ASSERT_TRUE(g);
    const int valueCol = w->НомерГрафы(QStringLiteral("Clients/Organization"),
                                       QStringLiteral("Clients/Organization/Location"));
    const int textCol = w->НомерГрафы(QStringLiteral("Clients/Organization"),
                                      QStringLiteral("NotXML_Clients/Organization/Location/XMLTextAddr"));
    ASSERT_GT(valueCol, 0);
    // A cell value with the <ENTER> marker, in the first data row.
    g->setTextMatrix(1, valueCol, QStringLiteral("<Location><ENTER><City>a</City></Location>"));
    g->setRow(1);
    // FGIndexM marks which table the cell editor belongs to.
    w->FGIndexM = id(w, "Clients/Organization");
    w->txtEdit->show();
    w->txtEdit->setFocus();
    AddressCall seen;
    // The window answers with an <Address> element and a text ending in ", ".
    playAddress(seen, true, QStringLiteral("<Address><City>b</City></Address>"), QStringLiteral("г. Б, "));
    w->Редактирование(false);
    EXPECT_EQ(seen.mode, 1);
    // Here the marker is removed from the source, not turned into CR LF.
    EXPECT_EQ(seen.source, QStringLiteral("<Location><City>a</City></Location>"));
    // The returned <Address> is stored under the cell's own <Location> name.
    EXPECT_EQ(g->TextMatrix(1, valueCol), QStringLiteral("<Location><City>b</City></Location>"));
    EXPECT_EQ(g->TextMatrix(1, textCol), QStringLiteral("г. Б"));
    // The cell editor is hidden once the address is written.
    EXPECT_FALSE(w->txtEdit->isVisible());
}

TEST_F(EditingFixture, NestedRowEditorAndTablesWithoutOne) {
    frmMDMulti* w = open(QStringLiteral("Clients"));
    ASSERT_TRUE(w);
    FlexGrid* g = grid(w, "Clients/Person");
    ASSERT_TRUE(g);
    g->setRow(1);
    g->setFocus();
    Nested seen;
    playNested(seen);
    w->Редактирование(false);
    EXPECT_EQ(seen.kind, QStringLiteral("GroupSnils"));
    EXPECT_EQ(seen.kMain, id(w, "Clients/Person"));
    // kMain is the full control id, and qMain is only its row part, the remainder mod 1000.
    EXPECT_EQ(seen.qMain, id(w, "Clients/Person") % 1000);
    EXPECT_EQ(seen.rowMain, 1);
    // The caption names the row number and the nested section's caption.
    EXPECT_TRUE(seen.caption.contains(QStringLiteral(" - строка 1 - ! Идентифицирующие сведения")))
        << seen.caption.toStdString();
    // Closed without saving: no message.
    EXPECT_TRUE(asked("message").isEmpty());

    // A table without a compound column.
    frmMDMulti* d = open(QStringLiteral("Document"));
    ASSERT_TRUE(d);
    grid(d, "Document/AppliedFiles")->setFocus();
    d->Редактирование(false);
    EXPECT_EQ(asked("message"), QStringList{kNoEditing});
}

// ---- side buttons and choosers ----

TEST_F(EditingFixture, SideButtonKinds) {
    frmMDMulti* w = open(QStringLiteral("Document"));
    ASSERT_TRUE(w);
    const int f = id(w, "Document/Series");
    const int r = f % 1000;
    QLineEdit* box = line(w, f);
    ASSERT_TRUE(box);
    auto as = [&](const char* type, const char* param = "") {
        // Rewrites the field's type and parameter in the loaded definitions, so one line edit can
        // try each button kind.
        w->опр.sEM[r] = QString::fromUtf8(type);
        w->опр.redM[r] = QString::fromUtf8(param);
    };

    // "Выбор" and the kinds without a button: nothing.
    as("Выбор");
    box->setText(QStringLiteral("x"));
    w->КнопкаПоля(f);
    EXPECT_EQ(box->text(), QStringLiteral("x"));
    EXPECT_TRUE(dlg::script::asked().empty());

    // A font: the chosen name; a cancel keeps the text.
    as("Шрифт");
    dlg::script::modal([](QDialog& d) {
        if (auto* font = qobject_cast<frmFont*>(&d)) {
            // The font dialog reports its result through globals: a name, and -1 as the dialog
            // result.
            ИмяШрифта = QStringLiteral("Arial");
            РезультатДиалога = -1;
            Q_UNUSED(font);
        }
        return int(QDialog::Accepted);
    });
    w->КнопкаПоля(f);
    EXPECT_EQ(box->text(), QStringLiteral("Arial"));
    // Rejected: the field keeps Arial, even though the global name has changed.
    dlg::script::modal([](QDialog&) {
        ИмяШрифта = QStringLiteral("Courier");
        return int(QDialog::Rejected);
    });
    w->КнопкаПоля(f);
    EXPECT_EQ(box->text(), QStringLiteral("Arial"));

    // A colour: pure red is 255; a cancel says so.
    as("Цвет");
    dlg::script::modal([](QDialog& d) {
        if (auto* c = qobject_cast<QColorDialog*>(&d)) c->setCurrentColor(Qt::red);
        return int(QDialog::Accepted);
    });
    w->КнопкаПоля(f);
    EXPECT_EQ(box->text(), QStringLiteral("255"));
    dlg::script::modal([](QDialog&) { return int(QDialog::Rejected); });
    w->КнопкаПоля(f);
    EXPECT_EQ(status(w), QStringLiteral("Цвет не был выбран."));

    // A folder: the chosen one; a cancel keeps the text.
    as("Обзор", "5");
    const QString folder = testsupport::freshDir(QStringLiteral("папка"));
    dlg::script::input(folder);
    w->КнопкаПоля(f);
    EXPECT_EQ(box->text(), folder);
    // No folder given is a cancel.
    dlg::script::input(std::nullopt);
    w->КнопкаПоля(f);
    EXPECT_EQ(box->text(), folder);

    // A template: the ".ott" of the text opens the third filter; one in the templates folder is kept bare.
    as("Обзор", "");
    QDir().mkpath(ПапкаШаблоновПолная());
    const QString tpl = ПапкаШаблоновПолная() + QStringLiteral("/бланк.ott");
    testsupport::writeBytes(tpl, "x");
    box->setText(QStringLiteral("старый.OTT"));
    dlg::script::files({tpl});
    w->КнопкаПоля(f);
    EXPECT_EQ(box->text(), QStringLiteral("бланк.ott"));
    // The chosen filter index is saved in the user settings.
    EXPECT_EQ(settings::get(QStringLiteral("User"), QStringLiteral("iTmpExt")), QStringLiteral("3"));
    // A ".doc": the question; No keeps the field.
    dlg::script::files({folder + QStringLiteral("/письмо.doc")});
    dlg::script::answer(Answer::No);
    w->КнопкаПоля(f);
    EXPECT_EQ(box->text(), QStringLiteral("бланк.ott"));
    EXPECT_EQ(status(w), QStringLiteral("Файл шаблона не был выбран."));

    // A compound field without a print field opens nothing.
    as("Исправить");
    w->опр.idCSM[r] = QStringLiteral("DocumentD");
    dlg::script::clear();
    w->КнопкаПоля(f);
    EXPECT_TRUE(dlg::script::asked().empty());
    // No dialog was asked and no scripted answer is left waiting.
    EXPECT_EQ(dlg::script::pending(), 0u);
}

TEST_F(EditingFixture, PictureAndAttachedFileChoosers) {
    frmMDMulti* w = open(QStringLiteral("Requests_GZK_Realty"));
    ASSERT_TRUE(w);
    const int f = id(w, "Requests_GZK_Realty/ReqОбраз");
    QLineEdit* box = line(w, f);
    ASSERT_TRUE(box);
    const QString raster = ПапкаРастровПолная();
    QDir().mkpath(raster + QStringLiteral("/под"));
    testsupport::writeBytes(raster + QStringLiteral("/план.jpg"), "x");
    testsupport::writeBytes(raster + QStringLiteral("/под/план.jpg"), "x");

    // A bare name: the dialog starts in the raster folder with that name.
    box->setText(QStringLiteral("plan.jpg"));
    dlg::script::files({raster + QStringLiteral("/план.jpg")});
    w->КнопкаПоля(f);
    ASSERT_FALSE(dlg::script::asked().empty());
    EXPECT_EQ(dlg::script::asked().back().text, raster);
    EXPECT_EQ(dlg::script::asked().back().title, QStringLiteral("Выберите файл"));
    // A file straight in the raster folder is stored by name only.
    EXPECT_EQ(box->text(), QStringLiteral("план.jpg"));
    EXPECT_EQ(status(w), QStringLiteral("Файл успешно выбран."));
    // A subfolder of the raster folder: the full path.
    dlg::script::files({raster + QStringLiteral("/под/план.jpg")});
    w->КнопкаПоля(f);
    // A file in a subfolder is stored with its full path.
    EXPECT_EQ(box->text(), raster + QStringLiteral("/под/план.jpg"));
    // A forbidden character: the warning names it, the field stays.
    dlg::script::clear();
    dlg::script::files({raster + QStringLiteral("/пл?ан.jpg")});
    w->КнопкаПоля(f);
    EXPECT_EQ(asked("message"), QStringList{QStringLiteral("Обнаружен недопустимый символ в имени файла ?")});
    EXPECT_EQ(box->text(), raster + QStringLiteral("/под/план.jpg"));
    // A cancel: status only.
    dlg::script::clear();
    // No file is scripted after clear, so the chooser reads as cancelled.
    w->КнопкаПоля(f);
    EXPECT_EQ(status(w), QStringLiteral("Файл не выбран."));
    EXPECT_TRUE(asked("message").isEmpty());

    // "pxz": its own title.
    w->опр.redM[f % 1000] = QStringLiteral("pxz");
    dlg::script::clear();
    w->КнопкаПоля(f);
    EXPECT_EQ(dlg::script::asked().back().title, QStringLiteral("Выбрать файл"));

    // The attached-file chooser: an empty field and a last folder that is gone start in the export folder.
    w->опр.redM[f % 1000] = QStringLiteral("12");
    box->clear();
    // A last XML folder that does not exist.
    sOpenXMLPath = testsupport::home() + QStringLiteral("/нет такой");
    dlg::script::clear();
    dlg::script::files({testsupport::home() + QStringLiteral("/нет.xml")});
    w->КнопкаПоля(f);
    EXPECT_EQ(dlg::script::asked().front().text, ПапкаЭкспортаПолная());
    EXPECT_EQ(asked("message"), QStringList{QStringLiteral("Файл не существует.")});
    // Choosing a file that does not exist leaves the field empty.
    EXPECT_TRUE(box->text().isEmpty());
}

// ---- copy from a plan entry ----

TEST_F(EditingFixture, CopyFromTargets) {
    frmMDMulti* w = open(QStringLiteral("Clients"));
    ASSERT_TRUE(w);
    int gotField = -2, gotRow = -2;
    // Records the field and row that a copy from a plan entry would fill.
    окнаРедактора().копия = [&](frmMDMulti&, int f, int row) {
        gotField = f;
        gotRow = row;
    };
    // No field focused.
    w->TS1->setFocus();
    w->CopyFrom(true);
    EXPECT_EQ(asked("message"), QStringList{QStringLiteral("Сначала выберите показатель для копирования.")});
    EXPECT_EQ(gotField, -2);
    // The cell editor of a table at its header row: row 1.
    FlexGrid* g = grid(w, "Clients/Person");
    w->FGIndexM = id(w, "Clients/Person");
    // Header row 0 of the table counts as row 1 for the copy.
    g->setRow(0);
    w->txtEdit->show();
    w->txtEdit->setFocus();
    w->CopyFrom(true);
    EXPECT_EQ(gotField, id(w, "Clients/Person"));
    EXPECT_EQ(gotRow, 1);
    // Without the document flag only the target is found.
    gotField = -2;
    // With false, the target is found but the copy window is not opened.
    w->CopyFrom(false);
    EXPECT_EQ(gotField, -2);
}

// ---- symbols and undo ----

TEST_F(EditingFixture, SymbolsAndUndo) {
    frmMDMulti* w = open(QStringLiteral("Document"));
    ASSERT_TRUE(w);
    // A combo box: the caret it had before the symbol window.
    auto* combo = qobject_cast<QComboBox*>(w->ЭлементУправления(id(w, "Document/Name"), 0));
    ASSERT_TRUE(combo && combo->lineEdit());
    combo->setEditText(QStringLiteral("абвгд"));
    combo->setFocus();
    // Selects "бв" in "абвгд"; the symbol replaces the selection.
    combo->lineEdit()->setSelection(1, 2);
    dlg::script::modal([](QDialog&) {
        ВыбранныйСимвол = QStringLiteral("№");
        РезультатДиалога = -1;
        return int(QDialog::Accepted);
    });
    w->ВставкаСимвола();
    EXPECT_EQ(combo->currentText(), QStringLiteral("а№гд"));
    // The caret ends right after the inserted symbol, at 2.
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 2);
    EXPECT_EQ(status(w), QStringLiteral("Вставка успешно выполнена."));

    // Undo in the combo's edit part takes back what was typed there.
    combo->lineEdit()->insert(QStringLiteral("яя"));
    w->ОтменитьВвод();
    EXPECT_EQ(combo->currentText(), QStringLiteral("а№гд"));
    // No focused control: nothing.
    combo->clearFocus();
    w->ОтменитьВвод();
    EXPECT_EQ(combo->currentText(), QStringLiteral("а№гд"));

    // A text field while the current table has a block selected: No types into the field, Yes fills the
    // block.
    FlexGrid* g = grid(w, "Document/AppliedFiles");
    ASSERT_TRUE(g);
    g->setRows(3);
    w->FGIndexM = id(w, "Document/AppliedFiles");
    QLineEdit* series = line(w, id(w, "Document/Series"));
    series->setText(QStringLiteral("АБ"));
    // The block is selected first; then the user clicks into the field (selecting
    // cells moves the focus into the grid, as a click there would).
    ВыделитьЯчейки(*g, 1, 1, 2, 2);
    series->setFocus();
    series->setCursorPosition(1);
    dlg::script::answer(Answer::No);
    // No: the symbol goes into the field at the caret, and the table stays as it was.
    w->ВставитьСИМВ(QStringLiteral("§"));
    EXPECT_EQ(series->text(), QStringLiteral("А§Б"));
    // The block is given from its end corner to its start corner.
    ВыделитьЯчейки(*g, 2, 2, 1, 1);
    series->setFocus();
    dlg::script::answer(Answer::Yes);
    w->ВставитьСИМВ(QStringLiteral("§"));
    EXPECT_EQ(series->text(), QStringLiteral("А§Б"));
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c)
            EXPECT_EQ(g->TextMatrix(r, c), QStringLiteral("§"));
    // Yes fills the block. Row and RowSel are put in order, 1 to 2, whichever way the block was
    // given.
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->RowSel(), 2);
    // The table-loading guard is released after the block is filled.
    EXPECT_FALSE(состояниеMDMulti().ЗагрузкаТаблицыMDMulti);
    // The question is asked once for each insert, No and Yes alike.
    EXPECT_EQ(asked("message"), (QStringList{QStringLiteral("Вставить символ в выделенные ячейки?"),
                                             QStringLiteral("Вставить символ в выделенные ячейки?")}));
}

TEST_F(EditingFixture, SymbolIntoDatePickerThatIsNoDate) {
    frmMDMulti* w = open(QStringLiteral("Document"));
    ASSERT_TRUE(w);
    // A date picker placed in the frame and given focus, so it is the insert target.
    auto* dt = new DatePicker(w->Frame1);
    dt->setObjectName(QStringLiteral("DT1"));
    dt->setValue(QDate(2020, 5, 1));
    dt->show();
    dt->setFocus();
    QApplication::processEvents();
    w->ВставитьСИМВ(QStringLiteral("§"));
    // The date is kept and the status says nothing was inserted.
    EXPECT_EQ(dt->Value().date(), QDate(2020, 5, 1));
    EXPECT_EQ(status(w), QStringLiteral("Вставка не выполнена."));
}

// ---- clearing ----

TEST_F(EditingFixture, ClearModesAndTable) {
    frmMDMulti* w = open(QStringLiteral("Document"));
    ASSERT_TRUE(w);
    const int print = id(w, "Document/Series"), xml = id(w, "Document/Number");
    // The NotXML_ prefix makes Series a print field, so it is cleared by mode 0.
    w->опр.sIM[print % 1000] = QStringLiteral("NotXML_Document/Series");
    line(w, print)->setText(QStringLiteral("п"));
    line(w, xml)->setText(QStringLiteral("x"));
    FlexGrid* g = grid(w, "Document/AppliedFiles");
    g->setRows(11);
    for (int r = 1; r < 11; ++r)
        g->setTextMatrix(r, 1, QStringLiteral("файл"));
    g->setRow(1);
    g->setCol(1);
    // A picture in the cell, which mode 1 is expected to remove.
    g->setCellPicture(QPixmap(4, 4));

    // No: nothing changes, no status.
    w->Статус(QString());
    // No: the fields stay, and the cleared status stays empty.
    dlg::script::answer(Answer::No);
    w->ОчиститьПоля(0);
    EXPECT_EQ(line(w, print)->text(), QStringLiteral("п"));
    EXPECT_EQ(status(w), QString());

    dlg::script::answer(Answer::Yes);
    w->ОчиститьПоля(0);
    // Mode 0 clears the print field only, and leaves the XML field and the table's 11 rows.
    EXPECT_TRUE(line(w, print)->text().isEmpty());
    EXPECT_EQ(line(w, xml)->text(), QStringLiteral("x"));
    EXPECT_EQ(g->Rows(), 11);
    EXPECT_EQ(status(w), QStringLiteral("Поля успешно очищены."));
    // Clearing marks the window as unsaved.
    EXPECT_TRUE(w->NoSaveM);

    line(w, print)->setText(QStringLiteral("п"));
    dlg::script::answer(Answer::Yes);
    // Mode 1 clears the XML field and the table, and keeps the print field.
    w->ОчиститьПоля(1);
    EXPECT_EQ(line(w, print)->text(), QStringLiteral("п"));
    EXPECT_TRUE(line(w, xml)->text().isEmpty());
    // The table is cut to the header row plus one empty row, numbered "1".
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_TRUE(g->TextMatrix(1, 1).isEmpty());
    g->setRow(1);
    g->setCol(1);
    EXPECT_TRUE(g->CellPicture().isNull());
    EXPECT_FALSE(состояниеMDMulti().ЗагрузкаТаблицыMDMulti);

    // Everything: the sub-record starts anew.
    line(w, xml)->setText(QStringLiteral("x"));
    dlg::script::answer(Answer::Yes);
    // Mode -1 clears everything, and the title gets the unsaved mark.
    w->ОчиститьПоля(-1);
    EXPECT_TRUE(line(w, id(w, "Document/Number"))->text().isEmpty());
    EXPECT_EQ(status(w), QStringLiteral("Поля успешно очищены."));
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" *")));
}

TEST_F(EditingFixture, ClearCopyKeepsChecksAndEmptyTables) {
    frmMDMulti* w = open(QStringLiteral("Uncompleted"));
    ASSERT_TRUE(w);
    auto* ch = qobject_cast<QCheckBox*>(w->ЭлементУправления(id(w, "Uncompleted/chAddress"), 0));
    ASSERT_TRUE(ch);
    ch->setChecked(true);
    // Clearing copy 1 keeps the ticked check box.
    w->очиститьВкладку(QStringLiteral("Uncompleted"), 1);
    EXPECT_TRUE(ch->isChecked());
    // A ticked check box is no data of the copy.
    EXPECT_FALSE(w->ВкладкаЗаполнена(QStringLiteral("Uncompleted")));

    frmMDMulti* d = open(QStringLiteral("Document"));
    ASSERT_TRUE(d);
    line(d, id(d, "Document/Number"))->setText(QStringLiteral("5"));
    EXPECT_TRUE(d->ВкладкаЗаполнена(QStringLiteral("Document")));
    d->очиститьВкладку(QStringLiteral("Document"), 1);
    EXPECT_TRUE(line(d, id(d, "Document/Number"))->text().isEmpty());
    EXPECT_FALSE(d->ВкладкаЗаполнена(QStringLiteral("Document")));
}

// ---- section copies ----

TEST_F(EditingFixture, RealKindsRefuseAddAndDelete) {
    frmMDMulti* w = open(QStringLiteral("Document"));
    ASSERT_TRUE(w);
    w->ДобавитьРаздел(QString(), false);
    EXPECT_EQ(status(w), QStringLiteral("Невозможно добавить раздел."));
    // No to the delete question: nothing happens and the status stays empty.
    dlg::script::answer(Answer::No);
    w->Статус(QString());
    w->УдалитьРаздел();
    EXPECT_EQ(status(w), QString());
    dlg::script::answer(Answer::Yes);
    w->УдалитьРаздел();
    // Yes: the section is required, so it is kept and the refusal is shown.
    EXPECT_EQ(status(w), QStringLiteral("Раздел не был удален."));
    // The add refusal, the delete question asked twice and the required-section refusal, in that
    // order.
    EXPECT_EQ(
        asked("message"),
        (QStringList{QStringLiteral("Невозможно добавить раздел, т.к. в документе этот раздел может быть "
                                    "только в одном экземпляре."),
                     QStringLiteral("Удалить текущий раздел?"), QStringLiteral("Удалить текущий раздел?"),
                     QStringLiteral("Этот раздел нельзя удалить, так как он является обязательным.")}));
}

TEST_F(EditingFixture, OptionalMultipleSectionAddDeleteAndOffer) {
    frmMDMulti* w = open(QStringLiteral("Document"));
    ASSERT_TRUE(w);
    // A kind list of this test only: the section is optional and may have several copies.
    w->опр.ОбязательныеРазделыM[0] = false;
    w->опр.МножественныеРазделыM[0] = true;
    // Rebuilds the form so the changed flags take effect. bezvoprM is raised only around the
    // rebuild and the tab changes, and is lowered before the commands under test.
    w->ОчиститьФорму();
    w->bezvoprM = true;
    w->СоздатьЭлементыРаздела(false, 0);
    w->bezvoprM = false;
    ASSERT_FALSE(w->ЭкземплярДобавленM.at(1, 0));

    // The offer: Cancel stores that it is not to be made again.
    dlg::script::answer(Answer::Cancel);
    w->ДобавитьНеобязательныйРаздел(0, 0);
    EXPECT_EQ(settings::get(QStringLiteral("User"), QStringLiteral("QNewPart")), QStringLiteral("0"));
    dlg::script::clear();
    w->ДобавитьНеобязательныйРаздел(0, 1);
    EXPECT_TRUE(dlg::script::asked().empty());
    // Puts the offer setting back, so the Yes below is asked again.
    settings::save(QStringLiteral("User"), QStringLiteral("QNewPart"), QStringLiteral("1"));

    // Deleting a copy that is not added: refused without a question.
    w->bezvoprM = true;
    w->TS1->setSelectedItem(1);
    w->bezvoprM = false;
    w->УдалитьРаздел();
    EXPECT_EQ(asked("message"),
              QStringList{QStringLiteral("Этот раздел можно только добавить, но нельзя удалить.")});

    // Yes to the offer adds copy 1; a further add makes copy 2 with its own tab, selected.
    dlg::script::clear();
    dlg::script::answer(Answer::Yes);
    w->ДобавитьНеобязательныйРаздел(0, 1);
    EXPECT_TRUE(w->ЭкземплярДобавленM.at(1, 0));
    EXPECT_EQ(status(w), QStringLiteral("Раздел был добавлен."));
    // A further add makes copy 2 with its own tab, named after the section with "(2)" added.
    w->ДобавитьРаздел(QStringLiteral("другой"), false);
    EXPECT_TRUE(w->ЭкземплярДобавленM.at(2, 0));
    EXPECT_EQ(w->TS1->Count(), 2);
    EXPECT_EQ(w->TS1->Caption(w->TS1->SelectedItem()), w->опр.ИменаВкладокM[0] + QStringLiteral(" (2)"));
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" *")));

    // Deleting copy 2: asked, then gone.
    dlg::script::answer(Answer::Yes);
    w->УдалитьРаздел();
    EXPECT_FALSE(w->ЭкземплярДобавленM.at(2, 0));
    EXPECT_EQ(status(w), QStringLiteral("Раздел удален."));

    // The last added copy of the optional section: it stays on its tab, not added.
    w->bezvoprM = true;
    w->TS1->setSelectedItem(1);
    w->bezvoprM = false;
    line(w, id(w, "Document/Number"))->setText(QStringLiteral("7"));
    w->Статус(QString());
    dlg::script::answer(Answer::Yes);
    // Deleting the last added copy clears its fields, marks it not added and keeps one tab.
    w->УдалитьРаздел();
    EXPECT_FALSE(w->ЭкземплярДобавленM.at(1, 0));
    EXPECT_EQ(status(w), QStringLiteral("Раздел удален."));
    EXPECT_EQ(w->TS1->Count(), 1);
    EXPECT_TRUE(line(w, id(w, "Document/Number"))->text().isEmpty());

    // The copy limit.
    w->ЧислоЭкземпляровM[0] = 300;
    dlg::script::clear();
    w->ДобавитьРаздел(QString(), false);
    EXPECT_EQ(asked("message"), QStringList{QStringLiteral("Невозможно добавить раздел, т.к. это превысит "
                                                           "максимально допустимое количество экземпляров "
                                                           "раздела: 300.")});
}

TEST_F(EditingFixture, TabLimitComesFirst) {
    frmMDMulti* w = open(QStringLiteral("Document"));
    ASSERT_TRUE(w);
    // Fills the tab strip up to 255 tabs.
    while (w->TS1->Count() < 255)
        w->TS1->Add(QStringLiteral("x"), QStringLiteral("x"));
    // With true the refused add shows no message; false shows it.
    w->ДобавитьРаздел(QString(), true);
    EXPECT_TRUE(dlg::script::asked().empty());
    w->ДобавитьРаздел(QString(), false);
    EXPECT_EQ(asked("message"),
              QStringList{QStringLiteral("Невозможно добавить раздел, т.к. это превысит "
                                         "максимально допустимое количество разделов: 255.")});
}

// ---- clipboard of single fields ----

TEST_F(EditingFixture, ClipboardOfFields) {
    frmMDMulti* w = open(QStringLiteral("Document"));
    ASSERT_TRUE(w);
    QClipboard* clipboard = QApplication::clipboard();
    QLineEdit* series = line(w, id(w, "Document/Series"));

    // Copy: the selected text; nothing selected is nothing copied.
    series->setText(QStringLiteral("АБВ"));
    series->setFocus();
    series->setSelection(1, 2);
    w->КопироватьВБуфер();
    EXPECT_EQ(clipboard->text(), QStringLiteral("БВ"));
    EXPECT_EQ(status(w), QStringLiteral("Копирование в буфер обмена выполнено."));
    series->deselect();
    // With nothing selected, the clipboard keeps "БВ" and the status says the copy failed.
    w->КопироватьВБуфер();
    EXPECT_EQ(clipboard->text(), QStringLiteral("БВ"));
    EXPECT_EQ(status(w), QStringLiteral("Копирование в буфер обмена не выполнено."));
    // No field: not done.
    w->TS1->setFocus();
    w->КопироватьВБуфер();
    // With the tab strip focused, its selected caption is what gets copied.
    EXPECT_EQ(clipboard->text(), w->TS1->Caption(w->TS1->SelectedItem()));
    w->TS1->clearFocus();
    w->КопироватьВБуфер();
    EXPECT_EQ(status(w), QStringLiteral("Копирование в буфер обмена не выполнено."));

    // Paste into a single-line field: the lines joined by blanks, on the clipboard too, over the selection.
    clipboard->setText(QStringLiteral("один\r\nдва\r\nтри"));
    series->setText(QStringLiteral("АБВ"));
    series->setFocus();
    // Selects "Б", which the pasted text replaces.
    series->setSelection(1, 1);
    w->Вставить(true);
    // The line breaks become blanks, and the joined text is also written back to the clipboard.
    EXPECT_EQ(clipboard->text(), QStringLiteral("один два три"));
    EXPECT_EQ(series->text(), QStringLiteral("Аодин два триВ"));
    EXPECT_EQ(status(w), QStringLiteral("Вставка успешно выполнена."));

    // An empty clipboard.
    clipboard->clear();
    w->Вставить(true);
    EXPECT_EQ(status(w), QStringLiteral("Буфер обмена пуст. Вставка не выполнена."));
    EXPECT_EQ(series->text(), QStringLiteral("Аодин два триВ"));

    // A kind that takes no text.
    clipboard->setText(QStringLiteral("x"));
    // A field of type Обзор takes no pasted text and gives no copied text.
    w->опр.sEM[id(w, "Document/Series") % 1000] = QStringLiteral("Обзор");
    w->Вставить(true);
    EXPECT_EQ(status(w), QStringLiteral("Вставка не выполнена."));
    w->КопироватьВБуфер();
    EXPECT_EQ(status(w), QStringLiteral("Копирование в буфер обмена не выполнено."));
}

// ---- grid helpers ----

TEST_F(EditingFixture, GridHelpers) {
    frmMDMulti* w = open(QStringLiteral("Document"));
    ASSERT_TRUE(w);
    FlexGrid* g = grid(w, "Document/AppliedFiles");
    ASSERT_TRUE(g);
    g->setRows(4);
    ASSERT_EQ(g->Cols(), 3);
    struct Case {
        int row, col, wantRow, wantCol;
    } cells[] = {{0, 0, 1, 1}, {-1, 5, 1, 2}, {9, 1, 3, 1}, {2, 2, 2, 2}};
    for (const Case& c : cells) {
        w->Cells(*g, c.row, c.col);
        EXPECT_EQ(g->Row(), c.wantRow);
        EXPECT_EQ(g->Col(), c.wantCol);
    }

    const int first = w->НомерНачальныйТаблицы(QStringLiteral("Document/AppliedFiles"));
    ASSERT_TRUE(w->CmT.contains(first));
    // 10 gives the table's own combo, or CmU2 for an id that has none. 2 gives ICm1[2]. 20 and 30
    // give CmU2.
    EXPECT_EQ(w->КомбоДляЯчейки(10, first), w->CmT.value(first));
    EXPECT_EQ(w->КомбоДляЯчейки(10, 999), w->CmU2);
    EXPECT_EQ(w->КомбоДляЯчейки(2, first), static_cast<QComboBox*>(w->ICm1[2]));
    EXPECT_EQ(w->КомбоДляЯчейки(20, first), w->CmU2);
    EXPECT_EQ(w->КомбоДляЯчейки(30, first), w->CmU2);

    // The cell editors hidden: a locked text editor is free again.
    w->txtEdit->setReadOnly(true);
    установитьПредел(w->txtEdit)->limit = 10;
    w->txtEdit->show();
    w->УбратьКомбо();
    EXPECT_FALSE(w->txtEdit->isVisible());
    EXPECT_FALSE(w->txtEdit->isReadOnly());
    // Hiding the cell editors gives back editing and the full 32767-character limit.
    EXPECT_EQ(ПределВвода(w->txtEdit), 32767);

    // A black colour cell: back colour 1, white text, with the guard given back.
    g->setTextMatrix(0, 1, QStringLiteral("Цвет линии"));
    g->setTextMatrix(1, 1, QStringLiteral("черный"));
    w->ПокраситьЯчейку(*g, 1, 1);
    g->setRow(1);
    g->setCol(1);
    EXPECT_EQ(g->CellBackColor(), OleColor(1));
    EXPECT_EQ(g->CellForeColor(), OleColor(0xFFFFFF));
    EXPECT_FALSE(состояниеMDMulti().ЗагрузкаТаблицыMDMulti);

    // Rounding by the columns' number formats.
    w->опр.iNmM[first] = QStringLiteral("-2");
    w->опр.iNmM[first + 1] = QString();
    g->setTextMatrix(1, 1, QStringLiteral("12,5"));
    g->setTextMatrix(2, 1, QStringLiteral("нет"));
    g->setTextMatrix(3, 1, QStringLiteral("- -"));
    g->setTextMatrix(1, 2, QStringLiteral("3,5"));
    w->округлениеТаблиц(id(w, "Document/AppliedFiles"));
    // "12,5" is rounded to 13. "нет" is kept as it is, and "- -" becomes "-".
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("13"));
    EXPECT_EQ(g->TextMatrix(2, 1), QStringLiteral("нет"));
    EXPECT_EQ(g->TextMatrix(3, 1), QStringLiteral("-"));
    // Column 2 has no format, so it keeps "3,5".
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("3,5"));
    // Drawing is on again after the rounding.
    EXPECT_TRUE(g->Redraw());

    // Leaving a cell rounds its own row only; a pasted block is rounded as it is pasted.
    g->setRow(2);
    g->setCol(1);
    g->setTextMatrix(1, 1, QStringLiteral("2,5"));
    g->setTextMatrix(2, 1, QStringLiteral("4,4"));
    // Leaving the cell rounds row 2 only: "4,4" becomes 4, and row 1 keeps "2,5".
    w->FG_LeaveCell(id(w, "Document/AppliedFiles"));
    EXPECT_EQ(g->TextMatrix(2, 1), QStringLiteral("4"));
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("2,5"));
    g->setRow(1);
    g->setCol(1);
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Yes);
    // Yes is scripted for the paste's question. The block from row 1 down is rounded as it is
    // pasted: 6,6 becomes 7 and 7,7 becomes 8.
    EXPECT_TRUE(w->PasteClipboard(*g, QStringLiteral("6,6\r\n7,7\r\n"), g, false));
    dlg::script::clear();
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("7"));
    EXPECT_EQ(g->TextMatrix(2, 1), QStringLiteral("8"));
}
