#include "core/Placement.h"

#include "platform/Settings.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString Settings = QStringLiteral("Settings");
// How far a window may stick out of the work area and still keep its place.
constexpr int Tolerance = 120;

ПрямоугольникОбласти fromQRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// The screen that shows most of the rectangle, else the one closest to it.
QScreen* nearestScreen(const QRect& rect) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* best = nullptr;
    qint64 bestArea = 0;
    for (QScreen* s : screens) {
        const QRect common = s->geometry().intersected(rect);
        const qint64 area = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (area > bestArea) best = s, bestArea = area;
    }
    if (best) return best;
    qint64 bestDistance = -1;
    for (QScreen* s : screens) {
        const QRect g = s->geometry();
        const qint64 dx =
            std::max<qint64>({0, qint64(g.left()) - rect.right(), qint64(rect.left()) - g.right()});
        const qint64 dy =
            std::max<qint64>({0, qint64(g.top()) - rect.bottom(), qint64(rect.top()) - g.bottom()});
        const qint64 d = dx * dx + dy * dy;
        if (bestDistance < 0 || d < bestDistance) best = s, bestDistance = d;
    }
    return best ? best : QGuiApplication::primaryScreen();
}

// A stored number: the text of a number, "," taken as the point as well.
std::optional<double> number(const QString& text) {
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Beyond a billion twips no screen is meant, and the value would not fit the integers it becomes.
    if (!ok || !std::isfinite(v) || std::abs(v) > 1e9) return std::nullopt;
    return v;
}

struct Placement {
    double left, top, width, height;
};

// 10 % in from the top left corner of the area, 80 % of its size.
Placement inside(const ПрямоугольникОбласти& a) {
    return {a.left + 0.1 * (a.right - a.left), a.top + 0.1 * (a.bottom - a.top),
            0.8 * std::abs(a.right - a.left), 0.8 * std::abs(a.bottom - a.top)};
}

// The stored place brought inside the area: no larger than the area, moved
// in by as much as it stuck out.
Placement fitted(const Placement& p, const ПрямоугольникОбласти& a) {
    const double width = std::min<double>(p.width, a.right - a.left);
    const double height = std::min<double>(p.height, a.bottom - a.top);
    return {std::clamp<double>(p.left, a.left, a.right - width),
            std::clamp<double>(p.top, a.top, a.bottom - height), width, height};
}

void apply(QWidget& w, const Placement& p) {
    w.move(ТвипыВПиксели(p.left), ТвипыВПиксели(p.top));
    w.resize(ТвипыВПиксели(p.width), ТвипыВПиксели(p.height));
}

