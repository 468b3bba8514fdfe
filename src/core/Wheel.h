#pragma once
// The mouse wheel as the main window, the sub-record editor and the drawing
// viewer read it: one direction shared by all three, set only by plain notch
// turns, and the rules that pick what a wheel step moves.
#include <QString>
#include <Qt>

// -1 after the last plain notch turned towards the user, 1 after one turned
// away, 0 before any; finer turns and turns with a key or button held keep it.
inline short НаправлениеКолеса = 0;

// Takes the direction from a plain turn of one, two or three whole notches
// (±120, ±240, ±360 with no modifier key and no mouse button held); any other
// turn leaves it as it was.
void ОбновитьНаправлениеКолеса(int angleDelta, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
// Only -1 means towards the user; 0 and 1 both scroll away.
inline bool wheelTowardsUser() {
    return НаправлениеКолеса == -1;
}

// What a wheel step does for the control that has the focus, by its name:
// grids and their in-cell editors move the current row, combo boxes and side
// buttons keep the wheel to themselves, everything else scrolls the page.
enum class WheelTarget { GridRow, Page, Nothing };
WheelTarget wheelTargetFor(const QString& activeControlName);

// The row a wheel step makes current in a grid of `rows` rows (the header
// row 0 included): one down towards the user, one up away from the user, never
// onto the header and never past the last row; a grid with fewer than two data
// rows does not move.
int rowAfterWheelStep(int row, int rows, bool towardsUser);
