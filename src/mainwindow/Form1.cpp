/*
 * The program's main window. The constructor builds the status bar, the page furniture, the
 * toolbar and the floating cell editors, records the window as the single instance and fills the
 * shared grid services with callbacks into it, which the destructor withdraws. Fields are
 * addressed by id, (copy - 1) * 1000 + definition row: Элемент maps an id to its control by the
 * row's type, and ЗначениеПоля and УстановитьЗначениеПоля turn each kind of control into stored
 * text and back. An application-wide event filter previews keys and wheel turns for every widget
 * of this window.
 */
#include "mainwindow/Form1.h"

#include "core/Globals.h"
#include "core/GridHelpers.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "mainwindow/DeferredSections.h"
#include "mainwindow/FieldsInternal.h"
#include "platform/DatePicker.h"
#include "platform/EventOnce.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/StatusBarEx.h"
#include "platform/TabStrip.h"
#include "platform/ToolBarEx.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QWheelEvent>

namespace {
// Set by each constructor and cleared only by the destructor of the window it still names.
Form1* g_instance = nullptr;

// Multi-line values are kept with CR LF, as documents store them; the text
// widget itself works with LF.
QString toStored(QString s) {
    // Collapsing CR LF first keeps existing pairs from becoming CR CR LF: "a\r\nb\nc" becomes
    // "a\r\nb\r\nc".
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\n', QStringLiteral("\r\n"));
    return s;
}
QString toWidget(QString s) {
    // Only pairs are collapsed; a lone CR stays in the widget text.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

} // namespace

Form1* Form1::instance() {
    return g_instance;
}

Form1::Form1(QWidget* parent) : QMainWindow(parent) {
    g_instance = this;
    отложенные_ = std::make_unique<ОтложенныеРазделы>(*this);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ЗаголовокПрограммы);
    resize(1000, 700);
    SB1 = new StatusBarEx(this);
    setStatusBar(SB1);
    SB1->AddPanel(QStringLiteral("Готово."), 1, 200);
    SB1->AddPanel(QString(), 0, 120);
    createFurniture();
    createToolbar();
    подключитьРедакторыЯчеек();
    // Filtering at the application level lets eventFilter see keys and wheel turns before any
    // child widget of this window handles them.
    qApp->installEventFilter(this);

    GridServices& gs = gridServices();
    // These services call back into this window; the destructor resets them so that no callback
    // outlives it.
    gs.fieldId = [this](const FlexGrid& g) { return ЭлементНомер(&g); };
    gs.moveTo = [this](FlexGrid& g, int row, int col) { Cells(&g, row, col); };
    gs.hideCellEditors = [this] { УбратьКомбо(); };
    gs.showStatus = [this](const QString& text) { Статус(text); };
    gs.allGrids = [this] {
        QList<FlexGrid*> grids;
        // Grids still to be built are numbered when they are built.
        FG.forEachBuilt([&](int, FlexGrid* g) { grids << g; });
        return grids;
    };
}

Form1::~Form1() {
    qApp->removeEventFilter(this);
    // Only the current instance clears the globals, so destroying an older window leaves a newer
    // window's services in place.
    if (g_instance == this) {
        g_instance = nullptr;
        gridServices() = GridServices{};
    }
}

