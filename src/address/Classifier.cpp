/*
 * Picks from the classifier's KLADR and STREET tables the rows each address level offers, and
 * tracks the code groups chosen so far. Codes are read as fixed groups by 1-based position: region
 * 1–2, district 3–5, city 6–8, locality 9–11, street 12–15 and house 16–19, with a two-character
 * actuality group after a level's groups. КодыАдреса holds the chosen groups. ЗаполнитьУровень
 * uses those groups to decide whether a level's list is refilled or cleared, and
 * УточнитьГруппуУровня rederives a group from the picked item's code only when the level's text or
 * the groups above it change.
 */
#include "address/Classifier.h"

#include <QCollator>
#include <QStringList>
#include <algorithm>

namespace {

// A group of a code by its 1-based position, as the classifier describes it.
QString mid(const QString& code, int position, int length = -1) {
    return code.mid(position - 1, length);
}

// With no length, mid reads to the end, so everything from that position on must be exactly "00".
bool current(const QString& code, int actualityAt) {
    return mid(code, actualityAt) == QStringLiteral("00");
}

// Fetches the rows by prefix, keeps those whose code passes keep, then sorts them by name.
template <typename Keep>
std::vector<ClassifierRow> select(const ClassifierStore& store, ClassifierTable table, const QString& prefix,
                                  Keep keep) {
    std::vector<ClassifierRow> rows = store.rows(table, prefix);
    std::erase_if(rows, [&](const ClassifierRow& r) { return !keep(r.CODE); });
    sortByName(rows);
    return rows;
}

const QString z3 = QStringLiteral("000");

} // namespace

// A linear scan; an empty prefix matches every row.
std::vector<ClassifierRow> MemoryClassifierStore::rows(ClassifierTable table,
                                                       const QString& codePrefix) const {
    std::vector<ClassifierRow> out;
    for (const ClassifierRow& r : tables[size_t(table)])
        if (r.CODE.startsWith(codePrefix)) out.push_back(r);
    return out;
}

// Groups are padded on the right with zeros, so "7701" gives region "77", district "010" and the
// other groups zeros. A blank code changes nothing, and the house group is set only for a
// 20-character code, otherwise keeping its earlier value.
void КодыАдреса::fromStoredCode(const QString& code) {
    const QString t = code.trimmed();
    if (t.isEmpty()) return;
    // A short code still names its groups from the left; the rest is zeros.
    const auto group = [&](int position, int width) {
        return mid(t, position, width).leftJustified(width, u'0');
    };
    КодРегиона = group(1, 2);
    КодРайона = group(3, 3);
    КодГорода = group(6, 3);
    КодНаселенногоПункта = group(9, 3);
    КодУлицы = group(12, 4);
    if (code.size() == 20) КодДома = mid(code, 16, 4);
}

QString itemText(const ClassifierRow& row) {
    return row.NAME + u' ' + row.SOCR;
}

// The stable sort keeps the store's order among names that collate equal.
void sortByName(std::vector<ClassifierRow>& rows) {
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setIgnorePunctuation(true);
    std::stable_sort(rows.begin(), rows.end(), [&](const ClassifierRow& a, const ClassifierRow& b) {
        return collator.compare(a.NAME, b.NAME) < 0;
    });
}

// A region row has zeros at positions 3 to 11.
std::vector<ClassifierRow> regionRows(const ClassifierStore& store) {
    return select(store, ClassifierTable::KLADR, QString(),
                  [](const QString& code) { return mid(code, 3, 9) == QStringLiteral("000000000"); });
}

std::vector<ClassifierRow> districtRows(const ClassifierStore& store, const КодыАдреса& c) {
    return select(store, ClassifierTable::KLADR, c.КодРегиона, [](const QString& code) {
        return mid(code, 3, 3) != z3 && mid(code, 6, 6) == QStringLiteral("000000") && current(code, 12);
    });
}

// Positions 9 to 13 must be all zeros, which covers both the locality group and the actuality
// group.
std::vector<ClassifierRow> citiesOfRegion(const ClassifierStore& store, const КодыАдреса& c) {
    return select(store, ClassifierTable::KLADR, c.КодРегиона, [](const QString& code) {
        return mid(code, 3, 3) == z3 && mid(code, 6, 3) != z3 && mid(code, 9, 5) == QStringLiteral("00000");
    });
}

std::vector<ClassifierRow> citiesOfDistrict(const ClassifierStore& store, const КодыАдреса& c) {
    return select(store, ClassifierTable::KLADR, c.КодРегиона + c.КодРайона, [](const QString& code) {
        return mid(code, 9, 3) == z3 && mid(code, 6, 3) != z3 && current(code, 12);
    });
}

// under names the lowest filled level above, and the groups below it become "000" in the prefix;
// under 1, for example, gives region + district + "000".
std::vector<ClassifierRow> localityRows(const ClassifierStore& store, const КодыАдреса& c, int under) {
    const QString district = under >= 1 ? c.КодРайона : z3;
    const QString city = under >= 2 ? c.КодГорода : z3;
    return select(store, ClassifierTable::KLADR, c.КодРегиона + district + city,
                  [](const QString& code) { return mid(code, 9, 3) != z3 && current(code, 12); });
}

