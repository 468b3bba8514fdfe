// Real message and input boxes: Esc answers Cancel for ordinary questions and
// nothing at all for questions whose Cancel button does work of its own; the
// caption is never cut; the text is shown as it was written.
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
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

// A message or an input box holding a name the user typed, a path or a file's
// text shows it letter for letter: "<b>" there is no markup, and the line
// breaks of the question stay.
TEST(DialogsEscape, TheTextIsShownAsWritten) {
    RealBoxes real;
    const QString name = QStringLiteral("a<b>c|d*e? x&nbsp;y <i>&lt;");
    const QString question = QStringLiteral("Документ \"") + name +
                             QStringLiteral("\" изменен. Сохранить изменения?\r\n\r\n"
                                            "Да — сохранить документ и продолжить.\r\n"
                                            "Нет — продолжить без сохранения.");
    // What a screen reader is given for the label: its text as the label shows
    // it, markup taken away where the label takes the text for markup.
    const auto shown = [](QLabel& label) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&label);
        return face ? face->text(QAccessible::Name) : QStringLiteral("<нет>");
    };
    const struct {
        const char* what;
        std::function<void()> ask;
        QString text;
    } boxes[] = {
        {"question", [&] { dlg::message(question, dlg::Buttons::YesNoCancel, dlg::Icon::Question); },
         question},
        {"question whose Esc answers nothing", [&] { dlg::messageEscapeNone(question); }, question},
        {"message", [&] { dlg::warning(name); }, name},
        {"input box", [&] { dlg::input(question, QString(), name); }, question},
        {"password", [&] { dlg::password(name); }, name},
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.what);
        QString text;
        Qt::TextFormat format = Qt::AutoText;
        bool found = false;
        QTimer::singleShot(0, [&] {
            QWidget* window = QApplication::activeModalWidget();
            ASSERT_TRUE(window);
            QLabel* label = window->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (!label && qobject_cast<QInputDialog*>(window)) label = window->findChild<QLabel*>();
            if (label) {
                found = true;
                text = shown(*label);
                format = label->textFormat();
            }
            QTest::keyClick(window, Qt::Key_Escape);
        });
        box.ask();
        ASSERT_TRUE(found);
        EXPECT_EQ(text, box.text);
        EXPECT_EQ(format, Qt::PlainText);
    }
}
