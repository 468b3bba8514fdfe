/*
 * Reads and writes a field's text whatever control shows it, and reads a check box's three states;
 * multi-line text is handed out with CR LF line breaks and shown with LF.
 */
#include "subrecord/EditorFieldText.h"

#include "platform/DatePicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

QString ТекстПоляРедактора(const ЭлементПоля& field) {
    // A computed field answers from its stored text; a control of any other kind gives empty.
    if (field.computed) return field.text;
    QWidget* w = field.control;
    if (auto* le = qobject_cast<QLineEdit*>(w)) return le->text();
    if (auto* te = qobject_cast<QPlainTextEdit*>(w))
        return te->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentText();
    if (auto* ch = qobject_cast<QCheckBox*>(w))
        return ch->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* dt = qobject_cast<DatePicker*>(w))
        return dt->IsEmpty() ? QString() : dt->Value().date().toString(QStringLiteral("dd.MM.yyyy"));
    return QString();
}

void ЗадатьТекстПоляРедактора(QWidget* w, const QString& text) {
    if (auto* le = qobject_cast<QLineEdit*>(w))
        le->setText(text);
    else if (auto* te = qobject_cast<QPlainTextEdit*>(w))
        te->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        // Empty text, or text not among the items, clears the selection; an editable combo then
        // shows the text itself.
        const int i = text.isEmpty() ? -1 : cb->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        cb->setCurrentIndex(i);
        if (i < 0 && cb->isEditable()) cb->setEditText(text);
    }
}

int СостояниеГалочки(const QWidget* w) {
    const auto* ch = qobject_cast<const QCheckBox*>(w);
    if (!ch) return 0;
    // Grey reads as 2; anything that is no check box reads as 0.
    return ch->checkState() == Qt::Checked ? 1 : ch->checkState() == Qt::PartiallyChecked ? 2 : 0;
}
