/*
 * Lists the rows of one reference list for the user to pick from. The constructor reads the list
 * name and code prefix from the globals ЗначениеВыбора and ФильтрКодаВыбора, then fills the list
 * from the matching rows of a list table. Typing in the filter box only hides and shows rows.
 * Choosing writes the row's text back to ЗначениеВыбора and sets РезультатДиалога to -1. Closing
 * without a choice sets it to 0.
 */
#include "core/frmClsfStandIn.h"

#include "core/DialogState.h"
#include "definitions/Definitions.h"
#include "platform/Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmClsf::frmClsf(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmClsf"));
    // Read into a local before anything else, because Выбрать later overwrites ЗначениеВыбора with
    // the chosen row.
    const QString list = ЗначениеВыбора;
    const QString prefix = ФильтрКодаВыбора;

    Фильтр = new QLineEdit(this);
    Фильтр->setPlaceholderText(QStringLiteral("Часть кода или наименования"));
    Строки = new QListWidget(this);
    КнопкаВыбрать = new QPushButton(QStringLiteral("Выбрать"), this);
    КнопкаОтмена = new QPushButton(QStringLiteral("Отмена"), this);
    КнопкаВыбрать->setDefault(true);

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(QStringLiteral("Найти:"), this));
    filterRow->addWidget(Фильтр);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(КнопкаВыбрать);
    buttons->addWidget(КнопкаОтмена);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(Строки);
    layout->addLayout(buttons);
    resize(560, 420);

    // The list "dConstructions" is chosen by its text alone; every other by code and text.
    // The sub-record editor that opened the search has lists of its own.
    const ТаблицаСправочников* lists = &Справочники;
    if (const auto* own = dynamic_cast<const ИсточникСправочников*>(ФормаСправочникаMDMulti))
        lists = &own->справочникиОкна();
    const bool textOnly = list == QStringLiteral("dConstructions");
    for (int i = 0; i < lists->ЧислоСтрок(); ++i) {
        if (lists->Справочник[i] != list) continue;
        // An empty prefix keeps every row of the list; prefix "01" keeps code "0101" and drops
        // "0201".
        if (!prefix.isEmpty() && !lists->Код[i].startsWith(prefix)) continue;
        // The row text is what the caller gets back: code "0101" with text "Жилое" is shown and
        // returned as "0101 Жилое".
        Строки->addItem(textOnly ? lists->Текст[i] : lists->Код[i] + u' ' + lists->Текст[i]);
    }

    connect(Фильтр, &QLineEdit::textChanged, this, [this] { применитьФильтр(); });
    connect(Строки, &QListWidget::itemDoubleClicked, this, [this] { Выбрать(); });
    connect(КнопкаВыбрать, &QPushButton::clicked, this, [this] { Выбрать(); });
    connect(КнопкаОтмена, &QPushButton::clicked, this, [this] { Отмена(); });
}

void frmClsf::применитьФильтр() {
    const QString f = Фильтр->text().trimmed();
    QListWidgetItem* firstShown = nullptr;
    for (int i = 0; i < Строки->count(); ++i) {
        QListWidgetItem* it = Строки->item(i);
        const bool shown = f.isEmpty() || it->text().contains(f, Qt::CaseInsensitive);
        it->setHidden(!shown);
        if (shown && !firstShown) firstShown = it;
    }
    QListWidgetItem* cur = Строки->currentItem();
    // The current row stays current while it is shown. Otherwise the first shown row becomes
    // current, or none when the filter hides every row, and Выбрать then refuses.
    if (!cur || cur->isHidden()) Строки->setCurrentItem(firstShown);
}

void frmClsf::Выбрать() {
    QListWidgetItem* cur = Строки->currentItem();
    if (!cur || cur->isHidden()) {
        dlg::message(QStringLiteral("Сначала выберите строку!"), dlg::Buttons::Ok, dlg::Icon::Exclamation);
        return;
    }
    ЗначениеВыбора = cur->text();
    РезультатДиалога = -1;
    accept();
}

void frmClsf::Отмена() {
    reject();
}

// Отмена, Escape and closing the window all come here, so РезультатДиалога is 0 whenever nothing
// was chosen.
void frmClsf::reject() {
    РезультатДиалога = 0;
    QDialog::reject();
}
