#include "address/ClassifierMdb.h"

#include "platform/BoundedChild.h"
#include "platform/LargePages.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstring>
#include <malloc.h>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include <mdbtools.h>

namespace {

// What a reading gives: the rows, none for a table the file does not have,
// or a file whose structure does not hold together.
enum class Outcome : char { Read = 'R', NoTable = 'N', Damaged = 'D' };

// A table's rows as the reading child lays them straight into the bytes it
// hands over, which the index then keeps as they came: no text is copied
// from one buffer into another on the way. A head (the outcome, the number
// of rows, the length of the texts), for each row in table order the start
// of each of its 5 texts and the end, then the texts as read (UTF-8).
constexpr size_t kHead = 24;
constexpr size_t kRowBytes = 6 * sizeof(uint32_t);

// Rows in table order, their texts kept in one arena, and their positions
// ordered by code, so that the rows of a code prefix are one range; texts
// become QStrings only for the rows asked for.
struct Index {
    std::string bytes; // as laid out above
    size_t count = 0;
    std::vector<uint32_t> byCode;

    size_t arenaStart() const { return kHead + count * kRowBytes; }
    uint32_t position(uint32_t row, size_t k) const {
        uint32_t v;
        std::memcpy(&v, bytes.data() + kHead + row * kRowBytes + k * sizeof(uint32_t), sizeof v);
        return v;
    }
    std::string_view text(uint32_t row, size_t k) const {
        const uint32_t from = position(row, k), to = position(row, k + 1);
        return std::string_view(bytes).substr(arenaStart() + from, to - from);
    }
    std::string_view code(uint32_t row) const { return text(row, 2); }

