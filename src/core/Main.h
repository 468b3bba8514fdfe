#pragma once
// The start of the program: the splash, the file-type registration and the
// main window. The main window owns the program's life afterwards.
#include <QString>
#include <functional>

class QWidget;

// Creates the main window; the main window's module sets it.
using MainWindowFactory = std::function<QWidget*()>;
void задатьГлавноеОкно(MainWindowFactory factory);

// Starts on worker threads what the start needs and no display does: the font
// configuration and the definition tables are read while the application
// object is made, which mostly waits on the window system meanwhile. First
// thing in main(), before the application object.
void ПодготовитьЗапуск();

// The document to open once the main window is up (from the command line, as a
// registered file type passes it); empty for none.
void Main(const QString& documentToOpen = QString(), bool showSplash = true);
