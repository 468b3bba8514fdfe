#pragma once
// The portal password as the settings store keeps it: never in clear, but
// AES-256-GCM under a key derived (PBKDF2, random salt) from the program's
// pass phrase, stored as Base64 of salt, nonce, cipher text and tag.
#include <QString>

// The empty text for an empty text or a failure.
QString ЗашифроватьПароль(const QString& text);
// The password of a stored value; the empty text when it cannot be read
// (also for a value another program stored).
QString РасшифроватьПароль(const QString& stored);
