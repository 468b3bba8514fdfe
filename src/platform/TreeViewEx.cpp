/*
 * Keeps a single-column QTreeWidget's items findable by string key through the nodes_ hash, which
 * Add, AddNodes, Remove and Clear keep in step with the items the widget owns. Key, tag and image
 * index are stored as custom data roles on column 0, so the static accessors work on any item
 * without needing the tree. Images are looked up in images_ by position from 1, and 0 or a number
 * past the list means no icon. Item clicks and keyboard moves of the current item become
 * NodeClick, mouse presses and moves are re-emitted before the base handling, and the viewport's
 * tool-tip event shows the widget's own tool tip.
 */
#include "platform/TreeViewEx.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace {
// Custom data roles on column 0 for a node's key, tag and image index; starting at UserRole + 1
// keeps them apart from Qt's own roles.
enum Role { KeyRole = Qt::UserRole + 1, TagRole, ImageRole };
}

TreeViewEx::TreeViewEx(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    header()->hide();
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true);
    setExpandsOnDoubleClick(true);
    // Only clicks on an item raise NodeClick; a null item is dropped.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (item) Q_EMIT NodeClick(item);
    });
}

void TreeViewEx::setImageList(std::vector<QIcon> images) {
    images_ = std::move(images);
}

QTreeWidgetItem* TreeViewEx::Add(const QString& parentKey, const QString& key, const QString& text,
                                 int image) {
    // A taken key is refused rather than replaced, so each key in nodes_ maps to exactly one item.
    if (key.isEmpty() || nodes_.contains(key)) return nullptr;
    QTreeWidgetItem* parent = nullptr;
    if (!parentKey.isEmpty()) {
        parent = Node(parentKey);
        if (!parent) return nullptr;
    }
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, KeyRole, key);
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    // The image index is stored even when it is out of range; the icon is then empty.
    setImage(item, image);
    nodes_.insert(key, item);
    return item;
}

int TreeViewEx::AddNodes(const QString& parentKey, const std::vector<NodeSpec>& nodes) {
    QTreeWidgetItem* parent = nullptr;
    if (!parentKey.isEmpty()) {
        parent = Node(parentKey);
        if (!parent) return 0;
    }
    // Items are fully built before the tree receives them all in one addChildren or
    // addTopLevelItems call.
    QList<QTreeWidgetItem*> made;
    made.reserve(qsizetype(nodes.size()));
    QFont bold = font();
    bold.setBold(true);
    for (const NodeSpec& n : nodes) {
        // nodes_ is updated inside the loop, so a key repeated within one batch is taken only the
        // first time: keys a, b, a add two nodes and return 2.
        if (n.key.isEmpty() || nodes_.contains(n.key)) continue;
        auto* item = new QTreeWidgetItem(QStringList{n.text});
        item->setData(0, KeyRole, n.key);
        if (!n.tag.isEmpty()) item->setData(0, TagRole, n.tag);
        item->setData(0, ImageRole, n.image);
        // Image 1 shows images_[0]; 0 or a number past the list leaves no icon, while ImageRole
        // still keeps the number.
        if (n.image >= 1 && n.image <= int(images_.size())) item->setIcon(0, images_[size_t(n.image - 1)]);
        if (n.bold) item->setFont(0, bold);
        nodes_.insert(n.key, item);
        made.push_back(item);
    }
    if (parent)
        parent->addChildren(made);
    else
        addTopLevelItems(made);
    return int(made.size());
}

QTreeWidgetItem* TreeViewEx::Node(const QString& key) const {
    return nodes_.value(key, nullptr);
}

void TreeViewEx::Remove(const QString& key) {
    QTreeWidgetItem* node = Node(key);
    if (!node) return;
    // The node's key and all its descendants' keys leave nodes_ before the delete, because
    // deleting a QTreeWidgetItem also deletes its children and the hash would otherwise keep
    // pointers to them.
    std::vector<QTreeWidgetItem*> stack{node};
    while (!stack.empty()) {
        QTreeWidgetItem* n = stack.back();
        stack.pop_back();
        nodes_.remove(Key(n));
        for (int i = 0; i < n->childCount(); ++i)
            stack.push_back(n->child(i));
    }
    delete node;
}

