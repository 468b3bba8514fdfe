#pragma once
// The scale of a drawing section copy from the extent of its drawing and the
// drawing frame of its print template (the text frame whose text begins with
// "Чертеж"), written into the scale field as the denominator N of 1:N.
#include <QString>

class Form1;

// The calculate command on the scale field `fieldId`.
void РасчетМасштаба(Form1& form, int fieldId);

// N brought up to two significant digits (513.5 → 520, 1201 → 1300, 0.3 → 1).
double ОкруглитьМасштаб(double N);

// The size of the drawing frame of a template for a section, in the unit of
// the template's kind (points for DOT and XLT, 1/100 mm for OTT): the
// smallest width and the smallest height over the matching frames, 0 when
// none matched. A template that cannot be read gives its reason.
struct РазмерРамки {
    double ширина = 0, высота = 0;
    int ошибка = 0;
    QString описание;
};
РазмерРамки ЧертежРазмер(const QString& path, const QString& kind, int section);

// Units of a template kind's frame sizes per metre.
double ЕдиницВМетре(const QString& kind);
