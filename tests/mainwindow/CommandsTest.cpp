/*
 * Tests of the main window's commands, start-up, closing and toolbar, each run against a window
 * that starts as on a first run. Before each test, the Commands fixture removes every settings key
 * the window reads, the plans folder and the default-row files. load() then builds a Form1 and
 * runs Form_Load as the program does. Tests call the handlers directly (Toolbar1_ButtonClick,
 * Toolbar1_ButtonMenuClick, Form_KeyDown, Form_Activate, Form_Unload) and read the outcome from
 * status panel 1, from the dialogs recorded by dlg::script, and from the settings store. The
 * window and the global ДокументИзменен are reset between tests, so no result carries over.
 */
#include "core/DocumentState.h"
#include "core/Globals.h"
#include "core/UserPaths.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "mainwindow/ToolbarIcons.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/Settings.h"
#include "platform/StatusBarEx.h"
#include "platform/TabStrip.h"
#include "platform/TextFile.h"
#include "platform/ToolBarEx.h"
#include "platform/Twips.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Keys of the "Settings" section that the window reads or writes. SetUp removes them so each test
// sees a first run unless it saves its own value before load().
const QStringList settingsKeys = {"МПВерсияXML", "ShowOnStart",  "NewVersionMsgBox", "MainLeft", "MainTop",
                                  "MainWidth",   "MainHeight",   "MainState",        "КИФФам",   "КИФИмя",
                                  "МППутьПлана", "МППутьФайлМП", "МПШиринаГраф"};
// Keys of the "User" section: panel buttons, remembered folders and line width. They are removed
// for the same reason as the keys above.
const QStringList userKeys = {"fghjk",    "PanelPortal", "sOpenPath",    "sOpenRisPath", "sImpPath",
                              "sExpPath", "sTmpPath",    "sOpenXMLPath", "sOpenZIPPath", "sTxtLineW"};

// The plans folder under the test home. A recent file given as a bare name is completed to a path
// here, as RecentFilesFollowTheOpenMenu expects.
QString plans() {
    return testsupport::home() + "/Планы ЗВТ";
}

// Makes the parent folder first, so a file can be placed in a folder that does not exist yet. The
// content only needs to be present.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    testsupport::writeBytes(path, "x");
}

// A main window loaded as the program loads it, over a clean settings store
// and a program folder without plans or default-row files.
class Commands : public ::testing::Test {
  protected:
    // Recent files LastFiles0 to LastFiles9 are removed, while QNewPart is stored as "0" rather
    // than removed. The plans folder, tabl03.txt and tabl.txt are deleted so that a new document
    // is named "План 1" and no table gets default rows.
    void SetUp() override {
        for (const QString& k : settingsKeys)
            settings::remove("Settings", k);
        for (const QString& k : userKeys)
            settings::remove("User", k);
        for (int n = 0; n <= 9; ++n)
            settings::remove("User", "LastFiles" + QString::number(n));
        settings::save("User", "QNewPart", "0");
        QDir(plans()).removeRecursively();
        QFile::remove(testsupport::home() + "/tabl03.txt");
        QFile::remove(testsupport::home() + "/tabl.txt");
        // Clears the recorded dialogs so that messages() and modalsNamed() see only this test's
        // dialogs. ДокументИзменен is a global that outlives any window, so it is reset here too.
        dlg::script::clear();
        ДокументИзменен = false;
    }
    // The window is destroyed before the plans folder and the recent-file keys are removed.
    void TearDown() override {
        form.reset();
        QDir(plans()).removeRecursively();
        for (int n = 0; n <= 9; ++n)
            settings::remove("User", "LastFiles" + QString::number(n));
    }
    // Assigning a new window destroys the previous one, so tests that call load() in a loop get a
    // fresh window for each case.
    Form1& load() {
        form = std::make_unique<Form1>();
        form->Form_Load();
        return *form;
    }
    // Looks up a toolbar button by its key; button() is then used on the result.
    ToolBarButton* button(const QString& key) { return form->Toolbar1->Buttons(key); }
    ToolBarButtonMenu* item(const QString& b, const QString& key) { return button(b)->ButtonMenus(key); }
    // Collects the captions of the visible menu items, which are numbered from 1. A separator
    // shows up as the caption "-".
    QStringList visibleItems(const QString& b) {
        QStringList r;
        for (int i = 1; i <= button(b)->ButtonMenusCount(); ++i)
            if (button(b)->ButtonMenus(i)->Visible()) r << button(b)->ButtonMenus(i)->Text();
        return r;
    }
    // Panel 1 of the status bar is where commands report. Tests store "-" there first so they can
    // tell whether anything ran.
    QString status() { return form->SB1->PanelText(1); }
    // The value of the document field whose number НомерЗакладки gives for the key.
    QString field(const QString& key) { return form->ЗначениеПоля(НомерЗакладки(key)); }
    // Only dialogs of kind "message" are collected; modal windows are counted separately by
    // modalsNamed().
    std::vector<QString> messages() {
        std::vector<QString> r;
        for (const dlg::Asked& a : dlg::script::asked())
            if (a.kind == "message") r.push_back(a.text);
        return r;
    }
    // The comparison yields a bool, which adds 0 or 1 to the count.
    int modalsNamed(const QString& name) {
        int n = 0;
        for (const dlg::Asked& a : dlg::script::asked())
            n += a.kind == "modal" && a.text == name;
        return n;
    }
    // Focus moves only inside a shown, active window, so the window is shown and activated first.
    // Events are processed before and after setFocus. An ASSERT failure here ends only this
    // helper, and the calling test keeps running.
    void focus(QWidget* w) {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QCoreApplication::processEvents();
        w->setFocus();
        QCoreApplication::processEvents();
        QWidget* f = QApplication::focusWidget();
        ASSERT_EQ(f, w) << (f ? f->objectName().toStdString() + " " + f->metaObject()->className() : "none");
    }
    std::unique_ptr<Form1> form;
};

} // namespace

