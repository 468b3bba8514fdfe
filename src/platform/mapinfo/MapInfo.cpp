/*
 * Implements the MapInfo layer for a platform where none runs: Подключиться yields nullptr, so the
 * default attach reports 429 with a message. Eval and Do forward to the late-bound Вызвать of
 * whatever application a test installs.
 */
#include "platform/mapinfo/MapInfo.h"

namespace mapinfo {

std::unique_ptr<Приложение> Подключиться() {
    return nullptr; // no MapInfo runs on this platform
}

// A static function returned by reference, so a fake that a test assigns is what every later call
// uses.
std::function<Присоединение()>& attach() {
    static std::function<Присоединение()> connect = [] {
        Присоединение a;
        a.приложение = Подключиться();
        if (!a.приложение) {
            a.ошибка = 429;
            a.описание = QStringLiteral("MapInfo не запущена.");
        }
        return a;
    };
    return connect;
}

std::optional<QString> Eval(Приложение& application, const QString& expression) {
    // Eval passes the Ответ's value through, and Do counts any value as success.
    return application.Вызвать(QStringLiteral("Eval"), {expression}).значение;
}

bool Do(Приложение& application, const QString& statement) {
    return bool(application.Вызвать(QStringLiteral("Do"), {statement}));
}

} // namespace mapinfo
