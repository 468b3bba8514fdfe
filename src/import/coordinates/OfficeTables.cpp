#include "import/coordinates/OfficeTables.h"

#include "core/Text.h"
#include "core/XmlFragment.h"
#include "import/extracts/ExtractXml.h"
#include "platform/BoundedChild.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/OutsideFile.h"
#include "platform/office/TemplateFrames.h"
#include "platform/office/TreeBudget.h"
#include "platform/office/ZipArchive.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <freexl.h>
#include <new>
#include <pugixml.hpp>
#include <string_view>
#include <utility>

namespace {

constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 702; // "ZZ"
// What a sheet can hold, and so what a table of a file may ask: the cells it
// keeps (repeated ones counted as often as they stand), the characters of one
// cell, and the characters of all its cells (256 MB of text).
constexpr qint64 kMaxCells = 4000000;
constexpr qsizetype kMaxCellChars = 32767;
constexpr qint64 kMaxTableChars = 128 * 1024 * 1024;
// A workbook file larger than this is not read.
constexpr qint64 kMaxXlsBytes = qint64(office::МаксРазмерЧасти);

// A file that asks more than a table can hold, or is damaged: the reason,
// in the words that follow "Неверный формат файла …: ".
struct Refusal {
    QString reason;
};

ТаблицаОфиса failure(int number, const QString& description) {
    ТаблицаОфиса t;
    t.номер = number;
    t.описание = description;
    return t;
}

ТаблицаОфиса badFormat(const QString& path, const QString& reason) {
    QString text = QStringLiteral("Неверный формат файла \"") + QFileInfo(path).fileName() + u'"';
    if (!reason.isEmpty()) text += QStringLiteral(": ") + reason;
    if (!text.endsWith(u'.')) text += u'.';
    return failure(ОшибкаФормата, text);
}

// An office package being read: its archive, and what the trees of its
// parts may still take.
struct Package {
    office::АрхивZip archive;
    office::БюджетДеревьев trees;
    explicit Package(const QString& path) : archive(path) {}
};

// The tree of a part is counted before it is built, on the text the parser
// will be given: one that would not fit what the package's trees may take
// ends the reading.
ГраницаДереваXML treeBound(Package& package, const char* name) {
    return [&package, name](QByteArrayView bytes, const office::ЧтениеXML& reading) {
        QString why;
        return package.trees.взять(name, bytes, reading, &why) ? QString() : why;
    };
}

// One XML part of the package, parsed; a part that is missing, too large,
// damaged or no well-formed XML ends the reading with its reason. A part
// without a declaration is UTF-8, as the formats of the packages have it.
void loadPart(Package& package, const char* name, pugi::xml_document& doc) {
    const office::АрхивZip::Часть part = package.archive.прочитать(name);
    if (!part.ok()) throw Refusal{part.причина};
    const ЗагрузкаXML loaded =
        ЗагрузитьXML(doc, part.байты, treeBound(package, name), outsidetext::Stated::Utf8);
    if (loaded.Отказ) throw Refusal{loaded.Причина};
    if (!loaded.ok()) {
        QString why = loaded.Причина;
        if (!why.isEmpty()) why[0] = why[0].toLower();
        throw Refusal{QStringLiteral("часть \"") + QString::fromUtf8(name) +
                      QStringLiteral("\" не разбирается как XML: ") + why};
    }
}

// The same for a part the reading can do without: false when it is missing or unreadable.
bool loadOptionalPart(Package& package, const char* name, pugi::xml_document& doc) {
    const office::АрхивZip::Часть part = package.archive.прочитать(name);
    if (part.итог == office::АрхивZip::Часть::Итог::Велика) throw Refusal{part.причина};
    if (!part.ok()) return false;
    const ЗагрузкаXML loaded =
        ЗагрузитьXML(doc, part.байты, treeBound(package, name), outsidetext::Stated::Utf8);
    if (loaded.Отказ) throw Refusal{loaded.Причина};
    return loaded.ok();
}

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// Whether a node's or attribute's name is that name: compared here, not by a
// call to the library, for the few short names a table is walked by.
bool named(const char* name, std::string_view wanted) {
    for (const char c : wanted)
        if (*name++ != c) return false;
    return *name == 0;
}

// The first child, and the next sibling, of that name (what pugixml's child()
// and next_sibling() with a name find), and the first attribute of that name.
pugi::xml_node child(pugi::xml_node node, std::string_view name) {
    pugi::xml_node c = node.first_child();
    while (c && !named(c.name(), name))
        c = c.next_sibling();
    return c;
}
pugi::xml_node nextSibling(pugi::xml_node node, std::string_view name) {
    pugi::xml_node c = node.next_sibling();
    while (c && !named(c.name(), name))
        c = c.next_sibling();
    return c;
}
pugi::xml_attribute attribute(pugi::xml_node node, std::string_view name) {
    pugi::xml_attribute a = node.first_attribute();
    while (a && !named(a.name(), name))
        a = a.next_attribute();
    return a;
}

QString cellTooLong() {
    return QStringLiteral("в ячейке больше ") + QString::number(kMaxCellChars) +
           QStringLiteral(" знаков, а ячейка листа столько не вмещает");
}

// Appends to a cell's text within what a cell holds.
void append(QString& out, QStringView text) {
    if (out.size() + text.size() > kMaxCellChars) throw Refusal{cellTooLong()};
    out += text;
}

// Most cells hold one element with plain text in it: its text is the cell's,
// given here; null for any other cell.
const char* plainText(pugi::xml_node node) {
    const pugi::xml_node e = node.first_child();
    if (!e || e.type() != pugi::node_element || e.next_sibling()) return nullptr;
    const pugi::xml_node t = e.first_child();
    const bool special = named(e.name(), "text:s") || named(e.name(), "text:tab") || named(e.name(), "w:tab");
    if (special || !t || t.next_sibling() || (t.type() != pugi::node_pcdata && t.type() != pugi::node_cdata))
        return nullptr;
    return t.value();
}

// The text under a node: its paragraphs one after another, as a cell holds
// them, without line breaks. Repeated spaces are counted before they are
// made. A walk without recursion.
QString textOf(pugi::xml_node node) {
    QString out;
    if (!node.first_child()) return out;
    if (const char* plain = plainText(node)) {
        out = u8(plain);
        if (out.size() > kMaxCellChars) throw Refusal{cellTooLong()};
        return out;
    }
    pugi::xml_node n = node.first_child();
    while (n && n != node) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) append(out, u8(n.value()));
        if (n.type() == pugi::node_element) {
            const char* name = n.name();
            if (named(name, "text:s")) {
                const long long spaces = std::max(1LL, n.attribute("text:c").as_llong(1));
                if (spaces > kMaxCellChars - out.size()) throw Refusal{cellTooLong()};
                out += QString(qsizetype(spaces), u' ');
            } else if (named(name, "text:tab") || named(name, "w:tab")) {
                append(out, u"\t");
            }
        }
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != node && !n.next_sibling())
            n = n.parent();
        if (n && n != node) n = n.next_sibling();
    }
    return out;
}

