/*
 * Gives each test a fresh main window, shown at 1200 by 800, and helpers to build blank documents
 * of any version. The field description and the document flags are globals: SetUp and TearDown
 * reset the dialog script, the field-window hooks and the flags around each test. build sets the
 * version, clears the form, marks the first copy of each listed section as present and then builds
 * the section controls. The helpers turn a field key into a control id and read or write that
 * field through the form.
 */
#pragma once
// A main window on which documents of any version are built the way a new
// document is built, with the helpers the field-editing tests share.
#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "core/Files.h"
#include "core/FontSymbol.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "core/UserPaths.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/FieldWindows.h"
#include "mainwindow/Form1.h"
#include "platform/DatePicker.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Settings.h"
#include "platform/StatusBarEx.h"
#include "platform/TabStrip.h"
#include "platform/ToolBarEx.h"
#include "platform/Twips.h"
#include "schema/frmEditor.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>
#include <memory>

class FieldsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The description is loaded only while it is empty, so its rows are shared by every later
        // test in the process, including rows a test edits, such as a table's Высота.
        if (ОписаниеПолей06.ЧислоСтрок() == 0) {
            ВерсияДокумента = 6;
            ЗагрузитьОписаниеПолей();
        }
        settings::save("User", "QNewPart", "0");
        dlg::script::clear();
        // Clearing the hooks drops the lambdas an earlier test installed, which captured that
        // test's locals by reference.
        окнаПолей() = {};
        form = std::make_unique<Form1>();
        form->resize(1200, 800);
        form->show();
    }
    void TearDown() override {
        form.reset();
        окнаПолей() = {};
        ДокументИзменен = false;
        ИдетЗагрузка = false;
        dlg::script::clear();
    }
    // A blank document of a version, its optional sections listed in `added` added.
    void build(int version, const QStringList& added = {}) {
        ВерсияДокумента = version;
        form->ИзменитьВерсиюXML();
        form->ОчиститьФорму();
        for (const QString& s : added) {
            const int section = НомерРаздела(s);
            // The first copy of each section is marked present, and its count raised to at least
            // 1, before the controls are built, so the section's controls exist.
            ЭкземплярДобавлен(1, section) = true;
            ЧислоЭкземпляров[section] = std::max(ЧислоЭкземпляров[section], 1);
        }
        form->СоздатьЭлементыРаздела(false, 0);
        form->TS1->setSelectedItem(1);
        // The flag is cleared after building, and the caption is redrawn so it shows no modified
        // mark.
        ДокументИзменен = false;
        form->ЗаголовокОкна();
    }
    static int id(const QString& key, int copy = 1) {
        const int row = НомерЗакладки(key);
        EXPECT_GE(row, 0) << key.toStdString();
        // Copy 1 of row 57 is id 57 and copy 2 is 1057; tests take i % 1000 to get the row back.
        // An unknown key fails the test but still returns an id built from row -1.
        return (copy - 1) * 1000 + row;
    }
    // Slot 0 of an element is its main control. The typed getters return null when the control is
    // another kind of widget.
    QWidget* control(const QString& key, int copy = 1) { return form->Элемент(id(key, copy), 0).control; }
    QLineEdit* line(const QString& key) { return qobject_cast<QLineEdit*>(control(key)); }
    QComboBox* combo(const QString& key) { return qobject_cast<QComboBox*>(control(key)); }
    FlexGrid* grid(const QString& key) { return qobject_cast<FlexGrid*>(control(key)); }
    QString value(const QString& key, int copy = 1) { return form->ЗначениеПоля(id(key, copy)); }
    void set(const QString& key, const QString& v) { form->УстановитьЗначениеПоля(id(key), v); }
    QString status() { return form->SB1->PanelText(1); }
    // Only the dialogs of kind "message" are kept, in the order they were asked.
    std::vector<QString> messages() {
        std::vector<QString> r;
        for (const dlg::Asked& a : dlg::script::asked())
            if (a.kind == "message") r.push_back(a.text);
        return r;
    }
    // Tabs are numbered from 1. A key matching no tab's tag fails the test.
    void showSection(const QString& key) {
        for (int t = 1; t <= form->TS1->Count(); ++t)
            if (form->TS1->Tag(t) == key) {
                form->TS1->setSelectedItem(t);
                return;
            }
        FAIL() << key.toStdString();
    }
    // The window is made active first so that setFocus takes effect. The check also passes when
    // focus lands inside the widget, such as an editable combo's line edit.
    void focus(QWidget* w) {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QCoreApplication::processEvents();
        w->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget() == w || w->isAncestorOf(QApplication::focusWidget()), true);
    }
    // The test takes the modified mark to be a "* - " in the caption.
    bool modifiedInCaption() { return form->windowTitle().contains(QStringLiteral("* - ")); }
    std::unique_ptr<Form1> form;
};
