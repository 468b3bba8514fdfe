#pragma once
// Reading a whole file that came from outside the program, within a bound on
// its size: a file larger than its reader can sensibly hold is refused before
// a byte is read, and a file that cannot be read says why in Russian. The
// messages name the file and its size.
#include <QByteArray>
#include <QString>

struct stat;

namespace outside {

inline constexpr qint64 МиБ = qint64(1024) * 1024;

struct Прочитано {
    QByteArray байты;
    QString ошибка; // why nothing was read; empty on success
    bool ok() const { return ошибка.isEmpty(); }
};
// The bytes of the file when it holds at most `limit` bytes.
Прочитано прочитать(const QString& path, qint64 limit);

// The one bounded read of a whole file every reader of outside files rests on;
// each words what went wrong its own way. Only a regular file is read: its
// type is told before it is opened, and the open never waits (a named pipe
// would hold it until some program writes into it), so a pipe, a device or a
// socket is refused at once. The size is known before a byte is read: a file
// past the limit is not read at all; one that tells no size of its own (the
// system's /proc files) is read in pieces, never past the limit.
struct Чтение {
    enum class Итог { Прочитан, Ошибка, Велик, НетПамяти };
    Итог итог = Итог::Прочитан;
    QByteArray байты;    // all of the file for Прочитан, else empty
    int номерОшибки = 0; // the system's error number, for Ошибка (0 for a file that is not a regular one)
    QString вид; // what stands at the path when it is not a regular file: "именованный канал" …
    qint64 размер = 0; // the file's size; for Велик -1 when the file tells none
    bool ok() const { return итог == Итог::Прочитан; }
    bool нетФайла() const; // nothing at the path, or a folder of it missing
    // Why nothing was read, for Ошибка: "нет прав на чтение", "на месте файла папка",
    // "это именованный канал, не обычный файл".
    QString причина() const;
};
// `opened`, when given, gets the status of the open file the bytes are read
// from, taken before they are read.
Чтение считать(const QString& path, qint64 limit, struct stat* opened = nullptr);
// The same checks without reading a byte: Прочитан when the path names a
// regular file this process may read.
Чтение проверить(const QString& path);
// The open those checks rest on, for a caller that keeps the file open (to
// lock it): the descriptor of a regular file opened for reading, which the
// caller closes, or -1 with the cause in `out`. Never waits on a pipe.
int открытьОбычныйФайл(const QString& path, Чтение& out);
// The whole message of a read that failed, naming the file and the cause.
QString отказ(const QString& path, const Чтение& failed, qint64 limit);
// The check of a path the user chose, before it is handed to a reader: empty
// for a regular file that can be read; `ifMissing` when nothing is there;
// else the message naming the file and the cause ("… нет прав на чтение.",
// "… это именованный канал, не обычный файл.").
QString почемуНеЧитать(const QString& path, const QString& ifMissing);

// What stands at a path that is neither a regular file nor a folder, by its
// mode: "именованный канал", "устройство", "сокет"; empty for another kind.
QString видНеФайла(unsigned mode);

// A size as a person reads it, rounded to the nearest: "812 байт", "3 КБ",
// "600 МБ", "2,5 ГБ" (a message that gives a size in words takes it here).
QString размер(qint64 bytes);
// The same with the exact count where the rounded one hides it: "256 МБ (268435457 байт)".
QString размерИБайты(qint64 bytes);
// The refusal of a file larger than the limit (size -1: a device or pipe of no size of its own).
QString слишкомБольшой(const QString& path, qint64 size, qint64 limit);
// The end of a reader that ran out of memory on the file.
QString нетПамяти(const QString& path, qint64 size);
// Why a file could not be read is cp1251::errorText(number, true).

} // namespace outside
