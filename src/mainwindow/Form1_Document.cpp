// The document file in the main window: opening a file (the model read from
// it rebuilds the section copies and fills every control), collecting the
// controls back into a model to save, the open and save commands, the
// question before a document is replaced, the recent files and the XML
// name parameters of the settings page.
#include "mainwindow/Form1.h"

#include "content/Engineers.h"
#include "core/DocumentState.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/GridHelpers.h"
#include "core/PlanName.h"
#include "core/RecentFiles.h"
#include "core/StyleLists.h"
#include "core/Text.h"
#include "core/UserPaths.h"
#include "definitions/Definitions.h"
#include "exchange/ExchangeCommands.h"
#include "mainwindow/Copies.h"
#include "mainwindow/DocumentFile.h"
#include "mainwindow/DocumentXmlParameters.h"
#include "mainwindow/FieldsInternal.h"
#include "platform/Cp1251.h"
#include "platform/DatePicker.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/OutsideFile.h"
#include "platform/ProgramFolder.h"
#include "platform/StatusBarEx.h"
#include "platform/TabStrip.h"
#include "platform/ToolBarEx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTextCursor>
#include <algorithm>
#include <array>
#include <climits>
#include <type_traits>

namespace {

const QString kNotOpened = QStringLiteral("Файл не открыт.");
const QString kVersionKey = QStringLiteral("МПВерсияXML");

// Declaration fields of older files that are now columns of row 1 of a table.
struct OldDeclarationKeys {
    const char16_t* table;
    std::initializer_list<const char16_t*> keys;
};
const OldDeclarationKeys kOldDeclarationKeys[] = {
    {u"ФизЛицо",
     {u"ДФЛФамилия", u"ДФЛИмя", u"ДФЛОтчество", u"ДФЛДокумент", u"ДФЛВыдан", u"ДФЛИндекс", u"ДФЛАдресСубъект",
      u"ДФЛАдресГород", u"ДФЛАдресРайон", u"ДФЛАдресНП", u"ДФЛАдресУлица", u"ДФЛАдресДом", u"ДФЛАдресКорп",
      u"ДФЛАдресКв", u"ДФЛАдресMail"}},
    {u"ЮрЛицо",
     {u"ДЮЛИмя", u"ДЮЛОГРН", u"ДЮЛДата", u"ДЮЛИНН", u"ДЮЛСтрана", u"ДЮЛДатаРег", u"ДЮЛРН", u"ДЮЛИндекс",
      u"ДЮЛАдрес", u"ДЮЛАдресСубъект", u"ДЮЛАдресГород", u"ДЮЛАдресРайон", u"ДЮЛАдресНП", u"ДЮЛАдресУлица",
      u"ДЮЛАдресДом", u"ДЮЛАдресКорп", u"ДЮЛАдресMail"}},
};

QString oldDeclarationTable(const QString& key) {
    for (const OldDeclarationKeys& t : kOldDeclarationKeys)
        for (const char16_t* k : t.keys)
            if (key == QString::fromUtf16(k)) return QString::fromUtf16(t.table);
    return {};
}

// Columns of the older point table and their keys in the table that replaced it.
const std::pair<const char16_t*, const char16_t*> kOldPointColumns[] = {
    {u"МНомерКонтура", u"МНомерКонтураС"},
    {u"МНомерТочки", u"МНомерТочкиС"},
    {u"МТочкиX", u"МТочкиX\u0421"},
    {u"МТочкиY", u"МТочкиY\u0421"},
    {u"МСрКвадПогрешность", u"МСрКвадПогрешностьС"},
    {u"МЗПримечание", u"МЗСПримечание"},
};

QString newPointColumn(const QString& key) {
    for (const auto& [from, to] : kOldPointColumns)
        if (key == QString::fromUtf16(from)) return QString::fromUtf16(to);
    return key;
}

// The name the file-name box shows for a document file: its folder and base
// name, or the base name alone for a file in the plans folder.
QString documentName(const QString& path) {
    const FileSystemService& fs = ФайловаяСистема();
    const QString local = локальныйПуть(path);
    const QString folder = fs.GetParentFolderName(local);
    const QString base = fs.GetBaseName(local);
    if (folder.isEmpty() || folder.compare(ПапкаПлановПолная(), Qt::CaseInsensitive) == 0) return base;
    return fs.BuildPath(folder, base);
}

bool settingTicked(const Form1& f, const QString& key) {
    const int row = НомерЗакладки(key);
    return row >= 0 && f.ЗначениеПоля(row) == QStringLiteral("1");
}

void setFieldText(Form1& f, int id, const QString& value) {
    if (!f.УстановитьЗначениеПоля(id, value)) return;
    QWidget* w = f.Элемент(id, 0).control;
    if (auto* le = qobject_cast<QLineEdit*>(w))
        le->setCursorPosition(0);
    else if (auto* te = qobject_cast<QPlainTextEdit*>(w))
        te->moveCursor(QTextCursor::Start);
}

// The main pass: the records of the model applied to the emptied form in file order.
class DocumentApplier {
  public:
    DocumentApplier(Form1& form, const DocumentModel& model, bool convert, int fileCode)
        : f(form), model(model), convert(convert), fileCode(fileCode), step(progressStep(model.lineBreaks)) {}

