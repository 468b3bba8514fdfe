#include "address/ClassifierMdb.h"

#include "platform/BoundedChild.h"

#include <QFile>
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

// What a reading gives: the rows, none for a table the file does not have,
// or a file whose structure does not hold together.
enum class Outcome : char { Read = 'R', NoTable = 'N', Damaged = 'D' };

// The catalogue entry of the table of that name (as Jet names, in any case); none when missing.
MdbCatalogEntry* tableEntry(MdbHandle* mdb, const char* name) {
    for (unsigned i = 0; mdb->catalog && i < mdb->catalog->len; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type == MDB_TABLE && g_ascii_strcasecmp(e->object_name, name) == 0) return e;
    }
    return nullptr;
}

// Reads a whole table, checking that every row the table declares is there.
// A missing column gives empty texts.
Outcome readTable(MdbHandle* mdb, const char* name, Index& index) {
    MdbCatalogEntry* entry = tableEntry(mdb, name);
    if (!entry) return Outcome::NoTable;
    MdbTableDef* table = mdb_read_table(entry);
    if (!table) return Outcome::Damaged;
    if (!mdb_read_columns(table)) {
        mdb_free_tabledef(table);
        return Outcome::Damaged;
    }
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
    // A file cut short or with a lost page gives fewer rows than the table holds.
    const bool whole = index.rows.size() == table->num_rows;
    mdb_free_tabledef(table);
    return whole ? Outcome::Read : Outcome::Damaged;
}

// ---- the reading child ----

using platform::взятьИзДанных;
using platform::положитьВДанные;

// The outcome and the rows of a table as the child hands them over.
std::string packed(Outcome outcome, const Index& index) {
    std::string out(1, char(outcome));
    положитьВДанные(out, uint64_t(index.arena.size()));
    out += index.arena;
    положитьВДанные(out, uint64_t(index.rows.size()));
    out.append(reinterpret_cast<const char*>(index.rows.data()), index.rows.size() * sizeof(index.rows[0]));
    return out;
}

std::optional<Outcome> unpacked(std::string_view in, Index& index) {
    if (in.empty()) return std::nullopt;
    const auto outcome = Outcome(in[0]);
    if (outcome != Outcome::Read && outcome != Outcome::NoTable && outcome != Outcome::Damaged)
        return std::nullopt;
    in.remove_prefix(1);
    uint64_t arena = 0, rows = 0;
    if (!взятьИзДанных(in, arena) || in.size() < arena) return std::nullopt;
    index.arena.assign(in.data(), size_t(arena));
    in.remove_prefix(size_t(arena));
    if (!взятьИзДанных(in, rows) || in.size() != rows * sizeof(index.rows[0])) return std::nullopt;
    index.rows.resize(size_t(rows));
    std::memcpy(index.rows.data(), in.data(), in.size());
    for (const auto& r : index.rows)
        for (size_t k = 0; k < 5; ++k)
            if (r[k] > r[k + 1] || r[k + 1] > arena) return std::nullopt;
    return outcome;
}

// The page size of a Jet file from its header; 0 when the file is no Jet database.
qint64 jetPageSize(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray head = f.read(0x20);
    if (head.size() < 0x20 || !head.startsWith(QByteArray("\x00\x01\x00\x00", 4)) ||
        (head.mid(4, 15) != "Standard Jet DB" && head.mid(4, 15) != "Standard ACE DB"))
        return 0;
    return head[0x14] == 0 ? 2048 : 4096;
}

// Reads a table of the file in a child; nothing when the child failed.
std::optional<Outcome> readInChild(const std::string& file, qint64 size, const char* table, Index& index) {
    const auto work = [&]() -> std::string {
        Index read;
        MdbHandle* mdb = mdb_open(file.c_str(), MDB_NOFLAGS);
        if (!mdb) return packed(Outcome::Damaged, read);
        Outcome outcome = Outcome::Damaged;
        if (mdb_read_catalog(mdb, MDB_TABLE)) {
            outcome = Outcome::Read;
            // The other tables must at least be described whole.
            for (const char* name : kTableNames) {
                MdbCatalogEntry* e = std::strcmp(name, table) == 0 ? nullptr : tableEntry(mdb, name);
                if (!e) continue;
                MdbTableDef* def = mdb_read_table(e);
                if (!def || !mdb_read_columns(def)) outcome = Outcome::Damaged;
                if (def) mdb_free_tabledef(def);
            }
            if (outcome == Outcome::Read) outcome = readTable(mdb, table, read);
        }
        mdb_close(mdb);
        return packed(outcome, outcome == Outcome::Read ? read : Index{});
    };
    // Rows can hold no more than the file: what is read is bounded by its size.
    const std::uint64_t extra = std::uint64_t(256) * 1024 * 1024 + std::uint64_t(size) * 8;
    const int seconds = 5 + int(std::min<qint64>(size / (1024 * 1024), 1200));
    const platform::ИтогДочернего out = platform::ВыполнитьВДочернемПроцессе(work, extra, seconds);
    if (!out.ok()) return std::nullopt;
    return unpacked(out.данные, index);
}

} // namespace

struct MdbClassifierStore::State {
    QString path;
    std::string file; // the path as the system names it
    QDateTime modified;
    qint64 size = -1;
    bool open = false;
    bool damaged = false; // a table read later found the file damaged
    std::array<std::optional<Index>, 3> tables;

    void close() {
        open = damaged = false;
        for (auto& t : tables)
            t.reset();
    }
    // The table's rows; none when it is missing or the file is damaged.
    Index read(ClassifierTable table) {
        Index index;
        const std::optional<Outcome> outcome = readInChild(file, size, kTableNames[size_t(table)], index);
        if (!outcome || *outcome == Outcome::Damaged) {
            damaged = true;
            return {};
        }
        index.build();
        return index;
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
    const ClassifierOpenResult damaged{3049,
                                       QStringLiteral("Файл классификатора поврежден: \"") + path +
                                           QStringLiteral("\". Адрес можно ввести без классификатора. ")};
    // The same file unchanged: what was read stays.
    if (state->open && state->path == file.absoluteFilePath() && state->modified == file.lastModified() &&
        state->size == file.size())
        return state->damaged ? damaged : ClassifierOpenResult{};
    state->close();
    const qint64 page = jetPageSize(file.absoluteFilePath());
    if (page == 0)
        return {3045, QStringLiteral("Не удается открыть файл \"") + path +
                          QStringLiteral("\": он занят другим пользователем или не является базой данных. ")};
    // A database is whole pages: anything else was cut or grown by damage.
    if (file.size() < 2 * page || file.size() % page != 0) return damaged;
    state->path = file.absoluteFilePath();
    state->file = QFile::encodeName(state->path).toStdString();
    state->modified = file.lastModified();
    state->size = file.size();
    state->open = true;
    state->tables[0] = state->read(ClassifierTable::KLADR);
    if (state->damaged) {
        state->close();
        return damaged;
    }
    return {};
}

std::vector<ClassifierRow> MdbClassifierStore::rows(ClassifierTable table, const QString& codePrefix) const {
    if (!state->open || state->damaged) return {};
    auto& index = state->tables[size_t(table)];
    if (!index) index = state->read(table);
    // A table found damaged gives no rows, nor do the others from then on.
    if (state->damaged) return {};
    return index->withPrefix(codePrefix);
}
