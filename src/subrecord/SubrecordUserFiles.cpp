// The sub-record editor's list and layout files.
#include "subrecord/SubrecordUserFiles.h"

#include "core/Globals.h"
#include "core/Records.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"

#include <QSet>
#include <cmath>

namespace {

// The path is prefix + КраткоеИмя in lower case + ".txt" in the program folder; the header's names
// listMzvt.txt and listtMzvt.txt come out of this for the prefixes "listM" and "listtM".
QString файлВПапке(const QString& prefix) {
    return вПапкеПрограммы(prefix + КраткоеИмя.toLower() + QStringLiteral(".txt"));
}

// The lines a reader takes: all but the empty ones, which hide nothing after them.
QStringList безПустыхСтрок(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines)
        if (!line.isEmpty()) out << line;
    return out;
}

// Is the column one of the kind's columns of that table (names exactly)?
bool графаВида(const ОпределенияПодзаписи& d, const QString& table, const QString& column) {
    // A table's columns are consecutive entries of sRtM, starting at НомерНачальныйТаблицы. The
    // walk stops at the first column of another table. A negative first, meaning an unknown table,
    // runs no iteration and gives false.
    const int first = d.НомерНачальныйТаблицы(table);
    for (int c = std::max(first, 0); first >= 0 && c < d.ЧислоГраф() && d.sRtM[c] == table; ++c)
        if (d.sItM[c] == column) return true;
    return false;
}

} // namespace

QString ФайлСписковПодзаписи() {
    return файлВПапке(QStringLiteral("listM"));
}

QString ФайлСписковТаблицПодзаписи() {
    return файлВПапке(QStringLiteral("listtM"));
}

std::optional<QList<UserListLine>> ЗаписиСпискаПодзаписи(const QStringList& lines, int keys) {
    const QStringList read = безПустыхСтрок(lines);
    QList<UserListLine> records;
    // A file with no non-empty line yields an empty list rather than none, so an empty file reads
    // as holding no records.
    if (read.isEmpty()) return records;
    // Only the first non-empty line is checked against the signature; a later header-like line is
    // handled like any other line.
    if (!isUserListHeader(read[0])) return std::nullopt;
    for (qsizetype i = 1; i < read.size(); ++i)
        if (std::optional<UserListLine> cut = cutUserListLine(read[i], keys)) records << std::move(*cut);
    return records;
}

bool ДописатьСписокПодзаписи(const QString& path, const QList<QStringList>& records, QString* error) {
    const textfile::Read old = textfile::read(path);
    // A failed read returns before anything is written, so the file keeps its content.
    if (!old.ok()) {
        // What the file holds is unknown: it is left as it is.
        if (error) *error = old.error;
        return false;
    }
    QSet<QString> known;
    const QStringList oldLines = old.lines();
    // Every existing line goes into the set, the signature included, so an added record is
    // compared against whole lines exactly as they stand.
    known.reserve(oldLines.size());
    for (const QString& line : oldLines)
        known.insert(line);
    QStringList added;
    for (const QStringList& record : records) {
        // The last cell is the item and the cells before it are the keys; a record with no cells
        // or an empty item is never written.
        if (record.isEmpty() || record.last().isEmpty()) continue;
        const QString line = userListLine(record.mid(0, record.size() - 1), record.last());
        if (known.contains(line)) continue;
        // Adding each new line to the set also removes duplicates within the same batch of
        // records.
        known.insert(line);
        added << line;
    }
    // A missing file is created with the signature first, even when no record is added.
    if (!old.exists) return rewriteUserFile(path, QStringList{userListHeader()} + added, error);
    // When the file exists and nothing is new, nothing is written and no backup is made.
    if (added.isEmpty()) return true;
    // A file whose last line has no line break gets one first, so no record is glued to it.
    const bool endsInBreak = old.text.isEmpty() || old.text.endsWith(u'\n') || old.text.endsWith(u'\r');
    // For example, old text "a\r\nb" plus one new line "c" appends "\r\nc\r\n". Each appended line
    // ends in CR LF.
    const QString text = (endsInBreak ? QString() : QStringLiteral("\r\n")) +
                         added.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    textfile::WriteOptions options;
    options.backup = true;
    return textfile::append(path, text, options, error);
}