// The designed toolbar: the Form1 is only constructed, without Form_Load, so this is the state
// before the program adjusts it.
TEST_F(Commands, ToolbarAsDesigned) {
    form = std::make_unique<Form1>();
    ToolBarEx* bar = form->Toolbar1;
    // The count includes separators, which have an empty key and appear as empty entries in the
    // joined list below.
    ASSERT_EQ(bar->ButtonsCount(), 35);
    QStringList keys;
    for (int i = 1; i <= bar->ButtonsCount(); ++i)
        keys << bar->Buttons(i)->Key();
    EXPECT_EQ(keys.join(','),
              "New,Open,Save,,keyChange,keyV,keyEDS1,keyZip,keyMail,,Print,keyView,,Copy,Paste,Undo,,"
              "RAdd,RDel,,RowAdd,RowDel,,Calculate,keyCopyFrom,keyCopyXML,keySim,keyRed,,"
              "keyParameters,keySendMail,keyUpdate,Help,keyPod,keyPortal");
    struct Case {
        const char* key;
        ToolBarButton::Style style;
        const char* tip;
        bool visible;
    };
    // Visibility and tooltips before loading. StartUpOnAFirstRun shows the same buttons visible
    // and with other tooltips after Form_Load.
    for (const Case& c : {Case{"Open", ToolBarButton::DropDown, "Открыть... (Ctrl+O)", true},
                          Case{"keyChange", ToolBarButton::Default, "Изменить версию XML-схемы", false},
                          Case{"keyV", ToolBarButton::Default, "Выгрузить в XML...", true},
                          Case{"keyEDS1", ToolBarButton::DropDown, "Подписать все", false},
                          Case{"keyZip", ToolBarButton::Default, "Создать ZIP-архив...", true},
                          Case{"keyRed", ToolBarButton::Default, "Редактировать", false},
                          Case{"keyPod", ToolBarButton::Check, "Вкл/выкл. панель информации", true},
                          Case{"keyPortal", ToolBarButton::Check,
                               "Вкл/выкл. панель обмена информацией с Росреестром", false}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(button(c.key)->ButtonStyle(), c.style);
        EXPECT_EQ(button(c.key)->ToolTipText(), c.tip);
        EXPECT_EQ(button(c.key)->Visible(), c.visible);
    }
    // In the designed state keyPod is pressed and keyPortal is not; on a first run, after loading,
    // both are pressed.
    EXPECT_EQ(button("keyPod")->Value(), 1);
    EXPECT_EQ(button("keyPortal")->Value(), 0);

    ASSERT_EQ(button("Open")->ButtonMenusCount(), 14);
    EXPECT_FALSE(item("Open", "ImpPom")->Visible());
    EXPECT_FALSE(item("Open", "ImpPic")->Visible());
    EXPECT_EQ(button("Open")->ButtonMenus(14)->Text(), "Вставить растр из плана (проекта, карты)... ");
    EXPECT_EQ(button("Save")->ButtonMenusCount(), 10);
    EXPECT_EQ(button("Print")->ButtonMenusCount(), 12);
    // The designed keyV menu has a separator between its items; loading replaces them with the two
    // техплан/акт items.
    EXPECT_EQ(visibleItems("keyV"),
              QStringList({"Выгрузить в XML все...", "-", "Выгрузить в XML карту (план)...",
                           "Выгрузить в XML границы..."}));
    EXPECT_EQ(visibleItems("keyZip"), QStringList());

    // The file-name box is the toolbar's last item.
    EXPECT_EQ(bar->widgetForAction(bar->actions().last()), form->FrameFile);
    EXPECT_EQ(form->LabelFile->text(), "Файл:");
    EXPECT_EQ(form->TextFile->maxLength(), 250);
    EXPECT_EQ(form->TextFile->toolTip(), "Введите имя файла");
    EXPECT_EQ(form->TextFile->text(), "План 1");
}

// Form_Load over a clean store: hidden buttons appear, keyV and keyZip become drop-downs, the user
// folders are created under the test home, and a blank version-06 plan named "План 1" is open and
// unchanged.
TEST_F(Commands, StartUpOnAFirstRun) {
    load();
    for (const char* key :
         {"keyChange", "keyEDS1", "keyMail", "keyPortal", "keyRed", "keyCopyFrom", "keyCopyXML"})
        EXPECT_TRUE(button(key)->Visible()) << key;
    EXPECT_EQ(button("keyChange")->ToolTipText(), "Изменить версию XML-схемы (приказа)");
    EXPECT_EQ(button("keyV")->ButtonStyle(), ToolBarButton::DropDown);
    EXPECT_EQ(button("keyV")->ToolTipText(), "Выгрузить в XML техплан...");
    EXPECT_EQ(visibleItems("keyV"),
              QStringList({"Выгрузить в XML техплан...", "Выгрузить в XML акт обследования..."}));
    EXPECT_EQ(button("keyZip")->ButtonStyle(), ToolBarButton::DropDown);
    EXPECT_EQ(button("keyZip")->ToolTipText(), "Создать ZIP-архив техплана...");
    EXPECT_EQ(visibleItems("keyZip"),
              QStringList({"Создать ZIP-архив техплана...", "Создать ZIP-архив акта обследования..."}));
    EXPECT_TRUE(item("Save", "all_InXML")->Visible());
    EXPECT_EQ(item("Save", "all_InXML")->Text(), "Выгрузить в XML техплан...");
    EXPECT_EQ(item("Save", "keyZip")->Text(), "Создать ZIP-архив техплана...");
    EXPECT_FALSE(item("Save", "zav_InXML")->Visible());
    EXPECT_EQ(item("keyEDS1", "keyEDSMP")->Text(), "Подписать технический план (XML)");
    for (const char* key : {"keyEDSReq", "keyEDSAct", "keyEDSZipAct", "keyPGGG"})
        EXPECT_TRUE(item("keyEDS1", key)->Visible()) << key;
    EXPECT_EQ(button("keyPod")->Value(), 1);
    EXPECT_EQ(button("keyPortal")->Value(), 1);
    // With no recent files, ЧислоПунктовОткрыть equals the Open menu's own 14 items.
    EXPECT_EQ(form->ЧислоПунктовОткрыть, 14);
    EXPECT_EQ(button("Open")->ButtonMenusCount(), 14);

    // The version menu lists 06, 03 and 02 in that order, and only the document's version is
    // checked.
    ASSERT_EQ(form->Версия1.size(), 3u);
    EXPECT_EQ(form->Версия1[0]->text(), "Версия 06");
    EXPECT_EQ(form->Версия1[1]->text(), "Версия 03");
    EXPECT_EQ(form->Версия1[2]->text(), "Версия 02");
    EXPECT_TRUE(form->Версия1[0]->isChecked());
    EXPECT_FALSE(form->Версия1[1]->isChecked() || form->Версия1[2]->isChecked());

    const QString home = testsupport::home();
    // These folders must exist after loading; the remembered paths below point into them, except
    // sTmpPath, which names "Шаблоны ЗВТ".
    for (const char* f :
         {"Планы ЗВТ", "Растры", "Документы ЗВТ", "Импорт", "Экспорт", "Архив", "Полученные документы"})
        EXPECT_TRUE(QFileInfo(home + '/' + f).isDir()) << f;
    EXPECT_EQ(sOpenPath, home + "/Планы ЗВТ");
    EXPECT_EQ(sOpenRisPath, home + "/Растры");
    EXPECT_EQ(sImpPath, home + "/Импорт");
    EXPECT_EQ(sExpPath, home + "/Экспорт");
    EXPECT_EQ(sOpenXMLPath, home + "/Экспорт");
    EXPECT_EQ(sTmpPath, home + "/Шаблоны ЗВТ");
    EXPECT_EQ(sOpenZIPPath, home + "/Архив");
    EXPECT_EQ(sTxtLineW, "0,5");

    // Version 6 documents have 14 tabs; NewDocumentTakesTheVersionOfTheSettings shows version 02
    // with 13.
    EXPECT_EQ(ВерсияДокумента, 6);
    EXPECT_EQ(form->TS1->Count(), 14);
    EXPECT_EQ(form->TS1->SelectedItem(), 1);
    EXPECT_EQ(form->TextFile->text(), "План 1");
    EXPECT_FALSE(ДокументИзменен);
    EXPECT_FALSE(ИдетЗагрузка);
    EXPECT_TRUE(form->ЗагрузкаЗавершена);
    EXPECT_TRUE(form->windowTitle().startsWith("План 1 - ")) << form->windowTitle().toStdString();
    EXPECT_EQ(status(), "Новый файл успешно создан.");
    EXPECT_EQ(form->ICm1[3]->ComboItemsCount(), 8); // seven colours and the palette
}

// A panel button is pressed only when the stored text reads as the number 1: "1" and "01" press
// it, while "2", "abc" and an empty string leave it released.
TEST_F(Commands, PanelButtonsFromTheSettingsStore) {
    struct Case {
        const char* stored;
        int pressed;
    };
    for (const Case& c :
         {Case{"1", 1}, Case{"01", 1}, Case{"0", 0}, Case{"2", 0}, Case{"abc", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.stored);
        settings::save("User", "fghjk", c.stored);
        settings::save("User", "PanelPortal", c.stored);
        load();
        EXPECT_EQ(button("keyPod")->Value(), c.pressed);
        EXPECT_EQ(button("keyPortal")->Value(), c.pressed);
    }
}

// Recent files are read from LastFiles0 upward and stop at the first empty entry, so LastFiles3
// after the empty LastFiles2 is not shown. The menu grows from 14 to 17 items: one separator and
// two files.
TEST_F(Commands, RecentFilesFollowTheOpenMenu) {
    settings::save("User", "LastFiles0", "Проект");
    settings::save("User", "LastFiles1", "/data/Другой.ZVT");
    settings::save("User", "LastFiles3", "/data/Невидимый.zvt"); // after an empty entry: not shown
    load();
    ToolBarButton* open = button("Open");
    ASSERT_EQ(open->ButtonMenusCount(), 17);
    EXPECT_EQ(open->ButtonMenus(15)->Text(), "-");
    EXPECT_EQ(open->ButtonMenus(16)->Text(), "Проект");
    EXPECT_EQ(open->ButtonMenus(17)->Text(), "/data/Другой.ZVT");

    // A recent file is completed to its path and opened; these files do not exist.
    dlg::script::clear();
    // Item 16 is the bare name "Проект", which is completed to plans()/Проект.zvt. Item 17 is
    // already a path and is kept as it is. Neither file exists, so each click gives one "Файл не
    // существует." message.
    form->Toolbar1_ButtonMenuClick("Open", QString(), 16);
    form->Toolbar1_ButtonMenuClick("Open", QString(), 17);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_TRUE(messages()[0].startsWith("Файл не существует. ")) << messages()[0].toStdString();
    EXPECT_TRUE(messages()[0].contains(plans() + "/Проект.zvt")) << messages()[0].toStdString();
    EXPECT_TRUE(messages()[1].contains("/data/Другой.ZVT")) << messages()[1].toStdString();
    // The menu's own items are no recent files.
    form->Статус("-");
    // A click that carries the item's own key, here "sepImp", is not taken as a recent file, so no
    // open is attempted and the status stays "-".
    form->Toolbar1_ButtonMenuClick("Open", "sepImp", 4);
    EXPECT_EQ(status(), "-");
}

// An empty LastFiles0 hides every recent file, even though LastFiles1 is set, so the menu keeps
// its 14 items.
TEST_F(Commands, NoRecentFileWhenTheFirstEntryIsEmpty) {
    settings::save("User", "LastFiles1", "Проект");
    load();
    EXPECT_EQ(button("Open")->ButtonMenusCount(), 14);
}

// Keys are matched exactly, case included: "calculate" runs nothing while "Calculate" does. For
// menu items the key decides and the index 1 passed is the same for every case.
TEST_F(Commands, ButtonsAndItemsRunByTheirExactKey) {
    load();
    struct Case {
        const char* button; // empty: a toolbar button
        const char* key;
        const char* status; // "" when nothing runs
    };
    for (const Case& c :
         {Case{"", "Calculate", "Расчет не выполнен."}, Case{"", "calculate", ""},
          Case{"", "keyUpdate", "Обновление программы: "}, Case{"", "NoSuchKey", ""},
          Case{"Print", "keyPDF", "Преобразование в формат PDF: "}, Case{"Open", "ImpPom", ""},
          Case{"keyV", "keyMapPlan", ""}, Case{"Save", "keyREDS", "Проверка электронной подписи: "}}) {
        SCOPED_TRACE(c.key);
        form->Статус("-");
        if (*c.button)
            form->Toolbar1_ButtonMenuClick(c.button, c.key, 1);
        else
            form->Toolbar1_ButtonClick(c.key);
        // A case expecting a status checks only its start, since several messages go on with
        // details.
        if (*c.status)
            EXPECT_TRUE(status().startsWith(c.status)) << status().toStdString();
        else
            EXPECT_EQ(status(), "-");
    }
}

// Form_KeyDown runs a command only for the exact pair of code and shift mask in the table. For
// example, code 120 runs the calculation with shift 0 but neither runs nor is swallowed with shift
// 1 or 4, and code 86 reports the empty clipboard with shift 2 but not with shift 3.
TEST_F(Commands, HotKeysNeedTheirExactShiftState) {
    load();
    struct Case {
        int code, shift;
        bool swallowed;
        const char* status; // "" when nothing runs
    };
    for (const Case& c :
         {Case{120, 0, true, "Расчет не выполнен."}, Case{120, 1, false, ""}, Case{120, 4, false, ""},
          Case{112, 0, true, "*"}, Case{116, 0, true, "*"}, Case{80, 2, true, "*"}, Case{79, 2, true, "*"},
          Case{83, 2, true, "*"}, Case{123, 1, true, "*"}, Case{123, 0, false, ""}, Case{86, 3, false, ""},
          Case{86, 2, true, "Буфер обмена пуст."}, Case{78, 3, false, ""},
          Case{78, 2, true, "Новый файл успешно создан."}}) {
        SCOPED_TRACE(testing::Message() << c.code << " shift " << c.shift);
        form->Статус("-");
        // The clipboard is emptied first, so code 86 with shift 2 always ends with "Буфер обмена
        // пуст." whatever a previous case left there.
        if (c.code == 86) QGuiApplication::clipboard()->clear();
        EXPECT_EQ(form->Form_KeyDown(c.code, c.shift), c.swallowed);
        // "*" marks keys that are swallowed but whose status is not checked here.
        if (QString(c.status) == "*") continue; // the manual's own messages
        if (*c.status)
            EXPECT_TRUE(status().startsWith(c.status)) << status().toStdString();
        else
            EXPECT_EQ(status(), "-");
    }
}

// Codes 46 and 45 are neither swallowed nor acted on while the file-name box has focus, and keyRed
// leaves the status untouched there. Once a table has focus, code 45 is swallowed and adds a row
// to it.
TEST_F(Commands, DeleteAndInsertBelongToGridsOnly) {
    load();
    form->Статус("-");
    focus(form->TextFile);
    EXPECT_FALSE(form->Form_KeyDown(46, 0));
    EXPECT_FALSE(form->Form_KeyDown(45, 0));
    EXPECT_EQ(status(), "-");
    // The edit command ends without effect outside the fields.
    form->Toolbar1_ButtonClick("keyRed");
    EXPECT_EQ(status(), "-");

    // A tall window gives the page room to lay out down to the ИДГеоОснова table before it is
    // focused.
    form->resize(1200, 1600);      // room for the page down to the table
    form->TS1->setSelectedItem(3); // Исходные данные
    // Элемент(number, 0).control is the field's widget; for this field it must be a FlexGrid.
    auto* grid = qobject_cast<FlexGrid*>(form->Элемент(НомерЗакладки("ИДГеоОснова"), 0).control);
    ASSERT_NE(grid, nullptr);
    focus(grid);
    const int rows = grid->Rows();
    EXPECT_TRUE(form->Form_KeyDown(45, 0));
    EXPECT_EQ(grid->Rows(), rows + 1) << "Insert adds a row to the focused table";
}

// Choosing the document's own version does nothing. Choosing another one first asks, and the
// recorded default answer (No) keeps version 6. The version code is taken from the caption, not
// the index: renamed "Версия 07", item 2 fails with a message.
TEST_F(Commands, VersionMenuCaptionGivesTheCode) {
    load();
    form->Статус("-");
    form->Версия1_Click(0); // the document's own version: nothing to change
    EXPECT_EQ(status(), "-");
    EXPECT_TRUE(messages().empty());
    form->Версия1_Click(1); // asks first; No (the default) changes nothing
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].endsWith("Изменить версию?"));
    EXPECT_EQ(ВерсияДокумента, 6);
    dlg::script::clear();
    form->Версия1[2]->setText("Версия 07");
    form->Версия1_Click(2);
    EXPECT_EQ(messages(), std::vector<QString>{"Не удалось изменить версию документа!"});

    // keyChange shows the version menu; it is hidden again so it does not stay open.
    form->Toolbar1_ButtonClick("keyChange");
    EXPECT_TRUE(form->Версия->isVisible());
    form->Версия->hide();
}

