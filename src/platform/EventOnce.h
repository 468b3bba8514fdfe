#pragma once
// A key or wheel event that goes up the parent chain reaches a window's event
// filter once per widget; the window handles it only the first time.
#include <QInputEvent>
#include <QTimer>
#include <utility>

class ОдинРазНаСобытие {
  public:
    // True the first time this event is seen. The event is marked then: its
    // later deliveries up the parent chain carry the mark, while a new event
    // carries none, even one built at the same address with the same time (a
    // test tool builds every key press on its stack with time 0). The mark is
    // the top bit of the event's time, which no clock reaches.
    static bool первый(QInputEvent* e) {
        if (e->timestamp() & Метка) return false;
        e->setTimestamp(e->timestamp() | Метка);
        return true;
    }

  private:
    static constexpr quint64 Метка = quint64(1) << 63;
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
