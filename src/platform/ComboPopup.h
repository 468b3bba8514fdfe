#pragma once
// Drop-down lists as wide as their longest item: a list narrower than its
// combo box would cut the items in the middle of a word. A list never grows
// wider than the screen's work area less a margin on each side
// (ПолеСпискаНаЭкране); items longer than that are elided in the middle.
class QApplication;
class QComboBox;

// Widens every drop-down list of the application when it opens; called once at start.
void СпискиПоШиринеСтрок(QApplication& app);
// The width the open list of the combo box needs to show every item whole.
int ШиринаСпискаПоСтрокам(const QComboBox& combo);
// The margin, in pixels, an open list keeps from each side of the work area.
constexpr int ПолеСпискаНаЭкране = 20;