void setNormal(QWidget& w) {
    w.setWindowState(w.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}

// Returns false when a stored value cannot be used; the caller then falls back.
bool restore(QWidget& w, const QString& name) {
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return false;
    ПрямоугольникОбласти p = fromQRect(primary->availableGeometry());
    ПикселиВТвипы(p);
    const Placement defaults = inside(p);

    auto read = [&](const QString& suffix, double fallback) -> std::optional<double> {
        if (!settings::contains(Settings, name + suffix)) return fallback;
        return number(settings::get(Settings, name + suffix));
    };
    const auto left = read(QStringLiteral("Left"), defaults.left);
    const auto top = read(QStringLiteral("Top"), defaults.top);
    const auto width = read(QStringLiteral("Width"), defaults.width);
    const auto height = read(QStringLiteral("Height"), defaults.height);
    const auto state = read(QStringLiteral("State"), 0);
    if (!left || !top || !width || !height || !state) return false;
    if (*width < 0 || *height < 0) return false;
    const int s = int(std::lround(*state));
    if (s < 0 || s > 2) return false;

    const Placement stored{*left, *top, *width, *height};
    apply(w, stored);
    if (s == 2)
        w.setWindowState((w.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    else
        setNormal(w);

    const QRect pixels(ТвипыВПиксели(stored.left), ТвипыВПиксели(stored.top), ТвипыВПиксели(stored.width),
                       ТвипыВПиксели(stored.height));
    ПрямоугольникОбласти n = РабочаяОбластьУ(pixels);
    ПикселиВТвипы(n);
    const ПрямоугольникОбласти rect{int(std::lround(stored.left)), int(std::lround(stored.top)),
                                    int(std::lround(stored.left + stored.width)),
                                    int(std::lround(stored.top + stored.height))};
    if (ОкноВОбласти(rect, n)) return true;
    const bool overlaps =
        rect.left < n.right && n.left < rect.right && rect.top < n.bottom && n.top < rect.bottom;
    apply(w, overlaps ? fitted(stored, n) : inside(n));
    setNormal(w);
    return true;
}

// Watches a restored window until its frame is known (the window manager has
// framed it), then fits the frame into the work area once and goes away. A
// window without a frame (no window manager, the offscreen platform) is left
// as it is.
class FrameFitter : public QObject {
  public:
    explicit FrameFitter(QWidget& window) : QObject(&window), window_(window) {
        setObjectName(QStringLiteral("FrameFitter"));
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != &window_) return false;
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            break;
        default:
            return false;
        }
        if (!window_.isVisible() ||
            (window_.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
            return false;
        const QRect frame = window_.frameGeometry(), client = window_.geometry();
        if (frame == client) return false; // not framed yet
        window_.removeEventFilter(this);
        // Fitted after the event: the window manager's own placement has been taken.
        QPointer<QWidget> w(&window_);
        QMetaObject::invokeMethod(
            &window_,
            [w, frame, client] {
                if (!w) return;
                const QScreen* s = nearestScreen(frame);
                const std::optional<QRect> fit =
                    s ? РамкаВОбласти(frame, s->availableGeometry()) : std::nullopt;
                if (!fit) return;
                const int extraWidth = frame.width() - client.width();
                const int extraHeight = frame.height() - client.height();
                w->move(fit->topLeft());
                w->resize(std::max(1, fit->width() - extraWidth), std::max(1, fit->height() - extraHeight));
            },
            Qt::QueuedConnection);
        deleteLater();
        return false;
    }

  private:
    QWidget& window_;
};

void fitFrameWhenShown(QWidget& window) {
    // Without a window manager (the offscreen platform) no frame is drawn around the window.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    if (window.findChild<FrameFitter*>(QStringLiteral("FrameFitter"), Qt::FindDirectChildrenOnly)) return;
    new FrameFitter(window);
}

} // namespace

std::optional<QRect> РамкаВОбласти(const QRect& frame, const QRect& area) {
    ПрямоугольникОбласти f = fromQRect(frame), a = fromQRect(area);
    if (ОкноВОбласти(ПикселиВТвипы(f), ПикселиВТвипы(a))) return std::nullopt;
    // Fitted as a stored place is, in pixels (the area above is now in twips): whole numbers stay whole.
    const Placement p =
        fitted({double(frame.left()), double(frame.top()), double(frame.width()), double(frame.height())},
               fromQRect(area));
    return QRect(int(p.left), int(p.top), int(p.width), int(p.height));
}

ПрямоугольникОбласти РабочаяОбластьУ(const QRect& pixels) {
    QScreen* s = nearestScreen(pixels);
    return s ? fromQRect(s->availableGeometry()) : ПрямоугольникОбласти{};
}

ПрямоугольникОбласти РабочаяОбласть(const QWidget& window, bool primaryOnly) {
    QScreen* primary = QGuiApplication::primaryScreen();
    ПрямоугольникОбласти area = primary ? fromQRect(primary->availableGeometry()) : ПрямоугольникОбласти{};
    if (!primaryOnly && QGuiApplication::screens().size() > 1)
        area = РабочаяОбластьУ(QRect(window.pos(), window.size()));
    return area;
}

ПрямоугольникОбласти ПикселиВТвипы(ПрямоугольникОбласти& r) {
    auto twips = [](int px) { return int(std::lround(ПикселиВТвипыЧисло(px))); };
    r = {twips(r.left), twips(r.top), twips(r.right), twips(r.bottom)};
    return r;
}

bool ОкноВОбласти(const ПрямоугольникОбласти& w, const ПрямоугольникОбласти& a) {
    auto within = [](int v, int low, int high) { return low - Tolerance <= v && v <= high + Tolerance; };
    return within(w.left, a.left, a.right) && within(w.top, a.top, a.bottom) &&
           within(w.right, a.left, a.right) && within(w.bottom, a.top, a.bottom);
}

void ВосстановитьПоложениеОкна(QWidget& window, const QString& name) {
    fitFrameWhenShown(window);
    if (restore(window, name)) return;
    apply(window, {1000, 1000, 10000, 7000});
    setNormal(window);
}

void СохранитьПоложениеОкна(const QWidget& window, const QString& name, bool writeState) {
    auto twips = [](int px) { return QString::number(ПикселиВТвипыЧисло(px)); };
    const Qt::WindowStates st = window.windowState();
    if (!(st & Qt::WindowMinimized)) {
        settings::save(Settings, name + QStringLiteral("Left"), twips(window.x()));
        settings::save(Settings, name + QStringLiteral("Top"), twips(window.y()));
        settings::save(Settings, name + QStringLiteral("Width"), twips(window.width()));
        settings::save(Settings, name + QStringLiteral("Height"), twips(window.height()));
    }
    int state = 0;
    if (writeState) state = (st & Qt::WindowMinimized) ? 1 : (st & Qt::WindowMaximized) ? 2 : 0;
    settings::save(Settings, name + QStringLiteral("State"), QString::number(state));
}