// The first element of that name in document order, searched without recursion.
pugi::xml_node firstElement(pugi::xml_node root, const char* name) {
    pugi::xml_node found;
    ОбойтиПотомков(root, [&](const pugi::xml_node& n) {
        if (n.type() != pugi::node_element || std::strcmp(n.name(), name) != 0) return ШагОбхода::Внутрь;
        found = n;
        return ШагОбхода::Стоп;
    });
    return found;
}

// What a table has taken so far, against what a sheet can hold: checked
// before cells are made, repeated cells and rows as often as they stand.
struct Budget {
    qint64 cells = 0;
    qint64 chars = 0;
    void take(qint64 moreCells, qint64 moreChars) {
        cells += moreCells;
        chars += moreChars;
        if (cells > kMaxCells || chars > kMaxTableChars) refuse();
    }
    [[noreturn]] void refuse() const {
        if (cells > kMaxCells)
            throw Refusal{QStringLiteral("в таблице больше ") + QString::number(kMaxCells) +
                          QStringLiteral(" ячеек, а лист столько не вмещает")};
        throw Refusal{QStringLiteral("текст таблицы занимает больше ") + outside::размер(kMaxTableChars * 2)};
    }
};

// A cell's text as the grid takes it: a line break inside it is dropped, so
// that a name of two lines reads as one ("12", "а": "12а").
void oneLine(QString& text) {
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c == u'\n' || c == u'\r'; })) return;
    text.remove(u'\r');
    text.remove(u'\n');
}

