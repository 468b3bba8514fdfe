#include "platform/TabStrip.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOption>
#include <QStylePainter>
#include <QToolButton>
#include <utility>

TabStrip::TabStrip(QWidget* parent) : QTabBar(parent) {
    setExpanding(false);
    setUsesScrollButtons(true);
    setDrawBase(true);
    // A change that did not pass through select() (the scroll arrows of some
    // styles) is still reported, if without BeforeClick.
    connect(this, &QTabBar::currentChanged, this, [this] {
        if (!quiet_) Q_EMIT Click();
    });
}

int TabStrip::Add(const QString& caption, const QString& tag, const QString& toolTip, int index) {
    const bool wasQuiet = std::exchange(quiet_, true);
    const int position = index >= 1 && index <= count() ? insertTab(index - 1, caption) : addTab(caption);
    setTabData(position, tag);
    setTabToolTip(position, toolTip);
    quiet_ = wasQuiet;
    return position + 1;
}

void TabStrip::Remove(int index) {
    if (index < 1 || index > count()) return;
    const bool wasQuiet = std::exchange(quiet_, true);
    removeTab(index - 1);
    quiet_ = wasQuiet;
}

void TabStrip::Clear() {
    const bool wasQuiet = std::exchange(quiet_, true);
    while (count() > 0)
        removeTab(count() - 1);
    quiet_ = wasQuiet;
}

QString TabStrip::Caption(int index) const {
    return index >= 1 && index <= count() ? tabText(index - 1) : QString();
}

void TabStrip::setCaption(int index, const QString& caption) {
    if (index >= 1 && index <= count()) setTabText(index - 1, caption);
}

QString TabStrip::Tag(int index) const {
    return index >= 1 && index <= count() ? tabData(index - 1).toString() : QString();
}

void TabStrip::setTag(int index, const QString& tag) {
    if (index >= 1 && index <= count()) setTabData(index - 1, tag);
}

QString TabStrip::ToolTipText(int index) const {
    return index >= 1 && index <= count() ? tabToolTip(index - 1) : QString();
}

void TabStrip::setToolTipText(int index, const QString& text) {
    if (index >= 1 && index <= count()) setTabToolTip(index - 1, text);
}

bool TabStrip::setSelectedItem(int index) {
    if (index < 1 || index > count()) return false;
    return select(index - 1);
}

bool TabStrip::select(int position) {
    bool cancel = false;
    Q_EMIT BeforeClick(cancel);
    if (cancel || position >= count()) return false;
    const bool wasQuiet = std::exchange(quiet_, true);
    setCurrentIndex(position);
    quiet_ = wasQuiet;
    Q_EMIT Click();
    return true;
}

void TabStrip::mousePressEvent(QMouseEvent* e) {
    const int position = tabAt(e->position().toPoint());
    if (e->button() != Qt::LeftButton || position < 0) return;
    // Pressing the tab that is selected already changes nothing.
    if (position != currentIndex()) select(position);
}

void TabStrip::keyPressEvent(QKeyEvent* e) {
    int step = 0;
    if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Up) step = -1;
    if (e->key() == Qt::Key_Right || e->key() == Qt::Key_Down) step = 1;
    const int position = currentIndex() + step;
    if (step == 0 || position < 0 || position >= count()) {
        e->ignore();
        return;
    }
    select(position);
}

void TabStrip::wheelEvent(QWheelEvent* e) {
    e->ignore(); // the wheel scrolls the page under the strip, not its tabs
}

// The strip's client area under the tabs is framed, as the page of the
// window lies over it.
void TabStrip::paintEvent(QPaintEvent* e) {
    if (count() > 0) {
        const int top = tabRect(0).height() - 1;
        if (height() - top > 2) {
            QStylePainter p(this);
            QStyleOptionFrame frame;
            frame.initFrom(this);
            frame.rect = QRect(0, top, width(), height() - top);
            frame.frameShape = QFrame::StyledPanel;
            frame.lineWidth = 1;
            p.drawPrimitive(QStyle::PE_Frame, frame);
        }
    }
    QTabBar::paintEvent(e);
}

// The strip reaches down under the page laid over it, and the style would make
// its scroll arrows as high as the whole strip, hidden under the page; they are
// kept in the row of the tabs, where they can be seen and clicked.
void TabStrip::tabLayoutChange() {
    QTabBar::tabLayoutChange();
    if (count() == 0) return;
    const int rowHeight = tabRect(0).height();
    for (QToolButton* arrow : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (arrow->height() > rowHeight) arrow->setGeometry(arrow->x(), 0, arrow->width(), rowHeight);
}
