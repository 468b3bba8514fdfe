// Esc on a real message box: Cancel for ordinary questions, nothing at all for
// questions whose Cancel button does work of its own.
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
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

// A message box with a short text and a small fixed-size dialog are as wide as
// their caption needs, so the title bar does not cut the program's title.
TEST(DialogsEscape, SmallWindowsAreWideEnoughForTheirCaption) {
    RealBoxes real;
    int boxWidth = 0, boxNeeds = 0;
    when_shown([&](QMessageBox& box) {
        boxWidth = box.width();
        boxNeeds = dlg::captionWidth(box);
        box.close();
    });
    dlg::message(QStringLiteral("Готово."));
    EXPECT_GT(boxNeeds, QFontMetrics(QApplication::font()).horizontalAdvance(dlg::programTitle()));
    EXPECT_GE(boxWidth, boxNeeds);

    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Параметры импорта координат из текстового файла"));
    dialog.setFixedSize(120, 80);
    int dialogWidth = 0;
    QTimer::singleShot(0, [&] {
        dialogWidth = dialog.width();
        dialog.reject();
    });
    dlg::exec(dialog);
    EXPECT_GE(dialogWidth, dlg::captionWidth(dialog));
    EXPECT_EQ(dialog.height(), 80) << "only the width changes";
}