std::optional<int> ПроцентГрафы(double column, double grid, const QString& definedWidth) {
    // The comparison !(grid > 0) also rejects a NaN or a negative grid width.
    if (definedWidth == QStringLiteral("-1") || !(grid > 0)) return std::nullopt;
    // With the default rounding mode, 1250 of 10000 twips is 12.5 and rounds to 12, while 1350 is
    // 13.5 and rounds to 14.
    const double share = std::nearbyint(column * 100.0 / grid); // halves to the even neighbour
    // This rejects a NaN or negative share as well as a whole-grid column.
    if (!(share >= 0) || share >= 100) return std::nullopt;
    const int percent = int(share);
    // With a defined width "25", a measured 27 differs by 2 and is not written; a measured 29 is
    // written as 29.
    if (std::abs(percent - ЧислоЯчейки(definedWidth)) <= 3) return std::nullopt;
    return percent;
}

QStringList СтрокиФайлаРазмеров(const ОпределенияПодзаписи& d, const ЗамерТаблицыПоля& measure,
                                const QStringList& oldLines) {
    QStringList heights, widths, otherHeights, others;
    // A height line is written only for a named row whose iHM differs from iHrM.
    for (int r = 0; r < d.ЧислоСтрок(); ++r)
        if (!d.sIM[r].isEmpty() && d.iHM[r] != d.iHrM[r])
            heights << ЗаписьВКавычках({QStringLiteral("Размер"), d.sIM[r], d.iHM[r]});
    for (int r = 0; r < d.ЧислоСтрок(); ++r) {
        if (d.sEM[r] != QStringLiteral("Таблица")) continue;
        // An empty measure function gives no width lines at all.
        const std::optional<ЗамерТаблицы> grid = measure ? measure(r) : std::nullopt;
        if (!grid) continue;
        const QString table = d.sIM[r];
        const int first = d.НомерНачальныйТаблицы(table);
        // k counts the grid's columns. A definition column of width "-1" has no grid column, so
        // the kth kept definition column is matched to графы[k − 1]; a grid with fewer columns
        // ends the walk.
        int k = 0; // grid column; a column of width -1 has none
        for (int c = std::max(first, 0); first >= 0 && c < d.ЧислоГраф() && d.sRtM[c] == table; ++c) {
            if (d.iWtM[c] == QStringLiteral("-1")) continue;
            ++k;
            if (k > grid->графы.size()) break;
            // The comparison uses iWtStartM, the definition's starting width, and not iWtM, which
            // ПрименитьШириныГраф may already have changed.
            if (const std::optional<int> p = ПроцентГрафы(grid->графы[k - 1], grid->ширина, d.iWtStartM[c]))
                widths << ЗаписьВКавычках({d.sRM[r], table, d.sItM[c], QString::number(*p)});
        }
    }
    // The kind's own height and width lines are regenerated above. From the old file, only lines
    // about other kinds survive: height lines whose tab is not in this kind, width lines whose
    // table and column are not this kind's, and malformed lines.
    for (const QString& line : oldLines) {
        const QStringList f = ПоляВКавычках(line); // none for an empty line
        if (f.isEmpty()) continue;
        if (f[0] == QStringLiteral("Размер")) {
            if (f.size() < 2 || d.НомерЗакладки(f[1]) < 0) otherHeights << line;
        } else if (f.size() < 3 || !графаВида(d, f[1], f[2])) {
            others << line;
        }
    }
    return heights + otherHeights + widths + others;
}

void ПрименитьШириныГраф(ОпределенияПодзаписи& d, const QStringList& lines) {
    for (const QString& line : lines) {
        const QStringList f = ПоляВКавычках(line);
        // A width line needs at least four fields: a row, a table, a column and a width.
        if (f.size() < 4 || f[0] == QStringLiteral("Размер")) continue;
        // A width that layoutWidth does not accept leaves the column's width unchanged.
        const std::optional<int> width = layoutWidth(f[3]);
        if (!width) continue;
        const int first = d.НомерНачальныйТаблицы(f[1]);
        for (int c = std::max(first, 0); first >= 0 && c < d.ЧислоГраф() && d.sRtM[c] == f[1]; ++c) {
            // Only the first column of that name is considered. A "-1" column stays hidden, and
            // the break ends the search either way.
            if (d.sItM[c] != f[2]) continue;
            if (d.iWtM[c] != QStringLiteral("-1")) d.iWtM[c] = QString::number(*width);
            break;
        }
    }
}
