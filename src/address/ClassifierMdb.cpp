#include "address/ClassifierMdb.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <mdbtools.h>

namespace {

// Rows in table order, their texts kept as read (UTF-8) in one arena, and
// their positions ordered by code, so that the rows of a code prefix are one
// range; texts become QStrings only for the rows asked for.
struct Index {
    std::string arena;
    std::vector<std::array<uint32_t, 6>> rows; // start of each of the 5 texts, and the end
    std::vector<uint32_t> byCode;

    std::string_view text(uint32_t row, size_t k) const {
        const auto& r = rows[row];
        return std::string_view(arena).substr(r[k], r[k + 1] - r[k]);
    }
    std::string_view code(uint32_t row) const { return text(row, 2); }

    void build() {
        // Codes are short digit texts: sorting them as fixed keys side by
        // side is far quicker than chasing each row's text in the arena.
        struct Key {
            std::array<char, 20> code{};
            uint32_t row;
            bool operator<(const Key& o) const {
                const int c = std::memcmp(code.data(), o.code.data(), code.size());
                return c < 0 || (c == 0 && row < o.row);
            }
        };
        std::vector<Key> keys(rows.size());
        bool fits = true, sorted = true;
        for (uint32_t i = 0; i < keys.size(); ++i) {
            const std::string_view c = code(i);
            fits = fits && c.size() <= keys[i].code.size();
            std::memcpy(keys[i].code.data(), c.data(), std::min(c.size(), keys[i].code.size()));
            keys[i].row = i;
            sorted = sorted && (i == 0 || !(keys[i] < keys[i - 1]));
        }
        byCode.resize(rows.size());
        if (fits) {
            // Classifier tables usually come in code order already.
            if (!sorted) std::sort(keys.begin(), keys.end());
            for (size_t i = 0; i < keys.size(); ++i)
                byCode[i] = keys[i].row;
            return;
        }
        for (uint32_t i = 0; i < byCode.size(); ++i)
            byCode[i] = i;
        std::stable_sort(byCode.begin(), byCode.end(),
                         [&](uint32_t a, uint32_t b) { return code(a) < code(b); });
    }
    ClassifierRow row(uint32_t i) const {
        const auto q = [&](size_t k) {
            const std::string_view t = text(i, k);
            return QString::fromUtf8(t.data(), qsizetype(t.size()));
        };
        return {q(0), q(1), q(2), q(3), q(4)};
    }
    std::vector<ClassifierRow> withPrefix(const QString& prefix) const {
        const std::string p = prefix.toStdString();
        auto first = std::lower_bound(byCode.begin(), byCode.end(), p,
                                      [&](uint32_t i, const std::string& key) { return code(i) < key; });
        std::vector<uint32_t> hits;
        for (auto it = first; it != byCode.end() && code(*it).starts_with(p); ++it)
            hits.push_back(*it);
        std::sort(hits.begin(), hits.end());
        std::vector<ClassifierRow> out;
        out.reserve(hits.size());
        for (uint32_t i : hits)
            out.push_back(row(i));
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
    index.rows.reserve(table->num_rows);
    index.arena.reserve(size_t(table->num_rows) * 48);
    while (mdb_fetch_row(table)) {
        std::array<uint32_t, 6> r{};
        for (size_t k = 0; k < 5; ++k) {
            r[k] = uint32_t(index.arena.size());
            if (bound[k] && lengths[k] > 0)
                index.arena.append(buffers[k].data(), std::min(lengths[k], int(MDB_BIND_SIZE)));
            lengths[k] = 0;
        }
        r[5] = uint32_t(index.arena.size());
        index.rows.push_back(r);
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
