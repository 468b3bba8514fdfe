#pragma once
// The toolbar of a window: buttons addressed by key (plain, check, drop-down
// with a menu of keyed items, separators), each with a tooltip and a picture.
// Clicks arrive as ButtonClick(button key) and ButtonMenuClick(button key,
// item key, item position from 1).
#include <QIcon>
#include <QToolBar>
#include <memory>
#include <vector>

class QMenu;
class QToolButton;
class ToolBarEx;

// One item of a button's drop-down menu. An item whose text is "-" is drawn as
// a separator line and cannot be chosen.
class ToolBarButtonMenu {
  public:
    QString Key() const { return key_; }
    QString Text() const { return text_; }
    void setText(const QString& text);
    bool Visible() const;
    void setVisible(bool visible);
    bool Enabled() const;
    void setEnabled(bool enabled);
    QAction* action() const { return action_; }

  private:
    friend class ToolBarButton;
    QString key_, text_;
    QAction* action_ = nullptr;
};

class ToolBarButton {
  public:
    // The kinds of button, numbered as in the original control.
    enum Style { Default = 0, Check = 1, Separator = 3, DropDown = 5 };

    QString Key() const { return key_; }
    Style ButtonStyle() const { return style_; }
    void setButtonStyle(Style style);
    QString Caption() const;
    void setCaption(const QString& caption);
    QString ToolTipText() const { return toolTip_; }
    void setToolTipText(const QString& text);
    QIcon Image() const;
    void setImage(const QIcon& image);
    bool Visible() const;
    void setVisible(bool visible);
    bool Enabled() const;
    void setEnabled(bool enabled);
    // Check buttons: 1 pressed, 0 released. Setting it raises no click.
    int Value() const;
    void setValue(int value);

    // Place of the button in the toolbar, in twips.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;

    // The drop-down menu; items are numbered from 1. Adding at a position past
    // the end + 1, or with a key the menu has already, fails (nullptr). An
    // index of 0 appends.
    int ButtonMenusCount() const { return int(items_.size()); }
    ToolBarButtonMenu* ButtonMenus(int index) const;
    ToolBarButtonMenu* ButtonMenus(const QString& key) const;
    ToolBarButtonMenu* AddButtonMenu(const QString& key, const QString& text, int index = 0);
    void RemoveButtonMenu(int index);
    QMenu* menu() const { return menu_; }
    QAction* action() const { return action_; }

  private:
    friend class ToolBarEx;
    QToolButton* toolButton() const;
    int positionOf(const ToolBarButtonMenu* item) const;

    ToolBarEx* bar_ = nullptr;
    QString key_;
    QString toolTip_;
    Style style_ = Default;
    QAction* action_ = nullptr;
    QMenu* menu_ = nullptr;
    std::vector<std::unique_ptr<ToolBarButtonMenu>> items_;
};

class ToolBarEx : public QToolBar {
    Q_OBJECT
  public:
    explicit ToolBarEx(QWidget* parent = nullptr);
    ~ToolBarEx() override;

    // Appends a button; fails (nullptr) when the key is taken. Separators need
    // no key.
    ToolBarButton* AddButton(const QString& key, ToolBarButton::Style style = ToolBarButton::Default,
                             const QString& toolTip = QString(), const QIcon& image = QIcon(),
                             const QString& caption = QString());
    ToolBarButton* AddSeparatorButton() { return AddButton(QString(), ToolBarButton::Separator); }
    int ButtonsCount() const { return int(buttons_.size()); }
    // By position from 1, or by key (exact); nullptr when there is none.
    ToolBarButton* Buttons(int index) const;
    ToolBarButton* Buttons(const QString& key) const;

  Q_SIGNALS:
    // A check button has already changed its Value when this arrives.
    void ButtonClick(const QString& buttonKey);
    void ButtonMenuClick(const QString& buttonKey, const QString& itemKey, int itemIndex);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    friend class ToolBarButton;
    std::vector<std::unique_ptr<ToolBarButton>> buttons_;
};
