#pragma once
// The check of the settings that sending a package needs: each one is read
// from the section "Settings" of the settings store, the first required one
// that is empty stops the check with a message naming its caption, and the
// values asked for are handed back in order, the stored password decrypted.
#include <QString>
#include <QStringList>
#include <QVariantList>

// keys: keys of "Settings" (an empty key reads nothing and hands back its
// default); captions: the settings' captions in the settings window;
// required, collect: the number 1 makes a setting required or handed back
// (any other value, a Boolean true among them, does not); defaults: the value
// of an absent setting and the value handed back for an empty one. Shorter
// lists read as empty, not required, not collected. values: the handed-back
// values are appended; login: the value of "МПЛогин" once it is reached.
// Returns "" when every required setting is filled, else the message.
QString ПроверитьНастройкиОтправки(const QStringList& keys, const QStringList& captions,
                                   const QVariantList& required, const QStringList& defaults,
                                   const QVariantList& collect, QStringList& values, QString& login);
