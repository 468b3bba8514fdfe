// Delimited text and CSV files of points.
#include "import/coordinates/CoordinateReaders.h"

#include "core/Text.h"
#include "import/coordinates/ImportParameters.h"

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

ТочкиИзФайла ЧитатьТекст(const QString& text) {
    const ::ПараметрыТекста& p = ИмпортКоординат.ПараметрыТекста;
    const QChar separator = p.Разделитель[0];
    const int nameColumn = p.Столбцы[0], xColumn = p.Столбцы[1], yColumn = p.Столбцы[2];
    const qsizetype required = std::max({nameColumn, xColumn, yColumn});
    const auto number = [](const QStringList& fields, int column) {
        if (column < 1) return 0.0;
        QString f = fields[column - 1];
        return ЗначениеЧисла(f.replace(u',', u'.'));
    };

    ТочкиИзФайла out;
    QString plain = text;
    plain.remove(u'\r');
    int accepted = 0;
    const QStringList lines = plain.split(u'\n');
    out.точки.reserve(size_t(lines.size()));
    for (const QString& raw : lines) {
        const QString line = ОчиститьСтрокуТекста(raw, 0);
        if (БезПробеловПоКраям(line).isEmpty() || !line.contains(separator)) continue;
        const QStringList fields = line.split(separator);
        if (fields.size() < required) continue;
        ++accepted;
        QString name = p.СОбозначениями[0] ? fields[std::max(nameColumn, 1) - 1] : QString::number(accepted);
        if (name.size() > 1 && name.startsWith(u'"')) name.remove(0, 1);
        if (name.size() > 1 && name.endsWith(u'"')) name.chop(1);
        ТочкаЧертежа t;
        t.Имя = БезПробеловПоКраям(name);
        t.X = number(fields, xColumn);
        t.Y = number(fields, yColumn);
        out.точки.push_back(std::move(t));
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
    const QStringList lines = СтрокиТекста(text);
    out.точки.reserve(size_t(lines.size()));
    for (const QString& line : lines) {
        if (БезПробеловПоКраям(line).isEmpty() || !line.contains(separator)) continue;
        const QStringList fields = line.split(separator);
        if (fields.size() < 2) continue;
        ТочкаЧертежа t;
        t.X = ЗначениеЧисла(fields[0]);
        t.Y = ЗначениеЧисла(fields[1]);
        out.точки.push_back(std::move(t));
    }
    return out;
}
