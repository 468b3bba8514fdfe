/*
 * A filter on the whole application watches each widget as it is shown; when the popup window of a
 * combo box's own view appears, it widens it to ШиринаСпискаПоСтрокам, narrows it to the screen's
 * work area less ПолеСпискаНаЭкране on each side (eliding items in the middle then), and moves it
 * back inside that area.
 */
#include "platform/ComboPopup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

namespace {

class PopupWidth : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* popup = static_cast<QWidget*>(watched);
        auto* combo = qobject_cast<QComboBox*>(popup->parentWidget());
        // Any other widget shown passes untouched.
        if (!combo || !popup->isWindow() || !combo->view() || combo->view()->window() != popup) return false;
        const int needed = ШиринаСпискаПоСтрокам(*combo);
        QRect r = popup->geometry();
        // A list already wider than its items is never narrowed.
        r.setWidth(std::max(r.width(), needed));
        if (const QScreen* screen = combo->screen()) {
            const QRect area =
                screen->availableGeometry().adjusted(ПолеСпискаНаЭкране, 0, -ПолеСпискаНаЭкране, 0);
            if (r.width() > area.width()) {
                r.setWidth(area.width());
                combo->view()->setTextElideMode(Qt::ElideMiddle);
            }
            if (r.right() > area.right()) r.moveRight(area.right());
            if (r.left() < area.left()) r.moveLeft(area.left());
        }
        if (r != popup->geometry()) popup->setGeometry(r);
        // False lets the show event go on to the popup.
        return false;
    }
};

} // namespace

int ШиринаСпискаПоСтрокам(const QComboBox& combo) {
    QAbstractItemView* view = combo.view();
    if (!view) return combo.width();
    // Widest item plus frame and 2 pixels on each side: an item of 300 with a frame of 1 gives
    // 306.
    int width = view->sizeHintForColumn(combo.modelColumn()) + 2 * (view->frameWidth() + 2);
    // The list shows at most maxVisibleItems rows, so more items add a scroll bar's width.
    if (combo.count() > combo.maxVisibleItems())
        width += combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view->verticalScrollBar());
    return std::max(width, combo.width());
}

void СпискиПоШиринеСтрок(QApplication& app) {
    static PopupWidth* filter = nullptr;
    // Repeated calls install nothing more; the filter belongs to the application.
    if (filter) return;
    filter = new PopupWidth(&app);
    app.installEventFilter(filter);
}