bool inTable(int row, int column) {
    return row >= 0 && row < kMaxRows && column >= 0 && column < kMaxColumns;
}

// Puts a kept text, already one line, at a cell of `into`; the cells the row
// gains, and the text, are taken from the budget first. A row made here has
// room for `rowCells` cells. The text may be kept by another table than
// `into` (a repeated row of an ODF table is built apart, then shared).
void putKept(ТаблицаОфиса& into, Budget& budget, int row, int column, QStringView kept, int rowCells = 0) {
    if (kept.isEmpty() || !inTable(row, column)) return;
    if (kept.size() > kMaxCellChars) throw Refusal{cellTooLong()};
    const qsizetype had = int(into.строки.size()) > row ? into.строки[size_t(row)].size() : 0;
    budget.take(std::max<qsizetype>(0, column + 1 - had), kept.size());
    into.поставить(row, column, kept, std::min(rowCells, kMaxColumns));
}

// Puts a cell's text into the table, made one line and kept there.
void put(ТаблицаОфиса& t, Budget& budget, int row, int column, QString text, int rowCells = 0) {
    if (text.isEmpty() || !inTable(row, column)) return;
    oneLine(text);
    putKept(t, budget, row, column, t.сохранить(text), rowCells);
}

// A text of the file (UTF-8) kept by the table, made one line; `decoded` is
// its length before. Plain ASCII, as numbers are, is widened here.
QStringView keepUtf8(ТаблицаОфиса& t, const char* text, qsizetype& decoded) {
    const char* c = text;
    bool ascii = true, lineBreak = false;
    for (; *c; ++c) {
        ascii &= static_cast<unsigned char>(*c) < 0x80;
        lineBreak |= *c == '\n' || *c == '\r';
    }
    const qsizetype bytes = c - text;
    if (!lineBreak) {
        const QStringView kept =
            ascii ? t.сохранить(QLatin1String(text, bytes)) : t.сохранить(QByteArrayView(text, bytes));
        decoded = kept.size();
        return kept;
    }
    QString s = QString::fromUtf8(text, bytes);
    decoded = s.size();
    oneLine(s);
    return t.сохранить(s);
}

// The text under a node, as textOf gives it, made one line and kept by the
// table; `decoded` is its length before.
QStringView keepText(ТаблицаОфиса& t, pugi::xml_node node, qsizetype& decoded) {
    if (const char* plain = plainText(node)) {
        const QStringView kept = keepUtf8(t, plain, decoded);
        if (decoded > kMaxCellChars) throw Refusal{cellTooLong()};
        return kept;
    }
    QString text = textOf(node);
    decoded = text.size();
    oneLine(text);
    return t.сохранить(text);
}

// "B12" → row 11, column 1 (from 0); false for anything else.
bool cellReference(const char* ref, int& row, int& column) {
    column = 0;
    row = 0;
    const char* p = ref;
    while (*p >= 'A' && *p <= 'Z') {
        column = column * 26 + (*p - 'A' + 1);
        if (column > 100000) return false;
        ++p;
    }
    if (p == ref) return false;
    while (*p >= '0' && *p <= '9') {
        row = row * 10 + (*p - '0');
        if (row > 10000000) return false;
        ++p;
    }
    if (*p || row == 0) return false;
    --row;
    --column;
    return true;
}

