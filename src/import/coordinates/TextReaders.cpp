// Delimited text and CSV files of points.
#include "import/coordinates/CoordinateReaders.h"

#include "core/Text.h"
#include "import/coordinates/ImportParameters.h"

#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

QStringList СтрокиТекста(const QString& text) {
    QStringList lines;
    qsizetype from = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines << text.mid(from, i - from);
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        from = i + 1;
    }
    if (from < n) lines << text.mid(from);
    return lines;
}

QString БезПробеловПоКраям(const QString& text) {
    qsizetype a = 0, b = text.size();
    while (a < b && text[a] == u' ')
        ++a;
    while (b > a && text[b - 1] == u' ')
        --b;
    return text.mid(a, b - a);
}

namespace {

// The fields of a line: views into it, so that a large file costs no text of
// its own per field.
using Поля = QVarLengthArray<QStringView, 16>;

QStringView безПробеловПоКраям(QStringView s) {
    while (!s.isEmpty() && s.front() == u' ')
        s = s.mid(1);
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

// The line split at every separator; with `runs` a run of separators splits once.
void разделить(QStringView line, QChar separator, bool runs, Поля& fields) {
    fields.clear();
    const char16_t sep = separator.unicode();
    const char16_t* const begin = line.utf16();
    const char16_t* const end = begin + line.size();
    const char16_t* from = begin;
    for (const char16_t* c = begin; c != end; ++c) {
        if (*c != sep) continue;
        fields.append(QStringView(from, c - from));
        if (runs)
            while (c + 1 != end && c[1] == sep)
                ++c;
        from = c + 1;
    }
    fields.append(QStringView(from, end - from));
}

// The text with every run of spaces made one space.
QString собрать(QStringView f, bool runs) {
    bool twoSpaces = false;
    if (runs)
        for (qsizetype i = 1; i < f.size() && !twoSpaces; ++i)
            twoSpaces = f[i] == u' ' && f[i - 1] == u' ';
    if (!twoSpaces) return f.toString();
    QString out;
    out.reserve(f.size());
    for (QChar c : f)
        if (!(c == u' ' && out.endsWith(u' '))) out += c;
    return out;
}

// A line with nothing but blanks and separators: no point, and nothing skipped.
bool пустаяСтрока(QStringView line, QChar separator) {
    for (QChar c : line)
        if (c != u' ' && c != u'\t' && c != separator) return false;
    return true;
}

// The coordinate in a field (from 1): the field must be a number and nothing else.
bool координата(const Поля& fields, qsizetype column, double& value) {
    return column >= 1 && column <= fields.size() && ЧислоЦеликом(fields[column - 1], value);
}

// A point's name from its field: one double quote at each end dropped (a
// name of a lone quote keeps it), then the spaces at both ends.
QString имяТочки(QStringView name, bool runs) {
    if (name.size() > 1 && name.startsWith(u'"')) name = name.mid(1);
    if (name.size() > 1 && name.endsWith(u'"')) name.chop(1);
    return собрать(безПробеловПоКраям(name), runs);
}

// The lines of a text file of points as the layout of the mode splits them:
// a CR is dropped wherever it stands and LF ends a line; the blanks are
// cleaned as the two boxes ask. f gets the fields of each line that is not
// blank; a line without the separator comes as one field.
template <class F> void ДляСтрокРазметки(const QString& text, const ::ПараметрыТекста& p, int mode, F&& f) {
    const size_t m = size_t(mode);
    const QChar separator = p.Разделитель[m];
    const bool leading = p.УдалитьНачальныеПробелы[m], runs = p.МногоПробеловКакОдин[m];
    Поля fields;
    QString withoutCr;
    const QStringView all(text);
    for (qsizetype from = 0, n = all.size(); from < n;) {
        qsizetype end = all.indexOf(u'\n', from);
        if (end < 0) end = n;
        QStringView line = all.sliced(from, end - from);
        from = end + 1;
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.contains(u'\r')) {
            withoutCr = line.toString();
            withoutCr.remove(u'\r');
            line = withoutCr;
        }
        if (leading)
            while (!line.isEmpty() && line.front() == u' ')
                line = line.mid(1);
        if (пустаяСтрока(line, separator)) continue;
        разделить(line, separator, runs && separator == u' ', fields);
        f(fields);
    }
}

// How often a character stands in a text, four characters to a step: the
// lanes of a word that hold it are the ones left zero after the XOR.
qsizetype сколькоРаз(QStringView text, char16_t character) {
    const char16_t* c = text.utf16();
    const char16_t* const end = c + text.size();
    constexpr std::uint64_t low = 0x7FFF7FFF7FFF7FFF, high = 0x8000800080008000, lanes = 0x0001000100010001;
    const std::uint64_t pattern = lanes * character;
    qsizetype count = 0;
    for (; end - c >= 4; c += 4) {
        std::uint64_t word;
        std::memcpy(&word, c, sizeof word);
        word ^= pattern;
        const std::uint64_t nonZero = ((((word & low) + low) | word) & high) >> 15;
        count += 4 - qsizetype((nonZero * lanes) >> 48);
    }
    for (; c != end; ++c)
        count += *c == character;
    return count;
}

} // namespace

