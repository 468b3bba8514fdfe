#pragma once
// The schema analyser's glue to the main window: the opener of the "keyXCD"
// menu item, the hint of the field bound to a node and going to that field.
#include "schema/SchemaBinding.h"

#include <QString>

class Form1;

namespace schema {

// The schema code of a document version (0 for a version without a schema).
int КодСхемыВерсии(int version);
// Copies the schema set the program ships into the program folder, leaving
// files that are there already; true when the set is there afterwards.
bool УстановитьСхемыПрограммы();
// Opens the analyser modeless on the schema of the open document's version.
void ОткрытьСхему(Form1& form);

// The hint panel text of a bound node; empty when it has no hint.
QString ПодсказкаПривязки(Form1& form, const Привязка& b);
// Brings the bound field or grid column into view in the main window.
void ПерейтиКПолю(Form1& form, const Привязка& b);

} // namespace schema
