/*
 * Widget-free rules of table editing. They read column kinds from ОписаниеГраф, round cell texts
 * by a column's rule, decide which cell texts stay as typed, build the row insertion and deletion
 * questions, find a table's compound-value columns, sort out the keys that open a sub-record, and
 * keep "Строка N" references pointing at the right rows as rows move. Apart from reading
 * ОписаниеГраф they keep no state; the window passes in what it reads from its grids.
 */
#include "mainwindow/GridRules.h"

#include "core/Text.h"
#include "definitions/Definitions.h"

#include <algorithm>
#include <cmath>

// Prefixing "0" makes an empty cell read "0" and leaves a number's value alone: "5" reads as "05",
// that is 5.
double ЧислоОпределения(const QString& cell) {
    return ЗначениеЧисла(QStringLiteral("0") + cell);
}

int ВидРедактораГрафы(int g) {
    // Rows outside ОписаниеГраф give kind 0.
    if (g < 0 || g >= ОписаниеГраф.ЧислоСтрок()) return 0;
    return int(ЧислоОпределения(ОписаниеГраф.Редактор.value(g)));
}

double ВысотаПодписиНадТаблицей(const QString& caption, double textWidth, double rowWidth,
                                double lineHeight) {
    if (ОбрезатьПробелы(caption).isEmpty()) return 0;
    const double width = std::nearbyint(rowWidth);
    // The number of whole row widths in the text width plus one, both rounded first: a text 2500
    // wide in a row 1000 wide takes floor(2.5) + 1 = 3 lines. A row width of 0 or less gives one
    // line.
    const double lines = width > 0 ? std::floor(std::nearbyint(textWidth) / width) + 1 : 1;
    return lineHeight * lines;
}

// 0 also means no limit, and larger numbers are capped at 32767; a negative number or a non-number
// gives nothing.
std::optional<int> ПределПоМаксДлине(const QString& maxLength) {
    const QString t = maxLength.trimmed();
    if (maxLength.isEmpty()) return 32767;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < 0) return std::nullopt;
    return n == 0 ? 32767 : std::min(n, 32767);
}

// ---- table rounding ----

namespace {

// A text as the rounding to `decimals` places writes it: a minus maybe, the
// whole part without leading zeros, the point and exactly `decimals` digits
// (no point for none), at most 15 digits in all, and either a whole part
// other than 0 or at most four decimals. Its number has that text as its
// shortest one, so the rounding gives the text back without reading it.
bool ТекстОкруглен(QStringView text, qsizetype decimals) {
    // The digits of the whole part are counted after an optional leading minus.
    qsizetype i = !text.isEmpty() && text[0] == u'-' ? 1 : 0;
    const qsizetype wholeStart = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
        ++i;
    const qsizetype whole = i - wholeStart;
    // An empty whole part (".5", "-") or a leading zero ("012") is never taken as rounded.
    if (whole == 0 || (whole > 1 && text[wholeStart] == u'0')) return false;
    if (decimals == 0) return i == text.size() && whole <= 15;
    // After the whole part there must be a point and then exactly `decimals` further characters,
    // all digits.
    if (i >= text.size() || text[i] != u'.' || text.size() - i - 1 != decimals) return false;
    for (qsizetype k = i + 1; k < text.size(); ++k)
        if (text[k] < u'0' || text[k] > u'9') return false;
    const bool zeroWhole = whole == 1 && text[wholeStart] == u'0';
    if (zeroWhole && decimals > 4) return false;
    // A zero whole part adds no significant digits, nor do the zeros right after its point:
    // "-0.05" with 2 decimals counts 1; "123.45" counts 5.
    qsizetype significant = zeroWhole ? decimals : whole + decimals;
    if (zeroWhole)
        for (qsizetype k = i + 1; k < text.size() && text[k] == u'0'; ++k)
            --significant;
    return significant <= 15;
}

} // namespace

