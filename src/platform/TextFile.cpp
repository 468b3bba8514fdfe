#include "platform/TextFile.h"

#include "platform/Cp1251.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace textfile {
namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

bool startsWithBom(QByteArrayView bytes) {
    return bytes.startsWith(QByteArrayView(kBom, 3));
}

bool validUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes); // decoding happens as the result becomes a text
    return !decoder.hasError();
}

bool plainAscii(QByteArrayView bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) > 127) return false;
    return true;
}

// Writes the bytes over the file whose old content is `old`, its backup first when asked.
bool writeBytes(const QString& path, const QByteArray& bytes, const Bytes& old, const WriteOptions& options,
                QString* error) {
    if (!old.error.isEmpty()) {
        if (error) *error = old.error;
        return false;
    }
    // The backup is replaced the same whole way, before the file itself; an
    // older backup stays until the new one takes its name.
    if (options.backup && old.exists) {
        cp1251::AtomicFile backup(backupPath(path));
        backup.write(old.bytes.constData(), old.bytes.size());
        QString why;
        if (!backup.commit(&why)) {
            if (error)
                *error = QStringLiteral("не удалось сделать резервную копию ") +
                         QFileInfo(backupPath(path)).fileName() + QStringLiteral(" (") + why + u')';
            return false;
        }
    }
    cp1251::AtomicFile file(path, options.newMode);
    file.write(bytes.constData(), bytes.size());
    return file.commit(error);
}

} // namespace

QString sizeText(qint64 bytes) {
    constexpr qint64 kKiB = 1024, kMiB = kKiB * 1024, kGiB = kMiB * 1024;
    const auto scaled = [&](qint64 unit, const char16_t* name) {
        QString n = QString::number(double(bytes) / double(unit), 'f', 1);
        if (n.endsWith(QLatin1String(".0"))) n.chop(2);
        return n.replace(u'.', u',') + u' ' + QString::fromUtf16(name);
    };
    if (bytes >= kGiB) return scaled(kGiB, u"ГБ");
    if (bytes >= kMiB) return scaled(kMiB, u"МБ");
    if (bytes >= kKiB) return scaled(kKiB, u"КБ");
    return QString::number(bytes) + QStringLiteral(" байт");
}

QString tooLarge(qint64 size, qint64 limit) {
    return QStringLiteral("файл слишком велик (") + sizeText(size) +
           QStringLiteral(", а читается не больше ") + sizeText(limit) + u')';
}

Bytes readBytes(const QString& path, qint64 limit) {
    Bytes r;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return r;
        r.exists = true;
        r.error = errno == EACCES || errno == EPERM ? QStringLiteral("нет прав на чтение")
                  : errno == ENAMETOOLONG ? QStringLiteral("слишком длинное имя файла")
                                          : QStringLiteral("файл не удалось прочитать");
        return r;
    }
    r.exists = true;
    QFile f;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) ||
        !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        r.error = S_ISDIR(st.st_mode) ? QStringLiteral("на месте файла папка")
                                      : QStringLiteral("файл не удалось прочитать");
        return r;
    }
    // The size is known before a byte is read: a file past the limit is not read at all.
    if (limit > 0 && S_ISREG(st.st_mode) && st.st_size > limit) {
        r.error = tooLarge(st.st_size, limit);
        return r;
    }
    try {
        if (limit <= 0 || S_ISREG(st.st_mode))
            r.bytes = f.readAll();
        else // a device or a pipe tells no size: read until it ends or passes the limit
            while (r.bytes.size() <= limit && !f.atEnd() && f.error() == QFileDevice::NoError) {
                const QByteArray chunk = f.read(std::min<qint64>(1 << 16, limit + 1 - r.bytes.size()));
                if (chunk.isEmpty()) break;
                r.bytes += chunk;
            }
    } catch (const std::bad_alloc&) {
        r.bytes = QByteArray();
        r.error = QStringLiteral("не хватает памяти, чтобы прочитать файл (") + sizeText(st.st_size) + u')';
        return r;
    }
    if (f.error() != QFileDevice::NoError) {
        r.bytes.clear();
        r.error = QStringLiteral("файл не удалось прочитать");
    } else if (limit > 0 && r.bytes.size() > limit) { // grew while it was read, or not a regular file
        r.bytes.clear();
        r.error = tooLarge(limit + 1, limit);
    }
    return r;
}

