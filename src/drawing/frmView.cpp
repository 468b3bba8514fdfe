/*
 * Shows one section's drawing in a dialog, optionally over a registered raster, and lets the user
 * pan, zoom, pick and restyle points and lines. Загрузить resets the window and reads the raster.
 * Every redraw goes through ОбновитьЧертеж, which paints a fresh off-screen Картинка with either
 * НарисоватьРастр (raster insertion mode) or НарисоватьЧертеж; Полотно only copies that image to
 * the screen. Scroll bars, keys, the wheel and the mouse change КоэффициентУвеличения or the bar
 * values and then redraw. The pickers and toolbar write into the shared ТочкиЧертежа and
 * ЛинииЧертежа, and отметитьИзменение marks the cached styles stale. ПросмотрЧертежа and
 * РегистрацияРастра call Загрузить before showing the dialog and ЗакрытьОкно after it closes.
 */
#include "drawing/frmView.h"
#include "drawing/GlyphBands.h"

#include "core/Globals.h"
#include "core/Placement.h"
#include "core/StyleLists.h"
#include "core/Text.h"
#include "core/UserPaths.h"
#include "core/Wheel.h"
#include "definitions/Definitions.h"
#include "drawing/Rasters.h"
#include "drawing/SectionDrawing.h"
#include "geometry/PlaneGeometry.h"
#include "mainwindow/Copies.h"
#include "mainwindow/DocumentFile.h"
#include "mainwindow/MainWindowGrids.h"
#include "mainwindow/ToolbarIcons.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/ProgramFolder.h"
#include "platform/StatusBarEx.h"
#include "platform/ToolBarEx.h"
#include "platform/Twips.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRawFont>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

// The picture box: shows the last frame the viewer painted and hands the mouse to it.
class Полотно : public QWidget {
  public:
    // Mouse tracking lets a move with no button pressed still reach Pic1_MouseMove, so the X and Y
    // panels follow the cursor. The widget is opaque because paintEvent covers every pixel, either
    // with white or with the painted image.
    explicit Полотно(frmView& view) : QWidget(&view), view_(view) {
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumSize(20, 20);
    }

  protected:
    // The image is never drawn here; it is rebuilt by НарисоватьЧертеж or НарисоватьРастр, which
    // then call update(). Before the first frame exists, the box is plain white.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (view_.Картинка.isNull())
            p.fillRect(rect(), Qt::white);
        else
            p.drawImage(0, 0, view_.Картинка);
    }
    // The frame depends on the picture's size in twips, so each resize repaints. ОбновитьЧертеж
    // does nothing until the window has loaded.
    void resizeEvent(QResizeEvent*) override { view_.ОбновитьЧертеж(); }
    void mousePressEvent(QMouseEvent* e) override { view_.Pic1_MouseDown(e->position()); }
    // buttonHeld is true for any pressed button. A drag also needs кнопкаМыши_, which only a press
    // inside this box sets.
    void mouseMoveEvent(QMouseEvent* e) override {
        view_.Pic1_MouseMove(e->position(), e->buttons() != Qt::NoButton);
    }
    void mouseReleaseEvent(QMouseEvent* e) override { view_.Pic1_MouseUp(e->position()); }
    // Only the vertical wheel delta is used. Accepting the event keeps it from reaching the dialog
    // or the scroll bars.
    void wheelEvent(QWheelEvent* e) override {
        view_.Pic1_Wheel(e->angleDelta().y(), e->modifiers(), e->buttons());
        e->accept();
    }

  private:
    frmView& view_;
};

// ЦветПоИмени's result is cut to its low 24 bits, the RGB part of an OLE colour, before it becomes
// a QColor.
QColor цветСлова(const QString& word) {
    return colorFromOle(OleColor(ЦветПоИмени(word) & 0xFFFFFF));
}

// The selected item's highlight, light blue.
const QColor ЦветВыделения(128, 128, 255);

// Liang-Barsky: the part of the segment inside the rectangle; false when none.
bool обрезать(QLineF& l, const QRectF& r) {
    // Points on the segment are p1 + t·(dx, dy) with t in [0, 1]. Each edge either raises the
    // entry bound t0 or lowers the exit bound t1. For example, with r = (0, 0, 10, 10) and the
    // line (−10, 5)→(10, 5), the left edge gives t0 = −10/−20 = 0.5 and the right edge gives t1 =
    // 1, so the result is (0, 5)→(10, 5).
    double t0 = 0, t1 = 1;
    const double dx = l.dx(), dy = l.dy();
    // p and q come in pairs for the left, right, top and bottom edges. A negative p means the line
    // enters through that edge as t grows; a positive p means it leaves.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {l.x1() - r.left(), r.right() - l.x1(), l.y1() - r.top(), r.bottom() - l.y1()};
    for (int i = 0; i < 4; ++i) {
        // A line parallel to an edge is wholly outside when q < 0. Otherwise that edge puts no
        // bound on t.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        // When the entry bound passes the exit bound, the segment misses the rectangle.
        if (t0 > t1) return false;
    }
    // p1 is copied first because l is replaced by the clipped line built from it.
    const QPointF a = l.p1();
    l = QLineF(a + QPointF(dx * t0, dy * t0), a + QPointF(dx * t1, dy * t1));
    return true;
}

} // namespace

