/*
 * Lets the user pick one entry of ДокументыПлана, narrowed by a tab (razdel) and by a field or
 * table (pole). The constructor fills all three combos from ДокументыПлана: fields are
 * deduplicated by row and copy, tabs by copy, and each item's data carries a key. razdel_Click
 * rebuilds pole, and both it and pole_Click refill doc through ЗаполнитьДокументы. doc_Click
 * describes the chosen entry in lRazdel. тегВкладки_ and тегПоля_ hold the last index handled, so
 * picking the same item again does nothing. bPrint_Click returns the entry's index in
 * ПараметрДиалога.
 */
#include "windows/frmInsertXml.h"

#include "content/CopyFromDocument.h"
#include "core/DialogState.h"
#include "core/Files.h"
#include "mainwindow/CompoundValueWindow.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

// Item 0 of razdel and pole, with data 0, means no filter; the code tests whether the current
// index is above 0, not the data.
const QString Все = QStringLiteral("<Все>");

QRect твипы(int left, int top, int width, int height) {
    return {ТвипыВПиксели(left), ТвипыВПиксели(top), ТвипыВПиксели(width), ТвипыВПиксели(height)};
}

// Example: copy 2 and row 15 give 2015, and copy 2 with row -1 (a table) gives 1999.
int ключПоля(int copy, int row) {
    return copy * 1000 + row;
}

} // namespace

