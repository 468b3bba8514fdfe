// The editor's tables as the user meets them: every cell takes a click where
// it is drawn, and Esc in a cell editor cancels that cell's edit before it
// closes anything.
#include "EditorFixture.h"
#include "subrecord/EditingWindows.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

namespace {

class TableCells : public EditorFixture {
  protected:
    // The editor shown and active, the section of `table` selected and scrolled
    // so that the table's row is the first of the page.
    frmMDMulti* showTable(const QString& kind, const char* table, QSize size) {
        frmMDMulti* w = open(kind);
        if (!w) return nullptr;
        w->resize(size);
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        const int r = id(w, table);
        const QString section = w->опр.sRM[r];
        for (int i = 1; i <= w->TS1->Count(); ++i)
            if (w->TS1->Tag(i) == section) w->TS1->setSelectedItem(i);
        w->VS1->setValue(r - w->опр.ПерваяСтрокаРазделаM[size_t(w->опр.НомерРаздела(section))]);
        QApplication::processEvents();
        return w;
    }
    // Clicks where the cell (row, col) of the grid is drawn, through whatever
    // stands there in the window: it must be the grid itself.
    static void clickCell(frmMDMulti* w, FlexGrid* g, int row, int col) {
        const QRect cell = g->visualRect(g->model()->index(row - 1, col - 1));
        ASSERT_TRUE(cell.isValid());
        // The left half of the cell, where the table's caption used to lie.
        const QPoint inGrid(cell.left() + cell.width() / 4, cell.center().y());
        const QPoint inWindow = g->viewport()->mapTo(w, inGrid);
        QWidget* hit = w->childAt(inWindow);
        ASSERT_EQ(hit, g->viewport()) << (hit ? hit->objectName().toStdString() : std::string("nothing"));
        QTest::mouseClick(hit, Qt::LeftButton, {}, inGrid);
    }
    // A key as the system delivers it: each press carries its own time.
    static void press(QWidget* to, Qt::Key key) {
        static ulong time = 100000;
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(type, key, Qt::NoModifier);
            e.setTimestamp(++time);
            QApplication::sendEvent(to, &e);
        }
    }
    // The in-cell editor that has the focus: the text box or a list's line.
    static QWidget* cellEditor() {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w->objectName() == QLatin1String("txtEdit") || w->objectName() == QLatin1String("CmT"))
                return QApplication::focusWidget();
        return nullptr;
    }
};

} // namespace

TEST_F(TableCells, EveryCellOfACustomerTableTakesAClick) {
    struct Case {
        const char* table;
        QSize size;
    } cases[] = {{"Clients/Person", {900, 700}},
                 {"Clients/Organization", {900, 700}},
                 {"Clients/Person", {1280, 720}},
                 {"Clients/Organization", {1600, 1000}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + std::to_string(c.size.width()));
        frmMDMulti* w = showTable(QStringLiteral("Clients"), c.table, c.size);
        ASSERT_TRUE(w);
        FlexGrid* g = w->FG.at(id(w, c.table));
        ASSERT_TRUE(g && g->isVisible());
        // The caption stands above the grid, over none of its rows.
        QLabel* caption = w->Label.at(id(w, c.table));
        ASSERT_TRUE(caption && caption->isVisible());
        EXPECT_LE(caption->geometry().bottom(), g->geometry().top());
        EXPECT_FALSE(caption->text().isEmpty());

        for (int col : {1, 2}) {
            clickCell(w, g, 1, col);
            ASSERT_EQ(g->Col(), col);
            QWidget* editor = cellEditor();
            ASSERT_TRUE(editor) << (QApplication::focusWidget()
                                        ? QApplication::focusWidget()->objectName().toStdString()
                                        : "");
            QTest::keyClicks(editor, QStringLiteral("Petrov"));
            EXPECT_EQ(g->TextMatrix(1, col), QStringLiteral("Petrov"));
        }
        w->NoSaveM = false; // closed quietly
        w->Закрыть();
    }
}

