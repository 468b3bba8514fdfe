#pragma once
// The portal password as the settings store keeps it: never in clear, but
// AES-256-GCM under a key derived (PBKDF2, random salt) from the user's own
// secret, stored as "v1:" and Base64 of salt, nonce, cipher text and tag (Secrets.h). The secret is
// 32 random bytes in a file beside the settings file that only the user can
// read, made the first time a password is sealed. Without it (removed, not
// readable, damaged) stored passwords read as empty and are typed again.
#include <QString>

// The empty text for an empty text or a failure.
QString ЗашифроватьПароль(const QString& text);
// The password of a stored value; the empty text when it cannot be read
// (also for a value another program stored or sealed under another secret).
QString РасшифроватьПароль(const QString& stored);
// The file of the secret: "zvt.key" in the folder of the settings file.
QString ФайлСекретаПаролей();
