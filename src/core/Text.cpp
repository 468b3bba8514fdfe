#include "core/Text.h"

#include <QDate>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <string_view>

QString ОбрезатьПробелы(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.mid(b, e - b);
}

std::optional<qint64> ЦелоеВПределах(double value, qint64 min, qint64 max) {
    const double whole = std::nearbyint(value);
    // Compared as doubles: the bounds may not be exact doubles, so the last
    // step checks the integer itself once it is surely representable.
    if (!(whole >= double(min) && whole <= double(max))) return std::nullopt;
    if (whole >= 9223372036854775807.0 || whole < -9223372036854775808.0) return std::nullopt;
    const qint64 n = qint64(whole);
    if (n < min || n > max) return std::nullopt;
    return n;
}

qint64 ЦелоеОграниченное(double value, qint64 min, qint64 max) {
    if (std::isnan(value)) return min;
    if (const std::optional<qint64> n = ЦелоеВПределах(value, min, max)) return *n;
    return std::nearbyint(value) < double(min) ? min : max;
}

double ЗначениеЧисла(const QString& text) {
    return ЗначениеЧисла(QStringView(text));
}

double ЗначениеЧисла(QStringView text) {
    // Digits with one point at most and a sign before them, the form of almost
    // every field a file of points holds, go to from_chars as they stand.
    if (!text.isEmpty() && text.size() <= 32) {
        char plain[32];
        size_t n = 0;
        bool digits = false, point = false, whole = true;
        for (qsizetype i = 0; i < text.size() && whole; ++i) {
            const QChar c = text[i];
            if (ЭтоЦифра(c)) {
                plain[n++] = char(c.unicode());
                digits = true;
            } else if (c == u'.' && !point) {
                plain[n++] = '.';
                point = true;
            } else if (i == 0 && (c == u'-' || c == u'+')) {
                if (c == u'-') plain[n++] = '-';
            } else {
                whole = false;
            }
        }
        if (whole && digits) {
            double v = 0.0;
            const auto [end, ec] = std::from_chars(plain, plain + n, v);
            (void)end;
            return ec != std::errc() || !std::isfinite(v) ? 0.0 : v;
        }
        if (whole) return 0.0;
    }
    // A number fits the stack: readers of large files call this for every field.
    QVarLengthArray<QChar, 64> s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n') s += c;
    if (s.size() >= 2 && s[0] == u'&') {
        QChar k = s[1].toUpper();
        int base = k == u'H' ? 16 : (k == u'O' ? 8 : 0);
        if (base) {
            qsizetype i = 2;
            qint64 v = 0;
            while (i < s.size()) {
                int d = -1;
                QChar c = s[i].toUpper();
                if (c >= u'0' && c <= u'9')
                    d = c.unicode() - u'0';
                else if (base == 16 && c >= u'A' && c <= u'F')
                    d = c.unicode() - u'A' + 10;
                if (d < 0 || d >= base) break;
                v = v * base + d;
                if (v > (qint64(1) << 40)) break;
                ++i;
            }
            return double(v);
        }
    }
    std::string num;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) num += char(s[i++].unicode());
    bool digits = false, point = false;
    while (i < s.size()) {
        QChar c = s[i];
        if (ЭтоЦифра(c)) {
            num += char(c.unicode());
            digits = true;
        } else if (c == u'.' && !point) {
            num += '.';
            point = true;
        } else {
            break;
        }
        ++i;
    }
    if (!digits) return 0.0;
    if (i < s.size() && (s[i].toUpper() == u'E' || s[i].toUpper() == u'D')) {
        std::string exp = "e";
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) exp += char(s[j++].unicode());
        bool expDigits = false;
        while (j < s.size() && ЭтоЦифра(s[j])) {
            exp += char(s[j++].unicode());
            expDigits = true;
        }
        if (expDigits) num += exp;
    }
    // from_chars reads "." whatever the C locale says: the application takes
    // LC_NUMERIC from the environment, and a Russian one makes strtod stop at ".".
    if (!num.empty() && num[0] == '+') num.erase(0, 1);
    double v = 0.0;
    const auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
    (void)end;
    if (ec != std::errc() || !std::isfinite(v)) return 0.0;
    return v;
}