qsizetype ЧислоСтрокТекста(QStringView text) {
    const qsizetype lf = сколькоРаз(text, u'\n');
    return (lf > 0 ? lf : сколькоРаз(text, u'\r')) + 1;
}

namespace {

// The full reading of a field, for what the quick one leaves.
bool числоПолностью(QStringView text, double& value) {
    QVarLengthArray<char, 64> s;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == 0x00A0) continue;
        if (u == u',') {
            s.append('.');
        } else if (u == u'D' || u == u'd') {
            s.append('e');
        } else if (u < 128 &&
                   (ЭтоЦифра(c) || u == u'.' || u == u'+' || u == u'-' || u == u'e' || u == u'E')) {
            s.append(char(u));
        } else {
            return false;
        }
    }
    // sign? digits [. digits] (a digit at least), then e sign? digits
    qsizetype i = 0;
    const qsizetype n = s.size();
    const auto digitsAt = [&](qsizetype& k) {
        const qsizetype from = k;
        while (k < n && s[k] >= '0' && s[k] <= '9')
            ++k;
        return k - from;
    };
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    const qsizetype mantissa = i;
    qsizetype digits = digitsAt(i);
    if (i < n && s[i] == '.') {
        ++i;
        digits += digitsAt(i);
    }
    if (digits == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        if (digitsAt(i) == 0) return false;
    }
    if (i != n) return false;
    // from_chars takes no "+" before the number; the exponent's own sign it reads.
    const char* from = s.data();
    if (s[0] == '+') from = s.data() + mantissa;
    double v = 0.0;
    const auto [end, ec] = std::from_chars(from, s.data() + n, v);
    if (ec != std::errc() || end != s.data() + n || !std::isfinite(v)) return false;
    value = v;
    return true;
}

} // namespace