// Builds the toolbar, the three pickers, a hidden sheet list, the picture box with its two scroll
// bars and the status bar. Sizes given in twips are turned into pixels. Nothing is drawn until
// Загрузить sets ОкноЗагружено.
frmView::frmView(MainWindowGrids& window, QWidget* parent) : QDialog(parent), window_(window) {
    setWindowTitle(QStringLiteral("Просмотр чертежа"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    resize(ТвипыВПиксели(11145), ТвипыВПиксели(5955));

    Toolbar1 = new ToolBarEx(this);
    using S = ToolBarButton::Style;
    Toolbar1->AddButton(QStringLiteral("keyHand"), S::Default, QStringLiteral("Переместить"),
                        картинкаПанели(Picture::Move));
    Toolbar1->AddButton(QStringLiteral("keyReg"), S::Default, QStringLiteral("Регистрация растра"),
                        картинкаПанели(Picture::RasterRegister));
    Toolbar1->AddButton(QStringLiteral("keyPoint"), S::Default, QStringLiteral("Рисование точек"),
                        картинкаПанели(Picture::DrawPoints));
    Toolbar1->AddSeparatorButton();
    Toolbar1->AddButton(QStringLiteral("keyLarge"), S::Default, QStringLiteral("Увеличить масштаб"), {},
                        QStringLiteral("+"));
    Toolbar1->AddButton(QStringLiteral("keySmall"), S::Default, QStringLiteral("Уменьшить масштаб"), {},
                        QStringLiteral("-"));
    Toolbar1->AddButton(QStringLiteral("keyABC"), S::Check, QStringLiteral("Отображать подписи"), {},
                        QStringLiteral("АБВ"));
    Toolbar1->AddSeparatorButton();
    Toolbar1->AddButton(QStringLiteral("keyClose"), S::Default, QStringLiteral("Удалить растр"), {},
                        QStringLiteral("×"));
    Toolbar1->AddSeparatorButton();
    Toolbar1->AddButton(QStringLiteral("keyItalic"), S::Check, QStringLiteral("Курсив"), {},
                        QStringLiteral("К"));
    Toolbar1->AddButton(QStringLiteral("keyUnder"), S::Check, QStringLiteral("Подчеркивание"), {},
                        QStringLiteral("Ч"));
    Toolbar1->AddButton(QStringLiteral("keyMetr"), S::Check, QStringLiteral("Расстояние"), {},
                        QStringLiteral("м"));
    // Labels are shown from the start.
    Toolbar1->Buttons(QStringLiteral("keyABC"))->setValue(1);
    // ToolBarEx reports the clicked button by its key, and Toolbar1_ButtonClick dispatches on that
    // key.
    connect(Toolbar1, &ToolBarEx::ButtonClick, this,
            [this](const QString& key) { Toolbar1_ButtonClick(key); });

    auto* Frame1 = new QWidget(this);
    auto* frameLayout = new QHBoxLayout(Frame1);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    // ICm1[0] picks a point sign, ICm1[1] a colour and ICm1[2] a line type; each gets its own
    // image list and width in twips. The loop order {0, 2, 1} places them in the layout as sign,
    // line type, colour.
    const int lists[3] = {1, 3, 2};
    const int widths[3] = {1935, 1575, 1935};
    for (int i : {0, 2, 1}) {
        ICm1[size_t(i)] = new ImageCombo(Frame1);
        ICm1[size_t(i)]->setImageList(&ImageToch(lists[i]));
        ICm1[size_t(i)]->setFixedWidth(ТвипыВПиксели(widths[i]));
        frameLayout->addWidget(ICm1[size_t(i)]);
        // Each connection captures the picker's index, so ICm1_Click and ICm1_Change know which of
        // the three sent the signal.
        connect(ICm1[size_t(i)], &ImageCombo::Click, this, [this, i] { ICm1_Click(i); });
        connect(ICm1[size_t(i)], &ImageCombo::Change, this, [this, i] { ICm1_Change(i); });
    }
    // Combo1 stays hidden here, and Загрузить hides it again.
    Combo1 = new QComboBox(Frame1);
    Combo1->setToolTip(QStringLiteral("Просмотр листа"));
    Combo1->hide();
    frameLayout->addWidget(Combo1);
    auto* band = new QHBoxLayout;
    band->addWidget(Toolbar1);
    band->addSpacing(6);
    band->addWidget(Frame1);
    band->addStretch();

    Pic1 = new Полотно(*this);
    HS1 = new QScrollBar(Qt::Horizontal, this);
    VS1 = new QScrollBar(Qt::Vertical, this);
    // Both bars run from −1000 to 1000 with a page step of 100 and an arrow step of 10. Any change
    // of value redraws, which is why Загрузить blocks their signals when it centres them.
    for (QScrollBar* s : {HS1, VS1}) {
        s->setRange(МинПрокрутки, МаксПрокрутки);
        s->setPageStep(МаксПрокрутки / 10);
        s->setSingleStep(МаксПрокрутки / 100);
        connect(s, &QScrollBar::valueChanged, this, [this] { ОбновитьЧертеж(); });
    }
    // Panels 1 and 2 show the cursor's X and Y. Panel 3 takes the rest of the width and shows
    // messages or the selected item. A click on it steps the selection through the event filter.
    SB2 = new StatusBarEx(this);
    SB2->AddPanel(QString(), 0, 140);
    SB2->AddPanel(QString(), 0, 140);
    SB2->AddPanel(QString(), 1);
    SB2->setPanelToolTipText(1, QStringLiteral("Координата X"));
    SB2->setPanelToolTipText(2, QStringLiteral("Координата Y"));
    // The filter catches mouse presses on panel 3, which are handled in eventFilter.
    SB2->Panels(3)->installEventFilter(this);

    // The picture fills cell (0, 0), with the vertical bar to its right and the horizontal bar
    // beneath it.
    auto* picture = new QGridLayout;
    picture->setSpacing(0);
    picture->addWidget(Pic1, 0, 0);
    picture->addWidget(VS1, 0, 1);
    picture->addWidget(HS1, 1, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(band);
    layout->addLayout(picture, 1);
    layout->addWidget(SB2);

    // The window sees every key before the control that has the focus.
    installEventFilter(this);
    // Only children that exist at this point get the filter, which is enough because the
    // constructor has already created every control.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Returns false when the window should not be shown. Setup runs with ОкноЗагружено false, so
// signals fired along the way draw nothing. The flag is set true only at the end.
bool frmView::Загрузить() {
    ВесьЧертеж = true;
    ЧислоТочекРегистрации = 0;
    // The saved copies serve a return from a sheet to the whole drawing; the
    // drawing here is one sheet, never left, so the lists are not copied.
    КопияТочекЧертежа.clear();
    КопияЛинийЧертежа.clear();
    ОкноЗагружено = false;
    Combo1->hide();
    // An empty ВыборЧертежа has both indices at −1, meaning nothing is selected.
    Выбор = {};
    ВосстановитьПоложениеОкна(*this, QStringLiteral("View"));
    ЧертежИзменен = false;
    ЗаголовокОкна();
    // Zoom starts at 1 and both bars return to 0, the middle of their range. The signal blocker
    // keeps setValue from triggering a redraw before loading finishes.
    КоэффициентУвеличения = 1;
    for (QScrollBar* s : {HS1, VS1}) {
        const QSignalBlocker quiet(s);
        s->setValue(0);
    }
    растр_ = QImage();
    растрЗагружен_ = false;
    // The pickers are refilled and set to their first item. ПоказатьСвойстваВыбранного then
    // disables them, since nothing is selected yet.
    ЗаполнитьЗнакиТочек(*ICm1[0]);
    ЗаполнитьЦвета(*ICm1[1]);
    ЗаполнитьТипыЛиний(*ICm1[2]);
    for (ImageCombo* c : ICm1)
        c->setCurrentIndex(0);
    ПоказатьСвойстваВыбранного();
    // A section counts as graphic only when its index is inside ГрафическиеРазделы and flagged
    // there. Otherwise the pickers stay disabled.
    const bool graphic =
        РазделЧертежа >= 0 && РазделЧертежа < ГрафическиеРазделы.size() && ГрафическиеРазделы[РазделЧертежа];
    if (!graphic)
        for (ImageCombo* c : ICm1)
            c->setEnabled(false);
    РастрРаздела& raster = РастрыРазделов(ЭкземплярЧертежа, РазделЧертежа);
    // In raster insertion mode the text and length buttons are switched off and the raster file
    // has to load. A read error ends loading with a warning.
    if (РежимВставкиРастра) {
        for (const char* key : {"keyItalic", "keyUnder", "keyMetr", "keyABC"})
            Toolbar1->Buttons(QString::fromLatin1(key))->setEnabled(false);
        if (const auto error = ПрочитатьФайлРастра(raster.ИмяФайла, растр_)) {
            dlg::warning(
                QStringLiteral("Произошла ошибка при вставке растра. Возможно файл растра не соответствует "
                               "формату. Ошибка: ") +
                QString::number(error->номер) + u' ' + error->описание);
            return false;
        }
        растрЗагружен_ = true;
        // A zero raster height or width is stored as 1.
        raster.ВысотаРастра = растр_.height() == 0 ? 1 : растр_.height();
        raster.ШиринаРастра = растр_.width() == 0 ? 1 : растр_.width();
        SB2->setPanelText(3, QStringLiteral("Выделите 2 точки на растре и укажите их координаты."));
    } else {
        // With a single point and no registered raster, the extent comes only from that point's
        // sign. The sign text, with commas turned to dots, must be a radius: the word РАДИУС
        // followed by a number, or a non-zero number on its own. For example, "РАДИУС 2,5" becomes
        // "РАДИУС 2.5", the word before the blank matches, and loading continues. An empty sign or
        // a named point sign is refused.
        if (ТочкиЧертежа.size() == 1 && !raster.Зарегистрирован) {
            // One point is enough only when its sign is a circle of a radius.
            const QString sign = ТочкиЧертежа[0].Знак, s = QString(sign).replace(u',', u'.');
            const qsizetype blank = s.indexOf(u' ');
            const bool radiusWord = blank >= 0 && s.left(blank).toUpper() == QStringLiteral("РАДИУС");
            const double number = ЗначениеЧисла(blank >= 0 ? s.mid(blank + 1) : s);
            if (sign.isEmpty() || ЕстьЗнакТочки(sign) || !(radiusWord || number != 0)) {
                dlg::warning(
                    QStringLiteral("Просмотр не может быть выполнен, т.к. необходимо минимум 2 точки для "
                                   "расчета масштаба, либо наличие зарегистрированного в этом разделе "
                                   "растрового изображения."));
                return false;
            }
        }
        // If a registered raster cannot be read, the user chooses whether to remove it. No ends
        // loading. Yes clears it from the section, marks the document changed and continues
        // without a raster, since растрЗагружен_ stays false.
        if (raster.Зарегистрирован) {
            if (const auto error = ПрочитатьФайлРастра(raster.ИмяФайла, растр_)) {
                if (dlg::message(QStringLiteral("Произошла ошибка при открытии растра: ") +
                                     QString::number(error->номер) + u' ' + error->описание +
                                     QStringLiteral(" Удалить растр из раздела?"),
                                 dlg::Buttons::YesNo, dlg::Icon::Exclamation, 2) != dlg::Answer::Yes)
                    return false;
                ОчиститьРастр(РазделЧертежа, ЭкземплярЧертежа);
                ДокументИзменен = true;
                window_.ЗаголовокОкна();
            } else {
                растрЗагружен_ = true;
            }
        } else {
            // Without a registered raster there is nothing to delete.
            Toolbar1->Buttons(QStringLiteral("keyClose"))->setEnabled(false);
        }
        SB2->setPanelText(3, QStringLiteral("Готово."));
    }
    // Styles are marked stale so the first redraw reads the sign, colour and line words again.
    стилиУстарели_ = true;
    ОкноЗагружено = true;
    return true;
}

// Call this once the dialog has closed. Clearing ОкноЗагружено stops any later signal from
// redrawing.
void frmView::ЗакрытьОкно() {
    СохранитьПоложениеОкна(*this, QStringLiteral("View"), true);
    // Leaving the window always returns to the whole drawing.
    ВесьЧертеж = true;
    ОкноЗагружено = false;
}

// The title is the main window's current tab title, with "*" when this drawing has changed,
// followed by the mode name.
void frmView::ЗаголовокОкна() {
    setWindowTitle(
        window_.ЗаголовокВкладки(window_.ВыбраннаяВкладка()) +
        (ЧертежИзменен ? QStringLiteral("* - ") : QStringLiteral(" - ")) +
        (РежимВставкиРастра ? QStringLiteral("Вставка растра") : QStringLiteral("Просмотр чертежа")));
}

// Every redraw request comes through here, so nothing is painted before loading completes. The
// mode flag chooses between the raster picture and the drawing.
void frmView::ОбновитьЧертеж() {
    if (!ОкноЗагружено) return;
    if (РежимВставкиРастра)
        НарисоватьРастр();
    else
        НарисоватьЧертеж();
}

// The factor changes in place; the picture redraws only when it actually changed.
void frmView::Увеличить() {
    if (::Увеличить(КоэффициентУвеличения)) ОбновитьЧертеж();
}

void frmView::Уменьшить() {
    if (::Уменьшить(КоэффициентУвеличения)) ОбновитьЧертеж();
}

void frmView::resizeEvent(QResizeEvent* e) {
    // The picture box redraws when its own size changes; the window's size alone changes nothing drawn.
    QDialog::resizeEvent(e);
}

// A press on panel 3 steps the selection but is not consumed, so the panel still gets it. Every
// other event except key presses goes on unchanged.
bool frmView::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress && watched == SB2->Panels(3)) {
        SB2_PanelClick(3);
        return false;
    }
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, e);
    // What is typed into a picker stays there.
    for (QObject* o = watched; o; o = o->parent())
        if (qobject_cast<QComboBox*>(o)) return false;
    // What Form_KeyDown returns decides whether the key is swallowed or passed on to the focused
    // control.
    auto* k = static_cast<QKeyEvent*>(e);
    return Form_KeyDown(k->key(), k->text());
}

// The arrows move a bar by ШагСтрелки, 100 of its 2000 steps, kept inside the range. The redraw
// after the switch also covers a bar already at its end, where setValue emits nothing. "=" and "_"
// share keys with "+" and "−", so they work without Shift.
bool frmView::Form_KeyDown(int key, const QString& text) {
    const auto step = [](QScrollBar* s, int by) {
        s->setValue(std::clamp(s->value() + by, s->minimum(), s->maximum()));
    };
    switch (key) {
    case Qt::Key_Down:
        step(VS1, ШагСтрелки);
        break;
    case Qt::Key_Up:
        step(VS1, -ШагСтрелки);
        break;
    case Qt::Key_Left:
        step(HS1, -ШагСтрелки);
        break;
    case Qt::Key_Right:
        step(HS1, ШагСтрелки);
        break;
    default:
        if (text == QLatin1String("+") || text == QLatin1String("=")) {
            Увеличить();
        } else if (text == QLatin1String("-") || text == QLatin1String("_")) {
            Уменьшить();
        } else {
            return false;
        }
        return true;
    }
    ОбновитьЧертеж();
    return true;
}

// ОбновитьНаправлениеКолеса records the direction from the delta, modifiers and buttons. A turn
// toward the user zooms out; any other turn zooms in.
void frmView::Pic1_Wheel(int angleDelta, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    ОбновитьНаправлениеКолеса(angleDelta, modifiers, buttons);
    if (wheelTowardsUser())
        Уменьшить();
    else
        Увеличить();
}

// вМир returns (X, Y), where X points north and Y east, so the pair is unpacked as north and east.
// The press point is kept in world metres so a drag can bring it back under the cursor. In raster
// mode, or with no width, there is no picking.
void frmView::Pic1_MouseDown(QPointF pixel) {
    if (!Рамка) return;
    const auto [north, east] = Рамка->вМир(pixel, Pic1->width(), Pic1->height());
    перетаскивание_ = false;
    кнопкаМыши_ = true;
    нажатиеX_ = east;
    нажатиеY_ = north;
    if (РежимВставкиРастра || Pic1->width() <= 0) return;
    SB2->setPanelText(3, QStringLiteral("Готово."));
    // One 280th of the screen's width.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double screenWidth = screen ? screen->geometry().width() : 1024;
    // Metres per pixel times the screen width over 280. For example, a view 100 m wide in 500
    // pixels on a 1400-pixel screen gives t = 100 × 1400 / (500 × 280) = 1 m.
    const double t = (Рамка->Правый - Рамка->Левый) * screenWidth / (Pic1->width() * 280.0);
    // The pick replaces any earlier selection. The redraw highlights the new item and writes its
    // text to panel 3, and the pickers then show its styles.
    Выбор = ВыбратьНаЧертеже(east, north, t);
    НарисоватьЧертеж();
    ПоказатьСвойстваВыбранного();
}

// Coordinates appear in the panels on every move. In raster mode they are raster pixels, not
// metres.
void frmView::Pic1_MouseMove(QPointF pixel, bool buttonHeld) {
    if (!Рамка) return;
    const auto [north, east] = Рамка->вМир(pixel, Pic1->width(), Pic1->height());
    SB2->setPanelText(1, ТекстКоординаты(QStringLiteral("X"), north, РежимВставкиРастра));
    SB2->setPanelText(2, ТекстКоординаты(QStringLiteral("Y"), east, РежимВставкиРастра));
    // A drag needs a held button and a press that started in the picture, shown by кнопкаМыши_.
    if (!buttonHeld || !кнопкаМыши_) return;
    перетаскивание_ = true;
    // СдвинутьЧертеж works out bar values that put the press point back under the cursor in the
    // current frame. Each setValue redraws, and the next move is measured in the new frame.
    int h = HS1->value(), v = VS1->value();
    СдвинутьЧертеж(нажатиеX_, нажатиеY_, east, north, Рамка->ДиапазонПрокруткиX, Рамка->ДиапазонПрокруткиY, h,
                   v);
    HS1->setValue(h);
    VS1->setValue(v);
}

// A release that ends a drag applies the final position and does nothing more. A plain click is a
// pick, already made on press, except in raster mode, where it takes a registration point while
// fewer than two are held.
void frmView::Pic1_MouseUp(QPointF pixel) {
    кнопкаМыши_ = false;
    if (перетаскивание_) {
        Pic1_MouseMove(pixel, true);
        перетаскивание_ = false;
        return;
    }
    if (!РежимВставкиРастра || ЧислоТочекРегистрации >= 2 || !Рамка) return;
    // In raster mode the frame's first axis is the raster's vertical position and the second its
    // horizontal one.
    const auto [v, h] = Рамка->вМир(pixel, Pic1->width(), Pic1->height());
    ТочкаРегистрации(v, h);
}

// Asks for X and then Y of the clicked raster pixel. Cancelling either prompt keeps nothing.
// Points fill slots 0 and 1, and the caller only calls this with fewer than two held.
void frmView::ТочкаРегистрации(double v, double h) {
    РастрРаздела& raster = РастрыРазделов(ЭкземплярЧертежа, РазделЧертежа);
    const auto coordinate = [](const QString& prompt) -> std::optional<double> {
        const std::optional<QString> typed = dlg::input(prompt);
        if (!typed) return std::nullopt;
        return ЗначениеЧисла(QString(*typed).replace(u',', u'.'));
    };
    // A prompt the user cancels takes no point.
    const std::optional<double> X = coordinate(QStringLiteral("Введите координату X точки:"));
    if (!X) return;
    const std::optional<double> Y = coordinate(QStringLiteral("Введите координату Y точки:"));
    if (!Y) return;
    const size_t i = size_t(ЧислоТочекРегистрации);
    raster.ПоложениеПоГоризонтали[i] = h;
    raster.ПоложениеПоВертикали[i] = v;
    raster.КоординатаX[i] = *X;
    raster.КоординатаY[i] = *Y;
    ЧислоТочекРегистрации = int(i) + 1;
    ОбновитьЧертеж();
    if (ЧислоТочекРегистрации < 2) return;
    const dlg::Answer a = dlg::message(
        QStringLiteral(
            "Завершить регистрацию растра (\"Да\"), повторить регистрацию растра - ответьте \"Нет\", "
            "отменить вставку растра - \"Отмена\"?"),
        dlg::Buttons::YesNoCancel, dlg::Icon::Question);
    // Cancel, or closing the question, rejects the whole dialog.
    if (a == dlg::Answer::Cancel || a == dlg::Answer::None) {
        reject();
        return;
    }
    // No starts registration again: the count returns to 0, and the redraw clears the red crosses.
    if (a == dlg::Answer::No) {
        РежимВставкиРастра = true;
        ЧислоТочекРегистрации = 0;
        ОбновитьЧертеж();
        return;
    }
    // If ПроверитьТочкиРегистрации returns a refusal, it is shown and registration starts over.
    if (const std::optional<QString> refusal = ПроверитьТочкиРегистрации(raster)) {
        dlg::warning(*refusal);
        ЧислоТочекРегистрации = 0;
        ОбновитьЧертеж();
        return;
    }
    // Registration is done. The window switches to the drawing view, the label button is enabled
    // again in its current state and the title drops the insertion-mode name.
    РежимВставкиРастра = false;
    МасштабРастра();
    ЗаголовокОкна();
    нажатьКнопку(QStringLiteral("keyABC"), кнопкаНажата(QStringLiteral("keyABC")), true);
    ПоказатьСвойстваВыбранного();
    SB2->setPanelText(3, QStringLiteral("Готово."));
    ОбновитьЧертеж();
}

// Only the whole drawing registers a raster. The document is marked changed only when
// ЗарегистрироватьРастр reports success.
void frmView::МасштабРастра() {
    if (!ВесьЧертеж) return;
    if (!ЗарегистрироватьРастр(РастрыРазделов(ЭкземплярЧертежа, РазделЧертежа))) return;
    ДокументИзменен = true;
    window_.ЗаголовокОкна();
}

// Draws the raster being inserted, in a frame measured in raster pixels, and marks the
// registration points taken so far.
void frmView::НарисоватьРастр() {
    if (!ОкноЗагружено) return;
    const QSize size = Pic1->size();
    if (size.width() <= 0 || size.height() <= 0) return;
    if (Картинка.size() != size) Картинка = QImage(size, QImage::Format_ARGB32_Premultiplied);
    Картинка.fill(Qt::white);
    // Zero sizes count as 1, as they do in Загрузить.
    const double h0 = растр_.height() == 0 ? 1 : растр_.height(),
                 w0 = растр_.width() == 0 ? 1 : растр_.width();
    Рамка = РамкаРастра(h0, w0, ПикселиВТвипыЧисло(size.width()), ПикселиВТвипыЧисло(size.height()),
                        КоэффициентУвеличения, HS1->value(), VS1->value());
    const РамкаЧертежа& f = *Рамка;
    const double w = size.width(), hgt = size.height();
    // Positions are given as (vertical, horizontal) raster pixels, in the order вКартинку takes
    // (X, Y).
    const auto at = [&](double v, double h) { return f.вКартинку(v, h, w, hgt); };
    QPainter p(&Картинка);
    // Only the part of the picture in view is scaled.
    const QRectF target = QRectF(at(h0, 0), at(0, w0)).normalized();
    const QRectF visible = target.intersected(QRectF(0, 0, w, hgt));
    if (!растр_.isNull() && !visible.isEmpty() && target.width() > 0 && target.height() > 0) {
        // sx and sy are raster pixels per picture pixel, so the visible part maps back to a source
        // rectangle. For example, a 4000-pixel raster shown 2000 pixels wide gives sx = 2, and a
        // visible area starting 300 pixels into the target reads from raster column 600.
        const double sx = растр_.width() / target.width(), sy = растр_.height() / target.height();
        p.drawImage(visible, растр_,
                    QRectF((visible.left() - target.left()) * sx, (visible.top() - target.top()) * sy,
                           visible.width() * sx, visible.height() * sy));
    }
    const РастрРаздела& raster = РастрыРазделов(ЭкземплярЧертежа, РазделЧертежа);
    const double d = f.ЕдиницаЗнака;
    p.setPen(QPen(Qt::red, 1));
    // Each chosen point gets a red cross reaching U either side of it, with U measured in raster
    // pixels in this frame.
    for (int i = 0; i < ЧислоТочекРегистрации && i < 2; ++i) {
        const double h = raster.ПоложениеПоГоризонтали[size_t(i)], v = raster.ПоложениеПоВертикали[size_t(i)];
        p.drawLine(at(v, h - d), at(v, h + d));
        p.drawLine(at(v - d, h), at(v + d, h));
    }
    p.end();
    Pic1->update();
}

// Steps to the next item. The redraw highlights it and puts its text in panel 3.
void frmView::SB2_PanelClick(int index) {
    if (index != 3) return;
    ШагВыбора(Выбор);
    ОбновитьЧертеж();
}

// A button counts as pressed when its value is 1. A key with no button counts as not pressed.
bool frmView::кнопкаНажата(const QString& key) const {
    const ToolBarButton* b = Toolbar1->Buttons(key);
    return b && b->Value() == 1;
}

void frmView::нажатьКнопку(const QString& key, bool on, bool enabled) {
    if (ToolBarButton* b = Toolbar1->Buttons(key)) {
        b->setValue(on ? 1 : 0);
        b->setEnabled(enabled);
    }
}

// All pickers and the three format buttons start disabled. Only those that fit the selection are
// filled in, and they are enabled only for the whole drawing of a graphic section. Signals are
// blocked so that filling a picker does not run ICm1_Click or ICm1_Change and write the value
// back.
void frmView::ПоказатьСвойстваВыбранного() {
    for (ImageCombo* c : ICm1)
        c->setEnabled(false);
    for (const char* key : {"keyMetr", "keyItalic", "keyUnder"})
        нажатьКнопку(QString::fromLatin1(key), false, false);
    const int P = int(ТочкиЧертежа.size()) - 1;
    const bool graphic =
        РазделЧертежа >= 0 && РазделЧертежа < ГрафическиеРазделы.size() && ГрафическиеРазделы[РазделЧертежа];
    const bool editable = ВесьЧертеж && graphic;
    // Selects the item of that text (case ignored); a positive number shows as
    // itself on the last item.
    const auto show = [](ImageCombo* c, const QString& value) {
        const int i = c->findText(value, Qt::MatchFixedString);
        if (i >= 0) {
            c->setCurrentIndex(i);
        } else if (ЗначениеЧисла(QString(value).replace(u',', u'.')) > 0) {
            c->setCurrentIndex(c->count() - 1);
            c->setText(value);
        }
    };
    const QSignalBlocker q0(ICm1[0]), q1(ICm1[1]), q2(ICm1[2]);
    // A line index above P names extra line линия − P − 1. An index from 0 to P names the contour
    // segment that starts at that point. An extra-line index past the list's end leaves everything
    // disabled.
    if (Выбор.линия >= 0) {
        QString colour, type;
        if (Выбор.линия > P) {
            const size_t k = size_t(Выбор.линия - P - 1);
            if (k >= ЛинииЧертежа.size()) return;
            colour = ЛинииЧертежа[k].ЦветЛинии;
            type = ЛинииЧертежа[k].ТипЛинии;
            нажатьКнопку(QStringLiteral("keyMetr"), ЛинииЧертежа[k].ДлинуПодписать, ВесьЧертеж);
        } else {
            colour = ТочкиЧертежа[size_t(Выбор.линия)].ЦветЛинии;
            type = ТочкиЧертежа[size_t(Выбор.линия)].ТипЛинии;
        }
        show(ICm1[2], type);
        ICm1[2]->setEnabled(editable);
        // The colour picker goes back to its first item first, so a colour it cannot show does not
        // keep the previous selection's entry.
        ICm1[1]->setCurrentIndex(0);
        show(ICm1[1], colour);
        ICm1[1]->setEnabled(editable);
    }
    // When both a point and a line are selected, this branch runs last, so the colour picker ends
    // up showing the point's colour.
    if (Выбор.точка >= 0 && Выбор.точка <= P) {
        const ТочкаЧертежа& p = ТочкиЧертежа[size_t(Выбор.точка)];
        нажатьКнопку(QStringLiteral("keyItalic"), p.Курсив, ВесьЧертеж);
        нажатьКнопку(QStringLiteral("keyUnder"), p.Подчеркнутый, ВесьЧертеж);
        double size = 0;
        // A sign name found among the items is selected. Any other sign, an empty name included,
        // shows its raw text on the last item.
        const QString name = РазобратьЗнакТочки(p.Знак, size);
        const int i = ICm1[0]->findText(name, Qt::MatchFixedString);
        if (i >= 0 && !name.isEmpty()) {
            ICm1[0]->setCurrentIndex(i);
        } else {
            ICm1[0]->setCurrentIndex(ICm1[0]->count() - 1);
            ICm1[0]->setText(p.Знак);
        }
        ICm1[0]->setEnabled(editable);
        ICm1[1]->setCurrentIndex(0);
        show(ICm1[1], p.Цвет);
        ICm1[1]->setEnabled(editable);
    }
}

// Runs when an item is clicked, and only for the whole drawing. The last item of each picker is a
// command that asks for a custom value: a radius for a sign, a colour from a dialog, or a width in
// millimetres for a line type.
void frmView::ICm1_Click(int index) {
    if (!ВесьЧертеж) return;
    ImageCombo* c = ICm1[size_t(index)];
    const bool command = c->currentIndex() == c->count() - 1;
    const int P = int(ТочкиЧертежа.size()) - 1;
    QString value = c->Text();
    if (index == 0) {
        if (command) {
            const std::optional<QString> answer = dlg::input(
                QStringLiteral("Введите радиус окружности в метрах:"), dlg::programTitle(), QString());
            // A cancelled or blank answer leaves the point as it was.
            if (!answer || ОбрезатьПробелы(*answer).isEmpty()) return ПоказатьСвойстваВыбранного();
            value = *answer;
            c->setText(value);
        }
        // A sign applies only to a selected point.
        if (Выбор.точка < 0 || Выбор.точка > P) return;
        ТочкиЧертежа[size_t(Выбор.точка)].Знак = value;
        ТочкиЧертежа[size_t(Выбор.точка)].Изменена = true;
    } else if (index == 1) {
        if (command) {
            QColorDialog dialog(this);
            if (dlg::exec(dialog) != QDialog::Accepted) return ПоказатьСвойстваВыбранного();
            const QColor chosen =
                dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
            // The chosen colour is stored as the decimal text of its OLE value, the same form that
            // цветСлова reads back.
            value = QString::number(oleFromColor(chosen));
            c->setText(value);
        }
        // A colour goes to the selected point first, then to an extra line, then to a contour
        // segment.
        if (Выбор.точка >= 0 && Выбор.точка <= P) {
            ТочкиЧертежа[size_t(Выбор.точка)].Цвет = value;
            ТочкиЧертежа[size_t(Выбор.точка)].Изменена = true;
        } else if (Выбор.линия > P && size_t(Выбор.линия - P - 1) < ЛинииЧертежа.size()) {
            ЛинииЧертежа[size_t(Выбор.линия - P - 1)].ЦветЛинии = value;
            ЛинииЧертежа[size_t(Выбор.линия - P - 1)].Изменена = true;
        } else if (Выбор.линия >= 0) {
            ТочкиЧертежа[size_t(Выбор.линия)].ЦветЛинии = value;
            ТочкиЧертежа[size_t(Выбор.линия)].Изменена = true;
        } else {
            return;
        }
    } else {
        if (command) {
            const std::optional<QString> answer = dlg::input(
                QStringLiteral("Введите толщину линии в миллиметрах:"), dlg::programTitle(), sTxtLineW);
            if (!answer || ОбрезатьПробелы(*answer).isEmpty()) return ПоказатьСвойстваВыбранного();
            sTxtLineW = *answer;
            value = *answer;
            c->setText(value);
        }
        if (Выбор.линия > P && size_t(Выбор.линия - P - 1) < ЛинииЧертежа.size()) {
            ЛинииЧертежа[size_t(Выбор.линия - P - 1)].ТипЛинии = value;
            ЛинииЧертежа[size_t(Выбор.линия - P - 1)].Изменена = true;
        } else if (Выбор.линия >= 0 && Выбор.линия <= P) {
            ТочкиЧертежа[size_t(Выбор.линия)].ТипЛинии = value;
            ТочкиЧертежа[size_t(Выбор.линия)].Изменена = true;
        } else {
            return;
        }
    }
    // Reached only after a field was written. The drawing is marked changed and redrawn.
    отметитьИзменение();
}

// Handles text typed into a picker. A field is written, and the drawing marked changed, only when
// the text differs from what it holds.
void frmView::ICm1_Change(int index) {
    if (!ВесьЧертеж) return;
    const QString value = ICm1[size_t(index)]->Text();
    const int P = int(ТочкиЧертежа.size()) - 1;
    const auto write = [](QString& field, bool& changed, const QString& v) {
        if (field == v) return false;
        field = v;
        changed = true;
        return true;
    };
    bool written = false;
    ЛинияЧертежа* extra = Выбор.линия > P && size_t(Выбор.линия - P - 1) < ЛинииЧертежа.size()
                              ? &ЛинииЧертежа[size_t(Выбор.линия - P - 1)]
                              : nullptr;
    ТочкаЧертежа* segment =
        Выбор.линия >= 0 && Выбор.линия <= P ? &ТочкиЧертежа[size_t(Выбор.линия)] : nullptr;
    ТочкаЧертежа* point = Выбор.точка >= 0 && Выбор.точка <= P ? &ТочкиЧертежа[size_t(Выбор.точка)] : nullptr;
    if (index == 0) {
        if (point) written = write(point->Знак, point->Изменена, value);
    } else if (index == 1) {
        if (point)
            written = write(point->Цвет, point->Изменена, value);
        else if (extra)
            written = write(extra->ЦветЛинии, extra->Изменена, value);
        else if (segment)
            written = write(segment->ЦветЛинии, segment->Изменена, value);
    } else if (ЗначениеЧисла(QString(value).replace(u',', u'.')) > 0) {
        if (extra)
            written = write(extra->ТипЛинии, extra->Изменена, value);
        else if (segment)
            written = write(segment->ТипЛинии, segment->Изменена, value);
    }
    if (written) отметитьИзменение();
}

// Marking the styles stale makes the redraw read the words of every point and line again,
// including the one just changed.
void frmView::отметитьИзменение() {
    ЧертежИзменен = true;
    стилиУстарели_ = true;
    ЗаголовокОкна();
    НарисоватьЧертеж();
}

// keyABC only redraws, since the drawing reads the button's state. The format buttons copy their
// new state into the selected point or extra line.
void frmView::Toolbar1_ButtonClick(const QString& key) {
    const int P = int(ТочкиЧертежа.size()) - 1;
    if (key == QLatin1String("keyLarge")) {
        Увеличить();
    } else if (key == QLatin1String("keySmall")) {
        Уменьшить();
    } else if (key == QLatin1String("keyABC")) {
        ОбновитьЧертеж();
    } else if (key == QLatin1String("keyItalic") || key == QLatin1String("keyUnder")) {
        if (!ВесьЧертеж || Выбор.точка < 0 || Выбор.точка > P) return;
        ТочкаЧертежа& p = ТочкиЧертежа[size_t(Выбор.точка)];
        (key == QLatin1String("keyItalic") ? p.Курсив : p.Подчеркнутый) = кнопкаНажата(key);
        p.Изменена = true;
        отметитьИзменение();
    } else if (key == QLatin1String("keyMetr")) {
        // A length label exists only on extra lines, so keyMetr needs a selection above P that is
        // still inside ЛинииЧертежа.
        if (!ВесьЧертеж || Выбор.линия <= P || size_t(Выбор.линия - P - 1) >= ЛинииЧертежа.size()) return;
        ЛинияЧертежа& l = ЛинииЧертежа[size_t(Выбор.линия - P - 1)];
        l.ДлинуПодписать = кнопкаНажата(key);
        l.Изменена = true;
        отметитьИзменение();
    } else if (key == QLatin1String("keyClose")) {
        // Removal is refused on a sheet and on a section without a raster, and it asks for
        // confirmation. It then clears the section's raster, drops the loaded and the reduced
        // image, and marks the document changed.
        if (!ВесьЧертеж)
            return dlg::warning(
                QStringLiteral("Выделен лист чертежа, поэтому функция удаления растра не выполнима. "
                               "Выберите в поле со списком \"Весь чертеж\"."));
        РастрРаздела& raster = РастрыРазделов(ЭкземплярЧертежа, РазделЧертежа);
        if (!raster.Зарегистрирован)
            return dlg::warning(QStringLiteral(
                "В этот раздел растр не был вставлен, поэтому функция удаления растра не выполнима."));
        if (dlg::message(QStringLiteral("Удалить растр из данного раздела?"), dlg::Buttons::YesNo,
                         dlg::Icon::Question, 2) != dlg::Answer::Yes)
            return;
        ОчиститьРастр(РазделЧертежа, ЭкземплярЧертежа);
        растр_ = QImage();
        уменьшенныйРастр_ = QImage();
        растрЗагружен_ = false;
        ДокументИзменен = true;
        window_.ЗаголовокОкна();
        ОбновитьЧертеж();
    }
}

namespace {

// One point sign centred on c (its dot included), sz its radius or half-size
// and U the sign unit, in pixels.
void нарисоватьЗнак(QPainter& p, QPointF c, ФигураЗнака figure, double sz, double U, const QColor& colour) {
    // The pen is cosmetic, so every outline stays one pixel wide at any transform.
    QPen pen(colour, 1);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.fillRect(QRectF(std::floor(c.x()), std::floor(c.y()), 1, 1), colour); // the point's own pixel
    // A square covers 2·sz on each side, centred on c.
    const QRectF box(c - QPointF(sz, sz), c + QPointF(sz, sz));
    switch (figure) {
    case ФигураЗнака::Нет:
        break;
    case ФигураЗнака::Окружность:
        p.drawEllipse(c, sz, sz);
        break;
    case ФигураЗнака::Диск:
        p.setBrush(colour);
        p.drawEllipse(c, sz, sz);
        p.setBrush(Qt::NoBrush);
        break;
    case ФигураЗнака::Квадрат:
        p.drawRect(box);
        break;
    case ФигураЗнака::КвадратЗал:
        p.fillRect(box, colour);
        break;
    // A filled square crossed by three white lines at 1.2 U from the centre: its right side, its
    // bottom side and the diagonal between them. Picture y grows downward.
    case ФигураЗнака::КвадратПол: {
        p.fillRect(box, colour);
        const double t = 1.2 * U;
        p.setPen(Qt::white);
        p.drawLine(c + QPointF(t, -t), c + QPointF(t, t));
        p.drawLine(c + QPointF(-t, t), c + QPointF(t, t));
        p.drawLine(c + QPointF(-t, t), c + QPointF(t, -t));
        break;
    }
    // The station sign ignores sz: a cross with arms of 2 U and a circle of radius U.
    case ФигураЗнака::Станция:
        p.drawLine(c + QPointF(0, -2 * U), c + QPointF(0, 2 * U));
        p.drawLine(c + QPointF(-2 * U, 0), c + QPointF(2 * U, 0));
        p.drawEllipse(c, U, U);
        break;
    // Picture y grows downward, so the base at +sz is the bottom edge and the apex at −sz points
    // up.
    case ФигураЗнака::ТреугольникВверх:
        p.drawLine(c + QPointF(-sz, sz), c + QPointF(sz, sz));
        p.drawLine(c + QPointF(-sz, sz), c + QPointF(0, -sz));
        p.drawLine(c + QPointF(0, -sz), c + QPointF(sz, sz));
        break;
    case ФигураЗнака::ТреугольникВниз:
        p.drawLine(c + QPointF(-sz, -sz), c + QPointF(sz, -sz));
        p.drawLine(c + QPointF(-sz, -sz), c + QPointF(0, sz));
        p.drawLine(c + QPointF(0, sz), c + QPointF(sz, -sz));
        break;
    }
}

} // namespace

// Rebuilds the per-point and per-line style caches from the words in ТочкиЧертежа and
// ЛинииЧертежа. НарисоватьЧертеж calls it when styles are stale or either list's size has changed.
// It also drops the laid-out names and the contour pass, so both are rebuilt.
void frmView::разобратьСтили() {
    глифыИмен_.начала.clear(); // the names and contours are laid out anew with the styles
    проходКонтуров_.reset();
    цветаТочек_.clear();
    знакиТочек_.clear();
    особыеТочки_ = false;
    видыТочек_.clear();
    видыСегментов_.clear();
    номераТочек_.clear();
    номераСегментов_.clear();
    стилиЛиний_.clear();
    номераТочек_.reserve(ТочкиЧертежа.size());
    номераСегментов_.reserve(ТочкиЧертежа.size());
    мир_.clear();
    мир_.reserve(ТочкиЧертежа.size());
    // A drawing has few distinct sign, colour and line words: each is read
    // once, and a point names its style and its segment's by number.
    QHash<QString, int> signs, colours, types;
    std::vector<СтильТочки> signStyles;
    std::vector<QColor> colourList;
    std::vector<СтильЛинии> typeStyles;
    QHash<QPair<int, int>, quint32> pointStyles, segmentStyles;
    QHash<QRgb, int> colourNumbers;
    std::map<std::tuple<int, double, QRgb>, int> signNumbers;
    // The first use of a word appends its parsed colour, so a word's number is its index in
    // colourList.
    const auto colour = [&](const QString& word) {
        auto it = colours.constFind(word);
        if (it == colours.cend()) {
            it = colours.insert(word, int(colourList.size()));
            colourList.push_back(цветСлова(word));
        }
        return *it;
    };
    const auto type = [&](const QString& word) {
        auto it = types.constFind(word);
        if (it == types.cend()) {
            it = types.insert(word, int(typeStyles.size()));
            // A type style keeps only the kind and width read from the word; its colour is filled
            // in per use.
            typeStyles.push_back({QColor(), ВидЛинииТипа(word), ТолщинаЛинии(word)});
        }
        return *it;
    };
    const auto line = [&](const QString& colourWord, const QString& typeWord) {
        СтильЛинии s = typeStyles[size_t(type(typeWord))];
        s.цвет = colourList[size_t(colour(colourWord))];
        return s;
    };
    const auto sign = [&](const QString& word) {
        auto it = signs.constFind(word);
        if (it == signs.cend()) {
            double r = 0;
            const QString upper = РазобратьЗнакТочки(word, r).toUpper();
            it = signs.insert(word, int(signStyles.size()));
            signStyles.push_back({QColor(), ФигураЗнакаТочки(upper), r});
        }
        return *it;
    };
    // The first use of a (sign, colour) pair numbers its RGB in цветаТочек_. When it has a figure,
    // its (figure, size, RGB) is numbered in знакиТочек_, so each distinct picture is drawn once
    // per redraw.
    const auto pointStyle = [&](int signNumber, int colourNumber) {
        СтильТочки point = signStyles[size_t(signNumber)];
        point.цвет = colourList[size_t(colourNumber)];
        const QRgb rgb = point.цвет.rgb();
        auto c = colourNumbers.constFind(rgb);
        if (c == colourNumbers.cend()) {
            c = colourNumbers.insert(rgb, int(цветаТочек_.size()));
            цветаТочек_.push_back(rgb);
        }
        point.цветНомер = *c;
        if (point.фигура.фигура != ФигураЗнака::Нет) {
            const auto key = std::tuple(int(point.фигура.фигура), point.фигура.размер, rgb);
            auto k = signNumbers.find(key);
            if (k == signNumbers.end()) {
                k = signNumbers.emplace(key, int(знакиТочек_.size())).first;
                знакиТочек_.emplace_back(point.фигура, point.цвет);
            }
            point.знакНомер = k->second;
        }
        return point;
    };
    for (const ТочкаЧертежа& p : ТочкиЧертежа) {
        const QPair<int, int> pointKey(sign(p.Знак), colour(p.Цвет));
        auto it = pointStyles.constFind(pointKey);
        if (it == pointStyles.cend()) {
            it = pointStyles.insert(pointKey, quint32(видыТочек_.size()));
            видыТочек_.push_back(pointStyle(pointKey.first, pointKey.second));
        }
        номераТочек_.push_back(*it);
        // A point's segment style is the style of the contour segment that starts at that point.
        const QPair<int, int> segmentKey(type(p.ТипЛинии), colour(p.ЦветЛинии));
        auto k = segmentStyles.constFind(segmentKey);
        if (k == segmentStyles.cend()) {
            k = segmentStyles.insert(segmentKey, quint32(видыСегментов_.size()));
            видыСегментов_.push_back(line(p.ЦветЛинии, p.ТипЛинии));
        }
        номераСегментов_.push_back(*k);
        // Any radius sign, or any named point in italics or underlined, sends pass 13 down its
        // slower per-point path.
        особыеТочки_ =
            особыеТочки_ || видыТочек_[*it].радиус > 0 || ((p.Курсив || p.Подчеркнутый) && !p.Имя.isEmpty());
        // мир_ keeps each point's X and Y in list order, so a point's index also indexes its
        // position.
        мир_.emplace_back(p.X, p.Y);
    }
    for (const ЛинияЧертежа& l : ЛинииЧертежа)
        стилиЛиний_.push_back(line(l.ЦветЛинии, l.ТипЛинии));
    // The extent grows with a sign's size, so it is measured with the styles.
    пределы_ = ИзмеритьЧертеж();
    стилиУстарели_ = false;
}

// Names are laid out in point order, so a point's index finds its glyphs in глифыИмен_.
void frmView::разложитьИмена(const QFont& font, const QRawFont& raw) {
    РазложитьТексты(глифыИмен_, font, raw, ТочкиЧертежа.size(),
                    [](size_t i) -> const QString& { return ТочкиЧертежа[i].Имя; });
}

// Paints the drawing in passes 10 to 15 into Картинка: raster, extra lines, contours with labels,
// points with names and signs, then the selection. The frame is stored in Рамка for the mouse
// handlers.
void frmView::НарисоватьЧертеж() {
    if (!ОкноЗагружено) return;
    const QSize size = Pic1->size();
    if (size.width() <= 0 || size.height() <= 0) return;
    if (Картинка.size() != size) Картинка = QImage(size, QImage::Format_ARGB32_Premultiplied);
    Картинка.fill(Qt::white);
    const РастрРаздела& raster = РастрыРазделов(ЭкземплярЧертежа, РазделЧертежа);
    const ГраницыРастра bounds{raster.XНижнегоКрая, raster.XВерхнегоКрая, raster.YЛевогоКрая,
                               raster.YПравогоКрая};
    // Counts that no longer match the shared lists mean points or lines were added or removed
    // since the last parse.
    if (стилиУстарели_ || номераТочек_.size() != ТочкиЧертежа.size() ||
        стилиЛиний_.size() != ЛинииЧертежа.size())
        разобратьСтили();
    // The raster's bounds take part only when it is registered. If nothing can be drawn, the
    // picture stays white and the previous Рамка is kept.
    const auto frame = РассчитатьРамку(raster.Зарегистрирован ? &bounds : nullptr, пределы_,
                                       ПикселиВТвипыЧисло(size.width()), ПикселиВТвипыЧисло(size.height()),
                                       КоэффициентУвеличения, HS1->value(), VS1->value());
    if (!frame) {
        Pic1->update();
        return;
    }
    Рамка = frame;
    const double w = size.width(), h = size.height();
    const РамкаЧертежа& f = *frame;
    // X runs north and Y east: the pixel column comes from Y − Левый and the row from Верхний − X.
    // For example, with Левый 100, Правый 200 and w = 500, sx is 5 and Y = 150 lands at column
    // 250. With Верхний 300, Нижний 200 and h = 400, X = 250 lands at row 200.
    const double sx = w / (f.Правый - f.Левый), sy = h / (f.Верхний - f.Нижний);
    const auto at = [&](double X, double Y) { return QPointF((Y - f.Левый) * sx, (f.Верхний - X) * sy); };
    // Upx is the sign unit U in pixels, and sizes every sign and mark.
    const double U = f.ЕдиницаЗнака, Upx = U / (f.Правый - f.Левый) * w;
    // The view reaches 20 pixels past each edge, so items whose points lie just outside still show
    // the part that reaches in.
    const QRectF view = QRectF(0, 0, w, h).adjusted(-20, -20, 20, 20);
    const bool labels = кнопкаНажата(QStringLiteral("keyABC"));

    QPainter p(&Картинка);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Pass 10: the registered raster, of which only the part in view is scaled.
    if (raster.Зарегистрирован && растрЗагружен_ && !растр_.isNull()) {
        // The raster's top-left corner is its upper X edge at its left Y edge.
        const QRectF target =
            QRectF(at(raster.XВерхнегоКрая, raster.YЛевогоКрая), at(raster.XНижнегоКрая, raster.YПравогоКрая))
                .normalized();
        const QRectF visible = target.intersected(QRectF(0, 0, w, h));
        if (!visible.isEmpty() && target.width() > 0 && target.height() > 0) {
            // Shown smaller than it is, the raster is scaled once per zoom and
            // then only copied while the view moves.
            const QSize shown = target.size().toSize();
            // A reduced copy is used only when the raster shows narrower than it is and no more
            // than four picture-sizes across in each direction. That copy is rebuilt only when the
            // shown size changes, so panning reuses it.
            const bool reduced =
                shown.width() < растр_.width() && shown.width() <= 4 * w && shown.height() <= 4 * h;
            if (reduced && уменьшенныйРастр_.size() != shown) уменьшенныйРастр_ = растр_.scaled(shown);
            const QImage& from = reduced ? уменьшенныйРастр_ : растр_;
            const double sx = from.width() / target.width(), sy = from.height() / target.height();
            const QRectF source((visible.left() - target.left()) * sx, (visible.top() - target.top()) * sy,
                                visible.width() * sx, visible.height() * sy);
            p.drawImage(visible, from, source);
        }
    }

    // A segment with both ends in view needs no clipping.
    const auto inside = [&view](const QLineF& l) { return view.contains(l.p1()) && view.contains(l.p2()); };
    const auto segment = [&](QPointF a, QPointF b, const QPen& pen) {
        QLineF l(a, b);
        if (!inside(l) && !обрезать(l, view)) return;
        p.setPen(pen);
        p.drawLine(l);
    };
    // Solid segments are gathered by colour and width and drawn together at
    // the end of their pass; the lists keep their room from one redraw to the next.
    QHash<QPair<QRgb, int>, QVector<QLineF>>& solid = сплошные_;
    // Drawn in bands: each band draws the segments that reach it, colour by
    // colour in the order one painter would, a few thousand at a time (a
    // painter draws the lines of one call one after another).
    const auto flush = [&] {
        // Collects the non-empty lists, then draws them in bands whose count ЧислоПолос derives
        // from the number of segments. Each band draws the lines whose rows, widened by the pen
        // width plus 2 pixels, meet its rows, in batches of 4096. It sets a colour's pen only when
        // something is drawn. The lists are emptied afterwards but keep their room.
        std::vector<std::pair<QPair<QRgb, int>, const QVector<QLineF>*>> lists;
        qsizetype segments = 0;
        for (auto it = solid.cbegin(); it != solid.cend(); ++it)
            if (!it.value().isEmpty()) {
                lists.emplace_back(it.key(), &it.value());
                segments += it.value().size();
            }
        if (segments > 0)
            РисоватьПолосами(Картинка, ЧислоПолос(segments), [&lists](QPainter& q, int, int top, int bottom) {
                constexpr int Порция = 4096;
                std::vector<QLineF> band;
                band.reserve(Порция);
                for (const auto& entry : lists) {
                    const auto& key = entry.first;
                    const auto& lines = entry.second;
                    const double reach = key.second + 2;
                    bool pen = false;
                    const auto draw = [&] {
                        if (band.empty()) return;
                        if (!pen) {
                            QPen linePen(QColor::fromRgb(key.first), key.second);
                            linePen.setCosmetic(true);
                            q.setPen(linePen);
                            pen = true;
                        }
                        q.drawLines(band.data(), int(band.size()));
                        band.clear();
                    };
                    for (const QLineF& l : *lines)
                        if (std::min(l.y1(), l.y2()) - reach <= bottom &&
                            std::max(l.y1(), l.y2()) + reach >= top) {
                            band.push_back(l);
                            if (band.size() == Порция) draw();
                        }
                    draw();
                }
            });
        for (QVector<QLineF>& lines : solid)
            lines.clear();
    };
    // Draws one line in its kind. Every kind but the solid one uses a one-pixel pen, and only
    // solid lines take the style's width. Solid lines are collected for the next flush, so they
    // land after the other kinds drawn in the same pass.
    const auto draw = [&](const ЛинияЧертежа& l, const СтильЛинии& s, bool lengthLabel) {
        const QPointF a = at(l.X1, l.Y1), b = at(l.X2, l.Y2);
        const auto pen = [&](Qt::PenStyle style, int width = 1) {
            QPen pn(s.цвет, width, style);
            pn.setCosmetic(true);
            return pn;
        };
        switch (s.вид) {
        case ВидЛинии::Нет:
            break;
        case ВидЛинии::Пунктирная:
            segment(a, b, pen(Qt::DotLine));
            break;
        case ВидЛинии::ДлинПунктир:
            segment(a, b, pen(Qt::DashLine));
            break;
        case ВидЛинии::Пунктир1:
            segment(a, b, pen(Qt::DashDotLine));
            break;
        case ВидЛинии::Пунктир2:
            segment(a, b, pen(Qt::DashDotDotLine));
            break;
        case ВидЛинии::ШирПунктир: {
            segment(a, b, pen(Qt::DotLine));
            // The second dotted line is shifted by U/50 metres in both X and Y.
            const double d = U / 50;
            segment(at(l.X1 + d, l.Y1 + d), at(l.X2 + d, l.Y2 + d), pen(Qt::DotLine));
            break;
        }
        case ВидЛинии::Двойная:
        case ВидЛинии::ДвПунктир:
            for (const ЛинияЧертежа& o : СмещенныеЛинии(l, U))
                segment(at(o.X1, o.Y1), at(o.X2, o.Y2),
                        pen(s.вид == ВидЛинии::Двойная ? Qt::SolidLine : Qt::DotLine));
            break;
        case ВидЛинии::СтрелкаВлево:
        case ВидЛинии::СтрелкаВправо: {
            // After the shaft, the head is drawn as three sides: corner one to the tip, the base
            // between the corners, and corner two to the tip. A line of no length gets no head.
            segment(a, b, pen(Qt::SolidLine));
            const bool right = s.вид == ВидЛинии::СтрелкаВправо;
            if (const auto c = УголкиСтрелки(l, right)) {
                const QPointF tip = right ? b : a, p1 = at((*c)[0].first, (*c)[0].second),
                              p3 = at((*c)[1].first, (*c)[1].second);
                segment(p1, tip, pen(Qt::SolidLine));
                segment(p3, p1, pen(Qt::SolidLine));
                segment(p3, tip, pen(Qt::SolidLine));
            }
            break;
        }
        case ВидЛинии::Сплошная: {
            QLineF line(a, b);
            if (inside(line) || обрезать(line, view)) solid[{s.цвет.rgb(), s.толщина}].append(line);
            break;
        }
        }
        // The length text hangs below the midpoint, with its top at the midpoint, and only while
        // labels are on and the midpoint is in view.
        if (lengthLabel && labels) {
            const QPointF mid = (a + b) / 2;
            if (view.contains(mid)) {
                p.setPen(s.цвет);
                p.drawText(mid + QPointF(0, p.fontMetrics().ascent()), ТекстДлины(ДлинаЛинии(l)));
            }
        }
    };

    // Pass 11: the extra lines.
    for (size_t k = 0; k < ЛинииЧертежа.size(); ++k)
        draw(ЛинииЧертежа[k], стилиЛиний_[k], ЛинииЧертежа[k].ДлинуПодписать);
    // Extra lines are flushed before the contours, so contour segments paint over them.
    flush();

    // Pass 12: contour outlines and their labels.
    if (ВесьЧертеж) {
        // Short labels are on when the main window's field МППечСокКадНомера holds "1".
        const int row = НомерЗакладки(QStringLiteral("МППечСокКадНомера"));
        const bool shortLabels = row >= 0 && window_.ЗначениеПоля(row) == QLatin1String("1");
        // Zooming and scrolling change neither the contours nor their labels.
        if (!проходКонтуров_ || короткиеМетки_ != shortLabels) {
            проходКонтуров_ = ОбойтиКонтуры(ТочкиЧертежа, shortLabels);
            короткиеМетки_ = shortLabels;
            глифыМеток_.начала.clear();
        }
        const ПроходКонтуров& pass = *проходКонтуров_;
        // Solid segments, nearly all of them, go straight to their colour's
        // list (the list of the last colour at hand); the others are drawn
        // by their type.
        QPair<QRgb, int> lastKey;
        QVector<QLineF>* lastList = nullptr;
        for (const auto& [i, k] : pass.отрезки) {
            const СтильЛинии& style = стильСегмента(size_t(i));
            if (style.вид == ВидЛинии::Сплошная) {
                // Positions come from the cached мир_, not from the point records.
                const QPointF &from = мир_[size_t(i)], &to = мир_[size_t(k)];
                QLineF line(at(from.x(), from.y()), at(to.x(), to.y()));
                if (!inside(line) && !обрезать(line, view)) continue;
                const QPair<QRgb, int> key{style.цвет.rgb(), style.толщина};
                if (!lastList || key != lastKey) {
                    lastKey = key;
                    lastList = &solid[key];
                }
                lastList->append(line);
                continue;
            }
            // Non-solid segments go through draw as a temporary line, without a length label.
            ЛинияЧертежа l;
            l.X1 = ТочкиЧертежа[size_t(i)].X;
            l.Y1 = ТочкиЧертежа[size_t(i)].Y;
            l.X2 = ТочкиЧертежа[size_t(k)].X;
            l.Y2 = ТочкиЧертежа[size_t(k)].Y;
            draw(l, style, false);
        }
        flush();
        // Labels as glyph runs, as the point names below.
        const QRawFont raw = QRawFont::fromFont(p.font());
        const double ascent = p.fontMetrics().ascent();
        QVector<quint32>& glyphs = меткиГлифы_;
        QVector<QPointF>& positions = меткиМеста_;
        glyphs.clear();
        positions.clear();
        p.setPen(Qt::black);
        if (raw.isValid())
            РазложитьТексты(глифыМеток_, p.font(), raw, pass.метки.size(),
                            [&pass](size_t k) -> const QString& { return pass.метки[k].текст; });
        for (size_t k = 0; k < pass.метки.size(); ++k) {
            const МеткаКонтура& m = pass.метки[k];
            QPointF at0 = at(m.X, m.Y);
            if (!view.contains(at0) || m.текст.isEmpty()) continue;
            at0 += QPointF(0, ascent);
            if (!raw.isValid()) {
                p.drawText(at0, m.текст);
                continue;
            }
            глифыМеток_.поставить(k, at0, glyphs, positions);
        }
        if (!glyphs.isEmpty())
            НарисоватьГлифыПолосами(Картинка, p.font(), {{QColor(Qt::black).rgb(), &glyphs, &positions}});
    }

    // Pass 13: dots, names, signs and radius circles. Every sign is stamped
    // from a small picture drawn once per redraw and kind.
    const double pxPerMetre = w / (f.Правый - f.Левый);
    // For example, sz = 3.456 pixels is stored in the key as 345, in bits 32 to 55, beside the
    // figure in the top byte and the RGB in the low bits.
    QHash<quint64, QImage> stamps; // by figure, size and colour
    const auto stamp = [&](const ЗнакФигуры& figure, const QColor& colour) -> const QImage& {
        const double sz = figure.размер * Upx;
        const quint64 key =
            (quint64(figure.фигура) << 56) | (quint64(int(sz * 100) & 0xFFFFFF) << 32) | colour.rgb();
        if (auto it = stamps.constFind(key); it != stamps.cend()) return *it;
        // The image must fit the station's 2 U arms as well as the figure. For example, Upx = 3
        // and sz = 4 give half = 6 + 2 = 8, a 17 × 17 image with its centre at 8.5.
        const int half = int(std::ceil(std::max(2 * Upx, sz))) + 2;
        QImage image(2 * half + 1, 2 * half + 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter q(&image);
        нарисоватьЗнак(q, QPointF(half + 0.5, half + 0.5), figure.фигура, sz, Upx, colour);
        q.end();
        return *stamps.insert(key, image);
    };
    // A sign's picture is centred on the pixel of its point.
    const auto stampCorner = [](QPointF c, const QImage& image) {
        // Pixel half of the image lies on floor(c), the same pixel нарисоватьЗнак marks as the
        // point's own.
        const int half = image.width() / 2;
        return QPoint(int(std::floor(c.x())) - half, int(std::floor(c.y())) - half);
    };
    QFont font = p.font();
    const QFontMetricsF metrics(font);
    // A name starts one space to the right of its point, with its top at the point.
    const QPointF labelOffset(metrics.horizontalAdvance(u' '), metrics.ascent());
    // Upright names are laid out glyph by glyph and drawn as one run per
    // colour; shaping each of many short names costs more than drawing them.
    const QRawFont raw = QRawFont::fromFont(font);
    if (labels && raw.isValid()) разложитьИмена(font, raw);
    // Without radius circles and slanted or underlined names, signs, dots
    // and names are drawn in bands side by side: each band takes the points
    // that reach it, in their order, then its dots and names by colour.
    if (!особыеТочки_ && (!labels || raw.isValid())) {
        std::vector<QImage> signImages;
        for (const auto& [figure, colour] : знакиТочек_)
            signImages.push_back(stamp(figure, colour));
        const QString fontText = font.toString();
        const size_t colours = цветаТочек_.size();
        // The points in view with their pixels, then each band's share of
        // them: those whose sign, dot or name can reach its rows, in their order.
        видимые_.clear();
        видимые_.reserve(мир_.size());
        for (size_t i = 0; i < мир_.size(); ++i) {
            const QPointF c = at(мир_[i].x(), мир_[i].y());
            if (view.contains(c)) видимые_.push_back({c, quint32(i)});
        }
        // A name can reach its glyphs' extent plus 4 pixels either side of its baseline. Labels
        // count four times as much work when ЧислоПолос chooses the number of bands.
        const double nameReach = labels ? ДосягаемостьГлифа(raw) + 4 : 0;
        const qsizetype work = qsizetype(ТочкиЧертежа.size()) * (labels ? 4 : 1);
        const РазбивкаНаПолосы cut(Картинка.height(), ЧислоПолос(work));
        // Each visible point spans ±2 rows for a dot, or its stamp's rows with a pixel of margin
        // above and below. Its name's baseline ± reach widens that span. полосы_ lists, for each
        // band, the points whose span meets it.
        полосы_.разложить(cut, видимые_.size(), [&](size_t e, double& top, double& bottom) {
            const Видимая& v = видимые_[e];
            const СтильТочки& s = стильТочки(v.точка);
            if (s.знакНомер < 0) {
                top = v.c.y() - 2;
                bottom = v.c.y() + 2;
            } else {
                const QImage& image = signImages[size_t(s.знакНомер)];
                top = stampCorner(v.c, image).y() - 1;
                bottom = top + image.height() + 2;
            }
            if (labels && !глифыИмен_.пусто(v.точка)) {
                const double baseline = v.c.y() + labelOffset.y();
                top = std::min(top, baseline - nameReach);
                bottom = std::max(bottom, baseline + nameReach);
            }
            return true;
        });
        // Every band writes only its own slice [first, last) of поЦветам_, so the bands do not
        // share entries.
        поЦветам_.resize(полосы_.вещи.size());
        РисоватьПолосами(Картинка, cut.полос, [&](QPainter& q, int band, int top, int bottom) {
            QRawFont bandRaw;
            if (labels) bandRaw = ШрифтПолосы(q, fontText);
            const quint32 first = полосы_.начала[size_t(band)], last = полосы_.начала[size_t(band) + 1];
            // Signs as the points come; then the band's points by colour, in
            // their order within each, for the dots and the names.
            std::vector<quint32> from(colours + 1, 0);
            for (quint32 k = first; k < last; ++k) {
                const Видимая& v = видимые_[полосы_.вещи[k]];
                const СтильТочки& s = стильТочки(v.точка);
                ++from[size_t(s.цветНомер) + 1];
                if (s.знакНомер < 0) continue;
                const QImage& image = signImages[size_t(s.знакНомер)];
                const QPoint corner = stampCorner(v.c, image);
                // A stamp is drawn only where its rows meet the band, and later points paint over
                // earlier ones.
                if (corner.y() < bottom && corner.y() + image.height() > top) q.drawImage(corner, image);
            }
            from[0] = first;
            for (size_t k = 1; k <= colours; ++k)
                from[k] += from[k - 1];
            std::vector<quint32> place(from.begin(), from.end() - 1);
            for (quint32 k = first; k < last; ++k) {
                const quint32 e = полосы_.вещи[k];
                поЦветам_[place[size_t(стильТочки(видимые_[e].точка).цветНомер)]++] = e;
            }
            constexpr size_t Порция = 4096;
            std::vector<QPointF> dots;
            dots.reserve(Порция);
            for (size_t k = 0; k < colours; ++k) {
                const auto draw = [&] {
                    if (dots.empty()) return;
                    q.setPen(QColor::fromRgb(цветаТочек_[k]));
                    q.drawPoints(dots.data(), int(dots.size()));
                    dots.clear();
                };
                for (quint32 n = from[k]; n < from[k + 1]; ++n) {
                    const Видимая& v = видимые_[поЦветам_[n]];
                    // Dots belong only to points with no figure, and only to those whose pixel
                    // lies within this band's rows.
                    if (стильТочки(v.точка).знакНомер >= 0 || !(v.c.y() > top - 2 && v.c.y() < bottom + 1))
                        continue;
                    dots.push_back(v.c);
                    if (dots.size() == Порция) draw();
                }
                draw();
            }
            // Names need a raw font made for this band's painter.
            if (!bandRaw.isValid()) return;
            for (size_t k = 0; k < colours; ++k) {
                ПрогонПорциями names(q, bandRaw, цветаТочек_[k]);
                for (quint32 n = from[k]; n < from[k + 1]; ++n) {
                    const Видимая& v = видимые_[поЦветам_[n]];
                    if (глифыИмен_.пусто(v.точка)) continue;
                    const QPointF at0 = v.c + labelOffset;
                    if (глифыИмен_.вПолосе(at0.y(), top, bottom)) names.добавить(глифыИмен_, v.точка, at0);
                }
            }
        });
    } else {
        // The per-point path, used when there are radius circles or slanted and underlined names.
        // Upright names still go into one glyph run per colour, while the others are drawn as text
        // with the font changed and reset around each name.
        std::vector<Надписи>& names = надписи_;
        names.resize(цветаТочек_.size());
        for (Надписи& run : names) {
            run.glyphs.clear();
            run.positions.clear();
        }
        std::vector<QVector<QPointF>> dots(цветаТочек_.size()); // points without a sign figure
        for (size_t i = 0; i < ТочкиЧертежа.size(); ++i) {
            const ТочкаЧертежа& pt = ТочкиЧертежа[i];
            const СтильТочки& s = стильТочки(i);
            const QPointF c = at(pt.X, pt.Y);
            // A radius in metres becomes pixels. A point is skipped only when its circle cannot
            // reach the view.
            const double radius = s.радиус > 0 ? s.радиус * pxPerMetre : 0;
            if (!view.adjusted(-radius, -radius, radius, radius).contains(c)) continue;
            if (s.фигура.фигура == ФигураЗнака::Нет) {
                dots[size_t(s.цветНомер)].append(c);
            } else {
                const QImage& image = stamp(s.фигура, s.цвет);
                p.drawImage(stampCorner(c, image), image);
            }
            if (labels && !pt.Имя.isEmpty()) {
                if (raw.isValid() && !pt.Курсив && !pt.Подчеркнутый) {
                    Надписи& run = names[size_t(s.цветНомер)];
                    глифыИмен_.поставить(i, c + labelOffset, run.glyphs, run.positions);
                } else {
                    font.setItalic(pt.Курсив);
                    font.setUnderline(pt.Подчеркнутый);
                    p.setFont(font);
                    p.setPen(s.цвет);
                    p.drawText(c + labelOffset, pt.Имя);
                    font.setItalic(false);
                    font.setUnderline(false);
                    p.setFont(font);
                }
            }
            if (radius > 0) {
                QPen pen(s.цвет, 1);
                pen.setCosmetic(true);
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(c, radius, radius);
            }
        }
        font.setItalic(false);
        font.setUnderline(false);
        p.setFont(font);
        // Dots are drawn after all signs and circles, and the upright names after them.
        for (size_t k = 0; k < dots.size(); ++k)
            if (!dots[k].isEmpty()) {
                p.setPen(QColor::fromRgb(цветаТочек_[k]));
                p.drawPoints(dots[k]);
            }
        std::vector<ПрогонГлифов> runs;
        for (size_t k = 0; k < names.size(); ++k)
            if (!names[k].glyphs.isEmpty())
                runs.push_back({цветаТочек_[k], &names[k].glyphs, &names[k].positions});
        НарисоватьГлифыПолосами(Картинка, font, runs);
    }

    // Passes 14 and 15: the selection, its marks sized by U.
    QPen mark(ЦветВыделения, 1);
    mark.setCosmetic(true);
    const int P = int(ТочкиЧертежа.size()) - 1;
    // A selected point gets a ring of 1.5 U and a cross of 4 U arms, and panel 3 shows its
    // description.
    if (Выбор.точка >= 0 && Выбор.точка <= P) {
        const ТочкаЧертежа& pt = ТочкиЧертежа[size_t(Выбор.точка)];
        const QPointF c = at(pt.X, pt.Y);
        p.setPen(mark);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 1.5 * Upx, 1.5 * Upx);
        p.drawLine(c + QPointF(-4 * Upx, 0), c + QPointF(4 * Upx, 0));
        p.drawLine(c + QPointF(0, -4 * Upx), c + QPointF(0, 4 * Upx));
        SB2->setPanelText(3, ТекстВыбраннойТочки(pt));
    }
    // A selected contour segment is marked only when its point has a valid СледующаяТочка. A
    // selected extra line is marked only while its index is inside ЛинииЧертежа.
    if (Выбор.линия >= 0) {
        std::optional<std::array<double, 4>> ends;
        if (Выбор.линия > P) {
            const size_t k = size_t(Выбор.линия - P - 1);
            if (k < ЛинииЧертежа.size()) {
                const ЛинияЧертежа& l = ЛинииЧертежа[k];
                ends = std::array<double, 4>{l.X1, l.Y1, l.X2, l.Y2};
            }
        } else {
            const ТочкаЧертежа& a = ТочкиЧертежа[size_t(Выбор.линия)];
            if (a.СледующаяТочка >= 0 && a.СледующаяТочка <= P) {
                const ТочкаЧертежа& b = ТочкиЧертежа[size_t(a.СледующаяТочка)];
                ends = std::array<double, 4>{a.X, a.Y, b.X, b.Y};
            }
        }
        if (ends) {
            const auto [X1, Y1, X2, Y2] = *ends;
            QPen wide(ЦветВыделения, 2);
            wide.setCosmetic(true);
            // A two-pixel highlight over the line, with circles of radius U at both ends.
            segment(at(X1, Y1), at(X2, Y2), wide);
            p.setPen(wide);
            p.drawEllipse(at(X1, Y1), Upx, Upx);
            p.drawEllipse(at(X2, Y2), Upx, Upx);
            SB2->setPanelText(3, ТекстВыбраннойЛинии(X1, Y1, X2, Y2));
        }
    }
    p.end();
    Pic1->update();
}

// Builds the drawing of the main window's current section from its tables, shows it, then offers
// to save changes back. The section comes from the tab's tag and the copy number from its title,
// with 0 read as 1. ЛинииЧертежа and ТочкиЧертежа are cleared on every way out.
void ПросмотрЧертежа(MainWindowGrids& window) {
    const QString tag = window.ТегВыбраннойВкладки();
    const int s = НомерРаздела(tag);
    int k = int(ЧислоИзЦифр(window.ЗаголовокВкладки(window.ВыбраннаяВкладка())));
    if (k == 0) k = 1;
    const auto finish = [] {
        ЛинииЧертежа.clear();
        ТочкиЧертежа.clear();
    };
    if (!ЭкземплярДобавлен(k, s)) {
        dlg::warning(
            QStringLiteral("Просмотр невозможен, так как этот раздел не добавлен в Техплан строительства. "
                           "Нажмите кнопку \"Добавить раздел\" на панели инструментов, заполните раздел, "
                           "затем выполните просмотр."));
        return finish();
    }
    bool hasTables = false;
    // hasTables tells the two refusals apart: tables with no coordinate points, or no coordinate
    // tables at all. A registered raster is enough to view even without points.
    const bool found = ЧертежИзТаблиц(window, hasTables);
    if (!found && !РастрыРазделов(k, s).Зарегистрирован) {
        dlg::info(QStringLiteral("Просмотр невозможен, т.к. ") +
                  (hasTables ? QStringLiteral("в таблицах нет точек с координатами.")
                             : QStringLiteral("в этом разделе нет таблиц с координатами.")));
        return finish();
    }
    // This entry always opens the drawing view, never raster insertion.
    РежимВставкиРастра = false;
    {
        // The dialog lives in its own scope, so it is gone before the save question.
        frmView view(window);
        if (view.Загрузить()) dlg::exec(view);
        view.ЗакрытьОкно();
    }
    // Only a graphic section that was changed in the window is offered to be saved, and only Yes
    // writes the drawing back to the tables.
    if (s >= 0 && s < ГрафическиеРазделы.size() && ГрафическиеРазделы[s] && ЧертежИзменен &&
        dlg::message(
            QStringLiteral("В графическом окне были внесены изменения. Сохранить эти изменения в таблицах?"),
            dlg::Buttons::YesNo, dlg::Icon::Exclamation) == dlg::Answer::Yes)
        ЧертежВТаблицы(window);
    finish();
}

// Opens the window with the mode and drawing lists exactly as the caller left them, without
// reading the tables or clearing the lists afterwards.
void РегистрацияРастра(MainWindowGrids& window) {
    frmView view(window);
    if (view.Загрузить()) dlg::exec(view);
    view.ЗакрытьОкно();
}
