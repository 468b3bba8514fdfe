#pragma once
// The drawing scale of a section copy from its points and the frame of its
// print template, written into the scale field `fieldId`.
class Form1;

void РасчетМасштаба(Form1& form, int fieldId);
