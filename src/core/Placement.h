#pragma once
// Every resizable window comes back where it was closed: its place, size and
// state are kept in twips in the settings store (section "Settings", keys the
// window's name + "Left", "Top", "Width", "Height", "State"), and a window that
// would come back off the visible screen is put inside a monitor's work area.
#include <QRect>
#include <QString>

#include <optional>

class QWidget;

// A rectangle as the settings and the work areas give it: right and bottom
// are the first column and row past the rectangle.
struct ПрямоугольникОбласти {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ПрямоугольникОбласти&) const = default;
};

// The work area, in pixels, of the primary monitor, or (primaryOnly false) of
// the monitor nearest to the window.
ПрямоугольникОбласти РабочаяОбласть(const QWidget& window, bool primaryOnly);
// The work area of the monitor nearest to a rectangle in pixels.
ПрямоугольникОбласти РабочаяОбластьУ(const QRect& pixels);
// Pixels to twips; the converted rectangle is also left in the argument.
ПрямоугольникОбласти ПикселиВТвипы(ПрямоугольникОбласти& rect);
// True when the window rectangle lies inside the area widened by 120 twips on every side.
bool ОкноВОбласти(const ПрямоугольникОбласти& window, const ПрямоугольникОбласти& area);

// The whole frame of a window (title bar and borders included), in pixels,
// moved and shrunk just enough to lie inside the work area; nullopt when it
// lies inside already, within the same tolerance as ОкноВОбласти.
std::optional<QRect> РамкаВОбласти(const QRect& frame, const QRect& area);

// Called by a window's load handler: gives the window its stored place, size
// and state (a minimised window comes back normal); the first time, and for a
// place off every work area, 10 % in from the corner of the work area with 80 %
// of its size; a place that sticks out of the work area is moved and shrunk
// just enough to fit it; an unreadable stored value gives 1000, 1000, 10000 × 7000 twips.
// Once the window manager has put its frame around the shown window, a frame
// that sticks out of the work area is fitted into it (РамкаВОбласти), so the
// title bar does not push the status bar off a small screen.
void ВосстановитьПоложениеОкна(QWidget& window, const QString& name);
// Called by a window's unload handler: writes the place and size unless the
// window is minimised, then the state; writeState false writes the state 0.
void СохранитьПоложениеОкна(const QWidget& window, const QString& name, bool writeState);