// ---- ODF: the rows of a table:table ----
// A number of a spreadsheet cell is its value, not the text it shows: a
// coordinate formatted with fewer decimals shows "6170000" for 6170000.37.
// Other cells (text, dates, truth values) give what they show.
bool numericOdfCell(pugi::xml_node cell) {
    const char* type = attribute(cell, "office:value-type").value();
    return named(type, "float") || named(type, "percentage") || named(type, "currency");
}

// A cell's text as the table keeps it: the value of a number of a workbook, else its text.
QStringView keepOdfCell(ТаблицаОфиса& t, pugi::xml_node cell, bool workbook, qsizetype& decoded) {
    if (workbook && numericOdfCell(cell))
        if (const pugi::xml_attribute value = attribute(cell, "office:value"); value)
            return keepUtf8(t, value.value(), decoded);
    return keepText(t, cell, decoded);
}

// A repeated row is one list of cells that every row it stands for shares;
// its cells count against the budget as often as the row stands.
void odfTable(ТаблицаОфиса& t, Budget& budget, pugi::xml_node table, bool workbook) {
    int row = 0;
    // Rows may stand in header-row and row-group elements; walk them without recursion.
    pugi::xml_node n = table.first_child();
    while (n && n != table && row < kMaxRows) {
        const bool isRow = named(n.name(), "table:table-row");
        if (isRow) {
            const long long asked = std::max(1LL, attribute(n, "table:number-rows-repeated").as_llong(1));
            const int repeat = int(std::min<long long>(asked, kMaxRows - row));
            ТаблицаОфиса one;
            Budget cellsOfRow;
            int column = 0;
            for (pugi::xml_node c = n.first_child(); c && column < kMaxColumns; c = c.next_sibling()) {
                const bool cell =
                    named(c.name(), "table:table-cell") || named(c.name(), "table:covered-table-cell");
                if (!cell) continue;
                const long long across = std::clamp<long long>(
                    attribute(c, "table:number-columns-repeated").as_llong(1), 1, kMaxColumns);
                qsizetype decoded = 0;
                if (const QStringView kept = keepOdfCell(t, c, workbook, decoded); !kept.isEmpty()) {
                    for (long long k = 0; k < across && column + k < kMaxColumns; ++k)
                        putKept(one, cellsOfRow, 0, column + int(k), kept);
                }
                column += int(across);
            }
            if (!one.строки.empty()) {
                budget.take(cellsOfRow.cells * repeat, cellsOfRow.chars * repeat);
                const int last = row + repeat;
                if (int(t.строки.size()) < last) t.строки.resize(size_t(last));
                for (int r = row; r < last; ++r)
                    t.строки[size_t(r)] = one.строки[0];
            }
            row += repeat;
        }
        const bool group = !isRow && n.type() == pugi::node_element &&
                           (named(n.name(), "table:table-header-rows") ||
                            named(n.name(), "table:table-row-group") || named(n.name(), "table:table-rows"));
        if (group && n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != table && !n.next_sibling())
            n = n.parent();
        if (n && n != table) n = n.next_sibling();
    }
}

ТаблицаОфиса readOdf(Package& package, bool workbook) {
    pugi::xml_document doc;
    loadPart(package, "content.xml", doc);
    ТаблицаОфиса t;
    pugi::xml_node table;
    if (workbook) {
        // The active sheet as the settings name it, else the first.
        QString active;
        pugi::xml_document settings;
        if (loadOptionalPart(package, "settings.xml", settings))
            for (pugi::xpath_node x :
                 settings.select_nodes("//config:config-item[@config:name='ActiveTable']")) {
                active = u8(x.node().child_value());
                break;
            }
        const pugi::xml_node sheet = firstElement(doc, "office:spreadsheet");
        for (pugi::xml_node s = sheet.child("table:table"); s; s = s.next_sibling("table:table")) {
            if (!table) table = s;
            if (!active.isEmpty() && u8(s.attribute("table:name").value()) == active) {
                table = s;
                break;
            }
        }
    } else {
        table = firstElement(doc.document_element().child("office:body"), "table:table");
    }
    t.естьТаблица = bool(table);
    Budget budget;
    if (table) odfTable(t, budget, table, workbook);
    return t;
}

