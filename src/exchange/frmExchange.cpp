/*
 * Shows the exchange log as a window: a tree of plans under the "file" and "send" roots, a tree of
 * the chosen plan's packages and received documents, and read-only detail fields laid out in twips
 * through разметка_. Form_Load fills the plan tree from ЖурналОбмена. A plan click runs
 * ПоказатьПакеты, which selects a package and, through ВыбратьПакет and ПоказатьСведения, fills
 * the details, dropping a package's new mark and saving the log. Callers steer the window by
 * setting find, findZip or msWQ, which Form_Activate consumes. The main window is reached only
 * through the hooks of главноеОкноОбмена.
 */
#include "exchange/frmExchange.h"

#include "core/Files.h"
#include "core/Placement.h"
#include "core/Unavailable.h"
#include "exchange/ExchangeLog.h"
#include "exchange/LogFile.h"
#include "exchange/LogRepair.h"
#include "exchange/ReceivedDocuments.h"
#include "exchange/SaveReceived.h"
#include "exchange/SendSettings.h"
#include "mainwindow/Copies.h"
#include "mainwindow/Form1.h"
#include "mainwindow/ToolbarIcons.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/Settings.h"
#include "platform/StatusBarEx.h"
#include "platform/ToolBarEx.h"
#include "platform/TreeViewEx.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

namespace {

// Keys of the roots of the plan tree. Only file and send are added by добавитьКорни, while корень
// also treats plan as a root.
const QString kFile = QStringLiteral("file");
const QString kSend = QStringLiteral("send");
const QString kPlanRoot = QStringLiteral("plan");

// A handler is the boundary where an unexpected failure is reported and the window goes on.
template <class F> void команда(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        dlg::unexpected(0, QString::fromUtf8(e.what()));
    }
}

bool корень(const QString& key) {
    return key == kFile || key == kSend || key == kPlanRoot;
}

// ---- the pictures of the trees ----

QIcon нарисовать(const std::function<void(QPainter&)>& draw) {
    // Drawing happens on a 20-unit grid scaled by 1.6 onto a 32-pixel image. Its device pixel
    // ratio of 2 makes it a 16-point icon, so the point (10, 10) lands at pixel (16, 16), the
    // centre.
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(32.0 / 20, 32.0 / 20);
    draw(p);
    p.end();
    image.setDevicePixelRatio(2);
    return QIcon(QPixmap::fromImage(image));
}

QIcon папка(bool open) {
    return нарисовать([open](QPainter& p) {
        p.setPen(QPen(QColor(150, 110, 20), 1.1));
        p.setBrush(QColor(240, 200, 90));
        QPainterPath back;
        back.moveTo(1.5, 16.5);
        back.lineTo(1.5, 4.5);
        back.lineTo(7, 4.5);
        back.lineTo(8.5, 6.5);
        back.lineTo(17.5, 6.5);
        back.lineTo(17.5, 16.5);
        back.closeSubpath();
        p.drawPath(back);
        p.setBrush(QColor(250, 220, 120));
        // An open folder gets a slanted front panel reaching past the back's right edge; a closed
        // one gets a plain rectangle over the back.
        if (open) {
            QPainterPath front;
            front.moveTo(1.5, 16.5);
            front.lineTo(4.5, 9.5);
            front.lineTo(19.5, 9.5);
            front.lineTo(17.5, 16.5);
            front.closeSubpath();
            p.drawPath(front);
        } else {
            p.drawRect(QRectF(1.5, 8.5, 16, 8));
        }
    });
}

QIcon документ() {
    return нарисовать([](QPainter& p) {
        p.setPen(QPen(QColor(60, 80, 120), 1.1));
        p.setBrush(QColor(252, 252, 248));
        QPainterPath sheet;
        sheet.moveTo(4.5, 1.5);
        sheet.lineTo(12.5, 1.5);
        sheet.lineTo(16.5, 5.5);
        sheet.lineTo(16.5, 18.5);
        sheet.lineTo(4.5, 18.5);
        sheet.closeSubpath();
        p.drawPath(sheet);
        p.drawLine(QPointF(12.5, 1.5), QPointF(12.5, 5.5));
        p.drawLine(QPointF(12.5, 5.5), QPointF(16.5, 5.5));
        p.setPen(QPen(QColor(120, 140, 170), 1));
        for (double y : {8.5, 11.5, 14.5})
            p.drawLine(QPointF(7, y), QPointF(14, y));
    });
}

// A round mark of a package's status.
QIcon отметка(const QColor& colour, int kind) {
    return нарисовать([colour, kind](QPainter& p) {
        p.setPen(QPen(colour.darker(140), 1.1));
        p.setBrush(colour);
        p.drawEllipse(QRectF(1.5, 1.5, 17, 17));
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        if (kind == 0) { // success: a tick
            QPainterPath tick;
            tick.moveTo(5.5, 10.5);
            tick.lineTo(8.5, 13.5);
            tick.lineTo(14.5, 6.5);
            p.drawPath(tick);
        } else if (kind == 1) { // failure: a cross
            p.drawLine(QPointF(6.5, 6.5), QPointF(13.5, 13.5));
            p.drawLine(QPointF(13.5, 6.5), QPointF(6.5, 13.5));
        } else { // in processing: clock hands
            p.drawLine(QPointF(10, 10), QPointF(10, 5));
            p.drawLine(QPointF(10, 10), QPointF(13.5, 12));
        }
    });
}

