/*
 * Reads tab-separated definition data compiled into the program and builds the stored field, grid
 * and hint sets for schema versions 2, 3 and 6. A shared cell pool makes identical cells across
 * versions one decoded string. The stored sets can be read ahead on a worker thread; the load step
 * then copies the version-2 set into the active globals and installs the version-2 section list.
 * It then derives the section start rows, layout heights, the auto-save row and the first grid
 * rows. Switching versions copies another stored set in and repeats those derivations in the same
 * order. Lookups over the active set use a cached key index and rotating searches that remember
 * where the last match was found.
 */
#include "definitions/Definitions.h"

#include "core/DocumentState.h"
#include "core/Records.h"
#include "core/Text.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QResource>
#include <cmath>
#include <cstring>
#include <future>
#include <system_error>

// ---- reading the data files compiled into the program ----

namespace {

// The bytes of a data file. The definition data is compiled in uncompressed,
// so a resource's bytes are read where they lie, without a copy.
QByteArray dataBytes(const QString& path) {
    // A path that is not a registered resource, or one with no data, falls through to reading it
    // as an ordinary file.
    const QResource r(path);
    if (r.isValid() && r.data()) {
        // `fromRawData` makes no copy, so the returned array points straight into the resource's
        // memory.
        if (r.compressionAlgorithm() == QResource::NoCompression)
            return QByteArray::fromRawData(reinterpret_cast<const char*>(r.data()), qsizetype(r.size()));
        return r.uncompressedData();
    }
    QFile f(path);
    // An unreadable file gives an empty array, which the readers turn into no rows at all.
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

// The text of the cells read in one go, by their bytes: the definition sets of
// the three versions repeat most of their cells, so each distinct cell is
// decoded and stored once and the tables share it.
class CellPool {
  public:
    // Room for about that many distinct cells.
    explicit CellPool(qsizetype distinct = 0) { cells.reserve(distinct); }
    // The key is a view into the file bytes, which `hold` keeps alive. An empty cell returns the
    // pool's own non-null empty string, so it stays distinct from the null text that pads missing
    // cells.
    const QString& text(QByteArrayView bytes) {
        if (bytes.isEmpty()) return empty;
        auto it = cells.constFind(bytes);
        // A cell is decoded from UTF-8 only the first time its bytes are seen; later identical
        // bytes return the stored string, which Qt's implicit sharing lets every table share.
        if (it == cells.constEnd()) it = cells.insert(bytes, QString::fromUtf8(bytes));
        return *it;
    }
    // Keeps the bytes that the pool's keys point into.
    void hold(const QByteArray& bytes) { files.append(bytes); }

  private:
    const QString empty = QStringLiteral("");
    QHash<QByteArrayView, QString> cells;
    // These arrays must outlive every key in `cells`, because the keys are views into their data.
    QList<QByteArray> files;
};

// Reads the rows of a data file after its header line: lines end in LF or
// CRLF, blank lines are skipped, cells beyond `columns` are left out. Calls
// cell(column, text) for each cell and rowEnd(count) after each row's cells.
// An empty cell is empty (not null) text.
template <typename CellFn, typename RowEndFn>
void forEachDataCell(const QByteArray& bytes, int columns, CellPool& pool, CellFn&& cell, RowEndFn&& rowEnd) {
    // The bytes are handed to the pool before any view into them is taken as a key.
    pool.hold(bytes);
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    bool header = true;
    while (p < end) {
        // A last line without a trailing LF runs to the end of the data.
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        if (!eol) eol = end;
        const char* lineEnd = eol;
        // Stripping a CR before the LF means a line holding only "\r" also counts as blank.
        if (lineEnd > p && lineEnd[-1] == '\r') --lineEnd;
        // The first line is always treated as the header, even when it is blank.
        if (header) {
            header = false;
        } else if (lineEnd > p) {
            int count = 0;
            // Reading stops once `columns` cells are taken, so extra cells are dropped. For
            // example, "a\tb\tc" with 2 columns gives cell(0,"a"), cell(1,"b"), rowEnd(2), and
            // "a\t" gives cell(0,"a"), cell(1,"").
            for (const char* c = p; count < columns;) {
                const char* tab = static_cast<const char*>(std::memchr(c, '\t', size_t(lineEnd - c)));
                const char* cellEnd = tab ? tab : lineEnd;
                cell(count++, pool.text(QByteArrayView(c, cellEnd - c)));
                if (!tab) break;
                c = tab + 1;
            }
            rowEnd(count);
        }
        // When the last line has no LF, `eol` is `end`, so `p` moves past `end` and the loop
        // stops.
        p = eol + 1;
    }
}

// Appends the rows of data files column by column: cell i goes to targets[i]
// (none where it is null), a missing cell as null text.
void appendColumns(const QStringList& paths, CellPool& pool, std::initializer_list<QStringList*> targets) {
    // Every file is read before any parsing so that the line count for reserving is known up
    // front.
    QList<QByteArray> files;
    qsizetype lines = 0;
    for (const QString& path : paths) {
        files.append(dataBytes(path));
        const QByteArray& bytes = files.last();
        // Counting LF bytes includes the header and blank lines, so this is an upper bound on the
        // row count. The extra `paths.size()` in the reserve covers a last line that has no LF.
        for (const char *p = bytes.constData(), *end = p + bytes.size();
             (p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)))) != nullptr; ++p)
            ++lines;
    }
    for (QStringList* t : targets)
        if (t) t->reserve(t->size() + lines + qsizetype(paths.size()));
    QStringList* const* t = targets.begin();
    // A null target still takes a column, so its cells are read and then discarded. In
    // `loadFields` the trailing `nullptr` drops a twentieth column in this way.
    const int columns = int(targets.size());
    for (const QByteArray& bytes : files)
        forEachDataCell(
            bytes, columns, pool,
            [&](int i, const QString& text) {
                if (t[i]) t[i]->append(text);
            },
            [&](int count) {
                // Padding missing cells with null text keeps every target list the same length, so
                // row i lines up across all columns.
                for (int i = count; i < columns; ++i)
                    if (t[i]) t[i]->append(QString());
            });
}

} // namespace

