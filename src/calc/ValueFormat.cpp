/*
 * Brings a raw value into the shape its definition row asks for. ЗначениеПоФормату picks the
 * length and format cells from ОписаниеГраф or ОписаниеПолей and hands them to
 * ФорматироватьЗначение. That function cuts the text to the length and then chooses between
 * keeping it, rounding to whole, rounding to decimals, or reading a bare number. Every numeric
 * result passes through ЧислоБезПоказателя, which spells doubles out without an exponent. A cell
 * missing from a definition column reads as empty, which means no limit and no format.
 */
#include "calc/ValueFormat.h"

#include "core/DocumentState.h"
#include "core/Protocol.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/Form1.h"

#include <QRegularExpression>
#include <cmath>

namespace {

QString ячейка(const QStringList& column, int row) {
    return row >= 0 && row < column.size() ? column[row] : QString();
}

// The leading-number reading of a text in which a comma stands for the point.
double числоСЗапятой(QString text) {
    text.replace(u',', u'.');
    return ЗначениеЧисла(text);
}

// A text that names several points: numbers joined by ";", ",", ":" or "-".
bool списокТочек(const QString& text) {
    // "1;2", "3 - 5" and "7,8" match, while "12" or "1." alone do not.
    static const QRegularExpression list(QStringLiteral("\\d\\s*[;,:\\-]\\s*\\d"));
    return text.contains(list);
}

} // namespace

QString ЧислоБезПоказателя(double value) {
    // NaN, infinities, 0 and -0 all give "0".
    if (!std::isfinite(value) || value == 0) return QStringLiteral("0");
    QString g = QString::number(value, 'g', 15);
    const qsizetype e = g.indexOf(u'e');
    if (e < 0) return g;
    // Expand mantissa × 10^exponent into plain digits.
    const int exponent = g.mid(e + 1).toInt();
    QString mantissa = g.left(e);
    const bool negative = mantissa.startsWith(u'-');
    if (negative) mantissa.remove(0, 1);
    qsizetype point = mantissa.indexOf(u'.');
    QString digits = mantissa;
    digits.remove(u'.');
    int intDigits = int(point < 0 ? mantissa.size() : point) + exponent;
    QString out;
    if (intDigits <= 0) {
        out = QStringLiteral("0.") + QString(-intDigits, u'0') + digits;
    } else if (intDigits >= digits.size()) {
        out = digits + QString(intDigits - digits.size(), u'0');
    } else {
        out = digits.left(intDigits) + u'.' + digits.mid(intDigits);
    }
    // Trailing zeros are cut only after a point, so the zeros of a whole number such as "1200"
    // stay.
    if (out.contains(u'.')) {
        while (out.endsWith(u'0'))
            out.chop(1);
        if (out.endsWith(u'.')) out.chop(1);
    }
    return negative ? u'-' + out : out;
}

QString ФорматироватьЗначение(const QString& text, const QString& maxLength, const QString& format,
                              bool pointColumn) {
    // Empty text and "-" come back as they are, before the length is applied.
    if (text.isEmpty() || text == QStringLiteral("-")) return text;
    QString t = text;
    bool ok = false;
    const int limit = ОбрезатьПробелы(maxLength).toInt(&ok);
    // The cut applies only when maxLength reads as a positive integer; an empty or zero cell
    // leaves the text whole.
    if (ok && limit > 0 && t.size() > limit) t = t.left(limit);
    if (format.isEmpty()) return t;
    // Point numbers of a list belong together; reading one number out of them
    // would lose the others.
    if (pointColumn && списокТочек(ВыделитьЧисло(t, 0))) return t;

    const QString rest = ВыделитьЧисло(t, 1);
    const bool number = rest.isEmpty() || rest == QStringLiteral("-");
    if (number) {
        QString out;
        if (format == QStringLiteral("-2")) {
            const double v = числоСЗапятой(t);
            QString normal = ЧислоБезПоказателя(v);
            // For "-2" the rounding depends on the first decimal digit of the spelled-out value,
            // half away from zero. For example, 2.5 gives 3, 2.49 gives 2 and -2.7 gives -3.
            if (v == std::trunc(v)) {
                out = normal;
            } else {
                const qsizetype dot = normal.indexOf(u'.');
                const QChar first = dot >= 0 && dot + 1 < normal.size() ? normal[dot + 1] : QChar(u'0');
                double whole = std::trunc(v);
                if (first >= u'5') whole += v < 0 ? -1 : 1;
                out = ЧислоБезПоказателя(whole);
            }
        } else if (format == QStringLiteral("-1")) {
            out = t;
        } else {
            // The format's length is passed as the decimal count, so "00" passes 2 and "0" passes
            // 1.
            out = ОкруглитьДесятичное(числоСЗапятой(t), int(format.size()), true);
        }
        out.replace(u',', u'.');
        return out;
    }
    // Text that is not a plain number comes back as the number alone, so any other text is
    // dropped. Point columns take the number picked out by ВыделитьЧисло(t, 0).
    const double v = pointColumn ? числоСЗапятой(ВыделитьЧисло(t, 0)) : числоСЗапятой(t);
    return ЧислоБезПоказателя(v);
}

QString ЗначениеПоФормату(const Form1& form, int row, const QString& text, bool isColumn) {
    if (isColumn) {
        const QString key = ячейка(ОписаниеГраф.Графа, row);
        const bool points = key == QStringLiteral("ИРТочка") || key == QStringLiteral("ИРТКадастрНомерЗемУч");
        return ФорматироватьЗначение(text, ячейка(ОписаниеГраф.МаксДлина, row),
                                     ячейка(ОписаниеГраф.ФорматЧисла, row), points);
    }
    QString format = ячейка(ОписаниеПолей.ФорматЧисла, row);
    // Only codes below 6 and code 33 apply this override, and only to rows of the "Ххарактер"
    // bookmark.
    if ((ВерсияДокумента < 6 || ВерсияДокумента == 33) &&
        ячейка(ОписаниеПолей.Закладка, row) == QStringLiteral("Ххарактер")) {
        int copy = int(ЧислоИзЦифр(КлючТекущегоРаздела));
        if (copy < 1) copy = 1;
        const int kindRow = НомерЗакладки(QStringLiteral("ХхарактерВидПарам"));
        if (kindRow >= 0) {
            // The copy's field id is (copy − 1) × 1000 + row. For example, copy 2 with kindRow 40
            // reads field 1040.
            const QString kind = form.ЗначениеПоля((copy - 1) * 1000 + kindRow);
            const QString code = НайтиВКлассификаторе(kind, QStringLiteral("dType_Parameter"), false);
            if (code == QStringLiteral("01") || code == QStringLiteral("03") || code == QStringLiteral("04"))
                format = QStringLiteral("-2");
        }
    }
    return ФорматироватьЗначение(text, ячейка(ОписаниеПолей.МаксДлина, row), format);
}