std::vector<QIcon> картинкиОбмена() {
    // Slots are indexed by image number minus one; slots that get no picture stay empty icons.
    std::vector<QIcon> images(29);
    images[КартинкаОткрытойПапки - 1] = папка(true);
    images[КартинкаПапки - 1] = папка(false);
    images[КартинкаДокумента - 1] = документ();
    images[КартинкаОбрабатывается - 1] = отметка(QColor(225, 160, 30), 2);
    images[КартинкаУспешно - 1] = отметка(QColor(40, 150, 60), 0);
    images[КартинкаНеудача - 1] = отметка(QColor(200, 50, 40), 1);
    return images;
}

// ---- the toolbar ----

struct Кнопка {
    const char16_t* key;
    const char16_t* text;
    ToolBarButton::Style style;
    bool shown;
};

// The toolbar's buttons in order. A hidden button is still created, so lookups by its key and
// menus hung on it keep working. Separator entries add a separator and ignore their key and text.
const Кнопка kКнопки[] = {
    {u"keySend", u"Отправить", ToolBarButton::Default, true},
    {u"keyRefresh", u"Обновить все", ToolBarButton::DropDown, true},
    {u"keyPlan", u"Добавить в задания на отправку", ToolBarButton::Default, false},
    {u"keyDelete", u"Удалить из списка", ToolBarButton::Default, true},
    {u"", u"", ToolBarButton::Separator, true},
    {u"keyVidK", u"Перейти для ввода данных (F12)", ToolBarButton::Default, false},
    {u"keyOpen", u"Открыть технический план", ToolBarButton::Default, true},
    {u"keyParam", u"Настройки", ToolBarButton::DropDown, true},
    {u"keySortA", u"Сортировать по алфавиту", ToolBarButton::Check, false},
    {u"keySortKod", u"Сортировать по кодам", ToolBarButton::Check, false},
    {u"", u"", ToolBarButton::Separator, true},
    {u"keyMinim", u"Свернуть всё", ToolBarButton::Default, true},
    {u"keyExpand", u"Развернуть всё", ToolBarButton::Default, true},
    {u"", u"", ToolBarButton::Separator, true},
    {u"keyHelp", u"Помощь", ToolBarButton::Default, true},
};

struct Пункт {
    const char16_t* button;
    const char16_t* key;
    const char16_t* text;
    bool shown;
};

// Drop-down items, each hung on the button whose key comes first. An item marked not shown is
// created hidden.
const Пункт kПункты[] = {
    {u"keyRefresh", u"keyRefreshAll", u"Обновить все", true},
    {u"keyRefresh", u"keyRefreshZ", u"Обновить заявку", true},
    {u"keyRefresh", u"keyRefreshAll2", u"Обновить все сведения", false},
    {u"keyParam", u"keyParamM", u"Настройки", true},
    {u"keyParam", u"keyRepairLog", u"Восстановить лог", true},
};

// Keys without a picture of their own, keyVidK and the two sort keys, get the letter icon.
QIcon картинкаКнопки(const QString& key) {
    if (key == QStringLiteral("keySend")) return картинкаПанели(Picture::Exchange);
    if (key == QStringLiteral("keyRefresh")) return картинкаПанели(Picture::Update);
    if (key == QStringLiteral("keyDelete")) return картинкаПанели(Picture::SectionDel);
    if (key == QStringLiteral("keyOpen")) return картинкаПанели(Picture::Open);
    if (key == QStringLiteral("keyParam")) return картинкаПанели(Picture::Parameters);
    if (key == QStringLiteral("keyHelp")) return картинкаПанели(Picture::Help);
    if (key == QStringLiteral("keyMinim"))
        return ЗначокСТекстом(QStringLiteral("−"), QColor(220, 230, 245), 10);
    if (key == QStringLiteral("keyExpand"))
        return ЗначокСТекстом(QStringLiteral("+"), QColor(220, 230, 245), 10);
    if (key == QStringLiteral("keyPlan")) return картинкаПанели(Picture::Zip);
    return ЗначокСТекстом(QStringLiteral("А"), QColor(235, 235, 235));
}

QString атрибут(pugi::xml_node n, const char* name) {
    return QString::fromUtf8(n.attribute(name).value());
}

} // namespace

ГлавноеОкноОбмена& главноеОкноОбмена() {
    // Built once on first call; each hook looks up Form1::instance() per call. With no main
    // window, asking to save passes, opening fails, and the third hook does nothing.
    static ГлавноеОкноОбмена hooks{
        [] {
            Form1* form = Form1::instance();
            return !form || form->СохранитьСпросить();
        },
        [](const QString& path) {
            Form1* form = Form1::instance();
            return form && form->Открыть(path, false);
        },
        [] {
            if (Form1* form = Form1::instance()) form->Редактирование(false, true, false);
        },
    };
    return hooks;
}

std::function<void()>& СохранитьЖурналОбмена() {
    // A replaceable function object. Callers test it for emptiness before calling, so clearing it
    // stops the window from saving the log.
    static std::function<void()> save = [] { СохранитьЖурнал(true); };
    return save;
}

