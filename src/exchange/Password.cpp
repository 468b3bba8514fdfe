/*
 * Wraps Запечатать and Распечатать for the portal password, turning empty input and every failure
 * into the empty text, and puts the secret's file "zvt.key" beside the settings file.
 */
#include "exchange/Password.h"

#include "exchange/Secrets.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>

QString ЗашифроватьПароль(const QString& text) {
    if (text.isEmpty()) return QString();
    return Запечатать(text.toUtf8()).value_or(QString());
}

QString РасшифроватьПароль(const QString& stored) {
    if (stored.isEmpty()) return QString();
    const std::optional<QByteArray> plain = Распечатать(stored);
    return plain ? QString::fromUtf8(*plain) : QString();
}

QString ФайлСекретаПаролей() {
    return QFileInfo(settings::fileName()).absoluteDir().filePath(QStringLiteral("zvt.key"));
}
