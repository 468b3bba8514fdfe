#pragma once
// Sealing of what the program keeps secret on the disk (the portal password,
// the stored exchange log): AES-256-GCM under a key derived by PBKDF2-HMAC-SHA256
// from the user's own random secret (Password.h: ФайлСекретаПаролей), with a
// fresh salt and nonce, kept as "v1:" followed by Base64 of salt, nonce, cipher
// text and tag. Nothing built into the program opens a sealed value.
#include <QByteArray>
#include <QString>
#include <optional>

enum class КлючЗапечатывания {
    // A fresh salt and a key derived for this one value.
    Новый,
    // One salt and key for the whole run, derived at the first use: values
    // sealed often (the exchange log at every change) cost one derivation.
    НаЗапуск,
};

// The sealed text; nothing when the secret cannot be had or the cipher fails.
// The secret is made on the first sealing when there is none.
std::optional<QString> Запечатать(const QByteArray& plain, КлючЗапечатывания key = КлючЗапечатывания::Новый);
// Why a sealed text could not be opened.
enum class ОтказРаспечатывания {
    Нет,
    НетСекрета,       // the secret's file is missing
    СекретНеЧитается, // it is there but cannot be read
    СекретПоврежден,  // it holds no secret of this program
    НеЗапечатано,     // the text is no sealed value (not Base64, too short)
    НеОткрывается,    // damaged, or sealed under another secret
};

// The bytes of a sealed text; nothing for a text that is no value sealed under
// the user's secret (damaged, sealed elsewhere, secret missing), with the
// reason in *why. A text without the "v1:" prefix is read as the bare Base64
// that older values kept.
std::optional<QByteArray> Распечатать(const QString& sealed, ОтказРаспечатывания* why = nullptr);

// The stored exchange log's text, in Windows-1251 with character references for
// what the code page lacks, sealed with the per-run key; nothing on failure.
std::optional<QString> ЗашифроватьМодульОтправки(const QString& text);
// The text of a stored exchange log; "" for "", "N" when it cannot be opened
// (the reason in *why).
QString РасшифроватьМодульОтправки(const QString& text, ОтказРаспечатывания* why = nullptr);
