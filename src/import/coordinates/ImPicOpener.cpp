/*
 * Keeps the raster-choice opener in a function-local static; when it is empty, a status-bar notice
 * answers false.
 */
#include "import/coordinates/ImPicOpener.h"

#include "core/DialogState.h"
#include "mainwindow/Form1.h"

std::function<bool(Form1&)>& окноВыбораРастра() {
    static std::function<bool(Form1&)> window;
    return window;
}

bool ПоказатьВыборРастра(Form1& form, bool* standIn) {
    if (standIn) *standIn = !окноВыбораРастра();
    // Reset before either path is taken.
    РезультатДиалога = 0;
    if (окноВыбораРастра()) return окноВыбораРастра()(form);
    form.КомандаНеГотова(QStringLiteral("Копирование растра"));
    return false;
}
