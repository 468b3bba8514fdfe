// The main window as the coordinate-table tools reach it: its tabs.
#include "mainwindow/Form1.h"

#include "platform/TabStrip.h"

int Form1::ЧислоВкладок() const {
    return TS1 ? TS1->Count() : 0;
}
QString Form1::ТегВкладки(int index) const {
    return TS1 ? TS1->Tag(index) : QString();
}
QString Form1::ЗаголовокВкладки(int index) const {
    return TS1 ? TS1->Caption(index) : QString();
}
int Form1::ВыбраннаяВкладка() const {
    return TS1 ? TS1->SelectedItem() : 0;
}
