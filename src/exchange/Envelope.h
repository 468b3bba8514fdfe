#pragma once
// Documents the registry sends encrypted to the user's certificate (".enc"
// files): a CMS enveloped-data message, Base64 or DER, opened with the key and
// certificate of the PKCS#12 file named by "CertFile" in section "Settings"; its
// pass phrase is asked when the file needs one and never kept.
#include <QByteArray>
#include <QString>
#include <optional>

// The largest received file, encrypted message or log that is read (256 MiB).
inline constexpr qint64 kПределФайлаОбмена = qint64(256) * 1024 * 1024;

// The whole file; nothing, with the Russian text of what went wrong, when it
// cannot be read. A file larger than kПределФайлаОбмена
// is refused before reading (EFBIG, the text names its size).
std::optional<QByteArray> ПрочитатьФайлБайты(const QString& path, QString* error = nullptr);

// How many copy names a file may take beside its own: "<base> (1)" … "<base> (500)".
inline constexpr int kИменКопийМакс = 500;
// The first free name for a copy of `path` in its folder: "<base> (n).<ext>"
// for n = 1…kИменКопийМакс; nothing when all are taken.
std::optional<QString> СвободноеИмяКопии(const QString& path);
// Replaces the file's content by the bytes (temporary file and rename).
bool ЗаписатьФайлБайты(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Decrypts the message (the given text, or when it is empty the source file) into
// the target, which is replaced only when the decryption succeeded. The text says
// how it went: success, or in Russian what failed with which file (the message,
// the key file, the pass phrase, reading or writing).
QString РасшифроватьФайл(const QString& source, const QString& target, const QString& message);

// The front end: asks for the file when `path` is empty, checks it, and decrypts
// into the name without ".enc". The source is never the target: a source without
// ".enc" decrypts into its first free copy name. When another file has the name,
// the user is asked (copy, overwrite, cancel); quiet, nothing is asked and the
// copy name is taken. Quiet: the result text is returned; otherwise it is shown
// and "" returned.
QString РасшифроватьФайлДиалог(QString& path, bool quiet, const QString& message);
