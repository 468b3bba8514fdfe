/*
 * Runs the reference-list search dialog. The constructor builds the toolbar, the editable history
 * combo, the result frame and the buttons, loads Строки from the dialog state, and restores the
 * sort buttons from Settings. Each edit of the search text restarts a single-shot timer, and when
 * it fires the tree is rebuilt from Строки.ПоказатьНайденные, but only if the trimmed text has
 * changed. Every rebuild throws away the old QTreeWidget, and узлы_ maps node keys only to items
 * of the current tree. Выбрать writes the result into ЗначениеВыбора and РезультатДиалога and
 * appends the search text to the history; done saves the placement and sort state once.
 */
#include "windows/frmClsf.h"

#include "core/DialogState.h"
#include "core/Files.h"
#include "core/Placement.h"
#include "core/Text.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "platform/ToolBarEx.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace {

const QString Settings = QStringLiteral("Settings");
const QString ИмяОкна = QStringLiteral("frmClsf");
const QString СортПоИмени = QStringLiteral("keySortA");
const QString СортПоКоду = QStringLiteral("keySortKod");
constexpr int ЗадержкаПоиска = 500; // ms after the last change of the search text

// Picture 3 is the expanded folder and 7 the closed one; 1 (a leaf) and any number not listed fall
// through to the file icon.
QIcon картинка(const QWidget& w, int picture) {
    switch (picture) {
    case 2:
        return w.style()->standardIcon(QStyle::SP_FileDialogInfoView);
    case 3:
        return w.style()->standardIcon(QStyle::SP_DirOpenIcon);
    case 4:
        return w.style()->standardIcon(QStyle::SP_TitleBarShadeButton);
    case 5:
        return w.style()->standardIcon(QStyle::SP_TitleBarUnshadeButton);
    case 6:
        return w.style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    case 7:
        return w.style()->standardIcon(QStyle::SP_DirClosedIcon);
    default:
        return w.style()->standardIcon(QStyle::SP_FileIcon);
    }
}

} // namespace