// The stored "МПВерсияXML" picks the version of the document loaded at start. "Версия 03" gives 3
// with 14 tabs and "Версия 02" gives 2 with 13 tabs, while an empty or unknown value falls back to
// 6. Only versions 03 and 02 bring the notice after New.
TEST_F(Commands, NewDocumentTakesTheVersionOfTheSettings) {
    struct Case {
        const char* stored;
        int version;
        int tabs;
        bool notice; // the 2017 notice after the New command
    };
    for (const Case& c : {Case{"Версия 03", 3, 14, true}, Case{"Версия 02", 2, 13, true},
                          Case{"", 6, 14, false}, Case{"Версия 07", 6, 14, false}}) {
        SCOPED_TRACE(c.stored);
        settings::save("Settings", "МПВерсияXML", c.stored);
        load();
        EXPECT_EQ(ВерсияДокумента, c.version);
        EXPECT_EQ(form->TS1->Count(), c.tabs);
        const QString text = "Версия 0" + QString::number(c.version);
        EXPECT_EQ(field("МПВерсияXML"), text);
        for (QAction* a : form->Версия1)
            EXPECT_EQ(a->isChecked(), a->text() == text) << a->text().toStdString();

        dlg::script::clear();
        form->Toolbar1_ButtonClick("New");
        EXPECT_EQ(messages().size(), c.notice ? 1u : 0u);
        EXPECT_EQ(status(), "Новый файл успешно создан.");
        EXPECT_FALSE(ИдетЗагрузка);
    }
}

