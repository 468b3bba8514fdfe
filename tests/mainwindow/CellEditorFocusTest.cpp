// A double click into a cell of a compound value opens its editor; what the
// user types afterwards goes to the table or nowhere, never into another
// control of the window.
#include "DocumentTestSupport.h"
#include "mainwindow/FieldWindows.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

TEST_F(DocumentWindow, KeysAfterADoubleClickIntoACompoundCellStayWithTheTable) {
    // The compound value's editor is played by a fake that is cancelled at once.
    int opened = 0;
    окнаПолей().подзапись = [&opened](Form1&, ВызовПодзаписи&) {
        ++opened;
        return false;
    };
    struct Restore {
        ~Restore() { окнаПолей() = {}; }
    } restore;
    for (bool fieldFocusedBefore : {false, true}) {
        SCOPED_TRACE(fieldFocusedBefore ? "a field focused before" : "nothing focused before");
        load(1600, 1000); // tall enough for a text box below the tables
        form->show();
        form->Form_Activate();
        form->resize(1600, 1000);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        const int tab = tabOf("Исходные");
        QTest::mouseClick(form->TS1, Qt::LeftButton, {}, form->TS1->tabRect(tab - 1).center());
        ASSERT_EQ(form->TS1->SelectedItem(), tab);

        // A box of the page that follows the cell editor in the tab order.
        QWidget* box = nullptr;
        for (QWidget* w : form->Frame1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            auto* line = qobject_cast<QLineEdit*>(w);
            auto* memo = qobject_cast<QPlainTextEdit*>(w);
            if (w != form->txtEdit && w->isVisible() && w->isEnabled() &&
                ((line && !line->isReadOnly()) || (memo && !memo->isReadOnly())))
                box = w;
        }
        ASSERT_TRUE(box);
        const int boxId = form->ЭлементНомер(box);
        QWidget::setTabOrder(form->txtEdit, box);
        if (fieldFocusedBefore) QTest::mouseClick(box, Qt::LeftButton);
        const QString boxBefore = form->ЗначениеПоля(boxId), fileBefore = form->TextFile->text();
        ДокументИзменен = false;

        FlexGrid* docs = grid("ИДДокументы");
        QTest::mouseClick(docs->viewport(), Qt::LeftButton, {},
                          docs->visualRect(docs->model()->index(0, 0)).center());
        ASSERT_EQ(QApplication::focusWidget(), form->txtEdit);
        const int openedBefore = opened;
        dlg::script::clear();
        QTest::mouseDClick(form->txtEdit, Qt::LeftButton); // txtEdit_DblClick → keyRed → Редактирование
        EXPECT_EQ(opened, openedBefore + 1) << "the double click opens the compound value's editor";
        // Closed without saving: nothing is said and the cell is no longer being edited.
        EXPECT_TRUE(dlg::script::asked().empty()) << dlg::script::asked()[0].text.toStdString();
        EXPECT_TRUE(form->txtEdit->isHidden());

        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == docs || focus == form->txtEdit)
            << (focus ? focus->objectName().toStdString() : "");
        QTest::keyClicks(focus ? focus : form.get(), "abc");
        EXPECT_EQ(form->ЗначениеПоля(boxId), boxBefore);
        EXPECT_EQ(form->TextFile->text(), fileBefore);
        EXPECT_EQ(docs->TextMatrix(1, 1), "");
        EXPECT_FALSE(ДокументИзменен);
    }
}
