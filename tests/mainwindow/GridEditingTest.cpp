// Editing the main window's tables in place, driven offscreen on a version-6
// document: the editor each cell gets, what leaving a cell writes, the text
// and list editors, the row questions and the table rounding.
#include "GridFixture.h"
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/StyleLists.h"
#include "core/UserPaths.h"
#include "definitions/Definitions.h"
#include "geometry/StyleCell.h"
#include "mainwindow/Copies.h"
#include "mainwindow/FieldWindows.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/Settings.h"
#include "platform/StatusBarEx.h"
#include "platform/TabStrip.h"
#include "platform/ToolBarEx.h"
#include "platform/Twips.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Tests on GridFixture that show a section, fetch a grid by its table name and find columns by
// field name, put the cell cursor somewhere with enter(), then check which of Form1's editors is
// shown (txtEdit, the ImageCombos ICm1, CmU2, the CmT lists) and what the grid's cells hold.
// Leaving a cell is driven by setCol or setRow, clicks, keys, FG_Scroll or УбратьКомбо, and the
// tests read back what that wrote. The form shares the globals ЗагрузкаТаблицы and ДокументИзменен
// with the tests. Each test raises ЗагрузкаТаблицы around a change made by the program, so the
// form's handlers let it pass, and lowers it again. Dialog answers are scripted through
// dlg::script before the call that asks, and messages() returns the questions that were put.
constexpr OleColor kOrange = 0x0080C0FF;

// Adds nothing to GridFixture; it only gives these tests their own suite name, and GridRows below
// builds on it.
class GridEditing : public GridFixture {};

// ---- the editor each cell gets ----

TEST_F(GridEditing, TextCellGetsTheTextBoxOverTheCell) {
    // The points table lives in this section, so it is shown first; the editor's size and place
    // are measured against the visible grid.
    showSection("Чертеж");
    FlexGrid* points = grid("ЧУТочки");
    const int x = column("ЧУТочки", "ЧУX");
    points->setTextMatrix(1, x, "123.45");
    enter(points, 1, x);
    QLineEdit* box = form->txtEdit;
    ASSERT_TRUE(shown(box));
    EXPECT_EQ(box->text(), "123.45");
    // On entry the whole text is selected, so the first key typed replaces it rather than adding
    // to it.
    EXPECT_EQ(box->selectedText(), "123.45");
    EXPECT_EQ(box->palette().color(QPalette::Base), colorFromOle(points->BackColor()));
    // The box is 8 twips narrower and 8 twips lower than the cell, converted to pixels, so it fits
    // inside the cell's grid lines.
    EXPECT_EQ(box->width(), ТвипыВПиксели(points->CellWidth() - 8));
    EXPECT_EQ(box->height(), ТвипыВПиксели(points->CellHeight() - 8));
    // The box's top-left corner, mapped into the window, must be the cell's top-left corner,
    // converted from twips and mapped the same way.
    const QPoint cellInWindow = points->mapTo(
        form.get(), QPoint(ТвипыВПиксели(points->CellLeft()), ТвипыВПиксели(points->CellTop())));
    EXPECT_EQ(box->mapTo(form.get(), QPoint(0, 0)), cellInWindow);
    // Entering records the active table by its tab number and keeps the text the cell had.
    EXPECT_EQ(form->АктивнаяТаблица, НомерЗакладки("ЧУТочки"));
    EXPECT_EQ(form->ТекстТекущейЯчейки, "123.45");
    // A plain text cell hides all three image combos and the points list CmU2.
    for (ImageCombo* c : {form->ICm1[1], form->ICm1[2], form->ICm1[3]})
        EXPECT_FALSE(shown(c));
    EXPECT_FALSE(shown(form->CmU2));

    // A cell of the header row gets nothing.
    points->setRow(0);
    // The entry handler is called by hand with the header row current; it shows no editor and
    // clears the kept cell text.
    form->FG_EnterCell(НомерЗакладки("ЧУТочки"));
    EXPECT_FALSE(shown(form->txtEdit));
    EXPECT_EQ(form->ТекстТекущейЯчейки, "");
}

TEST_F(GridEditing, StyleCellsGetTheirImageCombosWithTheCellsValue) {
    showSection("Чертеж");
    FlexGrid* points = grid("ЧУТочки");
    points->setRows(4);
    const int sign = column("ЧУТочки", "ЧУТипТочки"), colour = column("ЧУТочки", "ЧУЦветТочки"),
              line = column("ЧУТочки", "ЧУТипЛинии");
    // Each case gives the column, the index of its ICm1 combo, the cell's text and what the combo
    // must show. For example, "1,5" in a sign cell selects the last item and shows "радиус 1.5".
    // An empty sign cell selects item 1, "нет". "КРАСНЫЙ" selects item 2, "красный", despite the
    // case. A colour number selects the last item and shows the number as it is.
    const struct {
        int col, combo;
        const char* cell;
        int item; // 0: the last item; -1: none, the cell's own text; -2: not checked
        const char* text;
    } cases[] = {
        {sign, 1, "станция", -2, "станция"},
        {sign, 1, "1,5", 0, "радиус 1.5"},
        {sign, 1, "окружн. зал. 2", 0, "окружн. зал. 2"},
        {sign, 1, "слово", -1, "слово"},
        {sign, 1, "", 1, "нет"},
        {colour, 3, "КРАСНЫЙ", 2, "красный"},
        {colour, 3, "16711680", 0, "16711680"},
        {colour, 3, "лиловый", -1, "лиловый"},
        {colour, 3, "", 1, "черный"},
        {line, 2, "", 1, "нет"},
        {line, 2, "0,5", 0, "0,5"},
        {line, 2, "пунктирная", 3, "пунктирная"},
    };
    // Every case writes row 2 and enters it afresh, so no case depends on what the one before left
    // in the combo.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        points->setTextMatrix(2, c.col, QString::fromUtf8(c.cell));
        enter(points, 2, c.col);
        ImageCombo* combo = form->ICm1[c.combo];
        ASSERT_TRUE(shown(combo));
        EXPECT_FALSE(shown(form->txtEdit));
        // Items are counted from 1, so the last item's index equals ComboItemsCount; for -1,
        // std::max gives 0, meaning no item is selected.
        if (c.item == 0)
            EXPECT_EQ(combo->SelectedItem(), combo->ComboItemsCount());
        else if (c.item != -2)
            EXPECT_EQ(combo->SelectedItem(), std::max(c.item, 0));
        EXPECT_EQ(combo->Text(), QString::fromUtf8(c.text));
        // A combo takes the column's width less 8 twips, as the text box does.
        EXPECT_EQ(combo->width(), ТвипыВПиксели(points->ColWidth(c.col) - 8));
        // Leaving writes what the combo shows.
        points->setCol(1);
        // After column 1 is entered, the cell holds the combo's text, so "1,5" comes back as
        // "радиус 1.5" and an empty colour cell as "черный".
        EXPECT_EQ(points->TextMatrix(2, c.col), QString::fromUtf8(c.text));
    }
}

TEST_F(GridEditing, AStyleCellWhoseTextIsNoItemKeepsItWhenTheCursorPassesThrough) {
    showSection("Чертеж");
    activate();
    FlexGrid* points = grid("ЧУТочки");
    points->setRows(5);
    const int sign = column("ЧУТочки", "ЧУТипТочки"), colour = column("ЧУТочки", "ЧУЦветТочки"),
              line = column("ЧУТочки", "ЧУТипЛинии");
    // How the editor comes to row 2 and goes away again, as the engineer does it.
    enum class Way { Click, Enter, Wheel };
    // Row 0 and column 0 of the table are its fixed headers and lie outside the model, so cell
    // (row, col) is model index (row - 1, col - 1).
    const auto clickOn = [&](int row, int col) {
        const QRect cell = points->visualRect(points->model()->index(row - 1, col - 1));
        QTest::mouseClick(points->viewport(), Qt::LeftButton, {}, cell.center());
    };
    // The key goes to whatever has the focus at that moment: the open editor, or the grid when no
    // editor is open.
    const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    // One wheel notch downward (an angle delta of -120), sent to the widget that has the focus.
    const auto wheel = [] {
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(QApplication::focusWidget(), &e);
    };
    const struct {
        int col, combo;
        const char* cell;
    } cells[] = {{sign, 1, "крест"}, {sign, 1, "окружн.v"}, {line, 2, "волнистая"}, {colour, 3, "лиловый"}};
    // Four cells, each reached and left in three ways: twelve runs.
    for (const auto& c : cells)
        for (Way way : {Way::Click, Way::Enter, Way::Wheel}) {
            SCOPED_TRACE(testing::Message() << c.cell << " way " << int(way));
            const QString text = QString::fromUtf8(c.cell);
            points->setTextMatrix(2, c.col, text);
            ОформитьЯчейкуСтиляНаМесте(*points, 2, c.col); // dressed as a plan read from a file has it
            // The look is taken after the cell is dressed, so colours and picture can be compared
            // once the cursor has passed through.
            const Look before = look(points, 2, c.col);
            ImageCombo* combo = form->ICm1[c.combo];
            // Click comes from (1,1); Enter starts one column to the left and must step right;
            // Wheel starts one row above and must step down.
            switch (way) {
            case Way::Click:
                enter(points, 1, 1);
                clickOn(2, c.col);
                break;
            case Way::Enter:
                enter(points, 2, c.col - 1);
                key(Qt::Key_Return);
                break;
            case Way::Wheel:
                enter(points, 1, c.col);
                wheel();
                break;
            }
            // Whichever way was used, the cursor must now stand on row 2 of the cell's column, or
            // the checks that follow test another cell.
            ASSERT_EQ(points->Row(), 2);
            ASSERT_EQ(points->Col(), c.col);
            ASSERT_TRUE(shown(combo));
            EXPECT_EQ(combo->Text(), text);
            // Item 0: the text is shown without any item being selected.
            EXPECT_EQ(combo->SelectedItem(), 0);
            // The same gesture leaves the cell: a click on row 3, a second Enter, or another wheel
            // notch.
            switch (way) {
            case Way::Click:
                clickOn(3, c.col);
                break;
            case Way::Enter:
                key(Qt::Key_Return);
                break;
            case Way::Wheel:
                wheel();
                break;
            }
            // If the cursor never left, nothing was committed and the comparisons below would
            // prove nothing.
            ASSERT_FALSE(points->Row() == 2 && points->Col() == c.col) << "the cell was not left";
            const Look after = look(points, 2, c.col);
            // Text, back colour, fore colour and picture must all be as they were before the pass.
            EXPECT_EQ(after.text, text);
            EXPECT_EQ(after.back, before.back);
            EXPECT_EQ(after.fore, before.fore);
            EXPECT_EQ(after.picture, before.picture);
        }
}

