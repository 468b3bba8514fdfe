// The portal password as the settings store keeps it.
#include "exchange/Password.h"
#include "platform/Settings.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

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

namespace {
// Points the settings store (and so the secret beside it) at a folder of the test's own.
struct SettingsIn {
    explicit SettingsIn(const QString& name) {
        settings::useFile(testsupport::freshDir(name) + QStringLiteral("/zvt.ini"));
    }
    ~SettingsIn() { settings::useFile(testsupport::home() + QStringLiteral("/settings/zvt.ini")); }
};
} // namespace

// The key comes from the user's own secret: made on the first sealing, 32
// bytes only the user can read; a value sealed under one secret does not open
// under another, and nothing built into the program opens it.
TEST(Password, TheKeyIsTheUsersOwnSecret) {
    QString sealedA;
    {
        SettingsIn a(QStringLiteral("secret-a"));
        EXPECT_FALSE(QFile::exists(ФайлСекретаПаролей()));
        sealedA = ЗашифроватьПароль(QStringLiteral("пароль А"));
        ASSERT_TRUE(QFile::exists(ФайлСекретаПаролей()));
        EXPECT_EQ(QFileInfo(ФайлСекретаПаролей()).dir(), QFileInfo(settings::fileName()).dir());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(ФайлСекретаПаролей()).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(QFileInfo(ФайлСекретаПаролей()).size(), 32);
        const QByteArray secret = testsupport::readBytes(ФайлСекретаПаролей());
        EXPECT_EQ(РасшифроватьПароль(ЗашифроватьПароль(QStringLiteral("другой"))), QStringLiteral("другой"));
        EXPECT_EQ(testsupport::readBytes(ФайлСекретаПаролей()), secret); // made once, then kept
        EXPECT_EQ(РасшифроватьПароль(sealedA), QStringLiteral("пароль А"));
    }
    {
        SettingsIn b(QStringLiteral("secret-b"));
        EXPECT_EQ(РасшифроватьПароль(sealedA), QString());
        EXPECT_FALSE(QFile::exists(ФайлСекретаПаролей())); // reading makes no secret
        const QString sealedB = ЗашифроватьПароль(QStringLiteral("пароль Б"));
        EXPECT_EQ(РасшифроватьПароль(sealedB), QStringLiteral("пароль Б"));
        EXPECT_NE(testsupport::readBytes(ФайлСекретаПаролей()),
                  testsupport::readBytes(testsupport::home() + QStringLiteral("/secret-a/zvt.key")));
    }
}

// Without a readable secret a stored password reads as empty, and a damaged
// or unreadable secret is not replaced by a new one.
TEST(Password, WithoutTheSecretStoredPasswordsReadEmpty) {
    SettingsIn in(QStringLiteral("secret-lost"));
    const QString sealed = ЗашифроватьПароль(QStringLiteral("пароль"));
    ASSERT_FALSE(sealed.isEmpty());
    const QByteArray secret = testsupport::readBytes(ФайлСекретаПаролей());
    {
        testsupport::PermissionsBind bind;
        QFile::setPermissions(ФайлСекретаПаролей(), QFile::WriteOwner);
        EXPECT_EQ(РасшифроватьПароль(sealed), QString());
        EXPECT_EQ(ЗашифроватьПароль(QStringLiteral("новый")), QString());
        QFile::setPermissions(ФайлСекретаПаролей(), QFile::ReadOwner | QFile::WriteOwner);
    }
    EXPECT_EQ(testsupport::readBytes(ФайлСекретаПаролей()), secret);
    testsupport::writeBytes(ФайлСекретаПаролей(), secret.left(31));
    EXPECT_EQ(РасшифроватьПароль(sealed), QString());
    EXPECT_EQ(ЗашифроватьПароль(QStringLiteral("новый")), QString());
    EXPECT_EQ(testsupport::readBytes(ФайлСекретаПаролей()), secret.left(31));
    QFile::remove(ФайлСекретаПаролей());
    EXPECT_EQ(РасшифроватьПароль(sealed), QString());
    testsupport::writeBytes(ФайлСекретаПаролей(), secret);
    EXPECT_EQ(РасшифроватьПароль(sealed), QStringLiteral("пароль"));
}
