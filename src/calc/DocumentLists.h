#pragma once
// The documents used (ИДДокументы) and the appendices (СДПриложения) filled
// from each other, with the attached file carried between an appendix row and
// the XML fragment of a source document.
#include <QList>
#include <QString>

// A source column and the target column it is copied into.
struct ПереносСтолбца {
    int из = 0;
    int в = 0;
};
// The cells copied: by the layouts of version 2 (version2Layout) or of the
// newer versions, into the appendices or into the documents used.
QList<ПереносСтолбца> СтолбцыПереноса(bool version2Layout, bool intoAppendices);
// The registry's own extracts, passports and plans are no appendices of the plan.
bool ДокументРеестра(const QString& name);
// The one-line Document fragment of a source document, with its attached
// file when file is not empty; code 3 names the file element AppliedFilePDF.
QString ФрагментДокумента(const QString& name, const QString& file, int code);
// The attached file named in a Document fragment; empty when there is none.
QString ФайлФрагмента(const QString& fragment, int code);
