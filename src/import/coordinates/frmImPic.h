#pragma once
// "Копирование растра": the section copy whose registered raster the current
// copy takes over: the rasters of the open document, or, while
// РежимВставкиРастра is set, those read from another document file. The
// window only reports the choice, in ИсточникРаздел (the section index in
// digits) and ИсточникЭкземпляр (the copy).
#include "import/coordinates/ImportParameters.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class Form1;

class frmImPic : public QDialog {
    Q_OBJECT
  public:
    explicit frmImPic(QWidget* parent = nullptr);
    // Lists the copies with a registered raster and previews the first. False,
    // after the warning, when there is none: the window is then not shown.
    bool Загрузить();

    void Cm1_Click();
    void OKButton_Click();
    void CancelButton_Click();

    QComboBox* Cm1 = nullptr;
    QLabel* Pic1 = nullptr;
};

// Shows the window modally. True when a raster was chosen (РезультатДиалога
// -1, ИсточникРаздел and ИсточникЭкземпляр set); false when cancelled.
bool ПоказатьВыборРастра(Form1& form);

// A replacement of the window for tests of the raster commands; empty: the window.
std::function<bool(Form1&)>& окноВыбораРастра();