namespace {

constexpr double степени[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A sign, up to 15 digits and a point with at most 22 digits after it are
// read here: the digits and the power of ten are both exact doubles, so
// their quotient is the double nearest to the number, as the full reading
// gives it. Anything else (a blank, an exponent, more digits) goes there.
[[gnu::always_inline]] inline bool числоКороткое(QStringView text, double& value) {
    const char16_t* const end = text.utf16() + text.size();
    const char16_t* c = text.utf16();
    const bool minus = c != end && *c == u'-';
    if (c != end && (*c == u'-' || *c == u'+')) ++c;
    std::uint64_t digits = 0;
    const char16_t* const whole = c;
    while (c != end && char16_t(*c - u'0') < 10)
        digits = digits * 10 + (*c++ - u'0');
    qsizetype count = c - whole, fraction = 0;
    if (c != end && (*c == u'.' || *c == u',')) {
        const char16_t* const part = ++c;
        while (c != end && char16_t(*c - u'0') < 10)
            digits = digits * 10 + (*c++ - u'0');
        fraction = c - part;
        count += fraction;
    }
    if (c != end || count == 0 || count > 15) return false;
    value = double(digits) / степени[fraction];
    if (minus) value = -value;
    return true;
}

bool пробел(char16_t u) {
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == 0x00A0;
}

} // namespace

bool ЧислоЦеликом(QStringView text, double& value) {
    if (числоКороткое(text, value)) return true;
    const char16_t* const end = text.utf16() + text.size();
    std::uint64_t digits = 0;
    int significant = 0, fraction = 0;
    bool point = false, negative = false, sign = false, any = false;
    for (const char16_t* c = text.utf16(); c != end; ++c) {
        const char16_t u = *c;
        if (u >= u'0' && u <= u'9') {
            if (digits != 0 || u != u'0') ++significant;
            digits = digits * 10 + (u - u'0');
            if (significant > 15) return числоПолностью(text, value);
            fraction += point;
            any = true;
        } else if (пробел(u)) {
            continue;
        } else if (u == u'.' || u == u',') {
            if (point) return false; // a second point
            point = true;
        } else if ((u == u'-' || u == u'+') && !sign && !any && !point) {
            sign = true;
            negative = u == u'-';
        } else {
            return числоПолностью(text, value);
        }
    }
    if (!any || fraction > 22) return числоПолностью(text, value);
    value = double(digits) / степени[fraction];
    if (negative) value = -value;
    return true;
}

bool ЧислоБезПробелов(QStringView text, double& value) {
    if (числоКороткое(text, value)) return true;
    for (const QChar c : text)
        if (пробел(c.unicode())) return false;
    return ЧислоЦеликом(text, value);
}

std::optional<double> ЧислоЦеликом(QStringView text) {
    double value = 0;
    if (!ЧислоЦеликом(text, value)) return std::nullopt;
    return value;
}

ТочкиИзФайла ЧитатьТекст(const QString& text) {
    const ::ПараметрыТекста& p = ИмпортКоординат.ПараметрыТекста;
    const bool runs = p.МногоПробеловКакОдин[0];
    const int nameColumn = p.Столбцы[0], xColumn = p.Столбцы[1], yColumn = p.Столбцы[2];
    // A name column of 0 takes no names from the file: the points are numbered.
    const bool names = p.СОбозначениями[0] && nameColumn > 0;
    const qsizetype required = std::max({names ? nameColumn : 0, xColumn, yColumn});

    ТочкиИзФайла out;
    out.точки.reserve(size_t(сколькоРаз(text, u'\n') + 1));
    int accepted = 0;
    ДляСтрокРазметки(text, p, 0, [&](const Поля& fields) {
        if (fields.size() < 2 || fields.size() < required) {
            ++out.пропущено;
            return;
        }
        double x, y;
        if (!координата(fields, xColumn, x) || !координата(fields, yColumn, y)) {
            ++out.пропущено;
            return;
        }
        ++accepted;
        ТочкаИмпорта& t = out.точки.emplace_back();
        if (names) {
            t.Имя = имяТочки(fields[nameColumn - 1], runs);
        } else {
            t.Имя = QString::number(accepted);
        }
        t.X = x;
        t.Y = y;
    });
    return out;
}

namespace {

// A word of a CSV header: blanks and one pair of double quotes around it dropped.
QStringView словоЗаголовка(QStringView field) {
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == QChar(0x00A0); };
    const auto trim = [&](QStringView w) {
        while (!w.isEmpty() && blank(w.front()))
            w = w.mid(1);
        while (!w.isEmpty() && blank(w.back()))
            w.chop(1);
        return w;
    };
    field = trim(field);
    if (field.size() > 1 && field.startsWith(u'"') && field.endsWith(u'"'))
        field = trim(field.sliced(1, field.size() - 2));
    return field;
}

// Whether a word is one of the words, case ignored. A comparison that ignores
// case folds letter by letter, so only words of the same length can be equal:
// the rest are not compared.
bool одноИз(QStringView word, std::initializer_list<QStringView> words) {
    return std::any_of(words.begin(), words.end(), [&](QStringView w) {
        return w.size() == word.size() && word.compare(w, Qt::CaseInsensitive) == 0;
    });
}

bool единица(QStringView word) {
    return одноИз(word, {u"м", u"m", u"мм", u"mm", u"см", u"cm", u"км", u"km", u"метры", u"метров"});
}

// What a header cell names: its words before a comma, a bracket or a blank
// and a unit ("X, м", "Y (м)", "X м" name X), without the marks "!" and "*"
// the program's own tables put before a caption ("! * X, м"); and what
// stands behind that first comma or bracket, which the caption's reading
// reads only for whose points they are ("Номер точки (стояния)").
struct НазваниеГрафы {
    QStringView название;
    QStringView заРазрезом;
};
НазваниеГрафы названиеГрафы(QStringView field) {
    QStringView w = словоЗаголовка(field), behind;
    while (!w.isEmpty() && (w.front() == u'!' || w.front() == u'*' || w.front() == u' '))
        w = w.mid(1);
    for (qsizetype i = 0; i < w.size(); ++i)
        if (w[i] == u',' || w[i] == u'(' || w[i] == u'[') {
            behind = w.sliced(i + 1);
            w = w.first(i);
            break;
        }
    w = словоЗаголовка(w);
    if (const qsizetype blank = w.lastIndexOf(u' '); blank > 0 && единица(w.sliced(blank + 1)))
        w = словоЗаголовка(w.first(blank));
    return {w, behind};
}

bool начинаетсяС(QStringView word, std::initializer_list<QStringView> stems) {
    return std::any_of(stems.begin(), stems.end(),
                       [&](QStringView s) { return word.startsWith(s, Qt::CaseInsensitive); });
}

// Gives `f` the words of a caption, one by one while it returns true: split at
// blanks, "_" and "-", "№" apart from what it stands before ("№точки"), a
// Latin word at its capitals ("PointName"), a word's last point dropped ("т.",
// "No."). Behind the caption's first comma or bracket (`behind`) commas and
// brackets part words too ("(ЕГРН), стояния").
template <class F> void дляСловГрафы(QStringView caption, bool behind, F&& f) {
    qsizetype from = 0;
    const auto give = [&](qsizetype to) {
        QStringView w = caption.sliced(from, to - from);
        while (w.size() > 1 && w.back() == u'.')
            w.chop(1);
        return w.isEmpty() || w == u"." || f(w);
    };
    const qsizetype n = caption.size();
    for (qsizetype i = 0; i <= n; ++i) {
        const QChar c = i < n ? caption[i] : QChar(u' ');
        if (c == u' ' || c == u'_' || c == u'-' || c == u'\t' || c == QChar(0x00A0) ||
            (behind && (c == u',' || c == u'(' || c == u')' || c == u'[' || c == u']'))) {
            if (!give(i)) return;
            from = i + 1;
        } else if (i > from && ((caption[i - 1] == u'№' || c == u'№') ||
                                (c.unicode() < 0x80 && c.isUpper() && caption[i - 1].unicode() < 0x80 &&
                                 caption[i - 1].isLower()))) {
            if (!give(i)) return;
            from = i;
        }
    }
}

using СловаГрафы = QVarLengthArray<QStringView, 8>;
СловаГрафы словаГрафы(QStringView caption) {
    СловаГрафы words;
    дляСловГрафы(caption, false, [&](QStringView w) {
        words.append(w);
        return true;
    });
    return words;
}

// The kinds of the words a caption of the points' names is made of. Two
// closed lists name something other than the point's own name: `Свойство`
// the words that describe the point (its code, height, type, kind, the
// description of its mark, its accuracy, the method or source of its
// coordinates, a direction, angle, distance or length, its class, state,
// preservation or status, a date, a layer, a count), `Роль` the words of
// another point's role (a station, a tie or orientation point, a sighted,
// neighbouring, next or previous one), and `Прежний` the word of the
// points' own former designation ("прежний", "по прежнему плану").
// `Признак` is the closed list of words of a point's own kind
// ("Характерная", "Межевой", "Определяемая", "Control"). A word of no kind
// (`Другое`) after the points says which points a column holds ("Точка
// границы", "Пункт ГГС") and after a name or number whose it is ("Номер
// контура").
enum class СловоГрафы { Точка, Сокращение, Знак, Признак, Имя, Номер, Свойство, Роль, Прежний, Другое };

// A letter case-folded, as a comparison that ignores case folds it: Latin and
// Russian letters at once, the rest by the Unicode tables.
inline char16_t сложенная(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80) return u >= u'A' && u <= u'Z' ? char16_t(u + 0x20) : u;
    if (u >= 0x410 && u < 0x430) return char16_t(u + 0x20);
    if (u >= 0x430 && u < 0x460) return u;
    if (u >= 0x400 && u < 0x410) return char16_t(u + 0x50);
    return c.toCaseFolded().unicode();
}