    void run() {
        for (current = 0; current < model.records.size(); ++current) {
            const DocumentRecord& r = model.records[current];
            progress(r.line);
            switch (r.kind) {
            case DocumentRecordKind::Signature:
                break;
            case DocumentRecordKind::Section:
                section(r);
                break;
            case DocumentRecordKind::Raster:
                raster(r);
                break;
            case DocumentRecordKind::Field:
                // A cell record of the table copy the record before wrote
                // into goes to that table at once; any other is looked up.
                if (run_.follows(r.fields))
                    cell(run_.id, r.fields);
                else
                    field(r.fields);
                break;
            }
            if (r.kind != DocumentRecordKind::Field) run_ = {};
        }
        // The cursor of each table is left where placing the cell pictures
        // and colours moved it, once, as it came to rest last.
        std::stable_sort(cursors.begin(), cursors.end(),
                         [](const Cursor& a, const Cursor& b) { return a.order < b.order; });
        for (const Cursor& c : cursors) {
            ПодъемЗагрузкиТаблицы guard;
            c.grid->setRow(c.row);
            c.grid->setCol(c.col);
        }
        // Tables that grew are numbered once, not at every row they gained.
        for (FlexGrid* g : std::as_const(grown)) {
            int id = -1;
            ПронумероватьСтроки(*g, id);
        }
    }

    bool built = false;
    int oldVersion = 0;
    int dropped = 0; // cell records beyond the rows a table may have

  private:
    void progress(int line) {
        const int marks = std::min(50, line / (step + 1));
        if (marks <= shownMarks) return;
        shownMarks = marks;
        f.Статус(progressText(marks));
        if (f.SB1) f.SB1->repaint();
    }

    static bool copyFlag(int s, int copy, qint8 flag) {
        return МножественныеРазделы.value(s) ? flag == 1 : copy == 1 && flag == 1;
    }

    void addAppendix() {
        const int p = НомерРаздела(QStringLiteral("Приложение"));
        if (p < 0) return;
        ЧислоЭкземпляров[size_t(p)] = 1;
        ЭкземплярДобавлен(1, p) = true;
    }

    void section(const DocumentRecord& r) {
        const int s = НомерРаздела(r.fields.value(1));
        if (s >= 0 && s < ЧислоРазделовМакс) {
            ЧислоЭкземпляров[size_t(s)] = r.count;
            for (int i = 1; i <= r.count; ++i) {
                if (const qint8 a = r.added()[size_t(i - 1)]; a >= 0)
                    ЭкземплярДобавлен(i, s) = copyFlag(s, i, a);
                if (const qint8 p = r.print()[size_t(i - 1)]; p >= 0)
                    ПечататьЭкземпляр(i, s) = copyFlag(s, i, p);
            }
        }
        // A converted older document gets the appendix section its version lacked.
        if (r.fields.value(1) == QStringLiteral("Содержание") && convert && ВерсияДокумента >= 3 &&
            fileCode < 3)
            addAppendix();
    }

    void raster(const DocumentRecord& r) {
        const int s = НомерРаздела(r.fields.value(1));
        if (s < 0) return;
        РастрРаздела x = r.raster();
        x.ИмяФайла = ПутьФайлаРастра(x.ИмяФайла);
        РастрыРазделов(r.copy, s) = x;
    }

    void field(const DocumentFields& record) {
        run_ = {};
        QStringList fields = record.toList();
        bool rewritten = false;
        if (fields.size() >= 3) {
            if (ВерсияДокумента == 3 && fields[0] == QStringLiteral("Содержание") &&
                fields[2] == QStringLiteral("СДПриложения"))
                addAppendix();
            if (fields[0] == QStringLiteral("Декларация"))
                if (const QString table = oldDeclarationTable(fields[2]); !table.isEmpty()) {
                    fields = {fields[0], fields[1], table, QStringLiteral("1"), fields[2], fields.value(3)};
                    rewritten = true;
                }
        }
        if (!built) {
            f.СоздатьЭлементыРаздела(false, 0);
            built = true;
        }
        if (fields.size() < 3) return;
        QString& key = fields[2];
        if (key == QStringLiteral("ХПлощадьЗд")) {
            // An empty area of an older file leaves the characteristic that was read before it.
            const QString value = decodeFieldValue(fields.value(3));
            if (value.isEmpty() || value == QStringLiteral("-")) return;
            const int kind = НомерЗакладки(QStringLiteral("ХхарактерВидПарам"));
            const int c = std::max(1, leadingWholeNumber(fields[1]));
            if (kind >= 0 && c <= МаксЭкземпляров) {
                const int s = НомерРаздела(ОписаниеПолей.Раздел[kind]);
                if (s >= 0 && ЭкземплярДобавлен(c, s))
                    setFieldText(f, (c - 1) * 1000 + kind, QStringLiteral("05 - Площадь"));
            }
            key = QStringLiteral("Ххарактер");
            rewritten = true;
        } else if (key == QStringLiteral("ХхарактерВидПарам") || key == QStringLiteral("Ххарактер")) {
            rewritten = true;
            const QString value = decodeFieldValue(fields.value(3));
            if (value.isEmpty() || value == QStringLiteral("-")) return;
        }
        if (key == QStringLiteral("МЗТочки")) key = QStringLiteral("МЗТочкиС");

        const int r = НомерЗакладки(key);
        if (r < 0) return;
        const int s = НомерРаздела(ОписаниеПолей.Раздел[r]);
        if (s < 0) return;
        int c = leadingWholeNumber(fields[1]);
        if (c == 0) c = 1;
        if (c > МаксЭкземпляров || !ЭкземплярДобавлен(c, s)) return;
        const int id = (c - 1) * 1000 + r;
        if (ОписаниеПолей.ТипПоля[r] == QStringLiteral("Таблица")) {
            // The records that follow with the same section, copy and table
            // key come to the same table: the key is looked up once for them.
            if (!rewritten && record.size() >= 3) run_.start(record, id, fields[2]);
            cell(id, fields);
            return;
        }
        place(id, r, fields);
    }

