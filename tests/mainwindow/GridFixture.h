/*
 * Builds a fresh Form1 before each test and destroys it after. It saves the globals
 * ДокументИзменен, sTxtLineW and sOpenRisPath before the form exists and restores them once it is
 * gone, so each test starts from the same values. The helpers reach a table by its name through
 * НомерЗакладки and НомерГрафы. They move or select cells and read a cell without entering it, and
 * they return only the "message" entries recorded by dlg::script. look and select hold
 * ЗагрузкаТаблицы true while they move the grid and drop it afterwards.
 */
#pragma once
// A main window with a blank version-06 document whose Характеристики copy is
// added and whose point-sign, line-type and colour pickers are filled: the
// tables and in-cell editors of every section are there to drive.
#include "FormFixture.h"
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/StyleLists.h"
#include "core/UserPaths.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/Settings.h"
#include "platform/StatusBarEx.h"
#include "platform/TabStrip.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

class GridFixture : public ::testing::Test {
  protected:
    // The document has to be built before the three ICm1 pickers are filled. The script is cleared
    // again at the end, so dialogs recorded while building do not show up in messages().
    void SetUp() override {
        загрузитьОписанияОдинРаз();
        settings::save("User", "QNewPart", "0");
        dlg::script::clear();
        savedModified = ДокументИзменен;
        savedLineWidth = sTxtLineW;
        savedRasterFolder = sOpenRisPath;
        form = std::make_unique<Form1>();
        form->resize(1400, 900);
        form->show();
        построитьДокумент(*form, 6, {"Характеристики"});
        ЗаполнитьЗнакиТочек(*form->ICm1[1]);
        ЗаполнитьТипыЛиний(*form->ICm1[2]);
        ЗаполнитьЦвета(*form->ICm1[3]);
        dlg::script::clear();
    }
    // The form is destroyed before the globals are restored, so anything its destruction writes to
    // them is overwritten. ЗагрузкаТаблицы is forced false whatever state the test left it in.
    void TearDown() override {
        form.reset();
        ДокументИзменен = savedModified;
        sTxtLineW = savedLineWidth;
        sOpenRisPath = savedRasterFolder;
        ЗагрузкаТаблицы = false;
        dlg::script::clear();
    }

    FlexGrid* grid(const char* table) const { return form->таблицаПоля(НомерЗакладки(table)); }
    static int column(const char* table, const char* key) { return НомерГрафы(table, key); }
    // Searches tabs 1 to Count() for a Tag equal to key and fails the test, naming the key, when
    // none matches.
    void showSection(const char* key) {
        for (int i = 1; i <= form->TS1->Count(); ++i)
            if (form->TS1->Tag(i) == key) {
                form->TS1->setSelectedItem(i);
                return;
            }
        FAIL() << key;
    }
    // Makes (row, col) the current cell the way a click does.
    void enter(FlexGrid* g, int row, int col) {
        // A null grid ends the helper at once through the failed assertion.
        ASSERT_TRUE(g);
        // FG_EnterCell is called directly only when the target is already the current cell;
        // otherwise entering is left to the row and column setters.
        if (g->Row() == row && g->Col() == col) form->FG_EnterCell(form->ЭлементНомер(g));
        g->setRow(row);
        g->setCol(col);
    }
    void activate() {
        form->activateWindow();
        // If the window never becomes active, the assertion fails and the events are not
        // processed.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QCoreApplication::processEvents();
    }
    void select(FlexGrid* g, int r1, int c1, int r2, int c2) {
        // The flag is raised around the selection, the same way look holds it while moving the
        // cell.
        ЗагрузкаТаблицы = true;
        ВыделитьЯчейки(*g, r1, c1, r2, c2);
        ЗагрузкаТаблицы = false;
    }
    std::vector<QString> messages() const {
        std::vector<QString> r;
        // Keeps the recorded order and skips every entry whose kind is not "message".
        for (const dlg::Asked& a : dlg::script::asked())
            if (a.kind == "message") r.push_back(a.text);
        return r;
    }
    // A null widget counts as not shown.
    bool shown(QWidget* w) const { return w && !w->isHidden(); }
    struct Look {
        QString text;
        OleColor back = 0, fore = 0;
        bool picture = false;
        int alignment = 0;
    };
    // A cell's attributes, read without entering it.
    static Look look(FlexGrid* g, int row, int col) {
        // Saves the current cell, moves to the target, reads it, then puts the cell back, all with
        // the flag held true.
        ЗагрузкаТаблицы = true;
        const int r0 = g->Row(), c0 = g->Col();
        g->setRow(row);
        g->setCol(col);
        const Look l{g->Text(), g->CellBackColor(), g->CellForeColor(), !g->CellPicture().isNull(),
                     g->CellPictureAlignment()};
        g->setRow(r0);
        g->setCol(c0);
        ЗагрузкаТаблицы = false;
        return l;
    }
    static bool picture(FlexGrid* g, int row, int col) { return look(g, row, col).picture; }
    // Reads the text of panel 1 of the status bar.
    QString status() const { return form->SB1->PanelText(1); }

    std::unique_ptr<Form1> form;
    bool savedModified = false;
    QString savedLineWidth, savedRasterFolder;
};