void TreeViewEx::Clear() {
    // clear() deletes every item, so nodes_ must be emptied with it.
    clear();
    nodes_.clear();
}

QString TreeViewEx::Key(const QTreeWidgetItem* node) {
    return node ? node->data(0, KeyRole).toString() : QString();
}

QString TreeViewEx::Tag(const QTreeWidgetItem* node) {
    return node ? node->data(0, TagRole).toString() : QString();
}

void TreeViewEx::setTag(QTreeWidgetItem* node, const QString& tag) {
    if (node) node->setData(0, TagRole, tag);
}

bool TreeViewEx::Bold(const QTreeWidgetItem* node) {
    // A null node reads as not bold.
    return node && node->font(0).bold();
}

void TreeViewEx::setBold(QTreeWidgetItem* node, bool bold) {
    if (!node) return;
    QFont f = node->font(0);
    f.setBold(bold);
    node->setFont(0, f);
}

int TreeViewEx::Image(const QTreeWidgetItem* node) {
    return node ? node->data(0, ImageRole).toInt() : 0;
}

void TreeViewEx::setImage(QTreeWidgetItem* node, int image) {
    if (!node) return;
    node->setData(0, ImageRole, image);
    // Uses the same 1-based lookup as AddNodes, so image 0 clears the icon.
    node->setIcon(0, image >= 1 && image <= int(images_.size()) ? images_[size_t(image - 1)] : QIcon());
}

QTreeWidgetItem* TreeViewEx::HitTest(const QPoint& pixel) const {
    return itemAt(pixel);
}

QTreeWidgetItem* TreeViewEx::SelectedItem() const {
    const QList<QTreeWidgetItem*> chosen = selectedItems();
    return chosen.isEmpty() ? nullptr : chosen.first();
}

void TreeViewEx::Select(QTreeWidgetItem* node) {
    if (!node) return;
    // setCurrentItem does not emit itemClicked, so no NodeClick is raised here.
    setCurrentItem(node);
    node->setSelected(true);
    scrollToItem(node);
}

std::vector<QTreeWidgetItem*> TreeViewEx::AllNodes() const {
    std::vector<QTreeWidgetItem*> all;
    // QTreeWidgetItemIterator takes a non-const tree, hence the const_cast. It visits parents
    // before their children, including items in collapsed branches.
    for (QTreeWidgetItemIterator it(const_cast<TreeViewEx*>(this)); *it; ++it)
        all.push_back(*it);
    return all;
}

void TreeViewEx::mousePressEvent(QMouseEvent* e) {
    // Emitted before the base class handles the press, so listeners see it before the press
    // changes the selection or the current item.
    Q_EMIT MouseDown(e->button(), e->position().toPoint());
    QTreeWidget::mousePressEvent(e);
}

void TreeViewEx::mouseMoveEvent(QMouseEvent* e) {
    Q_EMIT MouseMove(e->buttons(), e->position().toPoint());
    QTreeWidget::mouseMoveEvent(e);
}

void TreeViewEx::keyPressEvent(QKeyEvent* e) {
    QTreeWidgetItem* before = currentItem();
    QTreeWidget::keyPressEvent(e);
    // The current item is compared before and after the base handling, so keys that leave it
    // unchanged or clear it raise nothing.
    if (QTreeWidgetItem* now = currentItem(); now && now != before) Q_EMIT NodeClick(now);
}

bool TreeViewEx::viewportEvent(QEvent* e) {
    // The tree's own tool tip, which its owner keeps for the node under the mouse.
    if (e->type() == QEvent::ToolTip) {
        // Returning true for every ToolTip event keeps the base class from showing item tool tips;
        // an empty widget tool tip hides any that is shown.
        const auto* help = static_cast<QHelpEvent*>(e);
        if (toolTip().isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), toolTip(), viewport());
        return true;
    }
    return QTreeWidget::viewportEvent(e);
}
