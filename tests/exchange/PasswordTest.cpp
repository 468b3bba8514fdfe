// The portal password as the settings store keeps it.
#include "exchange/Password.h"

#include <gtest/gtest.h>

TEST(Password, SealedAndOpenedAgain) {
    EXPECT_EQ(ЗашифроватьПароль(QString()), QString());
    const QString sealed = ЗашифроватьПароль(QStringLiteral("пароль 123"));
    ASSERT_FALSE(sealed.isEmpty());
    EXPECT_FALSE(sealed.contains(QStringLiteral("123")));
    // A fresh salt each time: the same password never looks the same twice.
    EXPECT_NE(ЗашифроватьПароль(QStringLiteral("пароль 123")), sealed);
    EXPECT_EQ(РасшифроватьПароль(sealed), QStringLiteral("пароль 123"));
    // A value changed or stored by another program is not read.
    QString tampered = sealed;
    tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == u'A' ? u'B' : u'A';
    EXPECT_EQ(РасшифроватьПароль(tampered), QString());
    EXPECT_EQ(РасшифроватьПароль(QStringLiteral("AQIDBAUGBwgJ")), QString());
    EXPECT_EQ(РасшифроватьПароль(QStringLiteral("не base64")), QString());
}