void ПодключитьОкноОбмена() {
    // Each window made this way gets Form1::instance() as its parent.
    УстановитьСоздателяОкнаОбмена(
        []() -> ОкноОбменаИнтерфейс* { return new frmExchange(Form1::instance()); });
}

// ==== load, activation, unload ====

frmExchange::frmExchange(QWidget* parent) : QWidget(parent, Qt::Window) {
    // Closing deletes the window. The destructor then finds that closeEvent already ran
    // Form_Unload, so the settings are saved once.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Обмен информацией с Росреестром"));
    // The layout project must exist before Form_Resize can place anything, and the widgets must
    // exist before Form_Load fills the trees.
    разметка_ = РазметкаОбмена::Проект();
    построитьПанель();
    Form_Load();
}

frmExchange::~frmExchange() {
    Form_Unload();
    ОкноОбменаЗакрыто(this);
}

void frmExchange::построитьПанель() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    Toolbar1 = new ToolBarEx(this);
    for (const Кнопка& k : kКнопки) {
        const QString key = QString::fromUtf16(k.key);
        ToolBarButton* b =
            k.style == ToolBarButton::Separator
                ? Toolbar1->AddSeparatorButton()
                : Toolbar1->AddButton(key, k.style, QString::fromUtf16(k.text), картинкаКнопки(key));
        // A button the toolbar did not create is skipped; otherwise its visibility follows the
        // table.
        if (b) b->setVisible(k.shown);
    }
    for (const Пункт& m : kПункты)
        if (ToolBarButton* b = Toolbar1->Buttons(QString::fromUtf16(m.button)))
            if (ToolBarButtonMenu* item =
                    b->AddButtonMenu(QString::fromUtf16(m.key), QString::fromUtf16(m.text)))
                item->setVisible(m.shown);
    connect(Toolbar1, &ToolBarEx::ButtonClick, this,
            [this](const QString& key) { Toolbar1_ButtonClick(key); });
    connect(
        Toolbar1, &ToolBarEx::ButtonMenuClick, this,
        [this](const QString& button, const QString& item, int) { Toolbar1_ButtonMenuClick(button, item); });
    column->addWidget(Toolbar1);

    Client = new QWidget(this);
    // Client's resizes drive Form_Resize through eventFilter.
    Client->installEventFilter(this);
    column->addWidget(Client, 1);
    SB1 = new StatusBarEx(this);
    SB1->AddPanel(QString(), 1);
    column->addWidget(SB1);

    // Both trees share one image list, so the same image numbers mean the same pictures in each.
    const std::vector<QIcon> images = картинкиОбмена();
    Frame1 = new QGroupBox(Client);
    trMP = new TreeViewEx(Frame1);
    trMP->setObjectName(QStringLiteral("trMP"));
    trMP->setImageList(images);
    Frame2 = new QGroupBox(Client);
    trFiles = new TreeViewEx(Frame2);
    trFiles->setObjectName(QStringLiteral("trFiles"));
    trFiles->setImageList(images);
    Frame3 = new QGroupBox(QStringLiteral("Информация"), Client);
    построитьСведения();

    // Clicks run inside команда so a failure is reported and the window goes on. Expanding and
    // collapsing both only switch the folder picture.
    connect(trMP, &TreeViewEx::NodeClick, this,
            [this](QTreeWidgetItem* n) { команда([&] { trMP_NodeClick(n); }); });
    connect(trMP, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* n) { trMP_Expand(n); });
    connect(trMP, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* n) { trMP_Expand(n); });
    connect(trFiles, &TreeViewEx::NodeClick, this,
            [this](QTreeWidgetItem* n) { команда([&] { ВыбратьПакет(n); }); });
    // Tooltips follow the mouse only while no button is held.
    for (TreeViewEx* tree : {trMP, trFiles})
        connect(tree, &TreeViewEx::MouseMove, this,
                [this, tree](Qt::MouseButtons buttons, const QPoint& pixel) {
                    if (buttons == Qt::NoButton) ПодсказкаУзла(tree, pixel);
                });
    connect(trFiles, &TreeViewEx::MouseDown, this, [this](Qt::MouseButton button, const QPoint& pixel) {
        // Only a right click opens the file menu, and МенюФайла decides whether the node under the
        // pointer qualifies.
        if (button == Qt::RightButton) команда([&] { МенюФайла(trFiles, pixel); });
    });

    gr = new QMenu(this);
    путь = gr->addAction(QStringLiteral("Показать в папке"));
    connect(путь, &QAction::triggered, this, [this] { команда([&] { путь_Click(); }); });
}