// An empty style cell opens on an item of its list; the first key typed
// replaces it, whether the cell was clicked first or the key typed on the
// table opened the editor. What is typed is what the cell holds.
TEST_F(GridEditing, TypingIntoAnEmptyStyleCellReplacesTheItemOffered) {
    showSection("Чертеж");
    activate();
    FlexGrid* points = grid("ЧУТочки");
    points->setRows(4);
    const int sign = column("ЧУТочки", "ЧУТипТочки"), colour = column("ЧУТочки", "ЧУЦветТочки"),
              line = column("ЧУТочки", "ЧУТипЛинии");
    // Letters as the keyboard gives them, each to whatever has the focus then.
    const auto type = [](const QString& text) {
        // Each character is sent to the widget that has the focus at that moment, with its
        // upper-case letter as the key code and the character itself as text. The first character
        // can therefore open the editor, and the rest go into it.
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(ch.toUpper().unicode()),
                                QString(ch), Qt::NoModifier);
    };
    const auto clickOn = [&](int row, int col) {
        const QRect cell = points->visualRect(points->model()->index(row - 1, col - 1));
        QTest::mouseClick(points->viewport(), Qt::LeftButton, {}, cell.center());
    };
    const struct {
        int col, combo;
        const char* typed;
        OleColor back; // of a colour cell: black is written as 1, and a word of no colour is black
    } cells[] = {{sign, 1, "крест", 0},
                 {sign, 1, "станция", 0},
                 {line, 2, "двойная", 0},
                 {colour, 3, "красный", 255},
                 {colour, 3, "лиловый", 1}};
    for (const auto& c : cells)
        for (bool onTable : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.typed << (onTable ? " typed on the table" : " after a click"));
            const QString typed = QString::fromUtf8(c.typed);
            // The cell is emptied on every run so the combo always opens on an offered item.
            points->setTextMatrix(2, c.col, QString());
            enter(points, 1, 1);
            clickOn(2, c.col);
            ImageCombo* combo = form->ICm1[c.combo];
            ASSERT_TRUE(shown(combo));
            // An empty style cell does not open with an empty combo; it shows one of its items.
            ASSERT_FALSE(combo->Text().isEmpty()) << "an item is offered";
            if (onTable) {
                // Esc must hide the combo and hand the focus back to the grid, or the typed keys
                // would not reach the table.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                ASSERT_FALSE(shown(combo));
                ASSERT_EQ(QApplication::focusWidget(), points);
            }
            type(typed);
            ASSERT_TRUE(shown(combo));
            // In both ways the combo holds exactly what was typed; the offered item is replaced,
            // not added to.
            EXPECT_EQ(combo->Text(), typed);
            // The click on row 3 leaves the cell, and leaving writes the combo's text.
            clickOn(3, c.col);
            const Look l = look(points, 2, c.col);
            EXPECT_EQ(l.text, typed);
            // Only a colour cell carries a back colour that depends on its text.
            if (c.col == colour) EXPECT_EQ(l.back, c.back);
        }
}