TEST_F(TableCells, EscCancelsTheCellEditThenClosesTheWindow) {
    frmMDMulti* w = showTable(QStringLiteral("Clients"), "Clients/Person", {900, 700});
    ASSERT_TRUE(w);
    FlexGrid* g = w->FG.at(id(w, "Clients/Person"));
    ASSERT_TRUE(g);
    состояниеMDMulti().ЗагрузкаТаблицыMDMulti = true;
    g->setTextMatrix(1, 1, QStringLiteral("Иванов"));
    состояниеMDMulti().ЗагрузкаТаблицыMDMulti = false;
    w->NoSaveM = false;

    clickCell(w, g, 1, 1);
    ASSERT_EQ(QApplication::focusWidget(), w->txtEdit);
    QTest::keyClicks(w->txtEdit, QStringLiteral("Petrov"));
    ASSERT_EQ(g->TextMatrix(1, 1), QStringLiteral("Petrov"));
    ASSERT_TRUE(w->NoSaveM);

    // The first Esc: the cell as it was, unchanged, its editor gone, the grid focused, the window open.
    press(w->txtEdit, Qt::Key_Escape);
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("Иванов"));
    EXPECT_FALSE(w->NoSaveM);
    EXPECT_TRUE(w->txtEdit->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), g);
    EXPECT_FALSE(w->Выгружено());
    EXPECT_TRUE(dlg::script::asked().empty());

    // An edit on a window changed before keeps the window changed.
    clickCell(w, g, 1, 2);
    QTest::keyClicks(w->txtEdit, QStringLiteral("Petr"));
    w->NoSaveM = true;
    clickCell(w, g, 1, 1);
    QTest::keyClicks(w->txtEdit, QStringLiteral("Sidorov"));
    press(w->txtEdit, Qt::Key_Escape);
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("Иванов"));
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("Petr"));
    EXPECT_TRUE(w->NoSaveM);
    EXPECT_FALSE(w->Выгружено());

    // The second Esc is the window's: nothing changed since the last save closes it at once.
    w->NoSaveM = false;
    press(g, Qt::Key_Escape);
    EXPECT_TRUE(w->Выгружено());
}

// Tab walks the cells of a table as Enter does, Shift+Tab walks back; a
// character typed on a cell that is not being edited starts its editing.
TEST_F(TableCells, TabWalksTheCellsAndTypingOnACellEditsIt) {
    frmMDMulti* w = showTable(QStringLiteral("Clients"), "Clients/Person", {900, 700});
    ASSERT_TRUE(w);
    FlexGrid* g = w->FG.at(id(w, "Clients/Person"));
    ASSERT_TRUE(g);
    g->setRows(3);
    clickCell(w, g, 1, 1);
    QTest::keyClicks(w->txtEdit, QStringLiteral("Petrov"));
    QTest::keyClick(cellEditor(), Qt::Key_Tab);
    EXPECT_EQ(g->Col(), 2);
    ASSERT_TRUE(cellEditor());
    QTest::keyClicks(cellEditor(), QStringLiteral("Petr"));
    QTest::keyClick(cellEditor(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(g->Col(), 1);
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("Petrov"));
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("Petr"));
    // From the last column (the hidden one of the stored value aside) Tab goes on to the next row.
    g->setCol(4);
    QTest::keyClick(cellEditor(), Qt::Key_Tab);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 1);
    ASSERT_TRUE(cellEditor());

    // Esc leaves the cell current but not edited; a letter typed then replaces its text.
    g->setRow(1);
    press(cellEditor(), Qt::Key_Escape);
    ASSERT_EQ(QApplication::focusWidget(), g);
    w->NoSaveM = false;
    QTest::keyClicks(g, QStringLiteral("S"));
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("S"));
    EXPECT_EQ(QApplication::focusWidget(), w->txtEdit);
    EXPECT_TRUE(w->NoSaveM);
    QTest::keyClicks(w->txtEdit, QStringLiteral("idorov"));
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("Sidorov"));
    w->NoSaveM = false;
    w->Закрыть();
}

// The address window of a cell closed with Отмена: the table has the focus,
// and the next key is the cell's, never a field's of the window.
TEST_F(TableCells, AfterTheAddressWindowOfACellTheKeysStayWithTheTable) {
    int opened = 0;
    окнаРедактора().адрес = [&opened](frmMDMulti&, ВызовОкнаАдреса&) {
        ++opened;
        return false;
    };
    struct Restore {
        ~Restore() { окнаРедактора().адрес = nullptr; }
    } restore;
    frmMDMulti* w = showTable(QStringLiteral("Clients2017"), "Clients/Organization", {1280, 720});
    ASSERT_TRUE(w);
    FlexGrid* g = w->FG.at(id(w, "Clients/Organization"));
    ASSERT_TRUE(g);
    int address = -1;
    for (int c = 1; c < g->Cols() && address < 0; ++c)
        if (g->TextMatrix(0, c) == QStringLiteral("Адрес")) address = c;
    ASSERT_GT(address, 0);

    clickCell(w, g, 1, address);
    ASSERT_EQ(QApplication::focusWidget(), w->txtEdit);
    QTest::mouseDClick(w->txtEdit, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(QApplication::focusWidget(), g);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), address);
    // A letter on the address cell opens its window again, as it does in the cell's editor.
    QTest::keyClicks(g, QStringLiteral("Q"));
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(QApplication::focusWidget(), g);
    for (QLineEdit* box : w->findChildren<QLineEdit*>())
        if (box != w->txtEdit) EXPECT_FALSE(box->text().contains(u'Q')) << box->objectName().toStdString();
    for (QPlainTextEdit* box : w->findChildren<QPlainTextEdit*>())
        EXPECT_FALSE(box->toPlainText().contains(u'Q')) << box->objectName().toStdString();
    w->NoSaveM = false;
    w->Закрыть();
}
