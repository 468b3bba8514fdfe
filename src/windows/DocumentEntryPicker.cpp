/*
 * Keeps one replaceable opener for the document picker; showing calls it, or, with none set, asks
 * the main window to report the command as not ready.
 */
#include "windows/DocumentEntryPicker.h"

#include "mainwindow/Form1.h"

std::function<void(QWidget* owner)>& окноВыбораДокумента() {
    static std::function<void(QWidget*)> opener;
    return opener;
}

void показатьВыборДокумента(QWidget* owner) {
    if (окноВыбораДокумента()) return окноВыбораДокумента()(owner);
    if (Form1* main = Form1::instance()) main->КомандаНеГотова(QStringLiteral("Выбор документа из списка"));
}
