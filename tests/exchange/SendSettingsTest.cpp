// The check of the sending settings.
#include "exchange/SendSettings.h"
#include "exchange/Password.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

namespace {

// Writes each pair into the Settings group for the life of one case and removes those keys when it
// goes out of scope, so values cannot leak into the next case.
struct Stored {
    explicit Stored(std::initializer_list<std::pair<const char*, QString>> values) {
        for (auto& [key, value] : values) {
            keys.append(QString::fromUtf8(key));
            settings::save(QStringLiteral("Settings"), keys.last(), value);
        }
    }
    ~Stored() {
        for (const QString& k : keys)
            settings::remove(QStringLiteral("Settings"), k);
    }
    QStringList keys;
};

// The four lists run in parallel by position. The empty second key is never read, so its default
// is used.
const QStringList kKeys = {"МПАдресПортала", "", "МПТаймаутПортал", "МПЛогин", "МППароль", "МПОКАТО"};
const QStringList kCaptions = {"Адрес портала", "Регион", "Таймаут", "Логин", "Пароль", "ОКАТО"};
const QStringList kDefaults = {"", "77", "150", "", "", "нет"};

} // namespace

TEST(SendSettings, FilledSettingsAreHandedBackInOrder) {
    Stored s({{"МПАдресПортала", "https://portal.invalid\r\n/service"},
              {"МПТаймаутПортал", "30 сек"},
              {"МПЛогин", "user"},
              {"МППароль", ЗашифроватьПароль("секрет")}});
    // values is appended to, not cleared, so "было" stays first.
    QStringList values = {"было"};
    QString login;
    // The third list marks the required settings, and the fifth marks which values go into values.
    // The login has 0 in the fifth list and comes back through login instead. The time-out text
    // "30 сек" comes back as 30.
    const QString message = ПроверитьНастройкиОтправки(kKeys, kCaptions, {1, 0, 1, 1, 1, 0}, kDefaults,
                                                       {1, 1, 1, 0, 1, 1}, values, login);
    EXPECT_EQ(message, QString());
    // Carriage returns go, line feeds stay; an empty key and an empty setting
    // give their defaults; the password comes back decrypted.
    EXPECT_EQ(values, (QStringList{"было", "https://portal.invalid\n/service", "77", "30", "секрет", "нет"}));
    EXPECT_EQ(login, QStringLiteral("user"));
}

TEST(SendSettings, TheFirstEmptyRequiredSettingStopsTheCheck) {
    struct Case {
        const char* name;
        QString timeout, password;
        QVariantList required;
        QString message;
        QStringList values;
        QString login;
    };
    const QString sealed = ЗашифроватьПароль("секрет");
    auto msg = [](const char* caption) {
        return QStringLiteral("Отправка невозможна, так как не заполнено обязательное поле \"%1\" в окне "
                              "\"Настройки\".")
            .arg(QString::fromUtf8(caption));
    };
    // The check stops at the first required setting that is empty, and values keeps what came
    // before it. The login is set before the password is checked, so only a time-out failure
    // leaves "до". A time-out of 0 or "сек 30" counts as empty; when the time-out is not required,
    // it gives the default 150. The stored text AQIDBAUG, not made by ЗашифроватьПароль, counts as
    // an empty password. Only the integer 1 or the text "1" marks a setting as required. Boolean
    // true does not, and flags missing from a short list count as not required.
    const Case cases[] = {
        {"time-out 0", "0", sealed, {0, 0, 1, 1, 1}, msg("Таймаут"), {"", "77"}, "до"},
        {"time-out no number", "сек 30", sealed, {0, 0, 1, 1, 1}, msg("Таймаут"), {"", "77"}, "до"},
        {"password empty", "30", "", {0, 0, 1, 1, 1}, msg("Пароль"), {"", "77", "30"}, "user"},
        {"password of another secret",
         "30",
         "AQIDBAUG",
         {0, 0, 1, 1, 1},
         msg("Пароль"),
         {"", "77", "30"},
         "user"},
        {"a Boolean true is not required",
         "0",
         "",
         {0, 0, true, 1, true},
         "",
         {"", "77", "150", "", "нет"},
         "user"},
        {"the number 1 as text is", "30", "", {0, 0, 1, 1, "1"}, msg("Пароль"), {"", "77", "30"}, "user"},
        {"short flag lists", "0", "", {0, 0}, "", {"", "77", "150", "", "нет"}, "user"},
    };
    for (const Case& c : cases) {
        // Settings are stored fresh for each case. login starts as "до" so a case that stops
        // before the login shows it untouched.
        Stored s({{"МПТаймаутПортал", c.timeout}, {"МПЛогин", "user"}, {"МППароль", c.password}});
        QStringList values;
        QString login = QStringLiteral("до");
        EXPECT_EQ(ПроверитьНастройкиОтправки(kKeys, kCaptions, c.required, kDefaults, {1, 1, 1, 0, 1, 1},
                                             values, login),
                  c.message)
            << c.name;
        EXPECT_EQ(values, c.values) << c.name;
        EXPECT_EQ(login, c.login) << c.name;
    }
}
