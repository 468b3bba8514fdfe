#pragma once
// The columns a MIF/MID pair offers for point names, contour designations and
// notes: the names declared after "COLUMNS" in the MIF, as many as the first
// MID line has fields.
#include <QString>
#include <QStringList>

// The field delimiter of the MID: the text between the first pair of double
// quotes after "DELIMITER" (case ignored), a Tab when the MIF declares none.
QString РазделительMID(const QString& mifText);
// Entry i (from 1) of the column lists: the first word of the i-th line after
// the COLUMNS line, the line trimmed first; the number i when the MIF declares
// fewer columns, has no COLUMNS line, or the word is empty. As many entries as
// the first MID line has fields (a delimiter inside double quotes splits none).
QStringList ИменаСтолбцовMIF(const QString& mifText, const QString& firstMidLine);
