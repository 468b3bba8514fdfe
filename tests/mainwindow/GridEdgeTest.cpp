// Edges of editing the main window's tables: moves that have nowhere to go,
// the keys at the borders of a table, answers that leave a cell as it was,
// texts typed into file lists, and the Delete key inside the text box.
#include "GridFixture.h"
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

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

class GridEdge : public GridFixture {};

// ---- grid services and entry ----

TEST_F(GridEdge, ATableWithoutDataRowsKeepsItsCursor) {
    FlexGrid g;
    g.setRows(1);
    g.setCols(4);
    g.setCol(2);
    for (auto [row, col] : {std::pair{0, 0}, {3, 3}, {-1, 9}}) {
        form->Cells(&g, row, col);
        EXPECT_EQ(g.Row(), 0);
        EXPECT_EQ(g.Col(), 2) << row << " " << col;
    }
    EXPECT_FALSE(form->ИдетПереходЯчейки);
}

TEST_F(GridEdge, SamePointsWithinAContourStopAtItsEnd) {
    // Row 1 is searched for; row 4 repeats it, but a row between ends the contour.
    const struct {
        const char* between[4];
        int end;
    } cases[] = {
        {{"-", "-", "-", "-"}, 2},   // a row of dashes
        {{"", "", "", ""}, 2},       // an empty row
        {{"2", "7", "10", "20"}, 2}, // another contour, even with the same coordinates
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.between[0]);
        FlexGrid g;
        g.setRows(5);
        g.setCols(6);
        const char* rows[][4] = {{"1", "1", "10", "20"}, {"1", "2", "11", "21"}, {}, {"1", "3", "10", "20"}};
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k)
                g.setTextMatrix(r + 1, k + 1, QString::fromUtf8(r == 2 ? c.between[k] : rows[r][k]));
        int end = 0;
        EXPECT_EQ(form->ОдинаковыеТочки(&g, 3, 4, 1, true, false, &end), -1);
        EXPECT_EQ(end, c.end);
        // Without the contour rule the whole rest of the table is searched.
        EXPECT_EQ(form->ОдинаковыеТочки(&g, 3, 4, 1, false, false), c.between[0][0] == '2' ? 3 : 4);
    }
}

TEST_F(GridEdge, AClickOnTheFirstCaptionSortsContourTablesOnly) {
    showSection("Чертеж");
    FlexGrid* points = grid("ЧУТочки");
    points->setRows(4);
    for (int r = 1; r <= 3; ++r)
        points->setTextMatrix(r, 1, QString::number(r));
    select(points, 1, 1, 3, 1);
    dlg::script::answer(dlg::Answer::No);
    form->FG_EnterCell(НомерЗакладки("ЧУТочки"));
    EXPECT_EQ(messages(), std::vector<QString>{"Сортировать контуры по обозначению?"});
    dlg::script::clear();

    FlexGrid* base = grid("ИДГеоОснова");
    base->setRows(4);
    for (int r = 1; r <= 3; ++r)
        base->setTextMatrix(r, 1, QString::number(r));
    select(base, 1, 1, 3, 1);
    form->FG_EnterCell(НомерЗакладки("ИДГеоОснова"));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(form->ТекстТекущейЯчейки, "1"); // the ordinary entry still happens
}

TEST_F(GridEdge, AColumnHiddenByItsDefinitionGetsADisabledTextBox) {
    FlexGrid* docs = grid("ИДДокументы");
    const int xml = column("ИДДокументы", "ИДДРеквДокументаXML");
    docs->setColWidth(xml, 600); // shown in the grid, hidden by its definition
    docs->setTextMatrix(1, xml, "<Document/>");
    enter(docs, 1, xml);
    ASSERT_EQ(docs->Col(), xml);
    ASSERT_TRUE(shown(form->txtEdit));
    EXPECT_FALSE(form->txtEdit->isEnabled());
    EXPECT_EQ(form->txtEdit->text(), "<Document/>");
    // The next entry gives an ordinary cell an enabled box again.
    enter(docs, 1, 1);
    EXPECT_TRUE(form->txtEdit->isEnabled());
}