    void place(int id, int r, QStringList& fields) {
        const QString type = ОписаниеПолей.ТипПоля[r];
        if (fields.size() < 4) return;
        if (поля::текстовыйТип(type)) {
            if (ОписаниеПолей.Закладка[r] == kVersionKey) {
                if (convert) {
                    const QString old = fields[3];
                    oldVersion = old == QStringLiteral("Версия 2017") ? 2017
                                 : old == QStringLiteral("Версия 2017 (>1 кад. округа)")
                                     ? 20173
                                     : int(ЗначениеЧисла(
                                           НайтиВКлассификаторе(old, QStringLiteral("dVersion"), false)));
                    fields[3] = НайтиВКлассификатореТекст(
                        QStringLiteral("0") + QString::number(ВерсияДокумента), QStringLiteral("dVersion"));
                }
                if (QWidget* w = f.Элемент(id, 0).control)
                    w->setProperty("Tag", ЧислоИзЦифр(decodeFieldValue(fields[3])));
            }
            setFieldText(f, id, decodeFieldValue(fields[3]));
        } else if (type == QStringLiteral("Комбо")) {
            f.УстановитьЗначениеПоля(id, decodeFieldValue(fields[3]));
        } else if (type == QStringLiteral("Дата")) {
            auto* d = qobject_cast<DatePicker*>(f.Элемент(id, 0).control);
            if (!d) return;
            if (fields[3].trimmed().isEmpty())
                d->setEmpty();
            else if (const std::optional<QDate> date = documentDate(fields[3]))
                d->setValue(*date);
        } else if (type == QStringLiteral("Время")) {
            auto* d = qobject_cast<DatePicker*>(f.Элемент(id, 0).control);
            if (!d) return;
            // An empty time is how an empty box is written.
            if (fields[3].trimmed().isEmpty())
                d->setEmpty();
            else if (const std::optional<QTime> time = documentTime(fields[3]))
                d->setValue(QDateTime(QDate::currentDate(), *time));
        } else if (type == QStringLiteral("ГалочкаДа") || type == QStringLiteral("ГалочкаНет")) {
            if (auto* ch = qobject_cast<QCheckBox*>(f.Элемент(id, 0).control))
                ch->setChecked(checkValue(fields[3]));
        }
    }

    // A cell record: row, column and text into the table of the field id.
    template <class Fields> void cell(int id, const Fields& fields) {
        FlexGrid* grid = f.FG.at(id);
        if (!grid || fields.size() < 4) return;
        int row;
        if constexpr (std::is_same_v<Fields, DocumentFields>)
            row = leadingWholeNumberOfBytes(fields.raw(3));
        else
            row = leadingWholeNumber(fields[3]);
        // Row 0 holds the column captions, which no record may overwrite.
        if (row < 1) return;
        if (grid->Rows() < row + 1) {
            // The tables grow by no more rows than the file has records.
            const qint64 room = qint64(model.records.size()) - addedRows;
            if (qint64(row) + 1 - grid->Rows() > room) {
                ++dropped;
                return;
            }
            // The table grows at once to the last row the records of this
            // table that follow name, not row by row.
            const int last = lastRowOfRun(row, int(std::min<qint64>(INT_MAX - 1, grid->Rows() - 1 + room)));
            addedRows += last + 1 - grid->Rows();
            grid->setRows(last + 1);
            grown.insert(grid);
        }
        if (fields.size() < 5) return;
        Column column;
        if constexpr (std::is_same_v<Fields, DocumentFields>)
            column = run_.column(fields.raw(4), [&] { return columnOf(run_.table, fields[4]); });
        else
            column = columnOf(fields[2], fields[4]);
        if (column.col <= 0 || column.col >= grid->Cols() || fields.size() < 6) return;
        const QString text = fields[5];
        grid->setTextMatrix(row, column.col, text);
        if (column.j < 0) return;
        const int kind = column.kind;
        if (kind == 1 || kind == 2) {
            const int image = pictureOf(kind, text);
            if (image <= 0) return;
            grid->setCellPictureAt(row, column.col, ImageToch(kind).ListImages(image));
            grid->setCellPictureAlignmentAt(row, column.col, 7); // right, centred vertically
            moved(grid, row, column.col);
        } else if (kind == 3) {
            OleColor back = OleColor(ЦветПоИмени(text));
            // A colour of 0 would give the cell the grid's own colour: black is written as 1.
            if (back == 0) back = 1;
            grid->setCellBackColorAt(row, column.col, back);
            grid->setCellForeColorAt(row, column.col, OleColor(КонтрастныйЦвет(int(back))));
            moved(grid, row, column.col);
        }
    }

    // A column of a table: its number (0 when the table has none of that
    // name), its row of the column definitions and the kind of its editor.
    struct Column {
        int col = 0;
        int j = -1; // -1: none
        int kind = 0;
    };
    static Column columnOf(const QString& table, const QString& name) {
        Column c;
        c.col = НомерГрафы(table, newPointColumn(name));
        if (c.col <= 0) return c;
        const int j = НомерНачальныйТаблицы(table, false) + c.col - 1;
        if (j < 0 || j >= ОписаниеГраф.ЧислоСтрок()) return c;
        c.j = j;
        c.kind = int(ЗначениеЧисла(QStringLiteral("0") + ОписаниеГраф.Редактор[j]));
        return c;
    }