QString ОкруглитьПоПравилу(const QString& text, const QString& rule) {
    // An empty text, a lone dash or an empty rule returns the text unchanged.
    if (text.isEmpty() || text == QStringLiteral("-") || rule.isEmpty()) return text;
    // When the text is already in its rounded form it is returned unparsed; the rule's length is
    // the number of decimals ("000" → 3). The rules "-1" and "-2" always go on to parsing.
    if (rule != QStringLiteral("-1") && rule != QStringLiteral("-2") && ТекстОкруглен(text, rule.size()))
        return text;
    QString t = text;
    t.replace(u',', u'.');
    const double value = ЗначениеЧисла(t);
    // A value of 0 keeps its text, with only the comma replaced: "0,000" gives "0.000".
    if (value == 0) return t;
    if (rule == QStringLiteral("-1")) return t;
    if (rule == QStringLiteral("-2")) {
        // The plain text of the value first, so "12.0" is written "12".
        QString plain = ЧислоВТекст(value);
        return ОкруглитьЦелое(plain);
    }
    // Only the rule's length counts here: "00" rounds to two places.
    return ОкруглитьДесятичное(value, int(rule.size()));
}

QString ПравилоВидаХарактеристики(const QString& code, const QString& columnRule) {
    const QString c = code.trimmed();
    // Codes are compared after trimming: "01" and "03" take "-2"; "02" and "04" to "07" take "0".
    if (c == QStringLiteral("01") || c == QStringLiteral("03")) return QStringLiteral("-2");
    if (c == QStringLiteral("02") || c == QStringLiteral("04") || c == QStringLiteral("05") ||
        c == QStringLiteral("06") || c == QStringLiteral("07"))
        return QStringLiteral("0");
    return columnRule;
}

bool ЭтоТаблицаХарактеристик(const QString& tableKey, const QString& firstColumnKey) {
    return tableKey == QStringLiteral("ХхарактерТабл") &&
           firstColumnKey == QStringLiteral("ХхарактерТаблТип");
}

std::optional<QString> ПрочеркВместо(const QString& text) {
    // Only a text with a dash besides others can come out as a lone dash.
    if (text.size() < 2 || !text.contains(u'-')) return std::nullopt;
    // The cleaning runs on a copy, so the caller's text is never altered here.
    QString cleaned = text;
    if (ОчиститьЗначение(cleaned, false) == QStringLiteral("-") && text != QStringLiteral("-"))
        return QStringLiteral("-");
    return std::nullopt;
}

// ---- leaving a cell ----

bool ТекстЯчейкиНеЧистится(const QString& text, const QString& caption, bool hiddenColumn) {
    // Any one of the three conditions keeps the text; the words are matched in any case and
    // anywhere in the text or caption.
    if (hiddenColumn) return true;
    if (text.contains(QStringLiteral("appliedfile"), Qt::CaseInsensitive)) return true;
    for (const char16_t* words : {u"имя pdf-файла", u"имя файла", u"путь к файлу"})
        if (caption.contains(QString::fromUtf16(words), Qt::CaseInsensitive)) return true;
    return false;
}

// ---- rows and cells ----

Выделение НормализоватьВыделение(int row, int col, int rowSel, int colSel) {
    Выделение s;
    // Whichever corner the selection started from, r1 ≤ r2 and c1 ≤ c2: corners (5, 3) and (2, 1)
    // give rows 2–5 and columns 1–3.
    s.r1 = std::min(row, rowSel);
    s.r2 = std::max(row, rowSel);
    s.c1 = std::min(col, colSel);
    s.c2 = std::max(col, colSel);
    return s;
}

ВидВопросаСтрок ВидВопроса(const Выделение& s, int cols) {
    // Checked before the one-cell case: in a grid of 4 columns, columns 1 to 3 count as all of
    // them.
    if (s.всеГрафы(cols)) return ВидВопросаСтрок::ВсеГрафы;
    if (s.однаЯчейка()) return ВидВопросаСтрок::ОднаЯчейка;
    return ВидВопросаСтрок::Блок;
}

