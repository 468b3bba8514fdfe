// Esc on a real message box: Cancel for ordinary questions, nothing at all for
// questions whose Cancel button does work of its own.
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs `act` on the message box once it is up.
void when_shown(std::function<void(QMessageBox&)> act) {
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
        }
        ASSERT_TRUE(box);
        act(*box);
    });
}

struct RealBoxes {
    RealBoxes() { dlg::script::enable(false); }
    ~RealBoxes() { dlg::script::enable(true); }
};

} // namespace

TEST(DialogsEscape, EscapeAnswersCancelOrNothing) {
    RealBoxes real;
    auto escape = [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); };
    when_shown(escape);
    EXPECT_EQ(dlg::message(QStringLiteral("?"), dlg::Buttons::YesNoCancel), dlg::Answer::Cancel);
    when_shown(escape);
    EXPECT_EQ(dlg::messageEscapeNone(QStringLiteral("?")), dlg::Answer::None);
    when_shown([](QMessageBox& box) {
        for (QAbstractButton* b : box.buttons())
            if (b->isVisible() && b->text() == QStringLiteral("Отмена")) b->click();
    });
    EXPECT_EQ(dlg::messageEscapeNone(QStringLiteral("?")), dlg::Answer::Cancel);
    when_shown([](QMessageBox& box) { box.close(); });
    EXPECT_EQ(dlg::messageEscapeNone(QStringLiteral("?")), dlg::Answer::None);
}

TEST(DialogsEscape, ScriptedClose) {
    dlg::script::clear();
    dlg::script::close();
    EXPECT_EQ(dlg::messageEscapeNone(QStringLiteral("?")), dlg::Answer::None);
    dlg::script::close();
    EXPECT_EQ(dlg::message(QStringLiteral("?"), dlg::Buttons::YesNoCancel), dlg::Answer::Cancel);
    dlg::script::close();
    EXPECT_EQ(dlg::message(QStringLiteral("?"), dlg::Buttons::YesNo), dlg::Answer::No);
    dlg::script::clear();
}
