/*
 * Tests for the switch of a document between schema versions through Form1's version command. The
 * fixture builds a fresh Form1, removes the plans folder and resets the stored settings, then
 * points the form at a file in a fresh folder. Each test scripts its dialog answers, calls
 * СменитьВерсиюДокумента and then checks several things: the global ВерсияДокumента and
 * ДокументИзменен, the status bar, the checked version action, the toolbar icon, the blank plan
 * files and the converted fields.
 */
#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "mainwindow/ToolbarIcons.h"
#include "platform/ToolBarEx.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "platform/StatusBarEx.h"
#include "platform/TabStrip.h"
#include "testsupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Removed in both SetUp and TearDown, so each test sees whether a missing blank plan gets written.
QString plans() { return testsupport::home() + "/Планы ЗВТ"; }

// A document carried from one schema version into another through the version
// menu's command: saved, the blank plan of the new version opened (written
// first when it is missing), the saved content read into it and converted.
class VersionSwitch : public ::testing::Test {
protected:
    // The stored values are set before the form is made and loaded, so every test starts from the
    // same settings, and dialog answers queued by an earlier test are dropped.
    void SetUp() override {
        QDir(plans()).removeRecursively();
        settings::remove("Settings", "МПВерсияXML");
        settings::save("Settings", "ShowOnStart", "0");
        settings::save("Settings", "NoMSGVersionMPXML", "1");
        settings::save("User", "QNewPart", "0");
        dlg::script::clear();
        form = std::make_unique<Form1>();
        form->Form_Load();
        form->TextFile->setText(testsupport::freshDir("versions") + "/Объект");
    }
    void TearDown() override {
        form.reset();
        QDir(plans()).removeRecursively();
    }
    // Both helpers reach a field by the number НомерЗакладки gives for its key.
    QString field(const QString& key) { return form->ЗначениеПоля(НомерЗакладки(key)); }
    void setField(const QString& key, const QString& v) { form->УстановитьЗначениеПоля(НомерЗакладки(key), v); }
    QString status() { return form->SB1->PanelText(1); }
    // Gives the text of the first checked action in Версия1, or an empty string when none is
    // checked.
    QString checkedVersion() {
        for (QAction* a : form->Версия1)
            if (a->isChecked()) return a->text();
        return QString();
    }
    std::unique_ptr<Form1> form;
};

} // namespace

TEST_F(VersionSwitch, CarriesTheDocumentIntoVersion03AndBack) {
    ASSERT_EQ(ВерсияДокумента, 6);
    EXPECT_EQ(checkedVersion(), "Версия 06");
    setField("ТЛКадНомер", "77:01:0001001:15");
    setField("ТЛЗаказчикXML", "<Clients><Organization><XMLText>2</XMLText><Name>ООО Ромашка</Name><INN>7701</INN>"
                              "<OGRN>1027</OGRN></Organization></Clients>");

    // The switch asks a question first, so a Yes is queued before each call.
    dlg::script::answer(dlg::Answer::Yes);
    form->СменитьВерсиюДокумента(3);
    EXPECT_EQ(ВерсияДокумента, 3);
    EXPECT_EQ(status(), "Версия файла успешно изменена.");
    EXPECT_TRUE(ДокументИзменен);
    EXPECT_EQ(checkedVersion(), "Версия 03");
    // The version button shows the version.
    auto picture = [](const QIcon& i) { return i.pixmap(16, 16).toImage(); };
    EXPECT_EQ(picture(form->Toolbar1->Buttons("keyChange")->Image()), picture(ЗначокВерсии(3)));
    EXPECT_NE(picture(ЗначокВерсии(3)), picture(ЗначокВерсии(6)));
    // The versions 33 and 63 show the same picture as 3 and 6, while 3 and 6 differ from each
    // other.
    EXPECT_EQ(picture(ЗначокВерсии(33)), picture(ЗначокВерсии(3)));
    EXPECT_EQ(picture(ЗначокВерсии(63)), picture(ЗначокВерсии(6)));
    EXPECT_TRUE(QFile::exists(plans() + "/План 1_03.zvt")) << "the missing blank plan was made";
    EXPECT_EQ(field("МПВерсияXML"), "Версия 03");
    EXPECT_EQ(field("ТЛКадНомер"), "77:01:0001001:15");

    // Into version 02: the customer goes back into its single fields.
    dlg::script::answer(dlg::Answer::Yes);
    form->СменитьВерсиюДокумента(2);
    EXPECT_EQ(ВерсияДокумента, 2);
    // A document in version 02 has 13 tabs.
    EXPECT_EQ(form->TS1->Count(), 13);
    EXPECT_EQ(checkedVersion(), "Версия 02");
    EXPECT_EQ(field("ЗакТип"), "Юридическое лицо");
    EXPECT_EQ(field("ЗакНаим"), "ООО Ромашка");
    // The customer's INN and OGRN land in this one field, joined by a comma: "7701, 1027".
    EXPECT_EQ(field("ЗакСНИЛС"), "7701, 1027");
    EXPECT_EQ(ФайлРазмещения().section('/', -1), "inizvt.txt");
}

