// The main window's services that only the importers of registry files use.
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "platform/TabStrip.h"

void Form1::ВыбратьВкладкуБезПоказа(int index) {
    if (!TS1 || index < 1 || index > TS1->Count()) return;
    const bool before = ДобавлениеРазделаБезПоказа;
    ДобавлениеРазделаБезПоказа = true;
    TS1->setSelectedItem(index);
    ДобавлениеРазделаБезПоказа = before;
}

void Form1::ВыбратьВкладку(int index) {
    if (!TS1 || index < 1 || index > TS1->Count()) return;
    TS1->setSelectedItem(index);
}
