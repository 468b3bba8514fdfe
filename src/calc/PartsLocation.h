#pragma once
// The parts' location table ЧастиП in words, and the plan-file rows that
// follow its rows.
#include <QList>
#include <QStringList>

// The readable location text. rows[0] is the header row, every further entry
// a grid row with its columns 1 … last (designation, floor, floor kind,
// premises, description). Floors are named only in documents of version 2
// (version2); the linear-object variants list premises and descriptions alone.
QString ТекстМестоположенияЧастей(const QList<QStringList>& rows, bool version2);
