#pragma once
// Texts of the source-data section derived by the computed-field pass: the
// joined coordinate systems, the instruments' type approvals, one-line
// descriptions of source documents and geodetic points, and the XML fragments
// of the source documents of version-2 plans.
#include <QString>
#include <QStringList>

struct КонтекстРасчета;

// The description of a row of the source documents (cells 1 … 20 of a version-2
// row, index 0 unused) or of the geodetic base (cells 1 and 2): "-" when empty.
QString ОписаниеДокумента(const QStringList& cells);
QString ОписаниеГеоПункта(const QStringList& cells);
// The inner XML of a source document's `Document` element from cells 1 … 20
// (index 0 unused); texts are escaped, empty dates and codes leave their
// elements out. Empty when no cell holds a value.
QString ФрагментДокумента(const QStringList& cells);

void СистемыКоординат(КонтекстРасчета& c);
void СертификатыПриборов(КонтекстРасчета& c);
// Descriptions in the hidden column after the table's own, and fragments for the XML.
void ОписанияИсходныхДанных(КонтекстРасчета& c);