frmClsf::frmClsf(QWidget* parent) : QDialog(parent) {
    setObjectName(ИмяОкна);
    setWindowTitle(QStringLiteral("Найти:"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    if (parent) setWindowIcon(parent->window()->windowIcon());

    Toolbar1 = new ToolBarEx(this);
    // The two Check buttons work as a pair: Сортировать releases the other one when one is
    // pressed, and both may end up released.
    Toolbar1->AddButton(СортПоИмени, ToolBarButton::Check, QStringLiteral("Сортировать по алфавиту"),
                        картинка(*this, 6));
    Toolbar1->AddButton(СортПоКоду, ToolBarButton::Check, QStringLiteral("Сортировать по кодам"),
                        картинка(*this, 2));
    Toolbar1->AddSeparatorButton();
    Toolbar1->AddButton(QStringLiteral("keyMinim"), ToolBarButton::Default, QStringLiteral("Свернуть всё"),
                        картинка(*this, 4));
    Toolbar1->AddButton(QStringLiteral("keyExpand"), ToolBarButton::Default, QStringLiteral("Развернуть всё"),
                        картинка(*this, 5));

    auto* searchFrame = new QGroupBox(QStringLiteral("Введите символы для поиска (буквы, цифры):"), this);
    cmFind = new QComboBox(searchFrame);
    cmFind->setObjectName(QStringLiteral("cmFind"));
    cmFind->setEditable(true);
    // With NoInsert, typed texts are never added by the combo itself; the list grows only through
    // the history file that Выбрать writes.
    cmFind->setInsertPolicy(QComboBox::NoInsert);
    (new QVBoxLayout(searchFrame))->addWidget(cmFind);

    рамкаРезультата_ = new QGroupBox(QStringLiteral("Выберите найденную строку:"), this);
    // The layout starts empty; every rebuild in ПоказатьНайденные adds its new tree to it.
    new QVBoxLayout(рамкаРезультата_);

    bPrint = new QPushButton(QStringLiteral("Выбрать"), this);
    bCancel = new QPushButton(QStringLiteral("Отмена"), this);
    Комманда2 = new QPushButton(QStringLiteral("Помощь"), this);
    bPrint->setDefault(true);
    for (QPushButton* b : {bPrint, bCancel, Комманда2})
        b->setFixedWidth(ТвипыВПиксели(1215));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bPrint);
    buttons->addWidget(bCancel);
    buttons->addWidget(Комманда2);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    // The top margin is zero because the toolbar sits above the content as the layout's menu bar.
    layout->setContentsMargins(ТвипыВПиксели(40), 0, ТвипыВПиксели(40), ТвипыВПиксели(40));
    layout->setMenuBar(Toolbar1);
    layout->addWidget(searchFrame);
    layout->addWidget(рамкаРезультата_, 1);
    layout->addLayout(buttons);

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);

    connect(cmFind, &QComboBox::editTextChanged, this, [this] { поискИзменен(); });
    // Picking a history entry goes through the same delay as typing.
    connect(cmFind, &QComboBox::activated, this, [this] { поискИзменен(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(bPrint, &QPushButton::clicked, this, [this] { Выбрать(); });
    connect(bCancel, &QPushButton::clicked, this, [this] { Отмена(); });
    connect(Комманда2, &QPushButton::clicked, this, [] { ОткрытьРуководство(); });
    connect(Toolbar1, &ToolBarEx::ButtonClick, this, [this](const QString& key) {
        if (key == СортПоИмени)
            Сортировать(false);
        else if (key == СортПоКоду)
            Сортировать(true);
        else if (key == QLatin1String("keyMinim"))
            РазвернутьВсе(false);
        else if (key == QLatin1String("keyExpand"))
            РазвернутьВсе(true);
    });

    // Load.
    resize(ТвипыВПиксели(6720), ТвипыВПиксели(2790));
    // This runs after the default resize, so a saved placement overrides the default size.
    ВосстановитьПоложениеОкна(*this, ИмяОкна);
    const QString history = ФайлИсторииПоиска();
    if (!QFile::exists(history)) {
        QFile created(history);
        created.open(QIODevice::WriteOnly); // a folder the user may not write to leaves no history
    }
    // Строки must be loaded before the first ПоказатьНайденные below, which asks it for nodes; the
    // list id and code filter come from the dialog state.
    Строки.Загрузить(СправочникиДляПоиска(ФормаСправочникаMDMulti), ЗначениеВыбора, ФильтрКодаВыбора);
    ЗагрузитьИсторию();
    // A missing setting defaults to "0", so a button counts as pressed only when the stored value
    // reads as 1.
    auto pressedInSettings = [](const QString& key) {
        return ЗначениеЧисла(settings::get(Settings, key, QStringLiteral("0"))) == 1;
    };
    // When both settings are stored as pressed, sorting by name wins. Either branch builds the
    // tree through Сортировать; otherwise the tree is built unfiltered from an empty search.
    if (pressedInSettings(СортПоИмени)) {
        нажать(СортПоИмени, true);
        Сортировать(false);
    } else if (pressedInSettings(СортПоКоду)) {
        нажать(СортПоКоду, true);
        Сортировать(true);
    } else {
        ПоказатьНайденные(QString());
    }
    // Every path above leaves a tree in place, so the first top-level row starts out selected when
    // there is one.
    if (trV && trV->topLevelItemCount() > 0) trV->setCurrentItem(trV->topLevelItem(0));
}

// A key with no button counts as not pressed.
bool frmClsf::нажата(const QString& key) const {
    const ToolBarButton* b = Toolbar1->Buttons(key);
    return b && b->Value() == 1;
}

void frmClsf::нажать(const QString& key, bool pressed) {
    if (ToolBarButton* b = Toolbar1->Buttons(key)) b->setValue(pressed ? 1 : 0);
}

void frmClsf::ЗагрузитьИсторию() {
    // The blocker keeps clear, addItems and setEditText from emitting editTextChanged, which would
    // otherwise start a search.
    const QSignalBlocker block(cmFind);
    const QString text = cmFind->currentText();
    cmFind->clear();
    QString error;
    cmFind->addItems(ПрочитатьИсторию(ФайлИсторииПоиска(), &error));
    if (!error.isEmpty())
        dlg::message(QStringLiteral("История поиска из файла ") + ФайлИсторииПоиска() +
                         QStringLiteral(" не загружена: ") + error + u'.',
                     dlg::Buttons::Ok, dlg::Icon::Exclamation);
    // Index -1 leaves no history entry selected, and the next line puts back the text that was
    // being typed.
    cmFind->setCurrentIndex(-1);
    cmFind->setEditText(text);
}

void frmClsf::поискИзменен() {
    // Calling start on a running timer restarts it, so the search runs 500 ms after the last
    // change.
    Timer1->start(ЗадержкаПоиска);
}

void frmClsf::ПоказатьНайденные(const QString& search) {
    if (trV) {
        trV->hide();
        // Deleting the tree also drops the connections made to it, and узлы_ is cleared because
        // its items belonged to that tree.
        delete trV;
        trV = nullptr;
    }
    узлы_.clear();
    // A fresh tree, hidden while it fills, is quicker than emptying the old one.
    trV = new QTreeWidget(рамкаРезультата_);
    trV->setObjectName(QStringLiteral("trV"));
    trV->hide();
    trV->setHeaderHidden(true);
    trV->setColumnCount(1);
    trV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    рамкаРезультата_->layout()->addWidget(trV);
    connect(trV, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* it) { обновитьКартинку(it); });
    connect(trV, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* it) { обновитьКартинку(it); });
    // Only a node without children is chosen by a double click; on a branch, Qt's default
    // double-click handling toggles it instead.
    connect(trV, &QTreeWidget::itemDoubleClicked, this, [this] {
        QTreeWidgetItem* it = trV->currentItem();
        if (it && it->childCount() == 0) Выбрать();
    });

    const QList<УзелСправочника> nodes = Строки.ПоказатьНайденные(search);
    QList<QTreeWidgetItem*> roots;
    for (const УзелСправочника& node : nodes) {
        // A parent is found only if its node came earlier in the list; a node whose parent key is
        // not yet in узлы_ is shown at the top level.
        QTreeWidgetItem* parent = node.КлючРодителя.isEmpty() ? nullptr : узлы_.value(node.КлючРодителя);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem;
        if (!parent) roots << item;
        item->setText(0, node.Текст);
        // This is only a starting picture; РазвернутьВсе below replaces it with 3 or 7 on every
        // node that has children.
        const int picture = node.ЕстьДочерние ? 3 : 1;
        item->setData(0, РольКартинки, picture);
        item->setIcon(0, картинка(*this, picture));
        узлы_.insert(node.Ключ, item);
    }
    // The top-level items are added in one call, after all their children are attached.
    trV->addTopLevelItems(roots);
    РазвернутьВсе(true);
}

void frmClsf::обновитьКартинку(QTreeWidgetItem* item) {
    // Leaves keep picture 1.
    if (!item || item->childCount() == 0) return;
    const int picture = item->isExpanded() ? 3 : 7;
    // The icon is set only when the picture number actually changes.
    if (item->data(0, РольКартинки).toInt() == picture) return;
    item->setData(0, РольКартинки, picture);
    item->setIcon(0, картинка(*this, picture));
}

void frmClsf::РазвернутьВсе(bool expand) {
    if (!trV) return;
    // The tree stays hidden while it expands or collapses, so it is painted once at the end.
    trV->hide();
    if (expand)
        trV->expandAll();
    else
        trV->collapseAll();
    for (QTreeWidgetItemIterator it(trV); *it; ++it)
        обновитьКартинку(*it);
    trV->show();
}

void frmClsf::выбратьПоТексту(const QString& text) {
    // The first top-level row is selected first and stays selected when the text is empty or not
    // found; otherwise the first exact match in tree order wins.
    if (!trV || trV->topLevelItemCount() == 0) return;
    trV->setCurrentItem(trV->topLevelItem(0));
    if (text.isEmpty()) return;
    for (QTreeWidgetItemIterator it(trV); *it; ++it)
        if ((*it)->text(0) == text) {
            trV->setCurrentItem(*it);
            return;
        }
}

void frmClsf::Timer1_Timer() {
    const QString t = cmFind->currentText().trimmed();
    // Because the text is trimmed, adding only spaces does not rebuild the tree.
    if (t != ПоследнийПоиск) {
        // The selected row's text is taken from the old tree so that the same row can be selected
        // again in the new one.
        const QString selected = trV && trV->currentItem() ? trV->currentItem()->text(0) : QString();
        ПоказатьНайденные(t);
        // ПоказатьНайденные ends with the tree shown, so it is hidden again while the selection is
        // restored.
        trV->hide();
        выбратьПоТексту(selected);
        trV->show();
        ПоследнийПоиск = t;
    }
    Timer1->stop();
}

void frmClsf::Сортировать(bool byCode) {
    QString selected;
    if (trV) {
        if (trV->currentItem()) selected = trV->currentItem()->text(0);
        trV->hide();
    }
    // The order is reset to the list order first, so each sort starts from it, and with neither
    // button pressed the list order stays.
    Строки.ВПорядкеСписка();
    // Example: name is pressed and the user presses code, so byCode is true and code is pressed,
    // and name is released. If the user then releases code, neither branch applies and both end up
    // off.
    if (нажата(СортПоКоду) && byCode)
        нажать(СортПоИмени, false);
    else if (нажата(СортПоИмени) && !byCode)
        нажать(СортПоКоду, false);
    if (нажата(СортПоКоду)) Строки.СортироватьПоКоду();
    if (нажата(СортПоИмени)) Строки.СортироватьПоИмени();
    // The rebuild uses the current search text but leaves ПоследнийПоиск as it was.
    ПоказатьНайденные(cmFind->currentText().trimmed());
    trV->show();
    выбратьПоТексту(selected);
    trV->setFocus();
}

void frmClsf::Выбрать() {
    // The value is cleared first, so an empty tree leaves no choice behind the message.
    ЗначениеВыбора.clear();
    if (!trV || trV->topLevelItemCount() == 0) {
        dlg::message(QStringLiteral("Сначала выберите строку!"), dlg::Buttons::Ok, dlg::Icon::Exclamation);
        return;
    }
    // With no current row, the first top-level row is taken.
    QTreeWidgetItem* chosen = trV->currentItem() ? trV->currentItem() : trV->topLevelItem(0);
    // -1 marks a choice; Отмена sets 0.
    РезультатДиалога = -1;
    ЗначениеВыбора = chosen->text(0);
    Timer1->stop(); // the pending search must not run behind a message
    QString error;
    // A message appears only when the append fails and reports an error text; a failure with an
    // empty error is silent.
    if (!ДобавитьВИсторию(ФайлИсторииПоиска(), cmFind->currentText(), &error) && !error.isEmpty())
        dlg::message(QStringLiteral("Текст поиска \"") + cmFind->currentText().trimmed() +
                         QStringLiteral("\" не добавлен в историю поиска в файле ") + ФайлИсторииПоиска() +
                         QStringLiteral(": ") + error + u'.',
                     dlg::Buttons::Ok, dlg::Icon::Exclamation);
    accept();
}

void frmClsf::Отмена() {
    РезультатДиалога = 0;
    reject();
}

void frmClsf::keyPressEvent(QKeyEvent* e) {
    // Escape is sent through the Cancel button so that Отмена sets РезультатДиалога; QDialog's own
    // Escape handling would only call reject.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        bCancel->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmClsf::done(int r) {
    // The flag makes the placement and sort state be saved once, however many times done is
    // called.
    if (!выгружено_) {
        выгружено_ = true;
        Timer1->stop();
        СохранитьПоложениеОкна(*this, ИмяОкна, false);
        settings::save(Settings, СортПоИмени,
                       нажата(СортПоИмени) ? QStringLiteral("1") : QStringLiteral("0"));
        settings::save(Settings, СортПоКоду, нажата(СортПоКоду) ? QStringLiteral("1") : QStringLiteral("0"));
    }
    QDialog::done(r);
}
