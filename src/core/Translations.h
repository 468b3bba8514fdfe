#pragma once
// Qt's own texts (the buttons and captions of the standard file, folder,
// colour and font dialogs, the context menus of text boxes) in Russian, like
// the rest of the program.
class QCoreApplication;

// Installs Qt's Russian translation from Qt's translations folder; false when
// it is not there (the dialogs then speak English, nothing else changes).
bool ЗагрузитьПереводыQt(QCoreApplication& app);