// This function uses its own pool. The strings it returns stay valid after the pool is gone,
// because they share data with the pooled strings rather than pointing into the file bytes.
QList<QStringList> ПрочитатьТаблицуДанных(const QString& resource, int columns) {
    QList<QStringList> rows;
    CellPool pool;
    QStringList row;
    forEachDataCell(
        dataBytes(resource), columns, pool, [&](int, const QString& text) { row.append(text); },
        [&](int count) {
            for (int i = count; i < columns; ++i)
                row.append(QString());
            // After the move, `row` is reset so that the next row starts empty.
            rows.append(std::move(row));
            row = QStringList();
        });
    return rows;
}

namespace {

// Any set code other than 2 or 3 maps to the v06 folder.
QString versionFolder(int set) {
    return set == 2 ? QStringLiteral("v02") : set == 3 ? QStringLiteral("v03") : QStringLiteral("v06");
}

НаборОписанияПолей loadFields(int set, CellPool& pool) {
    НаборОписанияПолей d;
    const QString dir = QStringLiteral(":/definitions/fields/") + versionFolder(set);
    // Every .tsv file in the version folder is read in name order, one after another, skipping
    // each file's header. Together they form a single table.
    const QStringList files = QDir(dir).entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    const std::initializer_list<QStringList*> columns = {&d.Раздел,
                                                         &d.Закладка,
                                                         &d.Наименование,
                                                         &d.Пояснение,
                                                         &d.ТипПоля,
                                                         &d.Высота,
                                                         &d.Выделение,
                                                         &d.РежимПоля,
                                                         &d.ПутьXML,
                                                         &d.ОбязательностьXML,
                                                         &d.МаксДлина,
                                                         &d.Справочник,
                                                         &d.ФорматЧисла,
                                                         &d.ПутьИмпорта1,
                                                         &d.ПутьИмпорта2,
                                                         &d.ПутьXMLАкта,
                                                         &d.ОбязательностьXMLАкта,
                                                         &d.СоставнаяТаблица,
                                                         &d.ПутьИмпорта3,
                                                         nullptr};
    QStringList paths;
    for (const QString& file : files)
        paths.append(dir + u'/' + file);
    appendColumns(paths, pool, columns);
    // Both height copies start as the defined heights; the layout file later changes only `Высота`
    // of the active set.
    d.ВысотаПоУмолчанию = d.Высота;
    d.ВысотаНаФорме = d.Высота;
    // Every entry starts at -1 until `ВычислитьПервыеГрафы` runs on the active set.
    d.ПерваяГрафа = QList<int>(d.Наименование.size(), -1);
    return d;
}

НаборОписанияГраф loadGrids(int set, CellPool& pool) {
    НаборОписанияГраф d;
    const QString file = QStringLiteral(":/definitions/grids_%1.tsv").arg(versionFolder(set));
    const std::initializer_list<QStringList*> columns = {
        &d.Раздел,      &d.Таблица,   &d.Графа,      &d.Наименование, &d.Ширина,           &d.Редактор,
        &d.ФорматЧисла, &d.МаксДлина, &d.Справочник, &d.ПутьXML,      &d.ОбязательностьXML};
    appendColumns({file}, pool, columns);
    return d;
}

НаборПодсказок loadHints(const QString& name, CellPool& pool) {
    НаборПодсказок d;
    const QString file = QStringLiteral(":/definitions/") + name;
    const std::initializer_list<QStringList*> columns = {&d.Раздел, &d.Закладка, &d.Текст, &d.Таблица};
    appendColumns({file}, pool, columns);
    // The two-character sequence backslash-n in a hint becomes a real line break. The `contains`
    // check skips the replace for hints that have no backslash.
    for (QString& hint : d.Текст)
        if (hint.contains(u'\\')) hint.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return d;
}

ТаблицаСправочников loadLists() {
    ТаблицаСправочников d;
    // The reference lists use a pool of their own because they are also read on their own through
    // `СправочникиИзДанных`.
    CellPool pool;
    const QString file = QStringLiteral(":/definitions/lists.tsv");
    const std::initializer_list<QStringList*> columns = {&d.Справочник, &d.Код, &d.Текст, &d.Признак};
    appendColumns({file}, pool, columns);
    return d;
}

} // namespace

