/*
 * Fits a toolbar's last item into the room the toolbar has, so it is not pushed behind the
 * overflow button. A helper object parented to the toolbar filters the toolbar's events. On each
 * resize, show or change of actions, it sets the frame's fixed width and resizes the box inside to
 * match.
 */
#include "mainwindow/ToolbarFileBox.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QToolBar>
#include <QWidget>

#include <algorithm>

namespace {

class ПолеВПанели : public QObject {
  public:
    ПолеВПанели(QToolBar& bar, QWidget& frame, QWidget& box, int leastBoxWidth)
        : QObject(&bar), bar_(bar), frame_(&frame), box_(&box), full_(frame.width()),
          rightMargin_(frame.width() - box.geometry().right() - 1),
          least_(std::min(full_, box.x() + leastBoxWidth + rightMargin_)) {
        bar.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // A toolbar being destroyed is no toolbar any more by then.
        if (watched != &bar_ || !qobject_cast<QToolBar*>(watched)) return false;
        switch (e->type()) {
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::ActionAdded:
        case QEvent::ActionChanged:
        case QEvent::ActionRemoved:
            уместить();
            break;
        default:
            break;
        }
        return false;
    }

  private:
    void уместить() {
        if (!frame_ || !box_ || bar_.orientation() != Qt::Horizontal) return;
        // What the toolbar needs besides the frame, laid out afresh.
        if (QLayout* layout = bar_.layout()) layout->invalidate();
        // Laid out afresh, the size hint minus the frame's current width is what the other items
        // need.
        const int others = bar_.sizeHint().width() - frame_->width();
        const int width = std::clamp(bar_.width() - others, least_, full_);
        if (width == frame_->width()) return;
        frame_->setFixedWidth(width);
        box_->resize(width - box_->x() - rightMargin_, box_->height());
    }

    QToolBar& bar_;
    // The toolbar takes its items away before its children as it goes.
    QPointer<QWidget> frame_, box_;
    const int full_, rightMargin_, least_;
};

} // namespace

void УмещатьПолеВПанели(QToolBar& bar, QWidget& frame, QWidget& box, int leastBoxWidth) {
    new ПолеВПанели(bar, frame, box, leastBoxWidth);
}