namespace {

// Where the shortest text of a number that reads back the same has at most 15
// digits (a number read from a text, mostly), that text is the nearest of 15
// digits, never a tie: the text QString::number(value, 'g', 15) gives, when
// without an exponent. Its length in `g`, or 0 for a number it does not fit.
size_t короткийТекст(double value, char (&g)[48]) {
    const double a = std::fabs(value);
    if (!(a >= 1e-4 && a < 1e15)) return 0;
    // A number of at most four decimals (coordinates, areas): the nearest
    // number to an integer of at most 15 digits over a power of ten is that
    // decimal, the one text of 15 digits or less that reads back the same.
    static constexpr double powers[] = {1, 10, 100, 1000, 10000};
    for (int k = 0; k <= 4; ++k) {
        const double scaled = std::nearbyint(a * powers[k]);
        if (scaled >= 1e15) break;
        if (scaled / powers[k] != a) continue;
        auto whole = static_cast<unsigned long long>(scaled);
        char digits[24];
        int n = 0;
        do {
            digits[n++] = char('0' + whole % 10);
            whole /= 10;
        } while (whole > 0 || n <= k);
        size_t out = 0;
        if (value < 0) g[out++] = '-';
        for (int i = n - 1; i >= k; --i)
            g[out++] = digits[i];
        int last = 0; // the decimals without trailing zeros
        while (last < k && digits[last] == '0')
            ++last;
        if (last < k) {
            g[out++] = '.';
            for (int i = k - 1; i >= last; --i)
                g[out++] = digits[i];
        }
        return out;
    }
    const auto [end, error] = std::to_chars(g, g + sizeof g, value, std::chars_format::fixed);
    if (error != std::errc()) return 0;
    int digits = 0;
    for (const char* p = g; p != end; ++p)
        if ((*p >= '1' && *p <= '9') || (*p == '0' && digits > 0)) ++digits;
    return digits <= 15 ? size_t(end - g) : 0;
}

} // namespace

QString ЧислоВТекст(double value) {
    if (!std::isfinite(value) || value == 0) return QStringLiteral("0");
    char g[48];
    if (const size_t n = короткийТекст(value, g)) return QString::fromLatin1(g, qsizetype(n));
    QString s = QString::number(value, 'g', 15);
    const double a = std::fabs(value);
    if (s.contains(u'e') && a >= 1e-5 && a < 1e15) {
        // Small magnitudes stay in plain notation, with 15 significant digits.
        const int exp10 = int(std::floor(std::log10(a)));
        s = QString::number(value, 'f', std::max(0, 14 - exp10));
        if (s.contains(u'.')) {
            while (s.endsWith(u'0'))
                s.chop(1);
            if (s.endsWith(u'.')) s.chop(1);
        }
    }
    return s;
}

namespace {

// The rounding on the text of the number, for what the fast way leaves (an exponent, many digits).
QString округлитьЧерезТекст(double value, int digits, bool halfEven) {
    if (!std::isfinite(value)) value = 0;
    if (digits < 0) digits = 0;
    QString g = QString::number(value, 'g', 15);
    if (g.contains(u'e')) {
        if (std::fabs(value) < 1e-5)
            g = QStringLiteral("0");
        else
            return QString::number(value, 'f', digits);
    }
    bool negative = g.startsWith(u'-');
    if (negative) g.remove(0, 1);
    QString intPart = g.section(u'.', 0, 0);
    QString frac = g.contains(u'.') ? g.section(u'.', 1) : QString();
    bool roundUp = frac.size() > digits && frac[digits] >= u'5';
    if (roundUp && halfEven && frac[digits] == u'5') {
        bool exactHalf = true;
        for (qsizetype k = digits + 1; k < frac.size(); ++k)
            if (frac[k] != u'0') exactHalf = false;
        const QChar last = digits > 0 ? frac[digits - 1] : (intPart.isEmpty() ? QChar(u'0') : intPart.back());
        if (exactHalf && (last.unicode() - u'0') % 2 == 0) roundUp = false;
    }
    frac = frac.left(digits).leftJustified(digits, u'0');
    QString all = intPart + frac;
    if (roundUp) {
        int k = int(all.size()) - 1;
        while (k >= 0) {
            if (all[k] == u'9') {
                all[k] = u'0';
                --k;
            } else {
                all[k] = QChar(all[k].unicode() + 1);
                break;
            }
        }
        if (k < 0) all.prepend(u'1');
    }
    QString ip = all.left(all.size() - digits);
    QString fp = all.right(digits);
    if (ip.isEmpty()) ip = QStringLiteral("0");
    QString out = digits ? ip + u'.' + fp : ip;
    bool zero = true;
    for (QChar c : out)
        if (c != u'0' && c != u'.') zero = false;
    if (negative && !zero) out.prepend(u'-');
    return out;
}

} // namespace

