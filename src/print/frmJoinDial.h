#pragma once
// The join selection "Печатная форма": looks for the printed document of every
// section copy in one folder (its newest numbered file), lists those found and
// hands back in ВыборСоединения which of them to join.
#include "print/CheckPagesDialog.h"

class frmJoinDial : public CheckPagesDialog {
    Q_OBJECT
  public:
    explicit frmJoinDial(QWidget* parent = nullptr);

    // Set by the caller before Form_Load.
    QString sdir;      // the folder of the printed documents
    QString sfl;       // the common first part of their names
    bool isOO = false; // Writer documents (.odt) instead of Word documents (.doc)

    // Lists the documents; false when fewer than two were found (the user was told, nothing to show).
    bool Form_Load();
    void OKButton_Click();
};

// Shows the join selection; РезультатДиалога tells the answer.
void ПоказатьВыборСоединения(QWidget* owner, const QString& folder, const QString& stem, bool writer);
