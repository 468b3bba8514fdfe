#include "core/Combos.h"

#include "core/DialogState.h"
#include "definitions/AddressTypes.h"
#include "definitions/Definitions.h"
#include "platform/Dialogs.h"
#include "windows/frmClsf.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// Dynamic properties of a filled combo: the last value other than "Найти...",
// and the mark that the combo is already being watched for it.
constexpr const char* kPreviousValue = "zvtPreviousValue";
constexpr const char* kWatched = "zvtPreviousWatched";

void следитьЗаЗначением(QComboBox& combo) {
    combo.setProperty(kPreviousValue, combo.currentText() == ПунктНайти ? QString() : combo.currentText());
    if (combo.property(kWatched).toBool()) return;
    combo.setProperty(kWatched, true);
    QObject::connect(&combo, &QComboBox::currentTextChanged, &combo, [c = &combo](const QString& text) {
        if (text != ПунктНайти) c->setProperty(kPreviousValue, text);
    });
}

// Puts a value back into the box: its item when there is one, else the free text
// of an editable box, else no selection.
void вернутьЗначение(QComboBox& combo, const QString& value) {
    const int i = value.isEmpty() ? -1 : combo.findText(value, Qt::MatchExactly);
    if (i >= 0) {
        combo.setCurrentIndex(i);
        return;
    }
    combo.setCurrentIndex(-1);
    if (combo.isEditable()) combo.setEditText(value);
}

// A long "dWall" code carries one leading character that the list does not show.
bool укороченныйКодСтены(const QString& list, const QString& code, const QString& flag) {
    return list == QStringLiteral("dWall") && flag == QStringLiteral("1") && code.size() > 12;
}

} // namespace

void ЗаполнитьКомбоСправочником(QComboBox& combo, const QString& list, const QString& codePrefix) {
    combo.clear();
    ЭлементыСписка items = ЭлементыСправочника(list, codePrefix);
    if (list == QStringLiteral("dWall")) {
        // The shared display form does not shorten long wall codes; the list's items
        // stand in the order of its entries, so they are rewritten in step.
        qsizetype k = 0;
        for (int i = 0; i < Справочники.ЧислоСтрок() && k < items.items.size(); ++i) {
            if (Справочники.Справочник[i] != list) continue;
            if (!codePrefix.isEmpty() && !Справочники.Код[i].startsWith(codePrefix)) continue;
            if (укороченныйКодСтены(list, Справочники.Код[i], Справочники.Признак[i]))
                items.items[k] = Справочники.Код[i].mid(1) + QStringLiteral(" - ") + Справочники.Текст[i];
            ++k;
        }
    }
    ЗаполнитьКомбоЭлементами(combo, items);
}

void ЗаполнитьКомбоЭлементами(QComboBox& combo, const ЭлементыСписка& items) {
    combo.clear();
    if (items.withSearch) combo.addItem(ПунктНайти);
    combo.addItems(items.items);
    // Adding to an empty box selects its first item; a freshly filled box shows no value.
    combo.setCurrentIndex(-1);
    следитьЗаЗначением(combo);
}

void НайтиВСправочнике(QComboBox& combo, const QString& title, const QString& list, const QString& codePrefix,
                       QWidget* mdMulti) {
    if (list.isEmpty()) return;
    const QString previous =
        combo.currentText() != ПунктНайти ? combo.currentText() : combo.property(kPreviousValue).toString();

    РезультатДиалога = 0;
    ЗначениеВыбора = list;
    ФильтрКодаВыбора = codePrefix;
    ФормаСправочникаMDMulti = mdMulti;
    {
        frmClsf window(combo.window());
        window.setWindowTitle(QStringLiteral("Найти: ") + title);
        dlg::exec(window);
    }
    ФормаСправочникаMDMulti = nullptr;

    if (РезультатДиалога == 0) {
        вернутьЗначение(combo, previous);
        return;
    }

    const QString chosen = ЗначениеВыбора;
    const qsizetype blank = chosen.indexOf(u' ');
    const QString code = (blank < 0 ? chosen : chosen.left(blank)).trimmed();
    const QString text = (blank < 0 ? QString() : chosen.mid(blank + 1)).trimmed();

    QStringList wanted;
    if (list.contains(QStringLiteral("dAllDocuments"))) {
        wanted << text + QStringLiteral(" (") + code + u')';
    } else if (list == QStringLiteral("dConstructions")) {
        wanted << chosen;
    } else {
        // Entries flagged to show their code stand in the box as code " - " text.
        wanted << text << code + QStringLiteral(" - ") + text;
        if (list == QStringLiteral("dWall") && code.size() > 12)
            wanted << code.mid(1) + QStringLiteral(" - ") + text;
    }
    int found = -1;
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemText(i) != ПунктНайти && wanted.contains(combo.itemText(i))) found = i;
    if (found >= 0)
        combo.setCurrentIndex(found);
    else
        вернутьЗначение(combo, previous);
}

QLineEdit* ComboEditHwnd(QComboBox* combo) {
    return combo ? combo->lineEdit() : nullptr;
}

QString ПолноеНазваниеТипаАдреса(const QString& abbreviation, int level) {
    if (abbreviation.isEmpty() || abbreviation == QStringLiteral("-")) return QStringLiteral("-");
    if (level < 0 || level >= int(ТипыАдресныхЭлементов.size())) return QStringLiteral("-");
    const QString full = ПолноеНазваниеТипа(ТипыАдресныхЭлементов[size_t(level)], abbreviation);
    return full.isEmpty() ? QStringLiteral("-") : full;
}

void ДобавитьПунктКомбо(QComboBox* combo, const QString& item) {
    if (!combo) return;
    const QSignalBlocker block(combo);
    const QString text = combo->currentText();
    const int index = combo->currentIndex();
    combo->addItem(item);
    if (index < 0) {
        combo->setCurrentIndex(-1);
        if (combo->isEditable()) combo->setEditText(text);
    }
}