// The proposed name takes the first free number, not the highest plus one. With План 1 and План 2
// present it is "План 3"; once План 1 is gone it becomes "План 1" again.
TEST_F(Commands, NewDocumentProposesAFreeName) {
    touch(plans() + "/План 1.zvt");
    touch(plans() + "/План 2.zvt");
    load();
    EXPECT_EQ(form->TextFile->text(), "План 3");

    QFile::remove(plans() + "/План 1.zvt");
    form->СоздатьФайл();
    EXPECT_EQ(form->TextFile->text(), "План 1");

    // A folder for plans chosen in the settings page.
    const QString other = testsupport::freshDir("Мои планы");
    touch(other + "/План 1.zvt");
    settings::save("Settings", "МППутьФайлМП", other);
    form->СоздатьФайл();
    EXPECT_EQ(form->TextFile->text(), other + "/План 2");
    // A relative folder lies in the program folder, not in the current one.
    settings::save("Settings", "МППутьФайлМП", "Мои планы");
    form->СоздатьФайл();
    EXPECT_EQ(form->TextFile->text(), other + "/План 2");
    // A folder that does not exist falls back to the plans folder and a bare name. The proposal
    // does not mark the document as changed, so the title has no '*'.
    settings::save("Settings", "МППутьФайлМП", testsupport::home() + "/Нет такой папки");
    form->СоздатьФайл();
    EXPECT_EQ(form->TextFile->text(), "План 1");
    EXPECT_FALSE(form->windowTitle().contains('*'));
}

