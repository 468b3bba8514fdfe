/*
 * Opens ZIP archives read-only through libzip, unpacks their parts under a per-part limit and a
 * running total, turns libzip failure codes into readable reasons, removes leftovers of an
 * interrupted libzip save, and builds a new archive in memory from given parts. An АрхивZip checks
 * the path itself before zip_open, so a folder or a denied permission is reported with the
 * system's own text. Its read_ field adds up the declared sizes of the parts read in full, so
 * МаксРазмерЧастей bounds all parts of one archive together. прочитать finds a part by name and
 * hands it to прочитатьПоНомеру, which refuses before allocating and insists that the unpacked
 * bytes match the declared size exactly.
 */
#include "platform/office/ZipArchive.h"

#include "platform/Cp1251.h"
#include "platform/OutsideFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <new>
#include <unistd.h>

namespace office {

// Read, seek and early-end failures share one wording; any code not listed shows its number, e.g.
// "ошибка архива 99".
QString ПричинаОшибкиZip(int code) {
    switch (code) {
    case ZIP_ER_NOENT:
        return QStringLiteral("файл не найден");
    case ZIP_ER_OPEN:
        return QStringLiteral("файл не удалось открыть");
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
    case ZIP_ER_TELL:
    case ZIP_ER_EOF:
        return QStringLiteral("файл не удалось прочитать до конца");
    case ZIP_ER_NOZIP:
        return QStringLiteral(
            "файл не является архивом ZIP, а документ этого формата хранится в таком архиве");
    case ZIP_ER_OK: // a failure that libzip gave no code
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("архив поврежден");
    case ZIP_ER_MULTIDISK:
        return QStringLiteral("архив разбит на несколько томов");
    case ZIP_ER_COMPNOTSUPP:
        return QStringLiteral("архив сжат неизвестным способом");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return QStringLiteral("архив зашифрован");
    case ZIP_ER_MEMORY:
        return QStringLiteral("не хватило памяти");
    default:
        return QStringLiteral("ошибка архива ") + QString::number(code);
    }
}

// The size is clamped to the largest qint64 before the cast, so a declared size above it cannot
// turn negative.
QString РазмерТекстом(std::uint64_t bytes) {
    return outside::размер(qint64(std::min<std::uint64_t>(bytes, std::numeric_limits<qint64>::max())));
}

АрхивZip::АрхивZip(const QString& path) {
    const QByteArray local = QFile::encodeName(path);
    const QFileInfo info(path);
    if (info.isDir()) {
        code_ = ZIP_ER_OPEN;
        reason_ = cp1251::errorText(EISDIR, true);
        return;
    }
    // The probe descriptor is closed at once. Only EACCES or EPERM stops here; any other failure,
    // such as a missing file, falls through so that zip_open reports it with its own code, like
    // ZIP_ER_NOENT.
    if (const int fd = ::open(local.constData(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        ::close(fd);
    } else if (errno == EACCES || errno == EPERM) {
        code_ = ZIP_ER_OPEN;
        reason_ = cp1251::errorText(errno, true);
        return;
    }
    archive_ = zip_open(local.constData(), ZIP_RDONLY, &code_);
    if (!archive_) reason_ = ПричинаОшибкиZip(code_);
}

АрхивZip::~АрхивZip() {
    if (archive_) zip_close(archive_);
}

// Entries that give no size are skipped; each size is capped at МаксРазмерЧастей + 1, so the total
// exceeds the bound whenever any one entry does, while a single huge declared size cannot wrap it.
std::uint64_t АрхивZip::объявленоВсего() const {
    std::uint64_t total = 0;
    const zip_int64_t n = archive_ ? zip_get_num_entries(archive_, 0) : 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive_, zip_uint64_t(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
            total += std::min<std::uint64_t>(st.size, МаксРазмерЧастей + 1);
    }
    return total;
}

АрхивZip::Часть АрхивZip::прочитать(const char* name, std::uint64_t limit) {
    const zip_int64_t index = archive_ ? zip_name_locate(archive_, name, 0) : -1;
    if (index < 0) {
        Часть r;
        r.причина = QStringLiteral("в нем нет части \"") + QString::fromUtf8(name) + u'"';
        return r;
    }
    return прочитатьПоНомеру(std::uint64_t(index), limit);
}

АрхивZip::Часть АрхивZip::прочитатьПоНомеру(std::uint64_t index, std::uint64_t limit) {
    Часть r;
    zip_stat_t st;
    zip_stat_init(&st);
    if (!archive_ || zip_stat_index(archive_, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
        // The number is shown counting from one: index 0 reads as "под номером 1".
        r.причина = QStringLiteral("в нем нет части под номером ") + QString::number(index + 1);
        return r;
    }
    const QString name = QString::fromUtf8(st.name);
    const auto fail = [&](Часть::Итог итог, const QString& why) {
        r.итог = итог;
        r.байты.clear();
        r.причина = why;
        return r;
    };
    const QString part = QStringLiteral("часть \"") + name + u'"';
    if (!(st.valid & ZIP_STAT_SIZE))
        return fail(Часть::Итог::Повреждена, part + QStringLiteral(" не указывает своего размера"));
    // The size the archive declares bounds what is unpacked: a part that
    // would unpack into more is refused before anything is read.
    if (st.size > limit)
        return fail(Часть::Итог::Велика, part + QStringLiteral(" занимает после распаковки ") +
                                             РазмерТекстом(st.size) +
                                             QStringLiteral(", а часть документа может занимать не больше ") +
                                             РазмерТекстом(limit));
    // read_ grows only after a part is read in full, so a refused or damaged part uses none of the
    // total; e.g. with 60 of a 100 bound taken, a part of 50 is refused here.
    if (read_ + st.size > МаксРазмерЧастей)
        return fail(Часть::Итог::Велика, QStringLiteral("части документа занимают после распаковки больше ") +
                                             РазмерТекстом(МаксРазмерЧастей));
    // The unique_ptr closes the unpacked file on every return below.
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(archive_, index, 0), zip_fclose);
    if (!file)
        return fail(Часть::Итог::Повреждена,
                    part + QStringLiteral(" не распаковывается: ") +
                        ПричинаОшибкиZip(zip_error_code_zip(zip_get_error(archive_))));
    // A failed allocation is reported as Велика, like a part over its limit, rather than letting
    // bad_alloc escape.
    try {
        r.байты = QByteArray(qsizetype(st.size), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        return fail(Часть::Итог::Велика, QStringLiteral("не хватило памяти, чтобы распаковать ") + part);
    }
    std::uint64_t got = 0;
    // zip_fread may return fewer bytes than asked; the loop stops at 0 or -1, and a short count is
    // then reported with the file's own error code.
    while (got < st.size) {
        const zip_int64_t n = zip_fread(file.get(), r.байты.data() + got, st.size - got);
        if (n <= 0) break;
        got += std::uint64_t(n);
    }
    if (got != st.size)
        return fail(Часть::Итог::Повреждена,
                    part + QStringLiteral(" повреждена: ") +
                        ПричинаОшибкиZip(zip_error_code_zip(zip_file_get_error(file.get()))));
    // Nothing beyond the declared size is unpacked: more data there means the
    // archive lies about the part, which is damage too.
    char beyond = 0;
    // One byte more is asked for: a part that unpacks beyond its declared size is refused instead
    // of being cut short quietly.
    if (zip_fread(file.get(), &beyond, 1) != 0)
        return fail(
            Часть::Итог::Повреждена,
            part + QStringLiteral(" повреждена: при распаковке она больше размера, который указан в архиве"));
    read_ += st.size;
    r.итог = Часть::Итог::Прочитана;
    return r;
}

// libzip saves an archive through "<name>.XXXXXX" beside it; a save killed
// midway left that file, unfinished: an empty file or a ZIP without its
// central directory. Such files of this target are removed; anything else of
// a like name (a whole archive, a folder) is left alone.
void УдалитьОстаткиЗаписиZip(const QString& path) {
    const QFileInfo target(path);
    const QString prefix = target.fileName() + u'.';
    const QStringList candidates = target.dir().entryList({prefix + QStringLiteral("??????")},
                                                          QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : candidates) {
        const QStringView suffix = QStringView(name).mid(prefix.size());
        if (suffix.size() != 6) continue;
        bool random = true;
        for (const QChar c : suffix)
            random = random && c.unicode() < 128 && c.isLetterOrNumber();
        if (!random) continue;
        const QString leftover = target.dir().filePath(name);
        const QFileInfo info(leftover);
        // Symbolic links are skipped, so nothing is read or removed through a link.
        if (info.isSymLink()) continue;
        QFile f(leftover);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QByteArray head = f.read(4);
        f.close();
        // An empty file is removed; a non-empty one that does not begin with a ZIP local header is
        // kept; one that begins with it is kept only when libzip opens it as a whole archive, and
        // zip_discard closes it without writing anything.
        if (!head.isEmpty() && head != QByteArray("PK\x03\x04", 4)) continue;
        if (!head.isEmpty()) {
            int code = 0;
            if (zip_t* whole = zip_open(QFile::encodeName(leftover).constData(), ZIP_RDONLY, &code)) {
                zip_discard(whole);
                continue;
            }
        }
        QFile::remove(leftover);
    }
}

// The archive is written into a growable memory source and read back out; on any failure *why,
// when given, gets the reason and nothing is returned.
std::optional<QByteArray> СобратьАрхивZip(const std::vector<ЧастьАрхива>& parts, QString* why) {
    const auto fail = [&](const QString& reason) -> std::optional<QByteArray> {
        if (why) *why = reason;
        return std::nullopt;
    };
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    zip_t* z = memory ? zip_open_from_source(memory, ZIP_TRUNCATE, &zerr) : nullptr;
    if (!z) {
        const QString reason = ПричинаОшибкиZip(zip_error_code_zip(&zerr));
        zip_error_fini(&zerr);
        if (memory) zip_source_free(memory);
        return fail(reason);
    }
    zip_error_fini(&zerr);
    // Without the extra reference, zip_close would free the memory source along with the archive,
    // and the written bytes could not be read back.
    zip_source_keep(memory); // stays ours after zip_close, which writes into it
    std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> keepMemory(memory, zip_source_free);
    // The sources borrow the parts' bytes, which outlive zip_close.
    for (const ЧастьАрхива& part : parts) {
        zip_source_t* src = zip_source_buffer(z, part.байты.constData(), zip_uint64_t(part.байты.size()), 0);
        const zip_int64_t i =
            src ? zip_file_add(z, part.имя.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                : -1;
        if (i < 0) {
            if (src) zip_source_free(src);
            zip_discard(z);
            return fail(QStringLiteral("ошибка архива"));
        }
        // Any other Сжатие value leaves libzip's default compression for the part.
        if (part.сжатие == Сжатие::Хранить)
            zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
        else if (part.сжатие == Сжатие::Сильное)
            zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 9);
    }
    // zip_close is where libzip compresses and writes everything into the memory source; on
    // failure its message is taken before zip_discard frees the archive.
    if (zip_close(z) != 0) {
        const QString reason = QString::fromUtf8(zip_strerror(z));
        zip_discard(z);
        return fail(reason);
    }
    QByteArray bytes;
    zip_stat_t st;
    // The source must be opened again after zip_close to read what was written; keepMemory frees
    // it on every return.
    if (zip_source_stat(memory, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || zip_source_open(memory) != 0)
        return fail(QStringLiteral("ошибка архива"));
    bytes.resize(qsizetype(st.size));
    const zip_int64_t got = zip_source_read(memory, bytes.data(), st.size);
    zip_source_close(memory);
    if (got != zip_int64_t(st.size)) return fail(QStringLiteral("ошибка архива"));
    return bytes;
}

} // namespace office
