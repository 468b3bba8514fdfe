/*
 * Turns the house, korpus and building texts into one key, finds the first DOMA record whose
 * comma-separated house list holds that key, and fills the code groups and the index, OKATO and
 * code boxes from the matching street, place or house row. СостояниеУточнения holds the codes and
 * house texts last refined, so a call where neither has changed only records the codes again. The
 * last function gives the window sizes with or without the house line.
 */
#include "address/HouseMatching.h"

#include "core/Text.h"

#include <QStringList>

namespace {

// The value of the leading decimal digits, 0 without any (bounded, so that
// no list item overflows it).
qint64 leadingNumber(const QString& text) {
    qint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') break;
        // Clamping at each step keeps value * 10 within qint64 however long the digit run is;
        // "12а" gives 12, "а12" gives 0.
        value = std::min<qint64>(value * 10 + (c.unicode() - u'0'), 1'000'000'000);
    }
    return value;
}

// The number before the first blank, the lower-cased word after it.
void numberAndWord(const QString& text, QString& number, QString& word) {
    // Callers pass only texts with a blank, so number and word are both the text's own pieces: "12
    // вл" gives "12" and "вл".
    const qsizetype space = text.indexOf(u' ');
    number = text.left(space);
    word = text.mid(space + 1).toLower();
}

} // namespace

QString КлючДома(const QString& house, const QString& korpus, const QString& building) {
    QString h = house, k = korpus, s = building, number, word;
    // A house word changes the key's prefix, so "12 вл" becomes "влд12"; any other word is dropped
    // and leaves "12".
    if (!h.isEmpty() && h.contains(u' ')) {
        numberAndWord(h, number, word);
        if (word == QStringLiteral("вл"))
            h = QStringLiteral("влд") + number;
        else if (word == QStringLiteral("сооружение"))
            h = QStringLiteral("сооружение") + number;
        else
            h = number;
    }
    if (!k.isEmpty()) {
        if (!k.contains(u' ')) {
            k = QStringLiteral("к") + k;
        } else {
            numberAndWord(k, number, word);
            // "вл" on the korpus counts as a holding only when there is no house text, and
            // "строение" becomes "стр" only when the building is empty or a литера.
            if (word == QStringLiteral("вл") && h.isEmpty())
                k = QStringLiteral("влд") + number;
            else if (word == QStringLiteral("сооружение"))
                k = QStringLiteral("сооружение") + number;
            else if (word == QStringLiteral("строение") &&
                     (building.isEmpty() || building.contains(QStringLiteral("литера"))))
                k = QStringLiteral("стр") + number;
            else
                k = QStringLiteral("к") + number;
        }
    }
    if (!s.isEmpty()) {
        if (!s.contains(u' ')) {
            s = QStringLiteral("стр") + s;
        } else {
            numberAndWord(s, number, word);
            if (word == QStringLiteral("литера"))
                s = QStringLiteral("литер") + number;
            else if (word == QStringLiteral("сооружение") && k.isEmpty())
                s = QStringLiteral("сооружение") + number;
            else if (word == QStringLiteral("корп") && k.isEmpty())
                s = QStringLiteral("к") + number;
            else
                s = QStringLiteral("стр") + number;
        }
    }
    return h + k + s;
}

bool ДомВЭлементеСписка(const QString& item, const QString& key) {
    QString t = item;
    bool even = false, odd = false;
    // The Ч prefix marks even numbers and Н odd; each is stripped before the range is read.
    if (t.left(1).toUpper() == QStringLiteral("Ч")) even = true, t.remove(0, 1);
    if (t.left(1).toUpper() == QStringLiteral("Н")) odd = true, t.remove(0, 1);
    const bool range = t.contains(u'-');
    if (range || even || odd) {
        // With no range the bounds are 1 to 999, and any upper bound of 999 widens to 10000. So
        // "(2-999)" gives 2 to 10000, and a bare "Ч" accepts every even number from 1 to 10000.
        qint64 lower = 1, upper = 999;
        if (range) {
            t.remove(u'(').remove(u')');
            lower = leadingNumber(t);
            upper = leadingNumber(t.mid(t.indexOf(u'-') + 1));
        }
        if (upper == 999) upper = 10000;
        // Range and parity items match only keys that start with a digit; the key's leading number
        // is then checked, so "14к2" counts as 14.
        if (key.isEmpty() || key[0] < u'0' || key[0] > u'9') return false;
        const qint64 n = leadingNumber(key);
        if (n < lower || n > upper) return false;
        if (even && n % 2 != 0) return false;
        if (odd && n % 2 == 0) return false;
        return true;
    }
    if (item.compare(key, Qt::CaseInsensitive) == 0) return true;
    // A holding key also matches the list's "двлд" spelling: "влд12" matches the item "двлд12".
    if (!key.contains(QStringLiteral("влд"))) return false;
    QString holding = key;
    holding.replace(QStringLiteral("влд"), QStringLiteral("двлд"));
    return item.compare(holding, Qt::CaseInsensitive) == 0;
}