// КИФФам is taken from the settings into the new document, but МППутьПлана is not, and filling the
// field does not count as a change.
TEST_F(Commands, NewDocumentTakesTheRememberedValues) {
    settings::save("Settings", "КИФФам", "Иванов");
    settings::save("Settings", "МППутьПлана", "/где-то/планы");
    load();
    EXPECT_EQ(field("КИФФам"), "Иванов");
    EXPECT_EQ(field("КИФИмя"), "");
    EXPECT_NE(field("МППутьПлана"), "/где-то/планы");
    EXPECT_FALSE(ДокументИзменен);
}

// tabl03.txt is read as a section header "text|key" followed by one data line of rows split by '*'
// and cells split by "//". Tracing the line gives rows "1//a//b", "2//c", an empty row, and
// "3//c1//…//c30". Each row's leading number is dropped and column 0 is numbered by position, so
// row 4 shows 4 rather than 3. The values beyond the grid's last column are dropped, so that
// column holds "c<last>". The lines after that data line leave the grid unchanged.
TEST_F(Commands, NewDocumentFillsDefaultRows) {
    QStringList many = {"3"};
    for (int c = 1; c <= 30; ++c)
        many << "c" + QString::number(c);
    const QString text = "старый заголовок|ИДГеоОснова\r\n1//a//b*2//c**" + many.join("//") +
                         "\r\nэта строка не читается\r\n|идгеооснова\r\n1//x\r\n";
    testsupport::writeBytes(testsupport::home() + "/tabl03.txt", cp1251::encode(text));
    load();
    auto* grid = qobject_cast<FlexGrid*>(form->Элемент(НомерЗакладки("ИДГеоОснова"), 0).control);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 5);
    EXPECT_EQ(grid->TextMatrix(1, 1), "a");
    EXPECT_EQ(grid->TextMatrix(1, 2), "b");
    EXPECT_EQ(grid->TextMatrix(2, 1), "c");
    EXPECT_EQ(grid->TextMatrix(2, 2), "");
    EXPECT_EQ(grid->TextMatrix(3, 1), "");
    const int last = grid->Cols() - 1;
    EXPECT_EQ(grid->TextMatrix(4, last), "c" + QString::number(last));
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(grid->TextMatrix(r, 0), QString::number(r));
    QFile::remove(testsupport::home() + "/tabl03.txt");
}