    // The cell records in a row that name the same section, copy and table
    // (as the file writes a table): the table found for the first of them,
    // and its columns as they are named.
    struct CellRun {
        int id = -1;
        bool utf8 = false;
        QByteArray section, copy, key;
        QString table;
        std::vector<std::pair<QByteArray, Column>> columns;

        void start(const DocumentFields& record, int field, const QString& tableKey) {
            id = field;
            utf8 = record.utf8();
            section = record.raw(0).toByteArray();
            copy = record.raw(1).toByteArray();
            key = record.raw(2).toByteArray();
            table = tableKey;
            columns.clear();
        }
        bool follows(const DocumentFields& record) const {
            return id >= 0 && record.size() >= 3 && record.utf8() == utf8 && record.raw(2) == key &&
                   record.raw(0) == section && record.raw(1) == copy;
        }
        template <class Find> Column column(QByteArrayView name, Find find) {
            for (const auto& [raw, c] : columns)
                if (raw == name) return c;
            const Column c = find();
            // A file names a handful of columns; a file naming more is looked up anew each time.
            if (columns.size() < 64) columns.emplace_back(name.toByteArray(), c);
            return c;
        }
    };

    // The picture of a text in the list of pictures of a column kind: the
    // last item of that text that has one.
    int pictureOf(int kind, const QString& text) {
        QHash<QString, int>& images = pictures[size_t(kind)];
        if (!picturesRead[size_t(kind)]) {
            picturesRead[size_t(kind)] = true;
            if (ImageCombo* list = size_t(kind) < f.ICm1.size() ? f.ICm1[size_t(kind)] : nullptr)
                for (int i = 1; i <= list->ComboItemsCount(); ++i)
                    if (list->ComboItemImage(i) > 0)
                        images.insert(list->ComboItemText(i), list->ComboItemImage(i));
        }
        return images.value(text);
    }

    // Where the cursor of a table comes to rest once its cell pictures and
    // colours are placed (each placed cell was once made the current one).
    struct Cursor {
        FlexGrid* grid;
        int row, col;
        qint64 order; // when it was last moved
    };
    void moved(FlexGrid* grid, int row, int col) {
        auto it =
            std::find_if(cursors.begin(), cursors.end(), [grid](const Cursor& c) { return c.grid == grid; });
        if (it == cursors.end()) it = cursors.insert(cursors.end(), {grid, grid->Row(), grid->Col(), 0});
        it->row = row;
        it->col = col;
        it->order = ++moves;
    }

    // The largest row up to `bound` named by the cell records from the current
    // one on that belong to the same table copy.
    int lastRowOfRun(int row, int bound) const {
        const DocumentFields& here = model.records[current].fields;
        int last = row;
        for (size_t i = current + 1; i < model.records.size(); ++i) {
            const DocumentFields& f = model.records[i].fields;
            if (model.records[i].kind != DocumentRecordKind::Field || f.size() < 4 ||
                f.utf8() != here.utf8() || f.raw(0) != here.raw(0) || f.raw(1) != here.raw(1) ||
                f.raw(2) != here.raw(2))
                break;
            const int r = leadingWholeNumberOfBytes(f.raw(3));
            if (r <= bound) last = std::max(last, r);
        }
        return last;
    }

