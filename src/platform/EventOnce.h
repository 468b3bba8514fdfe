#pragma once
// A key or wheel event that goes up the parent chain reaches a window's event
// filter once per widget; the window handles it only the first time.
#include <QInputEvent>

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
