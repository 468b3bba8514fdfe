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
    if (bytes < МиБ) return QString::number(bytes / КиБ) + QStringLiteral(" КБ");
    if (bytes < ГиБ) return QString::number(bytes / МиБ) + QStringLiteral(" МБ");
    // One decimal, with the comma a Russian reader writes (shown only, never read back).
    const qint64 tenth = (bytes % ГиБ) * 10 / ГиБ;
    QString text = QString::number(bytes / ГиБ);
    if (tenth != 0) text += u',' + QString::number(tenth);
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

namespace {

struct Дескриптор {
    int fd;
    ~Дескриптор() {
        if (fd >= 0) ::close(fd);
    }
};

QString неПрочитан(const QString& path, int errorNumber) {
    return QStringLiteral("Не удалось прочитать файл \"") + path + QStringLiteral("\": ") +
           cp1251::errorText(errorNumber, true) + u'.';
}

} // namespace

Чтение считать(const QString& path, qint64 limit) {
    Чтение out;
    const auto failed = [&](int errorNumber) {
        out.итог = Чтение::Итог::Ошибка;
        out.номерОшибки = errorNumber;
        out.байты = QByteArray();
        return out;
    };
    const QByteArray name = QFile::encodeName(path);
    const Дескриптор file{::open(name.constData(), O_RDONLY | O_CLOEXEC)};
    const int fd = file.fd;
    if (fd < 0) return failed(errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return failed(errno);
    if (S_ISDIR(st.st_mode)) return failed(EISDIR);
    const bool regular = S_ISREG(st.st_mode);
    out.размер = regular ? qint64(st.st_size) : 0;
    if (out.размер > limit) {
        out.итог = Чтение::Итог::Велик;
        return out;
    }
    try {
        // A regular file is read in one piece of its size; a device or a pipe in pieces.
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
                return failed(errno);
            }
            if (got == 0) break;
            have += got;
        }
        if (have > limit) {
            // A file that grew while it was read, or a device that has no size.
            out.итог = Чтение::Итог::Велик;
            out.байты = QByteArray();
            out.размер = regular ? std::max(have, out.размер) : -1;
            return out;
        }
        out.байты.truncate(have);
    } catch (const std::bad_alloc&) {
        out.итог = Чтение::Итог::НетПамяти;
        out.байты = QByteArray();
    }
    return out;
}

Прочитано прочитать(const QString& path, qint64 limit) {
    Чтение read = считать(path, limit);
    Прочитано out;
    switch (read.итог) {
    case Чтение::Итог::Прочитан:
        out.байты = std::move(read.байты);
        break;
    case Чтение::Итог::Ошибка:
        out.ошибка = неПрочитан(path, read.номерОшибки);
        break;
    case Чтение::Итог::Велик:
        out.ошибка = слишкомБольшой(path, read.размер, limit);
        break;
    case Чтение::Итог::НетПамяти:
        out.ошибка = нетПамяти(path, read.размер);
        break;
    }
    return out;
}

} // namespace outside
