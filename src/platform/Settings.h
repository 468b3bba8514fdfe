#pragma once
// The per-user settings store: values read and written by section and key with
// a default, in an INI file under the program name "zvt". Tests point it at a
// file of their own with useFile().
#include <QString>
#include <QVariant>

namespace settings {

QString get(const QString& section, const QString& key, const QString& defaultValue = QString());
void save(const QString& section, const QString& key, const QString& value);
void remove(const QString& section, const QString& key);
bool contains(const QString& section, const QString& key);

// Booleans are stored as the program always stored them: "-1" and "0".
inline QString fromBool(bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); }

void useFile(const QString& iniPath); // empty: the user's standard location
QString fileName();
void sync();

} // namespace settings
