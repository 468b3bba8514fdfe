#include "core/Placement.h"
#include "platform/Settings.h"
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

const QString Settings = QStringLiteral("Settings");

void forget(const QString& name) {
    for (const char* suffix : {"Left", "Top", "Width", "Height", "State"})
        settings::remove(Settings, name + QString::fromLatin1(suffix));
}

void store(const QString& name, const QString& left, const QString& top, const QString& width,
           const QString& height, const QString& state) {
    settings::save(Settings, name + "Left", left);
    settings::save(Settings, name + "Top", top);
    settings::save(Settings, name + "Width", width);
    settings::save(Settings, name + "Height", height);
    settings::save(Settings, name + "State", state);
}

// The primary work area in twips.
ПрямоугольникОбласти primaryTwips() {
    const QRect g = QGuiApplication::primaryScreen()->availableGeometry();
    ПрямоугольникОбласти r{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    return ПикселиВТвипы(r);
}

// Where a window goes that has no usable place: 10 % in, 80 % of the area.
QRect defaultPlace(const ПрямоугольникОбласти& a) {
    return {ТвипыВПиксели(a.left + 0.1 * (a.right - a.left)), ТвипыВПиксели(a.top + 0.1 * (a.bottom - a.top)),
            ТвипыВПиксели(0.8 * (a.right - a.left)), ТвипыВПиксели(0.8 * (a.bottom - a.top))};
}

QRect placeOf(const QWidget& w) {
    return QRect(w.pos(), w.size());
}

} // namespace

TEST(Placement, FirstStartOpensTenPercentInWithEightyPercentOfTheWorkArea) {
    forget("PlFirst");
    QWidget w;
    ВосстановитьПоложениеОкна(w, "PlFirst");
    EXPECT_EQ(placeOf(w), defaultPlace(primaryTwips()));
    EXPECT_EQ(w.windowState(), Qt::WindowNoState);
}

TEST(Placement, SurvivesARestart) {
    forget("PlRestart");
    {
        QWidget w;
        w.move(40, 30);
        w.resize(400, 300);
        СохранитьПоложениеОкна(w, "PlRestart", true);
    }
    // Stored as the program has always stored it: twips, state 0.
    EXPECT_EQ(settings::get(Settings, "PlRestartLeft"), "600");
    EXPECT_EQ(settings::get(Settings, "PlRestartTop"), "450");
    EXPECT_EQ(settings::get(Settings, "PlRestartWidth"), "6000");
    EXPECT_EQ(settings::get(Settings, "PlRestartHeight"), "4500");
    EXPECT_EQ(settings::get(Settings, "PlRestartState"), "0");
    QWidget again;
    ВосстановитьПоложениеОкна(again, "PlRestart");
    EXPECT_EQ(placeOf(again), QRect(40, 30, 400, 300));
    EXPECT_EQ(again.windowState(), Qt::WindowNoState);
}

TEST(Placement, MinimisedKeepsLastBoundsAndOpensNormalMaximisedOpensMaximised) {
    forget("PlState");
    QWidget w;
    w.move(50, 60);
    w.resize(300, 200);
    СохранитьПоложениеОкна(w, "PlState", true);
    w.move(5, 5);
    w.setWindowState(Qt::WindowMinimized);
    СохранитьПоложениеОкна(w, "PlState", true);
    EXPECT_EQ(settings::get(Settings, "PlStateState"), "1");
    EXPECT_EQ(settings::get(Settings, "PlStateLeft"), "750") << "a minimised window keeps its last bounds";

    QWidget back;
    ВосстановитьПоложениеОкна(back, "PlState");
    EXPECT_EQ(placeOf(back), QRect(50, 60, 300, 200));
    EXPECT_EQ(back.windowState(), Qt::WindowNoState);

    settings::save(Settings, "PlStateState", "2");
    QWidget maximised;
    ВосстановитьПоложениеОкна(maximised, "PlState");
    EXPECT_TRUE(maximised.windowState() & Qt::WindowMaximized);

    // Windows that always write the normal state.
    maximised.setWindowState(Qt::WindowMaximized);
    СохранитьПоложениеОкна(maximised, "PlState", false);
    EXPECT_EQ(settings::get(Settings, "PlStateState"), "0");
}

