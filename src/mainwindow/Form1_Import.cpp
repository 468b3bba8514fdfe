// The main window as the importers see it: its focused control.
#include "mainwindow/Form1.h"

#include <QApplication>

MainWindowGrids::АктивныйЭлемент Form1::АктивныйЭлементОкна() const {
    АктивныйЭлемент a;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != this) return a;
    // The part of a control that holds the focus (the edit of a combo box)
    // stands for the control: the nearest one with an index or an in-cell editor's name.
    QWidget* control = focus;
    for (QWidget* v = focus; v && v != this; v = v->parentWidget()) {
        const QString n = v->objectName();
        if (v->property("Index").isValid() || n == QLatin1String("txtEdit") || n == QLatin1String("CmU2") ||
            n == QLatin1String("CmT") || n == QLatin1String("ICm1")) {
            control = v;
            break;
        }
    }
    a.read = true;
    a.имя = control->objectName();
    a.элементМассива = control->property("Index").isValid();
    a.номер = a.элементМассива ? ЭлементНомер(control) : -1;
    return a;
}