void frmExchange::построитьСведения() {
    frWkq = new QGroupBox(QStringLiteral("Сведения о файле технического плана:"), Frame3);
    frZIP = new QGroupBox(QStringLiteral("Сведения о ZIP-архиве:"), Frame3);
    frSend = new QGroupBox(QStringLiteral("Сведения о заявке:"), Frame3);
    repair = new QPushButton(QStringLiteral("Восстановить"), frZIP);
    connect(repair, &QPushButton::clicked, this,
            [this] { порталНедоступен(QStringLiteral("Восстановление пакета")); });
    // Each field makes a caption named "lbl" plus its box and a read-only widget named by the box.
    // Поля and Подписи keep them under those names for Form_Resize and the details code.
    for (const ПолеСведений& f : ПоляСведений) {
        const QString frame = QString::fromUtf16(f.frame), box = QString::fromUtf16(f.box);
        QGroupBox* parent = frame == QStringLiteral("frWkq")   ? frWkq
                            : frame == QStringLiteral("frZIP") ? frZIP
                                                               : frSend;
        auto* label = new QLabel(QString::fromUtf16(f.caption), parent);
        label->setObjectName(QStringLiteral("lbl") + box);
        label->setProperty("Tag", frame);
        QWidget* field = nullptr;
        // sert and textst are multi-line. textst also keeps lines unwrapped, with both scroll bars
        // always shown.
        if (box == QStringLiteral("sert") || box == QStringLiteral("textst")) {
            auto* text = new QPlainTextEdit(parent);
            text->setReadOnly(true);
            if (box == QStringLiteral("textst")) {
                text->setLineWrapMode(QPlainTextEdit::NoWrap);
                text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
                text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            }
            field = text;
        } else {
            auto* line = new QLineEdit(parent);
            line->setReadOnly(true);
            field = line;
        }
        field->setObjectName(box);
        label->setBuddy(field);
        Поля.insert(box, field);
        Подписи.insert(label->objectName(), label);
    }
}

void frmExchange::Form_Load() {
    команда([&] {
        // The icon comes from the owner window when there is one, else from the application.
        if (QWidget* owner = parentWidget())
            setWindowIcon(owner->windowIcon());
        else
            setWindowIcon(QApplication::windowIcon());
        ВосстановитьПоложениеОкна(*this, QStringLiteral("frmExchange"));
        добавитьКорни();
        ЗаполнитьДерево();
        find.clear();
        // загружено_ is set only when the whole load ran without an exception. Until then
        // changeEvent and Form_Unload stay idle.
        загружено_ = true;
    });
}

void frmExchange::добавитьКорни() {
    trMP->Add(QString(), kFile, QStringLiteral("Технические планы"), КартинкаПапки);
    trMP->Add(QString(), kSend, QStringLiteral("Отправленные"), КартинкаПапки);
}

void frmExchange::очиститьДеревья() {
    trMP->Clear();
    trFiles->Clear();
    пакеты_.clear();
    пакетПоКлючу_.clear();
    план_ = -1;
    узелПодМышью_ = nullptr;
}

void frmExchange::Form_Activate() {
    команда([&] {
        // The status bar shows the log root's date_update, or a note that it is unknown.
        if (ЖурналОбмена.document_element()) {
            const QString updated = атрибут(ЖурналОбмена.document_element(), "date_update");
            статус(QStringLiteral("Последнее обновление: ") +
                   (updated.isEmpty() ? QStringLiteral("неизвестно/не обновлялось.") : updated));
        }
        // A pending find rebuilds both trees and the plan tree's selection. A pending findZip
        // alone keeps the plan tree and reloads the selected plan's packages so ПакетыЗаписи can
        // select the wanted one. Only when neither is pending are the root flags in msWQ applied.
        if (!find.isEmpty()) {
            очиститьДеревья();
            ОчиститьСведения();
            добавитьКорни();
            ЗаполнитьДерево();
            find.clear();
            findZip.clear();
        } else if (!findZip.isEmpty()) {
            trFiles->Clear();
            пакеты_.clear();
            пакетПоКлючу_.clear();
            узелПодМышью_ = nullptr;
            ОчиститьСведения();
            if (QTreeWidgetItem* plan = trMP->SelectedItem()) ПоказатьПакеты(plan);
            findZip.clear();
        } else if (msWQ[0] || msWQ[1]) {
            // A false flag leaves its root as it is; the flags are used once.
            for (int i = 0; i < 2; ++i)
                if (QTreeWidgetItem* root = trMP->Node(i == 0 ? kFile : kSend);
                    root && msWQ[size_t(i)] && !root->isExpanded())
                    root->setExpanded(true);
            msWQ = {false, false};
        }
    });
}

void frmExchange::Form_Unload() {
    // Runs once, and only after a finished load, since both closeEvent and the destructor call it.
    if (выгружено_ || !загружено_) return;
    выгружено_ = true;
    команда([&] {
        СохранитьПоложениеОкна(*this, QStringLiteral("frmExchange"), false);
        for (const QString& key : {kFile, kSend}) {
            const QTreeWidgetItem* root = trMP->Node(key);
            // The "True" or "False" written here is what ОткрытьОбмен reads back as the roots'
            // flags.
            settings::save(QStringLiteral("Setting"), key + QStringLiteral("expand"),
                           root && root->isExpanded() ? QStringLiteral("True") : QStringLiteral("False"));
        }
    });
}

void frmExchange::closeEvent(QCloseEvent* e) {
    Form_Unload();
    QWidget::closeEvent(e);
}

void frmExchange::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Every activation after load runs Form_Activate again, which is where a pending find and
    // findZip are consumed.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && загружено_) Form_Activate();
}

bool frmExchange::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Client && e->type() == QEvent::Resize) Form_Resize();
    return QWidget::eventFilter(watched, e);
}

// ==== layout ====

