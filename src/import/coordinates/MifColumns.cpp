/*
 * Reads a MIF header and checks MID rows against it. ЗаголовокФайлаMIF walks the text line by line
 * up to DATA, taking the first DELIMITER line, the first COLUMNS line and the declared number of
 * lines after COLUMNS as column names. The other functions take their delimiter, names and counts
 * from it. The column names are sized by the first MID line's fields. The field check compares
 * each row with COLUMNS or, lacking it, with the first row.
 */
#include "import/coordinates/MifColumns.h"

#include "core/Text.h"
#include "import/coordinates/CoordinateReaders.h"

#include <algorithm>

namespace {

// The first word of a trimmed line: up to its first blank.
QStringView первоеСлово(QStringView line) {
    qsizetype end = 0;
    // Stops at a space or Tab; a line without either is its own first word.
    while (end < line.size() && line[end] != u' ' && line[end] != u'\t')
        ++end;
    return line.first(end);
}

bool начинается(QStringView line, QStringView keyword) {
    return line.startsWith(keyword, Qt::CaseInsensitive);
}

} // namespace

ЗаголовокMIF ЗаголовокФайлаMIF(QStringView text) {
    ЗаголовокMIF h;
    bool delimiter = false, columns = false;
    qsizetype columnLines = 0;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = at;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = text.sliced(at, end - at).trimmed();
        // A CR LF pair is one line break; a lone CR or LF is one too.
        at = end + (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);
        if (line.compare(u"DATA", Qt::CaseInsensitive) == 0) {
            // Capped at the text's size for a DATA line with no break after it.
            h.данные = std::min(at, text.size());
            break;
        }
        // Lines after COLUMNS are taken as names before any keyword test, so a column named
        // Delimiter stays a column; blank lines count too and give an empty name.
        if (columnLines > 0) {
            h.имена << первоеСлово(line).toString();
            --columnLines;
        } else if (!delimiter && начинается(line, u"DELIMITER")) {
            delimiter = true;
            const qsizetype open = line.indexOf(u'"');
            const qsizetype close = open < 0 ? -1 : line.indexOf(u'"', open + 1);
            // Without a closing quote the Tab default stays.
            if (close >= 0) h.разделитель = line.sliced(open + 1, close - open - 1).toString();
        } else if (!columns && начинается(line, u"COLUMNS")) {
            columns = true;
            // The count is clamped to 0..1,000,000,000.
            h.столбцов = qsizetype(ЦелоеОграниченное(ЧислоИзЦифр(line.toString()), 0, 1'000'000'000));
            columnLines = h.столбцов;
        }
    }
    return h;
}

QString РазделительMID(const QString& mifText) {
    return ЗаголовокФайлаMIF(mifText).разделитель;
}

QStringList ИменаСтолбцовMIF(const QString& mifText, const QString& firstMidLine) {
    const ЗаголовокMIF h = ЗаголовокФайлаMIF(mifText);
    const qsizetype fields = ЧислоПолейMID(firstMidLine, h.разделитель);
    QStringList names;
    names.reserve(fields);
    for (qsizetype i = 0; i < fields; ++i) {
        const QString word = h.имена.value(i);
        // For example, 3 fields and the names A and B give A, B, 3.
        names << (word.isEmpty() ? QString::number(i + 1) : word);
    }
    return names;
}

qsizetype СтрокMIDБезПустыхВКонце(const QStringList& midRows) {
    qsizetype rows = midRows.size();
    while (rows > 0 && midRows[rows - 1].trimmed().isEmpty())
        --rows;
    return rows;
}

QString НесовпадениеПолейMID(const ЗаголовокMIF& header, const QStringList& midRows, qsizetype rows) {
    // Capped at the rows given; none gives no refusal.
    rows = std::min(rows, midRows.size());
    if (rows <= 0) return {};
    const qsizetype expected =
        header.столбцов > 0 ? header.столбцов : ЧислоПолейMID(midRows[0], header.разделитель);
    for (qsizetype i = 0; i < rows; ++i) {
        const qsizetype fields = ЧислоПолейMID(midRows[i], header.разделитель);
        if (fields == expected) continue;
        const QString row = QString::number(i + 1), found = QString::number(fields);
        // A Tab delimiter is named in words; any other is shown in quotes.
        const QString delimiter = header.разделитель == u"\t"
                                      ? QStringLiteral("табуляцией")
                                      : QStringLiteral("знаком «") + header.разделитель + u'»';
        // With COLUMNS the refusal names the declared count; without it, the first row's.
        if (header.столбцов > 0)
            return QStringLiteral("Файл MID не соответствует файлу MIF: в строке %1 полей %2, а в разделе "
                                  "COLUMNS объявлено столбцов %3 (поля разделены %4). Импорт не выполнен.")
                .arg(row, found, QString::number(expected), delimiter);
        return QStringLiteral("Строки файла MID различаются числом полей: в строке 1 полей %1, а в строке %2 "
                              "полей %3 (поля разделены %4). Импорт не выполнен.")
            .arg(QString::number(expected), row, found, delimiter);
    }
    return {};
}
