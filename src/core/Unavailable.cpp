/*
 * Each call sends the text to the status callback; a set shared by the whole run lets each
 * distinct text open a message box only once, until the set is cleared.
 */
#include "core/Unavailable.h"

#include "platform/Dialogs.h"

#include <QSet>

namespace {

QSet<QString>& shown() {
    static QSet<QString> texts;
    return texts;
}

} // namespace

void СообщитьНедоступно(const QString& text, const std::function<void(const QString&)>& status) {
    if (status) status(text);
    if (shown().contains(text)) return;
    shown().insert(text);
    dlg::message(text, dlg::Buttons::Ok, dlg::Icon::Information);
}

QString КомандаНедоступнаТекст(const QString& what) {
    return what + QStringLiteral(": команда в этой программе недоступна.");
}

void ЗабытьПоказанноеНедоступно() {
    shown().clear();
}