TEST_F(GridEditing, LineCellsOfferThePointsOfTheSection) {
    showSection("Чертеж");
    FlexGrid* points = grid("ЧУТочки");
    FlexGrid* lines = grid("ЧУЛинии");
    points->setRows(5);
    // Rows of the points table: a row with an empty second cell is offered as "Строка 2", and a
    // row with "-" in its third cell is not offered at all, so the list holds three items.
    const char* rows[][4] = {{"1", "5", "10.00", "20.00"},
                             {"1", "", "11.00", "21.00"},
                             {"1", "6", "-", "22.00"},
                             {"2", "1", "12.00", "23.00"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            points->setTextMatrix(r + 1, c + 1, QString::fromUtf8(rows[r][c]));
    int pid = -1;
    ПронумероватьСтроки(*points, pid);
    lines->setRows(3);
    lines->setTextMatrix(1, 1, "строка 2");
    enter(lines, 1, 1);
    // The first column of the lines table is edited with CmU2, the list of points.
    ASSERT_TRUE(shown(form->CmU2));
    QStringList items;
    for (int i = 0; i < form->CmU2->count(); ++i)
        items << form->CmU2->itemText(i);
    EXPECT_EQ(items, QStringList({"1 | 5", "Строка 2", "2 | 1"}));
    // The cell's "строка 2" selects the item "Строка 2" despite its lower-case first letter.
    EXPECT_EQ(form->CmU2->currentText(), "Строка 2");

    // A typed text that is no point empties the cell when it is left.
    form->CmU2->setEditText("9 | 9");
    // The cell is left by moving to column 2, and "9 | 9" matches no item.
    lines->setCol(2);
    EXPECT_EQ(lines->TextMatrix(1, 1), "");
    // A chosen point is written as the item.
    enter(lines, 1, 1);
    form->CmU2->setCurrentIndex(2);
    lines->setCol(2);
    // The chosen item's text is written, with its " | " between contour and point.
    EXPECT_EQ(lines->TextMatrix(1, 1), "2 | 1");
    // A value the list does not hold stays when the user changed nothing.
    lines->setTextMatrix(2, 1, "Строка 40");
    enter(lines, 2, 1);
    // A value the list lacks selects nothing, so the edit text is empty.
    EXPECT_EQ(form->CmU2->currentText(), "");
    lines->setCol(2);
    // Leaving without a change keeps the stored value rather than writing the empty edit text.
    EXPECT_EQ(lines->TextMatrix(2, 1), "Строка 40");
}

TEST_F(GridEditing, CompoundListAndHiddenColumns) {
    FlexGrid* docs = grid("ИДДокументы");
    docs->setTextMatrix(1, 1, "Договор");
    enter(docs, 1, 1);
    ASSERT_TRUE(shown(form->txtEdit));
    // The first column opens in the text box read-only: the value is shown but cannot be typed
    // over.
    EXPECT_TRUE(form->txtEdit->isReadOnly());
    EXPECT_EQ(form->txtEdit->text(), "Договор");
    // The hidden XML column is never edited: its left neighbour is entered.
    const int xml = column("ИДДокументы", "ИДДРеквДокументаXML");
    // Entering the hidden column moves the cursor one column left.
    enter(docs, 1, xml);
    EXPECT_EQ(docs->Col(), xml - 1);

    // A list column: the text shown as it is, an item only when it is equal.
    FlexGrid* base = grid("ИДГеоОснова");
    const int state = column("ИДГеоОснова", "ИДГНаружный");
    // CmT holds one slot per list column: the table's first slot plus the column minus 1.
    const int g = НомерНачальныйТаблицы("ИДГеоОснова", true) + state - 1;
    QComboBox* list = form->CmT[g];
    ASSERT_TRUE(list);
    base->setTextMatrix(1, state, "не из списка");
    enter(base, 1, state);
    ASSERT_TRUE(shown(list));
    EXPECT_FALSE(shown(form->txtEdit));
    // The list shows the cell's text even though it is no item of the list.
    EXPECT_EQ(list->currentText(), "не из списка");
    // With 10 as the first argument the table's own list is returned; with 4, or with an index far
    // past the lists, CmU2 is returned.
    EXPECT_EQ(form->КомбоДляЯчейки(10, g), list);
    EXPECT_EQ(form->КомбоДляЯчейки(4, g), form->CmU2);
    EXPECT_EQ(form->КомбоДляЯчейки(10, 100000), form->CmU2);

    // While the program changes grids an entry only remembers the table.
    ЗагрузкаТаблицы = true;
    // With ЗагрузкаТаблицы raised, the entry only records the active table; the list that was
    // shown stays shown.
    form->FG_EnterCell(НомерЗакладки("ИДДокументы"));
    ЗагрузкаТаблицы = false;
    EXPECT_EQ(form->АктивнаяТаблица, НомерЗакладки("ИДДокументы"));
    EXPECT_TRUE(shown(list));
}

// ---- what leaving a cell writes ----

TEST_F(GridEditing, CommitOfSignsTypesAndColours) {
    showSection("Чертеж");
    FlexGrid* points = grid("ЧУТочки");
    points->setRows(4);
    const int sign = column("ЧУТочки", "ЧУТипТочки"), colour = column("ЧУТочки", "ЧУЦветТочки"),
              line = column("ЧУТочки", "ЧУТипЛинии");
    // Enters the cell, selects the item whose text matches (items counted from 1), then leaves by
    // moving to column 1 and checks that the combo hid.
    auto choose = [&](int row, int col, int combo, const QString& item) {
        enter(points, row, col);
        ImageCombo* c = form->ICm1[combo];
        ASSERT_TRUE(shown(c));
        for (int i = 1; i <= c->ComboItemsCount(); ++i)
            if (c->ComboItemText(i) == item) c->setSelectedItem(i);
        ASSERT_EQ(c->Text(), item);
        points->setCol(1); // leaving the cell commits it
        EXPECT_FALSE(shown(c));
    };
    // Cleared first, so the commit below is seen to set the modified mark.
    ДокументИзменен = false;
    choose(1, colour, 3, "красный");
    Look l = look(points, 1, colour);
    EXPECT_EQ(l.text, "красный");
    // "красный" keeps its word as text and gets back colour 255 with fore colour 16777215 and no
    // picture.
    EXPECT_EQ(l.back, 255u);
    EXPECT_EQ(l.fore, 16777215u);
    EXPECT_FALSE(l.picture);
    EXPECT_TRUE(ДокументИзменен);
    choose(2, colour, 3, "черный");
    l = look(points, 2, colour);
    EXPECT_EQ(l.text, "черный");
    // Black is written as back colour 1, not 0.
    EXPECT_EQ(l.back, 1u);
    EXPECT_EQ(l.fore, 16777215u);
    choose(3, colour, 3, "желтый");
    // The fore colour follows the background: 0 for yellow, where red and black take 16777215.
    EXPECT_EQ(look(points, 3, colour).fore, 0u);

    choose(1, sign, 1, "станция");
    l = look(points, 1, sign);
    // A sign is drawn as a picture, with alignment 7.
    EXPECT_TRUE(l.picture);
    EXPECT_EQ(l.alignment, 7);
    // Choosing "нет" removes the sign's picture but writes the word.
    choose(1, sign, 1, "нет");
    l = look(points, 1, sign);
    EXPECT_EQ(l.text, "нет");
    EXPECT_FALSE(l.picture);
    choose(1, line, 2, "двойная");
    l = look(points, 1, line);
    EXPECT_EQ(l.text, "двойная");
    // A line type is drawn as a picture beside its word.
    EXPECT_TRUE(l.picture);

    // Leaving while the program changes grids writes nothing.
    enter(points, 3, line);
    // Item 3 is chosen, but the cell is left while ЗагрузкаТаблицы is raised, so the empty cell
    // stays empty.
    form->ICm1[2]->setSelectedItem(3);
    ЗагрузкаТаблицы = true;
    points->setCol(1);
    ЗагрузкаТаблицы = false;
    EXPECT_EQ(points->TextMatrix(3, line), "");
}

TEST_F(GridEditing, AChoiceReachesTheCellWhenTheEditorsAreTakenAway) {
    showSection("Чертеж");
    FlexGrid* points = grid("ЧУТочки");
    points->setRows(5);
    const int colour = column("ЧУТочки", "ЧУЦветТочки");
    const int id = НомерЗакладки("ЧУТочки");
    enter(points, 1, colour);
    form->ICm1[3]->setSelectedItem(5); // "т.зеленый"
    // Scrolling the table takes the editors away and writes the choice into the cell first.
    form->FG_Scroll(id);
    EXPECT_FALSE(shown(form->ICm1[3]));
    EXPECT_EQ(points->TextMatrix(1, colour), "т.зеленый");

    enter(points, 2, colour);
    form->ICm1[3]->setSelectedItem(2);
    form->УбратьКомбо(); // any command that takes the editors away
    EXPECT_EQ(points->TextMatrix(2, colour), "красный");
    // Taking the combos away writes the cell but keeps the cursor on its row.
    EXPECT_EQ(points->Row(), 2);

    // A cell that had to be scrolled into view is committed all the same.
    points->setRows(60);
    // Row 55 of 60 lies below the first rows shown, so entering it must scroll before the editor
    // can appear.
    points->setTopRow(1);
    enter(points, 55, colour);
    form->ICm1[3]->setSelectedItem(3);
    form->УбратьКомбо();
    EXPECT_EQ(points->TextMatrix(55, colour), "голубой");

    // The command items are never written as a value.
    enter(points, 3, colour);
    // The last colour item is a command that opens the palette, so selecting it and leaving writes
    // nothing.
    form->ICm1[3]->setSelectedItem(form->ICm1[3]->ComboItemsCount());
    form->УбратьКомбо();
    EXPECT_EQ(points->TextMatrix(3, colour), "");
}

// Rounding follows what changed: a pasted block is rounded, rows it did not
// reach are left as they are.
TEST_F(GridEditing, APastedBlockIsRoundedAndNothingElse) {
    showSection("Исходные");
    FlexGrid* base = grid("ИДГеоОснова");
    base->setRows(5);
    const int x = column("ИДГеоОснова", "ИДГX");
    // Row 4 lies outside the pasted block; its comma must survive, proving that only the pasted
    // rows are rounded.
    base->setTextMatrix(4, x, "7,5");
    enter(base, 1, x);
    base->setFocus();
    // Two lines go into column X from row 1 down; each CRLF ends a row.
    QGuiApplication::clipboard()->setText("1,5\r\n2,25\r\n");
    dlg::script::answer(dlg::Answer::Yes); // widen the selection to the block
    // Вставить returns true when the paste was made.
    EXPECT_TRUE(form->Вставить(true));
    // "1,5" becomes "1.50": the comma turns into a point and two decimals are kept.
    EXPECT_EQ(base->TextMatrix(1, x), "1.50");
    EXPECT_EQ(base->TextMatrix(2, x), "2.25");
    EXPECT_EQ(base->TextMatrix(4, x), "7,5");
}

TEST_F(GridEditing, TheEditedTableIsCommittedAndRoundedWhenAnotherTableMoves) {
    FlexGrid* base = grid("ИДГеоОснова");
    FlexGrid* docs = grid("ИДДокументы");
    docs->setRows(3);
    base->setRows(3);
    const int x = column("ИДГеоОснова", "ИДГX");
    // Row 2 holds a comma value that no edit touches, to show that rounding stays on the edited
    // row.
    base->setTextMatrix(2, x, "7,5");
    enter(base, 1, x);
    form->txtEdit->setText("123,4");
    EXPECT_EQ(base->TextMatrix(1, x), "123,4"); // every change reaches the cell at once
    docs->setRow(2);                            // the other table's cursor moves
    // Moving the cursor of the documents table commits the edited cell: "123,4" becomes "123.40".
    EXPECT_EQ(base->TextMatrix(1, x), "123.40");
    // Leaving a cell rounds the row that was edited, not the whole table.
    EXPECT_EQ(base->TextMatrix(2, x), "7,5");

    // Blanks are tidied away on leaving, except in file columns.
    FlexGrid* files = grid("XMLДопФайлы");
    const int kind = column("XMLДопФайлы", "XMLФайликВид");
    // Column 1 is a file column: its doubled and edge blanks are part of the path.
    files->setTextMatrix(1, 1, "  C:\\Мои  файлы\\a.pdf ");
    files->setTextMatrix(1, kind, "  два   слова ");
    enter(files, 1, kind);
    files->setCol(1);
    // Leaving the kind column trims the edges and squeezes inner runs of blanks to one.
    EXPECT_EQ(files->TextMatrix(1, kind), "два слова");
    files->setCol(kind);
    // Moving to the kind column leaves column 1, yet the path keeps all its blanks.
    EXPECT_EQ(files->TextMatrix(1, 1), "  C:\\Мои  файлы\\a.pdf ");
}

TEST_F(GridEditing, FreeValuesOfTheImageCombos) {
    showSection("Чертеж");
    FlexGrid* points = grid("ЧУТочки");
    const int sign = column("ЧУТочки", "ЧУТипТочки"), colour = column("ЧУТочки", "ЧУЦветТочки"),
              line = column("ЧУТочки", "ЧУТипЛинии");
    // Selects the combo's last item, the free value command, and calls its click handler as a
    // click would.
    auto pickLast = [&](int col, int combo) {
        enter(points, 1, col);
        ImageCombo* c = form->ICm1[combo];
        c->setSelectedItem(c->ComboItemsCount());
        form->ICm1_Click(combo);
    };

    // Cancelling the line-width question keeps the last answer as the default.
    sTxtLineW = "0,5";
    // The cell starts with a named line type, so a cancelled question must bring that name back.
    points->setTextMatrix(1, line, "сплошная");
    // nullopt scripts a cancelled input dialog.
    dlg::script::input(std::nullopt);
    pickLast(line, 2);
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_EQ(dlg::script::asked()[0].text, "Введите толщину линии в миллиметрах:");
    EXPECT_EQ(sTxtLineW, "0,5");
    EXPECT_EQ(points->TextMatrix(1, line), "сплошная");
    EXPECT_EQ(form->ICm1[2]->Text(), "сплошная"); // the combo shows the cell again
    // A cancelled question keeps the cursor on the cell.
    EXPECT_EQ(points->Col(), line);

    // An answer is the cell's new value and the cell moves on.
    dlg::script::input(QStringLiteral("0,3"));
    pickLast(line, 2);
    EXPECT_EQ(sTxtLineW, "0,3");
    EXPECT_EQ(points->TextMatrix(1, line), "0,3");
    // An answer is written and the cursor moves one column right.
    EXPECT_EQ(points->Col(), line + 1);

    dlg::script::input(QStringLiteral("2"));
    pickLast(sign, 1);
    // A free sign value is written just as it was answered.
    EXPECT_EQ(points->TextMatrix(1, sign), "2");

    // The palette writes the colour's number.
    dlg::script::modal([](QDialog& d) {
        // The scripted palette picks pure red and accepts.
        static_cast<QColorDialog&>(d).setCurrentColor(QColor(255, 0, 0));
        return int(QDialog::Accepted);
    });
    pickLast(colour, 3);
    // The red picked is written as 255, the same number that the item "красный" gives as back
    // colour.
    EXPECT_EQ(points->TextMatrix(1, colour), "255");
    dlg::script::modal([](QDialog&) { return int(QDialog::Rejected); });
    pickLast(colour, 3);
    // A rejected palette keeps the previous number, and the combo shows it again.
    EXPECT_EQ(points->TextMatrix(1, colour), "255");
    EXPECT_EQ(form->ICm1[3]->Text(), "255");
}

TEST_F(GridEditing, TabInImageCombosWalksTheRow) {
    showSection("Чертеж");
    FlexGrid* points = grid("ЧУТочки");
    points->setRows(3);
    const int last = points->Cols() - 1;
    const int colour = column("ЧУТочки", "ЧУЦветТочки");
    enter(points, 1, colour);
    // Key codes are passed by reference; a handler that uses the key sets it to 0.
    int key = 9;
    form->ICm1_KeyDown(3, key, 0);
    EXPECT_EQ(key, 0);
    // Tab in a style combo moves one column right.
    EXPECT_EQ(points->Col(), colour + 1);
    points->setCol(last);
    key = 13;
    form->ICm_KeyDown(key);
    // Enter in the last column goes on to column 1 of the next row.
    EXPECT_EQ(points->Row(), 2);
    EXPECT_EQ(points->Col(), 1);
    points->setCol(last);
    key = 9;
    form->ICm_KeyDown(key);
    EXPECT_EQ(points->Row(), 2); // the last row: column 1 of the same row
    EXPECT_EQ(points->Col(), 1);
    key = 65;
    form->ICm_KeyDown(key);
    // A key the handler does not use comes back unchanged.
    EXPECT_EQ(key, 65);
}

// ---- the text editor ----

TEST_F(GridEditing, TypingIsLimitedButEnteringNeverCuts) {
    FlexGrid* systems = grid("ИДСистемыКоординат");
    const int zone = column("ИДСистемыКоординат", "ИДСККодЗоны"); // at most 4 characters
    systems->setTextMatrix(1, zone, "1234567");
    enter(systems, 1, zone);
    // The zone column is edited through a list, not the text box.
    QComboBox* list = form->CmT[НомерНачальныйТаблицы("ИДСистемыКоординат", true) + zone - 1];
    ASSERT_TRUE(shown(list));
    EXPECT_EQ(list->currentText(), "1234567");
    systems->setCol(1);
    // Entering and leaving never cut a stored value that is over the length, "1234567" included.
    EXPECT_EQ(systems->TextMatrix(1, zone), "1234567");
    // Typed text is cut to the column's length.
    systems->setRows(3);
    enter(systems, 2, zone);
    // Typing "123456" into the list keeps only 4 characters, and the cell follows at once.
    QTest::keyClicks(list, "123456");
    EXPECT_EQ(systems->TextMatrix(2, zone), "1234");
    EXPECT_EQ(list->currentText(), "1234");

    // The text box: the whole long text shown and kept, further typing refused.
    FlexGrid* base = grid("ИДГеоОснова");
    const int x = column("ИДГеоОснова", "ИДГX"); // at most 38 characters
    // 45 characters, 7 over the 38 the column allows.
    const QString longText(45, u'9');
    base->setTextMatrix(1, x, longText);
    enter(base, 1, x);
    EXPECT_EQ(form->txtEdit->text(), longText);
    // The limit reported for the cell is the column's, not the text's length.
    EXPECT_EQ(form->ПределВводаЯчейки(), 38);
    // The caret goes to the end with no selection, so the next key adds rather than replaces.
    form->txtEdit->end(false);
    QTest::keyClick(form->txtEdit, Qt::Key_1);
    // The text is already over the limit, so the added key is refused and the cell keeps its 45
    // characters.
    EXPECT_EQ(base->TextMatrix(1, x), longText);
    QTest::keyClick(form->txtEdit, Qt::Key_Backspace);
    // Backspace still works on a text over the limit, leaving 44 nines.
    EXPECT_EQ(base->TextMatrix(1, x), longText.left(44));
}

TEST_F(GridEditing, KeysOfTheTextBoxMoveTheCellCursor) {
    FlexGrid* docs = grid("ИДДокументы");
    FlexGrid* base = grid("ИДГеоОснова");
    base->setRows(3);
    const int last = base->Cols() - 1;
    enter(base, 1, 4);
    QLineEdit* box = form->txtEdit;
    box->setText("12");
    // The caret sits between the two characters, so the first Right only moves it to the end.
    box->setCursorPosition(1);
    QTest::keyClick(box, Qt::Key_Right); // the caret inside the text moves
    EXPECT_EQ(base->Col(), 4);
    QTest::keyClick(box, Qt::Key_Right); // at the end the cell moves
    EXPECT_EQ(base->Col(), 5);
    enter(base, 1, 4);
    // Entering selects the whole text, so it is deselected to leave the caret at position 0; Left
    // then moves the cell, not the caret.
    box->setCursorPosition(0);
    box->deselect();
    QTest::keyClick(box, Qt::Key_Left);
    EXPECT_EQ(base->Col(), 3);
    enter(base, 1, 4);
    // Down moves to the next row whatever the caret's place.
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(base->Row(), 2);
    QTest::keyClick(form->txtEdit, Qt::Key_Up);
    EXPECT_EQ(base->Row(), 1);
    QTest::keyClick(form->txtEdit, Qt::Key_Up); // the first row: left to the box
    EXPECT_EQ(base->Row(), 1);
    // The table has 3 rows, header included, so row 2 is its last data row.
    enter(base, 2, last); // a list column
    EXPECT_EQ(base->Rows(), 3);
    QComboBox* list = form->CmT[НомерНачальныйТаблицы("ИДГеоОснова", true) + last - 1];
    ASSERT_TRUE(shown(list));
    QTest::keyClick(list, Qt::Key_Return); // Enter in the last cell adds a row
    EXPECT_EQ(base->Rows(), 4);
    EXPECT_EQ(base->Row(), 3);
    EXPECT_EQ(base->Col(), 1);
    // The new row is numbered at once.
    EXPECT_EQ(base->TextMatrix(3, 0), "3");

    // A hidden last column is never walked into.
    docs->setRows(3);
    // The last shown column; the hidden XML column comes after it.
    const int shownLast = column("ИДДокументы", "ИДДРеквДокумента");
    enter(docs, 1, shownLast);
    int key = 13;
    // Enter in the last shown column skips the hidden column and goes to column 1 of the next row;
    // the key is consumed.
    form->txtEdit_KeyDown(key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(docs->Row(), 2);
    EXPECT_EQ(docs->Col(), 1);
    int ascii = 13;
    // The key press that follows Enter is swallowed too, so the text box does not get the
    // character.
    form->txtEdit_KeyPress(ascii);
    EXPECT_EQ(ascii, 0);
}

// Esc in the editor of a text, list or style cell gives the cell back what it
// had (a style cell's list, which offers its first item for an empty cell,
// writes nothing) and the document its modified mark; the editor goes, the
// table keeps the focus, the next Esc changes nothing and leaving the cell
// rounds what was there.
TEST_F(GridEditing, EscCancelsTheEditOfATextOrListCell) {
    // Each case names a table, a column, the cell's text before and what is typed. For example,
    // ЧУX holds "12147.04", and "999" typed after End gives "12147.04999" until Esc. Cases with
    // nothing typed check that an empty style cell, which opens on an offered item, writes nothing
    // on Esc.
    struct Case {
        const char* table;
        const char* column;
        const char* before;
        const char* typed;
    } cases[] = {{"ЧУТочки", "ЧУX", "12147.04", "999"},     {"ИДГеоОснова", "ИДГНаружный", "", "Площадь"},
                 {"ЧУТочки", "ЧУТипТочки", "", ""},         {"ЧУТочки", "ЧУТипТочки", "", "крест"},
                 {"ЧУТочки", "ЧУТипТочки", "станция", "x"}, {"ЧУТочки", "ЧУТипЛинии", "", ""},
                 {"ЧУТочки", "ЧУЦветТочки", "", "красный"}, {"ЧУТочки", "ЧУЦветЛинии", "", ""}};
    activate();
    for (const Case& c : cases)
        for (bool modifiedBefore : {false, true}) {
            SCOPED_TRACE(std::string(c.column) + " \"" + c.before + "\" + \"" + c.typed + "\"" +
                         (modifiedBefore ? " modified before" : ""));
            const int table = НомерЗакладки(c.table);
            // Each case shows the section its table belongs to, looked up by tab number in
            // ОписаниеПолей.Раздел.
            showSection(qPrintable(ОписаниеПолей.Раздел.value(table)));
            FlexGrid* g = grid(c.table);
            ASSERT_TRUE(g && g->isVisible());
            const int col = column(c.table, c.column);
            g->setRows(3);
            g->setTextMatrix(1, col, c.before);
            ОформитьЯчейкуСтиляНаМесте(*g, 1, col); // dressed as a plan read from a file has it
            const Look before = look(g, 1, col);
            // Fore colour is not compared; text, back colour and picture must match the dressed
            // look.
            const auto unchanged = [&] {
                const Look now = look(g, 1, col);
                EXPECT_EQ(now.text, before.text);
                EXPECT_EQ(now.back, before.back);
                EXPECT_EQ(now.picture, before.picture);
            };
            ДокументИзменен = modifiedBefore;
            auto click = [g](int row, int column) {
                const QModelIndex cell = g->model()->index(row - 1, column - 1);
                // The cell is scrolled into view first, because a column may lie outside the
                // visible part of the table.
                g->scrollTo(cell);
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cell).center());
            };
            click(1, col);
            // The focus widget takes the keys, but it can be an inner part of the editor; the loop
            // climbs to the text box, a widget named "CmT" or an ImageCombo, which is the widget
            // that is shown and hidden.
            QWidget* editor = QApplication::focusWidget();
            QWidget* shownEditor = editor;
            while (shownEditor && shownEditor != form->txtEdit && shownEditor->objectName() != "CmT" &&
                   !qobject_cast<ImageCombo*>(shownEditor))
                shownEditor = shownEditor->parentWidget();
            ASSERT_TRUE(shownEditor);
            // End puts the caret after the existing text, so the typed characters are added to it.
            QTest::keyClick(editor, Qt::Key_End);
            for (QChar ch : QString::fromUtf8(c.typed)) // as the keyboard of the system gives letters
                QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            // A style combo keeps what is typed to itself until the cell is left, so the cell must
            // still look as it did.
            if (auto* style = qobject_cast<ImageCombo*>(shownEditor)) {
                // A style cell's list writes its cell when the cell is left.
                EXPECT_TRUE(style->Text().endsWith(QString::fromUtf8(c.typed)));
                unchanged();
            } else {
                // A text or list cell takes each character at once and marks the document
                // modified.
                ASSERT_EQ(g->TextMatrix(1, col), QString::fromUtf8(c.before) + QString::fromUtf8(c.typed));
                ASSERT_TRUE(ДокументИзменен);
            }

            QTest::keyClick(editor, Qt::Key_Escape);
            unchanged();
            // Esc restores the modified mark to what it was before the edit, not simply to false.
            EXPECT_EQ(ДокументИзменен, modifiedBefore);
            EXPECT_TRUE(shownEditor->isHidden());
            EXPECT_EQ(QApplication::focusWidget(), g);
            // A second Esc on the table must not change anything.
            QTest::keyClick(g, Qt::Key_Escape);
            // Clicking row 2 leaves the cell; what it held must come through the rounding on
            // leaving unchanged.
            click(2, col);
            unchanged();
            EXPECT_EQ(ДокументИзменен, modifiedBefore);
        }
}

TEST_F(GridEditing, KeysInACompoundCell) {
    activate();
    // The editor that opens says so in the status bar.
    окнаПолей().подзапись = [](Form1& f, ВызовПодзаписи&) {
        // Writing a status text makes a non-empty status bar the sign that the compound editor was
        // opened; returning true reports it handled.
        f.Статус(QStringLiteral("Редактирование сведений"));
        return true;
    };
    // Resets окнаПолей() when the test ends, even when an assertion returns early.
    struct Restore {
        ~Restore() { окнаПолей() = {}; }
    } restore;
    FlexGrid* docs = grid("ИДДокументы");
    const int xml = column("ИДДокументы", "ИДДРеквДокументаXML");
    docs->setTextMatrix(1, 1, "Договор");
    docs->setTextMatrix(1, 2, "№ 5");
    docs->setTextMatrix(1, xml, "<Document/>");
    enter(docs, 1, 2);
    ASSERT_EQ(QApplication::focusWidget(), form->txtEdit);
    // Clears the status, sends the key with the given modifier mask, enters the cell again if the
    // box was hidden, and reports whether the editor wrote its status.
    auto opens = [&](int key, int shift) {
        form->Статус(QString());
        int k = key;
        form->txtEdit_KeyDown(k, shift);
        if (!shown(form->txtEdit)) enter(docs, 1, 2);
        return !status().isEmpty();
    };
    // A letter opens the compound editor, alone or with modifier mask 1.
    EXPECT_TRUE(opens('A', 0));
    EXPECT_TRUE(opens('A', 1));
    // None of these keys opens it; 17 is sent with mask 2 and 18 with mask 4.
    for (int key : {16, 17, 18, 36, 35, 27, 20, 113})
        EXPECT_FALSE(opens(key, key == 17 ? 2 : key == 18 ? 4 : 0)) << key;
    // A letter with modifier mask 2 does not open it.
    EXPECT_FALSE(opens('A', 2));

    // Delete asks; No keeps the row, Yes empties the shown and the stored value.
    dlg::script::answer(dlg::Answer::No);
    // Key 46 asks the clearing question; answered No, the stored XML is kept.
    int key = 46;
    form->txtEdit_KeyDown(key, 0);
    EXPECT_EQ(messages(), std::vector<QString>{
                              "Очистить сведения для печатного и электронного документа в данной строке?"});
    EXPECT_EQ(docs->TextMatrix(1, xml), "<Document/>");
    dlg::script::answer(dlg::Answer::Yes);
    // Key 8 asks too; answered Yes, columns 1 and 2 and the XML column are emptied and the box is
    // hidden.
    key = 8;
    form->txtEdit_KeyDown(key, 0);
    EXPECT_EQ(docs->TextMatrix(1, 1), "");
    EXPECT_EQ(docs->TextMatrix(1, 2), "");
    EXPECT_EQ(docs->TextMatrix(1, xml), "");
    EXPECT_FALSE(shown(form->txtEdit));

    // A double click opens a compound cell by its kind, whatever its colour.
    enter(docs, 1, 1);
    ЗагрузкаТаблицы = true;
    // The back colour is set while ЗагрузкаТаблицы is raised, so no handler reacts to the change.
    docs->setCellBackColor(0);
    ЗагрузкаТаблицы = false;
    form->Статус(QString());
    QTest::mouseDClick(form->txtEdit, Qt::LeftButton);
    // The double click opens the editor although the cell's back colour is 0.
    EXPECT_FALSE(status().isEmpty());
    FlexGrid* base = grid("ИДГеоОснова");
    enter(base, 1, column("ИДГеоОснова", "ИДГX"));
    ЗагрузкаТаблицы = true;
    // An ordinary X cell given the orange back colour stays ordinary: the double click opens
    // nothing.
    base->setCellBackColor(kOrange);
    ЗагрузкаТаблицы = false;
    form->Статус(QString());
    form->txtEdit_DblClick();
    EXPECT_TRUE(status().isEmpty());
    // In an ordinary column Delete edits the text.
    int del = 46;
    form->txtEdit_KeyDown(del, 0);
    // In an ordinary column key 46 is left as it is, so the text box deletes text.
    EXPECT_EQ(del, 46);
}

// ---- the list editor ----

TEST_F(GridEditing, AWholeRowItemFillsTheVisibleColumnsOnly) {
    FlexGrid* tools = grid("ИДСредстваИзмерений");
    // The first CmT slot of the table belongs to its column 1.
    const int first = НомерНачальныйТаблицы("ИДСредстваИзмерений", true);
    QComboBox* list = form->CmT[first];
    ASSERT_TRUE(list);
    const int hidden = column("ИДСредстваИзмерений", "ИДССертификатПрибора");
    tools->setTextMatrix(1, hidden, "<Сведения/>");
    // An item of five "|"-separated parts with blanks at their edges; the hidden column holds text
    // that must survive.
    list->addItem(" Тахеометр | 123-45 | 2030 | поверка № 7 | лишнее ");
    list->addItem("Нивелир");
    enter(tools, 1, 1);
    ASSERT_TRUE(shown(list));
    // The item added just before "Нивелир".
    list->setCurrentIndex(list->count() - 2);
    form->CmT_Click(first);
    // The parts are trimmed and written into columns 1 to 4; the fifth part is not written, and
    // the hidden certificate column keeps its text.
    EXPECT_EQ(tools->TextMatrix(1, 1), "Тахеометр");
    EXPECT_EQ(tools->TextMatrix(1, 2), "123-45");
    EXPECT_EQ(tools->TextMatrix(1, 3), "2030");
    EXPECT_EQ(tools->TextMatrix(1, 4), "поверка № 7");
    EXPECT_EQ(tools->TextMatrix(1, hidden), "<Сведения/>");
    EXPECT_FALSE(shown(list));

    // An item without "|" writes the first cell only.
    enter(tools, 1, 1);
    list->setCurrentIndex(list->count() - 1);
    form->CmT_Click(first);
    EXPECT_EQ(tools->TextMatrix(1, 1), "Нивелир");
    // An item without "|" writes column 1 only; column 2 keeps what the earlier item gave it.
    EXPECT_EQ(tools->TextMatrix(1, 2), "123-45");

    // Enter in a list moves on like in the text box.
    int key = 13;
    // Enter in a list is consumed and moves one column right, as in the text box.
    form->CmT_KeyDown(first, key, 0);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(tools->Col(), 2);
}

TEST_F(GridEditing, AttachmentFilesGoIntoTheCellOrIntoNewRows) {
    const QString dir = testsupport::freshDir("attachments");
    QStringList files;
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) {
        files << dir + "/" + name;
        // Each file is written with a short PDF header so the chosen paths exist.
        testsupport::writeBytes(files.back(), "%PDF-1.4");
    }
    FlexGrid* apps = grid("ДДПриложения");
    const int col = column("ДДПриложения", "ДДокФайл");
    const int g = НомерНачальныйТаблицы("ДДПриложения", true) + col - 1;
    QComboBox* list = form->CmT[g];
    ASSERT_TRUE(list);
    auto pick = [&] {
        enter(apps, 1, col);
        ASSERT_TRUE(shown(list));
        // This item opens the file dialog; findText returns -1 when the list lacks it, and the
        // next line stops the test then.
        list->setCurrentIndex(list->findText("Выбрать файл…"));
        ASSERT_GE(list->currentIndex(), 0);
        form->CmT_Click(g);
    };
    // A cancelled choice leaves the cell as it was entered.
    apps->setTextMatrix(1, col, "прежний.pdf");
    // An empty list of files scripts a cancelled file dialog.
    dlg::script::files({});
    pick();
    EXPECT_EQ(apps->TextMatrix(1, col), "прежний.pdf");
    // Several files of a PDF list: the first into the cell, the others into new rows.
    apps->setTextMatrix(1, col, QString());
    dlg::script::files(files);
    pick();
    // Three files: the cell takes the first, and two rows are added below it, making 4 rows with
    // the header.
    EXPECT_EQ(apps->Rows(), 4);
    EXPECT_EQ(apps->TextMatrix(1, col), files[0]);
    EXPECT_EQ(apps->TextMatrix(2, col), files[1]);
    EXPECT_EQ(apps->TextMatrix(3, col), files[2]);
    // The added rows are numbered at once.
    EXPECT_EQ(apps->TextMatrix(3, 0), "3");
    EXPECT_FALSE(shown(list));
}