TEST(Placement, StaysInsideTheWorkArea) {
    const ПрямоугольникОбласти a = primaryTwips();
    const QRect fresh = defaultPlace(a);
    const int aw = a.right - a.left, ah = a.bottom - a.top;
    const int w = aw / 2, h = ah / 2;
    struct Case {
        int left, top, width, height;
        const char* state;
        int toLeft, toTop, toWidth, toHeight; // toWidth 0: placed anew
    };
    const Case cases[] = {
        // out by no more than the tolerance: kept as stored
        {a.left - 120, a.top, w, h, "0", a.left - 120, a.top, w, h},
        {a.left, a.top - 120, w, h, "0", a.left, a.top - 120, w, h},
        {a.right - w + 120, a.bottom - h + 120, w, h, "0", a.right - w + 120, a.bottom - h + 120, w, h},
        // out by more: moved in, the size kept
        {a.left - 150, a.top, w, h, "0", a.left, a.top, w, h},
        {a.right - w + 150, a.top, w, h, "0", a.right - w, a.top, w, h},
        {a.left, a.bottom - h + 150, w, h, "0", a.left, a.bottom - h, w, h},
        // larger than the area (a place stored on a taller screen): as large as fits
        {a.left, a.top, aw, ah + ah / 9, "0", a.left, a.top, aw, ah},
        {a.left + 300, a.top + 200, aw + 600, ah + 900, "0", a.left, a.top, aw, ah},
        // on no work area at all: a monitor no longer attached
        {a.right + 100000, a.bottom + 100000, w, h, "2", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << ", " << c.top << " " << c.width << "x" << c.height);
        store("PlArea", QString::number(c.left), QString::number(c.top), QString::number(c.width),
              QString::number(c.height), c.state);
        QWidget win;
        ВосстановитьПоложениеОкна(win, "PlArea");
        EXPECT_EQ(placeOf(win), c.toWidth ? QRect(ТвипыВПиксели(c.toLeft), ТвипыВПиксели(c.toTop),
                                                  ТвипыВПиксели(c.toWidth), ТвипыВПиксели(c.toHeight))
                                          : fresh);
        EXPECT_EQ(win.windowState(), Qt::WindowNoState);
    }
}

TEST(Placement, UnreadableValuesGiveTheFixedPlacement) {
    const QRect fixed(ТвипыВПиксели(1000), ТвипыВПиксели(1000), ТвипыВПиксели(10000), ТвипыВПиксели(7000));
    struct Case {
        const char *left, *width, *state;
    };
    const Case cases[] = {
        {"1500", "abc", "0"},                           // a width made of letters
        {"x1", "6000", "0"},    {"1500", "", "0"},      // a key that is there but empty
        {"1500", "6000", "7"},                          // a state the window refuses
        {"1500", "-10", "0"},   {"1e300", "6000", "0"}, // numbers no integer holds
        {"1500", "1e300", "0"}, {"1500", "6000", "1e300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.width << " " << c.state);
        store("PlBad", c.left, "1500", c.width, "4500", c.state);
        QWidget w;
        w.setWindowState(Qt::WindowMaximized);
        ВосстановитьПоложениеОкна(w, "PlBad");
        EXPECT_EQ(placeOf(w), fixed);
        EXPECT_EQ(w.windowState(), Qt::WindowNoState);
    }
    // A decimal comma is a number, not a fault.
    store("PlBad", "1500,0", "1500", "6000", "4500", "0");
    QWidget ok;
    ВосстановитьПоложениеОкна(ok, "PlBad");
    EXPECT_EQ(placeOf(ok), QRect(100, 100, 400, 300));
}

TEST(Placement, HelpersConvertAndCompareRectangles) {
    ПрямоугольникОбласти px{1, 2, 801, 602};
    const ПрямоугольникОбласти tw = ПикселиВТвипы(px);
    EXPECT_EQ(tw, (ПрямоугольникОбласти{15, 30, 12015, 9030}));
    EXPECT_EQ(px, tw) << "the argument keeps the converted values";

    const ПрямоугольникОбласти area{0, 0, 12000, 9000};
    struct Case {
        ПрямоугольникОбласти w;
        bool inside;
    };
    const Case cases[] = {
        {{0, 0, 12000, 9000}, true},     {{-120, -120, 12120, 9120}, true}, {{-121, 0, 100, 100}, false},
        {{0, 0, 12121, 100}, false},     {{0, 9121, 100, 9200}, false},     {{100, 100, 50, 50}, true},
        {{20000, 0, 21000, 100}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ОкноВОбласти(c.w, area), c.inside)
            << c.w.left << "," << c.w.top << "," << c.w.right << "," << c.w.bottom;

    QWidget w;
    const QRect g = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(РабочаяОбласть(w, true),
              (ПрямоугольникОбласти{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()}));
    EXPECT_EQ(РабочаяОбласть(w, false), РабочаяОбласть(w, true)) << "one monitor";
}

// The whole frame of a shown window is fitted into the work area: a window
// sized to the area by its client part sticks out by its title bar.
TEST(Placement, TheWholeFrameIsFittedIntoTheWorkArea) {
    const QRect area(0, 0, 1280, 690); // a 1280×720 screen less a 30-pixel panel
    struct Case {
        QRect frame;
        std::optional<QRect> fitted;
    };
    const Case cases[] = {
        // inside, or out by no more than the tolerance (8 pixels): left as it is
        {{100, 80, 800, 500}, std::nullopt},
        {{-8, 0, 1288, 690}, std::nullopt},
        // the client area as tall as the work area, the title bar above it
        {{0, 0, 1280, 720}, QRect(0, 0, 1280, 690)},
        {{200, 100, 1000, 690}, QRect(200, 0, 1000, 690)},
        // stored on a larger screen: as large as fits, moved in
        {{160, 100, 1290, 830}, QRect(0, 0, 1280, 690)},
        {{-300, 500, 600, 400}, QRect(0, 290, 600, 400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.x() << "," << c.frame.y() << " " << c.frame.width() << "x"
                                        << c.frame.height());
        EXPECT_EQ(РамкаВОбласти(c.frame, area), c.fitted);
    }
}
