#pragma once
// Values brought into the shape their definition row asks for before they are
// printed or written to XML: cut to the maximum length, then written by the
// number format ("-2" whole, "-1" as typed, "0", "00"… decimals).
#include <QString>

class Form1;

// The formatter itself. maxLength and format are the definition cells as
// stored; pointColumn marks the point-number columns, whose lists of points
// ("1;2;3", "1-4", "5,6") stay as typed and whose single number is picked out
// of its text ("н12" gives 12).
QString ФорматироватьЗначение(const QString& text, const QString& maxLength, const QString& format,
                              bool pointColumn = false);

// A number in its shortest decimal form: "." as the point, at most 15
// significant digits and never an exponent.
QString ЧислоБезПоказателя(double value);

// The value of definition row `row` (of ОписаниеГраф when isColumn, else of
// ОписаниеПолей) formatted by that row. For the characteristic value
// `Ххарактер` of codes 2, 3 and 33 the kind of characteristic chosen in the
// copy named by КлючТекущегоРаздела makes lengths, volumes and heights whole.
QString ЗначениеПоФормату(const Form1& form, int row, const QString& text, bool isColumn);