    Form1& f;
    const DocumentModel& model;
    size_t current = 0;
    const bool convert;
    const int fileCode;
    const int step;
    int shownMarks = 0;
    qint64 addedRows = 0;
    QSet<FlexGrid*> grown;
    CellRun run_;
    std::array<QHash<QString, int>, 3> pictures;
    std::array<bool, 3> picturesRead{};
    std::vector<Cursor> cursors;
    qint64 moves = 0;
};

// ---- collecting the document from the form ----

// The copies the section record of a section names: its count, and at least up
// to its last added copy (copy 1 of a required section is added even where a
// file gave the count 0), so that no added copy is left out of the file.
int writtenCopyCount(int s) {
    const int n = std::clamp(ЧислоЭкземпляров[size_t(s)], 0, МаксЭкземпляров);
    for (int c = МаксЭкземпляров; c > n; --c)
        if (ЭкземплярДобавлен(c, s)) return c;
    return n;
}

QList<int> addedCopiesOf(int s) {
    QList<int> copies;
    const int n = writtenCopyCount(s);
    for (int c = 1; c <= n; ++c)
        if (ЭкземплярДобавлен(c, s)) copies << c;
    return copies;
}

void collectGrid(const FlexGrid& grid, int r, int copy, DocumentFileWriter& out) {
    const QString table = ОписаниеПолей.Закладка[r];
    const QString section = ОписаниеПолей.Раздел[r];
    const int first = НомерНачальныйТаблицы(table, false);
    if (first < 0) return;
    QStringList columns{QString()};
    for (int n = 1; n < grid.Cols(); ++n) {
        const int j = first + n - 1;
        columns << (j < ОписаниеГраф.ЧислоСтрок() && ОписаниеГраф.Таблица[j] == table ? ОписаниеГраф.Графа[j]
                                                                                      : QString());
    }
    const int last = grid.Rows() - 1;
    const QByteArray sectionBytes = cp1251::encode(section), copyBytes = QByteArray::number(copy),
                     tableBytes = cp1251::encode(table);
    qsizetype named = 1;
    while (named < columns.size() && columns[named].isEmpty())
        ++named;
    for (int row = 1; row <= last; ++row) {
        bool any = false;
        for (int n = 1; n < grid.Cols(); ++n) {
            if (columns[n].isEmpty()) continue;
            const QString text = grid.TextMatrix(row, n);
            if (text.isEmpty()) continue;
            out.addCell(sectionBytes, copyBytes, tableBytes, row, columns[n], text);
            any = true;
        }
        // An empty row is written as an empty cell, so that the table reads
        // back as long as it is, its empty rows in place.
        if (!any && row > 1 && named < columns.size())
            out.addCell(sectionBytes, copyBytes, tableBytes, row, columns[named], QString());
    }
}

// The text the version field must hold so that reading the file gives the open
// version again: the field's own text when it names that version, else the
// version's text of the list, else its number.
QString versionText(const QString& shown) {
    int code = int(ЗначениеЧисла(НайтиВКлассификаторе(shown, QStringLiteral("dVersion"), false)));
    if (code == 0) code = int(std::min(ЧислоИзЦифр(shown), 1e6));
    if (code == ВерсияДокумента) return shown;
    const QString listed = НайтиВКлассификатореТекст(QStringLiteral("0") + QString::number(ВерсияДокумента),
                                                     QStringLiteral("dVersion"));
    return listed.isEmpty() ? QStringLiteral("Версия ") + QString::number(ВерсияДокумента) : listed;
}

// The records of the document in the form, written as they are collected.
void writeDocument(const Form1& f, DocumentFileWriter& out) {
    out.add(signatureRecord());
    const int sections = std::min<int>(int(КлючиРазделов.size()), ЧислоРазделовМакс);
    bool versionWritten = false;
    for (int s = 0; s < sections; ++s) {
        const int n = writtenCopyCount(s);
        std::vector<bool> added(static_cast<size_t>(n)), print(static_cast<size_t>(n));
        for (int c = 1; c <= n; ++c) {
            added[size_t(c - 1)] = ЭкземплярДобавлен(c, s);
            // A copy past the section's count is not part of the plan's print choice.
            print[size_t(c - 1)] = c <= ЧислоЭкземпляров[size_t(s)] && ПечататьЭкземпляр(c, s);
        }
        out.add(sectionRecord(КлючиРазделов[s], n, added, print));
    }
    for (int s = 0; s < sections; ++s)
        for (int c : addedCopiesOf(s))
            if (РастрыРазделов(c, s).Зарегистрирован)
                out.add(rasterRecord(КлючиРазделов[s], c, РастрыРазделов(c, s)));
    for (int s = 0; s < sections; ++s) {
        for (int c : addedCopiesOf(s)) {
            for (int r = ПерваяСтрокаРаздела[size_t(s)]; r < ПерваяСтрокаРаздела[size_t(s) + 1]; ++r) {
                const QString key = ОписаниеПолей.Закладка[r];
                if (key.isEmpty()) continue;
                const QString type = ОписаниеПолей.ТипПоля[r];
                const QString section = ОписаниеПолей.Раздел[r];
                const int id = (c - 1) * 1000 + r;
                QWidget* w = f.Элемент(id, 0).control;
                if (!w) continue;
                if (key == kVersionKey && c == 1) {
                    out.add(fieldRecord(section, c, key, versionText(f.ЗначениеПоля(id))));
                    versionWritten = true;
                } else if (поля::текстовыйТип(type) || type == QStringLiteral("Комбо")) {
                    const QString value = f.ЗначениеПоля(id);
                    if (!value.isEmpty()) out.add(fieldRecord(section, c, key, value));
                } else if (type == QStringLiteral("Дата") || type == QStringLiteral("Время")) {
                    auto* d = qobject_cast<DatePicker*>(w);
                    if (!d) continue;
                    QString value;
                    if (!d->IsEmpty())
                        value = type == QStringLiteral("Дата") ? dateText(d->Value().date())
                                                               : timeText(d->Value().time());
                    out.add(fieldRecord(section, c, key, value));
                } else if (type == QStringLiteral("ГалочкаДа") || type == QStringLiteral("ГалочкаНет")) {
                    if (auto* ch = qobject_cast<QCheckBox*>(w))
                        out.add(fieldRecord(section, c, key, checkText(ch->isChecked())));
                } else if (type == QStringLiteral("Таблица")) {
                    if (auto* g = qobject_cast<FlexGrid*>(w)) collectGrid(*g, r, c, out);
                }
            }
        }
    }
    // Every file names its version, even when the field is not on a page.
    if (!versionWritten) {
        const int row = НомерЗакладки(kVersionKey);
        out.add(fieldRecord(row >= 0 ? ОписаниеПолей.Раздел[row] : QStringLiteral("Титульный"), 1,
                            kVersionKey, versionText(QString())));
    }
}

} // namespace

// ---- opening ----

bool Form1::Открыть(const QString& path, bool convert) {
    QString file = path;
    return Открыть(file, convert);
}