СловоГрафы словоГрафы(QStringView w) {
    // A word is of the first kind, in this order, one of whose stems it begins
    // with or one of whose whole words it is. Only stems of its own first
    // letter can match, so the stems are kept by their first letters, each
    // letter's in this order: a word is compared with a few of them. Case is
    // ignored: the stems are kept case-folded, and so is each letter of the
    // word it is compared with.
    struct Основа {
        std::u16string основа; // case-folded
        bool целиком;          // a whole word, not a stem
        СловоГрафы вид;
    };
    static const std::vector<Основа> основы = [] {
        std::vector<Основа> all;
        const auto add = [&](СловоГрафы kind, bool whole, std::initializer_list<QStringView> stems) {
            for (const QStringView s : stems) {
                std::u16string folded;
                for (const QChar c : s)
                    folded += сложенная(c);
                all.push_back({std::move(folded), whole, kind});
            }
        };
        add(СловоГрафы::Свойство, false,
            {u"код",         u"code",     u"высот",     u"отметк",   u"height",    u"elev",      u"колич",
             u"числ",        u"count",    u"всего",     u"тип",      u"type",      u"описан",    u"descr",
             u"закреплен",   u"примечан", u"note",      u"comment",  u"погрешн",   u"точност",   u"accura",
             u"precis",      u"способ",   u"метод",     u"method",   u"координат", u"coord",     u"дирекц",
             u"угол",        u"angle",    u"азимут",    u"расстоян", u"проложен",  u"длин",      u"distance",
             u"length",      u"класс",    u"разряд",    u"состоян",  u"сохранн",   u"статус",    u"status",
             u"характерист", u"признак",  u"источник",  u"source",   u"слой",      u"layer",     u"remark",
             u"attr",        u"пикетаж",  u"дата",      u"date",     u"год",       u"направлен", u"direction",
             u"class",       u"state",    u"condition", u"kind",     u"preserv"});
        add(СловоГрафы::Свойство, true, {u"кол", u"вид", u"H", u"Z", u"СКП", u"Mt", u"desc"});
        add(СловоГрафы::Роль, false,
            {u"стоян", u"станц", u"station", u"привязк", u"ориентир", u"визир", u"наведен", u"смежн",
             u"сосед", u"следующ", u"предыдущ", u"reference", u"backsight"});
        add(СловоГрафы::Прежний, false, {u"прежн"});
        add(СловоГрафы::Точка, false, {u"точк", u"точек", u"пункт", u"вершин", u"пикет", u"point"});
        add(СловоГрафы::Точка, true, {u"pt", u"pnt", u"pts"});
        add(СловоГрафы::Сокращение, true, {u"т", u"тч", u"тчк"});
        add(СловоГрафы::Знак, false, {u"знак"});
        add(СловоГрафы::Признак, false,
            {u"характерн",  u"межев",     u"поворотн",       u"граничн", u"опорн",
             u"геодезич",   u"съемочн",   u"съёмочн",        u"узлов",   u"исходн",
             u"определяем", u"контрольн", u"полигонометрич", u"нов",     u"существующ",
             u"уточняем",   u"control",   u"boundary",       u"survey",  u"ground"});
        add(СловоГрафы::Признак, true, {u"хар", u"харак", u"характ"});
        add(СловоГрафы::Имя, false, {u"имя", u"имен", u"назв", u"наимен", u"наим", u"обозн", u"name"});
        add(СловоГрафы::Номер, false, {u"номер", u"№", u"num"});
        add(СловоГрафы::Номер, true,
            {u"N", u"No", u"Nr", u"N°", u"#", u"ID", u"ИД", u"NN", u"ном", u"п/п", u"пп", u"п.п", u"№п/п"});
        std::stable_sort(all.begin(), all.end(),
                         [](const Основа& a, const Основа& b) { return a.основа[0] < b.основа[0]; });
        return all;
    }();
    if (w.isEmpty()) return СловоГрафы::Другое;
    const char16_t first = сложенная(w.front());
    auto it = std::lower_bound(основы.begin(), основы.end(), first,
                               [](const Основа& s, char16_t letter) { return s.основа[0] < letter; });
    for (; it != основы.end() && it->основа[0] == first; ++it) {
        const std::u16string& stem = it->основа;
        const qsizetype n = qsizetype(stem.size());
        if (it->целиком ? w.size() != n : w.size() < n) continue;
        qsizetype i = 1; // the first letter is the stem's
        while (i < n && сложенная(w[i]) == stem[size_t(i)])
            ++i;
        if (i == n) return it->вид;
    }
    return СловоГрафы::Другое;
}

