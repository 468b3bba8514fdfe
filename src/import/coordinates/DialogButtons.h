#pragma once
// The "OK" (default button, answers Enter) and "Отмена" buttons of the import
// parameter windows, and their usual place: the window's controls on the left,
// the two buttons at the top of a column on the right.
#include <functional>

class QDialog;
class QLayout;
class QPushButton;

struct КнопкиДиалога {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

КнопкиДиалога СоздатьКнопкиOKОтмена(QDialog* dialog, std::function<void()> ok, std::function<void()> cancel);

// The window keeps the size of what it holds.
void РасположитьСКнопкамиСправа(QDialog* dialog, QLayout* left, const КнопкиДиалога& buttons);
