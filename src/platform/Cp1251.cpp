#include "platform/Cp1251.h"

#include "platform/TextFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cp1251 {
namespace {

// The code page is a single-byte table; iconv fills it once, after which
// decoding and encoding are table lookups.
struct Table {
    std::array<char16_t, 256> toUnicode{};
    // The byte of each UTF-16 unit; 0 where the code page has none (U+0000 aside).
    std::array<unsigned char, 65536> fromUnicode{};
    Table() {
        iconv_t cd = iconv_open("UTF-16LE", "CP1251");
        for (int b = 0; b < 256; ++b) {
            char in = char(b);
            char out[4] = {0, 0, 0, 0};
            char* pin = &in;
            char* pout = out;
            size_t inLeft = 1, outLeft = sizeof out;
            char16_t u = 0xFFFD;
            if (cd != iconv_t(-1) && iconv(cd, &pin, &inLeft, &pout, &outLeft) != size_t(-1) && outLeft == 2)
                u = char16_t((unsigned char)out[0] | ((unsigned char)out[1] << 8));
            else // the one byte the code page leaves free stands for the control of its number, as in Windows
                u = char16_t(b);
            toUnicode[b] = u;
            if (u != 0xFFFD) fromUnicode[u] = (unsigned char)b;
        }
        if (cd != iconv_t(-1)) iconv_close(cd);
    }
};

const Table& table() {
    static const Table t;
    return t;
}

} // namespace

QString decode(QByteArrayView bytes) {
    const auto& t = table();
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* d = s.data();
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(t.toUnicode[in[i]]);
    return s;
}

bool encodeAppend(QStringView text, QByteArray& out) {
    const qsizetype at = out.size();
    out.resize(at + text.size());
    return encodeInto(text, out.data() + at);
}

bool encodeInto(QStringView text, char* d) {
    const auto& t = table();
    bool lost = false;
    const char16_t* in = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = in[i];
        const unsigned char b = t.fromUnicode[u];
        if (b == 0 && u != 0) {
            d[i] = '?';
            lost = true;
        } else {
            d[i] = char(b);
        }
    }
    return lost;
}

QByteArray encode(const QString& text, bool* lossy) {
    QByteArray out;
    const bool lost = encodeAppend(text, out);
    if (lossy) *lossy = lost;
    return out;
}

QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u'\n') {
            qsizetype end = i;
            if (end > start && text[end - 1] == u'\r') --end;
            lines.append(text.mid(start, end - start));
            start = i + 1;
        }
    }
    if (start < n) {
        QString last = text.mid(start);
        if (last.endsWith(u'\r')) last.chop(1);
        lines.append(last);
    }
    return lines;
}

std::optional<QString> readText(const QString& path, QString* error) {
    const textfile::Bytes read = textfile::readBytes(path, textfile::kMaxListFileBytes);
    if (!read.exists || !read.error.isEmpty()) {
        if (error) *error = read.exists ? read.error : errorText(ENOENT, true);
        return std::nullopt;
    }
    return decode(read.bytes);
}

ReadResult readLines(const QString& path) {
    ReadResult r;
    auto text = readText(path, &r.error);
    if (!text) {
        if (r.error.isEmpty()) r.error = QStringLiteral("не удалось прочитать файл");
        return r;
    }
    r.lines = splitLines(*text);
    return r;
}

