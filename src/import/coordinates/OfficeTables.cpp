#include "import/coordinates/OfficeTables.h"

#include "core/Text.h"
#include "core/XmlFragment.h"
#include "platform/Dialogs.h"
#include "platform/office/TemplateFrames.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <freexl.h>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <zip.h>

namespace {

constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 702; // "ZZ"
constexpr zip_uint64_t kMaxPartBytes = 256u * 1024 * 1024;

ТаблицаОфиса failure(int number, const QString& description) {
    ТаблицаОфиса t;
    t.номер = number;
    t.описание = description;
    return t;
}

ТаблицаОфиса badFormat(const QString& path) {
    return failure(ОшибкаФормата, QStringLiteral("Неверный формат файла \"") + QFileInfo(path).fileName() +
                                      QStringLiteral("\"."));
}

// One part of a ZIP package; false when it is missing or cannot be unpacked.
bool readPart(zip_t* archive, const char* name, QByteArray& out) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive, name, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > kMaxPartBytes)
        return false;
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen(archive, name, 0), zip_fclose);
    if (!file) return false;
    out = QByteArray(qsizetype(st.size), '\0');
    zip_int64_t got = 0;
    while (got < zip_int64_t(st.size)) {
        const zip_int64_t n = zip_fread(file.get(), out.data() + got, st.size - zip_uint64_t(got));
        if (n <= 0) break;
        got += n;
    }
    return got == zip_int64_t(st.size);
}

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// The text under a node, paragraphs on lines of their own; a walk without recursion.
QString textOf(pugi::xml_node node, const char* paragraph) {
    QString out;
    if (!node.first_child()) return out;
    // Most cells hold one element with plain text in it: its text is the cell's.
    if (const pugi::xml_node e = node.first_child(); e.type() == pugi::node_element && !e.next_sibling()) {
        const pugi::xml_node t = e.first_child();
        const bool special = std::strcmp(e.name(), "text:s") == 0 || std::strcmp(e.name(), "text:tab") == 0 ||
                             std::strcmp(e.name(), "w:tab") == 0;
        if (!special && t && !t.next_sibling() &&
            (t.type() == pugi::node_pcdata || t.type() == pugi::node_cdata))
            return u8(t.value());
    }
    pugi::xml_node n = node.first_child();
    bool firstParagraph = true;
    while (n && n != node) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out += u8(n.value());
        if (n.type() == pugi::node_element) {
            const char* name = n.name();
            if (std::strcmp(name, paragraph) == 0) {
                if (!firstParagraph) out += u'\n';
                firstParagraph = false;
            } else if (std::strcmp(name, "text:s") == 0) {
                out += QString(std::max(1, n.attribute("text:c").as_int(1)), u' ');
            } else if (std::strcmp(name, "text:tab") == 0 || std::strcmp(name, "w:tab") == 0) {
                out += u'\t';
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

void put(ТаблицаОфиса& t, int row, int column, const QString& text) {
    if (text.isEmpty() || row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns) return;
    if (int(t.строки.size()) <= row) t.строки.resize(size_t(row) + 1);
    QStringList& cells = t.строки[size_t(row)];
    while (cells.size() <= column)
        cells << QString();
    cells[column] = text;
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
// A repeated row is one list of cells that every row it stands for shares, so
// a short file cannot claim rows × columns of memory by its repeat counts; the
// cells a table keeps in all are bounded too. False when a table holds more.
constexpr qsizetype kMaxOdfCells = 4 * 1024 * 1024;

bool odfTable(ТаблицаОфиса& t, pugi::xml_node table) {
    int row = 0;
    qsizetype kept = 0;
    // Rows may stand in header-row and row-group elements; walk them without recursion.
    pugi::xml_node n = table.first_child();
    while (n && n != table && row < kMaxRows) {
        const bool isRow = std::strcmp(n.name(), "table:table-row") == 0;
        if (isRow) {
            const int repeat = std::clamp(n.attribute("table:number-rows-repeated").as_int(1), 1, kMaxRows);
            ТаблицаОфиса one;
            int column = 0;
            for (pugi::xml_node c = n.first_child(); c && column < kMaxColumns; c = c.next_sibling()) {
                const bool cell = std::strcmp(c.name(), "table:table-cell") == 0 ||
                                  std::strcmp(c.name(), "table:covered-table-cell") == 0;
                if (!cell) continue;
                const int across =
                    std::clamp(c.attribute("table:number-columns-repeated").as_int(1), 1, kMaxColumns);
                const QString text = textOf(c, "text:p");
                if (!text.isEmpty())
                    for (int k = 0; k < across && column + k < kMaxColumns; ++k)
                        put(one, 0, column + k, text);
                column += across;
            }
            if (!one.строки.empty()) {
                kept += one.строки[0].size();
                if (kept > kMaxOdfCells) return false;
                const int last = std::min(kMaxRows, row + repeat);
                if (int(t.строки.size()) < last) t.строки.resize(size_t(last));
                for (int r = row; r < last; ++r)
                    t.строки[size_t(r)] = one.строки[0];
            }
            row += repeat;
        }
        const bool group = !isRow && n.type() == pugi::node_element &&
                           (std::strcmp(n.name(), "table:table-header-rows") == 0 ||
                            std::strcmp(n.name(), "table:table-row-group") == 0 ||
                            std::strcmp(n.name(), "table:table-rows") == 0);
        if (group && n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && n != table && !n.next_sibling())
            n = n.parent();
        if (n && n != table) n = n.next_sibling();
    }
    return true;
}

ТаблицаОфиса readOdf(const QString& path, zip_t* archive, bool workbook) {
    QByteArray content;
    pugi::xml_document doc;
    if (!readPart(archive, "content.xml", content) ||
        !doc.load_buffer(content.constData(), size_t(content.size())))
        return badFormat(path);
    ТаблицаОфиса t;
    pugi::xml_node table;
    if (workbook) {
        // The active sheet as the settings name it, else the first.
        QByteArray settingsXml;
        QString active;
        pugi::xml_document settings;
        if (readPart(archive, "settings.xml", settingsXml) &&
            settings.load_buffer(settingsXml.constData(), size_t(settingsXml.size())))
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
    if (table && !odfTable(t, table)) return badFormat(path);
    return t;
}

ТаблицаОфиса readXlsx(const QString& path, zip_t* archive) {
    QByteArray workbookXml, relsXml;
    pugi::xml_document workbook, rels;
    if (!readPart(archive, "xl/workbook.xml", workbookXml) ||
        !workbook.load_buffer(workbookXml.constData(), size_t(workbookXml.size())))
        return badFormat(path);
    const pugi::xml_node wb = workbook.document_element();
    const int active = wb.child("bookViews").child("workbookView").attribute("activeTab").as_int(0);
    int index = 0;
    QString relation;
    for (pugi::xml_node s = wb.child("sheets").child("sheet"); s; s = s.next_sibling("sheet"), ++index)
        if (index == active || relation.isEmpty()) relation = u8(s.attribute("r:id").value());
    QString target = QStringLiteral("worksheets/sheet1.xml");
    if (readPart(archive, "xl/_rels/workbook.xml.rels", relsXml) &&
        rels.load_buffer(relsXml.constData(), size_t(relsXml.size())))
        for (pugi::xml_node r = rels.document_element().child("Relationship"); r;
             r = r.next_sibling("Relationship"))
            if (u8(r.attribute("Id").value()) == relation) target = u8(r.attribute("Target").value());
    QString part = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;

    QStringList shared;
    QByteArray sharedXml;
    pugi::xml_document sharedDoc;
    if (readPart(archive, "xl/sharedStrings.xml", sharedXml) &&
        sharedDoc.load_buffer(sharedXml.constData(), size_t(sharedXml.size())))
        for (pugi::xml_node si = sharedDoc.document_element().child("si"); si; si = si.next_sibling("si"))
            shared << textOf(si, "w:p-none");

    QByteArray sheetXml;
    pugi::xml_document sheet;
    if (!readPart(archive, part.toUtf8().constData(), sheetXml) ||
        !sheet.load_buffer(sheetXml.constData(), size_t(sheetXml.size())))
        return badFormat(path);
    ТаблицаОфиса t;
    t.естьТаблица = true;
    int nextRow = 0;
    for (pugi::xml_node r = sheet.document_element().child("sheetData").child("row"); r;
         r = r.next_sibling("row")) {
        const int rowNumber = r.attribute("r").as_int(nextRow + 1) - 1;
        nextRow = rowNumber + 1;
        int nextColumn = 0;
        for (pugi::xml_node c = r.child("c"); c; c = c.next_sibling("c")) {
            int row = rowNumber, column = nextColumn;
            if (const char* ref = c.attribute("r").value(); *ref && !cellReference(ref, row, column))
                continue;
            nextColumn = column + 1;
            const std::string type = c.attribute("t").value();
            QString text;
            if (type == "s") {
                text = shared.value(c.child("v").text().as_int(-1));
            } else if (type == "inlineStr") {
                text = textOf(c.child("is"), "w:p-none");
            } else {
                text = u8(c.child_value("v"));
            }
            put(t, row, column, text);
        }
    }
    return t;
}

ТаблицаОфиса readDocx(const QString& path, zip_t* archive) {
    QByteArray xml;
    pugi::xml_document doc;
    if (!readPart(archive, "word/document.xml", xml) || !doc.load_buffer(xml.constData(), size_t(xml.size())))
        return badFormat(path);
    ТаблицаОфиса t;
    const pugi::xml_node table = firstElement(doc.document_element().child("w:body"), "w:tbl");
    t.естьТаблица = bool(table);
    int row = 0;
    for (pugi::xml_node tr = table.child("w:tr"); tr && row < kMaxRows; tr = tr.next_sibling("w:tr"), ++row) {
        int column = 0;
        for (pugi::xml_node tc = tr.child("w:tc"); tc; tc = tc.next_sibling("w:tc"), ++column)
            put(t, row, column, textOf(tc, "w:p"));
        if (int(t.строки.size()) <= row) t.строки.resize(size_t(row) + 1); // empty rows count in a table
    }
    return t;
}

ТаблицаОфиса readXls(const QString& path) {
    const void* handle = nullptr;
    const QByteArray local = QFile::encodeName(path);
    if (freexl_open(local.constData(), &handle) != FREEXL_OK) {
        if (handle) freexl_close(handle);
        return badFormat(path);
    }
    ТаблицаОфиса t;
    t.естьТаблица = true;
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
                QString text;
                switch (cell.type) {
                case FREEXL_CELL_INT:
                    text = QString::number(cell.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    text = ЧислоВТекст(cell.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    text = u8(cell.value.text_value);
                    break;
                default:
                    break;
                }
                put(t, int(r), int(c), text);
            }
    }
    freexl_close(handle);
    return t;
}

} // namespace

QString ТаблицаОфиса::ячейка(int row, int column) const {
    if (row < 1 || row > int(строки.size())) return {};
    return строки[size_t(row - 1)].value(column - 1);
}

ТаблицаОфиса ОткрытьТаблицуОфиса(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return failure(ОшибкаФайлНеНайден,
                       QStringLiteral("Файл \"") + path + QStringLiteral("\" не найден."));
    const QString ext = info.suffix().toLower();
    if (ext == u"xls") return readXls(path);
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
    int code = 0;
    const QByteArray local = QFile::encodeName(source);
    std::unique_ptr<zip_t, int (*)(zip_t*)> archive(zip_open(local.constData(), ZIP_RDONLY, &code),
                                                    zip_close);
    if (!archive) return badFormat(path);
    if (ext == u"xlsx") return readXlsx(path, archive.get());
    if (ext == u"docx") return readDocx(path, archive.get());
    if (ext == u"ods") return readOdf(path, archive.get(), true);
    return readOdf(path, archive.get(), false); // .odt and a converted .doc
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
