#pragma once
// The address window as the main window and the sub-record editor open it,
// and the classifier it reads for the whole session.
#include "mainwindow/FieldWindows.h"

#include <memory>

class ClassifierStore;
class QWidget;

// Shows the address window modally for the call; true when the user
// confirmed (the call then holds the new value and text).
bool открытьОкноАдреса(const СвязьОкнаАдреса& link, ВызовОкнаАдреса& call, QWidget* parent);

// The classifier of the session; tests put a store of their own in its place.
ClassifierStore& хранилищеКлассификатора();
void заменитьХранилищеКлассификатора(std::unique_ptr<ClassifierStore> store);

// The classifier file the window opens: the settings path when the file
// exists (a relative one in the program folder), then "Тирлант ФИАС/kladr.mdb"
// under the program files folder and under the documents folder, else "kladr"
// (or "kladr.mdb") in the program folder.
QString ПутьККлассификатору(const QString& settingsPath, const QString& programFiles,
                            const QString& documents, const QString& programFolder);
