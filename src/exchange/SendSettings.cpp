/*
 * Reads each listed key from the "Settings" section, passes the portal timeout through
 * ЗначениеЧисла and ЧислоВТекст, decrypts the password and records the login. It stops at the
 * first required setting left empty and otherwise appends the collected values. The two local
 * helpers read past the end of the parallel lists as not-set and empty.
 */
#include "exchange/SendSettings.h"

#include "core/Text.h"
#include "exchange/Password.h"
#include "platform/Settings.h"

namespace {

// The number 1 and nothing else: a Boolean true is -1, as it always was.
bool единица(const QVariantList& flags, qsizetype i) {
    if (i >= flags.size()) return false;
    const QVariant& v = flags[i];
    if (v.typeId() == QMetaType::Bool) return false;
    if (v.typeId() == QMetaType::QString)
        return ЗначениеЧисла(v.toString()) == 1 && !v.toString().trimmed().isEmpty();
    bool ok = false;
    // Other variants count when they convert to exactly 1. An int 1 or a double 1.0 does; a 2 or a
    // variant that fails to convert does not.
    const double d = v.toDouble(&ok);
    return ok && d == 1;
}

QString из(const QStringList& list, qsizetype i) {
    return i < list.size() ? list[i] : QString();
}

} // namespace

QString ПроверитьНастройкиОтправки(const QStringList& keys, const QStringList& captions,
                                   const QVariantList& required, const QStringList& defaults,
                                   const QVariantList& collect, QStringList& values, QString& login) {
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString& key = keys[i];
        const QString def = из(defaults, i);
        if (key.isEmpty()) {
            values.append(def);
            continue;
        }
        QString value = settings::get(QStringLiteral("Settings"), key, def);
        if (key == QStringLiteral("МПТаймаутПортал")) {
            value = ЧислоВТекст(ЗначениеЧисла(value));
            // A zero timeout becomes empty. It then fails a required check and, when collected,
            // hands back the default instead.
            if (value == QStringLiteral("0")) value.clear();
        } else if (key == QStringLiteral("МППароль")) {
            value = value.isEmpty() ? QString() : РасшифроватьПароль(value);
        }
        if (key == QStringLiteral("МПЛогин")) login = value;
        if (единица(required, i) && value.isEmpty())
            return QStringLiteral("Отправка невозможна, так как не заполнено обязательное поле \"%1\" в окне "
                                  "\"Настройки\".")
                .arg(из(captions, i));
        if (единица(collect, i)) values.append(value.isEmpty() ? def : value.remove(QChar(13)));
    }
    return {};
}