frmInsertXml::frmInsertXml(const ОкноСоставныхЗначений& main, QWidget* parent)
    : QDialog(parent), main_(main) {
    setObjectName(QStringLiteral("frmInsertXml"));
    setWindowTitle(QStringLiteral("Выберите документ из списка"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ТвипыВПиксели(9795), ТвипыВПиксели(2880));

    auto* filters = new QGroupBox(QStringLiteral("Настроить фильтры:"), this);
    filters->setGeometry(твипы(40, 0, 5655, 1335));
    // A caption wider than its place in the design moves its list to the right, never under it.
    auto besideCaption = [filters](const QString& caption, int top, QComboBox* list, int listTop) {
        auto* label = new QLabel(caption, filters);
        label->setGeometry(твипы(120, top, 1815, 255));
        QRect place = твипы(1440, listTop, 4095, 315);
        // QRect::setLeft keeps the right edge, so a pushed list becomes narrower rather than
        // longer.
        place.setLeft(
            std::max(place.left(), label->x() + label->fontMetrics().horizontalAdvance(caption) + 6));
        list->setGeometry(place);
    };
    razdel = new QComboBox(filters);
    razdel->setObjectName(QStringLiteral("razdel"));
    besideCaption(QStringLiteral("Вкладка:"), 480, razdel, 360);
    pole = new QComboBox(filters);
    pole->setObjectName(QStringLiteral("pole"));
    besideCaption(QStringLiteral("Поле / таблица:"), 960, pole, 840);

    auto* entries = new QGroupBox(QStringLiteral("Выберите документ:"), this);
    entries->setGeometry(твипы(40, 1320, 5655, 1095));
    doc = new QComboBox(entries);
    doc->setObjectName(QStringLiteral("doc"));
    doc->setGeometry(твипы(120, 480, 5415, 315));

    auto* place = new QGroupBox(QStringLiteral("Сведения о выбранном документе:"), this);
    place->setGeometry(твипы(5760, 0, 3975, 2415));
    lRazdel = new QLabel(QStringLiteral("Вкладка:"), place);
    lRazdel->setObjectName(QStringLiteral("lRazdel"));
    lRazdel->setWordWrap(true);
    lRazdel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lRazdel->setGeometry(твипы(120, 360, 3690, 1935));

    bPrint = new QPushButton(QStringLiteral("ОК"), this);
    bPrint->setGeometry(твипы(40, 2520, 1215, 315));
    bPrint->setDefault(true);
    bCancel = new QPushButton(QStringLiteral("Отмена"), this);
    bCancel->setGeometry(твипы(1320, 2520, 1215, 315));
    Комманда2 = new QPushButton(QStringLiteral("Помощь"), this);
    Комманда2->setGeometry(твипы(4440, 2520, 1215, 315));

    connect(razdel, &QComboBox::activated, this, [this] { razdel_Click(); });
    connect(pole, &QComboBox::activated, this, [this] { pole_Click(); });
    connect(doc, &QComboBox::activated, this, [this] { doc_Click(); });
    connect(bPrint, &QPushButton::clicked, this, [this] { bPrint_Click(); });
    // Cancel rejects without touching РезультатДиалога.
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Комманда2, &QPushButton::clicked, this, [] {
        // Help goes through the main form's toolbar when there is one, and otherwise opens the
        // manual directly.
        if (Form1* form = Form1::instance())
            form->Toolbar1_ButtonClick(QStringLiteral("Help"));
        else
            ОткрытьРуководство();
    });

    // Load.
    razdel->addItem(Все, 0);
    pole->addItem(Все, 0);
    ПоляДокументов.clear();
    for (int i = 0; i < ДокументыПлана.size(); ++i) {
        const ДокументПлана& e = ДокументыПлана[i];
        // A field is listed once per pair of row and copy, however many entries share it.
        const bool known =
            std::any_of(ПоляДокументов.cbegin(), ПоляДокументов.cend(), [&](const ПолеДокумента& f) {
                return f.Строка == e.Строка && f.Экземпляр == e.Экземпляр;
            });
        if (!known) {
            ПолеДокумента f;
            // A non-negative row is named by the main window; a negative row uses the entry's
            // table name.
            f.Наименование = e.Строка >= 0 ? main_.наименование(e.Строка) : e.Таблица;
            f.Строка = e.Строка;
            f.Экземпляр = e.Экземпляр;
            ПоляДокументов.push_back(f);
            pole->addItem(f.Наименование, ключПоля(f.Экземпляр, f.Строка));
        }
        bool listed = false;
        // The search starts at 1 to skip "<Все>"; a tab is listed once per copy number.
        for (int k = 1; k < razdel->count() && !listed; ++k)
            listed = razdel->itemData(k).toInt() == e.Экземпляр;
        if (!listed)
            razdel->addItem(e.Окно.isEmpty() ? main_.подписьВкладки(e.Экземпляр) : e.Окно, e.Экземпляр);
        // The data is the index in ДокументыПлана, so it still points to the right entry after
        // filtering.
        doc->addItem(e.Текст, i);
    }
    // setCurrentIndex does not emit activated, so выбрать calls each handler itself to fill pole,
    // doc and the description.
    выбрать(razdel, 0);
    выбрать(pole, 0);
    выбрать(doc, 0);
}

void frmInsertXml::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centring waits until the dialog is shown, when its screen is known.
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

void frmInsertXml::выбрать(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    if (list == razdel)
        razdel_Click();
    else if (list == pole)
        pole_Click();
    else
        doc_Click();
}

// Looks up the caption of a copy number in razdel, skipping "<Все>"; it returns an empty string
// when the copy is not listed.
QString frmInsertXml::ИмяВкладки(int key) const {
    for (int k = 1; k < razdel->count(); ++k)
        if (razdel->itemData(k).toInt() == key) return razdel->itemText(k);
    return {};
}

void frmInsertXml::razdel_Click() {
    // Picking the tab already handled returns at once and keeps the current field.
    if (тегВкладки_ == QString::number(razdel->currentIndex())) return;
    const QString remembered = pole->currentText();
    pole->clear();
    pole->addItem(Все, 0);
    const bool tabSet = razdel->currentIndex() > 0;
    const int tab = razdel->currentData().toInt();
    for (const ПолеДокумента& f : std::as_const(ПоляДокументов)) {
        if (tabSet && tab != f.Экземпляр) continue;
        pole->addItem(f.Наименование, ключПоля(f.Экземпляр, f.Строка));
    }
    // A field of the same name stays chosen if the new tab still lists it; otherwise "<Все>" is
    // chosen.
    const int same = remembered.isEmpty() ? -1 : pole->findText(remembered, Qt::MatchExactly);
    // This call runs pole_Click, which may already fill doc, and doc is filled again below once
    // the new tab has been recorded.
    выбрать(pole, same >= 0 ? same : 0);
    тегВкладки_ = QString::number(razdel->currentIndex());
    ЗаполнитьДокументы();
}