Encoding detect(QByteArrayView bytes) {
    if (plainAscii(bytes) || !validUtf8(bytes)) return Encoding::Windows1251;
    return startsWithBom(bytes) ? Encoding::Utf8Bom : Encoding::Utf8;
}

QString decode(QByteArrayView bytes, Encoding encoding) {
    if (encoding == Encoding::Windows1251) return cp1251::decode(bytes);
    if (encoding == Encoding::Utf8Bom && startsWithBom(bytes)) bytes = bytes.sliced(3);
    // Only the one mark the encoding names is taken off: a second is a character of the text.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

std::optional<QByteArray> encode(const QString& text, Encoding encoding, QString* error) {
    switch (encoding) {
    case Encoding::Windows1251: {
        QByteArray out;
        if (!cp1251::encodeAppend(text, out)) return out;
        if (error) {
            // The first character the code page has no place for.
            qsizetype i = 0;
            char byte = 0;
            while (i < text.size() && !cp1251::encodeInto(QStringView(text).mid(i, 1), &byte))
                ++i;
            const qsizetype n = i + 1 < text.size() && text[i].isHighSurrogate() ? 2 : 1;
            *error = QStringLiteral("в кодировке файла (Windows-1251) нет знака «") + text.mid(i, n) +
                     QStringLiteral("»");
        }
        return std::nullopt;
    }
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf8Bom:
        return QByteArray(kBom, 3) + text.toUtf8();
    }
    return std::nullopt;
}

QStringList Read::lines() const {
    return cp1251::splitLines(text);
}

Read read(const QString& path, qint64 limit) {
    Read r;
    const Bytes b = readBytes(path, limit);
    r.exists = b.exists;
    r.error = b.error;
    if (!b.error.isEmpty()) return r;
    r.encoding = detect(b.bytes);
    r.text = decode(b.bytes, r.encoding);
    return r;
}

bool write(const QString& path, const QString& text, Encoding encoding, const WriteOptions& options,
           QString* error) {
    const std::optional<QByteArray> bytes = encode(cp1251::toCrlf(text), encoding, error);
    if (!bytes) return false;
    return writeBytes(path, *bytes, options.backup ? readBytes(path) : Bytes{}, options, error);
}

bool writeLines(const QString& path, const QStringList& lines, Encoding encoding, const WriteOptions& options,
                QString* error) {
    return write(path, cp1251::crlfLines(lines), encoding, options, error);
}

namespace {
// The file as it stands and the encoding a write into it keeps; false, with the
// reason, for a file that exists but cannot be read (it is not to be replaced).
bool readForWrite(const QString& path, Bytes& old, Encoding& encoding, qint64 limit, QString* error) {
    old = readBytes(path, limit);
    if (!old.error.isEmpty()) {
        if (error) *error = old.error;
        return false;
    }
    encoding = old.exists ? detect(old.bytes) : Encoding::Windows1251;
    return true;
}
} // namespace

bool rewrite(const QString& path, const QString& text, const WriteOptions& options, QString* error) {
    Bytes old;
    Encoding encoding;
    if (!readForWrite(path, old, encoding, options.limit, error)) return false;
    const std::optional<QByteArray> bytes = encode(cp1251::toCrlf(text), encoding, error);
    return bytes && writeBytes(path, *bytes, old, options, error);
}

bool append(const QString& path, const QString& text, const WriteOptions& options, QString* error) {
    Bytes old;
    Encoding encoding;
    if (!readForWrite(path, old, encoding, options.limit, error)) return false;
    // Added to a file that has its byte order mark, the text gets no second one.
    const Encoding added = encoding == Encoding::Utf8Bom && !old.bytes.isEmpty() ? Encoding::Utf8 : encoding;
    const std::optional<QByteArray> bytes = encode(cp1251::toCrlf(text), added, error);
    return bytes && writeBytes(path, old.bytes + *bytes, old, options, error);
}

QString backupPath(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString backup =
        dot < 0 ? name + QStringLiteral("_bak") : name.left(dot) + QStringLiteral("_bak") + name.mid(dot);
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? backup : path.left(slash + 1) + backup;
}

} // namespace textfile