// A default rows file past the bound of the program's own lists is not read:
// the tables keep their empty rows.
TEST_F(Commands, ADefaultRowsFilePastTheBoundOfListsFillsNoRow) {
    // The file is padded with spaces to one byte past kMaxListFileBytes, so only its size differs
    // from a file whose rows are read.
    QByteArray bytes = cp1251::encode("|ИДГеоОснова\r\n1//a//b*2//c\r\n");
    bytes += QByteArray(textfile::kMaxListFileBytes + 1 - bytes.size(), ' ');
    testsupport::writeBytes(testsupport::home() + "/tabl03.txt", bytes);
    load();
    auto* grid = qobject_cast<FlexGrid*>(form->Элемент(НомерЗакладки("ИДГеоОснова"), 0).control);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->TextMatrix(1, 1), "");
    QFile::remove(testsupport::home() + "/tabl03.txt");
}

// Form_QueryUnload allows closing an unchanged document, and Form_Unload writes the placement in
// twips. Here 900×600 pixels are stored as 13500×9000, that is 15 twips per pixel. sOpenZIPPath,
// set to "/elsewhere", is not written at all, while both panel buttons are written.
TEST_F(Commands, ClosingWritesPlacementFoldersAndPanels) {
    load();
    EXPECT_TRUE(form->Form_QueryUnload());
    form->move(100, 80);
    form->resize(900, 600);
    sTxtLineW = "0,3";
    sOpenZIPPath = "/elsewhere";
    button("keyPod")->setValue(0);
    button("keyPortal")->setValue(1);
    form->Form_Unload();
    EXPECT_EQ(settings::get("Settings", "MainLeft"), QString::number(qRound(ПикселиВТвипыЧисло(form->x()))));
    EXPECT_EQ(settings::get("Settings", "MainWidth"), "13500");
    EXPECT_EQ(settings::get("Settings", "MainHeight"), "9000");
    EXPECT_EQ(settings::get("Settings", "MainState"), "0");
    EXPECT_EQ(settings::get("User", "sOpenPath"), plans());
    EXPECT_EQ(settings::get("User", "sTxtLineW"), "0,3");
    EXPECT_FALSE(settings::contains("User", "sOpenZIPPath"));
    EXPECT_EQ(settings::get("User", "fghjk"), "0");
    EXPECT_EQ(settings::get("User", "PanelPortal"), "1");

    // Minimised, the rectangle keeps its last stored values.
    settings::save("Settings", "MainLeft", "777");
    form->setWindowState(Qt::WindowMinimized);
    form->Form_Unload();
    EXPECT_EQ(settings::get("Settings", "MainLeft"), "777");
    EXPECT_EQ(settings::get("Settings", "MainState"), "1");
}