// ---- rows ----

class GridRows : public GridEditing {
  protected:
    // The points table that fill() prepared; the tests of this class use it after fill().
    FlexGrid* table = nullptr;
    // Fills rows 1 to rows with r*10 + c in columns 1 to 4, with ".00" added in columns 3 and 4
    // (row 2 gives "21", "22", "23.00", "24.00"). It then numbers the rows, enters (1,1), focuses
    // the table and clears the dialog script.
    void fill(int rows) {
        showSection("Чертеж");
        table = grid("ЧУТочки");
        table->setRows(rows + 1);
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= 4; ++c)
                table->setTextMatrix(r, c, QString::number(r * 10 + c) + (c >= 3 ? ".00" : ""));
        int id = -1;
        ПронумероватьСтроки(*table, id);
        enter(table, 1, 1);
        table->setFocus();
        dlg::script::clear();
    }
    // The selection is made while ЗагрузкаТаблицы is raised so the form's handlers let it pass.
    // The editors are then taken away and the focus goes back to the table, which the row commands
    // need as their target.
    void select(int r1, int c1, int r2, int c2) {
        ЗагрузкаТаблицы = true;
        ВыделитьЯчейки(*table, r1, c1, r2, c2);
        ЗагрузкаТаблицы = false;
        form->УбратьКомбо();
        table->setFocus();
    }
};

