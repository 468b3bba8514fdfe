#include "platform/Cp1251.h"

#include "platform/AtomicFileSeams.h"
#include "platform/OutsideFile.h"
#include "platform/TextFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iconv.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <utility>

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

std::optional<QString> readText(const QString& path, QString* error, struct stat* opened) {
    const textfile::Bytes read = textfile::readBytes(path, textfile::kMaxListFileBytes, opened);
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

namespace seams {
Writer& writer() {
    static Writer w;
    return w;
}
} // namespace seams

namespace {
// The writer's temporary files: ".<start of the name>.<hash of the name>.<random>.zvttmp"
// beside the file. Hidden, no longer than 58 bytes whatever the file's name, and
// told from any other file by the marker, the hash of the whole name and the
// shape of the random part. A file of that name is locked by its save from
// before it bears the name until it is renamed over the file, so that a file of
// that name no save holds locked is what a save cut short left.
//
// Where the file system makes no nameless files, the temporary file is made
// under its name and locked through that very name, the one a sweep opens and
// removes: on a disk where each name of a file is a file of its own to the
// locks (FUSE), a lock taken through another name keeps no sweep away. A save
// whose file a sweep took in the moment before its lock begins again under
// another name: what it writes is never in a file a sweep may take. Earlier
// saves made such files under a pending name first (".zvtnew" in place of
// ".zvttmp", empty while it bore that name): what they left is taken away too.
constexpr qsizetype kNameStartBytes = 24;
constexpr qsizetype kRandomBytes = 8;
constexpr QByteArrayView kMarker(".zvttmp");
constexpr QByteArrayView kPendingMarker(".zvtnew");
static_assert(kMarker.size() == kPendingMarker.size());

int injected(seams::Step step) {
    const auto& at = seams::writer().at;
    return at ? at(step) : 0;
}

// Takes the lock of a temporary file if no one holds it; false with errno when not.
bool lockHad(int fd, seams::Step step) {
    const int refused = injected(step);
    errno = refused;
    return refused == 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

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

struct Temporary {
    QByteArray head;
    bool pending = false;
};

// The head of a name shaped as a temporary or a pending one, or nothing.
std::optional<Temporary> temporaryOf(QByteArrayView entry) {
    const bool pending = entry.endsWith(kPendingMarker);
    if ((!pending && !entry.endsWith(kMarker)) || entry.size() < kRandomBytes + kMarker.size() + 2)
        return std::nullopt;
    const qsizetype head = entry.size() - kMarker.size() - kRandomBytes;
    if (!isRandomPart(entry.sliced(head, kRandomBytes))) return std::nullopt;
    return Temporary{entry.first(head).toByteArray(), pending};
}

QByteArray randomPart() {
    if (auto& parts = seams::writer().randomParts; !parts.isEmpty()) return parts.takeFirst();
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray out(kRandomBytes, Qt::Uninitialized);
    for (char& c : out)
        c = kDigits[QRandomGenerator::global()->bounded(int(sizeof kDigits - 1))];
    return out;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Takes away a leftover seen as a regular file: opened without following a
// link, without waiting, for writing where it may be (a lock of a file opened
// for reading is refused where locks are the network's), and only when its
// lock is had: a lock some save holds, or a file system that gives none,
// keeps it.
void removeLeftover(int at, const char* name, const struct stat& seen, bool pending) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::openat(at, name, O_WRONLY | kFlags);
    if (fd < 0 && errno == EACCES) fd = ::openat(at, name, O_RDONLY | kFlags);
    if (fd < 0) return;
    struct stat st, now;
    const bool locked = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && sameFile(st, seen) &&
                        (!pending || st.st_size == 0) && lockHad(fd, seams::Step::SweepLock);
    // Removed by name while locked, and only while the name still leads to the file locked.
    if (locked && ::fstatat(at, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(now, st))
        ::unlinkat(at, name, 0);
    ::close(fd);
}

// The writer's temporary files in the folder of the files named; `remove`
// takes away those no save holds. An entry's type is looked at before it is
// opened: nothing but a regular file is ever opened.
QList<QByteArray> temporariesIn(const QByteArray& folder, const QList<QByteArray>& names, bool remove) {
    QList<QByteArray> found;
    QSet<QByteArray> heads;
    for (const QByteArray& n : names)
        heads.insert(headOf(n));
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return found;
    const int at = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const std::optional<Temporary> temporary = temporaryOf(QByteArrayView(e->d_name));
        if (!temporary || !heads.contains(temporary->head)) continue;
        struct stat seen;
        if (::fstatat(at, e->d_name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode)) continue;
        if (remove)
            removeLeftover(at, e->d_name, seen, temporary->pending);
        else
            found.append(QByteArray(e->d_name));
    }
    ::closedir(dir);
    return found;
}

// Gives the nameless file a name it takes only where no file is: false with
// errno when it cannot (EEXIST: a file has that name).
bool nameNameless(int fd, const QByteArray& name) {
    char self[40];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (::linkat(AT_FDCWD, self, AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno == EEXIST) return false;
    // Without /proc: by the descriptor itself, where the system allows it.
    const int first = errno;
    if (::linkat(fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) == 0) return true;
    if (errno != EEXIST) errno = first;
    return false;
}

// Renames a file to a name no file holds: false with errno EEXIST when one does.
bool renameToFree(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    // A file system that cannot rename so: a second name, then the first taken away.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return true;
    }
    if (errno == EEXIST) return false;
    // Nor has it second names: the name is taken if it is free the moment before.
    if (struct stat st; ::lstat(to.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

// True when the name leads to the open file now.
bool leadsTo(const QByteArray& name, int fd, bool followLink) {
    struct stat named, open;
    return (followLink ? ::stat(name.constData(), &named) : ::lstat(name.constData(), &named)) == 0 &&
           ::fstat(fd, &open) == 0 && sameFile(named, open);
}

// The writer's temporary file of the file at `place`, made and locked through
// the name a sweep takes; that name in `made`. -1 with errno when no file can
// be made there.
int makeTemporary(const Place& place, mode_t mode, QByteArray& made) {
    constexpr int kAttempts = 100;
    // Every name tried differs from the others in its random part alone.
    const QByteArray head = place.folder + '/' + headOf(place.name);
    // A nameless file is locked before it has a name at all.
    const int refused = injected(seams::Step::NamelessFile);
    if (const int fd =
            refused ? -1 : ::open(place.folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        fd >= 0) {
        // No one else reaches it: a lock refused is the file system's, where no sweep gets one either.
        ::flock(fd, LOCK_EX | LOCK_NB);
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            made = head + randomPart() + kMarker.toByteArray();
            if (nameNameless(fd, made)) return fd;
            if (errno != EEXIST) break;
        }
        ::close(fd);
    }
    // No nameless files here: the file is made under its name and locked
    // through it before anything is written.
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        made = head + randomPart() + kMarker.toByteArray();
        const int failed = injected(seams::Step::NamedFile);
        const int fd =
            failed ? -1
                   : ::open(made.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (failed) errno = failed;
            if (errno == EEXIST) continue;
            return -1;
        }
        // A sweep that took the file before the lock holds its lock or has
        // removed it: this save begins again under another name. (A lock the
        // file system refuses is no sweep's: sweeps there get none either.)
        const bool taken = !lockHad(fd, seams::Step::NamedLock) && errno == EWOULDBLOCK;
        if (taken || !leadsTo(made, fd, false)) {
            ::close(fd);
            continue;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}
} // namespace

QString newTemporaryPathOf(const QString& path) {
    const Place place = placeOf(QFile::encodeName(path));
    return QFile::decodeName(place.folder + '/' + headOf(place.name) + randomPart() + kMarker.toByteArray());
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
// How long a save waits for another save of the same file.
constexpr std::chrono::milliseconds kSaveLockWait(10000);

// Why the file may not be replaced, or 0. A file its mode keeps from writing
// is not replaced (EACCES): the rename would pass over the mode. The mode
// counts even for a user whom the system lets write anything: the owner's
// write bit for the owner, any write bit for another. A disk or folder
// mounted read-only is not the file's mode (EROFS).
int writingRefused(const QByteArray& path, const struct stat& st) {
    int refused = injected(seams::Step::WriteAccess);
    if (refused == 0 && ::access(path.constData(), W_OK) != 0) refused = errno;
    if (refused != 0) return refused == EPERM ? EACCES : refused;
    return (st.st_mode & (st.st_uid == ::geteuid() ? S_IWUSR : 0222)) == 0 ? EACCES : 0;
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

SaveLock::SaveLock(const QString& path) : path_(QFile::encodeName(path)) {
    take(std::chrono::milliseconds(0));
}

SaveLock::SaveLock(SaveLock&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), state_(other.state_),
      fileThere_(other.fileThere_) {}

SaveLock::~SaveLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool SaveLock::wait(std::optional<std::chrono::milliseconds> bound, const Pause& pause) {
    const auto& wait = seams::writer().lockWait;
    if (state_ == State::Busy) take(bound ? *bound : wait ? *wait : kSaveLockWait, pause);
    return state_ != State::Busy;
}

// The lock's holder from the system's table of locks (/proc/locks): the
// process that took the flock of this file, and its name.
QString SaveLock::holder() const {
    struct stat st;
    if (state_ != State::Busy || fd_ < 0 || ::fstat(fd_, &st) != 0) return {};
    FILE* locks = std::fopen("/proc/locks", "re");
    if (!locks) return {};
    long holderPid = -1;
    char line[512];
    while (holderPid < 0 && std::fgets(line, sizeof line, locks)) {
        // "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF"; a waiter's line has "->" after the number.
        char kind[16], mode[16], access[16];
        long pid = 0;
        unsigned devMajor = 0, devMinor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(line, "%*d: %15s %15s %15s %ld %x:%x:%llu", kind, mode, access, &pid, &devMajor,
                        &devMinor, &inode) != 7)
            continue;
        if (std::strcmp(kind, "FLOCK") == 0 && devMajor == major(st.st_dev) && devMinor == minor(st.st_dev) &&
            inode == st.st_ino && pid > 0)
            holderPid = pid;
    }
    std::fclose(locks);
    if (holderPid <= 0 || holderPid == long(::getpid())) return {};
    QFile comm(QStringLiteral("/proc/%1/comm").arg(holderPid));
    const QString name =
        comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
    const QString process = QStringLiteral("процесс ") + QString::number(holderPid);
    return name.isEmpty() ? process : name + QStringLiteral(", ") + process;
}

bool SaveLock::takenMeanwhile() const {
    struct stat st;
    return state_ == State::Absent && ::lstat(path_.constData(), &st) == 0;
}

// The file the name leads to is opened without waiting (nothing but a regular
// file is opened) and locked; a lock had of a file that no longer bears the
// name (another save put its own in its place) is let go for the lock of the
// file there now. A lock of a file opened for reading that the disk refuses
// (a network disk's) is asked for again through a file opened for writing.
void SaveLock::take(std::chrono::milliseconds wait, const Pause& spend) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + wait;
    constexpr int kFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    bool writing = false;
    std::chrono::milliseconds pause(1);
    constexpr int kReplacements = 1000;
    int replaced = 0;
    for (;;) {
        if (fd_ < 0) {
            struct stat st;
            fileThere_ = false;
            if (::lstat(path_.constData(), &st) != 0) {
                state_ = errno == ENOENT ? State::Absent : State::Open;
                return;
            }
            if (::stat(path_.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
                state_ = State::Open;
                return;
            }
            fileThere_ = true;
            fd_ = ::open(path_.constData(), (writing ? O_WRONLY : O_RDONLY) | kFlags);
            if (fd_ < 0) {
                if (errno == ENOENT) continue; // gone meanwhile
                state_ = State::Open;
                return;
            }
        }
        if (lockHad(fd_, seams::Step::SaveLock)) {
            if (leadsTo(path_, fd_, true)) {
                state_ = State::Held;
                return;
            }
            ::close(std::exchange(fd_, -1)); // another save's file in its place now
            // A disk whose file is never the same twice gives no lock to speak of.
            if (++replaced == kReplacements) {
                state_ = State::Open;
                return;
            }
            continue;
        }
        const int why = errno;
        if (why == EBADF && !writing) {
            writing = true;
            ::close(std::exchange(fd_, -1));
            continue;
        }
        if (why != EWOULDBLOCK && why != EINTR) {
            ::close(std::exchange(fd_, -1));
            state_ = State::Open;
            return;
        }
        if (Clock::now() >= until) {
            state_ = State::Busy;
            return;
        }
        // Tried again soon at first (a small file's save ends in a moment), then less often.
        if (spend)
            spend(pause);
        else
            std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(8));
    }
}

AtomicFile::AtomicFile(const QString& path, unsigned newMode, AtLink atLink, const QString& reachedBy,
                       const SaveLock* held)
    : lock_(held), path_(QFile::encodeName(atLink == AtLink::Follow ? replacedPath(path) : path)),
      atLink_(atLink) {
    if (lock_ && lock_->state() == SaveLock::State::Busy) {
        errno_ = EWOULDBLOCK;
        return;
    }
    // The old file's permissions are kept; a new file gets newMode (less the umask),
    // as does a file put in place of a link. Nothing but a regular file is
    // replaced, and what stands there instead is never opened.
    struct stat st;
    const bool exists = statFile(path_, st, atLink_) && !S_ISLNK(st.st_mode);
    if (exists && S_ISDIR(st.st_mode)) {
        errno_ = EISDIR;
        return;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        notAFile_ = outside::видНеФайла(st.st_mode);
        if (notAFile_.isEmpty()) notAFile_ = QStringLiteral("не обычный файл");
        errno_ = EINVAL;
        return;
    }
    if (exists) {
        errno_ = writingRefused(path_, st);
        readOnly_ = errno_ == EACCES;
        if (errno_ != 0) return;
    }
    // What saves of this file cut short left is taken away, those of the link
    // it was reached through as well (a save that replaced the link); each
    // folder is read once for all the names in it.
    const Place place = placeOf(path_);
    QMap<QByteArray, QList<QByteArray>> swept{{place.folder, {place.name}}};
    for (const QString& name : {path, reachedBy}) {
        if (const QByteArray given = QFile::encodeName(name); !given.isEmpty() && given != path_) {
            const Place link = placeOf(given);
            if (QList<QByteArray>& names = swept[link.folder]; !names.contains(link.name))
                names.append(link.name);
        }
    }
    for (auto it = swept.cbegin(); it != swept.cend(); ++it)
        temporariesIn(it.key(), it.value(), true);
    fd_ = makeTemporary(place, exists ? 0600 : mode_t(newMode), temporary_);
    if (fd_ < 0) {
        errno_ = errno;
        return;
    }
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
    // A save that holds no lock of the file takes it for the rename, so that
    // it replaces nothing between another save's check and rename.
    std::optional<SaveLock> own;
    if (errno_ == 0 && !lock_) {
        own.emplace(QFile::decodeName(path_));
        if (!own->wait()) errno_ = EWOULDBLOCK;
    }
    // The file may have been made read-only while it was written.
    if (struct stat st; errno_ == 0 && replace && statFile(path_, st, atLink_) && S_ISREG(st.st_mode)) {
        errno_ = writingRefused(path_, st);
        readOnly_ = errno_ == EACCES;
    }
    // The temporary file stays open, and so locked, until it is in place. A
    // name that was free when the caller checked it is taken only while it is
    // free still: a file another save put there meanwhile is not replaced.
    if (lock_ && lock_->state() == SaveLock::State::Absent) replace = false;
    if (errno_ == 0) {
        renaming_ = true;
        errno_ = injected(seams::Step::Rename);
    }
    if (errno_ == 0 && !(replace ? ::rename(temporary_.constData(), path_.constData()) == 0
                                 : renameToFree(temporary_, path_)))
        errno_ = errno;
    if (errno_ != 0 && made) ::unlink(temporary_.constData());
    // What was written is on the disk already (fsync): closing adds nothing to tell.
    if (made) ::close(fd_);
    fd_ = -1;
    own.reset();
    if (errno_ == 0) {
        // The new name itself reaches the disk with the folder.
        const QByteArray folder = placeOf(path_).folder;
        if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return true;
    }
    if (error) *error = failure();
    return false;
}

QString AtomicFile::failure() const {
    if (readOnly_) return QStringLiteral("файл доступен только для чтения");
    if (!notAFile_.isEmpty()) return QStringLiteral("на месте файла ") + notAFile_;
    if (errno_ == EWOULDBLOCK) return QStringLiteral("файл сохраняется другой программой");
    if (renaming_ && errno_ == EEXIST)
        return QStringLiteral("файл создан другой программой во время сохранения");
    // The folder is there: what went is the temporary file, taken before it took the file's place.
    if (struct stat st; renaming_ && errno_ == ENOENT && ::stat(placeOf(path_).folder.constData(), &st) == 0)
        return QStringLiteral("временный файл сохранения удален, прежде чем занял место файла");
    return errorText(errno_);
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
        return QStringLiteral("диск или папка доступны только для чтения");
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

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error, AtLink atLink,
                         const QString& reachedBy, const SaveLock* held) {
    AtomicFile f(path, 0666, atLink, reachedBy, held);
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