bool Form1::Открыть(QString& sFile, bool& convert) {
    Статус(QStringLiteral("Открытие файла: ") + sFile);
    if (SB1) SB1->repaint();
    ПодъемЗагрузкиТаблицы tableGuard;
    const FileSystemService& fs = ФайловаяСистема();
    auto refuse = [this](const QString& message) {
        Статус(kNotOpened);
        dlg::warning(message);
        return false;
    };
    // Missing is only a path where nothing stands: a folder, a pipe or a link that
    // leads round in a loop is named by the read below.
    if (outside::проверить(локальныйПуть(sFile)).нетФайла())
        return refuse(QStringLiteral("Файл не существует. ") + sFile);
    if (sFile.size() < 5) return refuse(QStringLiteral("Длина имени файла меньше необходимой."));
    if (!hasDocumentExtension(sFile))
        return refuse(QStringLiteral("Расширение файла не соответствует необходимому расширению *.") +
                      КраткоеИмя.toLower() + u'.');

    // The whole file is read and checked before anything of the open document changes.
    // Stamped first: a file changed while it is read counts as changed at the next save.
    FileStamp opened = FileStamp::of(локальныйПуть(sFile));
    const DocumentReadResult read = readDocumentFile(локальныйПуть(sFile));
    if (!read.ok())
        return refuse(QStringLiteral("Возникла ошибка при открытии файла: ") +
                      QString::number(read.error.number) + u' ' + read.error.description +
                      QStringLiteral(" Файл не был открыт."));
    const DocumentModel& model = *read.model;

    if (TextFile) TextFile->setText(documentName(sFile));
    // Computed values belong to the document being replaced.
    СтолбцыИсходныхДанных(false);

    int fileCode = 0;
    if (!convert) {
        const DocumentVersion version = documentVersion(model);
        fileCode = version.fileCode;
        if (version.convert) convert = true;
        if (version.notice != DocumentVersion::Notice::None)
            dlg::message(versionNoticeText(version), dlg::Buttons::Ok, dlg::Icon::Information);
        if (version.version != ВерсияДокумента) {
            ВерсияДокумента = version.version;
            ИзменитьВерсиюXML();
        }
    }

    ОчиститьФорму();
    DocumentApplier applier(*this, model, convert, fileCode);
    applier.run();

    const bool hiding = СкрытьЭлементы;
    СкрытьЭлементы = true;
    for (int t = 1; t <= TS1->Count(); ++t) {
        int copy = НомерЭкземпляраВкладки(TS1->Caption(t));
        РазместитьЭлементыРаздела(TS1->Tag(t), copy);
    }
    СкрытьЭлементы = hiding;
    if (!applier.built) СоздатьЭлементыРаздела(false, 0);
    ПронумероватьВсеТаблицы();
    if (TS1->Count() > 0) TS1->setSelectedItem(1);
    if (!settingTicked(*this, QStringLiteral("МПШиринаГраф"))) ПодогнатьШиринуГраф(-1, true, false);
    запомнитьПараметрыXML();
    файлДокумента_ = std::move(opened);
    ДокументИзменен = convert;
    ЗаголовокОкна();
    ПоследнийФайл();
    const int dropped = model.droppedRecords + applier.dropped;
    Статус(dropped == 0 ? QStringLiteral("Файл успешно открыт.")
                        : QStringLiteral("Файл успешно открыт. Пропущено записей с номерами за допустимыми "
                                         "пределами: ") +
                              QString::number(dropped) + u'.');
    if (const QString folder = fs.GetParentFolderName(sFile); !folder.isEmpty())
        sOpenPath = локальныйПуть(folder);

    if (settingTicked(*this, QStringLiteral("МПВсеФайлыОдинПуть")) && TextFile) {
        sFile = ОбрезатьПробелы(TextFile->text());
        if (fs.GetParentFolderName(sFile).isEmpty()) sFile = fs.BuildPath(ПапкаПлановПолная(), sFile);
        if (!hasDocumentExtension(sFile)) sFile += u'.' + РасширениеДокумента();
        TextFile->setText(fs.GetBaseName(sFile));
    }

    const int versionRow = НомерЗакладки(kVersionKey);
    if (versionRow >= 0 && Элемент(versionRow, 0).control) {
        const QString shown = ЗначениеПоля(versionRow);
        if (shown != QStringLiteral("Версия 02") && shown != QStringLiteral("Версия 03") &&
            shown != QStringLiteral("Версия 06"))
            setFieldText(*this, versionRow,
                         НайтиВКлассификатореТекст(QStringLiteral("0") + QString::number(ВерсияДокумента),
                                                   QStringLiteral("dVersion")));
    }
    if (ВерсияДокумента == 3 || ВерсияДокумента == 33 || ВерсияДокумента == 6 || ВерсияДокумента == 63)
        ЗаполнитьСписокКИ(*this);
    if (convert) {
        int old = applier.oldVersion;
        ПреобразоватьИзВерсии(old);
    }
    if (frmPortal && !frmPortal->isHidden()) ОбновитьСтатусОтправки(*this);
    if (ВерсияДокумента != 6 && ВерсияДокумента != 63) СообщениеВерсия2017();
    return true;
}

void Form1::ПреобразоватьИзВерсии(int& oldVersion) {
    преобразоватьДокументИзВерсии(oldVersion);
}

