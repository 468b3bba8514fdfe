#pragma once
// Commands this program does not carry out (filling print documents, XML
// export, signing, ZIP archives, sending to the portal) say so and change
// nothing: in the status line of their window every time, and the first time
// in a run also in a message box, so that a user sees it at any window size.
#include <QString>
#include <functional>

// Shows text in the status line through status; the first time a text is
// given in a run it is also shown in a message box.
void СообщитьНедоступно(const QString& text, const std::function<void(const QString&)>& status);
// The status text of a command of the main window or the sub-record editor
// that this program does not carry out.
QString КомандаНедоступнаТекст(const QString& what);
// Forgets which texts were shown in a box (tests start each case afresh).
void ЗабытьПоказанноеНедоступно();
