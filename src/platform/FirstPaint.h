#pragma once
// Work to do once a window has been painted for the first time. A window's
// paint event comes before its children's, so the work runs after the whole
// paint: `delayMs` later, on a later turn of events, and only while `context`
// lives (nothing happens for a window that is never painted).
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

namespace first_paint {

class Watch final : public QObject {
  public:
    Watch(QWidget& window, QObject* context, int delayMs, std::function<void()> work)
        : QObject(&window), context_(context), delayMs_(delayMs), work_(std::move(work)) {
        window.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(delayMs_, context_, std::move(work_));
            deleteLater();
        }
        return false;
    }

  private:
    QObject* context_;
    int delayMs_;
    std::function<void()> work_;
};

} // namespace first_paint

inline void послеПервойПокраски(QWidget& window, QObject* context, int delayMs, std::function<void()> work) {
    new first_paint::Watch(window, context, delayMs, std::move(work));
}