QString toCrlf(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        QChar c = text[i];
        if (c == u'\r') {
            out += QStringLiteral("\r\n");
            if (i + 1 < n && text[i + 1] == u'\n') ++i;
        } else if (c == u'\n') {
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

namespace {
// The writer's temporary files: ".<start of the name>.<hash of the name>.<random>.zvttmp"
// beside the file. Hidden, no longer than 58 bytes whatever the file's name, and
// told from any other file by the marker, the hash of the whole name and the
// shape of the random part.
constexpr qsizetype kNameStartBytes = 24;
constexpr qsizetype kRandomBytes = 8;
constexpr char kMarker[] = ".zvttmp";
constexpr qsizetype kMarkerBytes = sizeof kMarker - 1;

struct Place {
    QByteArray folder, name;
};

Place placeOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return {QByteArray("."), path};
    return {slash == 0 ? QByteArray("/") : path.left(slash), path.mid(slash + 1)};
}

// What every temporary name of the file begins with.
QByteArray headOf(const QByteArray& name) {
    qsizetype n = std::min(name.size(), kNameStartBytes);
    while (n > 0 && n < name.size() && (uchar(name[n]) & 0xC0) == 0x80) // not within a UTF-8 character
        --n;
    const QByteArray hash = QCryptographicHash::hash(name, QCryptographicHash::Sha256).toHex().left(16);
    return '.' + name.left(n) + '.' + hash + '.';
}

bool isRandomPart(QByteArrayView part) {
    if (part.size() != kRandomBytes) return false;
    for (const char c : part)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// The head of a name shaped as a temporary one, or nothing.
std::optional<QByteArray> headOfTemporary(QByteArrayView entry) {
    if (!entry.endsWith(QByteArrayView(kMarker, kMarkerBytes)) ||
        entry.size() < kRandomBytes + kMarkerBytes + 2)
        return std::nullopt;
    const qsizetype head = entry.size() - kMarkerBytes - kRandomBytes;
    if (!isRandomPart(entry.sliced(head, kRandomBytes))) return std::nullopt;
    return entry.first(head).toByteArray();
}

QByteArray newTemporaryName(const QByteArray& name) {
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray out = headOf(name);
    for (qsizetype i = 0; i < kRandomBytes; ++i)
        out += kDigits[QRandomGenerator::global()->bounded(int(sizeof kDigits - 1))];
    return out + kMarker;
}

// The writer's temporary files in the folder of the files named; `remove`
// takes away those no save holds open (a save holds its file locked).
QList<QByteArray> temporariesIn(const QByteArray& folder, const QList<QByteArray>& names, bool remove) {
    QList<QByteArray> found;
    QSet<QByteArray> heads;
    for (const QByteArray& n : names)
        heads.insert(headOf(n));
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return found;
    const int at = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const QByteArrayView entry(e->d_name);
        const std::optional<QByteArray> head = headOfTemporary(entry);
        if (!head || !heads.contains(*head)) continue;
        if (!remove) {
            if (struct stat st;
                ::fstatat(at, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
                found.append(entry.toByteArray());
            continue;
        }
        int fd = ::openat(at, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == EACCES)
            fd = ::openat(at, e->d_name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
            (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK))
            ::unlinkat(at, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
    return found;
}
} // namespace

QString newTemporaryPathOf(const QString& path) {
    const Place place = placeOf(QFile::encodeName(path));
    return QFile::decodeName(place.folder + '/' + newTemporaryName(place.name));
}

QStringList temporaryFilesOf(const QString& path) {
    const Place place = placeOf(QFile::encodeName(path));
    QStringList out;
    for (const QByteArray& name : temporariesIn(place.folder, {place.name}, false))
        out.append(QFile::decodeName(place.folder + '/' + name));
    return out;
}

void removeLeftoverTemporaries(const QString& folder, const QStringList& fileNames) {
    QList<QByteArray> names;
    names.reserve(fileNames.size());
    for (const QString& n : fileNames)
        names.append(QFile::encodeName(n));
    temporariesIn(QFile::encodeName(folder), names, true);
}

namespace {
// A file its mode keeps from writing is not replaced: the rename would pass
// over the mode. The mode counts even for a user whom the system lets write
// anything: the owner's write bit for the owner, any write bit for another.
bool modeForbidsWriting(const QByteArray& path, const struct stat& st) {
    if (::access(path.constData(), W_OK) != 0) return true;
    return (st.st_mode & (st.st_uid == ::geteuid() ? S_IWUSR : 0222)) == 0;
}

// A link is followed, so that the file it names is the one replaced.
QString replacedPath(const QString& path) {
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

bool statFile(const QByteArray& path, struct stat& st, AtLink atLink) {
    return (atLink == AtLink::Follow ? ::stat(path.constData(), &st) : ::lstat(path.constData(), &st)) == 0;
}
} // namespace

AtomicFile::AtomicFile(const QString& path, unsigned newMode, AtLink atLink)
    : path_(QFile::encodeName(atLink == AtLink::Follow ? replacedPath(path) : path)), atLink_(atLink) {
    // The old file's permissions are kept; a new file gets newMode (less the umask),
    // as does a file put in place of a link.
    struct stat st;
    const bool exists = statFile(path_, st, atLink_) && !S_ISLNK(st.st_mode);
    if (exists && (!S_ISREG(st.st_mode) || modeForbidsWriting(path_, st))) {
        readOnly_ = S_ISREG(st.st_mode);
        errno_ = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
        return;
    }
    // What saves of this file cut short left is taken away, those of the link
    // it was reached through as well (a save that replaced the link).
    const Place place = placeOf(path_);
    temporariesIn(place.folder, {place.name}, true);
    if (const QByteArray given = QFile::encodeName(path); given != path_) {
        const Place link = placeOf(given);
        temporariesIn(link.folder, {link.name}, true);
    }
    // A name no file holds, made by this writer alone.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = place.folder + '/' + newTemporaryName(place.name);
        fd_ = ::open(temporary_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                     exists ? 0600 : mode_t(newMode));
        if (fd_ >= 0 || errno != EEXIST) break;
    }
    if (fd_ < 0) {
        errno_ = errno;
        return;
    }
    // Locked while it is written, so that a save of the same file meanwhile
    // does not take it for a leftover.
    ::flock(fd_, LOCK_EX | LOCK_NB);
    if (exists && ::fchmod(fd_, st.st_mode & 07777) != 0) errno_ = errno;
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) {
        ::unlink(temporary_.constData());
        ::close(fd_);
    }
}

void AtomicFile::write(const char* p, qsizetype left) {
    while (fd_ >= 0 && errno_ == 0 && left > 0) {
        const ssize_t n = ::write(fd_, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            errno_ = errno;
            break;
        }
        p += n;
        left -= n;
    }
}

bool AtomicFile::commit(QString* error) {
    return finish(true, error);
}

bool AtomicFile::commitNew(QString* error) {
    return finish(false, error);
}

bool AtomicFile::finish(bool replace, QString* error) {
    if (errno_ == 0 && fd_ >= 0 && ::fsync(fd_) != 0) errno_ = errno;
    const bool made = fd_ >= 0;
    // The file may have been made read-only while it was written.
    if (struct stat st; errno_ == 0 && replace && statFile(path_, st, atLink_) && S_ISREG(st.st_mode) &&
                        modeForbidsWriting(path_, st)) {
        readOnly_ = true;
        errno_ = EACCES;
    }
    // The temporary file stays open, and so locked, until it is in place.
    if (errno_ == 0 && replace && ::rename(temporary_.constData(), path_.constData()) != 0) errno_ = errno;
    if (errno_ == 0 && !replace) {
        if (::link(temporary_.constData(), path_.constData()) != 0) errno_ = errno;
        ::unlink(temporary_.constData());
    }
    if (errno_ != 0 && made) ::unlink(temporary_.constData());
    // What was written is on the disk already (fsync): closing adds nothing to tell.
    if (made) ::close(fd_);
    fd_ = -1;
    if (errno_ == 0) {
        // The new name itself reaches the disk with the folder.
        const QByteArray folder = placeOf(path_).folder;
        if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return true;
    }
    if (error) *error = readOnly_ ? QStringLiteral("файл доступен только для чтения") : errorText(errno_);
    return false;
}

QString errorText(int number, bool reading) {
    switch (number) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("на диске недостаточно места");
    case EACCES:
    case EPERM:
        return reading ? QStringLiteral("нет прав на чтение") : QStringLiteral("нет прав на запись");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    case ELOOP:
        return QStringLiteral("путь замкнут ссылками сам на себя");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case ENOENT:
    case ENOTDIR:
        return reading ? QStringLiteral("файл не найден") : QStringLiteral("папка не найдена");
    case EISDIR:
        return QStringLiteral("на месте файла папка");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case ENOMEM:
        return QStringLiteral("не хватило памяти");
    default:
        // The system's own text is English: the user gets its number.
        return QStringLiteral("системная ошибка ") + QString::number(number);
    }
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error, AtLink atLink) {
    AtomicFile f(path, 0666, atLink);
    f.write(bytes.constData(), bytes.size());
    return f.commit(error);
}

bool writeText(const QString& path, const QString& text, QString* error) {
    return writeFileAtomically(path, encode(toCrlf(text)), error);
}

QString crlfLines(const QStringList& lines) {
    qsizetype size = 0;
    for (const QString& l : lines)
        size += l.size() + 2;
    QString text;
    text.reserve(size);
    for (const QString& l : lines) {
        text += l;
        text += QStringLiteral("\r\n");
    }
    return text;
}

bool writeLines(const QString& path, const QStringList& lines, QString* error) {
    return writeText(path, crlfLines(lines), error);
}

bool appendText(const QString& path, const QString& text, bool create, QString* error) {
    QFile f(path);
    if (!create && !f.exists()) {
        if (error) *error = QStringLiteral("файл не существует");
        return false;
    }
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error) *error = f.errorString();
        return false;
    }
    const QByteArray bytes = encode(toCrlf(text));
    if (f.write(bytes) != bytes.size()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace cp1251
