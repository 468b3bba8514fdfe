#pragma once
// Opening the sub-record editor: from a field or grid row of the main window,
// from the settings command, or from another editor (a nested value).
#include <QString>

class Form1;
class frmMDMulti;
struct ВызовПодзаписи;

// Creates a new editor, loads it with the call and shows it modally over its
// opener; the parent editor, when given, is the one that opened it. True when
// the editor saved the value (written into the parent by the editor itself).
bool ОткрытьПодзапись(Form1* main, ВызовПодзаписи& call, frmMDMulti* parent = nullptr);