// A street prefix adds the locality group only when the locality box is the one filled (under 5).
std::vector<ClassifierRow> streetRows(const ClassifierStore& store, const КодыАдреса& c, int under) {
    const QString prefix = c.КодРегиона + (under >= 1 ? c.КодРайона : z3) + (under >= 2 ? c.КодГорода : z3) +
                           (under >= 5 ? c.КодНаселенногоПункта : z3);
    std::vector<ClassifierRow> rows = store.rows(ClassifierTable::STREET, prefix);
    // House rows share the table; the database compares texts without case.
    std::erase_if(rows, [](const ClassifierRow& r) {
        return r.SOCR.compare(QStringLiteral("ДОМ"), Qt::CaseInsensitive) == 0 || !current(r.CODE, 16);
    });
    sortByName(rows);
    return rows;
}

LevelFill ЗаполнитьУровень(const ClassifierStore& store, int level, const КодыАдреса& c,
                           const std::array<QString, 7>& texts, const QString& firstItemCode) {
    const auto fill = [](std::vector<ClassifierRow> rows) {
        return LevelFill{LevelFill::Fill, std::move(rows)};
    };
    switch (level) {
    case 1:
        // Level 1 refills only when the list's first item lies outside the chosen region.
        if (!firstItemCode.startsWith(c.КодРегиона)) return fill(districtRows(store, c));
        return {};
    case 2:
        if (!texts[1].isEmpty()) {
            // With a district chosen, the list is refilled when its first item is not under that
            // region and district.
            if (mid(firstItemCode, 1, 2) != c.КодРегиона || mid(firstItemCode, 3, 3) != c.КодРайона)
                return fill(citiesOfDistrict(store, c));
            return {};
        }
        if (!texts[0].isEmpty()) {
            // Without a district, the list is refilled when its first item is outside the region
            // or the district group is "000".
            if (!firstItemCode.startsWith(c.КодРегиона) || c.КодРайона == z3)
                return fill(citiesOfRegion(store, c));
            return {};
        }
        return {LevelFill::Clear, {}};
    case 5:
        // Locality and street lists search upward for the nearest filled box and always refill
        // from it, with no first-item check.
        for (int above : {2, 1, 0})
            if (!texts[size_t(above)].isEmpty()) return fill(localityRows(store, c, above));
        return {LevelFill::Clear, {}};
    case 6:
        for (int above : {5, 2, 1, 0})
            if (!texts[size_t(above)].isEmpty()) return fill(streetRows(store, c, above));
        return {LevelFill::Clear, {}};
    default:
        return {};
    }
}

// Returns the index of the first item that starts with text, ignoring case. For items "Москва г"
// and "Московская обл", "моск" gives 0, and an empty text gives -1.
int Autozap(const QStringList& items, const QString& text) {
    if (text.isEmpty()) return -1;
    const QString t = text.toUpper();
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i].left(t.size()).toUpper() == t) return int(i);
    return -1;
}

namespace {
// Levels 3 and 4, urban district and village council, have no code group, so callers skip them.
QString* группаУровня(КодыАдреса& codes, int level) {
    switch (level) {
    case 0:
        return &codes.КодРегиона;
    case 1:
        return &codes.КодРайона;
    case 2:
        return &codes.КодГорода;
    case 5:
        return &codes.КодНаселенногоПункта;
    case 6:
        return &codes.КодУлицы;
    default:
        return nullptr;
    }
}
} // namespace

// Pairs the text with the groups of the levels above, so level 5 gives region + district + city.
УстановленныйУровень установленныйУровень(const КодыАдреса& codes, int level, const QString& text) {
    QString above;
    const QString* groups[] = {&codes.КодРегиона, &codes.КодРайона, &codes.КодГорода,
                               &codes.КодНаселенногоПункта};
    const int levels[] = {0, 1, 2, 5};
    for (int i = 0; i < 4 && levels[i] < level; ++i)
        above += *groups[i];
    return {text, above};
}

void УточнитьГруппуУровня(КодыАдреса& codes, int level, const QStringList& items,
                          const QStringList& itemCodes, const QString& text, УстановленныйУровень& settled) {
    QString* group = группаУровня(codes, level);
    if (!group) return;
    const УстановленныйУровень now = установленныйУровень(codes, level, text);
    // Comparing with the last settled state keeps a group from being rederived while neither the
    // text nor the groups above it have changed.
    if (now != settled) *group = codePartOf(level, items, itemCodes, text);
    settled = now;
}

// items and codes are parallel lists. A text missing from items, or an index past the end of
// codes, gives zeros of the group's width, such as "0000" for level 6, while levels 3 and 4 give
// an empty string.
QString codePartOf(int level, const QStringList& items, const QStringList& codes, const QString& text) {
    int position = 1, width = 2;
    switch (level) {
    case 0:
        break;
    case 1:
        position = 3, width = 3;
        break;
    case 2:
        position = 6, width = 3;
        break;
    case 5:
        position = 9, width = 3;
        break;
    case 6:
        position = 12, width = 4;
        break;
    default:
        return QString();
    }
    const qsizetype i = text.isEmpty() ? -1 : items.indexOf(text);
    if (i < 0 || i >= codes.size()) return QString(width, u'0');
    return mid(codes[i], position, width);
}
