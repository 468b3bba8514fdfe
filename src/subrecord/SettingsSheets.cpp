/*
 * Chooses which definition rows a settings sheet covers and converts field texts to and from the
 * settings store, sealing passwords on the way in and showing kТекстПароля on the way out.
 */
#include "subrecord/SettingsSheets.h"

#include "exchange/Password.h"
#include "subrecord/SubrecordFragment.h"

bool ПолеЛистаХранится(const QString& name) {
    return !name.isEmpty() && name != QStringLiteral("МППутьПлана");
}

std::optional<QString> ЗначениеЛистаДляХранения(const QString& kind, const QString& shown) {
    if (kind != QStringLiteral("Пароль")) return shown;
    // The fixed text means the password was not retyped, so the stored one stays.
    if (shown == kТекстПароля) return std::nullopt;
    const QString sealed = ЗашифроватьПароль(shown);
    // An empty seal of a non-empty password keeps the stored one.
    if (sealed.isEmpty() && !shown.isEmpty()) return std::nullopt;
    return sealed;
}

QString ЗначениеЛистаДляПоказа(const QString& kind, const QString& stored) {
    if (kind != QStringLiteral("Пароль")) return stored;
    return stored.isEmpty() ? QString() : kТекстПароля;
}

QList<int> СтрокиЛиста(const ОпределенияПодзаписи& d, const QString& razd, const QString& p,
                       const QString& pend, bool toStore) {
    QList<int> rows;
    const int first = d.НомерЗакладки(p);
    if (first < 0) return rows;
    // When saving, an unknown pend makes last -1 and the loop does not run; when loading, last
    // stays the final row and the break stops at pend.
    const bool toEnd = pend == QStringLiteral("-1");
    int last = d.ЧислоСтрок() - 1;
    if (!toEnd && toStore) last = d.НомерЗакладки(pend);
    for (int r = first; r <= last; ++r) {
        if (d.sRM[r] != razd || d.sIM[r].isEmpty()) continue;
        if (ПолеЛистаХранится(d.sIM[r]) && d.sEM[r] != QStringLiteral("Таблица")) rows << r;
        if (!toEnd && d.sIM[r] == pend) break;
    }
    return rows;
}