void frmExchange::Form_Resize() {
    if (!Client) return;
    // All placement is in twips: W is the client's width, S the status bar's height, and H the
    // window's inner height.
    const double W = ПикселиВТвипыЧисло(Client->width());
    const double S = ПикселиВТвипыЧисло(SB1->height());
    // The client area starts where the design's frames start (380 twips), so
    // the window's inner height is the client's plus that and the status bar.
    const double H = ПикселиВТвипыЧисло(Client->height()) + 380 + S;
    // Captions and the button keep their design sizes unless the screen's
    // font needs more.
    double labelWidth = 1380;
    // Captions other than lblsert widen the shared caption width to the widest one plus 4 pixels.
    // A 100-pixel caption asks for 104 pixels in twips and wins only if that exceeds 1380.
    for (auto it = Подписи.cbegin(); it != Подписи.cend(); ++it)
        if (it.key() != QStringLiteral("lblsert"))
            labelWidth = std::max(labelWidth, ПикселиВТвипыЧисло(it.value()->sizeHint().width() + 4));
    // The button's place is widened in разметка_ before РазместитьОбмен, so the layout is computed
    // around its real width.
    QRectF& button = разметка_.places[QStringLiteral("repair")];
    button.setWidth(std::max(1215.0, ПикселиВТвипыЧисло(repair->sizeHint().width())));
    РазместитьОбмен(разметка_, W, H, S, labelWidth);
    auto place = [&](QWidget* w, const QString& name, double dy = 0) {
        const QRectF r = разметка_.place(name);
        w->setGeometry(ТвипыВПиксели(r.left()), ТвипыВПиксели(r.top() + dy), ТвипыВПиксели(r.width()),
                       ТвипыВПиксели(r.height()));
    };
    // The frames lie in Client while the layout counts from the window's top, hence the 380-twip
    // shift up. Their children are placed relative to the frames with no shift.
    place(Frame1, QStringLiteral("Frame1"), -380);
    place(Frame2, QStringLiteral("Frame2"), -380);
    place(Frame3, QStringLiteral("Frame3"), -380);
    place(trMP, QStringLiteral("trMP"));
    place(trFiles, QStringLiteral("trFiles"));
    place(frWkq, QStringLiteral("frWkq"));
    place(frZIP, QStringLiteral("frZIP"));
    place(frSend, QStringLiteral("frSend"));
    place(repair, QStringLiteral("repair"));
    // Each field and its caption are placed under their own names.
    for (auto it = Поля.cbegin(); it != Поля.cend(); ++it) {
        place(it.value(), it.key());
        place(Подписи.value(QStringLiteral("lbl") + it.key()), QStringLiteral("lbl") + it.key());
    }
}

// ==== the tree of plans ====

void frmExchange::ЗаполнитьДерево() {
    if (!ЖурналЗагружен(true)) return;
    const pugi::xml_node root = ЖурналОбмена.document_element();
    // ПочинитьЖурнал runs on the log before it is read into the tree.
    ПочинитьЖурнал(root);
    const ДеревоПланов tree = ПланыЖурнала(root, find);
    std::vector<TreeViewEx::NodeSpec> files, sent;
    // Nodes go under the file root, or, for any other root, under send.
    for (const УзелПлана& n : tree.nodes)
        (n.root == kFile ? files : sent).push_back({n.key, n.text, n.tag, КартинкаДокумента, n.bold});
    trMP->AddNodes(kFile, files);
    trMP->AddNodes(kSend, sent);
    // A node matching selectKey is selected and clicked, which fills the package list at once.
    if (!tree.selectKey.isEmpty())
        if (QTreeWidgetItem* node = trMP->Node(tree.selectKey)) {
            trMP->Select(node);
            trMP_NodeClick(node);
        }
    // The roots' texts are set last, from the counts ПланыЖурнала gathered.
    if (QTreeWidgetItem* files = trMP->Node(kFile)) files->setText(0, ТекстКорняФайлов(tree.counts));
    if (QTreeWidgetItem* sent = trMP->Node(kSend)) sent->setText(0, ТекстКорняОтправленных(tree.counts));
}

void frmExchange::trMP_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    // A node inside a collapsed root expands it and is selected again.
    if (QTreeWidgetItem* parent = node->parent(); parent && !parent->isExpanded()) {
        parent->setExpanded(true);
        trMP->Select(node);
    }
    ПоказатьПакеты(node);
}

void frmExchange::trMP_Expand(QTreeWidgetItem* node) {
    // Only nodes with children switch between the open and closed folder pictures.
    if (node && node->childCount() > 0)
        trMP->setImage(node, node->isExpanded() ? КартинкаОткрытойПапки : КартинкаПапки);
}

QString frmExchange::КорневойКлюч() const {
    QTreeWidgetItem* node = trMP->SelectedItem();
    if (!node) return {};
    // Climbs to the top-level node, whose key is the root's.
    while (node->parent())
        node = node->parent();
    return TreeViewEx::Key(node);
}

// ==== packages and details ====

