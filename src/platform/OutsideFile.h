#pragma once
// Reading a whole file that came from outside the program, within a bound on
// its size: a file larger than its reader can sensibly hold is refused before
// a byte is read, and a file that cannot be read says why in Russian. The
// messages name the file and its size.
#include <QByteArray>
#include <QString>

namespace outside {

inline constexpr qint64 МиБ = qint64(1024) * 1024;

struct Прочитано {
    QByteArray байты;
    QString ошибка; // why nothing was read; empty on success
    bool ok() const { return ошибка.isEmpty(); }
};
// The bytes of the file when it holds at most `limit` bytes.
Прочитано прочитать(const QString& path, qint64 limit);

// A size as a person reads it: "812 байт", "3 КБ", "600 МБ", "2,5 ГБ".
QString размер(qint64 bytes);
// The refusal of a file larger than the limit (size -1: a device or pipe of no size of its own).
QString слишкомБольшой(const QString& path, qint64 size, qint64 limit);
// The end of a reader that ran out of memory on the file.
QString нетПамяти(const QString& path, qint64 size);
// Why a file could not be read, from the system's error number.
QString причина(int errorNumber);

} // namespace outside
