#pragma once
// Test-only: fills copies of the empty classifier template (a Jet 4 file
// with the tables KLADR and STREET) with rows, so that the real reader is
// tested on data. It appends data pages for each table and points the table's
// page map at them; nothing else of the file (indexes, free-space maps) is
// kept up to date, which a reader that scans the table does not need.
#include "address/Classifier.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <vector>

#include <mdbtools.h>

namespace jettest {

constexpr int kPage = 4096;

inline void put16(QByteArray& b, int at, int v) {
    b[at] = char(v & 0xff);
    b[at + 1] = char((v >> 8) & 0xff);
}
inline void put32(QByteArray& b, int at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}
inline int get16(const QByteArray& b, int at) {
    return quint8(b[at]) | (quint8(b[at + 1]) << 8);
}
inline quint32 get32(const QByteArray& b, int at) {
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

struct Column {
    QString name;
    int colNum = 0;    // bit of the null mask
    int varColNum = 0; // slot among the variable columns
};
struct Layout {
    quint32 tdefPage = 0;
    int rowColumns = 0; // columns a row records, deleted ones included
    int varColumns = 0;
    std::vector<Column> columns;
};

// The table's layout as the database describes it.
inline bool layoutOf(const QString& file, const char* table, Layout& out) {
    const QByteArray name = QFile::encodeName(file);
    MdbHandle* mdb = mdb_open(name.constData(), MDB_NOFLAGS);
    if (!mdb) return false;
    mdb_read_catalog(mdb, MDB_TABLE);
    std::string t(table);
    MdbTableDef* def = mdb_read_table_by_name(mdb, t.data(), MDB_TABLE);
    if (!def) {
        mdb_close(mdb);
        return false;
    }
    mdb_read_columns(def);
    out.tdefPage = quint32(def->entry->table_pg);
    out.varColumns = int(def->num_var_cols);
    out.rowColumns = 0;
    for (unsigned c = 0; c < def->num_cols; ++c) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, c));
        out.columns.push_back({QString::fromUtf8(col->name), col->col_num, col->var_col_num});
        out.rowColumns = std::max(out.rowColumns, col->col_num + 1);
    }
    mdb_free_tabledef(def);
    mdb_close(mdb);
    return true;
}

// One row: the column count, the texts as UTF-16LE (an empty text is NULL),
// the offsets of the variable columns from the last, their count, the null mask.
inline QByteArray rowBytes(const Layout& l, const ClassifierRow& r) {
    const auto value = [&](const QString& column) -> QString {
        if (column.compare("NAME", Qt::CaseInsensitive) == 0) return r.NAME;
        if (column.compare("SOCR", Qt::CaseInsensitive) == 0) return r.SOCR;
        if (column.compare("CODE", Qt::CaseInsensitive) == 0) return r.CODE;
        if (column.compare("INDEX", Qt::CaseInsensitive) == 0) return r.INDEX;
        if (column.compare("OCATD", Qt::CaseInsensitive) == 0) return r.OCATD;
        return QString();
    };
    const int maskSize = (l.rowColumns + 7) / 8;
    QByteArray mask(maskSize, '\0');
    QByteArray data(2, '\0');
    put16(data, 0, l.rowColumns);
    std::vector<int> offsets(size_t(l.varColumns) + 1, 2);
    for (int slot = 0; slot < l.varColumns; ++slot) {
        offsets[size_t(slot)] = int(data.size());
        for (const Column& c : l.columns) {
            if (c.varColNum != slot) continue;
            const QString text = value(c.name);
            if (text.isEmpty()) break;
            mask[c.colNum / 8] = char(mask[c.colNum / 8] | (1 << (c.colNum % 8)));
            for (QChar ch : text) {
                data.append(char(ch.unicode() & 0xff));
                data.append(char(ch.unicode() >> 8));
            }
        }
    }
    offsets[size_t(l.varColumns)] = int(data.size());
    for (int i = l.varColumns; i >= 0; --i) {
        QByteArray o(2, '\0');
        put16(o, 0, offsets[size_t(i)]);
        data.append(o);
    }
    QByteArray count(2, '\0');
    put16(count, 0, l.varColumns);
    data.append(count);
    data.append(mask);
    return data;
}

// Data pages of the rows, appended to the file; their numbers.
inline std::vector<quint32> appendDataPages(QByteArray& file, const Layout& l,
                                            const std::vector<ClassifierRow>& rows) {
    std::vector<quint32> pages;
    size_t next = 0;
    while (next < rows.size()) {
        QByteArray page(kPage, '\0');
        page[0] = 0x01;
        page[1] = 0x01;
        put32(page, 4, l.tdefPage);
        int count = 0, top = kPage;
        while (next < rows.size()) {
            const QByteArray row = rowBytes(l, rows[next]);
            const int headerEnd = 14 + 2 * (count + 1);
            if (top - row.size() < headerEnd) break;
            top -= int(row.size());
            page.replace(top, int(row.size()), row);
            put16(page, 14 + 2 * count, top);
            ++count;
            ++next;
        }
        put16(page, 12, count);
        put16(page, 2, top - (14 + 2 * count));
        pages.push_back(quint32(file.size() / kPage));
        file.append(page);
    }
    return pages;
}

// Points the table's page map at a map page of its own listing the pages.
inline bool mapPages(QByteArray& file, const Layout& l, const std::vector<quint32>& pages, size_t rows) {
    const int tdef = int(l.tdefPage) * kPage;
    put32(file, tdef + 16, quint32(rows));
    const quint32 pgRow = get32(file, tdef + 55);
    const int mapPage = int(pgRow >> 8) * kPage, mapRow = int(pgRow & 0xff);
    const int start = get16(file, mapPage + 14 + 2 * mapRow) & 0x1fff;
    const int end = mapRow == 0 ? kPage : (get16(file, mapPage + 14 + 2 * (mapRow - 1)) & 0x1fff);
    if (end - start < 5) return false;
    QByteArray bitmap(kPage, '\0');
    bitmap[0] = 0x05;
    bitmap[1] = 0x01;
    for (quint32 p : pages) {
        if (p >= quint32((kPage - 4) * 8)) return false;
        bitmap[4 + int(p / 8)] = char(bitmap[4 + int(p / 8)] | (1 << (p % 8)));
    }
    const quint32 bitmapPage = quint32(file.size() / kPage);
    file.append(bitmap);
    for (int i = start; i < end; ++i)
        file[mapPage + i] = '\0';
    file[mapPage + start] = 0x01;
    put32(file, mapPage + start + 1, bitmapPage);
    return true;
}

// A copy of the template with the rows in its two tables.
inline bool writeClassifier(const QString& templatePath, const QString& path,
                            const std::vector<ClassifierRow>& kladr,
                            const std::vector<ClassifierRow>& street) {
    Layout k, s;
    if (!layoutOf(templatePath, "KLADR", k) || !layoutOf(templatePath, "STREET", s)) return false;
    QFile in(templatePath);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QByteArray file = in.readAll();
    const std::vector<quint32> kp = appendDataPages(file, k, kladr);
    const std::vector<quint32> sp = appendDataPages(file, s, street);
    if (!mapPages(file, k, kp, kladr.size()) || !mapPages(file, s, sp, street.size())) return false;
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return out.write(file) == file.size();
}

} // namespace jettest
