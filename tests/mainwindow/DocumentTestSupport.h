/*
 * Each test starts from a cleared settings store, with no user layout or list files in the home
 * folder and no plans folder. load() builds a Form1 on demand, runs Form_Load and clears the
 * dialog records, so messages() later holds only what the test itself triggers. The helpers turn a
 * field or table key plus a copy number into the row id that the window indexes by. Through that
 * id they read field values, grid cells, tab captions, the first status panel and recorded message
 * texts. TearDown destroys the window first, then removes the user files and recent-file entries
 * again.
 */
#pragma once
// A main window loaded as the program loads it, over a clean settings store and
// a program folder without user files, for the tests of documents, section
// copies and user files.
#include "core/DocumentState.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/Settings.h"
#include "platform/StatusBarEx.h"
#include "platform/TabStrip.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

class DocumentWindow : public ::testing::Test {
  protected:
    // Every name the window may read or write as a user file, backups included; SetUp and TearDown
    // both delete each one from the home folder, so files written by one test never reach the
    // next.
    static QStringList userFiles() {
        return {"inizvt.txt",      "inizvt_03.txt",     "inizvt_bak.txt",   "inizvt_03_bak.txt",
                "listzvt.txt",     "listzvt03.txt",     "listtzvt.txt",     "listtzvt03.txt",
                "listzvt_bak.txt", "listzvt03_bak.txt", "listtzvt_bak.txt", "listtzvt03_bak.txt",
                "tabl.txt",        "tabl03.txt"};
    }
    void SetUp() override {
        for (const char* k : {"МПВерсияXML", "МПШиринаГраф", "МПВсеФайлыОдинПуть", "МППутьПлана", "КИФФам"})
            settings::remove("Settings", k);
        // These values are fixed to "0" rather than removed, so every test starts from the same
        // stored answers whatever an earlier run left.
        settings::save("Settings", "NewVersionMsgBox", "0");
        settings::save("Settings", "ShowOnStart", "0");
        settings::save("User", "QNewPart", "0");
        settings::remove("User", "sOpenPath");
        // Ten recent-file slots, numbered 0 to 9, are cleared.
        for (int n = 0; n <= 9; ++n)
            settings::remove("User", "LastFiles" + QString::number(n));
        for (const QString& f : userFiles())
            QFile::remove(testsupport::home() + "/" + f);
        // The plans folder is deleted with everything in it, so no plan saved by an earlier test
        // can be found by the window.
        QDir(plans()).removeRecursively();
        dlg::script::clear();
        // These document flags are globals and outlive any window, so they are reset here and not
        // by the window.
        ДокументИзменен = false;
        ИдетЗагрузка = false;
        dir = testsupport::freshDir("documents");
    }
    void TearDown() override {
        // The window goes first, so anything it still holds is released before its files are
        // deleted.
        form.reset();
        for (const QString& f : userFiles())
            QFile::remove(testsupport::home() + "/" + f);
        for (int n = 0; n <= 9; ++n)
            settings::remove("User", "LastFiles" + QString::number(n));
        dlg::script::clear();
    }

    static QString plans() { return testsupport::home() + "/Планы ЗВТ"; }
    static QString home() { return testsupport::home(); }

    Form1& load(int width = 1200, int height = 800) {
        // Each call replaces any earlier window, so a test can call load() twice and see what a
        // fresh start reads back from files the first window wrote.
        form = std::make_unique<Form1>();
        form->resize(width, height);
        form->Form_Load();
        dlg::script::clear();
        return *form;
    }
    // A fixture document copied into the test folder under a name of the test's choice.
    QString fixture(const QString& name, const QString& as = QString()) {
        // An empty "as" keeps the fixture's own name.
        const QString target = dir + "/" + (as.isEmpty() ? name : as);
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(testsupport::fixture("documents/" + name), target));
        // The copy gets owner read and write rights, so the window can rewrite it even if the
        // fixture file itself is read-only.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }
    int id(const QString& key, int copy = 1) const {
        const int row = НомерЗакладки(key);
        // Rows of later copies are offset by 1000 per copy: key row 15 in copy 2 gives 1015; an
        // unknown key gives -1 whatever the copy.
        return row < 0 ? -1 : (copy - 1) * 1000 + row;
    }
    QString field(const QString& key, int copy = 1) const { return form->ЗначениеПоля(id(key, copy)); }
    FlexGrid* grid(const QString& key, int copy = 1) const { return form->FG.at(id(key, copy)); }
    QString cell(const QString& table, int row, const QString& column, int copy = 1) const {
        FlexGrid* g = grid(table, copy);
        const int col = НомерГрафы(table, column);
        // A table that is not built yields a marker text rather than a null dereference, and the
        // failing comparison prints that marker.
        return g ? g->TextMatrix(row, col) : QStringLiteral("<нет таблицы>");
    }
    QStringList tabs() const {
        QStringList r;
        for (int t = 1; t <= form->TS1->Count(); ++t)
            r << form->TS1->Caption(t);
        return r;
    }
    // indexOf returns -1 for an absent caption, which becomes 0; a found caption gets its 1-based
    // tab number.
    int tabOf(const QString& caption) const { return int(tabs().indexOf(caption)) + 1; }
    QString status() const { return form->SB1->PanelText(1); }
    static QStringList messages() {
        QStringList r;
        for (const dlg::Asked& a : dlg::script::asked())
            if (a.kind == "message") r << a.text;
        return r;
    }
    static QByteArray bytes(const QString& path) { return testsupport::readBytes(path); }

    QString dir;
    std::unique_ptr<Form1> form;
};
