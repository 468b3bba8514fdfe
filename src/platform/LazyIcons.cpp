/*
 * Puts off building pictures of the style until one is first drawn or measured. LazyEngine keeps a
 * shared factory, calls it on first use and caches what it returns. The proxy style gives such
 * icons only for the toolbar overflow buttons and passes every other request to its base style.
 * The label looks its picture up on its first paint.
 */
#include "platform/LazyIcons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <memory>

namespace {

class LazyEngine : public QIconEngine {
  public:
    // The factory is held by a shared pointer so that a clone points to the same factory.
    explicit LazyEngine(std::shared_ptr<std::function<QIcon()>> make) : make_(std::move(make)) {}
    void paint(QPainter* p, const QRect& r, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(p, r, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        // Qt asks in device pixels, so the size is divided back by the scale: 32×32 at scale 2
        // asks the icon for 16×16 at scale 2.
        return icon().pixmap(QSize(qRound(size.width() / scale), qRound(size.height() / scale)), scale, mode,
                             state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    // Asked when a button is laid out: a picture of the style is there to be drawn.
    bool isNull() override { return false; }
    // Copies the cache and its flag, so a clone made after first use never calls the factory
    // again, while one made before calls it for itself.
    QIconEngine* clone() const override {
        auto* copy = new LazyEngine(make_);
        copy->icon_ = icon_;
        copy->made_ = made_;
        return copy;
    }
    QString key() const override { return QStringLiteral("zvt-lazy"); }

  private:
    // The factory runs once; even a null icon it returns is kept and reused.
    const QIcon& icon() {
        if (!made_) {
            made_ = true;
            icon_ = (*make_)();
        }
        return icon_;
    }
    std::shared_ptr<std::function<QIcon()>> make_;
    QIcon icon_;
    bool made_ = false;
};

} // namespace

QIcon отложеннаяКартинка(std::function<QIcon()> make) {
    return QIcon(new LazyEngine(std::make_shared<std::function<QIcon()>>(std::move(make))));
}

QIcon СтильОтложенныхКартинок::standardIcon(StandardPixmap picture, const QStyleOption* option,
                                            const QWidget* widget) const {
    if (picture != SP_ToolBarHorizontalExtensionButton && picture != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(picture, option, widget);
    // The direction is taken now, because the option and widget may be gone by the first draw; the
    // option wins, then the widget, then the application.
    const Qt::LayoutDirection direction = option   ? option->direction
                                          : widget ? widget->layoutDirection()
                                                   : QGuiApplication::layoutDirection();
    // QPointer turns a base style deleted before the first draw into an empty icon rather than a
    // dangling call.
    return отложеннаяКартинка([base = QPointer<QStyle>(baseStyle()), picture, direction] {
        if (!base) return QIcon();
        QStyleOption o;
        o.direction = direction;
        return base->standardIcon(picture, &o);
    });
}

void отложитьКартинкиСтиля() {
    // Only a widget application has a style to replace.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    // Wrapping again would stack proxies.
    if (dynamic_cast<СтильОтложенныхКартинок*>(QApplication::style())) return;
    // A fresh base of the same name is made because the proxy takes ownership of its base; an
    // unknown name leaves the style unchanged.
    if (QStyle* base = QStyleFactory::create(QApplication::style()->name()))
        QApplication::setStyle(new СтильОтложенныхКартинок(base));
}

КартинкаСтиля::КартинкаСтиля(QStyle::StandardPixmap picture, int size, QWidget* parent)
    : QLabel(parent), picture_(picture), size_(size) {}

void КартинкаСтиля::paintEvent(QPaintEvent* e) {
    if (!set_) {
        set_ = true;
        // Looked up once; a later change of style does not refresh the picture.
        setPixmap(style()->standardIcon(picture_).pixmap(size_, size_));
    }
    QLabel::paintEvent(e);
}
