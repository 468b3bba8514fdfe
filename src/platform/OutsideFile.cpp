#include "platform/OutsideFile.h"

#include "platform/Cp1251.h"
#include "platform/LargePages.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace outside {

QString размер(qint64 bytes) {
    constexpr qint64 КиБ = 1024, ГиБ = 1024 * МиБ;
    if (bytes < КиБ) return QString::number(bytes) + QStringLiteral(" байт");
    // Rounded to the nearest; a count that rounds up to 1024 is the next unit's 1.
    const auto nearest = [bytes](qint64 unit) { return bytes / unit + (bytes % unit >= unit / 2); };
    if (const qint64 kib = nearest(КиБ); kib < 1024) return QString::number(kib) + QStringLiteral(" КБ");
    if (const qint64 mib = nearest(МиБ); mib < 1024) return QString::number(mib) + QStringLiteral(" МБ");
    // One decimal, with the comma a Russian reader writes (shown only, never read back).
    const qint64 tenths = bytes / ГиБ * 10 + ((bytes % ГиБ) * 10 + ГиБ / 2) / ГиБ;
    QString text = QString::number(tenths / 10);
    if (tenths % 10 != 0) text += u',' + QString::number(tenths % 10);
    return text + QStringLiteral(" ГБ");
}

QString размерИБайты(qint64 bytes) {
    if (bytes < 1024) return размер(bytes);
    return размер(bytes) + QStringLiteral(" (") + QString::number(bytes) + QStringLiteral(" байт)");
}

QString слишкомБольшой(const QString& path, qint64 size, qint64 limit) {
    // A size just over the limit rounds to the limit's own text: the bytes then show the difference.
    const QString sizeText = размер(size) == размер(limit) ? размерИБайты(size) : размер(size);
    const QString what = size < 0 ? QStringLiteral("он") : QStringLiteral("его размер ") + sizeText;
    return QStringLiteral("Файл \"") + path + QStringLiteral("\" не прочитан: ") + what +
           QStringLiteral(" больше допустимых ") + размер(limit) + u'.';
}

QString нетПамяти(const QString& path, qint64 size) {
    return QStringLiteral("Файл \"") + path + QStringLiteral("\" не прочитан: для файла размером ") +
           размер(size) + QStringLiteral(" не хватило памяти.");
}

QString видНеФайла(unsigned mode) {
    if (S_ISFIFO(mode)) return QStringLiteral("именованный канал");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("устройство");
    if (S_ISSOCK(mode)) return QStringLiteral("сокет");
    return QString();
}

namespace {

struct Дескриптор {
    int fd = -1;
    ~Дескриптор() {
        if (fd >= 0) ::close(fd);
    }
};

QString неПрочитан(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось прочитать файл \"") + path + QStringLiteral("\": ") + reason + u'.';
}

// Opens the path for reading when it names a regular file; else -1 with the
// cause in `out`. The type is told by stat before the open, so a device is
// never opened, and the open does not wait for a pipe's writer; the opened
// file is checked again, in case another stood in its place meanwhile.
int открытьОбычный(const QString& path, Чтение& out, struct stat& st) {
    const auto failed = [&](int errorNumber) {
        out.итог = Чтение::Итог::Ошибка;
        out.номерОшибки = errorNumber;
        return -1;
    };
    const auto notRegular = [&](mode_t mode) {
        if (S_ISDIR(mode)) return failed(EISDIR);
        out.вид = видНеФайла(mode);
        return failed(0);
    };
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &st) != 0) return failed(errno);
    if (!S_ISREG(st.st_mode)) return notRegular(st.st_mode);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return failed(errno);
    Дескриптор file{fd};
    if (::fstat(fd, &st) != 0) return failed(errno);
    if (!S_ISREG(st.st_mode)) return notRegular(st.st_mode);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return failed(errno);
    return std::exchange(file.fd, -1);
}

} // namespace

bool Чтение::нетФайла() const {
    return итог == Итог::Ошибка && (номерОшибки == ENOENT || номерОшибки == ENOTDIR);
}

QString Чтение::причина() const {
    if (итог != Итог::Ошибка) return QString();
    if (номерОшибки != 0) return cp1251::errorText(номерОшибки, true);
    return вид.isEmpty() ? QStringLiteral("это не обычный файл")
                         : QStringLiteral("это ") + вид + QStringLiteral(", не обычный файл");
}

int открытьОбычныйФайл(const QString& path, Чтение& out) {
    struct stat st {};
    const int fd = открытьОбычный(path, out, st);
    if (fd >= 0) out.размер = qint64(st.st_size);
    return fd;
}

Чтение проверить(const QString& path) {
    Чтение out;
    const Дескриптор file{открытьОбычныйФайл(path, out)};
    return out;
}

Чтение считать(const QString& path, qint64 limit, struct stat* opened) {
    Чтение out;
    struct stat st {};
    const Дескриптор file{открытьОбычный(path, out, st)};
    const int fd = file.fd;
    if (fd < 0) return out;
    if (opened) *opened = st;
    out.размер = qint64(st.st_size);
    if (out.размер > limit) {
        out.итог = Чтение::Итог::Велик;
        return out;
    }
    try {
        // A file is read in one piece of its size; one that tells no size, in pieces.
        out.байты.resize(std::max<qint64>(out.размер, std::min<qint64>(limit, 1 << 20)) + 1);
        largepages::prefer(out.байты.data(), size_t(out.байты.size()));
        qint64 have = 0;
        for (;;) {
            if (have == out.байты.size()) {
                if (have > limit) break;
                out.байты.resize(std::min<qint64>(have * 2, limit + 1));
            }
            const ssize_t got = ::read(fd, out.байты.data() + have, size_t(out.байты.size() - have));
            if (got < 0) {
                if (errno == EINTR) continue;
                out.итог = Чтение::Итог::Ошибка;
                out.номерОшибки = errno;
                out.байты = QByteArray();
                return out;
            }
            if (got == 0) break;
            have += got;
        }
        if (have > limit) {
            // A file that grew while it was read, or one that tells no size.
            out.итог = Чтение::Итог::Велик;
            out.байты = QByteArray();
            out.размер = out.размер > 0 ? std::max(have, out.размер) : -1;
            return out;
        }
        out.байты.truncate(have);
    } catch (const std::bad_alloc&) {
        out.итог = Чтение::Итог::НетПамяти;
        out.байты = QByteArray();
    }
    return out;
}

QString отказ(const QString& path, const Чтение& failed, qint64 limit) {
    switch (failed.итог) {
    case Чтение::Итог::Прочитан:
        break;
    case Чтение::Итог::Ошибка:
        return неПрочитан(path, failed.причина());
    case Чтение::Итог::Велик:
        return слишкомБольшой(path, failed.размер, limit);
    case Чтение::Итог::НетПамяти:
        return нетПамяти(path, failed.размер);
    }
    return QString();
}

Прочитано прочитать(const QString& path, qint64 limit) {
    Чтение read = считать(path, limit);
    Прочитано out;
    if (read.ok())
        out.байты = std::move(read.байты);
    else
        out.ошибка = отказ(path, read, limit);
    return out;
}

QString почемуНеЧитать(const QString& path, const QString& ifMissing) {
    const Чтение check = проверить(path);
    if (check.ok()) return QString();
    return check.нетФайла() && !ifMissing.isEmpty() ? ifMissing : отказ(path, check, 0);
}

} // namespace outside