TEST_F(GridRows, InsertingRowsAndCellsAsksWhatToDo) {
    fill(4);
    // Whole rows 2 and 3 across every shown column; column Cols() - 1 is the last one.
    select(2, 1, 3, table->Cols() - 1);
    dlg::script::answer(dlg::Answer::Ok);
    // false asks first; the scripted Ok answers the question for whole rows.
    form->ВставитьСтроку(false);
    EXPECT_EQ(
        messages(),
        std::vector<QString>{"Вставить строки - нажмите \"Ok\", не выполнять вставку - нажмите \"Отмена\"?"});
    EXPECT_EQ(dlg::script::asked()[0].buttons, dlg::Buttons::OkCancel);
    // Two rows inserted: 5 rows with the header become 7.
    EXPECT_EQ(table->Rows(), 7);
    EXPECT_EQ(table->TextMatrix(2, 1), "");
    // Former row 2, "21", is pushed down to row 4.
    EXPECT_EQ(table->TextMatrix(4, 1), "21");
    // Rows are numbered anew after the insert.
    EXPECT_EQ(table->TextMatrix(6, 0), "6");

    // One cell, "Нет": the cell alone moves down and the table grows by one row.
    dlg::script::clear();
    // A single cell of column 3, where the values carry ".00".
    select(1, 3, 1, 3);
    dlg::script::answer(dlg::Answer::No);
    form->ВставитьСтроку(false);
    EXPECT_EQ(messages()[0].left(22), "Вставить одну строку -");
    EXPECT_EQ(table->Rows(), 8);
    // Only the cell moves down: column 3 gains an empty cell in row 1, while column 2 keeps "12".
    EXPECT_EQ(table->TextMatrix(1, 3), "");
    EXPECT_EQ(table->TextMatrix(2, 3), "13.00");
    EXPECT_EQ(table->TextMatrix(1, 2), "12");

    // Cancel changes nothing; with fgkre one row goes in without a question.
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Cancel);
    form->ВставитьСтроку(false);
    // Cancel inserts nothing: still 8 rows.
    EXPECT_EQ(table->Rows(), 8);
    dlg::script::clear();
    select(3, 1, 5, 2);
    // With true one row goes in at the selection's first row without a question, although three
    // rows are selected.
    form->ВставитьСтроку(true, table);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(table->Rows(), 9);
    EXPECT_EQ(table->TextMatrix(3, 1), "");
}