void frmExchange::ПоказатьПакеты(QTreeWidgetItem* planNode) {
    // Everything shown for the last plan is dropped first. Clicking a root, or a plan missing from
    // the log, therefore leaves the package tree and the details empty.
    trFiles->Clear();
    пакеты_.clear();
    пакетПоКлючу_.clear();
    план_ = -1;
    узелПодМышью_ = nullptr;
    Frame2->setTitle(QString());
    ОчиститьСведения();
    if (!planNode || корень(TreeViewEx::Key(planNode))) return;
    if (!ЖурналЗагружен(true)) return;
    const std::optional<int> n = НомерПлана(TreeViewEx::Key(planNode));
    const pugi::xml_node entry = n ? ЭлементФайлов(ЖурналОбмена.document_element(), *n) : pugi::xml_node();
    int select = -1;
    if (entry) {
        // план_ keeps the plan's number for later lookups of its log element; it stays -1 when no
        // element was found.
        план_ = *n;
        Frame2->setTitle(planNode->text(0));
        ПакетыПлана packages = ПакетыЗаписи(entry, TreeViewEx::Key(planNode), findZip);
        select = packages.select;
        пакеты_ = std::move(packages.entries);
        for (size_t i = 0; i < пакеты_.size(); ++i) {
            const ЗаписьПакета& p = пакеты_[i];
            QTreeWidgetItem* item = trFiles->Add(QString(), p.key, p.text, p.image);
            if (!item) continue;
            // пакетПоКлючу_ maps a package key to its index in пакеты_ and holds only packages the
            // tree accepted.
            пакетПоКлючу_.insert(p.key, i);
            // Packages with receipts get their received documents as children.
            if (p.receipts) ПоказатьДокументы(p.key, ЭлементПакета(entry, p));
            TreeViewEx::setTag(item, p.tag);
            TreeViewEx::setBold(item, p.bold);
        }
    }
    // The package ПакетыЗаписи selected through findZip wins. Otherwise the first package is
    // chosen, and an empty list chooses none.
    QTreeWidgetItem* chosen = select >= 0 ? trFiles->Node(пакеты_[size_t(select)].key) : nullptr;
    if (!chosen && trFiles->topLevelItemCount() > 0) chosen = trFiles->topLevelItem(0);
    if (chosen) {
        trFiles->Select(chosen);
        ВыбратьПакет(chosen);
    }
}

void frmExchange::ПоказатьДокументы(const QString& key, pugi::xml_node zip) {
    for (const ПолученныйДокумент& d : ДокументыПакета(key, zip)) {
        QTreeWidgetItem* item = trFiles->Add(key, d.ключ, d.текст, d.картинка);
        // The remaining documents are skipped once the tree refuses one.
        if (!item) break;
        TreeViewEx::setTag(item, d.тег);
    }
    if (QTreeWidgetItem* package = trFiles->Node(key)) package->setExpanded(true);
}

// The returned pointer points into пакеты_ and is valid only until the package list is cleared.
const ЗаписьПакета* frmExchange::записьПакета(const QTreeWidgetItem* entry) const {
    const auto it = пакетПоКлючу_.find(TreeViewEx::Key(entry));
    return it == пакетПоКлючу_.end() ? nullptr : &пакеты_[*it];
}

void frmExchange::ВыбратьПакет(QTreeWidgetItem* entry) {
    if (!entry) return;
    // Clicking a received document shows its package's details.
    if (entry->parent()) entry = entry->parent();
    ОчиститьСведения();
    // Keys without a space show no details, only the cleared fields.
    if (!TreeViewEx::Key(entry).contains(u' ')) return;
    if (!ЖурналЗагружен(true)) return;
    bool changed = false;
    ПоказатьСведения(entry, changed);
    // The log is saved only when the package's new mark was dropped, and only if the save hook is
    // set.
    if (changed && СохранитьЖурналОбмена()) СохранитьЖурналОбмена()();
}

void frmExchange::ПоказатьСведения(QTreeWidgetItem* entry, bool& changed) {
    changed = false;
    Frame3->setTitle(QString());
    const pugi::xml_node log = ЭлементФайлов(ЖурналОбмена.document_element(), план_);
    // A plan whose log element is not found leaves the fields cleared.
    if (!log) return;
    const ЗаписьПакета* p = записьПакета(entry);
    const pugi::xml_node record = p ? ЭлементПакета(log, *p) : pugi::xml_node();
    // A package not found in the log still reaches СведенияЗаписи, with an empty record and the
    // item's text.
    const СведенияПакета s = СведенияЗаписи(log, record, entry->text(0));
    Frame3->setTitle(s.caption);
    for (auto it = Поля.cbegin(); it != Поля.cend(); ++it) {
        const QString value = s.values.value(it.key());
        if (auto* line = qobject_cast<QLineEdit*>(it.value()))
            line->setText(value);
        else if (auto* text = qobject_cast<QPlainTextEdit*>(it.value()))
            text->setPlainText(value);
    }
    // Only a zip record marked new="1" loses the mark, once its details have been shown.
    if (record && std::strcmp(record.name(), "zip") == 0 && атрибут(record, "new") == QStringLiteral("1")) {
        снятьОтметкуНового(log, record);
        changed = true;
    }
}