void frmInsertXml::pole_Click() {
    if (тегПоля_ == QString::number(pole->currentIndex())) return;
    ЗаполнитьДокументы();
    // The tag is recorded only after doc has been filled.
    тегПоля_ = QString::number(pole->currentIndex());
}

void frmInsertXml::ЗаполнитьДокументы() {
    const QString rememberedText = doc->currentText();
    // The entry is remembered by its index, because several entries may have the same text.
    const int rememberedEntry = doc->currentIndex() >= 0 ? doc->currentData().toInt() : -1;
    doc->clear();
    const bool tabSet = razdel->currentIndex() > 0;
    const bool fieldSet = pole->currentIndex() > 0;
    const int tab = razdel->currentData().toInt();
    const int field = pole->currentData().toInt();
    for (int i = 0; i < ДокументыПлана.size(); ++i) {
        const ДокументПлана& e = ДокументыПлана[i];
        if (tabSet && tab != e.Экземпляр) continue;
        // The field filter compares the same combined key that pole stores as item data.
        if (fieldSet && field != ключПоля(e.Экземпляр, e.Строка)) continue;
        doc->addItem(e.Текст, i);
    }
    // The entry chosen before stays chosen while it is listed; entries of the
    // same text are told apart by their index, never swapped.
    int keep = rememberedEntry >= 0 ? doc->findData(rememberedEntry) : -1;
    if (keep < 0 && !rememberedText.isEmpty()) keep = doc->findText(rememberedText, Qt::MatchExactly);
    // On an empty list, index 0 leaves the combo with no current item, and doc_Click then shows
    // "Документ не выбран!".
    выбрать(doc, keep >= 0 ? keep : 0);
}

void frmInsertXml::doc_Click() {
    const int k = doc->currentIndex() >= 0 ? doc->currentData().toInt() : -1;
    // An index outside ДокументыПлана shows the "not chosen" text instead of details.
    if (k < 0 || k >= ДокументыПлана.size()) {
        lRazdel->setText(QStringLiteral("Документ не выбран!"));
        return;
    }
    const ДокументПлана& e = ДокументыПлана[k];
    QString text = QStringLiteral("Вкладка: ") + ИмяВкладки(e.Экземпляр) + QStringLiteral("\n\n");
    const QString name = e.Строка >= 0 ? main_.наименование(e.Строка) : e.Таблица;
    // A non-negative table row describes a table row; otherwise the entry is described as a field.
    if (e.СтрокаТаблицы >= 0)
        text += QStringLiteral("Таблица: ") + name + QStringLiteral("\n\nСтрока: ") +
                QString::number(e.СтрокаТаблицы);
    else
        text += QStringLiteral("Поле: ") + name;
    lRazdel->setText(text);
}

void frmInsertXml::bPrint_Click() {
    // An empty list leaves nothing to return, so the user is asked to choose and the list gets
    // focus.
    if (doc->currentIndex() < 0) {
        dlg::message(QStringLiteral("Выберите значение из списка!"), dlg::Buttons::Ok,
                     dlg::Icon::Exclamation);
        doc->setFocus();
        return;
    }
    // The index returned is the entry's place in ДокументыПлана, not its place in the filtered
    // combo; -1 in РезультатДиалога marks a choice.
    ПараметрДиалога = doc->currentData().toInt();
    РезультатДиалога = -1;
    accept();
}

void ВыбратьДокументИзСписка(const ОкноСоставныхЗначений& main) {
    // The dialog is parented to whatever window is active at the time.
    frmInsertXml picker(main, QApplication::activeWindow());
    dlg::exec(picker);
}