void Form1::createFurniture() {
    Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("Client"));
    setCentralWidget(Client);

    TS1 = new TabStrip(Client);
    TS1->setObjectName(QStringLiteral("TS1"));
    connect(TS1, &TabStrip::BeforeClick, this, [this](bool& cancel) { TS1_BeforeClick(cancel); });
    connect(TS1, &TabStrip::Click, this, [this] { TS1_Click(); });

    Frame1 = new QGroupBox(QStringLiteral("Текстовая часть"), Client);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFlat(false);

    VS1 = new QScrollBar(Qt::Vertical, Client);
    VS1->setObjectName(QStringLiteral("VS1"));
    VS1->setMinimum(0);
    VS1->setMaximum(0);
    VS1->setSingleStep(1);
    connect(VS1, &QScrollBar::valueChanged, this, [this] { VS1_Change(); });

    VSFg = new QSpinBox(Client);
    VSFg->setObjectName(QStringLiteral("VSFg"));
    VSFg->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    VSFg->setFixedHeight(ТвипыВПиксели(375));
    VSFg->setToolTip(QStringLiteral("Высота поля (строк)"));

    Frm2 = new QGroupBox(QStringLiteral("Панель информации:"), Client);
    Frm2->setObjectName(QStringLiteral("Frm2"));
    Frm2->resize(ТвипыВПиксели(8000), ТвипыВПиксели(1500));
    Text11 = new QPlainTextEdit(Frm2);
    Text11->setObjectName(QStringLiteral("Text11"));
    Text11->setReadOnly(true);
    Text11->setFrameShape(QFrame::NoFrame);
    Text11->setGeometry(ТвипыВПиксели(50), ТвипыВПиксели(250), ТвипыВПиксели(7750), ТвипыВПиксели(1150));
    Text11->setStyleSheet(QStringLiteral("background: palette(button);"));
    Frm2->hide();

    frmPortal = new QGroupBox(QStringLiteral("Обмен информацией с Росреестром:"), Client);
    frmPortal->setObjectName(QStringLiteral("frmPortal"));
    frmPortal->resize(ТвипыВПиксели(8000), ТвипыВПиксели(1150));
    auto label = [this](const QString& text, const char* name) {
        auto* l = new QLabel(text, frmPortal);
        l->setObjectName(QString::fromUtf8(name));
        l->adjustSize();
        return l;
    };
    auto button = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, frmPortal);
        b->setObjectName(QString::fromUtf8(name));
        b->resize(std::max(ТвипыВПиксели(1150), b->sizeHint().width()), ТвипыВПиксели(330));
        return b;
    };
    stLbl = label(QStringLiteral("Актуальный статус последней отправки:"), "stLbl");
    status = label(QString(), "status");
    lblUpd = label(QStringLiteral("Отправлено архивов/обновлено архивов:"), "lblUpd");
    lblSendUpd = label(QString(), "lblSendUpd");
    btnSend = button(QStringLiteral("Отправить"), "btnSend");
    btnRefresh = button(QStringLiteral("Обновить все"), "btnRefresh");
    btnInfo = button(QStringLiteral("Подробнее..."), "btnInfo");
    btnHelp = button(QStringLiteral("Помощь"), "btnHelp");
    btnMinPan = button(QStringLiteral("Скрыть"), "btnMinPan");
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Click(); });
    connect(btnMinPan, &QPushButton::clicked, this, [this] { btnMinPan_Click(); });
    connect(btnSend, &QPushButton::clicked, this, [this] { btnSend_Click(); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { btnRefresh_Click(); });
    connect(btnInfo, &QPushButton::clicked, this, [this] { btnInfo_Click(); });
    frmPortal->hide();

    Версия = new QMenu(QStringLiteral("Версия"), this);
    Версия->setObjectName(QStringLiteral("Версия"));
    Техплан = new QMenu(QStringLiteral("Техплан"), this);
    Техплан->setObjectName(QStringLiteral("Техплан"));

    // In-cell editors of the grids float over the page.
    ICm1.assign(4, nullptr);
    // Slot 0 stays null. Editors 1 to 3 share the object name "ICm1" and differ by their "Index"
    // property, which ЭлементНомер and the focus helpers read, and each uses the image list of its
    // own index.
    for (int i = 1; i <= 3; ++i) {
        ICm1[i] = new ImageCombo(Frame1);
        ICm1[i]->setObjectName(QStringLiteral("ICm1"));
        ICm1[i]->setProperty("Index", i);
        ICm1[i]->setImageList(&ImageToch(i));
        ICm1[i]->hide();
    }
    CmU2 = new QComboBox(Frame1);
    CmU2->setObjectName(QStringLiteral("CmU2"));
    CmU2->hide();
    txtEdit = new QLineEdit(Frame1);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->hide();
    auto* cmt0 = new QComboBox(Frame1);
    // The object name "CmT" with index 0 is what редакторЯчейки and ЭлементНомер recognise.
    cmt0->setObjectName(QStringLiteral("CmT"));
    cmt0->setProperty("Index", 0);
    cmt0->hide();
    CmT.assign(1, cmt0);
}

void Form1::РазместитьВТвипах(QWidget* w, double left, double top, double width, double height) {
    if (!w) return;
    // A negative size returns before anything moves, so the control keeps its old position as
    // well.
    if (width < 0 || height < 0) return; // a size the control refuses is skipped
    w->setGeometry(ТвипыВПиксели(left), ТвипыВПиксели(top), ТвипыВПиксели(width), ТвипыВПиксели(height));
}