// How exactly a caption names the column of the points' names, the most
// exact first: the points themselves ("Точка", "Номер точки", "№ т.",
// "Характерная точка границы", "Пункт ГГС", "Номер межевого знака", "Point
// name", "Номера характерных точек контура"), a bare name ("Имя",
// "Наименование", "Name"), a bare number ("№", "Номер", "№ п/п", "ID"), the
// points' former designation ("Точка прежняя", "Номер точки (прежний)"), and
// last the name or number of another point ("Номер точки стояния", "Номер
// точки привязки", "Имя точки визирования"). Before its points a caption
// holds nothing but a name, a number and the points' own kind: any other word
// there says the column describes the point or names another one ("Код
// точки", "Смежная точка", "Сохранность пункта", "Населенный пункт"). After
// the points a word of something else than the point's name takes the
// caption out ("Точка стояния", "Точка привязки", "Point code"), and so does
// a count of points ("Точек в контуре"). A bare name or number of something
// the caption names ("Номер контура", "Обозначение части границы") is not the
// points'. After a name or a number of points ("Номера точек …") the words
// say whose points they are, and a word of another point's role among them,
// however far, makes them another point's; so does one behind the caption's
// first comma or bracket ("Номер точки (стояния)", "Point ID (station)"), the
// only words read there ("Номер точки (ЕГРН)" names the points). A points
// caption may hold a name or number word of its own ("Номер точки", "Point
// name", "№ т."), or only the points ("Пикет", "Исходный пункт"). A former
// word after the point word, or behind the first comma or bracket of points
// with a name or number of their own, makes the caption the points' former
// designation ("Пикет прежний", "Номер точки (прежний)"); before the point
// word it takes the caption out as a role does ("Прежняя точка"). Behind the
// first comma or bracket of a former designation a word of another point's
// role is read as if it stood without them ("Точка прежняя (стояния)" as
// "Точка прежняя стояния").
enum class ГрафаИмен { Нет, ДругойТочки, Прежнее, Номер, Имя, Точка };
struct ЧтениеГрафы {
    ГрафаИмен ранг = ГрафаИмен::Нет;
    bool своеИмя = false; // a points caption with a name or number word of its own
    // Named in the status when passed over: the caption could have given the
    // names, or holds a word of points or marks and no word describing the
    // point: it names another point ("Точка привязки", "Смежная точка", "До
    // точки") or says something the rule does not know ("Населенный пункт").
    // One that describes the point ("Код точки", "Тип знака") or counts points
    // ("Точек в контуре") is not.
    bool названа = false;
};

