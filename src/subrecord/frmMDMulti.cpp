/*
 * The sub-record editor window. It builds its toolbar, tab strip, scroll bars, information panel,
 * buttons and in-cell grid editors in code, then loads the kind's definitions in Form_Load.
 * Toolbar, menu, key and wheel input all reach the editor's commands through команда, which
 * reports an exception and keeps the window open. All editors share состояниеMDMulti: the list of
 * open editors, whose newest live entry takes the wheel, and the ИдетЗагрузкаMDMulti flag, which
 * keeps loads from marking the window as changed. Closing runs Закрыть, then Form_QueryUnload
 * (which may ask to save), then Form_Unload, then done; the destructor unloads a window that was
 * never closed this way.
 */
#include "subrecord/frmMDMulti.h"
#include "subrecord/DeclarantIcons.h"

#include "core/DialogState.h"
#include "core/DocumentState.h"
#include "core/Files.h"
#include "core/Placement.h"
#include "core/SymbolInsert.h"
#include "core/Text.h"
#include "core/UserPaths.h"
#include "core/Wheel.h"
#include "definitions/Definitions.h"
#include "mainwindow/FieldsInternal.h"
#include "mainwindow/Form1.h"
#include "platform/DatePicker.h"
#include "platform/EventOnce.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/Settings.h"
#include "platform/StatusBarEx.h"
#include "platform/TabStrip.h"
#include "platform/TextFile.h"
#include "platform/ToolBarEx.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <exception>

namespace {

// Runs a command or handler; an unexpected failure is reported and the window goes on.
template <class F> void команда(F&& work) {
    // Only std::exception is caught; anything else propagates to the caller.
    try {
        work();
    } catch (const std::exception& e) {
        dlg::unexpected(0, QString::fromUtf8(e.what()));
    }
}

// This is the value convention of ПоляПодзаписи: check boxes give "1"/"0", dates give "dd.MM.yyyy"
// or "" when empty, and any other widget, null included, gives "".
QString значениеЭлемента(QWidget* w) {
    if (auto* le = qobject_cast<QLineEdit*>(w)) return le->text();
    if (auto* te = qobject_cast<QPlainTextEdit*>(w)) return te->toPlainText();
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentText();
    if (auto* ch = qobject_cast<QCheckBox*>(w))
        return ch->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* dt = qobject_cast<DatePicker*>(w))
        return dt->IsEmpty() ? QString() : dt->Value().date().toString(QStringLiteral("dd.MM.yyyy"));
    return QString();
}

void задатьЗначение(QWidget* w, const QString& v) {
    if (auto* le = qobject_cast<QLineEdit*>(w))
        le->setText(v);
    else if (auto* te = qobject_cast<QPlainTextEdit*>(w))
        te->setPlainText(v);
    else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        // An empty value clears the combo's selection. A value not in the list also clears it, but
        // an editable combo then shows that value as typed text.
        const int i = v.isEmpty() ? -1 : cb->findText(v, Qt::MatchExactly);
        cb->setCurrentIndex(i);
        if (i < 0 && cb->isEditable()) cb->setEditText(v);
    } else if (auto* ch = qobject_cast<QCheckBox*>(w))
        ch->setChecked(ЛогическоеЗначение(v));
    else if (auto* dt = qobject_cast<DatePicker*>(w)) {
        // An empty or unparsable date leaves the picker's current value as it was.
        const QDate d = QDate::fromString(v, QStringLiteral("dd.MM.yyyy"));
        if (d.isValid()) dt->setValue(d);
    }
}

// A caption compared without its modified marks.
QString безЗвездочек(QString caption) {
    return УбратьЗвездочки(caption);
}

} // namespace

// ---- shared editor state ----

СостояниеMDMulti& состояниеMDMulti() {
    // This is one state per process, created on first use.
    static СостояниеMDMulti state;
    return state;
}

frmMDMulti* СостояниеMDMulti::ТекущаяФормаMDMulti() const {
    // The search runs from the newest entry backwards and skips editors already destroyed, whose
    // QPointer is null.
    for (auto it = открытые.rbegin(); it != открытые.rend(); ++it)
        if (*it) return it->data();
    return nullptr;
}

// ---- the window ----

frmMDMulti::frmMDMulti(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmMDMulti"));
    setWindowTitle(QStringLiteral("Обременение"));
    // Closing does not delete the window, so the owner can still read its results afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);
    createFurniture();
}

frmMDMulti::~frmMDMulti() {
    // A window destroyed without passing through Form_Unload still saves its position and removes
    // the application event filter here.
    if (!выгружено_ && ОкноЗагруженоM) Form_Unload();
    auto& open = состояниеMDMulti().открытые;
    // This removes this window and any dangling entries from the shared list.
    open.erase(std::remove_if(open.begin(), open.end(),
                              [this](const QPointer<frmMDMulti>& p) { return !p || p.data() == this; }),
               open.end());
}