TEST_F(GridRows, DeletingRowsKeepsOneRow) {
    fill(3);
    // All three data rows selected across every shown column.
    select(1, 1, 3, table->Cols() - 1);
    dlg::script::answer(dlg::Answer::Ok);
    EXPECT_TRUE(form->УдалитьСтроку(false));
    EXPECT_EQ(
        messages(),
        std::vector<QString>{"Удалить строки - нажмите \"Ok\", не выполнять удаление - нажмите \"Отмена\"?"});
    // Deleting every row leaves one empty row numbered 1, so the table is never without a data
    // row.
    EXPECT_EQ(table->Rows(), 2);
    EXPECT_EQ(table->TextMatrix(1, 1), "");
    EXPECT_EQ(table->TextMatrix(1, 4), "");
    EXPECT_EQ(table->TextMatrix(1, 0), "1");

    // Cancel: nothing changes and false comes back.
    fill(3);
    select(2, 1, 2, 1);
    dlg::script::answer(dlg::Answer::Cancel);
    // Cancel deletes nothing and reports false.
    EXPECT_FALSE(form->УдалитьСтроку(false));
    EXPECT_EQ(table->Rows(), 4);
    // One cell, "Да": its row goes.
    dlg::script::answer(dlg::Answer::Yes);
    // Yes deletes the selected cell's whole row, so "31" moves up to row 2.
    EXPECT_TRUE(form->УдалитьСтроку(false));
    EXPECT_EQ(table->Rows(), 3);
    EXPECT_EQ(table->TextMatrix(2, 1), "31");
}