void frmExchange::снятьОтметкуНового(pugi::xml_node entry, pugi::xml_node zip) {
    zip.remove_attribute("new");
    TreeViewEx::setBold(trFiles->SelectedItem(), false);
    // Another bold package keeps the plan marked new. The plan's own mark and bold go only with
    // the last one.
    for (QTreeWidgetItem* n : trFiles->AllNodes())
        if (TreeViewEx::Bold(n)) return;
    entry.remove_attribute("new");
    TreeViewEx::setBold(trMP->SelectedItem(), false);
    // The counts come from the log again: the root's text is never lowered past
    // what the log holds.
    if (QTreeWidgetItem* sent = trMP->Node(kSend))
        sent->setText(0, ТекстКорняОтправленных(СчитатьПланы(ЖурналОбмена.document_element())));
}

void frmExchange::ОчиститьСведения() {
    Frame3->setTitle(QString());
    for (QWidget* w : std::as_const(Поля)) {
        if (auto* line = qobject_cast<QLineEdit*>(w))
            line->clear();
        else if (auto* text = qobject_cast<QPlainTextEdit*>(w))
            text->clear();
    }
}

QString frmExchange::ТекстПоля(const QString& box) const {
    QWidget* w = Поля.value(box);
    // An unknown box, or a widget of another kind, gives an empty string.
    if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
    if (auto* text = qobject_cast<QPlainTextEdit*>(w)) return text->toPlainText();
    return {};
}

// A received document stands for its package.
static QTreeWidgetItem* выбранныйПакет(const TreeViewEx* tree) {
    QTreeWidgetItem* n = tree->SelectedItem();
    return n && n->parent() ? n->parent() : n;
}

QString frmExchange::ВыбранныйПакетТекст() const {
    QTreeWidgetItem* n = выбранныйПакет(trFiles);
    return n ? n->text(0) : QString();
}

QString frmExchange::ВыбранныйПакетПуть() const {
    return TreeViewEx::Tag(выбранныйПакет(trFiles));
}

// ==== commands ====

void frmExchange::статус(const QString& text) {
    SB1->setPanelText(1, text);
}

void frmExchange::порталНедоступен(const QString& what) {
    СообщитьНедоступно(what + QStringLiteral(": обмен с порталом Росреестра в этой программе недоступен."),
                       [this](const QString& text) { статус(text); });
}

void frmExchange::Toolbar1_ButtonClick(const QString& key) {
    команда([&] {
        // Sending and refreshing only report that the portal is unavailable; unknown keys do
        // nothing.
        if (key == QStringLiteral("keyHelp"))
            ОткрытьРуководство();
        else if (key == QStringLiteral("keyParam")) {
            if (главноеОкноОбмена().Настройки) главноеОкноОбмена().Настройки();
        } else if (key == QStringLiteral("keyOpen"))
            ОткрытьПлан();
        else if (key == QStringLiteral("keyExpand"))
            РазвернутьВсе(true);
        else if (key == QStringLiteral("keyMinim"))
            РазвернутьВсе(false);
        else if (key == QStringLiteral("keySend"))
            порталНедоступен(QStringLiteral("Отправка"));
        else if (key == QStringLiteral("keyRefresh"))
            порталНедоступен(QStringLiteral("Обновление статусов"));
        else if (key == QStringLiteral("keyDelete"))
            УдалитьИзСписка();
    });
}

void frmExchange::Toolbar1_ButtonMenuClick(const QString&, const QString& itemKey) {
    // The button key is ignored: items are told apart by their own keys, and items not listed
    // here, keyRefreshAll2 among them, do nothing.
    команда([&] {
        if (itemKey == QStringLiteral("keyParamM")) {
            if (главноеОкноОбмена().Настройки) главноеОкноОбмена().Настройки();
        } else if (itemKey == QStringLiteral("keyRefreshAll") || itemKey == QStringLiteral("keyRefreshZ")) {
            порталНедоступен(QStringLiteral("Обновление статусов"));
        } else if (itemKey == QStringLiteral("keyRepairLog")) {
            ВосстановитьЛог();
        }
    });
}

void frmExchange::ОткрытьПлан() {
    QTreeWidgetItem* node = trMP->SelectedItem();
    // Roots and an empty selection carry no plan file.
    if (!node || корень(TreeViewEx::Key(node))) {
        dlg::warning(QStringLiteral("Файл технического плана не выбран."));
        return;
    }
    if (!ЖурналЗагружен(true)) return;
    // A plan node's tag holds its file path.
    const QString path = TreeViewEx::Tag(node);
    if (!ФайловаяСистема().FileExists(path)) {
        dlg::error(QStringLiteral("Невозможно открыть файл, так как он не найден."));
        return;
    }
    // The open document is not given up unasked.
    if (главноеОкноОбмена().СохранитьСпросить && !главноеОкноОбмена().СохранитьСпросить()) return;
    // ИдетЗагрузка is restored to its earlier value rather than cleared, so an outer load keeps
    // its flag. The window then comes back to the front.
    const bool loading = ИдетЗагрузка;
    ИдетЗагрузка = true;
    if (главноеОкноОбмена().Открыть) главноеОкноОбмена().Открыть(path);
    ИдетЗагрузка = loading;
    activateWindow();
    raise();
}

void frmExchange::РазвернутьВсе(bool expanded) {
    QWidget* focus = focusWidget();
    // Acts only on the tree that has the focus. The tree is hidden while each node changes, then
    // shown and refocused, since hiding it moves the focus away.
    TreeViewEx* tree = focus == trMP ? trMP : focus == trFiles ? trFiles : nullptr;
    if (!tree) return;
    tree->hide();
    for (QTreeWidgetItem* n : tree->AllNodes())
        n->setExpanded(expanded);
    tree->show();
    tree->setFocus();
}