// ---- field access ----

ЭлементПоля Form1::Элемент(int i, int n) const {
    ЭлементПоля r;
    // Negative ids and rows beyond the definitions give an empty element; the row is the id modulo
    // 1000, while the control lookups below keep the copy part.
    if (i < 0) return r;
    const int row = i % 1000;
    if (row >= ОписаниеПолей.ЧислоСтрок()) return r;
    if (n == 0) {
        const QString& t = ОписаниеПолей.ТипПоля[row];
        if (поля::текстовыйТип(t)) {
            // Single-height text fields and every ТекстН field use the one-line family, and other
            // text types use the multi-line one; the family is indexed by the full id, so each
            // copy has its own control.
            if (ОписаниеПолей.Высота[row] == QStringLiteral("1") || t == QStringLiteral("ТекстН"))
                r.control = Text.at(i);
            else
                r.control = TextM.at(i);
        } else if (t == QStringLiteral("Надпись")) {
            r.control = Label.at(i);
        } else if (t == QStringLiteral("Разделитель")) {
            r.control = Line.at(i);
        } else if (t == QStringLiteral("Таблица")) {
            r.control = FG.at(i);
        } else if (t == QStringLiteral("Комбо")) {
            r.control = Cm.at(i);
        } else if (t == QStringLiteral("Дата") || t == QStringLiteral("Время")) {
            r.control = DT.at(i);
        } else if (t == QStringLiteral("ГалочкаДа") || t == QStringLiteral("ГалочкаНет")) {
            r.control = Ch.at(i);
        } else if (t == QStringLiteral("Расчет")) {
            // A computed field has no control; its value lives in ВычисляемыеЗначения under the
            // full id and is empty until set.
            r.computed = true;
            r.text = ВычисляемыеЗначения.value(i);
        }
        return r;
    }
    // For parts other than 0, 1 gives the Label family, 2 LabelH and 3 Cmd; any other number gives
    // an empty element.
    if (n == 1)
        r.control = Label.at(i);
    else if (n == 2)
        r.control = LabelH.at(i);
    else if (n == 3)
        r.control = Cmd.at(i);
    return r;
}

int Form1::ЭлементНомер(const QObject* control) const {
    if (!control) return -1;
    const QVariant index = control->property("Index");
    // The control must carry an integer "Index"; the family is then found by its object name and
    // that index, so a control without one gives -1.
    if (!index.isValid()) return -1;
    bool ok = false;
    const int k = index.toInt(&ok);
    if (!ok) return -1;
    return НомерЧленаСемейства(control->objectName(), k);
}

QString Form1::ЗначениеПоля(int id) const {
    // Settings read at every layout need not build their page.
    if (const std::optional<QString> first = отложенные_->начальноеЗначение(id)) return *first;
    const ЭлементПоля e = Элемент(id, 0);
    if (e.computed) return e.text;
    QWidget* w = e.control;
    if (!w) return QString();
    if (auto* le = qobject_cast<QLineEdit*>(w)) return le->text();
    // Multi-line text is returned with CR LF line ends.
    if (auto* te = qobject_cast<QPlainTextEdit*>(w)) return toStored(te->toPlainText());
    if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentText();
    if (auto* ch = qobject_cast<QCheckBox*>(w))
        return ch->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* dt = qobject_cast<DatePicker*>(w)) {
        // An empty picker reads as ""; otherwise a time field gives HH:mm:ss and any other field
        // gives the date as dd.MM.yyyy.
        if (dt->IsEmpty()) return QString();
        const QString t = ОписаниеПолей.ТипПоля[id % 1000];
        return t == QStringLiteral("Время") ? dt->Value().time().toString(QStringLiteral("HH:mm:ss"))
                                            : dt->Value().date().toString(QStringLiteral("dd.MM.yyyy"));
    }
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    return QString();
}