// Rows chosen by their numbers, with Shift and a click or by a drag, go with
// one click of "Удалить строку" and one question.
TEST_F(GridRows, RowsChosenByTheirNumbersGoWithOneQuestion) {
    activate();
    QHeaderView* v = nullptr;
    // The centre of the row's section in the vertical header, the row numbers the user clicks on.
    auto number = [&v](int row) {
        return QPoint(v->width() / 2, v->sectionViewportPosition(row - 1) + v->sectionSize(row - 1) / 2);
    };
    // The toolbar button's own widget, clicked as a user would, so the whole command path is run.
    QWidget* remove = form->Toolbar1->widgetForAction(form->Toolbar1->Buttons("RowDel")->action());
    ASSERT_TRUE(remove);
    for (bool drag : {false, true}) {
        SCOPED_TRACE(drag ? "drag" : "shift-click");
        // Each pass refills the table, since the first pass deleted rows.
        fill(6);
        v = table->verticalHeader();
        if (drag) {
            // A press on 5 and a drag up to 2 choose rows 2 to 5, as the shift-click does in the
            // other pass.
            QTest::mousePress(v->viewport(), Qt::LeftButton, {}, number(5));
            QTest::mouseMove(v->viewport(), number(3));
            QTest::mouseMove(v->viewport(), number(2));
            QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, number(2));
        } else {
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, number(2));
            QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ShiftModifier, number(5));
        }
        dlg::script::answer(dlg::Answer::Ok);
        QTest::mouseClick(remove, Qt::LeftButton);
        EXPECT_EQ(messages(),
                  std::vector<QString>{
                      "Удалить строки - нажмите \"Ok\", не выполнять удаление - нажмите \"Отмена\"?"});
        // Rows 2 to 5 go with one question; rows 1 and 6 remain, 6 renumbered as 2.
        EXPECT_EQ(table->Rows(), 3);
        EXPECT_EQ(table->TextMatrix(1, 1), "11");
        EXPECT_EQ(table->TextMatrix(2, 1), "61");
        EXPECT_EQ(table->TextMatrix(2, 0), "2");
    }
}

TEST_F(GridRows, DeletingCellsMovesTextPicturesAndColoursUp) {
    fill(4);
    const int colour = column("ЧУТочки", "ЧУЦветТочки");
    {
        ЗагрузкаТаблицы = true;
        table->setTextMatrix(3, colour, "красный");
        table->setRow(3);
        table->setCol(colour);
        table->setCellBackColor(255);
        table->setCellForeColor(16777215);
        table->setCellPicture(ImageToch(3).ListImages(2));
        ЗагрузкаТаблицы = false;
    }
    // Rows 1 and 2, columns 3 up to the colour column.
    select(1, 3, 2, colour);
    // No deletes cells, not rows: the cells below the block move up within those columns.
    dlg::script::answer(dlg::Answer::No);
    EXPECT_TRUE(form->УдалитьСтроку(false));
    EXPECT_EQ(messages()[0].left(16), "Удалить строки -");
    // The table keeps its 5 rows: only cells moved.
    EXPECT_EQ(table->Rows(), 5);
    // Row 3's "33.00" moves up two rows into row 1.
    EXPECT_EQ(table->TextMatrix(1, 3), "33.00");
    EXPECT_EQ(table->TextMatrix(1, 1), "11"); // columns outside the block stay
    EXPECT_EQ(table->TextMatrix(3, 3), "");
    // Text, both colours and picture move up together.
    EXPECT_EQ(table->TextMatrix(1, colour), "красный");
    EXPECT_EQ(look(table, 1, colour).back, 255u);
    EXPECT_EQ(look(table, 1, colour).fore, 16777215u);
    EXPECT_TRUE(look(table, 1, colour).picture);
    // The cell that was vacated keeps no colour and no picture.
    EXPECT_EQ(look(table, 3, colour).back, 0u);
    EXPECT_FALSE(look(table, 3, colour).picture);
}

TEST_F(GridRows, TheDeleteKeyAsksOnceAndNothingForOneCell) {
    fill(3);
    select(2, 2, 2, 2);
    // A single cell is cleared without a question, and false is returned.
    EXPECT_FALSE(form->УдалитьСтроку(true));
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(table->Rows(), 4);
    // Shift+Delete on one cell asks the deletion question.
    dlg::script::answer(dlg::Answer::Cancel);
    // With Shift, a single cell gets the question for deleting one row.
    QTest::keyClick(table, Qt::Key_Delete, Qt::ShiftModifier);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].left(20), "Удалить одну строку ");

    // Several filled cells: the window's handling asks, the grid's does not again.
    dlg::script::clear();
    select(1, 1, 2, 2);
    dlg::script::answer(dlg::Answer::No);
    // Several filled cells ask "Очистить выделенные ячейки?"; No clears nothing and returns false.
    EXPECT_FALSE(form->УдалитьСтроку(true));
    // The Delete key pressed at once adds no second question.
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_EQ(messages(), std::vector<QString>{"Очистить выделенные ячейки?"});
    // Once pending events are processed, the next Delete asks again, and Yes clears the block but
    // keeps every row.
    QCoreApplication::processEvents();
    dlg::script::answer(dlg::Answer::Yes);
    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_EQ(messages().size(), 2u);
    EXPECT_EQ(table->TextMatrix(1, 1), "");
    EXPECT_EQ(table->TextMatrix(2, 2), "");
    EXPECT_EQ(table->TextMatrix(3, 1), "31");
    EXPECT_EQ(table->Rows(), 4);

    // Cells holding only default words go straight to the deletion question.
    dlg::script::clear();
    // Cells holding only default words, one padded with blanks, count as empty.
    table->setTextMatrix(1, 5, "Нет");
    table->setTextMatrix(2, 5, " черный ");
    select(1, 5, 2, 5);
    dlg::script::answer(dlg::Answer::Cancel);
    EXPECT_FALSE(form->УдалитьСтроку(true));
    EXPECT_EQ(messages()[0].left(16), "Удалить строки -");
}

TEST_F(GridRows, LinesFollowThePointRowsTheyNameOrTheUserIsTold) {
    fill(5);
    FlexGrid* lines = grid("ЧУЛинии");
    lines->setRows(3);
    // The first line names point rows 2 and 4 by number; the second names a point by contour and
    // number, and row 1.
    lines->setTextMatrix(1, 1, "Строка 2");
    lines->setTextMatrix(1, 2, "Строка 4");
    lines->setTextMatrix(2, 1, "1 | 5");
    lines->setTextMatrix(2, 2, "Строка 1");

    // A whole row inserted at row 2 shifts the references to rows 2 and up by one, while "Строка
    // 1" and "1 | 5" stay.
    select(2, 1, 2, table->Cols() - 1);
    dlg::script::answer(dlg::Answer::Ok);
    form->ВставитьСтроку(false);
    EXPECT_EQ(lines->TextMatrix(1, 1), "Строка 3");
    EXPECT_EQ(lines->TextMatrix(1, 2), "Строка 5");
    EXPECT_EQ(lines->TextMatrix(2, 1), "1 | 5");
    EXPECT_EQ(lines->TextMatrix(2, 2), "Строка 1");

    dlg::script::clear();
    // Rows 3 and 4 hold former points 2 and 3. A reference to a deleted row is emptied, "Строка 5"
    // becomes "Строка 3", and a second message names the reference that was affected.
    select(3, 1, 4, table->Cols() - 1);
    dlg::script::answer(dlg::Answer::Ok);
    form->УдалитьСтроку(false);
    EXPECT_EQ(lines->TextMatrix(1, 1), "");
    EXPECT_EQ(lines->TextMatrix(1, 2), "Строка 3");
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_TRUE(messages()[1].contains("Строка 3")) << messages()[1].toStdString();

    // A shift of the point columns cannot be followed: the user is warned.
    dlg::script::clear();
    // Deleting cells only in the point columns (No) moves them against their rows, so the
    // references cannot be followed and the user gets the warning.
    select(1, 3, 1, 4);
    dlg::script::answer(dlg::Answer::No);
    form->УдалитьСтроку(false);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_TRUE(messages()[1].startsWith("Ячейки таблицы точек сдвинуты.")) << messages()[1].toStdString();
}

