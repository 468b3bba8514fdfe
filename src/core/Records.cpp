#include "core/Records.h"

namespace {
const QString kEnter = QStringLiteral("<ENTER>");
}

QString ЭкранироватьПереводы(QString& value) {
    QString out;
    out.reserve(value.size());
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = value[i];
        if (c == u'\r') {
            out += kEnter;
            if (i + 1 < n && value[i + 1] == u'\n') ++i;
        } else if (c == u'\n') {
            out += kEnter;
        } else {
            out += c;
        }
    }
    value = out;
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return out;
}

QString ВосстановитьПереводы(QString& value) {
    value.replace(kEnter, QStringLiteral("\r\n"));
    return value;
}

namespace {
// Lines with NUL characters in them: character by character.
QStringList поляСНулями(const QString& line) {
    // The fields are collected into one text with NUL between them and split at
    // the end; this is also why a NUL inside a quoted text splits the field, and
    // why a line whose only field is empty reads as two empty fields.
    QString collected;
    bool inside = false;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line[i];
        if (inside && c == u'"' && i + 1 < n && line[i + 1] == u'"') {
            collected += u'"';
            ++i;
        } else if (c == u'"') {
            if (inside) collected += QChar(0);
            inside = !inside;
        } else if (inside) {
            collected += c;
        }
    }
    if (collected.size() > 1 && collected.back() == QChar(0)) collected.chop(1);
    if (collected.isEmpty()) return {};
    return collected.split(QChar(0));
}

} // namespace

QStringList ПоляВКавычках(const QString& line) {
    if (line.contains(QChar(0))) return поляСНулями(line);
    // The text between quotes is taken a piece at a time; the result is what
    // the character-by-character reading gives (see поляСНулями).
    QStringList fields;
    QString current;
    bool inside = false, endsWithSeparator = false;
    qsizetype collected = 0;
    const qsizetype n = line.size();
    const QStringView view(line);
    for (qsizetype i = 0; i < n;) {
        const qsizetype quote = line.indexOf(u'"', i);
        if (!inside) {
            if (quote < 0) break;
            inside = true;
            i = quote + 1;
            continue;
        }
        const qsizetype end = quote < 0 ? n : quote;
        if (end > i) {
            current += view.mid(i, end - i);
            collected += end - i;
            endsWithSeparator = false;
        }
        if (quote < 0) break;
        if (quote + 1 < n && line[quote + 1] == u'"') {
            current += u'"';
            ++collected;
            endsWithSeparator = false;
            i = quote + 2;
            continue;
        }
        fields << current;
        current.clear();
        ++collected;
        endsWithSeparator = true;
        inside = false;
        i = quote + 1;
    }
    if (collected == 0) return {};
    if (!(collected > 1 && endsWithSeparator)) fields << current;
    return fields;
}

QString ЗаписьВКавычках(const QStringList& fields) {
    QString line = QStringLiteral("\"");
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i) line += QStringLiteral("\",\"");
        QString v = fields[i];
        line += ЭкранироватьПереводы(v);
    }
    line += u'"';
    return line;
}

QStringList ПрочитатьЗапись(const QString& line) {
    QStringList f = ПоляВКавычках(line);
    for (QString& v : f)
        ВосстановитьПереводы(v);
    return f;
}

bool ПоляСпискаПоПозиции(const QString& line, QString& key1, QString& key2, QString& value) {
    const qsizetype c1 = line.indexOf(u',');
    if (c1 < 2) return false;
    key1 = line.mid(1, c1 - 2);
    const QString rest = line.mid(c1 + 1);
    const qsizetype c2 = rest.indexOf(u',');
    if (c2 < 2) return false;
    key2 = rest.mid(1, c2 - 2);
    QString v = rest.mid(c2 + 1);
    if (v.size() < 2) return false;
    v = v.mid(1, v.size() - 2);
    v.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    value = ВосстановитьПереводы(v);
    return true;
}