// A word of points that counts them, before any name or number: "Точек в
// контуре" says how many.
bool счетТочек(QStringView w, bool lead) {
    return !lead && одноИз(w, {u"точек"});
}

// One walk over the words, each classified once, read by the ranking and by
// the status alike.
ЧтениеГрафы графаИмен(const СловаГрафы& words, QStringView behind) {
    // The ranking's reading; `out` once it has taken the caption out, when
    // only the status reads on.
    bool point = false, lead = false, feature = false, abbreviation = false, name = false, number = false;
    // `former` once a former word follows the point word ("Номер точки
    // прежний", "Точка прежняя").
    bool former = false, out = false;
    // The status's: a word of points or marks, and a name or number before the first.
    bool marked = false, markedLead = false;
    for (const QStringView w : words) {
        const СловоГрафы kind = словоГрафы(w);
        if (point && lead) {
            // Points with a name or number of their own: only a word of another
            // point's role or a former word changes what the caption names.
            if (kind == СловоГрафы::Роль) return {ГрафаИмен::ДругойТочки, false, true};
            former = former || kind == СловоГрафы::Прежний;
            continue;
        }
        if (kind == СловоГрафы::Свойство) return {};
        // The status's reading, which goes on where the ranking has taken the caption out.
        if (kind == СловоГрафы::Точка && out && счетТочек(w, markedLead)) return {};
        if (kind == СловоГрафы::Имя || kind == СловоГрафы::Номер) markedLead = markedLead || !marked;
        if (kind == СловоГрафы::Точка || kind == СловоГрафы::Знак) marked = true;
        if (out) continue;
        switch (kind) {
        case СловоГрафы::Точка:
            if (счетТочек(w, lead)) return {};
            point = true;
            break;
        case СловоГрафы::Сокращение:
        case СловоГрафы::Знак:
            // "т." is a point beside a name or a number ("№ т."), a "знак" a
            // boundary mark beside one of them or "межевой".
            if (lead || (kind == СловоГрафы::Знак && feature))
                point = true;
            else
                abbreviation = true;
            break;
        case СловоГрафы::Признак:
            feature = true;
            break;
        case СловоГрафы::Имя:
        case СловоГрафы::Номер:
            (kind == СловоГрафы::Имя ? name : number) = true;
            lead = lead || !point;
            break;
        case СловоГрафы::Роль:
            out = true;
            break;
        case СловоГрафы::Прежний:
            (point ? former : out) = true;
            break;
        case СловоГрафы::Другое:
            out = !point;
            break;
        case СловоГрафы::Свойство: // has ended the reading above
            break;
        }
    }
    if (!out) {
        const bool own = name || number;
        if (point || (abbreviation && own)) {
            // Points with a name or number of their own, and the points' former
            // designation, read on behind a comma or a bracket: for a word of
            // another point's role, or for a former word alone where there is
            // a name or number of their own.
            bool role = false, formerBehind = false;
            if (own || former)
                дляСловГрафы(behind, true, [&](QStringView w) {
                    const СловоГрафы k = словоГрафы(w);
                    formerBehind = formerBehind || k == СловоГрафы::Прежний;
                    role = k == СловоГрафы::Роль;
                    return !role;
                });
            // Another point's role behind the former designation of points
            // without a name or number before them ("Точка прежняя (стояния)",
            // "Point ID прежний (стояния)") reads as it would without the
            // bracket ("Точка прежняя стояния"): no names, and the status
            // names the column.
            if (role) return {former && !lead ? ГрафаИмен::Нет : ГрафаИмен::ДругойТочки, false, true};
            return {former || formerBehind ? ГрафаИмен::Прежнее : ГрафаИмен::Точка, own, true};
        }
        if (!abbreviation && own) return {name ? ГрафаИмен::Имя : ГрафаИмен::Номер, false, true};
    }
    return {ГрафаИмен::Нет, false, marked};
}

