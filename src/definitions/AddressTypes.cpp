/*
 * Fills two per-level tables of address-element types from a four-column data file, and looks up
 * pairs within one level's flat list. In that list each abbreviation sits at an even index with
 * its full name right after it.
 */
#include "definitions/AddressTypes.h"

#include "definitions/Definitions.h"

void ЗаполнитьТипыАдресныхЭлементов() {
    // Both tables are emptied first, so calling this again replaces the contents rather than
    // appending duplicate pairs.
    for (auto& level : ТипыАдресныхЭлементов)
        level.clear();
    for (auto& level : ТипыАдресныхЭлементов2)
        level.clear();
    // Columns: level, abbreviation, full name, the table the pair belongs to.
    for (const QStringList& c :
         ПрочитатьТаблицуДанных(QStringLiteral(":/definitions/address_types.tsv"), 4)) {
        if (c[3].isNull()) continue; // a row of fewer than four cells
        bool ok = false;
        const int level = c[0].toInt(&ok);
        // The arrays hold 11 levels, so a level that is not a number or lies outside 0..10 drops
        // the row.
        if (!ok || level < 0 || level > 10) continue;
        // Only the exact text in the fourth cell sends a row to the second table; any other
        // non-null text sends it to the first.
        auto& table =
            c[3] == QStringLiteral("ТипыАдресныхЭлементов2") ? ТипыАдресныхЭлементов2 : ТипыАдресныхЭлементов;
        table[level] << c[1] << c[2];
    }
}

QString СокращениеТипа(const ПарыТиповАдреса& pairs, const QString& fullName) {
    // Only odd positions (full names) are checked; when the list has an odd length, the trailing
    // unpaired abbreviation is never matched.
    for (qsizetype i = 1; i < pairs.size(); i += 2)
        if (pairs[i].compare(fullName, Qt::CaseInsensitive) == 0) return pairs[i - 1];
    return QString();
}

QString ПолноеНазваниеТипа(const ПарыТиповАдреса& pairs, const QString& abbreviation) {
    // The `i + 1 < size` bound skips a trailing abbreviation that has no full name.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        if (pairs[i].compare(abbreviation, Qt::CaseInsensitive) == 0) return pairs[i + 1];
    return QString();
}

QString ТипПоУмолчанию(const ПарыТиповАдреса& pairs) {
    return pairs.isEmpty() ? QString() : pairs[0];
}