    void build() {
        // Codes are short digit texts: sorting them as fixed keys side by
        // side is far quicker than chasing each row's text in the arena.
        // A code of up to 20 bytes as three numbers read in byte order,
        // which compare as the bytes do.
        struct Key {
            uint64_t high = 0, middle = 0;
            uint32_t low = 0, row = 0;
            bool operator<(const Key& o) const {
                return std::tie(high, middle, low, row) < std::tie(o.high, o.middle, o.low, o.row);
            }
        };
        constexpr size_t kKeyBytes = 20;
        std::vector<Key> keys(count);
        bool fits = true, sorted = true;
        for (uint32_t i = 0; i < keys.size(); ++i) {
            const std::string_view c = code(i);
            fits = fits && c.size() <= kKeyBytes;
            std::array<unsigned char, kKeyBytes> bytes{};
            std::memcpy(bytes.data(), c.data(), std::min(c.size(), kKeyBytes));
            Key& k = keys[i];
            for (size_t b = 0; b < 8; ++b) {
                k.high = k.high << 8 | bytes[b];
                k.middle = k.middle << 8 | bytes[8 + b];
            }
            for (size_t b = 16; b < kKeyBytes; ++b)
                k.low = k.low << 8 | bytes[b];
            k.row = i;
            sorted = sorted && (i == 0 || !(keys[i] < keys[i - 1]));
        }
        byCode.resize(count);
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

// The head of what the child hands over.
std::string packedHead(Outcome outcome, uint64_t rows, uint64_t textBytes) {
    std::string out(8, '\0');
    out[0] = char(outcome);
    platform::положитьВДанные(out, rows);
    platform::положитьВДанные(out, textBytes);
    return out;
}

// The outcome of what the child handed over, its bytes then kept by the
// index; nothing when they do not hold together.
std::optional<Outcome> unpacked(std::string&& in, Index& index) {
    if (in.size() < kHead) return std::nullopt;
    const auto outcome = Outcome(in[0]);
    if (outcome != Outcome::Read && outcome != Outcome::NoTable && outcome != Outcome::Damaged)
        return std::nullopt;
    std::string_view head = std::string_view(in).substr(8);
    uint64_t rows = 0, textBytes = 0;
    platform::взятьИзДанных(head, rows);
    platform::взятьИзДанных(head, textBytes);
    if (rows > (in.size() - kHead) / kRowBytes || in.size() - kHead - rows * kRowBytes != textBytes)
        return std::nullopt;
    index.bytes = std::move(in);
    index.count = size_t(rows);
    for (uint32_t r = 0; r < index.count; ++r)
        for (size_t k = 0; k < 5; ++k)
            if (index.position(r, k) > index.position(r, k + 1) || index.position(r, k + 1) > textBytes) {
                index = {};
                return std::nullopt;
            }
    return outcome;
}

const char* const kTableNames[3] = {"KLADR", "STREET", "DOMA"};

// The catalogue entry of the table of that name (as Jet names, in any case); none when missing.
MdbCatalogEntry* tableEntry(MdbHandle* mdb, const char* name) {
    for (unsigned i = 0; mdb->catalog && i < mdb->catalog->len; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type == MDB_TABLE && g_ascii_strcasecmp(e->object_name, name) == 0) return e;
    }
    return nullptr;
}

// Reads a whole table into what the child hands over (`out`, its head
// written last), checking that every row the table declares is there. A
// missing column gives empty texts.
Outcome readTable(MdbHandle* mdb, const char* name, qint64 fileSize, std::string& out) {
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
    size_t rowText = 0; // the most text a row can give
    for (size_t k = 0; k < 5; ++k) {
        buffers[k].assign(MDB_BIND_SIZE + 1, 0);
        for (unsigned c = 0; c < table->num_cols; ++c) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
            if (g_ascii_strcasecmp(column->name, columns[k]) != 0) continue;
            mdb_bind_column(table, int(c) + 1, buffers[k].data(), &lengths[k]);
            bound[k] = true;
            // A text of Jet 4 holds two bytes a character, which UTF-8 writes in three at most.
            rowText += size_t(std::clamp(column->col_size, 0, int(MDB_BIND_SIZE))) * 3 / 2;
            break;
        }
    }
    // Room for every row the table declares and for their texts, made once:
    // pages untouched cost nothing, and the text written is never moved.
    // Texts are bounded by the file, whatever a damaged table declares.
    const size_t declared = table->num_rows;
    out = packedHead(Outcome::Damaged, 0, 0);
    out.reserve(kHead + declared * kRowBytes + std::min<size_t>(declared * rowText, size_t(fileSize) * 3));
    largepages::prefer(out.data(), out.capacity());
    out.resize(kHead + declared * kRowBytes);
    const size_t arena = out.size();
    size_t count = 0;
    bool whole = true;
    while (mdb_fetch_row(table)) {
        if (count == declared || out.size() - arena > UINT32_MAX - 5 * size_t(MDB_BIND_SIZE)) {
            whole = false;
            break;
        }
        std::array<uint32_t, 6> r{};
        for (size_t k = 0; k < 5; ++k) {
            r[k] = uint32_t(out.size() - arena);
            if (bound[k] && lengths[k] > 0)
                out.append(buffers[k].data(), size_t(std::min(lengths[k], int(MDB_BIND_SIZE))));
            lengths[k] = 0;
        }
        r[5] = uint32_t(out.size() - arena);
        std::memcpy(out.data() + kHead + count * kRowBytes, r.data(), kRowBytes);
        ++count;
    }
    mdb_free_tabledef(table);
    // A file cut short or with a lost page gives fewer rows than the table holds.
    if (!whole || count != declared) return Outcome::Damaged;
    const std::string head = packedHead(Outcome::Read, count, out.size() - arena);
    out.replace(0, kHead, head);
    return Outcome::Read;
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
        // Large buffers from pages of their own: memory the program freed is
        // shared with it after the fork, and each page of it written would be
        // copied first.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        MdbHandle* mdb = mdb_open(file.c_str(), MDB_NOFLAGS);
        if (!mdb) return packedHead(Outcome::Damaged, 0, 0);
        Outcome outcome = Outcome::Damaged;
        std::string out;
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
            if (outcome == Outcome::Read) outcome = readTable(mdb, table, size, out);
        }
        mdb_close(mdb);
        if (outcome != Outcome::Read) return packedHead(outcome, 0, 0);
        return out;
    };
    // Rows can hold no more than the file: what is read is bounded by its size.
    const std::uint64_t extra = std::uint64_t(256) * 1024 * 1024 + std::uint64_t(size) * 8;
    const int seconds = 5 + int(std::min<qint64>(size / (1024 * 1024), 1200));
    platform::ИтогДочернего out = platform::ВыполнитьВДочернемПроцессе(work, extra, seconds);
    if (!out.ok()) return std::nullopt;
    return unpacked(std::move(out.данные), index);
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
