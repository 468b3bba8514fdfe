#include "platform/StatusBarEx.h"

#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>

namespace {

// A panel of the bar. A text wider than the panel ends in "…" where it is
// cut, and the panel's tooltip (unless one of its own is set) gives the whole
// of it: a long note names its place at the end.
class ПанельСтатуса : public QLabel {
  public:
    using QLabel::QLabel;

    // True when the text is wider than the room the panel gives it.
    bool обрезан() const {
        const QString t = text();
        if (t.isEmpty() || t.contains(u'\n')) return false;
        return fontMetrics().horizontalAdvance(t) > полеТекста().width();
    }

  protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::ToolTip || !toolTip().isEmpty()) return QLabel::event(e);
        if (обрезан()) {
            // As rich text the tooltip wraps its lines instead of running off the screen.
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(),
                               Qt::convertFromPlainText(text(), Qt::WhiteSpaceNormal), this, rect());
        } else {
            QToolTip::hideText();
            e->ignore();
        }
        return true;
    }

    void paintEvent(QPaintEvent* e) override {
        if (!обрезан()) {
            QLabel::paintEvent(e);
            return;
        }
        QPainter p(this);
        drawFrame(&p);
        const QRect area = полеТекста();
        style()->drawItemText(&p, area, int(alignment()), palette(), isEnabled(),
                              fontMetrics().elidedText(text(), Qt::ElideRight, area.width()),
                              foregroundRole());
    }

  private:
    // Where QLabel puts a left-aligned text: inside the frame and the margin,
    // after the indent (half an "x" for a framed label that sets none).
    QRect полеТекста() const {
        QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        const int indent = this->indent() >= 0
                               ? this->indent()
                               : (frameWidth() > 0 ? fontMetrics().horizontalAdvance(u'x') / 2 : 0);
        r.setLeft(r.left() + indent);
        return r;
    }
};

} // namespace

StatusBarEx::StatusBarEx(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(true);
}

int StatusBarEx::AddPanel(const QString& text, int stretch, int minimumWidth) {
    auto* label = new ПанельСтатуса(text, this);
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
