#pragma once
// The ready picture of a drawing section (the field "КР" + section key +
// "Чертеж") put into the drawing frame of a print document: fitted into the
// frame keeping its proportions and centred, or for Word on request exactly
// over the frame. The Word service works on the ODF form of the document
// (points, behind the text, the margins of its page layout); the document is
// saved as .doc by conversion.
#include "print/OdfDocument.h"

#include <QString>

class Form1;

// The frame in the document's units: points for Word, 1/100 mm for Writer.
struct РамкаКартинки {
    double left = 0, top = 0, width = 0, height = 0;
};

// The picture (PW × PH) fitted into the frame: it touches two opposite sides and is centred between the
// others.
РамкаКартинки ВписатьКартинку(const РамкаКартинки& frame, double PW, double PH);

// suffix: "" becomes "Чертеж", in the caller's variable too. text: the text that takes the picture, or none.
void КартинкаВWriter(Form1& form, ДокументODF& oDoc, int section, int copy, QString& suffix,
                     const РамкаКартинки& frame, const ТекстODF* text);
// exact: the picture takes the frame rectangle; clear: it is fitted at the cursor, behind the text.
void КартинкаВWord(Form1& form, ДокументODF& doc, int section, int copy, QString& suffix,
                   const РамкаКартинки& frame, bool& exact);