TEST_F(VersionSwitch, QuestionDeclinedOrSameVersionChangesNothing) {
    ДокументИзменен = false;
    // Switching to the version already in use asks nothing.
    form->СменитьВерсиюДокумента(6);
    EXPECT_TRUE(dlg::script::asked().empty());
    dlg::script::answer(dlg::Answer::No);
    form->СменитьВерсиюДокумента(2);
    EXPECT_EQ(ВерсияДокумента, 6);
    EXPECT_FALSE(ДокументИзменен);
    // A version of -1 ends in the failure message.
    form->СменитьВерсиюДокумента(-1);
    EXPECT_EQ(dlg::script::asked().back().text, "Не удалось изменить версию документа!");
}

TEST_F(VersionSwitch, AnUnreadableBlankPlanStopsTheChangeAndKeepsTheDocument) {
    setField("ТЛКадНомер", "77:01:0001001:15");
    QDir().mkpath(plans());
    // The bytes hold zeros, so the length of 15 is passed rather than taken from the string.
    testsupport::writeBytes(plans() + "/План 1.zvt", QByteArray("\x00\x01\x02 not a plan", 15));
    dlg::script::answer(dlg::Answer::Yes);
    form->СменитьВерсиюДокумента(2);
    EXPECT_EQ(ВерсияДокумента, 6);
    EXPECT_EQ(field("ТЛКадНомер"), "77:01:0001001:15");
    EXPECT_NE(status(), "Версия файла успешно изменена.");
    bool told = false;
    for (const dlg::Asked& a : dlg::script::asked()) told = told || a.text.contains("Версия документа не изменена.");
    EXPECT_TRUE(told);
}

TEST_F(VersionSwitch, BlankPlanNamesAndLayoutFiles) {
    struct C { int version; QString name; QString layout; };
    for (const C& c : {C{2, "План 1.zvt", "inizvt.txt"}, C{3, "План 1_03.zvt", "inizvt_03.txt"},
                       C{6, "План 1_2017.zvt", "inizvt_03.txt"}, C{33, "План 1_03 (лин).zvt", "inizvt_03.txt"},
                       C{63, "План 1_2017 (лин).zvt", "inizvt_03.txt"}}) {
        // The blank plan's name comes from the version alone; the layout file is read through the
        // global version, which is set here and then restored. Only version 2 maps to inizvt.txt.
        EXPECT_EQ(Form1::ИмяПланаВерсии(c.version).section('/', -1), c.name);
        const int saved = ВерсияДокумента;
        ВерсияДокумента = c.version;
        EXPECT_EQ(ФайлРазмещения().section('/', -1), c.layout);
        ВерсияДокумента = saved;
    }
}
