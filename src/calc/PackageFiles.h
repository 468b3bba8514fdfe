#pragma once
// Where the files of the registry packages are named in the document: file
// names read from the XML of a source document, of the statement and of the
// act's document entries. A text that is not such XML names no file.
#include <QStringList>

// A source document's XML (document entries of the source data).
QStringList ФайлыДокумента(const QString& xml);
// The statement kept in the title page.
QStringList ФайлыЗаявления(const QString& xml);
// A document entry of the inspection act.
QStringList ФайлыЗаписиАкта(const QString& xml);
