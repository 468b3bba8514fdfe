/*
 * Reads and writes the coordinate-import options held in the global ИмпортКоординат record. The
 * text-import set of each mode is stored in the "User" settings group and read back from it. The
 * spreadsheet and Word-table dialog input is checked first, and only then copied into the record.
 * Key filters and a line cleaner serve the dialogs and the text reader. Every mode argument passes
 * through РежимТекста, so any out-of-range mode acts as mode 0.
 */
#include "import/coordinates/ImportParameters.h"

#include "core/Text.h"
#include "definitions/Definitions.h"
#include "import/coordinates/CoordinateReaders.h"
#include "platform/Settings.h"

#include <limits>
#include <optional>

namespace {

// The settings group that every key in this file is read from and written to.
const QString User = QStringLiteral("User");

// A stored truth value; a text that is none gives the default.
bool storedBool(const QString& key, bool byDefault) {
    const QString t =
        ОбрезатьПробелы(settings::get(User, key, byDefault ? QStringLiteral("1") : QStringLiteral("0")));
    const QString l = t.toLower();
    // Trimmed first, so " 1 " is true; the test is case-insensitive, so "TRUE" is true as well.
    if (t == u"-1" || t == u"1" || l == u"true") return true;
    // A stored empty text reads as false even when byDefault is true; any other text, such as
    // "yes", gives byDefault.
    if (t == u"0" || t.isEmpty() || l == u"false") return false;
    return byDefault;
}

// A stored whole number; a text without one, or one beyond 32 bits, gives the default.
int storedInt(const QString& key, int byDefault) {
    const QString t = ОбрезатьПробелы(settings::get(User, key, QString::number(byDefault)));
    bool ok = false;
    // Parsed as a double, so a stored "3.0" still yields a number.
    const double v = t.toDouble(&ok);
    if (!ok) return byDefault;
    return int(ЦелоеВПределах(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
                   .value_or(byDefault));
}

// The leading number of a box as the checks read it: blanks trimmed, empty or no number 0.
double leadingNumber(const QString& text) {
    return ЗначениеЧисла(ОбрезатьПробелы(text));
}

// Empty text or text without a number gives 0 through leadingNumber; otherwise the value is passed
// through ЦелоеОграниченное within the int range.
int wholeOrZero(const QString& text) {
    return int(ЦелоеОграниченное(leadingNumber(text), std::numeric_limits<int>::min(),
                                 std::numeric_limits<int>::max()));
}

} // namespace

// ОдинНомер is not set here, so it keeps whatever value it has. Several flags, such as
// СевероЗапад, start true here although the struct defaults them to false.
void НачальныеЗначенияИмпорта() {
    ::ПараметрыExcel& excel = ИмпортКоординат.ПараметрыExcel;
    excel.Буквы = {QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")};
    excel.Столбцы = {2, 3, 1};
    excel.Строки = {4, 100};
    excel.ДоПустойСтроки = true;

    ::ПараметрыВставки& p = ИмпортКоординат.ПараметрыВставки;
    p.СевероЗапад = true;
    p.ПоЧасовой = true;
    p.ПоменятьXY = false;
    p.Нумерация = 1;
    p.ПрефиксН = 1;
    p.НачальныйНомер = 1;
    p.СТекущейСтроки = false;
    p.Уточняемые = false;
    p.ПустаяСтрока = true;
    p.ПропускатьВершины = true;

    // Replaces the import styles with the struct's defaults.
    СтилиИмпорта = НастройкиСтилейИмпорта{};
}

int НачальныйНомерИзТекста(const QString& text, int current) {
    const double value = ЗначениеЧисла(text);
    const std::optional<qint64> n =
        ЦелоеВПределах(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!n) return current;
    // For example, "12" gives 12, while "0" and "-5" both give 1.
    return *n < 1 ? 1 : int(*n);
}

bool ПустаяСтрокаДоступна(const QString& sectionKey) {
    const int section = НомерРаздела(sectionKey);
    // A section index outside ГрафическиеРазделы, negative ones included, counts as not a drawing
    // section, so the box is offered.
    return !(section >= 0 && section < ГрафическиеРазделы.size() && ГрафическиеРазделы[section]);
}

QString ПроверитьПараметрыExcel(const ВводExcel& in) {
    const char16_t* coordinate[] = {u"X", u"Y"};
    // In Word mode the boxes hold column numbers: 0 or no number means unselected. Only X and Y
    // are required, so the names column may be 0.
    if (in.режимWord) {
        for (int k = 0; k < 2; ++k)
            if (leadingNumber(in.столбцы[size_t(k)]) == 0)
                return QStringLiteral("Не выбран столбец для ввода координаты ") +
                       QString::fromUtf16(coordinate[k]) + u'.';
    } else {
        std::array<QString, 3> c;
        for (size_t k = 0; k < 3; ++k)
            c[k] = ОбрезатьПробелы(in.столбцы[k]);
        for (int k = 0; k < 2; ++k)
            if (c[size_t(k)].isEmpty())
                return QStringLiteral("Не выбран столбец для ввода координаты ") +
                       QString::fromUtf16(coordinate[k]) + u'.';
        // Excel column names are one or two letters; a third character rejects the box.
        for (int k = 0; k < 2; ++k)
            if (c[size_t(k)].size() > 2)
                return QStringLiteral("Некорректное наименование столбца для ввода координаты ") +
                       QString::fromUtf16(coordinate[k]) + u'.';
        if (c[2].size() > 2)
            return QStringLiteral("Некорректное наименование столбца для ввода наименований точек.");
        // The comparison uses the trimmed texts and is exact.
        if (c[0] == c[1]) return QStringLiteral("Столбцы для ввода координат X и Y совпадают.");
    }
    const double first = leadingNumber(in.перваяСтрока);
    // 0, or any value above 65536, rejects the first row.
    if (first == 0 || first > 65536) return QStringLiteral("Некорректный номер начальной строки.");
    // The last row is checked only when "до строки:" is chosen.
    if (in.доСтроки) {
        const double last = leadingNumber(in.последняяСтрока);
        if (last == 0 || last > 65536) return QStringLiteral("Некорректный номер конечной строки.");
        if (first > last) return QStringLiteral("Номер конечной строки меньше, чем номер начальной строки.");
    }
    return {};
}

void СохранитьПараметрыExcel(const ВводExcel& in, ::ПараметрыExcel& out) {
    // Word mode fills only Столбцы and leaves Буквы as they were; Excel mode does the reverse.
    if (in.режимWord) {
        for (size_t k = 0; k < 3; ++k)
            out.Столбцы[k] = wholeOrZero(in.столбцы[k]);
    } else {
        // Trimmed: a blank typed around a letter would name no column.
        for (size_t k = 0; k < 3; ++k)
            out.Буквы[k] = ОбрезатьПробелы(in.столбцы[k]);
    }
    // Both rows are stored even when the last one is unused.
    out.Строки = {wholeOrZero(in.перваяСтрока), wholeOrZero(in.последняяСтрока)};
    // The stored flag is the inverse of the radio choice.
    out.ДоПустойСтроки = !in.доСтроки;
}

bool ДопустимаБукваСтолбца(QChar& c) {
    // QChar(8) is Backspace, passed through unchanged.
    if (c == QChar(8)) return true;
    const QChar upper = c.toUpper();
    // Upper-cased before the range test, so 'b' passes as 'B'; a letter whose upper case falls
    // outside A–Z is refused.
    if (upper < u'A' || upper > u'Z') return false;
    c = upper;
    return true;
}

bool ДопустимаЦифра(QChar c) {
    return c == QChar(8) || ЭтоЦифра(c);
}

int РежимТекста(int mode) {
    return mode >= 0 && mode <= 2 ? mode : 0;
}

// Each key is a prefix plus the mode digit: for example, mode 1 keeps its separator under "sImT1".
void ЗагрузитьПараметрыТекста(int mode) {
    const int m = РежимТекста(mode);
    const size_t i = size_t(m);
    ::ПараметрыТекста& t = ИмпортКоординат.ПараметрыТекста;
    const QString mark = QString::number(m);
    const QString separator = settings::get(User, QStringLiteral("sImT") + mark,
                                            m == 0 ? QStringLiteral(" ") : QStringLiteral("\t"));
    // Only the first character is kept; an empty stored text gives a blank.
    t.Разделитель[i] = separator.isEmpty() ? QChar(u' ') : separator.front();
    t.СОбозначениями[i] = storedBool(QStringLiteral("bImTp0") + mark, true);
    t.МногоПробеловКакОдин[i] = storedBool(QStringLiteral("bImTp1") + mark, true);
    t.УдалитьНачальныеПробелы[i] = storedBool(QStringLiteral("bImTp2") + mark, true);
    for (int k = 0; k < 3; ++k)
        t.Столбцы[size_t(m * 3 + k)] = storedInt(QStringLiteral("iImT") + QString::number(k) + mark, m + k);
}

void СохранитьПараметрыТекста(int mode) {
    const int m = РежимТекста(mode);
    const size_t i = size_t(m);
    const ::ПараметрыТекста& t = ИмпортКоординат.ПараметрыТекста;
    const QString mark = QString::number(m);
    // Same keys as the load, so loading after a save gives the record back.
    settings::save(User, QStringLiteral("sImT") + mark, QString(t.Разделитель[i]));
    settings::save(User, QStringLiteral("bImTp0") + mark, settings::fromBool(t.СОбозначениями[i]));
    settings::save(User, QStringLiteral("bImTp1") + mark, settings::fromBool(t.МногоПробеловКакОдин[i]));
    settings::save(User, QStringLiteral("bImTp2") + mark, settings::fromBool(t.УдалитьНачальныеПробелы[i]));
    for (int k = 0; k < 3; ++k)
        settings::save(User, QStringLiteral("iImT") + QString::number(k) + mark,
                       QString::number(t.Столбцы[size_t(m * 3 + k)]));
}

QString ПроверитьСтолбцыТекста(const ::ПараметрыТекста& t, int mode, const QString* text,
                               const QString& fileName) {
    const size_t m = size_t(РежимТекста(mode));
    const int name = t.Столбцы[m * 3], x = t.Столбцы[m * 3 + 1], y = t.Столбцы[m * 3 + 2];
    const bool names = t.СОбозначениями[m];
    // The names column is checked only when names are on, and 0 passes.
    if (names && name < 0)
        return QStringLiteral(
            "Номер столбца обозначений точек не может быть меньше 0 (0 - без обозначений).");
    if (x < 1) return QStringLiteral("Номер столбца X должен быть не меньше 1: столбцы считаются с 1.");
    if (y < 1) return QStringLiteral("Номер столбца Y должен быть не меньше 1: столбцы считаются с 1.");
    // Without the file text, only the range checks above apply.
    if (!text) return {};
    // A count of 0 is reported as the separator being absent from the lines.
    const qsizetype fields = НаибольшееЧислоПолей(*text, t, int(m));
    if (fields == 0)
        return QStringLiteral("В строках файла \"") + fileName +
               QStringLiteral("\" нет выбранного разделителя. Выберите другой разделитель.");
    const auto beyond = [&](const QString& what, int column) {
        return QStringLiteral("Номер столбца ") + what + QStringLiteral(" (") + QString::number(column) +
               QStringLiteral(") больше количества столбцов в строках файла \"") + fileName +
               QStringLiteral("\" (") + QString::number(fields) + QStringLiteral(").");
    };
    // For example, with 3 fields and X in column 4, the message names 4 and 3.
    if (names && name > fields) return beyond(QStringLiteral("обозначений точек"), name);
    if (x > fields) return beyond(QStringLiteral("X"), x);
    if (y > fields) return beyond(QStringLiteral("Y"), y);
    return {};
}

QString ОчиститьСтрокуТекста(const QString& line, int mode) {
    const size_t m = size_t(РежимТекста(mode));
    const ::ПараметрыТекста& t = ИмпортКоординат.ПараметрыТекста;
    QString out = line;
    // Only the ' ' character counts as a blank here; tabs are kept.
    if (t.УдалитьНачальныеПробелы[m]) {
        qsizetype i = 0;
        while (i < out.size() && out[i] == u' ')
            ++i;
        out.remove(0, i);
    }
    // Runs after the leading strip, so with both flags on a leading run disappears entirely; with
    // only this flag, "  a" becomes " a".
    if (t.МногоПробеловКакОдин[m]) {
        QString joined;
        joined.reserve(out.size());
        for (QChar c : out)
            if (!(c == u' ' && joined.endsWith(u' '))) joined += c;
        out = joined;
    }
    return out;
}
