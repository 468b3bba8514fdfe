#include "platform/OutsideFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace outside {

QString размер(qint64 bytes) {
    constexpr qint64 КиБ = 1024, ГиБ = 1024 * МиБ;
    if (bytes < КиБ) return QString::number(bytes) + QStringLiteral(" байт");
    if (bytes < МиБ) return QString::number(bytes / КиБ) + QStringLiteral(" КБ");
    if (bytes < ГиБ) return QString::number(bytes / МиБ) + QStringLiteral(" МБ");
    // One decimal, with the comma a Russian reader writes (shown only, never read back).
    const qint64 tenth = (bytes % ГиБ) * 10 / ГиБ;
    QString text = QString::number(bytes / ГиБ);
    if (tenth != 0) text += u',' + QString::number(tenth);
    return text + QStringLiteral(" ГБ");
}

QString слишкомБольшой(const QString& path, qint64 size, qint64 limit) {
    const QString what = size < 0 ? QStringLiteral("он") : QStringLiteral("его размер ") + размер(size);
    return QStringLiteral("Файл \"") + path + QStringLiteral("\" не прочитан: ") + what +
           QStringLiteral(" больше допустимых ") + размер(limit) + u'.';
}

QString нетПамяти(const QString& path, qint64 size) {
    return QStringLiteral("Файл \"") + path + QStringLiteral("\" не прочитан: для файла размером ") +
           размер(size) + QStringLiteral(" не хватило памяти.");
}

QString причина(int errorNumber) {
    switch (errorNumber) {
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав на чтение");
    case ENOENT:
        return QStringLiteral("файл не найден");
    case ENOTDIR:
        return QStringLiteral("папка не найдена");
    case EISDIR:
        return QStringLiteral("это папка, а не файл");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя");
    case ELOOP:
        return QStringLiteral("ссылка указывает сама на себя");
    case ENOMEM:
        return QStringLiteral("не хватило памяти");
    default:
        return QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}

namespace {

struct Дескриптор {
    int fd;
    ~Дескриптор() {
        if (fd >= 0) ::close(fd);
    }
};

QString неПрочитан(const QString& path, int errorNumber) {
    return QStringLiteral("Не удалось прочитать файл \"") + path + QStringLiteral("\": ") +
           причина(errorNumber) + u'.';
}

} // namespace

Прочитано прочитать(const QString& path, qint64 limit) {
    Прочитано out;
    const QByteArray name = QFile::encodeName(path);
    const Дескриптор file{::open(name.constData(), O_RDONLY | O_CLOEXEC)};
    const int fd = file.fd;
    if (fd < 0) {
        out.ошибка = неПрочитан(path, errno);
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.ошибка = неПрочитан(path, errno);
        return out;
    }
    if (S_ISDIR(st.st_mode)) {
        out.ошибка = неПрочитан(path, EISDIR);
        return out;
    }
    const qint64 declared = S_ISREG(st.st_mode) ? qint64(st.st_size) : 0;
    if (declared > limit) {
        out.ошибка = слишкомБольшой(path, declared, limit);
        return out;
    }
    try {
        // A regular file is read in one piece of its size; a device or a pipe
        // (no size of its own) in pieces, never past the limit.
        out.байты.resize(std::max<qint64>(declared, std::min<qint64>(limit, 1 << 20)) + 1);
        qint64 have = 0;
        for (;;) {
            if (have == out.байты.size()) {
                if (have > limit) break;
                out.байты.resize(std::min<qint64>(have * 2, limit + 1));
            }
            const ssize_t got = ::read(fd, out.байты.data() + have, size_t(out.байты.size() - have));
            if (got < 0) {
                if (errno == EINTR) continue;
                out.ошибка = неПрочитан(path, errno);
                break;
            }
            if (got == 0) break;
            have += got;
        }
        if (!out.ok()) {
            out.байты.clear();
            return out;
        }
        if (have > limit) {
            out.байты.clear();
            // A file that grew while it was read, or a device that has no size.
            out.ошибка = слишкомБольшой(path, S_ISREG(st.st_mode) ? std::max(have, declared) : -1, limit);
            return out;
        }
        out.байты.truncate(have);
    } catch (const std::bad_alloc&) {
        out.байты = QByteArray();
        out.ошибка = нетПамяти(path, declared);
    }
    return out;
}

} // namespace outside