const ТаблицаСправочников& СправочникиИзДанных() {
    // A function-local static is initialised once even when the worker thread and the main thread
    // reach this point at the same time. Every later call returns the same table.
    static const ТаблицаСправочников lists = loadLists();
    return lists;
}

namespace {

// ---- section lists ----

struct SectionRow {
    const char16_t* key;
    const char16_t* label;
    const char16_t* title;
    bool required, several, coordinates, drawing;
};

// The columns after the three texts are required, several copies allowed, has coordinates, and is
// a drawing, in that order.
const SectionRow kSections02[] = {
    {u"Титульный", u"Титульный", u"Общие сведения о кадастровых работах", true, false, false, false},
    {u"Содержание", u"Содержание", u"Содержание", true, false, false, false},
    {u"Исходные", u"Исходные", u"Исходные данные", true, false, true, false},
    {u"Измерения", u"Измерения", u"Сведения о выполненных измерениях и расчетах", true, false, false, false},
    {u"Местоположение", u"Местоположение",
     u"Описание местоположения объекта незавершенного строительства на земельном участке", false, false, true,
     false},
    {u"Характеристики", u"Характеристики", u"Характеристики объекта незавершенного строительства", false,
     false, false, false},
    {u"Заключение", u"Заключение", u"Заключение кадастрового инженера", false, false, false, false},
    {u"Построения", u"Построения", u"Схема геодезических построений", false, true, true, true},
    {u"Расположение", u"Расположение",
     u"Схема расположения объекта незавершенного строительства на земельном участке", false, true, true,
     true},
    {u"Чертеж", u"Чертеж", u"Чертеж контура объекта незавершенного строительства", true, true, true, true},
    {u"План", u"План",
     u"План этажа (части этажа), План здания (части здания), План сооружения (части сооружения)", false, true,
     true, true},
    {u"Декларация", u"Декларация", u"Декларация об объекте недвижимости", false, true, false, false},
    {u"Акт", u"Акт", u"Акт обследования", false, true, false, false},
};

// Compared with the version-2 list, the second row keeps its key but has a different label and
// title. The flags of several rows differ, and a `Приложение` row is added.
const SectionRow kSections03[] = {
    {u"Титульный", u"Титульный", u"Общие сведения о кадастровых работах", true, false, false, false},
    {u"Содержание", u"Настройки", u"Настройки", true, false, false, false},
    {u"Исходные", u"Исходные", u"Исходные данные", true, false, true, false},
    {u"Измерения", u"Измерения", u"Сведения о выполненных измерениях и расчетах", false, false, false, false},
    {u"Местоположение", u"Местоположение", u"Описание местоположения объекта недвижимости", false, true, true,
     false},
    {u"Характеристики", u"Характеристики", u"Характеристики объекта недвижимости", false, true, false, false},
    {u"Заключение", u"Заключение", u"Заключение кадастрового инженера", false, false, false, false},
    {u"Построения", u"Построения", u"Схема геодезических построений", false, true, true, true},
    {u"Расположение", u"Расположение",
     u"Схема расположения объекта недвижимости (части объекта недвижимости) на земельном участке", false,
     true, true, true},
    {u"Чертеж", u"Чертеж", u"Чертеж контура объекта недвижимости (части объекта недвижимости)", true, true,
     true, true},
    {u"План", u"План", u"План этажа (части этажа), план объекта недвижимости (части объекта недвижимости)",
     false, true, true, true},
    {u"Приложение", u"Приложение", u"Приложение", true, false, false, false},
    {u"Декларация", u"Декларация", u"Декларация об объекте недвижимости", false, true, false, false},
    {u"Акт", u"Акт", u"Акт обследования", false, true, false, false},
};

// All seven lists are cleared and then filled in row order, so index s names the same section in
// each list.
template <size_t N> void installSections(const SectionRow (&rows)[N]) {
    КлючиРазделов.clear();
    НазванияРазделов.clear();
    ЯрлыкиРазделов.clear();
    ОбязательныеРазделы.clear();
    МножественныеРазделы.clear();
    РазделыСКоординатами.clear();
    ГрафическиеРазделы.clear();
    for (const SectionRow& r : rows) {
        КлючиРазделов << QString::fromUtf16(r.key);
        ЯрлыкиРазделов << QString::fromUtf16(r.label);
        НазванияРазделов << QString::fromUtf16(r.title);
        ОбязательныеРазделы << r.required;
        МножественныеРазделы << r.several;
        РазделыСКоординатами << r.coordinates;
        ГрафическиеРазделы << r.drawing;
    }
}

// ---- lookup state ----

// The keyed index of field keys: upper-cased key -> lowest row. It is rebuilt
// whenever the active key column is another list than the one it was built from.
struct FieldIndex {
    // The address and size of the key list the index was built from. A different buffer or length
    // marks the index as stale.
    const QString* data = nullptr;
    qsizetype size = -1;
    QHash<QString, int> rows;
};
FieldIndex g_fieldIndex;
// The grid row where the last table search matched; the next search starts from it.
int g_lastTableRow = 0;
// The section where the last section search matched; the next search starts from it.
int g_lastSection = 0;

const QHash<QString, int>& fieldIndex() {
    const QStringList& keys = ОписаниеПолей.Закладка;
    if (g_fieldIndex.data != keys.constData() || g_fieldIndex.size != keys.size()) {
        g_fieldIndex.rows.clear();
        // Rows are inserted from last to first, so for a duplicated key the lowest row is inserted
        // last and is the one kept. For example, a key at rows 5 and 2 ends up mapped to 2.
        for (int i = int(keys.size()) - 1; i >= 0; --i)
            g_fieldIndex.rows.insert(keys[i].toUpper(), i);
        g_fieldIndex.data = keys.constData();
        g_fieldIndex.size = keys.size();
    }
    return g_fieldIndex.rows;
}

// Round half to even, as the layout file's heights have always been read.
double roundHalfEven(double v) {
    // Under the default floating-point rounding mode, halves round to the even neighbour: 2.5
    // becomes 2 and 3.5 becomes 4.
    return std::nearbyint(v);
}

} // namespace

