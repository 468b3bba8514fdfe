#pragma once
// A key or wheel event that goes up the parent chain reaches a window's event
// filter once per widget; the window handles it only the first time.
#include <QInputEvent>
#include <QTimer>
#include <utility>

class ОдинРазНаСобытие {
  public:
    // True the first time this event (by address and timestamp) is seen.
    bool первый(const QInputEvent* e) {
        if (last_ == e && time_ == e->timestamp()) return false;
        last_ = e;
        time_ = e->timestamp();
        return true;
    }

  private:
    const QEvent* last_ = nullptr;
    ulong time_ = 0;
};

// A question about one key press that two handlers see (the window's key
// preview, then the control's own key handling): the one that asked marks it,
// the other takes the mark instead of asking again. The mark lasts until the
// event loop turns, so it never leaks into the next key press.
class ВопросНажатия {
  public:
    void сбросить() { asked_ = false; }
    void отметить(QObject* context) {
        asked_ = true;
        QTimer::singleShot(0, context, [this] { asked_ = false; });
    }
    // True when the question of this key press was asked; clears the mark.
    bool взять() { return std::exchange(asked_, false); }

  private:
    bool asked_ = false;
};