QString ОкруглитьДесятичное(double value, int digits, bool halfEven) {
    if (!std::isfinite(value)) value = 0;
    if (digits < 0) digits = 0;
    // The same steps on the 15 significant digits in a buffer of bytes: a
    // correctly rounded shortest form of 15 digits is the same text that
    // QString::number(value, 'g', 15) gives.
    char g[48];
    std::string_view text(g, короткийТекст(value, g));
    if (text.empty()) {
        const auto [end, error] = std::to_chars(g, g + sizeof g, value, std::chars_format::general, 15);
        text = std::string_view(g, error == std::errc() ? size_t(end - g) : 0);
        if (error != std::errc() || text.find('e') != std::string_view::npos)
            return округлитьЧерезТекст(value, digits, halfEven);
    }
    if (digits > 40) return округлитьЧерезТекст(value, digits, halfEven);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    const size_t dot = text.find('.');
    const std::string_view intPart = text.substr(0, dot);
    const std::string_view frac = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    const size_t d = size_t(digits);
    bool roundUp = frac.size() > d && frac[d] >= '5';
    if (roundUp && halfEven && frac[d] == '5') {
        bool exactHalf = true;
        for (size_t k = d + 1; k < frac.size(); ++k)
            if (frac[k] != '0') exactHalf = false;
        const char last = d > 0 ? frac[d - 1] : (intPart.empty() ? '0' : intPart.back());
        if (exactHalf && (last - '0') % 2 == 0) roundUp = false;
    }
    // The digits without the point, a place in front for a carry.
    char all[104];
    size_t n = 1;
    for (char c : intPart)
        all[n++] = c;
    for (size_t k = 0; k < d; ++k)
        all[n++] = k < frac.size() ? frac[k] : '0';
    size_t first = 1;
    if (roundUp) {
        size_t k = n;
        while (k > first && all[k - 1] == '9')
            all[--k] = '0';
        if (k > first)
            ++all[k - 1];
        else
            all[--first] = '1';
    }
    const size_t intDigits = n - first - d;
    QString out;
    out.reserve(qsizetype(n - first + 3));
    if (intDigits == 0) out += u'0';
    bool zero = true;
    for (size_t k = first; k < n; ++k) {
        if (k == first + intDigits && d > 0) out += u'.';
        if (all[k] != '0') zero = false;
        out += QLatin1Char(all[k]);
    }
    if (negative && !zero) out.prepend(u'-');
    return out;
}

double ЧислоИзЦифр(const QString& text) {
    QString d = QStringLiteral("0");
    for (QChar c : text)
        if (ЭтоЦифра(c)) d += c;
    return ЗначениеЧисла(d);
}

QString УбратьДвойныеПробелы(QString& value) {
    while (value.contains(QStringLiteral("  ")))
        value.replace(QStringLiteral("  "), QStringLiteral(" "));
    return value;
}

QString ПослеДвоеточия(QString& text, bool shortForm) {
    text = ОбрезатьПробелы(text);
    if (!shortForm) return text;
    qsizetype p = text.lastIndexOf(u':');
    return p < 0 ? text : text.mid(p);
}

QString ВыделитьЧисло(const QString& text, int mode) {
    QString out;
    const qsizetype n = text.size();
    auto digitAt = [&](qsizetype i) { return i >= 0 && i < n && ЭтоЦифра(text[i]); };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (mode == 1) {
            if (ЭтоЦифра(c)) continue;
            if (i > 0 && (c == u',' || c == u'.' || c == u' ' || c == u'-') && digitAt(i - 1) &&
                digitAt(i + 1))
                continue;
            out += c;
        } else if (mode == 2) {
            if (ЭтоЦифра(c)) out += c;
        } else {
            if (!(ЭтоЦифра(c) || c == u'.' || c == u',' || c == u';' || c == u':' || c == u'-')) continue;
            if ((c == u'.' || c == u',') && i > 0) {
                bool keep = text[i - 1] == u'=' || (digitAt(i - 1) && digitAt(i + 1));
                if (!keep) continue;
            }
            out += c;
        }
    }
    return out;
}

