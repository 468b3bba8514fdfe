#include "platform/StatusBarEx.h"

#include <QLabel>

StatusBarEx::StatusBarEx(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(true);
}

int StatusBarEx::AddPanel(const QString& text, int stretch, int minimumWidth) {
    auto* label = new QLabel(text, this);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(minimumWidth);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // A status names files and plans: "<b>" in a name is letters, not markup.
    label->setTextFormat(Qt::PlainText);
    // A long message must not widen the window: a stretching panel cuts it.
    if (stretch > 0) label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addWidget(label, stretch);
    panels_.push_back(label);
    return PanelsCount();
}

QLabel* StatusBarEx::Panels(int index) const {
    return index >= 1 && index <= PanelsCount() ? panels_[size_t(index - 1)] : nullptr;
}

QString StatusBarEx::PanelText(int index) const {
    const QLabel* l = Panels(index);
    return l ? l->text() : QString();
}

void StatusBarEx::setPanelText(int index, const QString& text) {
    if (QLabel* l = Panels(index)) l->setText(text);
}

QString StatusBarEx::PanelToolTipText(int index) const {
    const QLabel* l = Panels(index);
    return l ? l->toolTip() : QString();
}

void StatusBarEx::setPanelToolTipText(int index, const QString& text) {
    if (QLabel* l = Panels(index)) l->setToolTip(text);
}