void ЗаполнитьРазделы() {
    // Version 2 gets its own section list; every other version code gets the `kSections03` list.
    if (ВерсияДокумента == 2)
        installSections(kSections02);
    else
        installSections(kSections03);
}

void ВычислитьПервыеСтрокиРазделов() {
    const int n = int(КлючиРазделов.size());
    // Entries past the current section count are reset to 0, so no stale values from a longer list
    // are left behind.
    ПерваяСтрокаРаздела.fill(0);
    for (int s = 0; s < n && s < 100; ++s)
        ПерваяСтрокаРаздела[s] = -1;
    QString last;
    bool first = true;
    const int rows = ОписаниеПолей.ЧислоСтрок();
    for (int i = 0; i < rows; ++i) {
        const QString& key = ОписаниеПолей.Раздел[i];
        // Only the start of each run of equal section keys is recorded. If a key appears again in
        // a later run, that later start overwrites the earlier one.
        if (first || key != last) {
            first = false;
            last = key;
            const int s = int(КлючиРазделов.indexOf(key));
            if (s >= 0 && s < 100) ПерваяСтрокаРаздела[s] = i;
        }
    }
    // The slot after the last section holds the row count and closes the last block. The guard
    // keeps the index within the 101-entry array.
    if (n <= 100) ПерваяСтрокаРаздела[n] = rows;
    // Walking backwards, a section with no rows takes the start of the next section, which makes
    // its block empty. For sections A, B, C and rows A, A, C, the starts [0, -1, 2, 3] become [0,
    // 2, 2, 3].
    for (int s = std::min(n, 100) - 1; s >= 0; --s)
        if (ПерваяСтрокаРаздела[s] == -1) ПерваяСтрокаРаздела[s] = ПерваяСтрокаРаздела[s + 1];
}

