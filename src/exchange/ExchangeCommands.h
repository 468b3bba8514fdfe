#pragma once
// The main window's exchange panel and key: what it holds of the open document
// goes to the plain commands of SendStatus.h, and their results to its controls.
class Form1;

void ОткрытьОбмен(Form1& form);
void КомандаОбмена(Form1& form, int mode);
// The status line and counter of the exchange panel, with its sending buttons
// disabled: sending and refreshing are not part of the program yet.
void ОбновитьСтатусОтправки(Form1& form);
