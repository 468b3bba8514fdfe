#pragma once
// The windows the sub-record editor's editing commands open beyond a nested
// editor: the address window and the copy from a plan entry. Both go through
// a replaceable opener so that a test can act as the window would.
#include "mainwindow/FieldWindows.h"

#include <functional>

class frmMDMulti;

struct ОкнаРедактора {
    // Modal address window; true when the user confirmed (the call then holds
    // the new value and text). Empty: the address window of the program.
    std::function<bool(frmMDMulti&, ВызовОкнаАдреса&)> адрес;
    // The copy from a plan entry for the target field (grid row, -1 for a
    // field). Empty: the program's copy engine, run over the main window.
    std::function<void(frmMDMulti&, int fieldId, int row)> копия;
};
ОкнаРедактора& окнаРедактора();
