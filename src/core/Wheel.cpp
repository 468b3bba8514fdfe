/*
 * Keeps the shared wheel direction from whole-notch plain turns and decides, from a control name
 * and a grid row, what a wheel step moves.
 */
#include "core/Wheel.h"

#include <QStringList>

void ОбновитьНаправлениеКолеса(int angleDelta, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    constexpr Qt::KeyboardModifiers held =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if ((modifiers & held) || buttons != Qt::NoButton) return;
    switch (angleDelta) {
    case -120:
    case -240:
    case -360:
        НаправлениеКолеса = -1;
        break;
    case 120:
    case 240:
    case 360:
        НаправлениеКолеса = 1;
        break;
    default:
        break;
    }
}

WheelTarget wheelTargetFor(const QString& name) {
    static const QStringList inCellEditors = {QStringLiteral("CmU2"), QStringLiteral("ICm1"),
                                              QStringLiteral("txtEdit"), QStringLiteral("CmT")};
    // Checked before the Cm prefix, so the in-cell editors CmU2 and CmT move the row rather than
    // keep the wheel.
    if (name.startsWith(QLatin1String("FG")) || inCellEditors.contains(name)) return WheelTarget::GridRow;
    if (name.startsWith(QLatin1String("Cm"))) return WheelTarget::Nothing;
    return WheelTarget::Page;
}

int rowAfterWheelStep(int row, int rows, bool towardsUser) {
    // For rows 5 the row stays between 1 and 4: row 4 towards the user stays 4, and row 1 away
    // from the user stays 1.
    if (rows <= 2) return row;
    if (towardsUser) return row < rows - 1 ? row + 1 : row;
    return row > 1 ? row - 1 : row;
}
