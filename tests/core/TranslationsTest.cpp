// Qt's standard dialogs speak Russian once the program's start-up has loaded
// Qt's own translation.
#include "core/Translations.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// Finds the dialog's QDialogButtonBox and reads its Cancel button. When either one is absent it
// returns a marker text, so a failed check prints a visible mismatch instead of dereferencing a
// null pointer.
QString cancelText(QDialog& d) {
    auto* box = d.findChild<QDialogButtonBox*>();
    QPushButton* cancel = box ? box->button(QDialogButtonBox::Cancel) : nullptr;
    return cancel ? cancel->text() : QStringLiteral("<нет кнопки>");
}
} // namespace

TEST(Translations, StandardDialogsSpeakRussian) {
    // ASSERT stops the test if the translation cannot be loaded, because every comparison below
    // would then fail. The second call must still return true.
    ASSERT_TRUE(ЗагрузитьПереводыQt(*qApp)) << "qt6-translations-l10n is not installed";
    EXPECT_TRUE(ЗагрузитьПереводыQt(*qApp)) << "a second call keeps the one translation";

    QFileDialog open(nullptr, QString(), QString(), QStringLiteral("Планы (*.zvt)"));
    // The widget dialog is forced because a native platform dialog has no QDialogButtonBox child
    // for findChild to reach.
    open.setOption(QFileDialog::DontUseNativeDialog);
    open.setAcceptMode(QFileDialog::AcceptOpen);
    EXPECT_EQ(cancelText(open), "Отмена");
    auto* accept = open.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
    ASSERT_TRUE(accept);
    EXPECT_EQ(accept->text(), "&Открыть");

    QFileDialog folder;
    folder.setOption(QFileDialog::DontUseNativeDialog);
    folder.setFileMode(QFileDialog::Directory);
    EXPECT_EQ(cancelText(folder), "Отмена");

    QColorDialog colour;
    colour.setOption(QColorDialog::DontUseNativeDialog);
    EXPECT_EQ(cancelText(colour), "Отмена");
    EXPECT_EQ(colour.windowTitle(), "Выбор цвета");

    QFontDialog font;
    font.setOption(QFontDialog::DontUseNativeDialog);
    EXPECT_EQ(cancelText(font), "Отмена");
    EXPECT_EQ(font.windowTitle(), "Выбор шрифта");
}