// ---- leaving a cell ----

TEST_F(GridEdge, AnEmptyLineWidthAnswerLeavesTheCellAndForgetsTheDefault) {
    showSection("Чертеж");
    FlexGrid* points = grid("ЧУТочки");
    const int line = column("ЧУТочки", "ЧУТипЛинии");
    points->setTextMatrix(1, line, "сплошная");
    sTxtLineW = "0,5";
    dlg::script::input(QStringLiteral("  "));
    enter(points, 1, line);
    ImageCombo* c = form->ICm1[2];
    c->setSelectedItem(c->ComboItemsCount());
    form->ICm1_Click(2);
    EXPECT_EQ(sTxtLineW.trimmed(), "");
    EXPECT_EQ(points->TextMatrix(1, line), "сплошная");
    EXPECT_EQ(c->Text(), "сплошная");
}

TEST_F(GridEdge, ACellLeftEmptyLosesItsPicture) {
    showSection("Чертеж");
    FlexGrid* points = grid("ЧУТочки");
    points->setRows(3);
    const int x = column("ЧУТочки", "ЧУX");
    ЗагрузкаТаблицы = true;
    for (int r = 1; r <= 2; ++r) {
        points->setRow(r);
        points->setCol(x);
        points->setCellPicture(ImageToch(1).ListImages(1));
    }
    ЗагрузкаТаблицы = false;
    points->setTextMatrix(2, x, "10.00");
    enter(points, 1, x);
    points->setCol(1);
    EXPECT_FALSE(picture(points, 1, x));
    enter(points, 2, x);
    points->setCol(1);
    EXPECT_TRUE(picture(points, 2, x));
}

// ---- the text box and the lists ----

TEST_F(GridEdge, KeysAtTheBordersOfATable) {
    FlexGrid* docs = grid("ИДДокументы");
    docs->setRows(3);
    const int last = column("ИДДокументы", "ИДДРеквДокумента"); // the XML column after it is hidden
    const struct {
        int row, col, key, toRow, toCol;
        bool moved;
    } cases[] = {
        {1, 1, 37, 1, 1, false},       // Left in the first cell
        {2, 1, 37, 1, last, true},     // Left in column 1 goes to the row above
        {2, last, 39, 2, last, false}, // Right in the last cell of the last row
        {1, last, 39, 2, 1, true},     // Right in the last column goes to the next row
        {2, 1, 40, 2, 1, false},       // Down in the last row
        {1, 1, 38, 1, 1, false},       // Up in the first row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col << " key " << c.key);
        enter(docs, c.row, c.col);
        ASSERT_TRUE(shown(form->txtEdit));
        int key = c.key;
        form->txtEdit_KeyDown(key, 0);
        EXPECT_EQ(key == 0, c.moved);
        EXPECT_EQ(docs->Row(), c.toRow);
        EXPECT_EQ(docs->Col(), c.toCol);
        EXPECT_EQ(docs->Rows(), 3);
        if (c.key == 37 || c.key == 39) EXPECT_EQ(form->ПределВводаЯчейки(), 32767);
    }

    // Enter in the grid itself: the last column of a row that is not the last.
    FlexGrid* base = grid("ИДГеоОснова");
    base->setRows(3);
    enter(base, 1, base->Cols() - 1);
    int key = 13;
    form->FG_KeyDown(НомерЗакладки("ИДГеоОснова"), key, 0);
    EXPECT_EQ(key, 13);
    EXPECT_EQ(base->Row(), 2);
    EXPECT_EQ(base->Col(), 1);
    EXPECT_EQ(base->Rows(), 3);
}

