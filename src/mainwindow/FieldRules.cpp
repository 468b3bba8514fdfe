/*
 * Window-free rules of field editing, each depending only on its arguments, the global lists it
 * reads (ИменаСимволов, РасширенияШаблонов) and the number helpers of core/Text.h. The path
 * helpers share lastSeparator, so "\" and "/" split folders the same way throughout, and the
 * file-name check shares kForbidden. The two tables are plain data. ПравилаДоступности is read by
 * key together with УправляющиеПоля and ЧастьДоступна, which decide which parts of each governed
 * range apply.
 */
#include "mainwindow/FieldRules.h"

#include "core/Globals.h"
#include "core/Text.h"

#include <cmath>
#include <limits>

namespace {

bool isSeparator(QChar c) {
    return c == u'\\' || c == u'/';
}

// Scans from the end and gives -1 when there is no separator, so callers that add 1 start at 0 and
// keep the whole text; for "a/b\c" it gives 3.
qsizetype lastSeparator(const QString& s) {
    for (qsizetype i = s.size() - 1; i >= 0; --i)
        if (isSeparator(s[i])) return i;
    return -1;
}

// The characters a file name must not hold, in the order the check reports them.
const QString kForbidden = QStringLiteral("\":<>|?*/\\");

} // namespace

// ---- marks and file names ----

QString СкобкиДобавить(const QString& s) {
    return u'<' + s + u'>';
}

QString СкобкиУбрать(const QString& s) {
    if (s.size() >= 2 && s.front() == u'<' && s.back() == u'>') return s.mid(1, s.size() - 2);
    return s;
}

bool ЕстьСкобки(const QString& s) {
    QString t = ОбрезатьПробелы(s);
    t.remove(u'\t');
    t.remove(u'\n');
    t.remove(u'\r');
    return t.size() >= 2 && t.front() == u'<' && t.back() == u'>';
}

QString ЭкранироватьСкобки(QString& text) {
    for (const QString& tag : ИменаСимволов)
        text.replace(u'<' + tag + u'>', u'{' + tag + u'}');
    return text;
}

QString GetFileNameWithoutExtension(const QString& filename) {
    const qsizetype dot = filename.lastIndexOf(u'.');
    // A point before the last separator belongs to a folder: "C:/my.dir/file" has its point at 5
    // and a separator at 9, so it comes back unchanged, while "a.txt" gives "a".
    if (dot < 0 || dot == filename.size() - 1 || dot < lastSeparator(filename)) return filename;
    return filename.left(dot);
}

QString GetFileNameFromPath(const QString& path) {
    return path.mid(lastSeparator(path) + 1);
}

QString editПроверкаИмениФайла(QString& sFile, QString& sIMstr) {
    sIMstr.clear();
    for (QChar c : kForbidden)
        if (sFile.contains(c)) {
            sIMstr = c;
            break;
        }
    QString clean;
    clean.reserve(sFile.size());
    for (QChar c : sFile)
        if (!kForbidden.contains(c) && c != u';' && c != QChar(0)) clean += c;
    sFile = clean;
    return clean;
}

// ---- number rules ----

QString ПрименитьПравилоЧисла(const QString& text, const QString& rule) {
    if (rule.isEmpty() || rule == QStringLiteral("-1")) return text;
    QString t = text;
    t.replace(u',', u'.');
    const double value = ЗначениеЧисла(t);
    if (rule == QStringLiteral("-2")) {
        QString plain = ЧислоВТекст(value);
        return ОкруглитьЦелое(plain);
    }
    int digits = 0;
    // Every "0" in the rule counts wherever it stands, so "000" asks for three decimals and a rule
    // without zeros asks for none.
    for (QChar c : rule)
        if (c == u'0') ++digits;
    return ОкруглитьДесятичное(value, digits);
}

std::optional<QString> ПравилоХарактеристики(const QString& kindCode, const QString& definedRule) {
    if (kindCode == QStringLiteral("01") || kindCode == QStringLiteral("03") ||
        kindCode == QStringLiteral("04"))
        return QStringLiteral("-2");
    if (kindCode == QStringLiteral("02") || kindCode == QStringLiteral("05") ||
        kindCode == QStringLiteral("06"))
        return definedRule;
    return std::nullopt;
}

int МинутыАвтосохранения(const QString& text) {
    // The leading "0" makes an empty text read as 0; only the upper bound of 60 constrains, since
    // the lower one is the int minimum.
    return int(
        ЦелоеОграниченное(ЗначениеЧисла(QStringLiteral("0") + text), std::numeric_limits<int>::min(), 60));
}

// ---- compound values ----

QString ОчиститьТекстАдреса(const QString& text) {
    QString t = text.trimmed();
    if (t.endsWith(u',')) t.chop(1);
    return t;
}

QString ВидПодзаписиПоля(const QString& kind, const QString& storedValue, bool statementGknSetting,
                         int version) {
    const QString requests = QStringLiteral("Requests_GZK_Realty"), gkn = QStringLiteral("StatementGKN");
    // Only the statement kind is resolved; a stored value naming StatementGKN wins over one naming
    // Requests_GZK_Realty because it is checked first.
    if (kind != requests) return kind;
    if (storedValue.contains(gkn)) return gkn;
    if (storedValue.contains(requests)) return requests;
    // When the value names neither, the settings choice gives StatementGKN, except in version 2,
    // where it gives the requests kind.
    return statementGknSetting && version != 2 ? gkn : requests;
}

