#pragma once
// The tab strip over a page: tabs numbered from 1 with a caption, a Tag text
// and a tooltip. A change of the selected tab, by the user or by code, raises
// BeforeClick while the old tab is still selected (a handler may cancel it)
// and then Click; adding, removing and clearing tabs raise nothing.
#include <QTabBar>

class TabStrip : public QTabBar {
    Q_OBJECT
  public:
    explicit TabStrip(QWidget* parent = nullptr);

    int Count() const { return count(); }
    // Adds a tab at position index (from 1; 0 or past the end appends) and
    // gives its number.
    int Add(const QString& caption, const QString& tag = QString(), const QString& toolTip = QString(),
            int index = 0);
    void Remove(int index);
    void Clear();

    // Properties of tab index (from 1); outside 1 … Count they read empty and
    // are not written.
    QString Caption(int index) const;
    void setCaption(int index, const QString& caption);
    QString Tag(int index) const;
    void setTag(int index, const QString& tag);
    QString ToolTipText(int index) const;
    void setToolTipText(int index, const QString& text);

    // The selected tab, from 1; 0 when there is none.
    int SelectedItem() const { return currentIndex() + 1; }
    // Selects a tab by code with BeforeClick and Click, also when it is the
    // selected one already (the page is then shown again). False when the
    // number is outside the tabs or a handler cancelled.
    bool setSelectedItem(int index);

  Q_SIGNALS:
    void BeforeClick(bool& cancel);
    void Click();

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void tabLayoutChange() override;

  private:
    bool select(int position); // from 0
    bool quiet_ = false;       // true while the strip itself changes its tabs
};