void Form1::ОткрытьФайлДиалог() {
    УбратьКомбо();
    int answer = 0;
    if (!СохранитьСпросить(&answer)) return;
    Статус(QStringLiteral("Выберите файл для открытия..."));
    const FileSystemService& fs = ФайловаяСистема();
    if (!fs.FolderExists(sOpenPath))
        sOpenPath = fs.FolderExists(ПапкаПлановПолная()) ? ПапкаПлановПолная() : ПапкаПрограммы();
    if (fs.FolderExists(sOpenPath)) QDir::setCurrent(локальныйПуть(sOpenPath));

    dlg::FileRequest request;
    request.title = QStringLiteral("Открыть");
    request.folder = sOpenPath;
    request.filter = QStringLiteral("Техплан строительства (*.zvt);;Техплан строительства XML-файл (*.xml);;"
                                    "Все файлы (*)");
    const QStringList chosen = dlg::openFiles(request, this);
    if (chosen.isEmpty()) {
        Статус(QStringLiteral("Файл не был выбран."));
        if (fs.FolderExists(ПапкаПрограммы())) QDir::setCurrent(ПапкаПрограммы());
        return;
    }
    const QString name = chosen.first().trimmed();
    if (const QString folder = fs.GetParentFolderName(name); !folder.isEmpty())
        sOpenPath = локальныйПуть(folder);
    if (fs.FolderExists(ПапкаПрограммы())) QDir::setCurrent(ПапкаПрограммы());
    if (name.isEmpty()) {
        Статус(QStringLiteral("Файл не был выбран."));
        dlg::warning(QStringLiteral("Файл не был выбран."));
        return;
    }
    if (fs.GetExtensionName(name).trimmed().toUpper() == QStringLiteral("XML")) {
        Статус(QStringLiteral("XML-файл не является документом техплана и не был открыт."));
        return;
    }
    const bool loading = ИдетЗагрузка;
    ИдетЗагрузка = true;
    Открыть(name, false);
    ИдетЗагрузка = loading;
}

void Form1::openRecentFile(int position) {
    ToolBarButton* open = Toolbar1 ? Toolbar1->Buttons(QStringLiteral("Open")) : nullptr;
    ToolBarButtonMenu* item = open ? open->ButtonMenus(position) : nullptr;
    if (!item || position <= ЧислоПунктовОткрыть + 1) return;
    const QString path = documentFileOfName(item->Text());
    if (path.isEmpty()) return;
    УбратьКомбо();
    int answer = 0;
    if (!СохранитьСпросить(&answer)) return;
    const bool loading = ИдетЗагрузка;
    ИдетЗагрузка = true;
    Открыть(path, false);
    ИдетЗагрузка = loading;
}

// ---- saving ----

QString Form1::documentFilePath() const {
    QString name = TextFile ? ОбрезатьПробелы(TextFile->text()) : QString();
    if (name.isEmpty()) return {};
    const FileSystemService& fs = ФайловаяСистема();
    // With one folder for all plans a bare name lives in the plans folder the settings name.
    if (fs.GetParentFolderName(name).isEmpty() &&
        settingTicked(*this, QStringLiteral("МПВсеФайлыОдинПуть"))) {
        const int row = НомерЗакладки(QStringLiteral("МППутьПлана"));
        const QString folder =
            row >= 0 ? путьОтПапкиПрограммы(ОбрезатьПробелы(ЗначениеПоля(row))) : QString();
        if (fs.FolderExists(folder)) name = fs.BuildPath(folder, name);
    }
    return documentFileOfName(name);
}

bool Form1::writeDocumentFile(const QString& path, QString* error) {
    DocumentFileWriter w(локальныйПуть(path));
    writeDocument(*this, w);
    return w.finish(error);
}

namespace {

// The stamp is of the document's file as it was opened or last saved: a file
// another program changed since, or another file the name now leads to, is
// replaced only when the user says so; the file checked is the one replaced
// (fileToWrite). "Нет" writes nothing and keeps the name typed and the mark of
// a changed plan.
bool saveTo(Form1& f, FileStamp& stamp, const QString& path) {
    f.УбратьКомбо();
    const FileSystemService& fs = ФайловаяСистема();
    const QString local = локальныйПуть(path);
    const QString folder = fs.GetParentFolderName(local);
    QString error;
    bool lossy = false;
    // The writer, its temporary file and those saves of the name typed left go before the user is told.
    // The status says what the save is at from the start: no earlier "saved"
    // stands under its question or its refusal.
    const auto status = [&f](const QString& text) { f.Статус(text); };
    status(QStringLiteral("Сохранение файла: ") + local);
    const LockedSave saved = saveUnderLock(
        stamp, local,
        [&](const QString& file, cp1251::SaveLock& lock) {
            f.Статус(QStringLiteral("Сохранение файла: ") + local);
            if (folder.compare(ПапкаПлановПолная(), Qt::CaseInsensitive) == 0 && !fs.FolderExists(folder))
                fs.CreateFolder(folder);
            DocumentFileWriter w(file, cp1251::AtLink::Replace, local, &lock);
            writeDocument(f, w);
            return w.finish(&error, &lossy);
        },
        status);
    if (saved != LockedSave::Saved) {
        f.Статус(QStringLiteral("Файл не сохранен."));
        if (saved != LockedSave::NotWritten)
            dlg::error(QStringLiteral("Не удалось сохранить файл ") + local + QStringLiteral(": ") + error +
                       (saved == LockedSave::FailedOverAFile
                            ? QStringLiteral(". Документ не сохранен, прежний файл остался без изменений.")
                            : QStringLiteral(". Документ не сохранен.")));
        return false;
    }
    if (f.TextFile) {
        f.TextFile->setText(settingTicked(f, QStringLiteral("МПВсеФайлыОдинПуть")) ? fs.GetBaseName(local)
                                                                                   : documentName(local));
    }
    ДокументИзменен = false;
    f.ЗаголовокОкна();
    if (!folder.isEmpty()) sOpenPath = folder;
    f.ПоследнийФайл();
    f.saveUserFiles();
    f.Статус(QStringLiteral("Файл успешно сохранен."));
    if (lossy)
        dlg::warning(
            QStringLiteral("Некоторые знаки документа не входят в кодировку Windows-1251 и сохранены в "
                           "файле как \"?\"."));
    return true;
}

} // namespace