bool Form1::УстановитьЗначениеПоля(int id, const QString& value) {
    const ЭлементПоля e = Элемент(id, 0);
    if (e.computed) {
        // Any text is accepted for a computed field, without checks.
        ВычисляемыеЗначения.insert(id, value);
        return true;
    }
    QWidget* w = e.control;
    if (!w) return false;
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        le->setText(value);
        return true;
    }
    if (auto* te = qobject_cast<QPlainTextEdit*>(w)) {
        te->setPlainText(toWidget(value));
        return true;
    }
    if (auto* cb = qobject_cast<QComboBox*>(w)) {
        cb->setCurrentText(value);
        return true;
    }
    if (auto* ch = qobject_cast<QCheckBox*>(w)) {
        // Check boxes store 1 / 0 (and -1 for true in older files).
        const QString v = value.trimmed();
        // Other texts leave the box as it was and report false; "-1" checks it just as "1" does.
        if (v != QStringLiteral("1") && v != QStringLiteral("0") && v != QStringLiteral("-1")) return false;
        ch->setChecked(v != QStringLiteral("0"));
        return true;
    }
    if (auto* dt = qobject_cast<DatePicker*>(w)) {
        if (value.trimmed().isEmpty()) {
            dt->setEmpty();
            return true;
        }
        const QString t = ОписаниеПолей.ТипПоля[id % 1000];
        if (t == QStringLiteral("Время")) {
            // Seconds are optional, so "9:05:30" and "9:05" both parse; the date part is today,
            // since only the time is read back.
            QTime time = QTime::fromString(value.trimmed(), QStringLiteral("H:mm:ss"));
            if (!time.isValid()) time = QTime::fromString(value.trimmed(), QStringLiteral("H:mm"));
            if (!time.isValid()) return false;
            dt->setValue(QDateTime(QDate::currentDate(), time));
            return true;
        }
        // Dates are read as d.M.yyyy first, then in yyyy-MM-dd form; anything else leaves the
        // picker unchanged and gives false.
        QDate d = QDate::fromString(value.trimmed(), QStringLiteral("d.M.yyyy"));
        if (!d.isValid()) d = QDate::fromString(value.trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid()) return false;
        dt->setValue(d);
        return true;
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(value);
        return true;
    }
    // Any other kind of control is not written and reports false.
    return false;
}

void Form1::Статус(const QString& text) {
    if (SB1) SB1->setPanelText(1, text);
}

// ---- Qt events to the window's handlers ----

void Form1::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // Runs after Qt has resized the window, so the handler lays out against the new size.
    Form_Resize();
}

void Form1::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Only gaining activation calls the handler; losing it also arrives as ActivationChange.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void Form1::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Offscreen and under some window managers no activation arrives for the
    // first show; the first activation's work must still run once.
    if (!activatedOnce_) {
        activatedOnce_ = true;
        // Queued so that it runs after the show has finished; activatedOnce_ limits this to the
        // first show, and a later real activation still calls Form_Activate.
        QMetaObject::invokeMethod(
            this, [this] { Form_Activate(); }, Qt::QueuedConnection);
    }
}

void Form1::closeEvent(QCloseEvent* e) {
    // Form_Unload runs only once the query has agreed to close; a refusal ignores the event and
    // the window stays open.
    if (!Form_QueryUnload()) {
        e->ignore();
        return;
    }
    Form_Unload();
    e->accept();
}

bool Form1::eventFilter(QObject* watched, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(watched);
    // Events of widgets in other top-level windows pass on untouched.
    if (!w || w->window() != this) return QMainWindow::eventFilter(watched, e);
    if (e->type() == QEvent::KeyPress) {
        // The window previews a key only once.
        auto* k = static_cast<QKeyEvent*>(e);
        // Repeat sightings of the same key event as it propagates return false and are delivered
        // normally.
        if (!ОдинРазНаСобытие::первый(k)) return false;
        // A key that Form_KeyDown handles is consumed, and no widget sees it.
        if (Form_KeyDown(vbKeyCode(k), vbShiftState(k->modifiers()))) return true;
    } else if (e->type() == QEvent::Wheel) {
        auto* we = static_cast<QWheelEvent*>(e);
        // Unlike a key, a wheel event seen again is swallowed, and one that КолесоГлавного handles
        // is consumed too, so neither reaches a further widget.
        if (!ОдинРазНаСобытие::первый(we)) return true;
        if (КолесоГлавного(we->angleDelta().y(), we->modifiers(), we->buttons())) return true;
    }
    return QMainWindow::eventFilter(watched, e);
}