// Returns the first record in order whose list holds the key, or -1.
int НайтиДом(const std::vector<ЗаписьДома>& records, const QString& key) {
    for (size_t i = 0; i < records.size(); ++i)
        for (const QString& item : records[i].дома.split(u','))
            if (ДомВЭлементеСписка(item, key)) return int(i);
    return -1;
}

ИтогУточнения УточнитьКоды(const ClassifierStore& store, bool classifierOpen, int mode, КодыАдреса& codes,
                           СостояниеУточнения& state, const QString& streetText,
                           const std::array<QString, 3>& houseTexts, КодыПолей& boxes) {
    ИтогУточнения out;
    if (!classifierOpen) return out;
    out.ran = true;
    // Refinement runs only when the codes or the house texts differ from those last refined.
    const bool changed = codes.all() != state.УточненныеКоды || houseTexts != state.tags;
    if (changed) {
        out.label2Visible = false;
        std::optional<ClassifierRow> found;
        const QString place =
            codes.КодРегиона + codes.КодРайона + codes.КодГорода + codes.КодНаселенногоПункта;
        if (codes.КодУлицы != QStringLiteral("0000")) {
            for (const ClassifierRow& r : store.rows(ClassifierTable::STREET, place + codes.КодУлицы)) {
                // Skips house-type rows and any row whose code does not end in "00" from position
                // 15; the street is the row whose item text equals the typed street.
                if (r.SOCR.compare(QStringLiteral("ДОМ"), Qt::CaseInsensitive) == 0 || r.CODE.mid(15) != "00")
                    continue;
                if (itemText(r) == streetText) {
                    found = r;
                    break;
                }
            }
        } else {
            for (const ClassifierRow& r : store.rows(ClassifierTable::KLADR, place)) {
                // Without a street, the first KLADR row of the place whose code ends in "00" from
                // position 11 gives the boxes.
                if (r.CODE.mid(11) != QStringLiteral("00")) continue;
                found = r;
                break;
            }
        }
        // If no row is found, the boxes are cleared.
        boxes = found ? КодыПолей{found->INDEX, found->OCATD, found->CODE} : КодыПолей{};

        codes.КодДома = QStringLiteral("0000");
        // Modes 2 and 4 skip the house lookup, so the house group stays zeros and state.tags is
        // left as it was.
        if (mode != 2 && mode != 4) {
            state.tags = houseTexts;
            std::array<QString, 3> t;
            bool lookUp = false;
            for (size_t i = 0; i < 3; ++i) {
                t[i] = ОбрезатьПробелы(houseTexts[i]);
                // The list is read only if some trimmed text is non-empty and has at most one
                // blank.
                if (!t[i].isEmpty() && t[i].count(u' ') <= 1) lookUp = true;
            }
            std::vector<ЗаписьДома> records;
            if (lookUp)
                for (const ClassifierRow& r : store.rows(ClassifierTable::DOMA, place + codes.КодУлицы))
                    records.push_back({QString(r.NAME).remove(u' '), r.INDEX, r.CODE, r.OCATD});
            const int i = records.empty() ? -1 : НайтиДом(records, КлючДома(t[0], t[1], t[2]));
            if (i >= 0) {
                const ЗаписьДома& r = records[size_t(i)];
                boxes = {r.индекс, r.окато, r.код};
                // The house group is the record's code from position 15 onward.
                codes.КодДома = r.код.mid(15);
                out.label2Visible = true;
                out.label2 = QStringLiteral("Дом в кладр (для сведения): ") + r.дома;
            }
        }
    }
    // Stored on every run, so an unchanged call that comes next does nothing.
    state.УточненныеКоды = codes.all();
    return out;
}

РазмерыОкнаАдреса размерыСоСпискомДомов(bool label2Visible, int label2Height, bool chkRFVisible) {
    // The base height depends on whether the check box is shown; when the house line is visible,
    // its height plus fixed offsets is added to that base.
    const int b = chkRFVisible ? 4575 : 4215;
    if (!label2Visible) return {b, b + 105, b + 900};
    return {label2Height + b + 100, label2Height + b + 205, label2Height + b + 985};
}