void frmMDMulti::createFurniture() {
    resize(ТвипыВПиксели(9630), ТвипыВПиксели(6270));
    // Everything is placed by the layout, in twips of the client area.
    Toolbar1 = new ToolBarEx(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    createToolbar();

    TS1 = new TabStrip(this);
    TS1->setObjectName(QStringLiteral("TS1"));
    // BeforeClick passes cancel by reference, so TS1_BeforeClick can veto the tab change.
    connect(TS1, &TabStrip::BeforeClick, this,
            [this](bool& cancel) { команда([&] { TS1_BeforeClick(cancel); }); });
    connect(TS1, &TabStrip::Click, this, [this] { команда([&] { TS1_Click(); }); });

    Frame1 = new QGroupBox(QStringLiteral("Текстовая часть"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    QFont bold = Frame1->font();
    bold.setBold(true);
    Frame1->setFont(bold);

    VS1 = new QScrollBar(Qt::Vertical, this);
    VS1->setObjectName(QStringLiteral("VS1"));
    VS1->setRange(0, 0);
    VS1->setSingleStep(1);
    connect(VS1, &QScrollBar::valueChanged, this, [this] { команда([&] { VS1_Change(); }); });
    VSFg = new QSpinBox(this);
    VSFg->setObjectName(QStringLiteral("VSFg"));
    VSFg->setRange(0, 32767);
    VSFg->setValue(16384);
    VSFg->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    VSFg->setFixedHeight(ТвипыВПиксели(375));
    VSFg->setToolTip(QStringLiteral("Высота таблицы (строк)"));
    connect(VSFg, &QSpinBox::valueChanged, this, [this] { команда([&] { VSFg_Change(); }); });

    Frm2 = new QGroupBox(QStringLiteral("Панель информации:"), this);
    Frm2->setObjectName(QStringLiteral("Frm2"));
    Frm2->resize(ТвипыВПиксели(8000), ТвипыВПиксели(1500));
    Text11 = new QPlainTextEdit(Frm2);
    Text11->setObjectName(QStringLiteral("Text11"));
    Text11->setReadOnly(true);
    Text11->setFrameShape(QFrame::NoFrame);
    Text11->setBackgroundRole(QPalette::Button);
    Text11->setGeometry(ТвипыВПиксели(50), ТвипыВПиксели(250), ТвипыВПиксели(7750), ТвипыВПиксели(1150));
    // The information panel stays hidden until the keyPod toggle asks for it.
    Frm2->hide();

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("Отмена"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    Комманда2 = new QPushButton(QStringLiteral("Помощь"), this);
    Комманда2->setObjectName(QStringLiteral("Комманда2"));
    for (QPushButton* b : {OKButton, CancelButton, Комманда2}) {
        // With autoDefault off, Enter in a field does not press one of these buttons. They stay
        // hidden unless Form_Load sees rejim ≠ 0.
        b->setAutoDefault(false);
        b->resize(ТвипыВПиксели(1215), ТвипыВПиксели(375));
        b->hide();
    }
    connect(OKButton, &QPushButton::clicked, this, [this] { команда([&] { СохранитьИЗакрыть(true); }); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { команда([&] { Закрыть(); }); });
    connect(Комманда2, &QPushButton::clicked, this, [] { команда([] { ОткрытьРуководство(); }); });

    SB1 = new StatusBarEx(this);
    SB1->setObjectName(QStringLiteral("SB1"));
    SB1->AddPanel(QString(), 1);

    // In-cell editors of the grids; the grid editing places and loads them.
    txtEdit = new QLineEdit(Frame1);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->hide();
    CmU2 = new QComboBox(Frame1);
    CmU2->setObjectName(QStringLiteral("CmU2"));
    CmU2->hide();
    // Slot 0 stays null; the three image combos sit at indices 1 to 3.
    ICm1.assign(4, nullptr);
    for (int i = 1; i <= 3; ++i) {
        ICm1[size_t(i)] = new ImageCombo(Frame1);
        ICm1[size_t(i)]->setObjectName(QStringLiteral("ICm1"));
        ICm1[size_t(i)]->hide();
    }

    ОПФ = new QMenu(QStringLiteral("ОПФ"), this);
    ОПФ->setObjectName(QStringLiteral("ОПФ"));
    разместитьМебель();
}

// The toolbar on top and the status bar at the bottom of the client area.
void frmMDMulti::разместитьМебель() {
    // A hidden toolbar or status bar takes no height, which is how rejim ≠ 0 frees their space.
    const int h = Toolbar1->isHidden() ? 0 : Toolbar1->sizeHint().height();
    Toolbar1->setGeometry(0, 0, width(), h);
    const int sb = SB1->isHidden() ? 0 : SB1->sizeHint().height();
    SB1->setGeometry(0, height() - sb, width(), sb);
}

bool frmMDMulti::свернуто() const {
    return windowState() & Qt::WindowMinimized;
}

void frmMDMulti::createToolbar() {
    struct Button {
        const char16_t* key;
        const char16_t* tip;
        ToolBarButton::Style style;
        QStyle::StandardPixmap icon;
    };
    // Entries with a null key are anonymous separators. keySepDecl has a key so that Form_Load can
    // show or hide it together with keyDeclarant.
    const Button buttons[] = {
        {u"New", u"Создать (Ctrl+N)", ToolBarButton::Default, QStyle::SP_FileIcon},
        {u"Save", u"Сохранить (Ctrl+S)", ToolBarButton::Default, QStyle::SP_DialogSaveButton},
        {u"SaveClose", u"Сохранить и закрыть", ToolBarButton::Default, QStyle::SP_DialogApplyButton},
        {u"Clear", u"Очистить все поля", ToolBarButton::DropDown, QStyle::SP_DialogResetButton},
        {nullptr, nullptr, ToolBarButton::Separator, QStyle::SP_CustomBase},
        {u"Copy", u"Копировать (Ctrl+C)", ToolBarButton::DropDown, QStyle::SP_FileDialogDetailedView},
        {u"Paste", u"Вставить (Ctrl+V)", ToolBarButton::DropDown, QStyle::SP_FileDialogContentsView},
        {u"Undo", u"Отменить (Ctrl+Z)", ToolBarButton::Default, QStyle::SP_ArrowBack},
        {nullptr, nullptr, ToolBarButton::Separator, QStyle::SP_CustomBase},
        {u"RAdd", u"Добавить раздел", ToolBarButton::Default, QStyle::SP_FileDialogNewFolder},
        {u"RDel", u"Удалить раздел", ToolBarButton::Default, QStyle::SP_TrashIcon},
        {u"RowAdd", u"Вставить строку", ToolBarButton::Default, QStyle::SP_ArrowDown},
        {u"RowDel", u"Удалить строку", ToolBarButton::Default, QStyle::SP_ArrowUp},
        {nullptr, nullptr, ToolBarButton::Separator, QStyle::SP_CustomBase},
        {u"Calculate", u"Рассчитать / заполнить (F9)", ToolBarButton::DropDown, QStyle::SP_BrowserReload},
        {u"keySim", u"Вставить символ", ToolBarButton::Default, QStyle::SP_FileDialogInfoView},
        {u"keyCopyXML", u"Копировать из...", ToolBarButton::Default, QStyle::SP_FileLinkIcon},
        {u"keyRed", u"Редактировать", ToolBarButton::Default, QStyle::SP_FileDialogStart},
        {u"keySepDecl", nullptr, ToolBarButton::Separator, QStyle::SP_CustomBase},
        {u"keyDeclarant", u"Вид заявителя", ToolBarButton::Default, QStyle::SP_DirHomeIcon},
        {nullptr, nullptr, ToolBarButton::Separator, QStyle::SP_CustomBase},
        {u"keyPod", u"Вкл/выкл. панель информации", ToolBarButton::Check, QStyle::SP_MessageBoxInformation},
        {u"Help", u"Руководство пользователя (F1)", ToolBarButton::Default, QStyle::SP_DialogHelpButton},
    };
    for (const Button& b : buttons) {
        const QString key = b.key ? QString::fromUtf16(b.key) : QString();
        if (b.style == ToolBarButton::Separator) {
            ToolBarButton* sep = Toolbar1->AddButton(key, ToolBarButton::Separator);
            Q_UNUSED(sep);
            continue;
        }
        Toolbar1->AddButton(key, b.style, QString::fromUtf16(b.tip), style()->standardIcon(b.icon));
    }
    auto menu = [&](const char* button,
                    std::initializer_list<std::pair<const char16_t*, const char16_t*>> items) {
        ToolBarButton* bt = Toolbar1->Buttons(QString::fromUtf8(button));
        for (const auto& [k, t] : items)
            bt->AddButtonMenu(QString::fromUtf16(k), QString::fromUtf16(t));
    };
    menu("Clear", {{u"keyClear", u"Очистить все поля"},
                   {u"keyClearPrint", u"Очистить поля для печатного документа"},
                   {u"keyClearXML", u"Очистить поля для электронного документа"}});
    menu("Copy", {{u"keyCopy", u"Копировать"}});
    menu("Paste", {{u"keyP", u"Вставить"}});
    menu("Calculate", {{u"Calculate", u"Рассчитать / заполнить"}});
    // These four buttons start hidden; Form_Load shows them according to the loaded definitions
    // and the kind.
    for (const char* hidden : {"keySepDecl", "keyDeclarant", "keyRed", "keyCopyXML"})
        Toolbar1->Buttons(QString::fromUtf8(hidden))->setVisible(false);
    // ButtonClick goes straight to Toolbar1_ButtonClick, which wraps its own work in команда.
    connect(Toolbar1, &ToolBarEx::ButtonClick, this,
            [this](const QString& key) { Toolbar1_ButtonClick(key); });
    connect(
        Toolbar1, &ToolBarEx::ButtonMenuClick, this,
        [this](const QString& button, const QString& item, int) { Toolbar1_ButtonMenuClick(button, item); });
}

// ---- life cycle ----

bool frmMDMulti::Form_Load() {
    ЗначениеВыбора.clear();
    // The window joins the open list before anything loads, so it is already the current editor
    // for the wheel while its fields fill.
    состояниеMDMulti().открытые.push_back(this);
    ВосстановитьПоложениеОкна(*this, QStringLiteral("MainM"));
    // In a non-zero rejim the window works as a dialog: no toolbar or status bar, with OK, Cancel
    // and Help shown instead.
    if (rejim != 0) {
        Toolbar1->hide();
        SB1->hide();
        for (QPushButton* b : {Комманда2, CancelButton, OKButton})
            b->show();
    }
    sTxtLineW = settings::get(QStringLiteral("User"), QStringLiteral("sTxtLineW"), QStringLiteral("0,25"));
    NoSaveM = false;
    ЗаголовокОкна();
    СостояниеMDMulti& state = состояниеMDMulti();
    // While this flag is set, отметитьИзменение ignores changes. It is cleared at the end of the
    // load, or before the early exit when no definitions load.
    state.ИдетЗагрузкаMDMulti = true;

    // The print fields of the parent: the main window's field or compound
    // columns, or those of the opening editor (found by its caption when the
    // opener did not say which it is).
    ЗапросОпределений q;
    q.rejim = rejim;
    q.sRVers = sRVers;
    q.параметрДиалога = ПараметрДиалога;
    q.версияДокумента = ВерсияДокумента;
    if (rejim == 0) {
        frmMDMulti* parent = РодительскийРедакторM;
        // The main window counts as parent only when no parent editor is known and its title,
        // stripped of the " *" mark, equals isOwner.
        const bool mainParent = !parent && главное && безЗвездочек(главное->windowTitle()) == isOwner;
        if (!parent && !mainParent)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* e = qobject_cast<frmMDMulti*>(w);
                    e && e != this && безЗвездочек(e->windowTitle()) == isOwner) {
                    parent = e;
                    break;
                }
        РодительскийРедакторM = parent;
        if (mainParent) {
            const НаборОписанияПолей& f = ОписаниеПолей;
            // With rowMain −1 the parent is a single field. Its row is the id modulo 1000, so
            // kMain 2005 (copy 3, row 5) gives row 5.
            if (rowMain == -1) {
                const int row = kMain % 1000;
                if (kMain >= 0 && row < f.ЧислоСтрок()) {
                    ПолеПечати p{f.Закладка[row], f.Наименование[row]};
                    // The ЗакКР field is passed with a height of "3".
                    if (p.имя == QStringLiteral("ЗакКР")) p.высота = QStringLiteral("3");
                    q.печать << p;
                }
            } else {
                // Otherwise the parent is a table field. The print fields are the columns of table
                // qMain whose editor code is "20".
                РодительскаяТаблицаM = qobject_cast<FlexGrid*>(главное->ЭлементУправления(kMain, 0));
                const QString table = поля::at(f.Закладка, qMain);
                const НаборОписанияГраф& g = ОписаниеГраф;
                // An empty table name gives first −1, and the loop then adds nothing.
                const int first = table.isEmpty() ? -1 : ::НомерНачальныйТаблицы(table, false);
                for (int c = std::max(first, 0); first >= 0 && c < g.ЧислоСтрок() && g.Таблица[c] == table;
                     ++c)
                    if (g.Редактор[c] == QStringLiteral("20"))
                        q.печать << ПолеПечати{g.Графа[c], g.Наименование[c]};
            }
        } else if (parent) {
            const ОпределенияПодзаписи& p = parent->опр;
            if (rowMain == -1) {
                const int row = kMain % 1000;
                if (kMain >= 0 && row < p.ЧислоСтрок()) {
                    ПолеПечати field{p.sIM[row], p.sCM[row]};
                    // A field taken from a parent editor carries no tooltip.
                    field.подсказка.clear();
                    q.печать << field;
                }
            } else {
                РодительскаяТаблицаM = qobject_cast<FlexGrid*>(parent->ЭлементУправления(kMain, 0));
                const QString table = ОпределенияПодзаписи::ячейка(p.sIM, qMain);
                const int first = table.isEmpty() ? -1 : p.НомерНачальныйТаблицы(table);
                for (int c = std::max(first, 0); first >= 0 && c < p.ЧислоГраф() && p.sRtM[c] == table; ++c)
                    if (p.ICmm[c] == QStringLiteral("20")) q.печать << ПолеПечати{p.sItM[c], p.sCtM[c]};
            }
        }
    }
    // The layout lines are passed only when the file reads successfully; otherwise the definitions
    // load without them.
    if (const textfile::Read read = textfile::read(ФайлРазмеровПодзаписи()); read.ok())
        q.строкиРазмеров = read.lines();

    std::optional<ОпределенияПодзаписи> loaded = ЗагрузитьОпределения(q);
    // When no definitions are found, the window unloads with result 0 and without a message, and
    // Form_Load returns false.
    if (!loaded) {
        // No such kind: the window goes without a word.
        state.ИдетЗагрузкаMDMulti = false;
        РезультатДиалога = 0;
        Form_Unload();
        return false;
    }
    опр = std::move(*loaded);
    Toolbar1->Buttons(QStringLiteral("keyRed"))->setVisible(опр.кнопкаРедактировать);
    Toolbar1->Buttons(QStringLiteral("keySepDecl"))->setVisible(опр.кнопкиЗаявителя);
    Toolbar1->Buttons(QStringLiteral("keyDeclarant"))->setVisible(опр.кнопкиЗаявителя);
    ЗагрузитьНастройкиТаблиц();

    const QString key = опр.КлючиРазделовM.value(0);
    // The declarant menu has 2 items, or 4 for the newer declarant. Actions are created only when
    // missing, so a reload reuses them with fresh texts and only the first kind ticked.
    if (rejim == 0 && key == QStringLiteral("Declarant")) {
        QStringList kinds = {QStringLiteral("Физическое лицо"), QStringLiteral("Организация")};
        if (опр.НовыйЗаявительM)
            kinds << QStringLiteral("Орган власти") << QStringLiteral("Иностранная организация");
        for (int i = 0; i < kinds.size(); ++i) {
            if (size_t(i) >= ОПФ1.size()) {
                QAction* a = ОПФ->addAction(kinds[i]);
                a->setCheckable(true);
                connect(a, &QAction::triggered, this, [this, a, i] {
                    // The choice marks the items itself.
                    a->setChecked(!a->isChecked());
                    команда([&] { ВыбратьВидЗаявителя(i); });
                });
                ОПФ1.push_back(a);
            }
            ОПФ1[size_t(i)]->setText(kinds[i]);
            ОПФ1[size_t(i)]->setChecked(i == 0);
        }
        Toolbar1->Buttons(QStringLiteral("keyDeclarant"))->setImage(ЗначокВидаЗаявителя(0));
        // The Calculate button is hidden for the older declarant.
        if (!опр.НовыйЗаявительM) Toolbar1->Buttons(QStringLiteral("Calculate"))->setVisible(false);
    }
    const bool copyFrom = key == QStringLiteral("Clients") || key == QStringLiteral("PositionInObject") ||
                          key == QStringLiteral("StatementGKN") ||
                          key == QStringLiteral("Requests_GZK_Realty");
    // Copying from another entry is offered only in rejim 0 and only for these four section keys.
    Toolbar1->Buttons(QStringLiteral("keyCopyXML"))->setVisible(rejim == 0 && copyFrom);

    Открыть();
    // With setFocusOnLogin and at least two tabs, the second tab is selected; otherwise TS1_Click
    // runs directly for the current tab.
    if (setFocusOnLogin && TS1->Count() >= 2)
        TS1->setSelectedItem(2);
    else
        TS1_Click();
    state.ИдетЗагрузкаMDMulti = false;
    ОкноЗагруженоM = true;
    // The application-wide filter is installed only after a successful load. Form_Unload removes
    // it, and eventFilter ignores widgets of other windows.
    qApp->installEventFilter(this);
    return true;
}

bool frmMDMulti::Form_QueryUnload() {
    // A non-zero rejim never asks to save: pending changes are dropped.
    if (rejim != 0 && NoSaveM) NoSaveM = false;
    // Only Cancel in the save question keeps the window open.
    if (NoSaveM) return СохранитьСпросить() != dlg::Answer::Cancel;
    // Result −1 marks a close with no pending changes.
    РезультатДиалога = -1;
    return true;
}

void frmMDMulti::Form_Unload() {
    // Repeated calls are harmless; only the first unloads.
    if (выгружено_) return;
    выгружено_ = true;
    // The window position is saved only for a window that finished loading.
    if (ОкноЗагруженоM) СохранитьПоложениеОкна(*this, QStringLiteral("MainM"), true);
    qApp->removeEventFilter(this);
    auto& open = состояниеMDMulti().открытые;
    open.erase(std::remove_if(open.begin(), open.end(),
                              [this](const QPointer<frmMDMulti>& p) { return !p || p.data() == this; }),
               open.end());
    РодительскийРедакторM = nullptr;
}

void frmMDMulti::Закрыть() {
    if (выгружено_ || закрывается_) return;
    закрывается_ = true;
    const bool ok = Form_QueryUnload();
    закрывается_ = false;
    if (!ok) return;
    Form_Unload();
    // done(Rejected) runs whether or not the save question led to a save.
    QDialog::done(QDialog::Rejected);
}

void frmMDMulti::closeEvent(QCloseEvent* e) {
    if (выгружено_) {
        e->accept();
        return;
    }
    // The system close is refused here, and Закрыть decides; when it unloads, done closes the
    // window.
    e->ignore();
    Закрыть();
}

void frmMDMulti::reject() {
    Закрыть();
}

void frmMDMulti::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    разместитьМебель();
    команда([&] { Form_Resize(); });
}

bool frmMDMulti::eventFilter(QObject* watched, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(watched);
    // Events of widgets outside this window, or after unload, get the default handling.
    if (!w || w->window() != this || выгружено_) return QDialog::eventFilter(watched, e);
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // As an event travels up through parent widgets, the application filter can see it again;
        // only its first sight is handled. A repeated key event passes on, while a repeated wheel
        // event is swallowed.
        if (!ОдинРазНаСобытие::первый(k)) return false;
        bool consumed = false;
        команда([&] { consumed = Form_KeyDown(vbKeyCode(k), vbShiftState(k->modifiers())); });
        return consumed;
    }
    if (e->type() == QEvent::Wheel) {
        auto* we = static_cast<QWheelEvent*>(e);
        if (!ОдинРазНаСобытие::первый(we)) return true;
        return колесо(we->angleDelta().y(), we->modifiers(), we->buttons());
    }
    return QDialog::eventFilter(watched, e);
}

bool frmMDMulti::колесо(int angleDelta, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    // Only the editor the wheel serves takes it; any other passes it on.
    if (состояниеMDMulti().ТекущаяФормаMDMulti() != this) return false;
    ОбновитьНаправлениеКолеса(angleDelta, modifiers, buttons);
    QWidget* active = поля::активныйЭлемент(this);
    switch (wheelTargetFor(active ? active->objectName() : QString())) {
    case WheelTarget::Nothing:
        return false;
    case WheelTarget::GridRow: {
        auto* grid = qobject_cast<FlexGrid*>(active);
        // When the focused widget is not a grid, the editor's current grid FG[FGIndexM] is used.
        if (!grid) grid = FG.at(FGIndexM);
        if (!grid) return false;
        const int row = rowAfterWheelStep(grid->Row(), grid->Rows(), wheelTowardsUser());
        // The row is set only when the step moves it, for example not at the first or last row.
        if (row != grid->Row()) grid->setRow(row);
        return true;
    }
    case WheelTarget::Page: {
        // A page step moves the vertical scroll bar by one in the wheel's direction.
        VS1->setValue(VS1->value() + (wheelTowardsUser() ? 1 : -1));
        return true;
    }
    }
    return false;
}

void frmMDMulti::ЗаголовокОкна() {
    // The " *" suffix marks unsaved changes; безЗвездочек removes it when titles are compared.
    setWindowTitle(formname + (NoSaveM ? QStringLiteral(" *") : QString()));
}

void frmMDMulti::Статус(const QString& text) {
    SB1->setPanelText(1, text);
}

void frmMDMulti::отметитьИзменение() {
    // Changes made during a load or after unload are ignored, and the title is updated only on the
    // first change.
    if (состояниеMDMulti().ИдетЗагрузкаMDMulti || выгружено_) return;
    if (!NoSaveM) {
        NoSaveM = true;
        ЗаголовокОкна();
    }
}

// ---- commands ----

void frmMDMulti::Toolbar1_ButtonClick(const QString& key) {
    команда([&] {
        if (key == QLatin1String("New")) {
            // The flag is held for the whole of СоздатьФайл and cleared by the destructor, even
            // when СоздатьФайл throws, so creating a file does not mark the window as changed.
            struct Loading {
                Loading() { состояниеMDMulti().ИдетЗагрузкаMDMulti = true; }
                ~Loading() { состояниеMDMulti().ИдетЗагрузкаMDMulti = false; }
            } loading;
            СоздатьФайл();
        } else if (key == QLatin1String("Save")) {
            СохранитьИЗакрыть(false);
        } else if (key == QLatin1String("SaveClose")) {
            СохранитьИЗакрыть(true);
        } else if (key == QLatin1String("Clear")) {
            ОчиститьПоля(-1);
        } else if (key == QLatin1String("Copy")) {
            КопироватьВБуфер();
        } else if (key == QLatin1String("Paste")) {
            Вставить(true);
        } else if (key == QLatin1String("Undo")) {
            ОтменитьВвод();
        } else if (key == QLatin1String("RAdd")) {
            ДобавитьРаздел(QString(), false);
        } else if (key == QLatin1String("RDel")) {
            УдалитьРаздел();
        } else if (key == QLatin1String("RowAdd")) {
            ВставитьСтроку();
        } else if (key == QLatin1String("RowDel")) {
            УдалитьСтроку(false);
        } else if (key == QLatin1String("Calculate")) {
            Расчет();
        } else if (key == QLatin1String("keySim")) {
            ВставкаСимвола();
        } else if (key == QLatin1String("keyCopyXML")) {
            CopyFrom(true);
        } else if (key == QLatin1String("keyRed")) {
            НомерПоляXML = -1;
            НомерПоляТекста = -1;
            QWidget* focused = поля::активныйЭлемент(this);
            // With a cell editor focused, the button ends the cell edit instead of opening a field
            // editor.
            if (поля::редакторЯчейки(focused)) {
                Редактирование(false);
                УбратьКомбо();
                return;
            }
            const int i = ЭлементНомер(focused);
            if (i < 0) return;
            const int r = i % 1000;
            const auto type = [&](int row) { return ОпределенияПодзаписи::ячейка(опр.sEM, row); };
            const auto mode = [&](int row) { return ОпределенияПодзаписи::ячейка(опр.redM, row); };
            // When the field's row is of type "Исправить" and the next row has redM "1", the
            // field's own button runs. For example, id 7 with type(7) "Исправить" and mode(8) "1"
            // gives КнопкаПоля(7).
            if (r < опр.ЧислоСтрок() - 1 && type(r) == QStringLiteral("Исправить") &&
                mode(r + 1) == QStringLiteral("1")) {
                КнопкаПоля(i);
            } else if (i - 1 >= 0 && type((i - 1) % 1000) == QStringLiteral("Исправить") &&
                       mode(r) == QStringLiteral("1")) {
                if (QWidget* button = ЭлементУправления(i - 1, 3)) button->setFocus();
                КнопкаПоля(i - 1);
            } else {
                Редактирование(false);
                УбратьКомбо();
            }
        } else if (key == QLatin1String("keyDeclarant")) {
            ToolBarButton* b = Toolbar1->Buttons(QStringLiteral("keyDeclarant"));
            // The toolbar height in pixels times 15 gives twips, so the menu opens 50 twips above
            // the toolbar's bottom edge under the button.
            const QPoint at(ТвипыВПиксели(b->Left()), ТвипыВПиксели(Toolbar1->height() * 15 - 50));
            ОПФ->popup(Toolbar1->mapToGlobal(at));
        } else if (key == QLatin1String("keyPod")) {
            Form_Resize();
        } else if (key == QLatin1String("Help")) {
            ОткрытьРуководство();
        }
    });
}

void frmMDMulti::Toolbar1_ButtonMenuClick(const QString&, const QString& item) {
    команда([&] {
        if (item == QLatin1String("keyClear"))
            ОчиститьПоля(-1);
        else if (item == QLatin1String("keyClearPrint"))
            ОчиститьПоля(0);
        else if (item == QLatin1String("keyClearXML"))
            ОчиститьПоля(1);
        else if (item == QLatin1String("Calculate"))
            Расчет();
        else if (item == QLatin1String("keyCopy"))
            КопироватьВБуфер();
        else if (item == QLatin1String("keyP"))
            Вставить(true);
    });
}

bool frmMDMulti::Form_KeyDown(int keyCode, int shift) {
    // These key codes follow the classic virtual-key numbering that vbKeyCode returns, and the
    // shift bits follow vbShiftState.
    constexpr int kBack = 8, kEsc = 27, kInsert = 45, kDelete = 46, kC = 67, kS = 83, kV = 86, kF1 = 112,
                  kF9 = 120, kF12 = 123;
    constexpr int kShift = 1, kCtrl = 2;
    QWidget* focused = поля::активныйЭлемент(this);
    const QString name = focused ? focused->objectName() : QString();
    const bool gridOrEditor = name.startsWith(QLatin1String("FG")) || поля::редакторЯчейки(focused);

    // A certificate field: a text box of the settings row МПСертификат.
    auto certificate = [&] {
        // Only text boxes named "Text" plus a number are considered, and only those of the
        // settings row МПСертификат.
        if (name.size() <= 4 || !name.startsWith(QLatin1String("Text"))) return;
        const int id = ЭлементНомер(focused);
        if (id < 0 || ОпределенияПодзаписи::ячейка(опр.sIM, id % 1000) != QStringLiteral("МПСертификат"))
            return;
        auto* box = qobject_cast<QLineEdit*>(focused);
        if (!box || box->text().isEmpty()) return;
        // A non-empty certificate is cleared only after the user confirms, and the window is then
        // marked changed.
        if (dlg::message(QStringLiteral("Удалить сертификат?"), dlg::Buttons::YesNo, dlg::Icon::Question) ==
            dlg::Answer::Yes) {
            box->clear();
            отметитьИзменение();
        }
    };

    if (shift == 0) {
        switch (keyCode) {
        case kEsc:
            // The first Esc cancels the edit of a cell, the next one is the window's.
            if (ОтменитьПравкуЯчейки()) return true;
            Закрыть();
            return false;
        case kF9:
            if (rejim != 0) return false;
            Расчет();
            return true;
        case kF1:
            ОткрытьРуководство();
            return true;
        case kBack:
            // Backspace and Delete outside the grids still reach the focused control after the
            // certificate question.
            certificate();
            return false;
        case kDelete:
            // In a grid or cell editor, Delete is consumed only when УдалитьСтроку reports that it
            // handled the key.
            if (gridOrEditor) return УдалитьСтроку(true);
            certificate();
            return false;
        case kInsert:
            if (!gridOrEditor) return false;
            ВставитьСтроку();
            return true;
        default:
            return false;
        }
    }
    if (shift == kCtrl) {
        switch (keyCode) {
        case kC:
        case kInsert:
            КопироватьВБуфер();
            return true;
        case kV:
            // The focused cell editor still pastes a single value itself.
            Вставить(false);
            // Returning false for a focused cell editor lets the editor's own paste run as well.
            return !поля::редакторЯчейки(focused);
        case kS:
            СохранитьИЗакрыть(false);
            return true;
        default:
            return false;
        }
    }
    if (shift == kShift) {
        // Shift+Insert pastes and Shift+F12 saves; other Shift keys pass on.
        if (keyCode == kInsert) {
            Вставить(true);
            return true;
        }
        if (keyCode == kF12) {
            СохранитьИЗакрыть(false);
            return true;
        }
    }
    return false;
}

// ---- field values ----

QString frmMDMulti::ЗначениеПоля(int id) const {
    const ЭлементПоля e = Элемент(id, 0);
    // A computed field answers with its stored text and not with a control's value.
    return e.computed ? e.text : значениеЭлемента(e.control);
}

void frmMDMulti::УстановитьЗначениеПоля(int id, const QString& value) {
    // A field without a control ignores the value.
    if (QWidget* w = ЭлементУправления(id, 0)) задатьЗначение(w, value);
}

bool frmMDMulti::ОтменитьПравкуЯчейки() {
    QWidget* focused = поля::активныйЭлемент(this);
    // Only a visible cell editor counts; otherwise Esc is left to close the window.
    if (!поля::редакторЯчейки(focused) || focused->isHidden()) return false;
    FlexGrid* grid = FG.at(FGIndexM);
    if (!grid) return false;
    // Row 0 holds captions and is never restored. When the cell held no changes before the edit
    // began, undoing it also clears the changed mark.
    if (grid->Row() > 0 && grid->Text() != ИсходныйТекстЯчейкиM) {
        grid->setText(ИсходныйТекстЯчейкиM);
        if (!ИзмененоДоЯчейкиM && NoSaveM) {
            NoSaveM = false;
            ЗаголовокОкна();
        }
    }
    if (grid->isVisible()) grid->setFocus();
    // The grid takes the focus back before the combo is removed, so the focus does not fall to
    // another field.
    УбратьКомбо();
    return true;
}

void frmMDMulti::ОтменитьВвод() {
    ОтменитьВводЭлемента(focusWidget(), поля::активныйЭлемент(this));
}

void frmMDMulti::подключитьИзменения(QWidget* w) {
    подключитьПоле(w);
}

QString frmMDMulti::текстПоля(int id) const {
    // A field without a control reads as "", since qobject_cast of a null pointer matches no type.
    return значениеЭлемента(ЭлементУправления(id, 0));
}

void frmMDMulti::задатьТекстПоля(int id, const QString& text) {
    // A field without a control ignores the text, since задатьЗначение matches no type for a null
    // pointer.
    задатьЗначение(ЭлементУправления(id, 0), text);
}
