#pragma once
// Opens the raster choice "Копирование растра" (frmImPic): the registered
// rasters of the open document, or, while РежимВставкиРастра is set, those
// read from another document file. The opener is replaceable so that a test
// can act as the window would; until the window exists a stand-in says so in
// the status bar and answers as Cancel.
#include "import/coordinates/ImportParameters.h"

#include <QString>
#include <functional>

class Form1;

// The chosen source is left in ИсточникРаздел (the section index written as a
// number) and ИсточникЭкземпляр (the copy), shared with the coordinate copy.

// Shows the window modally. True when a raster was chosen (РезультатДиалога
// -1, ИсточникРаздел and ИсточникЭкземпляр set); false when cancelled.
// standIn, when given, tells that no window was there to ask.
bool ПоказатьВыборРастра(Form1& form, bool* standIn = nullptr);

// The window in use; empty for the stand-in.
std::function<bool(Form1&)>& окноВыбораРастра();
