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
    QStringList fields;
    QString current;
    bool inside = false, any = false;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line[i];
        if (inside && c == u'"' && i + 1 < n && line[i + 1] == u'"') {
            current += u'"';
            ++i;
        } else if (c == u'"') {
            if (!inside) {
                inside = true;
                any = true;
            } else {
                inside = false;
                fields.append(current);
                current.clear();
            }
        } else if (inside) {
            if (c == QChar(0)) {
                // A NUL inside a field separates fields, as it always has.
                fields.append(current);
                current.clear();
            } else {
                current += c;
            }
        }
    }
    if (inside && !current.isEmpty()) fields.append(current);
    if (!any) return {};
    // A line whose only field is empty reads as two empty fields, as the
    // original collector did; readers rely on it only in that they skip it.
    if (fields.size() == 1 && fields[0].isEmpty() && !inside) fields.append(QString());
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