QString ВопросВставки(ВидВопросаСтрок kind, bool oneRow) {
    // One cell and blocks ask Yes/No/Cancel; whole rows ask OK/Cancel, with the singular or plural
    // word chosen by oneRow.
    switch (kind) {
    case ВидВопросаСтрок::ОднаЯчейка:
        return QStringLiteral(
            "Вставить одну строку - нажмите \"Да\", вставить одну ячейку со сдвигом вниз "
            "содержимого столбца - нажмите \"Нет\", не выполнять вставку - нажмите \"Отмена\"?");
    case ВидВопросаСтрок::ВсеГрафы:
        return QStringLiteral("Вставить ") + (oneRow ? QStringLiteral("строку") : QStringLiteral("строки")) +
               QStringLiteral(" - нажмите \"Ok\", не выполнять вставку - нажмите \"Отмена\"?");
    case ВидВопросаСтрок::Блок:
        // Blocks fall through to the question after the switch.
        break;
    }
    return QStringLiteral(
        "Вставить строки - нажмите \"Да\", вставить ячейки (блок) со сдвигом вниз содержимого "
        "столбцов - нажмите \"Нет\", не выполнять вставку - нажмите \"Отмена\"?");
}

QString ВопросУдаления(ВидВопросаСтрок kind, bool oneRow) {
    switch (kind) {
    case ВидВопросаСтрок::ОднаЯчейка:
        return QStringLiteral(
            "Удалить одну строку - нажмите \"Да\", удалить одну ячейку со сдвигом вверх "
            "содержимого столбца - нажмите \"Нет\", не выполнять удаление - нажмите \"Отмена\"?");
    case ВидВопросаСтрок::ВсеГрафы:
        return QStringLiteral("Удалить ") + (oneRow ? QStringLiteral("строку") : QStringLiteral("строки")) +
               QStringLiteral(" - нажмите \"Ok\", не выполнять удаление - нажмите \"Отмена\"?");
    case ВидВопросаСтрок::Блок:
        break;
    }
    return QStringLiteral(
        "Удалить строки - нажмите \"Да\", удалить ячейки (блок) со сдвигом вверх содержимого "
        "столбцов - нажмите \"Нет\", не выполнять удаление - нажмите \"Отмена\"?");
}

bool ЯчейкаПустаДляУдаления(const QString& text) {
    // Upper-casing first lets the words match in any case; they are removed wherever they occur,
    // so "Черный нет" counts as empty.
    QString t = text.toUpper();
    t.remove(QStringLiteral("ЧЕРНЫЙ"));
    t.remove(QStringLiteral("НЕТ"));
    return ОбрезатьПробелы(t).isEmpty();
}

bool ВыделениеПустоДляУдаления(const Выделение& s, const std::function<QString(int, int)>& text) {
    // Bounds are inclusive and the scan stops at the first cell that is not empty.
    for (int r = s.r1; r <= s.r2; ++r)
        for (int c = s.c1; c <= s.c2; ++c)
            if (!ЯчейкаПустаДляУдаления(text(r, c))) return false;
    return true;
}

// ---- compound values ----

QString КлючиСоставныхГраф(int first, const QString& table) {
    QString keys;
    // A negative first gives no keys.
    if (first < 0) return keys;
    // A table's columns are the consecutive ОписаниеГраф rows from `first` with that Таблица; the
    // scan ends at the first row of another table.
    for (int g = first; g < ОписаниеГраф.ЧислоСтрок() && ОписаниеГраф.Таблица[g] == table; ++g) {
        if (ВидРедактораГрафы(g) != ВидРедактора::Составное) continue;
        if (!keys.isEmpty()) keys += u' ';
        keys += ОписаниеГраф.Графа[g];
    }
    return keys;
}

bool ГрафаСоставнойГруппы(int first, int g, const QString& table) {
    if (g < 0 || g >= ОписаниеГраф.ЧислоСтрок()) return false;
    const QString keys = КлючиСоставныхГраф(first, table);
    if (keys.isEmpty()) return false;
    // A row belongs when its Справочник names exactly the joined compound keys, or when it is a
    // compound column itself.
    return ОписаниеГраф.Справочник[g] == keys || ВидРедактораГрафы(g) == ВидРедактора::Составное;
}

