#pragma once
// The user's own text files beside the program (lists, layouts, templates,
// the engineers list): people edit them by hand, in whatever editor they
// have, so they come in Windows-1251 or in UTF-8. A file is read as UTF-8
// when its bytes are valid UTF-8 (with or without the byte order mark), else
// as Windows-1251, and is written back in the encoding it was read in; a new
// file is written in Windows-1251. Every write is whole: the old file is
// first copied to its backup where the file keeps one, the new bytes go to a
// temporary file that is flushed to the disk and renamed over the old one,
// so that a write cut short at any moment leaves the old or the new file.
// Lines may end in CRLF or LF on reading and always end in CRLF on writing.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

struct stat;

namespace cp1251 {
class SaveLock;
}

namespace textfile {

enum class Encoding {
    Windows1251,
    Utf8,    // without the byte order mark
    Utf8Bom, // with it
};

// The encoding of a file's bytes: UTF-8 (with or without the byte order mark)
// when they are valid UTF-8 and hold a byte above 127; else Windows-1251 (a
// file of plain ASCII is both, and is kept as the program writes it). Either
// way decode() and encode() give back the very bytes.
Encoding detect(QByteArrayView bytes);
// The text of the bytes in that encoding (without the byte order mark).
QString decode(QByteArrayView bytes, Encoding encoding);
// The bytes of the text in that encoding (the byte order mark first for
// Utf8Bom); none when a character has no place in Windows-1251, and *error
// then says which in Russian.
std::optional<QByteArray> encode(const QString& text, Encoding encoding, QString* error = nullptr);

struct Read {
    QString text;
    Encoding encoding = Encoding::Windows1251;
    bool exists = false; // the file was there (false for a missing file, which reads as empty)
    QString error;       // why a file that is there could not be read; empty on success
    bool ok() const { return error.isEmpty(); }
    QStringList lines() const; // the text cut at CRLF or LF; no empty last line for a final break
};
// Reads a file; a missing file is no failure (exists is false). A file larger
// than `limit` bytes is refused before a byte is read, with its size in the
// reason; so is one there is no memory for. Without a limit the bound is that
// of the program's own lists, templates and settings texts.
// `opened`, when given, gets the status of the open file read (outside::считать).
inline constexpr qint64 kMaxListFileBytes = qint64(16) * 1024 * 1024;
Read read(const QString& path, qint64 limit = kMaxListFileBytes, struct stat* opened = nullptr);

// The bytes of a file, by the same rules.
struct Bytes {
    QByteArray bytes;
    bool exists = false;
    QString error; // why a file that is there was not read, in Russian; empty on success
};
// `opened`, when given, gets the status of the open file read (outside::считать).
Bytes readBytes(const QString& path, qint64 limit = 0, struct stat* opened = nullptr);

struct WriteOptions {
    bool backup = false;     // copy the old file to its "_bak" name first (see backupPath)
    unsigned newMode = 0666; // permissions of a new file (the process's umask applies)
    qint64 limit = 0;        // an old file larger than this (when above 0) is neither read nor replaced
    // The file's save lock when the caller holds it already (cp1251::AtomicFile's `held`).
    const cp1251::SaveLock* held = nullptr;
};
// Replaces the file with the text (line breaks made CRLF) in the encoding.
// Nothing is written when the text cannot be written in it, when the file is
// read-only, or when the backup could not be made; a write that fails leaves
// the old file as it was. False then, with the reason in Russian in *error.
bool write(const QString& path, const QString& text, Encoding encoding, const WriteOptions& options = {},
           QString* error = nullptr);
// Lines each ended by CRLF, the same rule.
bool writeLines(const QString& path, const QStringList& lines, Encoding encoding,
                const WriteOptions& options = {}, QString* error = nullptr);
// Rewrites a file in the encoding it holds now (Windows-1251 for a new file).
// A file that is there but cannot be read is never rewritten: what it holds
// is unknown and would be lost.
bool rewrite(const QString& path, const QString& text, const WriteOptions& options = {},
             QString* error = nullptr);
// Appends the text (line breaks made CRLF) in the file's encoding as a whole
// write: the file afterwards holds the old bytes and all of the new ones, or
// stays as it was. A missing file is created.
bool append(const QString& path, const QString& text, const WriteOptions& options = {},
            QString* error = nullptr);

// The backup copy a writer keeps of a file: "_bak" before the extension.
QString backupPath(const QString& path);

} // namespace textfile
