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

QStringList ПоляВКавычках(const QString& line) {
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
    for (QString& v : f) ВосстановитьПереводы(v);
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