ТаблицаОфиса readXlsx(Package& package) {
    pugi::xml_document workbook, rels;
    loadPart(package, "xl/workbook.xml", workbook);
    const pugi::xml_node wb = workbook.document_element();
    const int active = wb.child("bookViews").child("workbookView").attribute("activeTab").as_int(0);
    int index = 0;
    QString relation;
    for (pugi::xml_node s = wb.child("sheets").child("sheet"); s; s = s.next_sibling("sheet"), ++index)
        if (index == active || relation.isEmpty()) relation = u8(s.attribute("r:id").value());
    QString target = QStringLiteral("worksheets/sheet1.xml");
    if (loadOptionalPart(package, "xl/_rels/workbook.xml.rels", rels))
        for (pugi::xml_node r = rels.document_element().child("Relationship"); r;
             r = r.next_sibling("Relationship"))
            if (u8(r.attribute("Id").value()) == relation) target = u8(r.attribute("Target").value());
    const QString part = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;

    // Each shared text is read once, made one line, and shared by the cells that name it.
    ТаблицаОфиса t;
    t.естьТаблица = true;
    Budget budget;
    std::vector<QStringView> shared;
    pugi::xml_document sharedDoc;
    if (loadOptionalPart(package, "xl/sharedStrings.xml", sharedDoc)) {
        for (pugi::xml_node si = child(sharedDoc.document_element(), "si"); si; si = nextSibling(si, "si")) {
            qsizetype decoded = 0;
            shared.push_back(keepText(t, si, decoded));
            budget.take(0, decoded);
        }
    }
    sharedDoc.reset();

    pugi::xml_document sheet;
    loadPart(package, part.toUtf8().constData(), sheet);
    const pugi::xml_node sheetData = child(sheet.document_element(), "sheetData");
    // Room for the rows up to the last one the sheet numbers, and in a row for its last cell.
    if (const pugi::xml_node last = sheetData.last_child(); named(last.name(), "row"))
        t.строки.reserve(size_t(std::clamp<long long>(attribute(last, "r").as_llong(0), 0, kMaxRows)));
    int nextRow = 0;
    for (pugi::xml_node r = child(sheetData, "row"); r; r = nextSibling(r, "row")) {
        const int rowNumber =
            int(std::clamp<long long>(attribute(r, "r").as_llong(nextRow + 1), 0, 10000000)) - 1;
        nextRow = rowNumber + 1;
        int lastRow = 0, rowCells = 0;
        if (!cellReference(attribute(r.last_child(), "r").value(), lastRow, rowCells)) rowCells = 0;
        ++rowCells;
        int nextColumn = 0;
        for (pugi::xml_node c = child(r, "c"); c; c = nextSibling(c, "c")) {
            int row = rowNumber, column = nextColumn;
            const char *ref = "", *type = "";
            bool hasRef = false, hasType = false;
            for (pugi::xml_attribute a = c.first_attribute(); a; a = a.next_attribute()) {
                if (!hasRef && named(a.name(), "r")) {
                    ref = a.value();
                    hasRef = true;
                } else if (!hasType && named(a.name(), "t")) {
                    type = a.value();
                    hasType = true;
                }
            }
            if (*ref && !cellReference(ref, row, column)) continue;
            nextColumn = column + 1;
            if (named(type, "s")) {
                const int index = child(c, "v").text().as_int(-1);
                if (index >= 0 && size_t(index) < shared.size())
                    putKept(t, budget, row, column, shared[size_t(index)], rowCells);
            } else if (named(type, "inlineStr")) {
                put(t, budget, row, column, textOf(child(c, "is")), rowCells);
            } else {
                qsizetype decoded = 0;
                if (inTable(row, column))
                    putKept(t, budget, row, column, keepUtf8(t, child(c, "v").child_value(), decoded),
                            rowCells);
            }
        }
    }
    return t;
}