TEST_F(GridEdge, EscapeRestoresTheCellAndDeleteEditsTheText) {
    showSection("Исходные");
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    FlexGrid* base = grid("ИДГеоОснова");
    base->setRows(3);
    const int x = column("ИДГеоОснова", "ИДГX");
    base->setTextMatrix(1, x, "123");
    enter(base, 1, x);
    QLineEdit* box = form->txtEdit;
    ASSERT_EQ(QApplication::focusWidget(), box);
    box->setCursorPosition(0);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(base->TextMatrix(1, x), "23");
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(base->Rows(), 3);
    QTest::keyClicks(box, "9");
    EXPECT_EQ(base->TextMatrix(1, x), "923");
    // Escape takes back what was typed since the cell was entered.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(base->TextMatrix(1, x), "123");
    EXPECT_FALSE(shown(box));
    EXPECT_EQ(QApplication::focusWidget(), base);
}

TEST_F(GridEdge, TextTypedIntoAFileListIsWrittenWithoutADialog) {
    FlexGrid* files = grid("XMLДопФайлы");
    const int g = НомерНачальныйТаблицы("XMLДопФайлы", true);
    QComboBox* list = form->CmT[g];
    ASSERT_TRUE(list);
    enter(files, 1, 1);
    ASSERT_TRUE(shown(list));
    list->lineEdit()->selectAll();
    QTest::keyClicks(list, "plan.xml");
    EXPECT_EQ(files->TextMatrix(1, 1), "plan.xml");
    EXPECT_TRUE(dlg::script::asked().empty());
    EXPECT_EQ(list->currentText(), "plan.xml");
}

// ---- rows ----

TEST_F(GridEdge, InsertedCellsAlwaysGrowTheTable) {
    showSection("Чертеж");
    FlexGrid* points = grid("ЧУТочки");
    points->setRows(7); // rows 5 and 6 stay empty
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c)
            points->setTextMatrix(r, c, QString::number(r * 10 + c) + (c >= 3 ? ".00" : ""));
    enter(points, 1, 3);
    select(points, 1, 3, 2, 4);
    form->УбратьКомбо();
    points->setFocus();
    dlg::script::answer(dlg::Answer::No);
    form->ВставитьСтроку(false);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_TRUE(messages()[0].startsWith("Вставить строки - нажмите \"Да\", вставить ячейки (блок)"));
    EXPECT_EQ(points->Rows(), 9);
    EXPECT_EQ(points->TextMatrix(3, 3), "13.00");
    EXPECT_EQ(points->TextMatrix(6, 4), "44.00");
    EXPECT_EQ(points->TextMatrix(1, 3), "");
    EXPECT_EQ(points->TextMatrix(1, 1), "11");
    EXPECT_EQ(points->TextMatrix(8, 0), "8");
}

TEST_F(GridEdge, AWholeRowAsksOkForDeletionAndClearingForTheDeleteKey) {
    showSection("Чертеж");
    FlexGrid* points = grid("ЧУТочки");
    points->setRows(4);
    for (int r = 1; r <= 3; ++r)
        points->setTextMatrix(r, 1, QString::number(r));
    enter(points, 2, 1);
    const int last = points->Cols() - 1;
    select(points, 2, 1, 2, last);
    form->УбратьКомбо();
    points->setFocus();

    dlg::script::answer(dlg::Answer::No);
    EXPECT_FALSE(form->УдалитьСтроку(true));
    EXPECT_EQ(messages(), std::vector<QString>{"Очистить выделенные ячейки?"});
    EXPECT_EQ(points->TextMatrix(2, 1), "2");

    dlg::script::clear();
    select(points, 2, 1, 2, last);
    dlg::script::answer(dlg::Answer::Ok);
    EXPECT_TRUE(form->УдалитьСтроку(false));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "Удалить строку - нажмите \"Ok\", не выполнять удаление - нажмите \"Отмена\"?");
    EXPECT_EQ(dlg::script::asked()[0].buttons, dlg::Buttons::OkCancel);
    EXPECT_EQ(points->Rows(), 3);
    EXPECT_EQ(points->TextMatrix(2, 1), "3");
}

} // namespace
