#pragma once
// Documents the registry sends encrypted to the user's certificate (".enc"
// files): a CMS enveloped-data message, Base64 or DER, opened with the key and
// certificate of the PKCS#12 file named by "CertFile" in section "Settings"; its
// pass phrase is asked when the file needs one and never kept.
#include <QByteArray>
#include <QString>
#include <optional>

// The whole file; nothing, with the system's error number and text, when it cannot be read.
std::optional<QByteArray> ПрочитатьФайлБайты(const QString& path, int* errorNumber = nullptr,
                                             QString* error = nullptr);
// Replaces the file's content by the bytes (temporary file and rename).
bool ЗаписатьФайлБайты(const QString& path, const QByteArray& bytes, int* errorNumber = nullptr,
                       QString* error = nullptr);

// Decrypts the message (the given text, or when it is empty the source file) into
// the target, which is replaced only when the decryption succeeded. The text says
// how it went: success, a failure of the cryptography with OpenSSL's code, or a
// failure to read or write with the system's.
QString РасшифроватьФайл(const QString& source, const QString& target, const QString& message);

// The front end: asks for the file when `path` is empty, checks it, asks what to
// do when the decrypted file's name is taken, and decrypts. Quiet: the result
// text is returned; otherwise it is shown and "" returned.
QString РасшифроватьФайлДиалог(QString& path, bool quiet, const QString& message);
