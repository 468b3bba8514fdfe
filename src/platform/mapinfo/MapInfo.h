#pragma once
// The layer behind which the program talks to a running MapInfo. No such
// program exists on this platform: the real layer reports that it is not
// running, and every command then gives its own "not open" message. Tests
// put a fake application in its place.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace mapinfo {

// The answer of one call: the value as text, or why there is none.
struct Ответ {
    std::optional<QString> значение;
    QString ошибка;
    explicit operator bool() const { return значение.has_value(); }
};

class Приложение {
  public:
    virtual ~Приложение() = default;
    // Calls a method of the application by name with its arguments (late bound).
    virtual Ответ Вызвать(const QString& method, const QStringList& arguments) = 0;
};

// The running application; nullptr when none is running (always, here).
std::unique_ptr<Приложение> Подключиться();

// Attaching to the running instance ("MapInfo.Application"), never starting one:
// ошибка 0 with the application, 429 when none runs, another number otherwise.
struct Присоединение {
    int ошибка = 0;
    QString описание;
    std::unique_ptr<Приложение> приложение;
};
// The attach in use: the real one answers 429; tests put a fake here.
std::function<Присоединение()>& attach();

// A MapBasic expression's value as text (Eval), or nothing when the call failed.
std::optional<QString> Eval(Приложение& application, const QString& expression);
// Runs a MapBasic statement (Do); false when it failed.
bool Do(Приложение& application, const QString& statement);

} // namespace mapinfo
