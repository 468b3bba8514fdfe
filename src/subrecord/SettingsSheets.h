#pragma once
// The settings sheets of the editor's settings mode: which definition rows a
// range of a sheet covers when it goes to or from the settings store.
#include "subrecord/SubrecordDefinitions.h"

#include <QList>
#include <QString>
#include <optional>

// The rows of sheet `razd` from the field `p` on, up to and including the
// field `pend` ("-1": to the last row): rows of that section with a field
// name, tables, the plan's path and the password left out. When saving
// (`toStore`) a `pend` that names no field gives no rows; when loading the
// walk then goes to the last row. No rows when `p` names no field.
QList<int> СтрокиЛиста(const ОпределенияПодзаписи& d, const QString& razd, const QString& p,
                       const QString& pend, bool toStore);

// Fields with a name, but the plan's path.
bool ПолеЛистаХранится(const QString& name);

// The text a field of the kind (`sEM`) showing `shown` leaves in the settings
// store; nothing when the stored value stays as it is. A password is stored
// only sealed (ЗашифроватьПароль), and only when it was typed: the fixed text
// that stands for a stored one, or a password that cannot be sealed, keeps
// the stored password.
std::optional<QString> ЗначениеЛистаДляХранения(const QString& kind, const QString& shown);
// The text a field of the kind shows for a stored value: a stored password
// shows as the fixed text that stands for it, an empty one as nothing.
QString ЗначениеЛистаДляПоказа(const QString& kind, const QString& stored);