ТаблицаОфиса readDocx(Package& package) {
    pugi::xml_document doc;
    loadPart(package, "word/document.xml", doc);
    ТаблицаОфиса t;
    const pugi::xml_node table = firstElement(doc.document_element().child("w:body"), "w:tbl");
    t.естьТаблица = bool(table);
    Budget budget;
    int row = 0;
    for (pugi::xml_node tr = table.child("w:tr"); tr && row < kMaxRows; tr = tr.next_sibling("w:tr"), ++row) {
        int column = 0;
        for (pugi::xml_node tc = tr.child("w:tc"); tc && column < kMaxColumns;
             tc = tc.next_sibling("w:tc"), ++column)
            put(t, budget, row, column, textOf(tc));
        if (int(t.строки.size()) <= row) t.строки.resize(size_t(row) + 1); // empty rows count in a table
    }
    return t;
}

// ---- .xls: freexl reads in a bounded child ----
// freexl cannot be trusted with a hostile file (it reads past its buffers on
// some), so it runs in a child process bounded in memory and time, which
// hands back the cells that hold text: row (4 bytes), column (2 bytes), the
// length of the text (4 bytes) and its UTF-8 bytes. A failure of freexl comes
// back as one mark byte 'E' and its code.

using platform::взятьИзДанных;
using platform::положитьВДанные;

std::string xlsCells(const std::string& file) {
    const void* handle = nullptr;
    const int opened = freexl_open(file.c_str(), &handle);
    std::string out;
    if (opened != FREEXL_OK) {
        if (handle) freexl_close(handle);
        out += 'E';
        положитьВДанные(out, std::int32_t(opened));
        return out;
    }
    out += 'C';
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle, 0) == FREEXL_OK &&
        freexl_worksheet_dimensions(handle, &rows, &columns) == FREEXL_OK) {
        rows = std::min<unsigned>(rows, kMaxRows);
        columns = std::min<unsigned short>(columns, kMaxColumns);
        for (unsigned r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK) continue;
                std::string text;
                switch (cell.type) {
                case FREEXL_CELL_INT:
                    text = std::to_string(cell.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    text = ЧислоВТекст(cell.value.double_value).toStdString();
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    if (cell.value.text_value) text = cell.value.text_value;
                    break;
                default:
                    break;
                }
                if (text.empty()) continue;
                положитьВДанные(out, std::uint32_t(r));
                положитьВДанные(out, std::uint16_t(c));
                положитьВДанные(out, std::uint32_t(text.size()));
                out += text;
            }
    }
    freexl_close(handle);
    return out;
}

QString xlsReason(int code) {
    switch (code) {
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("не хватило памяти, чтобы прочитать книгу");
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
        return QStringLiteral("файл не удалось прочитать до конца");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
        return QStringLiteral("файл не является книгой Microsoft Excel 97–2003");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("в файле нет книги Microsoft Excel");
    case FREEXL_UNSUPPORTED_CHARSET:
    case FREEXL_INVALID_CHARACTER:
        return QStringLiteral("текст книги записан в кодировке, которую программа не читает");
    default:
        return QStringLiteral("книга повреждена (код ") + QString::number(code) + u')';
    }
}

