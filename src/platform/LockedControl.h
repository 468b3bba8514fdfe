#pragma once
// The Locked state of a field control: it shows its value and keeps its
// enabled look, but the user cannot change it (typing, choosing an item,
// ticking). The program still sets its value. Works on single- and
// multi-line text boxes, editable and plain lists, and check boxes.
class QWidget;

void УстановитьЗамок(QWidget* control, bool locked);
bool Заблокирован(const QWidget* control);