void frmExchange::ПодсказкаУзла(TreeViewEx* tree, const QPoint& pixel) {
    // The last pixel and node are kept, so the tooltip is set again only when the mouse moves onto
    // another node, or onto none.
    if (pixel == мышь_) return;
    мышь_ = pixel;
    QTreeWidgetItem* node = tree->HitTest(pixel);
    if (node == узелПодМышью_) return;
    узелПодМышью_ = node;
    tree->setToolTip(node ? TreeViewEx::Tag(node) : QString());
}

void frmExchange::МенюФайла(TreeViewEx* tree, const QPoint& pixel) {
    QTreeWidgetItem* node = tree->HitTest(pixel);
    // Only received documents, which have a parent, get the menu, and only when their tag holds a
    // path. That path is kept in ВыбранныйПуть for путь_Click.
    if (!node || !node->parent()) return;
    tree->Select(node);
    ВыбранныйПуть = TreeViewEx::Tag(node);
    if (!ВыбранныйПуть.isEmpty()) gr->popup(tree->viewport()->mapToGlobal(pixel));
}

void frmExchange::путь_Click() {
    ПоказатьВПапке(ВыбранныйПуть);
}

void frmExchange::УдалитьИзСписка() {
    if (!ЖурналЗагружен(true)) return;
    const pugi::xml_node root = ЖурналОбмена.document_element();
    QTreeWidgetItem* package = trFiles->SelectedItem();
    if (package && package->parent()) package = package->parent();
    // A selected package wins unless the plan tree has focus. Otherwise the selected plan, if not
    // a root, goes with all its packages after a confirmation.
    const bool packageChosen = package && focusWidget() != trMP;
    QTreeWidgetItem* plan = trMP->SelectedItem();
    const pugi::xml_node entry = ЭлементФайлов(root, план_);
    if (packageChosen && entry) {
        const ЗаписьПакета* p = записьПакета(package);
        pugi::xml_node record = p ? ЭлементПакета(entry, *p) : pugi::xml_node();
        if (!record) return;
        // A file marker and a zip record differ only in the question asked.
        const bool marker = std::strcmp(record.name(), "file") == 0;
        if (dlg::message(marker ? QStringLiteral("Удалить из списка запись \"%1\"?").arg(package->text(0))
                                : QStringLiteral("Удалить из списка ZIP-архив \"%1\"?").arg(package->text(0)),
                         dlg::Buttons::YesNo, dlg::Icon::Question, 2) != dlg::Answer::Yes)
            return;
        record.parent().remove_child(record);
    } else if (plan && !корень(TreeViewEx::Key(plan))) {
        const std::optional<int> n = НомерПлана(TreeViewEx::Key(plan));
        pugi::xml_node planEntry = n ? ЭлементФайлов(root, *n) : pugi::xml_node();
        if (!planEntry) return;
        if (dlg::message(
                QStringLiteral("Удалить из списка технический план \"%1\" со всеми его ZIP-архивами?")
                    .arg(plan->text(0)),
                dlg::Buttons::YesNo, dlg::Icon::Question, 2) != dlg::Answer::Yes)
            return;
        planEntry.parent().remove_child(planEntry);
    } else {
        return;
    }
    // After the save, the trees are rebuilt from the log through ВосстановитьЛог.
    if (СохранитьЖурналОбмена()) СохранитьЖурналОбмена()();
    ВосстановитьЛог();
}

void frmExchange::ВосстановитьЛог() {
    // The selected plan's tag is lent to find for one fill so ЗаполнитьДерево selects the same
    // plan again; find then gets back its own value. Roots that were open stay open.
    const QString keep = TreeViewEx::Tag(trMP->SelectedItem());
    const bool fileOpen = trMP->Node(kFile) && trMP->Node(kFile)->isExpanded();
    const bool sendOpen = trMP->Node(kSend) && trMP->Node(kSend)->isExpanded();
    очиститьДеревья();
    ОчиститьСведения();
    Frame2->setTitle(QString());
    добавитьКорни();
    const QString wanted = find;
    find = keep;
    ЗаполнитьДерево();
    find = wanted;
    if (fileOpen) trMP->Node(kFile)->setExpanded(true);
    if (sendOpen) trMP->Node(kSend)->setExpanded(true);
}

// ==== received documents, sending settings ====

QString frmExchange::СохранитьПолученныйДокумент(pugi::xml_node description, const QString& content,
                                                 const QString& fileName, pugi::xml_node zip, bool decrypt) {
    // Hands ПерезаписатьВсе and this window's status bar to the shared saver.
    return ::СохранитьПолученныйДокумент(description, content, fileName, zip, decrypt, ПерезаписатьВсе,
                                         [this](const QString& text) { статус(text); });
}

QString frmExchange::ПроверитьНастройкиОтправки(const QStringList& keys, const QStringList& captions,
                                                const QVariantList& required, const QStringList& defaults,
                                                const QVariantList& collect, QStringList& values,
                                                QString& login) {
    // Forwards unchanged to the free function of the same name.
    return ::ПроверитьНастройкиОтправки(keys, captions, required, defaults, collect, values, login);
}
