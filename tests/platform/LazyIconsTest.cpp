// Pictures of the style looked up when first drawn: the toolbar's overflow
// button shows what the style gives.
#include "platform/LazyIcons.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

QImage picture(const QIcon& icon, int size) {
    return icon.pixmap(size, size).toImage();
}

TEST(LazyIcons, OverflowButtonsShowTheStylesPictures) {
    const QString name = QApplication::style()->name();
    std::unique_ptr<QStyle> base(QStyleFactory::create(name));
    отложитьКартинкиСтиля();
    отложитьКартинкиСтиля();
    ASSERT_NE(dynamic_cast<СтильОтложенныхКартинок*>(QApplication::style()), nullptr);
    for (QStyle::StandardPixmap p :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_MessageBoxInformation}) {
        const QIcon icon = QApplication::style()->standardIcon(p);
        EXPECT_FALSE(icon.isNull()) << p;
        for (int size : {16, 24, 32})
            EXPECT_EQ(picture(icon, size), picture(base->standardIcon(p), size)) << p << " " << size;
    }

    // A toolbar too narrow for its buttons: its overflow button is drawn with the picture.
    QToolBar bar;
    for (int i = 0; i < 20; ++i)
        bar.addAction(QStringLiteral("Кнопка %1").arg(i));
    bar.resize(120, 40);
    bar.show();
    (void)bar.grab();
    QToolButton* overflow = nullptr;
    for (QToolButton* b : bar.findChildren<QToolButton*>())
        if (b->objectName() == QLatin1String("qt_toolbar_ext_button")) overflow = b;
    ASSERT_NE(overflow, nullptr);
    EXPECT_TRUE(overflow->isVisible());
    EXPECT_EQ(picture(overflow->icon(), 16),
              picture(base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton), 16));
}

} // namespace
