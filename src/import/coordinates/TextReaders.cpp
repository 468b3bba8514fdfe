// Delimited text and CSV files of points.
#include "import/coordinates/CoordinateReaders.h"

#include "core/Text.h"
#include "import/coordinates/ImportParameters.h"

#include <QVarLengthArray>
#include <algorithm>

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

bool толькоПробелы(QStringView s) {
    for (QChar c : s)
        if (c != u' ') return false;
    return true;
}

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
    qsizetype from = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != separator) continue;
        fields.append(line.mid(from, i - from));
        if (runs)
            while (i + 1 < line.size() && line[i + 1] == separator)
                ++i;
        from = i + 1;
    }
    fields.append(line.mid(from));
}

// The text with every run of spaces made one space.
QString собрать(QStringView f, bool runs) {
    if (!runs || !f.contains(u"  ")) return f.toString();
    QString out;
    out.reserve(f.size());
    for (QChar c : f)
        if (!(c == u' ' && out.endsWith(u' '))) out += c;
    return out;
}

// Room for the points of every line: a file's lines end in LF or, failing that, in CR.
qsizetype числоСтрок(QStringView text) {
    const qsizetype lf = text.count(u'\n');
    return (lf > 0 ? lf : text.count(u'\r')) + 1;
}

} // namespace

double ЧислоСЗапятой(QStringView f) {
    if (!f.contains(u',')) return ЗначениеЧисла(f);
    QVarLengthArray<QChar, 64> b(f.begin(), f.end());
    std::replace(b.begin(), b.end(), QChar(u','), QChar(u'.'));
    return ЗначениеЧисла(QStringView(b.data(), b.size()));
}

ТочкиИзФайла ЧитатьТекст(const QString& text) {
    const ::ПараметрыТекста& p = ИмпортКоординат.ПараметрыТекста;
    const QChar separator = p.Разделитель[0];
    const bool leading = p.УдалитьНачальныеПробелы[0], runs = p.МногоПробеловКакОдин[0];
    const int nameColumn = p.Столбцы[0], xColumn = p.Столбцы[1], yColumn = p.Столбцы[2];
    const qsizetype required = std::max({nameColumn, xColumn, yColumn});
    Поля fields;
    const auto number = [&fields](int column) {
        return column < 1 ? 0.0 : ЧислоСЗапятой(fields[column - 1]);
    };

    ТочкиИзФайла out;
    out.точки.reserve(size_t(text.count(u'\n') + 1));
    int accepted = 0;
    QString withoutCr;
    // A CR ends no line here: it is dropped wherever it stands.
    for (QStringView line : QStringView(text).tokenize(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.contains(u'\r')) {
            withoutCr = line.toString();
            withoutCr.remove(u'\r');
            line = withoutCr;
        }
        if (leading)
            while (!line.isEmpty() && line.front() == u' ')
                line = line.mid(1);
        if (толькоПробелы(line) || !line.contains(separator)) continue;
        разделить(line, separator, runs && separator == u' ', fields);
        if (fields.size() < required) continue;
        ++accepted;
        ТочкаИмпорта& t = out.точки.emplace_back();
        if (p.СОбозначениями[0]) {
            QStringView name = fields[std::max(nameColumn, 1) - 1];
            if (name.size() > 1 && name.startsWith(u'"')) name = name.mid(1);
            if (name.size() > 1 && name.endsWith(u'"')) name.chop(1);
            t.Имя = собрать(безПробеловПоКраям(name), runs);
        } else {
            t.Имя = QString::number(accepted);
        }
        t.X = number(xColumn);
        t.Y = number(yColumn);
    }
    return out;
}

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
        return out;
    }
    out.точки.reserve(size_t(числоСтрок(text)));
    Поля fields;
    ДляСтрокТекста(text, [&](QStringView line) {
        if (толькоПробелы(line) || !line.contains(separator)) return;
        разделить(line, separator, false, fields);
        ТочкаИмпорта& t = out.точки.emplace_back();
        t.X = ЗначениеЧисла(fields[0]);
        t.Y = ЗначениеЧисла(fields[1]);
    });
    return out;
}

ТочкиИзФайла ЧитатьПоляПоПробелам(const QString& text, int fieldsNeeded, int nameField) {
    ТочкиИзФайла out;
    out.точки.reserve(size_t(числоСтрок(text)));
    Поля fields;
    ДляСтрокТекста(text, [&](QStringView line) {
        line = безПробеловПоКраям(line);
        if (line.isEmpty()) return;
        разделить(line, u' ', true, fields);
        if (fields.size() < fieldsNeeded) return;
        ТочкаИмпорта& t = out.точки.emplace_back();
        t.Имя = fields[nameField].toString();
        t.Имя.replace(u',', u'.');
        t.X = ЧислоСЗапятой(fields[nameField + 1]);
        t.Y = ЧислоСЗапятой(fields[nameField + 2]);
    });
    return out;
}