void ВычислитьПервыеГрафы() {
    const int rows = ОписаниеПолей.ЧислоСтрок();
    ОписаниеПолей.ПерваяГрафа = QList<int>(rows, -1);
    // `НомерНачальныйТаблицы` is called without a reset, so each lookup starts from the grid row
    // where the previous one matched.
    for (int i = 0; i < rows; ++i)
        if (ОписаниеПолей.ТипПоля[i] == QStringLiteral("Таблица"))
            ОписаниеПолей.ПерваяГрафа[i] = НомерНачальныйТаблицы(ОписаниеПолей.Закладка[i], false);
}

QString ФайлРазмещения() {
    // Version 6 also uses the `_03` file, because the test is version 3 or above.
    return вПапкеПрограммы(QStringLiteral("inizvt") +
                           (ВерсияДокумента >= 3 ? QStringLiteral("_03") : QString()) +
                           QStringLiteral(".txt"));
}

void ПрименитьВысотыИзФайлаРазмещения() {
    const textfile::Read read = textfile::read(ФайлРазмещения());
    // If the file is missing or unreadable, the heights from the definition data stay as they are.
    if (!read.ok()) return;
    for (const QString& line : read.lines()) {
        const QStringList f = ПоляВКавычках(line);
        // Only lines whose quoted fields start with "Размер" and give a key and a height are used;
        // every other line is skipped.
        if (f.size() < 3 || f[0] != QStringLiteral("Размер")) continue;
        const int row = НомерЗакладки(f[1]);
        if (row < 0) continue;
        QString h = f[2];
        // A decimal comma is accepted, so "2,5" is read as 2.5 and rounds to 2.
        h.replace(u',', u'.');
        const double v = roundHalfEven(ЗначениеЧисла(h));
        // A height that is no sensible number of lines or rows is ignored.
        if (!(v >= 0 && v <= 100)) continue;
        // Only the active set is changed, and the height is stored as whole-number text.
        ОписаниеПолей.Высота[row] = QString::number(int(v));
    }
}

namespace {

// The stored sets as the data compiled into the program holds them.
struct ХранимыеНаборы {
    НаборОписанияПолей поля02, поля03, поля06;
    НаборОписанияГраф графы02, графы03, графы06;
    НаборПодсказок подсказки02, подсказки03;
};

ХранимыеНаборы прочитатьХранимыеНаборы() {
    ХранимыеНаборы d;
    // A single pool serves all eight loads, so a cell that repeats across versions is decoded only
    // once.
    CellPool pool(4096);
    d.поля02 = loadFields(2, pool);
    d.поля03 = loadFields(3, pool);
    d.поля06 = loadFields(6, pool);
    d.графы02 = loadGrids(2, pool);
    d.графы03 = loadGrids(3, pool);
    d.графы06 = loadGrids(6, pool);
    d.подсказки02 = loadHints(QStringLiteral("hints_v02.tsv"), pool);
    d.подсказки03 = loadHints(QStringLiteral("hints_v03.tsv"), pool);
    (void)СправочникиИзДанных();
    return d;
}

// The sets read ahead on a worker thread, for the next load to take.
std::future<ХранимыеНаборы> g_наборыЗаранее;

} // namespace

