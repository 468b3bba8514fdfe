/*
 * Keeps one QSettings store, opened on first use: the user-scope INI for "zvt" when no file is
 * set, else the INI path given to useFile. Each accessor joins section and key into "section/key".
 * useFile syncs and drops the open store, so the next call opens the new file.
 */
#include "platform/Settings.h"

#include <QSettings>
#include <memory>

namespace settings {
namespace {

QString g_file;
std::unique_ptr<QSettings> g_store;

QSettings& store() {
    if (!g_store) {
        if (g_file.isEmpty())
            g_store = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                  QStringLiteral("zvt"), QStringLiteral("zvt"));
        else
            g_store = std::make_unique<QSettings>(g_file, QSettings::IniFormat);
    }
    return *g_store;
}

// ("Окно", "X") gives "Окно/X", which QSettings writes as key X under group [Окно].
QString fullKey(const QString& section, const QString& key) { return section + u'/' + key; }

} // namespace

QString get(const QString& section, const QString& key, const QString& defaultValue) {
    QVariant v = store().value(fullKey(section, key));
    // Only a missing key yields defaultValue; a stored empty string comes back empty.
    if (!v.isValid()) return defaultValue;
    return v.toString();
}

void save(const QString& section, const QString& key, const QString& value) {
    // The store writes its whole file after any change: a value saved again as
    // it stands (window places, panel states at every start) is no change.
    const QString k = fullKey(section, key);
    const QVariant stored = store().value(k);
    if (stored.isValid() && stored.toString() == value) return;
    store().setValue(k, value);
}

void remove(const QString& section, const QString& key) { store().remove(fullKey(section, key)); }

bool contains(const QString& section, const QString& key) { return store().contains(fullKey(section, key)); }

void useFile(const QString& iniPath) {
    // Syncing first writes pending changes to the old file before the store is dropped.
    if (g_store) g_store->sync();
    g_store.reset();
    g_file = iniPath;
}

QString fileName() { return store().fileName(); }

void sync() { store().sync(); }

} // namespace settings
