#include "import/coordinates/MifColumns.h"

#include "core/Text.h"
#include "import/coordinates/CoordinateReaders.h"

QString РазделительMID(const QString& mifText) {
    const qsizetype at = mifText.indexOf(QStringLiteral("DELIMITER"), 0, Qt::CaseInsensitive);
    if (at < 0) return QStringLiteral("\t");
    const qsizetype open = mifText.indexOf(u'"', at + 9);
    if (open < 0) return QStringLiteral("\t");
    const qsizetype close = mifText.indexOf(u'"', open + 1);
    if (close < 0) return QStringLiteral("\t");
    return mifText.mid(open + 1, close - open - 1);
}

QStringList ИменаСтолбцовMIF(const QString& mifText, const QString& firstMidLine) {
    const QString delimiter = РазделительMID(mifText);
    const qsizetype fields = ПоляMID(firstMidLine, delimiter).size();

    const QStringList lines = mifText.split(u'\n');
    qsizetype columnsLine = -1;
    double declared = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString head = lines[i];
        while (head.startsWith(u' '))
            head.remove(0, 1);
        if (head.left(7).toUpper() == QLatin1String("COLUMNS")) {
            columnsLine = i;
            declared = ЧислоИзЦифр(lines[i]);
            break;
        }
    }
    QStringList names;
    names.reserve(fields);
    for (qsizetype i = 1; i <= fields; ++i) {
        QString word;
        if (columnsLine >= 0 && double(i) <= declared && columnsLine + i < lines.size()) {
            const QString line = lines[columnsLine + i].trimmed();
            qsizetype end = 0;
            while (end < line.size() && line[end] != u' ' && line[end] != u'\t')
                ++end;
            word = line.left(end);
        }
        names << (word.isEmpty() ? QString::number(i) : word);
    }
    return names;
}
