#include "drawing/ScaleOpener.h"

#include "mainwindow/Form1.h"

// Stand-in until the drawing viewer measures templates: it says so and changes nothing.
void РасчетМасштаба(Form1& form, int) {
    form.КомандаНеГотова(QStringLiteral("Расчет масштаба"));
}