QString ИзUTF8(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}

QString ОчиститьЗначение(QString& text, bool dashToEmpty) {
    text = ОбрезатьПробелы(text);
    while (!text.isEmpty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == QChar(0)))
        text.chop(1);
    УбратьДвойныеПробелы(text);
    text = ОбрезатьПробелы(text);
    text.remove(QChar(30));
    if (dashToEmpty && text == QStringLiteral("-")) text.clear();
    if (!text.isEmpty() && text != QStringLiteral("-") && text.contains(u'-')) {
        bool onlyDashes = true;
        for (QChar c : text)
            if (c != u'-' && c != u' ') onlyDashes = false;
        if (onlyDashes) return dashToEmpty ? QString() : QStringLiteral("-");
    }
    return text;
}

QString ОкруглитьЦелое(QString& text) {
    const QString input = text;
    QString t = text;
    t.replace(u',', u'.');
    const double v = ЗначениеЧисла(t);
    const QString normal = ЧислоВТекст(v);
    text = normal;
    if (v == std::trunc(v)) return input;
    // Number text with an exponent is a magnitude below 1e-5 (or one too large for
    // its fraction to be written): its first decimal is 0, not the digit after the
    // point of the mantissa.
    qsizetype dot = normal.indexOf(u'.');
    QChar first = (dot >= 0 && dot + 1 < normal.size() && !normal.contains(u'e', Qt::CaseInsensitive))
                      ? normal[dot + 1]
                      : QChar(u'0');
    double whole = std::trunc(v);
    if (!(first >= u'0' && first <= u'4')) whole += v < 0 ? -1 : 1;
    return ЧислоВТекст(whole);
}

QString УбратьЗвездочки(QString& text) {
    if (text.isEmpty()) return text;
    text.replace(u'*', u' ');
    text = ОбрезатьПробелы(text);
    УбратьДвойныеПробелы(text);
    return text;
}

QString ДатаВФорматXML(const QString& text) {
    if (text.isEmpty() || text == QStringLiteral("-")) return QString();
    bool twice = false;
    for (QChar sep : {QChar(u'.'), QChar(u'/'), QChar(u' '), QChar(u','), QChar(u'-')})
        if (text.count(sep) == 2) twice = true;
    if (!twice) return QString();
    QString t = text;
    t.replace(u'.', u'/');
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,4})[/\\-, ](\\d{1,2})[/\\-, ](\\d{1,4})(?:[ "
                       "T]+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    auto m = re.match(t);
    if (!m.hasMatch()) return QString();
    int a = m.captured(1).toInt(), b = m.captured(2).toInt(), c = m.captured(3).toInt();
    int y, mo, d;
    if (m.captured(1).size() == 4) {
        y = a;
        mo = b;
        d = c;
    } else {
        d = a;
        mo = b;
        y = c;
        // A year of fewer than four digits could be any century: it is no date.
        if (m.captured(3).size() != 4) return QString();
    }
    QDate date(y, mo, d);
    if (!date.isValid()) return QString();
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString Формат2Знака(QString& text) {
    text = ОбрезатьПробелы(text);
    QString t = text;
    t.replace(u',', u'.');
    return ОкруглитьДесятичное(ЗначениеЧисла(t), 2);
}

bool ЛогическоеЗначение(const QString& text) {
    const QString l = text.toLower();
    return l == QStringLiteral("да") || l == QStringLiteral("истина") || l == QStringLiteral("yes") ||
           l == QStringLiteral("true") || text == QStringLiteral("1") || text == QStringLiteral("-1");
}

QString НачалоДлинногоТекста(const QString& text, qsizetype limit) {
    if (text.size() <= limit) return {};
    qsizetype cut = limit;
    if (cut > 0 && text[cut - 1].isHighSurrogate()) --cut;
    return text.left(cut) + QStringLiteral("\n… [текст сокращен для показа: показаны первые ") +
           QString::number(cut) + QStringLiteral(" из ") + QString::number(text.size()) +
           QStringLiteral(" знаков; в окне он не изменяется и хранится целиком]");
}