const ПараАдресныхПолей АдресныеПары[17] = {
    {u"ЗДАдресXML", u"ЗДАдрес"},
    {u"ПЩАдресXML", u"ПЩАдрес"},
    {u"КМАдресXML", u"КМАдрес"},
    {u"ОУАдресАг", u"XMLАдресАг"},
    {u"ОУАдресЮЛ", u"XMLАдресЮЛ"},
    {u"ОУАдрес", u"ОУАдресЗемУч"},
    {u"ЧАдресXML", u"ХАдресЗд"},
    {u"ИДАдресФЛXML", u"ИДАдресФЛ"},
    {u"ИДАдресФЛДовXML", u"ИДАдресФЛДов"},
    {u"ЮЛАдресЮЛXML", u"ЮЛАдресЮЛ"},
    {u"ЮЛАдресФЛДовXML", u"ЮЛАдресФЛДов"},
    {u"ГАдресФЛДовXML", u"ГАдресФЛДов"},
    {u"ЗУАдресСтароеXML", u"ЗУАдресСтарое"},
    {u"ЗУАдресНовоеXML", u"ЗУАдресНовое"},
    {u"НАдресСтароеXML", u"НАдресСтарое"},
    {u"НАдресНовоеXML", u"НАдресНовое"},
    {u"ПомАдресXML", u"ПомАдресЗд"},
};

// ---- governed fields ----

const ПравилоДоступности ПравилаДоступности[3] = {
    {u"АктВидЗак", u"АктФизЛицо", u"АктИЮЛСтрана", u"АктОрг", u"АктИЮЛСтрана", false},
    {u"КИТип", u"ТЛКИФиз", u"КИОргОтчество", u"КИОрг", u"", true},
    {u"ЗакТип", u"ЗакНаим", u"ЗакДолжность", u"ЗакПредст", u"", true},
};

QStringList УправляющиеПоля(int version) {
    if (version < 3) return {QStringLiteral("АктВидЗак"), QStringLiteral("КИТип"), QStringLiteral("ЗакТип")};
    return {QStringLiteral("АктВидЗак")};
}

bool ЧастьДоступна(const QString& governing, int part, const QString& v) {
    if (v.isEmpty()) return false;
    const bool one = v == QStringLiteral("1");
    if (governing == QStringLiteral("АктВидЗак")) {
        // For АктВидЗак the code "4" enables parts 1 and 2 together, "1" enables only part 0, and
        // any other non-empty code enables only part 1.
        if (part == 0) return one;
        if (part == 1) return !one;
        return v == QStringLiteral("4");
    }
    // For КИТип, part 0 is on for "1" and the later parts only for "2"; ЗакТип keeps part 0 on for
    // any non-empty code and the rest on for all codes but "1".
    if (governing == QStringLiteral("КИТип")) return part == 0 ? one : v == QStringLiteral("2");
    if (governing == QStringLiteral("ЗакТип")) return part == 0 ? true : !one;
    return false;
}

// ---- side buttons ----

int ИндексФильтраШаблона(const QString& currentText, const QString& storedIndex) {
    const QString name = currentText.mid(lastSeparator(currentText) + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0) {
        // The extension is upper-cased, and its 0-based position becomes a 1-based filter: "x.xlt"
        // gives 2.
        const qsizetype k = РасширенияШаблонов.indexOf(name.mid(dot + 1).toUpper());
        if (k >= 0) return int(k) + 1;
    }
    const double stored = ЗначениеЧисла(QStringLiteral("0") + storedIndex);
    // Stored values from 1 up to below 5 truncate to a filter number; anything else, an empty text
    // included, falls back to the first filter.
    return stored >= 1 && stored < 5 ? int(stored) : 1;
}

// ---- drawing ----

double УголПодписиЛинии(double x1, double y1, double x2, double y2) {
    constexpr double pi = 3.14159265358979;
    const double dX = x2 - x1, dY = y2 - y1;
    // The x check avoids dividing by zero: a vertical segment starts at a right angle, any other
    // at the acute angle of |dY/dX| to the X axis.
    double a = x1 != x2 ? std::fabs(std::atan(dY / dX)) : pi / 2;
    if (dX < 0 && dY >= 0)
        a = pi - a;
    else if (dX <= 0 && dY < 0)
        a = pi + a;
    else if (dX > 0 && dY < 0)
        a = 2 * pi - a;
    a -= pi / 2;
    // The label lies at the direction less a right angle, and values between π/2 and 3π/2 would
    // read upside down, so they are turned by π. Both (0,0)→(1,1) and (0,0)→(-1,-1) give -45
    // degrees: the first is -π/4 directly, the second is 5π/4 - π/2 = 3π/4, turned to -π/4.
    if (a > pi / 2 && a < 1.5 * pi) a -= pi;
    return a / pi * 180;
}
