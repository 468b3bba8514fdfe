// A locked control shows its value and keeps its enabled look, but takes no
// change from the user; the program still sets it.
#include "platform/LockedControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

TEST(LockedControl, RefusesTheUserNotTheProgram) {
    QCheckBox box;
    QComboBox list;
    list.setEditable(true);
    list.addItems({QStringLiteral("один"), QStringLiteral("два")});
    list.setCurrentIndex(0);
    QLineEdit text;
    for (QWidget* w :
         {static_cast<QWidget*>(&box), static_cast<QWidget*>(&list), static_cast<QWidget*>(&text)}) {
        // The widgets stay enabled while locked, so the lock has to refuse input itself rather
        // than grey the control out.
        УстановитьЗамок(w, true);
        EXPECT_TRUE(Заблокирован(w));
        EXPECT_TRUE(w->isEnabled());
    }
    // A click and Space are both ways a user toggles a checkbox, and each must leave it unchecked.
    QTest::mouseClick(&box, Qt::LeftButton);
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_FALSE(box.isChecked());
    box.setChecked(true);
    EXPECT_TRUE(box.isChecked());

    // On an editable combo box, Down would move to "два" and typing would replace the text; both
    // are refused.
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClicks(&list, "x");
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_EQ(list.currentText(), QStringLiteral("один"));
    list.setCurrentIndex(1);
    EXPECT_EQ(list.currentText(), QStringLiteral("два"));

    QTest::keyClicks(&text, "abc");
    EXPECT_TRUE(text.text().isEmpty());

    УстановитьЗамок(&box, false);
    УстановитьЗамок(&list, false);
    EXPECT_FALSE(Заблокирован(&list));
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_FALSE(box.isChecked());
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(list.currentIndex(), 0);
}
