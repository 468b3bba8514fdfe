/*
 * Locks field controls without disabling them. Text boxes use their read-only flag, and an
 * editable list sets the same flag on its text. Lists and check boxes carry a "Locked" property,
 * and an event filter drops mouse, wheel and value-changing keys while that property is true.
 * Заблокирован reads the same state back.
 */
#include "platform/LockedControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
constexpr const char* kLocked = "Locked";

// Swallows what would change a locked list or check box; focus and Tab pass.
class ЗамокСобытий : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(watched);
        // The filter stays installed after an unlock and lets every event pass once the property
        // is false.
        if (!w || !w->property(kLocked).toBool()) return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(e)->key();
            // Tab, Backtab, Return, Enter and Escape reach the control, so focus still moves and
            // dialog keys are not lost; space, arrows and letters, which change the value, are
            // dropped.
            return key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Return &&
                   key != Qt::Key_Enter && key != Qt::Key_Escape;
        }
        default:
            return false;
        }
    }
};

void поставитьФильтр(QWidget* w) {
    // The mark keeps repeated calls from stacking filters; the filter is the widget's child and
    // goes with it.
    if (w->property("LockFilter").toBool()) return;
    w->setProperty("LockFilter", true);
    w->installEventFilter(new ЗамокСобытий(w));
}
} // namespace

void УстановитьЗамок(QWidget* control, bool locked) {
    if (!control) return;
    control->setProperty(kLocked, locked);
    if (auto* le = qobject_cast<QLineEdit*>(control)) {
        le->setReadOnly(locked);
    } else if (auto* te = qobject_cast<QPlainTextEdit*>(control)) {
        te->setReadOnly(locked);
    } else if (auto* cb = qobject_cast<QComboBox*>(control)) {
        if (QLineEdit* edit = cb->lineEdit()) edit->setReadOnly(locked);
        поставитьФильтр(cb);
    } else if (qobject_cast<QCheckBox*>(control)) {
        поставитьФильтр(control);
    }
}

bool Заблокирован(const QWidget* control) {
    if (!control) return false;
    // Text boxes answer from their read-only flag, so one made read-only by other code also counts
    // as locked.
    if (auto* le = qobject_cast<const QLineEdit*>(control)) return le->isReadOnly();
    if (auto* te = qobject_cast<const QPlainTextEdit*>(control)) return te->isReadOnly();
    return control->property(kLocked).toBool();
}
