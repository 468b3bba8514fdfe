/*
 * Builds the toolbar's buttons and their drop-down items on top of QActions. Each ToolBarButton
 * wraps one action added to the bar and, unless it is a separator, a QMenu whose actions are its
 * ToolBarButtonMenu items. The bar owns its buttons and each button owns its items through
 * unique_ptr, in the order they were added. A button's items_ are kept in the same order as its
 * menu's actions, so the position reported on a click matches the menu. Clicks reach the outside
 * as the bar's signals carrying keys, and geometry is read from the widget Qt made for the action.
 */
#include "platform/ToolBarEx.h"

#include "platform/Twips.h"

#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QToolButton>

namespace {
// Converts with ПикселиВТвипыЧисло and rounds to the nearest whole twip.
int twips(int pixels) {
    return qRound(ПикселиВТвипыЧисло(pixels));
}
const QString SeparatorText = QStringLiteral("-");
} // namespace

void ToolBarButtonMenu::setText(const QString& text) {
    text_ = text;
    // a separator keeps no text: a styled menu would draw it beside the line
    const bool separator = text == SeparatorText;
    // An empty text together with setSeparator makes the action draw as a line that cannot be
    // chosen, while Text() still gives back "-".
    action_->setText(separator ? QString() : text);
    action_->setSeparator(separator);
}

bool ToolBarButtonMenu::Visible() const {
    return action_->isVisible();
}
void ToolBarButtonMenu::setVisible(bool visible) {
    action_->setVisible(visible);
}
bool ToolBarButtonMenu::Enabled() const {
    return action_->isEnabled();
}
void ToolBarButtonMenu::setEnabled(bool enabled) {
    action_->setEnabled(enabled);
}

QToolButton* ToolBarButton::toolButton() const {
    return qobject_cast<QToolButton*>(bar_->widgetForAction(action_));
}

