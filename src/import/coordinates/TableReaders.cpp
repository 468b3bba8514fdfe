// Points from the cells of an office table: a text document's first table
// with columns by number, a workbook's first sheet with columns by letters.
#include "core/Text.h"
#include "import/coordinates/CoordinateReaders.h"
#include "import/coordinates/ImportParameters.h"
#include "import/coordinates/OfficeTables.h"

// Counts columns as the widest row, so ragged rows do not hide a column. It checks the start row
// and the X and Y columns against the table and reports only the first failure. The name column is
// not checked.
ТочкиИзФайла ЧитатьТаблицуWord(const ТаблицаОфиса& table, ПараметрыExcel& options) {
    ТочкиИзФайла out;
    if (!table.естьТаблица) {
        out.сообщение = QStringLiteral("В данном документе нет таблиц.");
        return out;
    }
    const int rows = int(table.строки.size());
    int columns = 0;
    for (const QList<QStringView>& row : table.строки)
        columns = std::max(columns, int(row.size()));
    const int xColumn = options.Столбцы[0], yColumn = options.Столбцы[1], nameColumn = options.Столбцы[2];
    if (rows < options.Строки[0])
        out.сообщение = QStringLiteral("Номер начальной строки больше общего количества строк в таблице.");
    else if (xColumn > columns)
        out.сообщение = QStringLiteral("Номер столбца X больше количества столбцов в таблице.");
    else if (yColumn > columns)
        out.сообщение = QStringLiteral("Номер столбца Y больше количества столбцов в таблице.");
    if (!out.сообщение.isEmpty()) return out;

    // The end row is clamped in the caller's own options, which come by non-const reference. With
    // 10 rows and an end of 25, the end becomes 10.
    if (rows < options.Строки[1]) options.Строки[1] = rows;
    // With ДоПустойСтроки the loop runs to the table's last row; blank rows are skipped and do not
    // stop it.
    const int last = options.ДоПустойСтроки ? rows : options.Строки[1];
    for (int r = std::max(1, options.Строки[0]); r <= last; ++r) {
        const QStringView x = table.ячейка(r, xColumn), y = table.ячейка(r, yColumn);
        if (x.trimmed().isEmpty() && y.trimmed().isEmpty()) continue;
        const std::optional<double> vx = ЧислоЦеликом(x), vy = ЧислоЦеликом(y);
        // A row is counted as skipped only when a cell holds text that is not a whole number.
        if (!vx || !vy) {
            ++out.пропущено;
            continue;
        }
        ТочкаИмпорта t;
        if (nameColumn > 0) {
            t.Имя = table.ячейка(r, nameColumn).toString();
            // The name loses every CR and U+0007 character.
            t.Имя.remove(u'\r');
            t.Имя.remove(QChar(0x0007));
        }
        t.X = *vx;
        t.Y = *vy;
        out.точки.push_back(std::move(t));
    }
    return out;
}

// Column letters are not checked against the sheet. The last row is the sheet's end, or the
// requested end if that is smaller.
ТочкиИзФайла ЧитатьЛистExcel(const ТаблицаОфиса& table, const ПараметрыExcel& options) {
    ТочкиИзФайла out;
    const int xColumn = НомерСтолбцаПоБуквам(options.Буквы[0]);
    const int yColumn = НомерСтолбцаПоБуквам(options.Буквы[1]);
    const int nameColumn = НомерСтолбцаПоБуквам(options.Буквы[2]);
    // Nothing stands below the sheet's last row.
    const int rows = int(table.строки.size());
    const int last = options.ДоПустойСтроки ? rows : std::min(rows, options.Строки[1]);
    const int first = std::max(1, options.Строки[0]);
    out.точки.reserve(size_t(std::max(0, last - first + 1)));
    for (int r = first; r <= last; ++r) {
        const QStringView y = table.ячейка(r, yColumn);
        const QStringView name = nameColumn > 0 ? table.ячейка(r, nameColumn) : QStringView();
        // Only the Y and name cells decide blankness; X is not looked at. With no name column, a
        // blank Y alone decides. Such a row ends reading in the up-to-blank mode and is passed
        // over otherwise.
        if (y.isEmpty() && name.isEmpty()) {
            if (options.ДоПустойСтроки) break;
            continue;
        }
        double vx, vy;
        if (!ЧислоЦеликом(table.ячейка(r, xColumn), vx) || !ЧислоЦеликом(y, vy)) {
            ++out.пропущено;
            continue;
        }
        ТочкаИмпорта& t = out.точки.emplace_back();
        // With no name column the view is empty, so the name is empty.
        t.Имя = name.toString();
        t.X = vx;
        t.Y = vy;
    }
    return out;
}