void НачатьЧтениеОписаний() {
    // A call made while a read is already pending, or has finished and not been collected, does
    // nothing.
    if (g_наборыЗаранее.valid()) return;
    try {
        // `std::async` throws `std::system_error` when it cannot start a thread; the future then
        // stays invalid.
        g_наборыЗаранее = std::async(std::launch::async, прочитатьХранимыеНаборы);
    } catch (const std::system_error&) {
        // No thread to spare: the load reads them itself.
    }
}

void ЗагрузитьОписаниеПолей() {
    const int saved = ВерсияДокумента;
    // The version-2 section list is installed whatever the current version is, because the
    // version-2 field set is made active below. The section starts must match it, and
    // `ВерсияДокумента` is restored afterwards.
    ВерсияДокумента = 2;
    ЗаполнитьРазделы();
    ВерсияДокумента = saved;

    // `get()` waits for the worker and leaves the future invalid, so a later load reads the sets
    // again on the calling thread.
    ХранимыеНаборы d = g_наборыЗаранее.valid() ? g_наборыЗаранее.get() : прочитатьХранимыеНаборы();
    ОписаниеПолей02 = std::move(d.поля02);
    ОписаниеПолей03 = std::move(d.поля03);
    ОписаниеПолей06 = std::move(d.поля06);
    ОписаниеГраф02 = std::move(d.графы02);
    ОписаниеГраф03 = std::move(d.графы03);
    ОписаниеГраф06 = std::move(d.графы06);
    ТаблицаПодсказок02 = std::move(d.подсказки02);
    ТаблицаПодсказок03 = std::move(d.подсказки03);
    // The working lists are a copy, so changes made to them at run time do not touch the data
    // returned by `СправочникиИзДанных`.
    Справочники = СправочникиИзДанных();

    ОписаниеПолей = ОписаниеПолей02;
    ОписаниеГраф = ОписаниеГраф02;
    ОписаниеГраф.ШиринаПоУмолчанию = ОписаниеГраф.Ширина;
    ТаблицаПодсказок = ТаблицаПодсказок02;
    // The remembered table row is reset before `ВычислитьПервыеГрафы` searches the new grid set.
    g_lastTableRow = 0;
    // The order matters: the section starts and the heights need the active set, and
    // `НомерЗакладки` rebuilds its index for the new key list.
    ВычислитьПервыеСтрокиРазделов();
    ПрименитьВысотыИзФайлаРазмещения();
    СтрокаАвтоФайла = НомерЗакладки(QStringLiteral("МПАвтоФайл"));
    ВычислитьПервыеГрафы();
}

void ПереключитьОписание() {
    const НаборОписанияПолей& f = ВерсияДокумента == 3   ? ОписаниеПолей03
                                  : ВерсияДокумента == 6 ? ОписаниеПолей06
                                                         : ОписаниеПолей02;
    const НаборОписанияГраф& g = ВерсияДокумента == 3   ? ОписаниеГраф03
                                 : ВерсияДокумента == 6 ? ОписаниеГраф06
                                                        : ОписаниеГраф02;
    // Both sets are copies, so run-time changes to the active set such as heights or widths leave
    // the stored sets unchanged.
    ОписаниеПолей = f;
    ОписаниеГраф = g;
    ОписаниеГраф.ШиринаПоУмолчанию = ОписаниеГраф.Ширина;
}

