#pragma once
// The text of a field control of the sub-record editor, as the calculation and
// the settings sheets read and write it. Line breaks are CR LF in the text.
#include "mainwindow/ControlFamily.h"

#include <QString>

class QWidget;

// A text box, a list, a date; a check box gives "1" or "0"; any other control "".
QString ТекстПоляРедактора(const ЭлементПоля& field);
// Puts the text into a text box or a list; other controls do not take it.
void ЗадатьТекстПоляРедактора(QWidget* control, const QString& text);
// The state of a check box: 0 clear, 1 set, 2 grey; 0 for any other control.
int СостояниеГалочки(const QWidget* control);
