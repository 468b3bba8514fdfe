#pragma once
// The settings sheets of the editor's settings mode: which definition rows a
// range of a sheet covers when it goes to or from the settings store.
#include "subrecord/SubrecordDefinitions.h"

#include <QList>
#include <QString>

// The rows of sheet `razd` from the field `p` on, up to and including the
// field `pend` ("-1": to the last row): rows of that section with a field
// name, tables, the plan's path and the password left out. When saving
// (`toStore`) a `pend` that names no field gives no rows; when loading the
// walk then goes to the last row. No rows when `p` names no field.
QList<int> СтрокиЛиста(const ОпределенияПодзаписи& d, const QString& razd, const QString& p,
                       const QString& pend, bool toStore);

// The password is never kept in clear text: it waits for the settings' own
// encryption and is left out of the sheets until then.
bool ПолеЛистаХранится(const QString& name);