bool Form1::saveDocument() {
    if (!ИмяФайлаПередСохранением()) return false;
    const QString path = documentFilePath();
    if (path.isEmpty()) return saveDocumentAs();
    return saveTo(*this, файлДокумента_, path);
}

bool Form1::saveDocumentAs() {
    ВернутьИмяФайла();
    УбратьКомбо();
    const FileSystemService& fs = ФайловаяСистема();
    const QString current = documentFilePath();
    dlg::FileRequest request;
    request.title = QStringLiteral("Сохранить как");
    request.folder = !current.isEmpty() && fs.FolderExists(fs.GetParentFolderName(current))
                         ? fs.GetParentFolderName(current)
                         : (fs.FolderExists(sOpenPath) ? sOpenPath : ПапкаПлановПолная());
    request.fileName = current.isEmpty() ? QString() : fs.GetFileName(current);
    request.filter = QStringLiteral("Техплан строительства (*.zvt);;Все файлы (*)");
    QString chosen = dlg::saveFile(request, this).trimmed();
    if (chosen.isEmpty()) {
        Статус(QStringLiteral("Файл не был сохранен."));
        return false;
    }
    if (!hasDocumentExtension(chosen)) chosen += u'.' + РасширениеДокумента();
    return saveTo(*this, файлДокумента_, chosen);
}

bool Form1::СохранитьСпросить(int* answer) {
    const dlg::Answer a =
        СохранитьПередУходом(ДокументИзменен, ПринятоеИмяФайла(), [this] { return saveDocument(); });
    if (answer) *answer = int(a);
    return a != dlg::Answer::Cancel;
}

// ---- recent files ----

void Form1::ПоследнийФайл() {
    QString name = TextFile ? ОбрезатьПробелы(TextFile->text()) : QString();
    if (name.isEmpty()) return;
    const FileSystemService& fs = ФайловаяСистема();
    if (settingTicked(*this, QStringLiteral("МПВсеФайлыОдинПуть")) &&
        fs.GetParentFolderName(name).isEmpty()) {
        const int row = НомерЗакладки(QStringLiteral("МППутьПлана"));
        const QString folder = row >= 0 ? ЗначениеПоля(row) : QString();
        if (!ОбрезатьПробелы(folder).isEmpty()) name = folder + u'/' + name;
    }
    const QString path = documentFileOfName(name);
    if (fs.FileExists(path)) ДобавитьВНедавние(path);

    const QStringList entries = withRecentFile(readRecentFiles(), name);
    writeRecentFiles(entries);

    ToolBarButton* open = Toolbar1 ? Toolbar1->Buttons(QStringLiteral("Open")) : nullptr;
    if (!open) return;
    // Before the start-up counted the menu's own items, they are all there is.
    if (ЧислоПунктовОткрыть <= 0) ЧислоПунктовОткрыть = open->ButtonMenusCount();
    const int own = ЧислоПунктовОткрыть;
    if (open->ButtonMenusCount() == own) open->AddButtonMenu(QString(), QStringLiteral("-"), own + 1);
    while (open->ButtonMenusCount() >= own + 2)
        open->RemoveButtonMenu(open->ButtonMenusCount());
    for (int n = 0; n < kRecentFileCount; ++n)
        if (!entries[n].isEmpty()) open->AddButtonMenu(QString(), entries[n], own + 2 + n);
}

// ---- XML name parameters ----

void Form1::запомнитьПараметрыXML() {
    // Read through the field values: a settings page not built yet is not built for them.
    auto flag = [&](const QString& key, bool& value) {
        const int row = НомерЗакладки(key);
        const QString type = row < 0 ? QString() : ОписаниеПолей.ТипПоля[row];
        if (row < 0)
            value = false;
        else if (type == QStringLiteral("ГалочкаДа") || type == QStringLiteral("ГалочкаНет"))
            value = ЗначениеПоля(row) == QStringLiteral("1");
    };
    auto text = [&](const QString& key, QString& value) {
        const int row = НомерЗакладки(key);
        const QString type = row < 0 ? QString() : ОписаниеПолей.ТипПоля[row];
        if (row < 0)
            value.clear();
        else if (поля::текстовыйТип(type) || type == QStringLiteral("Комбо"))
            value = ОбрезатьПробелы(ЗначениеПоля(row).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    };
    flag(QStringLiteral("МПГУИД"), ПараметрыXML.УникальноеИмя);
    text(QStringLiteral("МПXMLПрефикс"), ПараметрыXML.Префикс);
    text(QStringLiteral("МПXMLАктПрефикс"), ПараметрыXML.ПрефиксАкта);
    text(QStringLiteral("МПXMLДата"), ПараметрыXML.Дата);
    text(QStringLiteral("МПXMLПолучатель"), ПараметрыXML.Получатель);
    if (!ПараметрыXML.Получатель.isEmpty()) {
        const QString code = НайтиВКлассификаторе(ПараметрыXML.Получатель, QStringLiteral("dRegions"), false);
        // A code typed by hand that the list does not hold stays as typed.
        if (!code.isEmpty() && code != QStringLiteral("-")) ПараметрыXML.Получатель = code;
    }
    text(QStringLiteral("МПXMLОтправитель"), ПараметрыXML.Отправитель);
    flag(QStringLiteral("МПXMLДатаУказ"), ПараметрыXML.ДатаВИмени);
}