bool КлавишаОткрываетЗапись(int keyCode, int shift) {
    // Nonpositive codes and a shift state of 2 open nothing, whatever the key.
    if (keyCode <= 0 || shift == 2) return false;
    if (keyCode >= 112 && keyCode <= 135) return false; // F1 … F24
    switch (keyCode) {
    case 9:  // Tab
    case 13: // Enter
    case 16: // Shift
    case 17: // Ctrl
    case 18: // Alt
    case 19: // Pause
    case 20: // Caps Lock
    case 27: // Escape
    case 33: // Page Up
    case 34: // Page Down
    case 35: // End
    case 36: // Home
    case 37: // arrows
    case 38:
    case 39:
    case 40:
    case 44: // Print Screen
    case 45: // Insert
    case 91: // system keys
    case 92:
    case 93:
    case 144: // Num Lock
    case 145: // Scroll Lock
        return false;
    default:
        return true;
    }
}

// ---- points of a section and references to their rows ----

namespace {
struct ПараТаблиц {
    const char16_t* линии;
    const char16_t* точки;
};
// Each line table with its point table; the lookups below compare names in any case and return the
// first match.
constexpr ПараТаблиц ТаблицыЛиний[] = {
    {u"ГПЛинии", u"ГПТочки"}, {u"РУЛинии", u"РУТочки"}, {u"ЧУЛинии", u"ЧУТочки"}, {u"ПлЛинии", u"ПлТочки"}};
// The trailing blank belongs to the prefix, so "Строка7" is not read as a reference.
const QString kRowWord = QStringLiteral("Строка ");
} // namespace

QString ТаблицаТочекЛиний(const QString& lineTable) {
    for (const ПараТаблиц& p : ТаблицыЛиний)
        if (lineTable.compare(QString::fromUtf16(p.линии), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(p.точки);
    return QString();
}

QString ТаблицаЛинийТочек(const QString& pointTable) {
    for (const ПараТаблиц& p : ТаблицыЛиний)
        if (pointTable.compare(QString::fromUtf16(p.точки), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(p.линии);
    return QString();
}

QString ПунктТочки(const QString& contour, const QString& number, const QString& x, const QString& y,
                   const QString& rowNumber) {
    const QString tx = ОбрезатьПробелы(x), ty = ОбрезатьПробелы(y);
    // A coordinate that is blank or a lone dash leaves the row out of the list.
    if (tx.isEmpty() || tx == QStringLiteral("-") || ty.isEmpty() || ty == QStringLiteral("-"))
        return QString();
    const QString n = ОбрезатьПробелы(number);
    if (n.isEmpty()) return kRowWord + ОбрезатьПробелы(rowNumber);
    // The joined text is trimmed again after the contour and number are put together.
    return ОбрезатьПробелы(ОбрезатьПробелы(contour) + QStringLiteral(" | ") + n);
}

std::optional<int> СтрокаСсылки(const QString& text) {
    const QString t = text.trimmed();
    if (!t.startsWith(kRowWord, Qt::CaseInsensitive)) return std::nullopt;
    bool ok = false;
    const int n = t.mid(kRowWord.size()).trimmed().toInt(&ok);
    // "строка 7" reads 7; "Строка 0" and "Строка x" read nothing.
    if (!ok || n < 1) return std::nullopt;
    return n;
}

QString СсылкаНаСтроку(int row) {
    return kRowWord + QString::number(row);
}

int СтрокаПослеВставки(int n, int first, int count) {
    // Example: inserting 2 rows at 5 moves a reference to 5 to 7 and leaves 4 alone.
    return n >= first ? n + count : n;
}

std::optional<int> СтрокаПослеУдаления(int n, int first, int count) {
    if (n < first) return n;
    // Example: deleting 2 rows from 5 leaves 4, drops references to 5 and 6, and moves 7 to 5.
    if (n < first + count) return std::nullopt;
    return n - count;
}