void ПрименитьВерсиюОписаний() {
    ЗаполнитьРазделы();
    ПереключитьОписание();
    // Versions 3 and 6 share the version-3 hints, and every lower code uses the version-2 hints.
    ТаблицаПодсказок = ВерсияДокумента >= 3 ? ТаблицаПодсказок03 : ТаблицаПодсказок02;
    ВычислитьПервыеСтрокиРазделов();
    ПрименитьВысотыИзФайлаРазмещения();
    СтрокаАвтоФайла = НомерЗакладки(QStringLiteral("МПАвтоФайл"));
    // The remembered table row of the previous set means nothing in the new one.
    НомерНачальныйТаблицы(QString(), true);
    ВычислитьПервыеГрафы();
}

int НомерЗакладки(const QString& key) {
    // The index is rebuilt on first use after the active key list has been replaced.
    const auto& idx = fieldIndex();
    auto it = idx.constFind(key.toUpper());
    return it == idx.constEnd() ? -1 : it.value();
}

// A rotating search that starts at the remembered row and wraps around, returning the first match
// in that cyclic order. Comparison ignores case. A match becomes the new start point, and `reset`
// moves the start back to row 0.
int НомерНачальныйТаблицы(const QString& table, bool reset) {
    if (reset) g_lastTableRow = 0;
    const int n = ОписаниеГраф.ЧислоСтрок();
    if (n == 0) return -1;
    const QString key = table.toUpper();
    // The double modulo keeps the start within 0..n-1 even when the remembered row came from a
    // larger set. For example, 250 with n = 100 gives 50.
    const int start = ((g_lastTableRow % n) + n) % n;
    for (int k = 0; k < n; ++k) {
        const int row = (start + k) % n;
        if (ОписаниеГраф.Таблица[row].toUpper() == key) {
            g_lastTableRow = row;
            return row;
        }
    }
    return -1;
}

// Counts rows from the table's first row and returns the 1-based position of the column. It
// returns 0 on reaching a row of another table first. Unlike the table search, these comparisons
// are case-sensitive. For example, a table starting at row 10 with the column at row 12 gives 3.
int НомерГрафы(const QString& table, const QString& column) {
    const int first = НомерНачальныйТаблицы(table, false);
    if (first < 0) return 0;
    int count = 0;
    const int n = int(ОписаниеГраф.Графа.size());
    for (int row = first; row < n; ++row) {
        ++count;
        if (ОписаниеГраф.Графа[row] == column) return count;
        if (ОписаниеГраф.Таблица[row] != table) return 0;
    }
    return 0;
}

int НомерРаздела(const QString& key) {
    const int n = int(КлючиРазделов.size());
    if (n == 0) return -1;
    const QString k = key.toUpper();
    // The same rotating search as for tables: it starts at the last matched section, wraps around,
    // and ignores case.
    const int start = ((g_lastSection % n) + n) % n;
    for (int i = 0; i < n; ++i) {
        const int s = (start + i) % n;
        if (КлючиРазделов[s].toUpper() == k) {
            g_lastSection = s;
            return s;
        }
    }
    return -1;
}

// Blocks are half-open, from the section's start up to the next section's start. A section with an
// empty block never matches, and a row at or past the row count gives -1.
int РазделСтроки(int row) {
    const int n = int(КлючиРазделов.size());
    for (int s = 0; s < n && s < 100; ++s)
        if (row >= ПерваяСтрокаРаздела[s] && row < ПерваяСтрокаРаздела[s + 1]) return s;
    return -1;
}

QString ОтображениеЭлементаСправочника(int i) {
    // An index outside the lists gives null text.
    if (i < 0 || i >= Справочники.ЧислоСтрок()) return QString();
    // Lists whose name contains "dAllDocuments" are shown as "text (code)". Entries flagged "1"
    // are shown as "code - text", and all others as text alone.
    if (Справочники.Справочник[i].contains(QStringLiteral("dAllDocuments")))
        return Справочники.Текст[i] + QStringLiteral(" (") + Справочники.Код[i] + u')';
    if (Справочники.Признак[i] == QStringLiteral("1"))
        return Справочники.Код[i] + QStringLiteral(" - ") + Справочники.Текст[i];
    return Справочники.Текст[i];
}