// A stored placement inside the work area comes back exactly; tw converts pixels into the twips
// the store holds. MainState "1" does not bring the window back minimised.
TEST_F(Commands, PlacementComesBackInsideTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    auto tw = [](int px) { return QString::number(qRound(ПикселиВТвипыЧисло(px))); };
    settings::save("Settings", "MainLeft", tw(area.left() + 30));
    settings::save("Settings", "MainTop", tw(area.top() + 20));
    settings::save("Settings", "MainWidth", tw(area.width() / 2));
    settings::save("Settings", "MainHeight", tw(area.height() / 2));
    settings::save("Settings", "MainState", "1");
    load();
    EXPECT_EQ(form->pos(), QPoint(area.left() + 30, area.top() + 20));
    EXPECT_EQ(form->size(), QSize(area.width() / 2, area.height() / 2));
    EXPECT_FALSE(form->isMinimized());

    // Off the work area: the default place, a tenth in from the edges.
    settings::save("Settings", "MainLeft", tw(area.right() + 500));
    load();
    EXPECT_NEAR(form->x(), area.left() + area.width() * 0.1, 1);
    EXPECT_NEAR(form->width(), area.width() * 0.8, 1);
}

// The tips window opens on the first activation only, even when Form_Activate runs twice. It opens
// when ShowOnStart is absent or "1", and not for "0", "2" or an empty string.
TEST_F(Commands, FirstActivationOffersTheTipsOnce) {
    struct Case {
        const char* stored; // nullptr: absent
        int shown;
    };
    for (const Case& c : {Case{nullptr, 1}, Case{"1", 1}, Case{"0", 0}, Case{"2", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        if (c.stored)
            settings::save("Settings", "ShowOnStart", c.stored);
        else
            settings::remove("Settings", "ShowOnStart");
        load();
        dlg::script::clear();
        form->Form_Activate();
        form->Form_Activate();
        EXPECT_EQ(modalsNamed("frmDoYouKnow"), c.shown);
    }
}

TEST_F(Commands, FirstActivationLooksForTheBlankPlanOfTheVersion) {
    settings::save("Settings", "ShowOnStart", "0");
    load();
    // A blank plan stored with another letter case is found and opened.
    ASSERT_TRUE(form->writeDocumentFile(plans() + "/план 1_2017.ZVT"));
    dlg::script::clear();
    form->Form_Activate();
    EXPECT_EQ(status(), "Файл успешно открыт.");
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(ДокументИзменен);
    QFile::remove(plans() + "/план 1_2017.ZVT");

    // Version 02 without its blank plan: the 2017 notice, once.
    settings::save("Settings", "МПВерсияXML", "Версия 02");
    load();
    dlg::script::clear();
    form->Form_Activate();
    form->Form_Activate();
    EXPECT_EQ(messages().size(), 1u);
}
// After layout the file-name box sits after the last button, with a gap between a quarter and one
// whole button width. The text box starts 720 twips into its frame.
TEST_F(Commands, FileNameBoxFollowsTheLastButton) {
    load();
    form->resize(1100, 700);
    form->show();
    QCoreApplication::processEvents();
    QWidget* last = form->Toolbar1->widgetForAction(button("keyPortal")->action());
    ASSERT_TRUE(form->FrameFile->isVisible());
    const int gap = form->FrameFile->x() - (last->geometry().right() + 1);
    EXPECT_GT(gap, last->width() / 4);
    EXPECT_LT(gap, last->width());
    EXPECT_EQ(form->TextFile->x(), ТвипыВПиксели(720));
}

// Every picture of the toolbar is drawn, at the button size and at twice it,
// so that no button's picture is scaled at the first paint.
TEST(ToolbarPictures, EveryPictureIsDrawnAtBothSizes) {
    // There is one icon for each Picture value, each with images at РазмерКартинки and twice that
    // size. At the small size, more than 30 pixels must be non-transparent, so a blank picture
    // fails.
    const std::vector<QIcon> pictures = картинкиПанели();
    ASSERT_EQ(pictures.size(), size_t(Picture::Count));
    for (size_t k = 0; k < pictures.size(); ++k) {
        const QList<QSize> sizes = pictures[k].availableSizes();
        EXPECT_TRUE(sizes.contains(QSize(РазмерКартинки, РазмерКартинки))) << k;
        EXPECT_TRUE(sizes.contains(QSize(2 * РазмерКартинки, 2 * РазмерКартинки))) << k;
        const QImage small = pictures[k].pixmap(QSize(РазмерКартинки, РазмерКартинки)).toImage();
        int drawn = 0;
        for (int y = 0; y < small.height(); ++y)
            for (int x = 0; x < small.width(); ++x)
                drawn += qAlpha(small.pixel(x, y)) > 0;
        EXPECT_GT(drawn, 30) << k;
    }
}
