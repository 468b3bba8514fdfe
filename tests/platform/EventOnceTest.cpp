// A window's preview of keys and wheel turns sees one event once for every
// widget the event goes up through; it must act on each event once, and on
// every new event, however the event was built.
#include "platform/EventOnce.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

namespace {

// Watches the application as the windows do and counts, per kind of event,
// the deliveries it sees and the events it acts on.
class Preview : public QObject {
  public:
    explicit Preview(QWidget& window) : window_(window) { qApp->installEventFilter(this); }
    ~Preview() override { qApp->removeEventFilter(this); }
    int keys = 0, keyDeliveries = 0, wheels = 0, wheelDeliveries = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->window() != &window_) return false;
        if (e->type() == QEvent::KeyPress) {
            ++keyDeliveries;
            if (ОдинРазНаСобытие::первый(static_cast<QInputEvent*>(e))) ++keys;
        } else if (e->type() == QEvent::Wheel) {
            ++wheelDeliveries;
            if (ОдинРазНаСобытие::первый(static_cast<QInputEvent*>(e))) ++wheels;
        }
        return false;
    }

  private:
    QWidget& window_;
};

// A window with a box inside a panel: a plain widget takes neither keys nor
// wheel turns, so each goes up from the box through the panel to the window.
struct Nest {
    QWidget window;
    QWidget* panel = new QWidget(&window);
    QWidget* box = new QWidget(panel);
    Nest() {
        window.resize(200, 100);
        panel->setGeometry(0, 0, 200, 100);
        box->setGeometry(10, 10, 50, 20);
        box->setFocusPolicy(Qt::StrongFocus);
        window.show();
        window.activateWindow();
        box->setFocus();
    }
};

TEST(EventOnce, EveryKeyPressIsPreviewedOnceWhateverItsTime) {
    const struct {
        const char* how;
        void (*press)(Nest&);
    } cases[] = {
        // The test tool builds each press on its stack with time 0: one address, one time.
        {"widget", [](Nest& n) { QTest::keyClick(n.box, Qt::Key_Escape); }},
        // The window system's presses carry their own times.
        {"window", [](Nest& n) { QTest::keyClick(n.window.windowHandle(), Qt::Key_Escape); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Nest nest;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&nest.window));
        ASSERT_EQ(QApplication::focusWidget(), nest.box);
        Preview preview(nest.window);
        for (int n = 1; n <= 3; ++n) {
            c.press(nest);
            EXPECT_EQ(preview.keys, n);
        }
        EXPECT_EQ(preview.keyDeliveries, 9) << "each press goes up through three widgets";
    }
}

TEST(EventOnce, EveryWheelTurnIsPreviewedOnce) {
    Nest nest;
    Preview preview(nest.window);
    for (int n = 1; n <= 3; ++n) {
        // Built on the stack like the window system's turns, which alone go up the parent chain.
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&e);
        qApp->notify(nest.box, &e);
        EXPECT_EQ(preview.wheels, n);
    }
    EXPECT_EQ(preview.wheelDeliveries, 9) << "each turn goes up through three widgets";
}

} // namespace