// The coordinate a caption names: the letter alone, or beside a word of
// coordinates ("Координата X", "X coord"), Latin or Cyrillic ("Х", "У").
enum class Ось { Нет, X, Y };
Ось осьГрафы(const СловаГрафы& words) {
    Ось axis = Ось::Нет;
    for (const QStringView w : words) {
        const Ось a = одноИз(w, {u"X", u"Х"}) ? Ось::X : одноИз(w, {u"Y", u"У"}) ? Ось::Y : Ось::Нет;
        if (a != Ось::Нет && axis == Ось::Нет)
            axis = a;
        else if (a != Ось::Нет || !(начинаетсяС(w, {u"координат", u"коорд", u"coord"}) || единица(w)))
            return Ось::Нет;
    }
    return axis;
}

// How many columns the status names before it says how many more there are.
constexpr qsizetype kНазванныхГраф = 5;

// The columns a CSV header names (from 1; 0 not named): X, Y and the points'
// names, the column whose caption names them most exactly (of several alike
// the first), on either side of the coordinates. After the coordinates a
// points caption without a name or number word of its own gives no names
// where a name or number stands before them: it describes the point ("Пикет"
// after "Имя"); one with its own ("Номер точки" after "№ п/п") ranks as
// anywhere.
struct ЗаголовокCSV {
    qsizetype x = 0, y = 0, имя = 0;
    // The columns the status names when passed over: the first of them, and
    // how many in all.
    QVarLengthArray<qsizetype, kНазванныхГраф + 1> могли;
    qsizetype сколькоМогли = 0;
};
ЗаголовокCSV заголовокCSV(const Поля& fields) {
    ЗаголовокCSV h;
    ГрафаИмен before = ГрафаИмен::Нет, after = ГрафаИмен::Нет;
    qsizetype columnBefore = 0, columnAfter = 0, columnOwn = 0;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const auto [caption, behind] = названиеГрафы(fields[i]);
        const СловаГрафы words = словаГрафы(caption);
        if (const Ось axis = осьГрафы(words); axis != Ось::Нет) {
            qsizetype& column = axis == Ось::X ? h.x : h.y;
            if (column == 0) column = i + 1;
            continue;
        }
        const auto [names, own, named] = графаИмен(words, behind);
        if (!named) continue;
        if (h.могли.size() <= kНазванныхГраф) h.могли.append(i + 1);
        ++h.сколькоМогли;
        const bool past = h.x > 0 && h.y > 0;
        ГрафаИмен& best = past ? after : before;
        if (names > best) {
            best = names;
            (past ? columnAfter : columnBefore) = i + 1;
        }
        if (past && names == ГрафаИмен::Точка && own && columnOwn == 0) columnOwn = i + 1;
    }
    // Past the coordinates only points with a name or number of their own
    // outrank a name or number before them.
    if (after == ГрафаИмен::Точка && before >= ГрафаИмен::Номер)
        h.имя = columnOwn > 0 && before < ГрафаИмен::Точка ? columnOwn : columnBefore;
    else
        h.имя = after > before ? columnAfter : columnBefore;
    return h;
}

// What the status says of the column of names: where another caption names
// points, names or numbers too, or holds a point word and does not describe
// the point, which column gave them; where the header names none and has
// captions besides X and Y, that the points take no names from the file and
// which columns were passed over. A few columns are named, and how many more
// there are.
QString заметкаОбИменах(const Поля& fields, const ЗаголовокCSV& h) {
    const auto quoted = [&](qsizetype column) {
        return u'«' + словоЗаголовка(fields[column - 1]).toString() + u'»';
    };
    QStringList passed;
    const auto pass = [&](qsizetype column) {
        if (passed.size() < kНазванныхГраф) passed << quoted(column);
    };
    qsizetype all = 0; // how many columns were passed over
    if (h.имя > 0) {
        for (const qsizetype column : h.могли)
            if (column != h.имя) pass(column);
        all = h.сколькоМогли - 1;
    } else {
        for (qsizetype column = 1; column <= fields.size(); ++column)
            if (column != h.x && column != h.y && !словоЗаголовка(fields[column - 1]).isEmpty()) {
                pass(column);
                ++all;
            }
    }
    if (passed.isEmpty()) return {};
    const QString list =
        passed.join(QStringLiteral(", ")) +
        (all > passed.size() ? QStringLiteral(" и ещё %1").arg(all - passed.size()) : QString()) + u'.';
    if (h.имя > 0)
        return QStringLiteral("Имена точек взяты из столбца ") + quoted(h.имя) +
               QStringLiteral(", а не из ") + list;
    return QStringLiteral(
               "Столбец имен точек не найден, имена из файла не взяты; не использованы столбцы: ") +
           list;
}

