#include "address/ClassifierMdb.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <optional>

#include <mdbtools.h>

namespace {

// Rows in table order and their positions ordered by code, so that the rows
// of a code prefix are one range.
struct Index {
    std::vector<ClassifierRow> rows;
    std::vector<uint32_t> byCode;

    void build() {
        byCode.resize(rows.size());
        for (uint32_t i = 0; i < byCode.size(); ++i)
            byCode[i] = i;
        std::stable_sort(byCode.begin(), byCode.end(),
                         [&](uint32_t a, uint32_t b) { return rows[a].CODE < rows[b].CODE; });
    }
    std::vector<ClassifierRow> withPrefix(const QString& prefix) const {
        auto first = std::lower_bound(byCode.begin(), byCode.end(), prefix,
                                      [&](uint32_t i, const QString& p) { return rows[i].CODE < p; });
        std::vector<uint32_t> hits;
        for (auto it = first; it != byCode.end() && rows[*it].CODE.startsWith(prefix); ++it)
            hits.push_back(*it);
        std::sort(hits.begin(), hits.end());
        std::vector<ClassifierRow> out;
        out.reserve(hits.size());
        for (uint32_t i : hits)
            out.push_back(rows[i]);
        return out;
    }
};

const char* const kTableNames[3] = {"KLADR", "STREET", "DOMA"};

// Reads a whole table; a missing table has no rows, a missing column gives
// empty texts.
Index readTable(MdbHandle* mdb, const char* name) {
    Index index;
    std::string tableName(name);
    MdbTableDef* table = mdb_read_table_by_name(mdb, tableName.data(), MDB_TABLE);
    if (!table) return index;
    mdb_read_columns(table);
    mdb_rewind_table(table);
    static const char* const columns[5] = {"NAME", "SOCR", "CODE", "INDEX", "OCATD"};
    std::array<std::vector<char>, 5> buffers;
    std::array<int, 5> lengths{};
    std::array<bool, 5> bound{};
    for (size_t k = 0; k < 5; ++k) {
        buffers[k].assign(MDB_BIND_SIZE + 1, 0);
        for (unsigned c = 0; c < table->num_cols; ++c) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
            if (g_ascii_strcasecmp(column->name, columns[k]) != 0) continue;
            mdb_bind_column(table, int(c) + 1, buffers[k].data(), &lengths[k]);
            bound[k] = true;
            break;
        }
    }
    const auto text = [&](size_t k) {
        if (!bound[k] || lengths[k] <= 0) return QString();
        return QString::fromUtf8(buffers[k].data(), std::min(lengths[k], int(MDB_BIND_SIZE)));
    };
    index.rows.reserve(table->num_rows);
    while (mdb_fetch_row(table)) {
        index.rows.push_back({text(0), text(1), text(2), text(3), text(4)});
        for (size_t k = 0; k < 5; ++k)
            lengths[k] = 0;
    }
    mdb_free_tabledef(table);
    index.build();
    return index;
}

} // namespace

struct MdbClassifierStore::State {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    MdbHandle* mdb = nullptr;
    std::array<std::optional<Index>, 3> tables;

    void close() {
        if (mdb) mdb_close(mdb);
        mdb = nullptr;
        for (auto& t : tables)
            t.reset();
    }
};

MdbClassifierStore::MdbClassifierStore() : state(std::make_unique<State>()) {}

MdbClassifierStore::~MdbClassifierStore() {
    state->close();
}

ClassifierOpenResult MdbClassifierStore::open(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile()) {
        state->close();
        return {3024, QStringLiteral("Не удается найти файл \"") + path + QStringLiteral("\". ")};
    }
    // The same file unchanged: what was read stays.
    if (state->mdb && state->path == file.absoluteFilePath() && state->modified == file.lastModified() &&
        state->size == file.size())
        return {};
    state->close();
    const std::string name = QFile::encodeName(file.absoluteFilePath()).toStdString();
    state->mdb = mdb_open(name.c_str(), MDB_NOFLAGS);
    if (!state->mdb || !mdb_read_catalog(state->mdb, MDB_TABLE)) {
        state->close();
        return {3045, QStringLiteral("Не удается открыть файл \"") + path +
                          QStringLiteral("\": он занят другим пользователем или не является базой данных. ")};
    }
    state->path = file.absoluteFilePath();
    state->modified = file.lastModified();
    state->size = file.size();
    state->tables[0] = readTable(state->mdb, kTableNames[0]);
    return {};
}

std::vector<ClassifierRow> MdbClassifierStore::rows(ClassifierTable table, const QString& codePrefix) const {
    auto& index = state->tables[size_t(table)];
    if (!index) {
        if (!state->mdb) return {};
        index = readTable(state->mdb, kTableNames[size_t(table)]);
    }
    return index->withPrefix(codePrefix);
}
