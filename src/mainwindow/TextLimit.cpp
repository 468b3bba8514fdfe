#include "mainwindow/TextLimit.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace {
// The events by which the user puts text in: keys (typing, Ctrl+V), input
// methods, a drop and the middle-button paste.
bool userInput(QEvent::Type t) {
    switch (t) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::MouseButtonRelease:
        return true;
    default:
        return false;
    }
}
} // namespace

ПределТекста::ПределТекста(QLineEdit* edit) : QValidator(edit), previous_(edit->text()) {
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { previous_ = t; });
    edit->installEventFilter(this);
    // An editable list passes its keys to its box directly, past the box's filters.
    if (auto* combo = qobject_cast<QComboBox*>(edit->parentWidget()); combo && combo->lineEdit() == edit)
        combo->installEventFilter(this);
}

QValidator::State ПределТекста::validate(QString& input, int& pos) const {
    if (!typing_ || input.size() <= limit || input.size() <= previous_.size()) return Acceptable;
    if (previous_.size() >= limit) return Invalid;
    input.truncate(limit);
    pos = std::min(pos, limit);
    return Acceptable;
}

// The user's input is marked while its event is delivered; the mark is taken
// off once the event loop turns, so the texts the program puts in later are
// never held to the limit.
void ПределТекста::markTyping() {
    if (typing_) return;
    typing_ = true;
    QTimer::singleShot(0, this, [this] { typing_ = false; });
}

bool ПределТекста::eventFilter(QObject* watched, QEvent* event) {
    if (userInput(event->type())) {
        markTyping();
    } else if (event->type() == QEvent::ChildAdded) {
        // The box's context menu: its Paste runs right after the menu hides.
        if (auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child()))
            connect(menu, &QMenu::aboutToHide, this, &ПределТекста::markTyping, Qt::UniqueConnection);
    }
    return QValidator::eventFilter(watched, event);
}

ПределТекста* пределТекста(const QLineEdit* edit) {
    return edit ? dynamic_cast<ПределТекста*>(const_cast<QValidator*>(edit->validator())) : nullptr;
}

ПределТекста* установитьПредел(QLineEdit* edit) {
    if (!edit) return nullptr;
    if (ПределТекста* p = пределТекста(edit)) return p;
    auto* p = new ПределТекста(edit);
    p->limit = std::min(edit->maxLength(), БезПредела);
    edit->setValidator(p);
    edit->setMaxLength(std::numeric_limits<int>::max() / 2);
    return p;
}

ПределТекста* установитьПредел(QComboBox* list) {
    return list ? установитьПредел(list->lineEdit()) : nullptr;
}

int ПределДлины(int length) {
    return length > 0 ? length : БезПредела;
}

int ПределВвода(const QLineEdit* edit) {
    const ПределТекста* p = пределТекста(edit);
    return p ? p->limit : БезПредела;
}
