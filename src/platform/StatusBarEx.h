#pragma once
// The status bar of a window: panels numbered from 1, each a text with an
// optional tooltip. The first panel of the main window carries the one-line
// status message of the commands.
#include <QStatusBar>
#include <vector>

class QLabel;

class StatusBarEx : public QStatusBar {
    Q_OBJECT
  public:
    explicit StatusBarEx(QWidget* parent = nullptr);

    // Appends a panel and gives its number. A stretch above 0 lets the panel
    // take the free width; otherwise it is as wide as its text, at least
    // minimumWidth pixels. A text the panel cannot hold ends in "…", and the
    // panel's tooltip, when it has none of its own, shows the whole text.
    int AddPanel(const QString& text = QString(), int stretch = 0, int minimumWidth = 0);
    int PanelsCount() const { return int(panels_.size()); }
    // Out of 1 … PanelsCount a panel reads empty and is not written.
    QString PanelText(int index) const;
    void setPanelText(int index, const QString& text);
    QString PanelToolTipText(int index) const;
    void setPanelToolTipText(int index, const QString& text);
    QLabel* Panels(int index) const; // nullptr outside 1 … PanelsCount

  private:
    std::vector<QLabel*> panels_;
};