ТаблицаОфиса readXls(const QString& path, qint64 size) {
    if (size > kMaxXlsBytes)
        return badFormat(path, QStringLiteral("файл занимает ") + outside::размер(size) +
                                   QStringLiteral(", а книга может занимать не больше ") +
                                   outside::размер(kMaxXlsBytes));
    // A workbook of Excel 97–2003 is a compound document: its signature first.
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.read(8) != QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
            return badFormat(path, xlsReason(FREEXL_CFBF_INVALID_SIGNATURE));
    }
    const std::string file = QFile::encodeName(path).toStdString();
    // freexl keeps every cell the sheet declares (up to 65536 × 256) besides
    // the file's own records: room for that, and time by the file's size.
    const std::uint64_t extra = std::uint64_t(768) * 1024 * 1024 + std::uint64_t(size) * 16;
    const int seconds = 10 + int(std::min<qint64>(size / (512 * 1024), 290));
    const platform::ИтогДочернего child =
        platform::ВыполнитьВДочернемПроцессе([&] { return xlsCells(file); }, extra, seconds);
    switch (child.конец) {
    case platform::ИтогДочернего::Конец::Выполнено:
        break;
    case platform::ИтогДочернего::Конец::Память:
        return badFormat(path,
                         QStringLiteral("для чтения книги нужно больше памяти, чем может занимать лист"));
    case platform::ИтогДочернего::Конец::Время:
        return badFormat(path, QStringLiteral("книга не прочитана за ") + platform::секундДочернего(child) +
                                   QStringLiteral(", она повреждена или слишком велика"));
    case platform::ИтогДочернего::Конец::Сбой:
        return badFormat(path, QStringLiteral("книга повреждена: чтение ее прервалось сбоем"));
    }
    std::string_view in = child.данные;
    const auto damaged = [&] { return badFormat(path, QStringLiteral("книга повреждена")); };
    if (in.empty()) return damaged();
    const char mark = in.front();
    in.remove_prefix(1);
    if (mark == 'E') {
        std::int32_t code = 0;
        if (!взятьИзДанных(in, code)) return damaged();
        return badFormat(path, xlsReason(code));
    }
    if (mark != 'C') return damaged();
    ТаблицаОфиса t;
    t.естьТаблица = true;
    Budget budget;
    while (!in.empty()) {
        std::uint32_t r = 0, length = 0;
        std::uint16_t c = 0;
        if (!взятьИзДанных(in, r) || !взятьИзДанных(in, c) || !взятьИзДанных(in, length) ||
            in.size() < length)
            return damaged();
        put(t, budget, int(std::min<std::uint32_t>(r, kMaxRows)), c,
            QString::fromUtf8(in.data(), qsizetype(length)));
        in.remove_prefix(length);
    }
    return t;
}

ТаблицаОфиса readTable(const QString& path, const QFileInfo& info) {
    const QString ext = info.suffix().toLower();
    if (ext == u"xls") return readXls(path, info.size());
    QString source = path;
    QTemporaryDir converted;
    if (ext == u"doc") {
        const office::ИтогПреобразования c =
            office::преобразователь()(path, QStringLiteral("odt"), converted.path());
        if (c.ошибка == office::ОшибкаНетLibreOffice)
            return failure(
                ОшибкаПреобразованияDoc,
                QStringLiteral("Для чтения документа Word в формате .doc нужен LibreOffice, а он не "
                               "установлен. Сохраните документ в формате .docx или .odt и повторите "
                               "импорт."));
        if (c.ошибка != 0)
            return failure(ОшибкаПреобразованияDoc,
                           QStringLiteral("Документ в формате .doc не удалось прочитать: ") + c.описание +
                               QStringLiteral(" Сохраните его в формате .docx или .odt и повторите импорт."));
        source = c.файл;
    }
    Package package(source);
    if (!package.archive.открыт()) return badFormat(path, package.archive.причина());
    if (ext == u"xlsx") return readXlsx(package);
    if (ext == u"docx") return readDocx(package);
    if (ext == u"ods") return readOdf(package, true);
    return readOdf(package, false); // .odt and a converted .doc
}

} // namespace

QStringView ТаблицаОфиса::ячейка(int row, int column) const {
    if (row < 1 || row > int(строки.size())) return {};
    const QList<QStringView>& cells = строки[size_t(row - 1)];
    return column >= 1 && column <= cells.size() ? cells[column - 1] : QStringView();
}

char16_t* ТаблицаОфиса::место(qsizetype size) {
    if (осталось_ < size) {
        // Blocks of 64 K characters, or one of its own for a longer text.
        const qsizetype block = std::max<qsizetype>(65536, size);
        блоки_.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(block)));
        свободное_ = блоки_.back().get();
        осталось_ = block;
    }
    char16_t* const at = свободное_;
    свободное_ += size;
    осталось_ -= size;
    return at;
}

