#pragma once
// One-line records of double-quoted fields: the line format of documents, list
// files and layout files. A quote inside a value is doubled, a line break is
// written as "<ENTER>", so that one record is always one line.
#include <QString>
#include <QStringList>

// The value with every line break (CR LF, and a lone CR or LF, so that a record
// never splits) replaced by "<ENTER>" and then every quote doubled. The
// argument receives the value with the breaks replaced but quotes not doubled.
QString ЭкранироватьПереводы(QString& value);
// The value with every "<ENTER>" replaced by CR LF; the argument receives the
// same. Quote pairs are undone once, by the reader that splits the line, and
// never again here, so a value holding two quotes survives a save and a load.
QString ВосстановитьПереводы(QString& value);
// The fields of a record line, quote pairs undone; no fields for a line without quotes.
QStringList ПоляВКавычках(const QString& line);

// A record line made of the given fields, each escaped.
QString ЗаписьВКавычках(const QStringList& fields);
// A record line read back: the fields with line breaks restored.
QStringList ПрочитатьЗапись(const QString& line);

// The positional reading of list-file lines: two key fields up to the first
// two commas, then the value without its outer quotes, pairs undone and line
// breaks restored. False when the line has not that shape.
bool ПоляСпискаПоПозиции(const QString& line, QString& key1, QString& key2, QString& value);
