// The user's layout and list files as the main window uses them: column widths
// read into the grid-column table, heights and widths written back; the items
// of user combos and of list columns read into the controls and collected
// from them; the default items of the measurement tables.
#include "mainwindow/Form1.h"

#include "content/GridColumns.h"
#include "core/Combos.h"
#include "core/DocumentState.h"
#include "core/Records.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/DeferredSections.h"
#include "mainwindow/UserFiles.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/FlexGrid.h"
#include "platform/StatusBarEx.h"
#include "platform/TextFile.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QSet>
#include <QSignalBlocker>
#include <cmath>

namespace {

// Reads and writes three user files for the main window: a layout file of field heights and table
// column widths, a list file of combo field items, and a list file of table column items. The two
// list files are chosen by ВерсияДокумента. Reading fills ОписаниеГраф.Ширина and the combo and
// column editors. Writing rebuilds each file from the controls and then appends the stored lines
// that no control of this session handled. Controls are found at index (copy − 1) × 1000 + row in
// FG and Элемент, for example copy 2 and row 5 give 1005. Write failures are collected and shown
// in one warning.
const QString kBadListFile = QStringLiteral("Некорректная структура файла списков.");

int cellNumber(const QString& cell) {
    // The leading 0 means an empty cell is parsed as the text "0" rather than as an empty string.
    return int(ЗначениеЧисла(QStringLiteral("0") + cell));
}

void appendItem(QComboBox* combo, const QString& item) {
    ДобавитьПунктКомбо(combo, item);
}

// The list editor of a column row, nullptr when there is none or `only` names others.
QComboBox* listEditor(const Form1& f, int index, const std::vector<bool>& only = {}) {
    // With a non-empty `only`, an index outside it or flagged false gives nullptr; an empty `only`
    // lets every index through. A CmT entry itself may also be null.
    if (!only.empty() && (index < 0 || size_t(index) >= only.size() || !only[size_t(index)])) return nullptr;
    return index >= 0 && size_t(index) < f.CmT.size() ? f.CmT[size_t(index)] : nullptr;
}

// The copies of a section that belong to the document, in copy order.
QList<int> addedCopies(int s) {
    QList<int> copies;
    // Copies above the section's count or above МаксЭкземпляров are not examined.
    for (int c = 1; c <= ЧислоЭкземпляров[size_t(s)] && c <= МаксЭкземпляров; ++c)
        if (ЭкземплярДобавлен(c, s)) copies << c;
    return copies;
}

// The records of a list file as they stand, with their keys; none when the
// file is missing or is no list file.
struct StoredLine {
    QStringList keys;
    QString line;
};
// A read failure, an empty file or a first line that is not the list header each give an empty
// list. Lines that do not cut into `keys` keys are dropped, and the kept lines keep their exact
// text so they can be written back unchanged.
QList<StoredLine> storedListLines(const QString& path, int keys) {
    QList<StoredLine> out;
    const textfile::Read read = textfile::read(path);
    const QStringList lines = read.lines();
    if (!read.ok() || lines.isEmpty() || !isUserListHeader(lines[0])) return out;
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (const std::optional<UserListLine> cut = cutUserListLine(lines[i], keys))
            out << StoredLine{cut->keys, lines[i]};
    return out;
}

// The records of a list file's lines after its signature line; none for no
// lines, nothing at all when the first line is no list file's signature.
std::optional<QList<UserListLine>> listRecords(const QStringList& lines, int keys) {
    QList<UserListLine> records;
    // An empty file counts as a valid empty list. A wrong header instead gives nullopt, so the
    // callers can report kBadListFile.
    if (lines.isEmpty()) return records;
    if (!isUserListHeader(lines[0])) return std::nullopt;
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (std::optional<UserListLine> cut = cutUserListLine(lines[i], keys)) records << *cut;
    return records;
}

// Is the column a column of the active grid-column table (keys compared exactly)?
bool knownColumn(const QString& table, const QString& column) {
    const int first = НомерНачальныйТаблицы(table, false);
    if (first < 0) return false;
    // The walk covers the rows from the table's first row for as long as Таблица still names that
    // table.
    for (int j = first; j < ОписаниеГраф.ЧислоСтрок() && ОписаниеГраф.Таблица[j] == table; ++j)
        if (ОписаниеГраф.Графа[j] == column) return true;
    return false;
}

// Lines of the layout file that name no field or column of the active definitions.
QStringList foreignLayoutLines() {
    QStringList out;
    const textfile::Read read = textfile::read(ФайлРазмещения());
    if (!read.ok()) return out;
    for (const QString& line : read.lines()) {
        const QStringList f = ПоляВКавычках(line);
        if (f.isEmpty()) continue;
        // A "Размер" line is known when its field key exists. Any other line is known when its
        // second and third fields name a column of the active tables. Lines with no fields are
        // dropped.
        const bool known = f[0] == QStringLiteral("Размер") ? f.size() >= 2 && НомерЗакладки(f[1]) >= 0
                                                            : f.size() >= 3 && knownColumn(f[1], f[2]);
        // Known lines are not carried over, so a field or column set back to its default drops out
        // of the file, because only values that differ are written above.
        if (!known) out << line;
    }
    return out;
}

// The layout file is shared by the versions of one generation, and the user
// lists by all documents: a writer keeps the lines of fields it cannot see
// (of another version's definitions, or of sections without a copy in the
// open document), so that saving never loses them.
QStringList layoutLines(const Form1& f) {
    QStringList lines;
    for (int r = 0; r < ОписаниеПолей.ЧислоСтрок(); ++r) {
        const QString key = ОписаниеПолей.Закладка[r];
        const QString height = ОписаниеПолей.Высота[r];
        // Heights equal to the default are not written, so the file holds only changes.
        if (key.isEmpty() || height == ОписаниеПолей.ВысотаПоУмолчанию.value(r)) continue;
        bool ok = false;
        const int h = height.toInt(&ok);
        if (!ok || h < 0 || h > 100) continue; // a height no field can take is not kept
        lines << ЗаписьВКавычках({QStringLiteral("Размер"), key, QString::number(h)});
    }
    for (int r = 0; r < ОписаниеПолей.ЧислоСтрок(); ++r) {
        if (ОписаниеПолей.ТипПоля[r] != QStringLiteral("Таблица")) continue;
        const int s = НомерРаздела(ОписаниеПолей.Раздел[r]);
        if (s < 0) continue;
        const QList<int> copies = addedCopies(s);
        // Widths are measured on the first added copy, or on copy 1 when none is added.
        const int copy = copies.isEmpty() ? 1 : copies.first();
        const FlexGrid* grid = f.FG.at((copy - 1) * 1000 + r);
        if (!grid) continue;
        // Widths are shares of the table's width.
        const double page = ПикселиВТвипыЧисло(grid->width());
        if (page <= 0) continue;
        const QString table = ОписаниеПолей.Закладка[r];
        const int first = НомерНачальныйТаблицы(table, false);
        if (first < 0) continue;
        for (int j = first; j < ОписаниеГраф.ЧислоСтрок() && ОписаниеГраф.Таблица[j] == table; ++j) {
            const QString defined = ОписаниеГраф.ШиринаПоУмолчанию.value(j, ОписаниеГраф.Ширина[j]);
            // Columns defined with width -1 are not written, and reading leaves them at -1 too.
            if (defined == QStringLiteral("-1")) continue;
            // n counts the column's place in its table from 1, so grid column 0 is never measured.
            const int n = j - first + 1;
            if (n >= grid->Cols()) continue;
            // Example: a column 1500 wide in a grid 6000 wide gives w = 25. Against a default of
            // "24" the difference of 1 is within 3 and nothing is written; against "20" a line
            // with 25 is written.
            const int w = int(std::lround(grid->ColWidth(n) * 100.0 / page));
            if (w < 0 || w >= 100 || std::abs(cellNumber(defined) - w) <= 3) continue;
            lines << ЗаписьВКавычках(
                {ОписаниеПолей.Раздел[r], table, ОписаниеГраф.Графа[j], QString::number(w)});
        }
    }
    // The stored lines this session cannot see go last, after the measured ones.
    return lines + foreignLayoutLines();
}

QStringList comboListLines(const Form1& f) {
    QStringList lines{userListHeader()};
    QSet<QString> written, seen;
    // Drops exact duplicate lines, so an item that is both listed and stored is written once.
    auto write = [&](const QString& line) {
        if (written.contains(line)) return;
        written.insert(line);
        lines << line;
    };
    for (int r = 0; r < ОписаниеПолей.ЧислоСтрок(); ++r) {
        // Only combo fields without a reference list keep user items.
        if (ОписаниеПолей.ТипПоля[r].compare(QStringLiteral("Комбо"), Qt::CaseInsensitive) != 0) continue;
        if (!ОписаниеПолей.Справочник[r].isEmpty()) continue;
        const QString section = ОписаниеПолей.Раздел[r], key = ОписаниеПолей.Закладка[r];
        const int s = НомерРаздела(section);
        const QList<int> copies = s < 0 ? QList<int>() : addedCopies(s);
        // The items were read into the added copies; the first of them holds the list.
        auto* first = copies.isEmpty()
                          ? nullptr
                          : qobject_cast<QComboBox*>(f.Элемент((copies.first() - 1) * 1000 + r, 0).control);
        // A field with no added copy is not marked seen, so its stored lines are written back
        // unchanged below.
        if (!first) continue;
        seen.insert(section + u'\n' + key);
        QStringList listed;
        for (int i = 0; i < first->count(); ++i) {
            const QString item = ОбрезатьПробелы(first->itemText(i));
            listed << item;
            if (!item.isEmpty() && item != QStringLiteral("-")) write(userListLine({section, key}, item));
        }
        QStringList typed;
        // Text typed into any copy that is not in the list becomes a new item, written once even
        // if several copies hold it.
        for (int c : copies) {
            auto* combo = qobject_cast<QComboBox*>(f.Элемент((c - 1) * 1000 + r, 0).control);
            if (!combo) continue;
            const QString text = ОбрезатьПробелы(combo->currentText());
            if (text.isEmpty() || text == QStringLiteral("-") || listed.contains(text) ||
                typed.contains(text))
                continue;
            typed << text;
            write(userListLine({section, key}, text));
        }
    }
    // Stored records whose section and field were not handled above keep their original text.
    for (const StoredLine& stored : storedListLines(comboListsFile(ВерсияДокумента), 2))
        if (!seen.contains(stored.keys[0] + u'\n' + stored.keys[1])) write(stored.line);
    return lines;
}

QStringList columnListLines(Form1& f) {
    QList<int> wholeRowTables;
    // Whole-row tables are recorded by the index of their first column row, so only that column's
    // list gets whole rows. Tables that the definitions lack give -1 and are removed below.
    for (const char16_t* t : {u"ИДГеоОснова", u"ИДСредстваИзмерений"})
        wholeRowTables << НомерНачальныйТаблицы(QString::fromUtf16(t), false);
    if (ВерсияДокумента == 6 || ВерсияДокумента == 63)
        wholeRowTables << НомерНачальныйТаблицы(QStringLiteral("ИДСистемыКоординат"), false);
    wholeRowTables.removeAll(-1);

    QStringList lines{userListHeader()};
    QSet<QString> seen;
    for (int j = 0; j < ОписаниеГраф.ЧислоСтрок(); ++j) {
        // Only columns with editor kind "10" and no reference list take user items.
        if (ОписаниеГраф.Редактор[j] != QStringLiteral("10") || !ОписаниеГраф.Справочник[j].isEmpty())
            continue;
        QComboBox* editor = listEditor(f, j);
        if (!editor) continue;
        seen.insert(ОписаниеГраф.Таблица[j] + u'\n' + ОписаниеГраф.Графа[j]);
        const QStringList keys{ОписаниеГраф.Раздел[j], ОписаниеГраф.Таблица[j], ОписаниеГраф.Графа[j]};
        // These lines are not de-duplicated; the editor's items are written as they stand.
        for (int i = 0; i < editor->count(); ++i)
            lines << userListLine(keys, editor->itemText(i));

        const QString table = ОписаниеГраф.Таблица[j];
        const int first = НомерНачальныйТаблицы(table, false);
        const int row = НомерЗакладки(table);
        const int s = НомерРаздела(ОписаниеГраф.Раздел[j]);
        if (first < 0 || row < 0 || s < 0) continue;
        const int column = j - first + 1;
        const bool wholeRow = wholeRowTables.contains(j);
        for (int c : addedCopies(s)) {
            const FlexGrid* grid = f.FG.at((c - 1) * 1000 + row);
            if (!grid) continue;
            for (int r = 1; r < grid->Rows(); ++r) {
                QString text;
                // Every cell of the row from column 1 on is trimmed and joined with " | ". For
                // example "A", "" and "B" give "A |  | B", and a row of empty cells gives no item.
                if (wholeRow) {
                    QStringList cells;
                    bool any = false;
                    for (int k = 1; k < grid->Cols(); ++k) {
                        cells << ОбрезатьПробелы(grid->TextMatrix(r, k));
                        any = any || !cells.last().isEmpty();
                    }
                    if (any) text = cells.join(QStringLiteral(" | "));
                } else if (column < grid->Cols()) {
                    text = ОбрезатьПробелы(grid->TextMatrix(r, column));
                }
                // Text already in the editor, matched exactly and case-sensitively, is skipped.
                // New text is also appended to the editor, so saving changes the controls and a
                // repeat in a later row is skipped.
                if (text.isEmpty() || editor->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
                    continue;
                appendItem(editor, text);
                lines << userListLine(keys, text);
            }
        }
    }
    // keys[1] and keys[2] are the table and the column, the same pair that is marked seen above.
    for (const StoredLine& stored : storedListLines(columnListsFile(ВерсияДокумента), 3))
        if (!seen.contains(stored.keys[1] + u'\n' + stored.keys[2])) lines << stored.line;
    return lines;
}

QString fileLabel(const QString& path) {
    return ФайловаяСистема().GetFileName(path);
}

void reportWriteFailures(const QStringList& failures) {
    // Nothing is shown when every write succeeded; otherwise one warning lists each file's name
    // with its error.
    if (failures.isEmpty()) return;
    dlg::warning(QStringLiteral("Не удалось сохранить файлы настроек программы:\r\n") +
                 failures.join(QStringLiteral("\r\n")) +
                 QStringLiteral("\r\nПрежние файлы остались без изменений."));
}

bool writeUserFile(const QString& path, const QStringList& lines, QStringList& failures) {
    QString error;
    // A failure is only collected, so the caller can go on to write the other files.
    if (rewriteUserFile(path, lines, &error)) return true;
    failures << fileLabel(path) + QStringLiteral(": ") + error;
    return false;
}

} // namespace

// ---- layout ----

void Form1::ЗагрузитьНастройкиТаблиц() {
    const QString file = ФайлРазмещения();
    // Without a layout file the widths keep their defined values.
    if (!ФайловаяСистема().FileExists(file)) return;
    const textfile::Read read = textfile::read(file);
    if (!read.ok()) return;
    for (const QString& line : read.lines()) {
        const QStringList f = ПоляВКавычках(line);
        // Height lines and lines with fewer than four fields are skipped, since heights are not
        // read here.
        if (f.isEmpty() || f[0] == QStringLiteral("Размер") || f.size() < 4) continue;
        int j = НомерНачальныйТаблицы(f[1], false);
        if (j < 0) continue;
        const std::optional<int> width = layoutWidth(f[3]);
        if (!width) continue;
        for (; j < ОписаниеГраф.ЧислоСтрок() && ОписаниеГраф.Таблица[j] == f[1]; ++j) {
            if (ОписаниеГраф.Графа[j] != f[2]) continue;
            // A column defined with width -1 keeps it. The search stops at the first column with
            // the named key.
            if (ОписаниеГраф.Ширина[j] != QStringLiteral("-1"))
                ОписаниеГраф.Ширина[j] = QString::number(*width);
            break;
        }
    }
}

void Form1::СохранитьНастройки() {
    QStringList failures;
    // Only the layout file is written; the lists are written by their own save commands.
    writeUserFile(ФайлРазмещения(), layoutLines(*this), failures);
    reportWriteFailures(failures);
}

// ---- combo lists ----

void Form1::ОткрытьСписки(bool bAdd, int iRz) {
    открытьСписки([&](int s) {
        // When adding, only section iRz gets items, and only into its copy ЧислоЭкземпляров[s].
        // Every other section gets none.
        if (bAdd) return iRz >= 0 && s == iRz ? QList<int>{ЧислоЭкземпляров[size_t(s)]} : QList<int>{};
        // A page still to be built takes its items when it is built.
        return отложенные_->отложен(s) ? QList<int>{} : addedCopies(s);
    });
}

// Gives the combo boxes of the copies copiesOf(section) names the items the user's list file holds.
void Form1::открытьСписки(const std::function<QList<int>(int section)>& copiesOf) {
    const QString file = comboListsFile(ВерсияДокумента);
    // A missing file falls back to ЗаполнитьСпискиПоУмолчанию, which adds nothing. An unreadable
    // file is skipped without a message, and a wrong header puts kBadListFile in the status bar.
    if (!ФайловаяСистема().FileExists(file)) {
        ЗаполнитьСпискиПоУмолчанию();
        return;
    }
    const textfile::Read read = textfile::read(file);
    if (!read.ok()) return;
    const std::optional<QList<UserListLine>> records = listRecords(read.lines(), 2);
    if (!records) {
        Статус(kBadListFile);
        return;
    }
    QString lastSection, lastKey;
    int s = -1, row = -1;
    bool looked = false;
    for (const UserListLine& cut : *records) {
        // The section and field numbers are looked up again only when a key differs from the
        // previous record's; `looked` forces the lookup on the first record.
        if (!looked || cut.keys[0] != lastSection) s = НомерРаздела(cut.keys[0]);
        if (!looked || cut.keys[1] != lastKey) row = НомерЗакладки(cut.keys[1]);
        looked = true;
        lastSection = cut.keys[0];
        lastKey = cut.keys[1];
        // Records for sections or fields that the active definitions lack are skipped.
        if (row < 0 || s < 0) continue;
        for (int c : copiesOf(s))
            appendItem(qobject_cast<QComboBox*>(Элемент((c - 1) * 1000 + row, 0).control), cut.item);
    }
}

// Combo fields have no items of their own until the user gives them some.
void Form1::ЗаполнитьСпискиПоУмолчанию() {}

// ---- table-column lists ----

int Form1::НайтиИдентификаторСправочника(const QString& column) const {
    return ::НайтиИдентификаторСправочника(column);
}

void Form1::ОткрытьСпискиТаблиц(const std::vector<bool>& only) {
    // Columns with a reference list offer its entries.
    for (int j = 0; j < ОписаниеГраф.ЧислоСтрок(); ++j) {
        if (ОписаниеГраф.Справочник[j].isEmpty()) continue;
        const QString table = ОписаниеГраф.Таблица[j];
        if (НомерЗакладки(table) < 0) continue;
        // The editor's index is the table's first column row plus the column's number counted from
        // 1, minus 1.
        const int index = НомерНачальныйТаблицы(table, false) + НомерГрафы(table, ОписаниеГраф.Графа[j]) - 1;
        // The entries are taken from the row that the identifier lookup returns for the column
        // key.
        const int source = НайтиИдентификаторСправочника(ОписаниеГраф.Графа[j]);
        if (source < 0) continue;
        if (QComboBox* editor = listEditor(*this, index, only))
            ЗаполнитьКомбоСправочником(*editor, ОписаниеГраф.Справочник[source], QString());
    }

    const QString file = columnListsFile(ВерсияДокумента);
    if (!ФайловаяСистема().FileExists(file)) {
        ЗаполнитьСпискиТаблицПоУмолчанию(only);
        return;
    }
    // заполнитьList may rewrite the file before its lines are read. When it cannot read the file
    // it returns no lines, which count as an empty list rather than a wrong header.
    const std::optional<QList<UserListLine>> records = listRecords(заполнитьList(file, true), 3);
    if (!records) {
        Статус(kBadListFile);
        return;
    }
    for (const UserListLine& cut : *records) {
        const int first = НомерНачальныйТаблицы(cut.keys[1], false);
        if (first < 0) continue;
        const int n = НомерГрафы(cut.keys[1], cut.keys[2]);
        if (n <= 0) continue;
        QComboBox* editor = listEditor(*this, first + n - 1, only);
        if (!editor) continue;
        const QString item = ОбрезатьПробелы(cut.item);
        // Trimmed items that are empty, or already present by exact case-sensitive match, are not
        // added again.
        if (item.isEmpty() || editor->findText(item, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0)
            continue;
        appendItem(editor, item);
    }
}

void Form1::ЗаполнитьСпискиТаблицПоУмолчанию(const std::vector<bool>& only) {
    for (const DefaultColumnItems& d : defaultColumnItems()) {
        // Entries flagged belowVersion3 are skipped for version 3 and for versions above 5.
        if (d.belowVersion3 && (ВерсияДокумента == 3 || ВерсияДокумента > 5)) continue;
        if (НомерЗакладки(d.table) < 0) continue;
        const int first = НомерНачальныйТаблицы(d.table, false);
        const int n = НомерГрафы(d.table, d.column);
        if (first < 0 || n <= 0) continue;
        QComboBox* editor = listEditor(*this, first + n - 1, only);
        if (!editor) continue;
        // The editor may have them already when the lists are read again into the same controls.
        for (const QString& item : d.items)
            if (editor->findText(item, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
                appendItem(editor, item);
    }
}

QStringList Form1::заполнитьList(const QString& path, bool addDefaults) {
    // A missing file gives no lines and no message; an unreadable one gives no lines and a status
    // message.
    if (!ФайловаяСистема().FileExists(path)) return {};
    const textfile::Read read = textfile::read(path);
    if (!read.ok()) {
        Статус(QStringLiteral("Невозможно открыть файл \"") + path + QStringLiteral("\" для чтения."));
        return {};
    }
    const QStringList lines = read.lines();
    const QStringList updated = updatedColumnListLines(lines, ВерсияДокумента, addDefaults);
    // The file is written only when something in it changes.
    if (updated != lines && !rewriteUserFile(path, updated))
        Статус(QStringLiteral("Невозможно открыть файл \"") + path + QStringLiteral("\" для записи."));
    // The updated lines are returned and used even when rewriting the file failed.
    return updated;
}

void Form1::СохранитьСписки() {
    QStringList failures;
    writeUserFile(comboListsFile(ВерсияДокумента), comboListLines(*this), failures);
    reportWriteFailures(failures);
}

void Form1::СохранитьСпискиТаблиц() {
    QStringList failures;
    writeUserFile(columnListsFile(ВерсияДокумента), columnListLines(*this), failures);
    reportWriteFailures(failures);
}

bool Form1::saveUserFiles() {
    // The three files are written one after another without stopping at a failure. One warning
    // covers every failure, and the result is true only when all three were written.
    QStringList failures;
    writeUserFile(ФайлРазмещения(), layoutLines(*this), failures);
    writeUserFile(comboListsFile(ВерсияДокумента), comboListLines(*this), failures);
    writeUserFile(columnListsFile(ВерсияДокумента), columnListLines(*this), failures);
    reportWriteFailures(failures);
    return failures.isEmpty();
}