QStringView ТаблицаОфиса::сохранить(QStringView text) {
    if (text.isEmpty()) return {};
    char16_t* const at = место(text.size());
    std::copy(text.utf16(), text.utf16() + text.size(), at);
    return QStringView(at, text.size());
}

QStringView ТаблицаОфиса::сохранить(QByteArrayView utf8) {
    // Valid UTF-8 without a byte-order mark before it has one decoding, made
    // straight into the block; anything else is read as QString::fromUtf8 reads it.
    if (utf8.isEmpty()) return {};
    if (utf8.startsWith("\xEF\xBB\xBF") || !utf8.isValidUtf8()) return сохранить(QString::fromUtf8(utf8));
    char16_t* const at = место(utf8.size());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    char16_t* const end =
        reinterpret_cast<char16_t*>(decoder.appendToBuffer(reinterpret_cast<QChar*>(at), utf8));
    // The room a character of several bytes did not take goes back to the block.
    свободное_ = end;
    осталось_ += at + utf8.size() - end;
    return QStringView(at, end - at);
}

QStringView ТаблицаОфиса::сохранить(QLatin1String text) {
    if (text.isEmpty()) return {};
    char16_t* const at = место(text.size());
    std::transform(text.begin(), text.end(), at,
                   [](char c) { return char16_t(static_cast<unsigned char>(c)); });
    return QStringView(at, text.size());
}

void ТаблицаОфиса::поставить(int row, int column, QStringView kept, int rowCells) {
    if (int(строки.size()) <= row) строки.resize(size_t(row) + 1);
    QList<QStringView>& cells = строки[size_t(row)];
    if (cells.size() <= column) {
        if (cells.isEmpty()) cells.reserve(std::max(rowCells, column + 1));
        cells.resize(column + 1);
    }
    cells[column] = kept;
}

ТаблицаОфиса& ТаблицаОфиса::operator=(ТаблицаОфиса&& other) noexcept {
    строки = std::move(other.строки);
    естьТаблица = other.естьТаблица;
    номер = other.номер;
    описание = std::move(other.описание);
    блоки_ = std::move(other.блоки_);
    свободное_ = std::exchange(other.свободное_, nullptr);
    осталось_ = std::exchange(other.осталось_, 0);
    other.строки.clear();
    other.блоки_.clear();
    return *this;
}

ТаблицаОфиса ОткрытьТаблицуОфиса(const QString& path) {
    const outside::Чтение check = outside::проверить(path);
    if (check.нетФайла())
        return failure(ОшибкаФайлНеНайден,
                       QStringLiteral("Файл \"") + path + QStringLiteral("\" не найден."));
    if (!check.ok())
        return failure(ОшибкаНетДоступа, QStringLiteral("Файл \"") + path +
                                             QStringLiteral("\" не удалось прочитать: ") + check.причина() +
                                             u'.');
    const QFileInfo info(path);
    try {
        return readTable(path, info);
    } catch (const Refusal& r) {
        return badFormat(path, r.reason);
    } catch (const std::bad_alloc&) {
        return badFormat(path, QStringLiteral("не хватило памяти, чтобы прочитать таблицу"));
    }
}

int НомерСтолбцаПоБуквам(const QString& letters) {
    const QString l = letters.toUpper();
    if (l.isEmpty() || l.size() > 2) return 0;
    int n = 0;
    for (QChar c : l) {
        if (c < u'A' || c > u'Z') return 0;
        n = n * 26 + (c.unicode() - u'A' + 1);
    }
    return n;
}

bool СообщитьОшибкуОткрытия(const ТаблицаОфиса& table) {
    if (table.открыта()) return false;
    dlg::message(QString::number(table.номер) + u' ' + table.описание, dlg::Buttons::Ok,
                 dlg::Icon::Information);
    return true;
}
