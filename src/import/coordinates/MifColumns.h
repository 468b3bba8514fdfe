#pragma once
// The header of a MIF (its delimiter, its columns, where its data begin), the
// columns a MIF/MID pair offers for point names, contour designations and
// notes, and whether the MID rows have the fields the MIF declares.
#include <QString>
#include <QStringList>

// What the lines before the DATA line say. DATA is a line of that word alone
// (trimmed, case ignored): a column named "Data" has its type after the name.
struct ЗаголовокMIF {
    // The text between the first pair of double quotes of the DELIMITER line
    // (case ignored); a Tab when there is none.
    QString разделитель = QStringLiteral("\t");
    // The number the COLUMNS line gives; 0 when there is none.
    qsizetype столбцов = 0;
    // The first word of each line after COLUMNS, as many as it declares and
    // the header has.
    QStringList имена;
    // Where the line after DATA begins in the text; -1 when there is no DATA line.
    qsizetype данные = -1;
};
ЗаголовокMIF ЗаголовокФайлаMIF(QStringView mifText);

// The field delimiter of the MID (see ЗаголовокMIF::разделитель).
QString РазделительMID(const QString& mifText);
// Entry i (from 1) of the column lists: the first word of the i-th line after
// the COLUMNS line, the line trimmed first; the number i when the MIF declares
// fewer columns, has no COLUMNS line, or the word is empty. As many entries as
// the first MID line has fields (a delimiter inside double quotes splits none).
QStringList ИменаСтолбцовMIF(const QString& mifText, const QString& firstMidLine);

// The rows of the MID but the blank ones at its end.
qsizetype СтрокMIDБезПустыхВКонце(const QStringList& midRows);
// Why the MID rows from the first up to `rows` cannot be the rows of the MIF's
// objects: the first of them whose fields (quotes honoured) are not as many as
// COLUMNS declares, or, with no COLUMNS, as the first row has; the refusal
// names the row and both counts. Empty when every row has them.
QString НесовпадениеПолейMID(const ЗаголовокMIF& header, const QStringList& midRows, qsizetype rows);
