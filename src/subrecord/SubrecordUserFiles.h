#pragma once
// The sub-record editor's own user files beside the program: the remembered
// items of its free lists (listMzvt.txt) and list columns (listtMzvt.txt),
// and its layout file (iniMzvt.txt: changed heights and column widths). The
// readers and writers work on lines and definitions; the window fills and
// collects the controls.
#include "mainwindow/UserFiles.h"
#include "subrecord/SubrecordDefinitions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// listMzvt.txt and listtMzvt.txt in the program folder.
QString ФайлСписковПодзаписи();
QString ФайлСписковТаблицПодзаписи();

// The records of a list file's lines (key fields, then the item). Empty
// lines, lines that are no record and empty items are skipped. None when the
// first line that is not empty is not the signature (the window says so).
std::optional<QList<UserListLine>> ЗаписиСпискаПодзаписи(const QStringList& lines, int keys);

// Appends to a list file the records it does not hold yet (a record is known
// by its whole line; records with an empty item are not written), in the
// encoding the file is in. An existing file is first copied to its backup and
// receives the new lines in one whole write; a new file is written with the
// signature line first. False when the file could not be read or written (it
// is then as it was), with the reason in *error.
bool ДописатьСписокПодзаписи(const QString& path, const QList<QStringList>& records,
                             QString* error = nullptr);

// ---- the layout file ----

// A grid as measured for the layout file: its column widths (grid columns 1, 2 …)
// and the whole control's width, both in twips.
struct ЗамерТаблицы {
    QList<double> графы;
    double ширина = 0;
};
// The measurement of the grid of a table field (definition row); none without a grid.
using ЗамерТаблицыПоля = std::function<std::optional<ЗамерТаблицы>(int row)>;

// The percentage a column is written with: its share of the grid, rounded
// half to even; none when it is within 3 points of the definition's width,
// at 100 or more, or the column is not kept (definition width -1).
std::optional<int> ПроцентГрафы(double column, double grid, const QString& definedWidth);

// The new lines of the layout file: the kind's changed heights, then the
// kept heights of other kinds, the kind's changed widths and the other kinds'
// lines, so that saving one kind loses nothing of another.
QStringList СтрокиФайлаРазмеров(const ОпределенияПодзаписи& d, const ЗамерТаблицыПоля& measure,
                                const QStringList& oldLines);

// Applies the width lines to iWtM (a column of width -1 stays so); lines of
// other tables and widths that are no whole percentage change nothing.
void ПрименитьШириныГраф(ОпределенияПодзаписи& d, const QStringList& lines);
