#pragma once
// Pictures of the style looked up when first drawn. The first picture a
// process reads from the style looks for an icon theme and for the image
// readers installed; at start nothing shown needs either: the toolbar's
// overflow button stays hidden until the window is too narrow for its
// buttons, and a window's information picture is drawn after the main window.
#include <QIcon>
#include <QLabel>
#include <QProxyStyle>
#include <QStyle>
#include <functional>

// An icon whose pictures come from `make`, called when one is first needed.
QIcon отложеннаяКартинка(std::function<QIcon()> make);

// The application's style as it was, with the overflow buttons of toolbars
// pictured when first drawn.
class СтильОтложенныхКартинок : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
// Puts the style above in the application's place, once (before the first window).
void отложитьКартинкиСтиля();

// A label showing a picture of the style, looked up for its first paint.
class КартинкаСтиля : public QLabel {
  public:
    КартинкаСтиля(QStyle::StandardPixmap picture, int size, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QStyle::StandardPixmap picture_;
    int size_;
    bool set_ = false;
};
