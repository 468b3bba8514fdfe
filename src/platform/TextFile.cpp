#include "platform/TextFile.h"

#include "platform/Cp1251.h"
#include "platform/OutsideFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cerrno>
#include <limits>
#include <utility>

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
    cp1251::AtomicFile file(path, options.newMode, cp1251::AtLink::Follow, QString(), options.held);
    file.write(bytes.constData(), bytes.size());
    return file.commit(error);
}

} // namespace

QString tooLarge(qint64 size, qint64 limit) {
    return QStringLiteral("файл слишком велик (") + outside::размер(size) +
           QStringLiteral(", а читается не больше ") + outside::размер(limit) + u')';
}

Bytes readBytes(const QString& path, qint64 limit, struct stat* opened) {
    Bytes r;
    // No limit asked: any file the memory holds (the bound only keeps the sums in range).
    const qint64 bound = limit > 0 ? limit : std::numeric_limits<qint64>::max() / 4;
    outside::Чтение read = outside::считать(path, bound, opened);
    r.exists = !(read.итог == outside::Чтение::Итог::Ошибка && read.номерОшибки == ENOENT);
    switch (read.итог) {
    case outside::Чтение::Итог::Прочитан:
        r.bytes = std::move(read.байты);
        break;
    case outside::Чтение::Итог::Ошибка:
        if (r.exists) r.error = read.причина();
        break;
    case outside::Чтение::Итог::Велик:
        r.error = tooLarge(read.размер < 0 ? bound + 1 : read.размер, bound);
        break;
    case outside::Чтение::Итог::НетПамяти:
        r.error =
            QStringLiteral("не хватает памяти, чтобы прочитать файл (") + outside::размер(read.размер) + u')';
        break;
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

Read read(const QString& path, qint64 limit, struct stat* opened) {
    Read r;
    const Bytes b = readBytes(path, limit, opened);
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