// The first line of a text that is not blank.
QStringView перваяСтрока(QStringView text, QChar separator) {
    QStringView first;
    qsizetype from = 0;
    while (from < text.size()) {
        qsizetype end = from;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        first = text.sliced(from, end - from);
        if (!пустаяСтрока(first, separator)) return first;
        from = end + 1;
    }
    return {};
}

} // namespace

ТочкиИзФайла ЧитатьCSV(const QString& text) {
    ТочкиИзФайла out;
    QChar separator;
    if (text.contains(u'\t'))
        separator = u'\t';
    else if (text.contains(u';'))
        separator = u';';
    else {
        out.сообщение =
            QStringLiteral("Неверный формат файла: нет символа-разделителя. Должен быть либо символ ; "
                           "(точка с запятой), либо символ Tab.");
        ДляСтрокТекста(text, [&](QStringView line) {
            if (!пустаяСтрока(line, separator)) ++out.пропущено;
        });
        return out;
    }
    // A first line that names the columns X and Y says where they are, and
    // may name the column of the points' names; without one X is the first
    // field and Y the second. A first line that is a point itself is no header.
    Поля fields;
    разделить(перваяСтрока(text, separator), separator, false, fields);
    double x, y;
    const bool point = координата(fields, 1, x) && координата(fields, 2, y);
    ЗаголовокCSV columns = point ? ЗаголовокCSV{} : заголовокCSV(fields);
    bool header = columns.x > 0 && columns.y > 0;
    if (!header && (columns.x > 0 || columns.y > 0)) {
        out.отказ = true;
        out.сообщение = QStringLiteral("Неверный формат файла: в первой строке назван столбец ") +
                        (columns.x > 0 ? u'X' : u'Y') + QStringLiteral(", но нет столбца ") +
                        (columns.x > 0 ? u'Y' : u'X') + QStringLiteral(".");
        return out;
    }
    if (!header) columns = ЗаголовокCSV{1, 2, 0, {}};
    if (header) out.примечание = заметкаОбИменах(fields, columns);
    out.точки.reserve(size_t(ЧислоСтрокТекста(text)));
    ДляСтрокТекста(text, [&](QStringView line) {
        if (пустаяСтрока(line, separator)) return;
        if (header) { // the header itself
            header = false;
            return;
        }
        разделить(line, separator, false, fields);
        // The field separator is never a comma, so a comma in a number is its decimal point.
        if (!координата(fields, columns.x, x) || !координата(fields, columns.y, y)) {
            ++out.пропущено;
            return;
        }
        ТочкаИмпорта& t = out.точки.emplace_back();
        t.X = x;
        t.Y = y;
        if (columns.имя > 0 && columns.имя <= fields.size()) t.Имя = имяТочки(fields[columns.имя - 1], false);
    });
    return out;
}

ТочкиИзФайла ЧитатьПоляПоПробелам(const QString& text, int fieldsNeeded, int nameField) {
    ТочкиИзФайла out;
    out.точки.reserve(size_t(ЧислоСтрокТекста(text)));
    Поля fields;
    ДляСтрокТекста(text, [&](QStringView line) {
        line = безПробеловПоКраям(line);
        if (пустаяСтрока(line, u' ')) return;
        разделить(line, u' ', true, fields);
        double x, y;
        if (fields.size() < fieldsNeeded || !координата(fields, nameField + 2, x) ||
            !координата(fields, nameField + 3, y)) {
            ++out.пропущено;
            return;
        }
        ТочкаИмпорта& t = out.точки.emplace_back();
        t.Имя = fields[nameField].toString();
        t.Имя.replace(u',', u'.');
        t.X = x;
        t.Y = y;
    });
    return out;
}

qsizetype НаибольшееЧислоПолей(const QString& text, const ::ПараметрыТекста& layout, int mode) {
    qsizetype most = 0;
    ДляСтрокРазметки(text, layout, mode, [&](const Поля& fields) {
        if (fields.size() > 1) most = std::max(most, qsizetype(fields.size()));
    });
    return most;
}
