/*
 * Splits an applicant's values into one text per box of the declaration form and keeps them in one
 * table for the whole program, keyed by copy and cell key; КлеткаДекларации reads it and
 * ОчиститьКлеткиДекларации empties it. The overload taking Form1 only supplies a reader of the
 * applicant grid cells, and the overload taking that reader does the splitting.
 */
#include "print/DeclarationCells.h"

#include "content/ElementWriter.h"
#include "definitions/Definitions.h"
#include "mainwindow/Form1.h"
#include "platform/FlexGrid.h"

#include <span>

// Indexed by box number − 1, so no column may have more than 21 boxes; ДЮЛРН uses all of them.
const char16_t* const СловаКлеток[21] = {
    u"Один",         u"Два",          u"Три",         u"Четыре",      u"Пять",        u"Шесть",
    u"Семь",         u"Восемь",       u"Девять",      u"Десять",      u"Одиннадцать", u"Двенадцать",
    u"Тринадцать",   u"Четырнадцать", u"Пятнадцать",  u"Шестнадцать", u"Семнадцать",  u"Восемнадцать",
    u"Девятнадцать", u"Двадцать",     u"ДвадцатьОдин"};

namespace {

struct Столбец {
    const char16_t* key;
    int boxes;
};
const Столбец kNatural[] = {{u"ДФЛИндекс", 6}, {u"ДФЛАдресДом", 4}, {u"ДФЛАдресКорп", 2}, {u"ДФЛАдресКв", 4}};
const Столбец kOrganisation[] = {{u"ДЮЛОГРН", 15},  {u"ДЮЛИНН", 14},     {u"ДЮЛРН", 21},
                                 {u"ДЮЛИндекс", 6}, {u"ДЮЛАдресДом", 4}, {u"ДЮЛАдресКорп", 3}};
const char16_t* const kDatePieces[8] = {u"ЧислоОдин", u"ЧислоДва", u"МесяцОдин", u"МесяцДва",
                                        u"ГодОдин",   u"ГодДва",   u"ГодТри",    u"ГодЧетыре"};

// Made on first use; a key never stored reads back as an empty text.
QHash<QString, QString>& store() {
    static QHash<QString, QString> boxes;
    return boxes;
}

// Copy 2 and cell ДЮЛИННОдин give the key "2|ДЮЛИННОдин".
QString storeKey(int copy, const QString& cellKey) {
    return QString::number(copy) + u'|' + cellKey;
}

} // namespace

QString КлеткаДекларации(int copy, const QString& cellKey) {
    return store().value(storeKey(copy, cellKey));
}

void ОчиститьКлеткиДекларации() {
    store().clear();
}

void ЗнакиПоКлеткам(const ЯчейкаЗаявителя& cell, bool natural, int row, int base) {
    // base 2000 gives copy 3; a later call for the same copy and cell key overwrites the earlier
    // text.
    const int copy = base / 1000 + 1;
    const QString table = natural ? QStringLiteral("ФизЛицо") : QStringLiteral("ЮрЛицо");
    const auto set = [&](const QString& key, const QString& value) {
        store().insert(storeKey(copy, key), value);
    };
    for (const Столбец& c :
         natural ? std::span<const Столбец>(kNatural) : std::span<const Столбец>(kOrganisation)) {
        const QString key = QString::fromUtf16(c.key);
        const QString v = cell(table, key, row).trimmed();
        // Values fill their boxes from the left; the last box takes whatever does not fit.
        for (int k = 1; k <= c.boxes; ++k) {
            // ДФЛАдресКорп has 2 boxes: "5" gives "5" and "", while "123" gives "1" and "23".
            QString box = k <= v.size() ? QString(v[k - 1]) : QString();
            if (k == c.boxes && v.size() > c.boxes) box += v.mid(c.boxes);
            set(key + QString::fromUtf16(СловаКлеток[k - 1]), box);
        }
    }
    // Only organisations have the two date columns.
    if (natural) return;
    for (const char16_t* column : {u"ДЮЛДата", u"ДЮЛДатаРег"}) {
        const QString key = QString::fromUtf16(column);
        const QString v = cell(table, key, row).trimmed();
        // Only a date read day first fills the boxes; anything else leaves the eight dashes.
        const std::optional<QDate> date = ДатаИзТекста(v);
        // The digits go one per piece, day, month and year in that order; any result other than
        // eight characters, or no date, puts "-" in all eight.
        const QString digits = date ? date->toString(QStringLiteral("ddMMyyyy")) : QString();
        for (int i = 0; i < 8; ++i)
            set(key + QString::fromUtf16(kDatePieces[i]),
                digits.size() == 8 ? QString(digits[i]) : QStringLiteral("-"));
    }
}

void ЗнакиПоКлеткам(Form1& form, bool natural, int row, int base) {
    const auto cell = [&](const QString& table, const QString& column, int r) {
        const int tableRow = НомерЗакладки(table);
        // A table with no tab number, a control that is not a FlexGrid, a column at or below 0, or
        // a row or column outside the grid all read as an empty text.
        if (tableRow < 0) return QString();
        auto* grid = qobject_cast<FlexGrid*>(form.Элемент(base + tableRow, 0).control);
        const int col = НомерГрафы(table, column);
        if (!grid || col <= 0 || r < 0 || r >= grid->Rows() || col >= grid->Cols()) return QString();
        return grid->TextMatrix(r, col);
    };
    ЗнакиПоКлеткам(cell, natural, row, base);
}