TEST_F(GridRows, AppendingARowAndTheRowCommandsWithoutATable) {
    fill(2);
    table->setCol(table->Cols() - 1);
    table->setRow(2);
    table->setFocus();
    int key = 13;
    // Enter in the last column of the last row adds a row and goes to its column 1.
    form->FG_KeyDown(НомерЗакладки("ЧУТочки"), key, 0);
    EXPECT_EQ(table->Rows(), 4);
    EXPECT_EQ(table->Row(), 3);
    EXPECT_EQ(table->Col(), 1);
    EXPECT_EQ(table->TextMatrix(3, 0), "3");

    // With the focus on the tab strip no table is the target: no row goes in, deleting returns
    // false and nothing is asked.
    form->TS1->setFocus();
    form->ВставитьСтроку(false);
    EXPECT_FALSE(form->УдалитьСтроку(false));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(table->Rows(), 4);
}

// ---- grid services ----

TEST_F(GridEditing, ClearingMovingAndSearchingCells) {
    FlexGrid* base = grid("ИДГеоОснова");
    base->setRows(41);
    for (int r = 1; r <= 40; ++r)
        base->setTextMatrix(r, 2, "т" + QString::number(r));
    ЗагрузкаТаблицы = true;
    base->setRow(1);
    base->setCol(1);
    // A picture and a back colour are given to cell (1,1) while ЗагрузкаТаблицы is raised.
    base->setCellPicture(ImageToch(1).ListImages(1));
    base->setCellBackColor(255);
    ЗагрузкаТаблицы = false;
    // Clearing leaves one empty row numbered 1.
    form->ОчиститьТаблицу(base);
    EXPECT_EQ(base->Rows(), 2);
    EXPECT_EQ(base->TextMatrix(1, 2), "");
    EXPECT_EQ(base->TextMatrix(1, 0), "1");
    ЗагрузкаТаблицы = true;
    base->setRow(1);
    base->setCol(1);
    // The cleared cell loses its picture but keeps its back colour.
    EXPECT_TRUE(base->CellPicture().isNull());
    EXPECT_EQ(base->CellBackColor(), 255u);
    ЗагрузкаТаблицы = false;
    FlexGrid empty;
    empty.setRows(1);
    empty.setCols(3);
    form->ОчиститьТаблицу(&empty);
    // A table with only its header row stays at one row.
    EXPECT_EQ(empty.Rows(), 1);

    FlexGrid g;
    g.setRows(5);
    g.setCols(6);
    // Cells limits row and column to the data range: 0 and -3 become 1 and 1.
    form->Cells(&g, 0, -3);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.Col(), 1);
    // 10 and 10 become 4 and 5, the last row and column of a 5 by 6 grid.
    form->Cells(&g, 10, 10);
    EXPECT_EQ(g.Row(), 4);
    EXPECT_EQ(g.Col(), 5);
    // The flag Cells sets while moving is lowered again afterwards.
    EXPECT_FALSE(form->ИдетПереходЯчейки);
    // The index is row times Cols plus column: 3 * 6 + 2 = 20; a null grid gives -1.
    EXPECT_EQ(form->GetCellIndex(&g, 3, 2), 20);
    EXPECT_EQ(form->GetCellIndex(nullptr, 3, 2), -1);

    FlexGrid column;
    column.setRows(5);
    column.setCols(3);
    for (int r = 1; r <= 3; ++r) {
        column.setTextMatrix(r, 1, QString(QChar(u'a' + r - 1)));
        column.setTextMatrix(r, 2, "x" + QString::number(r));
    }
    // Two empty cells go into column 1 at row 2: "b" and "c" move down two rows, the grid grows to
    // 6 rows, and column 2 does not move.
    form->ВставитьВСтолбец(&column, 1, 2, 2);
    EXPECT_EQ(column.Rows(), 6);
    QStringList texts;
    for (int r = 1; r <= 5; ++r)
        texts << column.TextMatrix(r, 1);
    EXPECT_EQ(texts, QStringList({"a", "", "", "b", "c"}));
    EXPECT_EQ(column.TextMatrix(2, 2), "x2");
}

TEST_F(GridEditing, SamePointsTellNoMatchFromTheLastRow) {
    FlexGrid g;
    g.setRows(6);
    g.setCols(7);
    // Rows of contour, point, X and Y; row 4 repeats row 1's coordinates under another contour.
    const char* rows[][4] = {{"1", "1", "10", "20"},
                             {"1", "2", "11", "21"},
                             {"1", "3", "12", "22"},
                             {"2", "1", "10", "20"},
                             {"2", "2", "13", "23"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            g.setTextMatrix(r + 1, c + 1, rows[r][c]);
    int end = 0;
    // Row 1's coordinates, in columns 3 and 4, are found again in row 4, and end reports the row
    // where the search stopped.
    EXPECT_EQ(form->ОдинаковыеТочки(&g, 3, 4, 1, false, false, &end), 4);
    EXPECT_EQ(end, 4);
    // Row 2's coordinates match nowhere: -1 comes back, with end 5, the last row searched.
    EXPECT_EQ(form->ОдинаковыеТочки(&g, 3, 4, 2, false, false, &end), -1);
    EXPECT_EQ(end, 5);
    g.setTextMatrix(5, 3, "11");
    g.setTextMatrix(5, 4, "21");
    // The last row can itself be a match, so -1 is the only sign of none.
    EXPECT_EQ(form->ОдинаковыеТочки(&g, 3, 4, 2, false, false), 5); // a match in the last row
    // With ut the columns two to the right must agree as well.
    g.setTextMatrix(1, 5, "a");
    g.setTextMatrix(4, 5, "b");
    EXPECT_EQ(form->ОдинаковыеТочки(&g, 3, 4, 1, false, true), -1);
    // Within the contour only: row 4 belongs to contour 2.
    EXPECT_EQ(form->ОдинаковыеТочки(&g, 3, 4, 1, true, false, &end), -1);
    EXPECT_EQ(end, 3);
    g.setTextMatrix(3, 3, "10");
    g.setTextMatrix(3, 4, "20");
    // Within the contour a match in its last row is found.
    EXPECT_EQ(form->ОдинаковыеТочки(&g, 3, 4, 1, true, false), 3);
    // An empty row ends the contour.
    g.setRows(3);
    g.setRows(6);
    // Emptying rows 3 to 5 ends contour 1 at row 2, where the search then stops.
    EXPECT_EQ(form->ОдинаковыеТочки(&g, 3, 4, 2, true, false, &end), -1);
    EXPECT_EQ(end, 2);
}

// ---- rounding ----

TEST_F(GridEditing, RoundingOfATableByItsColumnsAndKinds) {
    const int id = НомерЗакладки("ХхарактерТабл");
    FlexGrid* table = grid("ХхарактерТабл");
    ASSERT_TRUE(table);
    table->setRows(5);
    // The kind in column 1 decides the rounding of column 2: "Площадь" gives "1234.6",
    // "Протяженность" gives "13", and no kind only turns the comma into a point.
    table->setTextMatrix(1, 1, "Площадь");
    table->setTextMatrix(1, 2, "1234,56");
    table->setTextMatrix(2, 1, "Протяженность");
    table->setTextMatrix(2, 2, "12.5");
    table->setTextMatrix(3, 1, "");
    table->setTextMatrix(3, 2, "12,5");
    // A row of dashes is tidied down to a single "-" in both columns.
    table->setTextMatrix(4, 1, "- -");
    table->setTextMatrix(4, 2, "-");
    table->setRedraw(true);
    ДокументИзменен = false;
    // Rounding marks the document modified.
    form->округлениеТаблиц(id);
    EXPECT_EQ(table->TextMatrix(1, 2), "1234.6");
    EXPECT_EQ(table->TextMatrix(2, 2), "13");
    EXPECT_EQ(table->TextMatrix(3, 2), "12.5");
    EXPECT_EQ(table->TextMatrix(4, 1), "-");
    EXPECT_EQ(table->TextMatrix(4, 2), "-");
    // Redraw that was on is back on after rounding.
    EXPECT_TRUE(table->Redraw());
    EXPECT_TRUE(ДокументИзменен);
    table->setRedraw(false);
    // Redraw that was off before stays off after rounding.
    form->округлениеТаблиц(id);
    EXPECT_FALSE(table->Redraw());
    table->setRedraw(true);

    // A text column without a rule keeps its commas.
    FlexGrid* base = grid("ИДГеоОснова");
    // Column 1 has no rule, so its text keeps its comma, while the Y column turns "0,000" into
    // "0.000" and keeps its three decimals.
    base->setTextMatrix(1, 1, "пункт 1,5");
    base->setTextMatrix(1, column("ИДГеоОснова", "ИДГY"), "0,000");
    form->округлениеТаблиц(НомерЗакладки("ИДГеоОснова"));
    EXPECT_EQ(base->TextMatrix(1, 1), "пункт 1,5");
    EXPECT_EQ(base->TextMatrix(1, column("ИДГеоОснова", "ИДГY")), "0.000");
}

} // namespace
