/*
 * Converts an address between its stored apostrophe-joined text and its parts. fromText splits the
 * text by position, text() joins the 17 parts plus the room when set, and set() replaces
 * apostrophes so that a part cannot add a split.
 */
#include "address/AddressList.h"

#include <QStringList>

void ЭлементыАдреса::set(int part, const QString& value) {
    QString v = value;
    v.replace(u'\'', u'"');
    части[size_t(part)] = v;
}

ЭлементыАдреса ЭлементыАдреса::fromText(const QString& text, bool withRoom) {
    ЭлементыАдреса list;
    const QStringList parts = text.split(u'\'');
    for (int i = 0; i < Частей && i < parts.size(); ++i)
        list.части[size_t(i)] = parts[i];
    // A missing 18th part still gives an empty room, not none, so text() then ends with a trailing
    // apostrophe.
    if (withRoom) list.комната = parts.size() > Частей ? parts[Частей] : QString();
    return list;
}

QString ЭлементыАдреса::text() const {
    QStringList parts(части.begin(), части.end());
    if (комната) parts << *комната;
    return parts.join(u'\'');
}
