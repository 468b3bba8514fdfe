#pragma once
// The print selection "Печатная форма": in section mode one entry per added
// section copy that can be printed, preset from the print marks and written
// back into them on OK; in sheet mode one entry per sheet of a drawing of
// several sheets, with the choice whether empty sheets are printed.
#include "print/CheckPagesDialog.h"

class QCheckBox;

class frmUrDial : public CheckPagesDialog {
    Q_OBJECT
  public:
    explicit frmUrDial(QWidget* parent = nullptr);

    // Set by the caller before Form_Load.
    int selectGraph = 0; // -1: sheet mode
    QString razd;        // the drawing section's caption (sheet mode)
    int iKolGr = 0;      // sheets offered (sheet mode)

    QCheckBox* Check1 = nullptr; // "Печатать пустые листы"

    void Form_Load();
    void OKButton_Click();
};

// Shows the print selection in section mode over the main window; РезультатДиалога tells the answer.
void ПоказатьВыборПечати(QWidget* owner);
