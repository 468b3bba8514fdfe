#pragma once
// A tree of nodes addressed by key, each with a text, a Tag, a picture from
// the tree's image list (positions from 1), bold and expanded states. Clicks
// on a node, and moves of the current node by the keyboard, arrive as
// NodeClick; the mouse over the tree as MouseDown and MouseMove in pixels of
// the viewport; the tree's own tool tip is what the mouse shows.
#include <QHash>
#include <QIcon>
#include <QTreeWidget>
#include <vector>

class TreeViewEx : public QTreeWidget {
    Q_OBJECT
  public:
    explicit TreeViewEx(QWidget* parent = nullptr);

    // The pictures the nodes show, by position from 1.
    void setImageList(std::vector<QIcon> images);

    // Adds a node as the last child of the node parentKey (a top-level node
    // for an empty parentKey). Fails (nullptr) when the key is empty or taken
    // or the parent does not exist.
    QTreeWidgetItem* Add(const QString& parentKey, const QString& key, const QString& text, int image = 0);
    // Many nodes at once as the last children of parentKey, each made whole
    // before the tree takes it (much faster than Add for thousands of nodes).
    // Nodes whose keys are empty or taken are passed over. The number added.
    struct NodeSpec {
        QString key, text, tag;
        int image = 0;
        bool bold = false;
    };
    int AddNodes(const QString& parentKey, const std::vector<NodeSpec>& nodes);
    QTreeWidgetItem* Node(const QString& key) const; // nullptr when there is none
    int NodesCount() const { return int(nodes_.size()); }
    // Removes the node with its descendants.
    void Remove(const QString& key);
    void Clear();

    static QString Key(const QTreeWidgetItem* node);
    static QString Tag(const QTreeWidgetItem* node);
    static void setTag(QTreeWidgetItem* node, const QString& tag);
    static bool Bold(const QTreeWidgetItem* node);
    static void setBold(QTreeWidgetItem* node, bool bold);
    static int Image(const QTreeWidgetItem* node);
    void setImage(QTreeWidgetItem* node, int image);

    // The node at a point of the viewport; nullptr over an empty area.
    QTreeWidgetItem* HitTest(const QPoint& pixel) const;
    QTreeWidgetItem* SelectedItem() const;
    // Makes the node current and selected, raising no NodeClick.
    void Select(QTreeWidgetItem* node);
    // Every node, in tree order (no recursion).
    std::vector<QTreeWidgetItem*> AllNodes() const;

  Q_SIGNALS:
    void NodeClick(QTreeWidgetItem* node);
    void MouseDown(Qt::MouseButton button, const QPoint& pixel);
    void MouseMove(Qt::MouseButtons buttons, const QPoint& pixel);

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool viewportEvent(QEvent* e) override;

  private:
    std::vector<QIcon> images_;
    QHash<QString, QTreeWidgetItem*> nodes_;
};