ЭлементыСписка ЭлементыСправочника(const QString& list, const QString& codePrefix) {
    ЭлементыСписка r;
    int plain = 0;
    for (int i = 0; i < Справочники.ЧислоСтрок(); ++i) {
        // Here the list name must match exactly, with no trimming.
        if (Справочники.Справочник[i] != list) continue;
        if (!codePrefix.isEmpty() && !Справочники.Код[i].startsWith(codePrefix)) continue;
        r.items << ОтображениеЭлементаСправочника(i);
        if (Справочники.Признак[i] != QStringLiteral("1")) ++plain;
    }
    // Only entries not flagged "1" count, so eight plain entries turn the search item on and seven
    // do not.
    r.withSearch = plain > 7;
    return r;
}

QString НайтиВКлассификаторе(const QString& value, const QString& list, bool textWanted) {
    // Values of this list are returned unchanged, without any lookup.
    if (list == QStringLiteral("dConstructions")) return value;
    const QString v = ОбрезатьПробелы(value);
    const QString name = ОбрезатьПробелы(list);
    for (int i = 0; i < Справочники.ЧислоСтрок(); ++i) {
        if (ОбрезатьПробелы(Справочники.Справочник[i]) != name) continue;
        const QString code = ОбрезатьПробелы(Справочники.Код[i]);
        const QString text = ОбрезатьПробелы(Справочники.Текст[i]);
        // The value is accepted in any of the four displayed forms, but only the "text (code)"
        // form is compared without regard to case. The first matching row wins, and the stored
        // text or code is returned untrimmed.
        if (v == code || v == code + QStringLiteral(" - ") + text || v == text ||
            v.compare(text + QStringLiteral(" (") + code + u')', Qt::CaseInsensitive) == 0)
            return textWanted ? Справочники.Текст[i] : Справочники.Код[i];
    }
    return QString();
}

QString НайтиВКлассификатореТекст(const QString& code, const QString& list) {
    const QString c = ОбрезатьПробелы(code), name = ОбрезатьПробелы(list);
    for (int i = 0; i < Справочники.ЧислоСтрок(); ++i) {
        if (ОбрезатьПробелы(Справочники.Справочник[i]) != name || ОбрезатьПробелы(Справочники.Код[i]) != c)
            continue;
        // The test uses the list name as passed, not the trimmed one.
        if (list.contains(QStringLiteral("dAllDocuments")))
            return Справочники.Текст[i] + QStringLiteral(" (") + Справочники.Код[i] + u')';
        return Справочники.Текст[i];
    }
    return QString();
}

QString ЗначениеСправочника(const QString& code, const QString& list) {
    const QString c = ОбрезатьПробелы(code), l = ОбрезатьПробелы(list);
    // This matches the trimmed list name and code, like `НайтиВКлассификатореТекст`, but never
    // adds the code to the result.
    for (int i = 0; i < Справочники.ЧислоСтрок(); ++i)
        if (ОбрезатьПробелы(Справочники.Справочник[i]) == l && ОбрезатьПробелы(Справочники.Код[i]) == c)
            return Справочники.Текст[i];
    return QString();
}

QString НайтиПодсказку(const QString& key) {
    for (int i = 0; i < ТаблицаПодсказок.ЧислоСтрок(); ++i)
        if (ТаблицаПодсказок.Закладка[i] == key) return ТаблицаПодсказок.Текст[i];
    return QString();
}

void СообщениеВерсия2017() {
    // The setting defaults to "1", and only "0" suppresses the notice.
    if (settings::get(QStringLiteral("Settings"), QStringLiteral("NewVersionMsgBox"), QStringLiteral("1")) ==
        QStringLiteral("0"))
        return;
    const auto answer = dlg::message(
        QStringLiteral(
            "С 1 января 2017 года необходимо формировать технический план, декларацию об объекте "
            "недвижимости и акт обследования объекта недвижимости по новым требованиям. Для изменения "
            "версии электронной и печатной формы необходимо нажать на панели инструментов кнопку "
            "\"Изменить версию XML-схемы\"->\"Версия 06\". \"Отмена\" - больше не показывать данное "
            "сообщение."),
        dlg::Buttons::OkCancel, dlg::Icon::Information);
    // Only Cancel stores "0". OK just closes the message, so it appears again the next time.
    if (answer == dlg::Answer::Cancel)
        settings::save(QStringLiteral("Settings"), QStringLiteral("NewVersionMsgBox"), QStringLiteral("0"));
}