void ToolBarButton::setButtonStyle(Style style) {
    // A separator comes from addSeparator and has no menu, so it never becomes another kind, and
    // no button becomes a separator.
    if (style_ == Separator || style == Separator) return; // a separator stays what it was made
    style_ = style;
    action_->setCheckable(style == Check);
    // The menu and popup mode are set only when the bar has a tool button for the action; without
    // one, only the checkable state changes.
    if (QToolButton* tb = toolButton()) {
        tb->setMenu(style == DropDown ? menu_ : nullptr);
        // With MenuButtonPopup the arrow opens the menu while the button itself still triggers the
        // action.
        tb->setPopupMode(style == DropDown ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    }
}

QString ToolBarButton::Caption() const {
    return action_->text();
}
void ToolBarButton::setCaption(const QString& caption) {
    action_->setText(caption);
}
void ToolBarButton::setToolTipText(const QString& text) {
    toolTip_ = text;
    action_->setToolTip(text);
}

QIcon ToolBarButton::Image() const {
    return action_->icon();
}
void ToolBarButton::setImage(const QIcon& image) {
    action_->setIcon(image);
}
bool ToolBarButton::Visible() const {
    return action_->isVisible();
}
void ToolBarButton::setVisible(bool visible) {
    action_->setVisible(visible);
}
bool ToolBarButton::Enabled() const {
    return action_->isEnabled();
}
void ToolBarButton::setEnabled(bool enabled) {
    action_->setEnabled(enabled);
}
int ToolBarButton::Value() const {
    // A button that is not Check is not checkable, so it reads 0 and setValue leaves it as it is.
    return action_->isChecked() ? 1 : 0;
}
void ToolBarButton::setValue(int value) {
    action_->setChecked(value != 0);
}

int ToolBarButton::Left() const {
    // Reads 0 when the bar has no widget for the action.
    const QWidget* w = bar_->widgetForAction(action_);
    return w ? twips(w->x()) : 0;
}

int ToolBarButton::Top() const {
    const QWidget* w = bar_->widgetForAction(action_);
    return w ? twips(w->y()) : 0;
}

int ToolBarButton::Width() const {
    const QWidget* w = bar_->widgetForAction(action_);
    return w ? twips(w->width()) : 0;
}

int ToolBarButton::Height() const {
    const QWidget* w = bar_->widgetForAction(action_);
    return w ? twips(w->height()) : 0;
}

ToolBarButtonMenu* ToolBarButton::ButtonMenus(int index) const {
    return index >= 1 && index <= ButtonMenusCount() ? items_[size_t(index - 1)].get() : nullptr;
}

ToolBarButtonMenu* ToolBarButton::ButtonMenus(const QString& key) const {
    // An empty key is never found, so any number of items without a key may be added.
    if (key.isEmpty()) return nullptr;
    for (const auto& item : items_)
        if (item->key_ == key) return item.get();
    return nullptr;
}

// Looked up at click time, because insertions and removals shift positions after the item was
// added; an item no longer in the list gives 0.
int ToolBarButton::positionOf(const ToolBarButtonMenu* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return int(i) + 1;
    return 0;
}

ToolBarButtonMenu* ToolBarButton::AddButtonMenu(const QString& key, const QString& text, int index) {
    const int n = ButtonMenusCount();
    // Example: with 3 items, 0 becomes 4 and appends, 2 puts the new item before the current
    // second one, and 5 fails. A separator has no menu_, so it also fails.
    if (index == 0) index = n + 1;
    if (index < 1 || index > n + 1 || ButtonMenus(key) || !menu_) return nullptr;
    auto item = std::make_unique<ToolBarButtonMenu>();
    ToolBarButtonMenu* raw = item.get();
    raw->key_ = key;
    raw->action_ = new QAction(menu_);
    raw->setText(text);
    // The new action goes before the action of the item now at that position; nullptr appends it.
    menu_->insertAction(index <= n ? items_[size_t(index - 1)]->action_ : nullptr, raw->action_);
    // The button key and the item's position are read when the click happens, not when the item is
    // added.
    QObject::connect(raw->action_, &QAction::triggered, bar_,
                     [this, raw] { Q_EMIT bar_->ButtonMenuClick(key_, raw->key_, positionOf(raw)); });
    items_.insert(items_.begin() + (index - 1), std::move(item));
    return raw;
}

void ToolBarButton::RemoveButtonMenu(int index) {
    if (index < 1 || index > ButtonMenusCount()) return;
    // Deleting the action takes it out of the menu and ends its connection; erasing the entry then
    // destroys the item.
    delete items_[size_t(index - 1)]->action_;
    items_.erase(items_.begin() + (index - 1));
}

ToolBarEx::ToolBarEx(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
}

ToolBarEx::~ToolBarEx() = default;

void ToolBarEx::paintEvent(QPaintEvent* event) {
    const auto* window = qobject_cast<const QMainWindow*>(parentWidget());
    if (!window || window->toolBarArea(this) != Qt::TopToolBarArea || isMovable()) {
        QToolBar::paintEvent(event);
        return;
    }
    // The bar of a window's top edge: the style's background, and the light
    // and dark edge lines drawn here as rectangles. The style draws them as
    // lines, which the raster engine cuts into runs of a few pixels and hands
    // to the thread pool a few hundred at a time: each line of the window's
    // width costs several thread wake-ups, the bar's whole paint many times
    // over, and the bar is painted in every start.
    QPainter p(this);
    QStyleOptionToolBar option;
    initStyleOption(&option);
    // The area is cleared so that the style draws the background without its own edge lines; the
    // fills below stand in for them.
    option.toolBarArea = Qt::NoToolBarArea;
    style()->drawControl(QStyle::CE_ToolBar, &option, &p, this);
    const QColor light(255, 255, 255, 90), dark(0, 0, 0, 60);
    const QRect r = rect();
    // For a bar 30 pixels high, rows 0 and 29 get the light line and row 28 the dark one.
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), light);
    p.fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 1), dark);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), light);
}

ToolBarButton* ToolBarEx::AddButton(const QString& key, ToolBarButton::Style style, const QString& toolTip,
                                    const QIcon& image, const QString& caption) {
    // Buttons("") finds nothing, so buttons without a key, such as separators, are never refused.
    if (Buttons(key)) return nullptr;
    auto button = std::make_unique<ToolBarButton>();
    ToolBarButton* b = button.get();
    b->bar_ = this;
    b->key_ = key;
    if (style == ToolBarButton::Separator) {
        b->style_ = ToolBarButton::Separator;
        b->action_ = addSeparator();
    } else {
        b->action_ = addAction(image, caption);
        // A menu is made for every non-separator button, so items can be added whatever its style;
        // it is attached to the button only for DropDown.
        b->menu_ = new QMenu(this);
        b->setToolTipText(toolTip);
        // This runs after menu_ exists, so a DropDown button gets its menu attached.
        b->setButtonStyle(style);
        connect(b->action_, &QAction::triggered, this, [this, key] { Q_EMIT ButtonClick(key); });
    }
    buttons_.push_back(std::move(button));
    return b;
}

ToolBarButton* ToolBarEx::Buttons(int index) const {
    return index >= 1 && index <= ButtonsCount() ? buttons_[size_t(index - 1)].get() : nullptr;
}

ToolBarButton* ToolBarEx::Buttons(const QString& key) const {
    if (key.isEmpty()) return nullptr;
    for (const auto& b : buttons_)
        if (b->key_ == key) return b.get();
    return nullptr;
}
