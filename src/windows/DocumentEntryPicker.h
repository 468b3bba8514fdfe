#pragma once
// The document-entry picker: lists the plan's document entries that copying
// has collected (ДокументыПлана) and lets the user choose one. It answers
// through РезультатДиалога (-1 OK, left as it was on Cancel) and
// ПараметрДиалога (the chosen entry's index). Until the picker window comes
// its opener is a stand-in that says so in the status bar and answers Cancel;
// the opener is replaceable so that a test can act as the window would.
#include <functional>

class QWidget;

std::function<void(QWidget* owner)>& окноВыбораДокумента();

// Shows the picker modally over the owner (nullptr: the main window).
void показатьВыборДокумента(QWidget* owner);
