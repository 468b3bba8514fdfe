#include "core/frmSplash.h"

#include "core/Globals.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace {

// Colours by palette rather than style sheets: a style sheet gives each widget
// a style of its own to build, which the splash cannot afford while it is the
// first thing the user waits for. The background is opaque: the labels overlap
// and the later ones cover the earlier.
void colours(QWidget* w, const QColor& text, const QColor& background) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Window, background);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Draws a one-pixel border of the colour along the edge of the widget.
void drawBorder(QWidget* w, const QColor& colour) {
    QPainter p(w);
    p.setPen(colour);
    p.drawRect(w->rect().adjusted(0, 0, -1, -1));
}

QLabel* label(QWidget* parent, const QString& text, const QString& family, double size, bool bold, QRgb bgr,
              int left, int top) {
    auto* l = new QLabel(text, parent);
    QFont f(family);
    f.setPointSizeF(size);
    f.setBold(bold);
    l->setFont(f);
    // Colours are written as the program writes them, &H00BBGGRR.
    colours(l, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF), Qt::white);
    l->move(ТвипыВПиксели(left), ТвипыВПиксели(top));
    l->adjustSize();
    return l;
}

} // namespace

frmSplash::frmSplash(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(ЗаголовокПрограммы);
    setFixedSize(ТвипыВПиксели(7380), ТвипыВПиксели(4245));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(ТвипыВПиксели(150), ТвипыВПиксели(60), ТвипыВПиксели(7080), ТвипыВПиксели(4050));
    // Its light border is painted by the event filter.
    Frame1->setFrameShape(QFrame::NoFrame);
    Frame1->installEventFilter(this);

    auto* logo = new QLabel(Frame1);
    logo->setGeometry(ТвипыВПиксели(360), ТвипыВПиксели(840), ТвипыВПиксели(1425), ТвипыВПиксели(1425));
    logo->setFrameShape(QFrame::Box);
    logo->setAlignment(Qt::AlignCenter);
    logo->setText(QStringLiteral("ЗВТ"));
    colours(logo, QColor(0x28, 0x40, 0x60), Qt::white);
    QFont lf(QStringLiteral("Arial"));
    lf.setPointSize(20);
    lf.setBold(true);
    logo->setFont(lf);

    label(Frame1, QStringLiteral("Кадастровые работы"), QStringLiteral("Arial"), 12, true, 0x004080, 2400,
          720);
    label(Frame1, QStringLiteral("Тирлант:"), QStringLiteral("Arial"), 19, true, 0x5F6028, 2400, 1200);
    auto* line = new QFrame(Frame1);
    line->setGeometry(ТвипыВПиксели(2400), ТвипыВПиксели(1080), ТвипыВПиксели(4320), 1);
    colours(line, Qt::black, QColor(0x80, 0x40, 0x00));
    auto* label1 = label(Frame1, QStringLiteral("Техплан строительства"), QStringLiteral("Arial"), 19, true,
                         0x5F6028, 2400, 1780);
    label1->setWordWrap(true);
    label1->setFixedSize(ТвипыВПиксели(4500), ТвипыВПиксели(840));
    auto* version = label(Frame1, QStringLiteral("Версия ") + ВерсияПрограммы(), QStringLiteral("Arial"),
                          14.25, true, 0x404040, 5520, 2520);
    version->setAlignment(Qt::AlignRight);
    version->move(ТвипыВПиксели(6720) - version->width(), ТвипыВПиксели(2520));

    auto* frame2 = new QFrame(Frame1);
    frame2->setGeometry(ТвипыВПиксели(360), ТвипыВПиксели(2520), ТвипыВПиксели(3615), ТвипыВПиксели(855));
    frame2->setAutoFillBackground(true);
    auto* m1 = new QLabel(QStringLiteral("Программа автоматизации кадастровых работ"), frame2);
    m1->setGeometry(ТвипыВПиксели(120), ТвипыВПиксели(240), ТвипыВПиксели(3375), ТвипыВПиксели(495));
    m1->setAlignment(Qt::AlignCenter);
    m1->setWordWrap(true);
    auto* desc = new QLabel(
        QStringLiteral("Программа для создания технического плана объекта незавершенного строительства"),
        Frame1);
    desc->setGeometry(ТвипыВПиксели(120), ТвипыВПиксели(3500), ТвипыВПиксели(6855), ТвипыВПиксели(255));
    desc->setAlignment(Qt::AlignCenter);
    QFont df(QStringLiteral("Arial"));
    df.setPointSizeF(9.75);
    desc->setFont(df);

    Часы1 = new QTimer(this);
    Часы1->setInterval(1000);
    Часы1->setSingleShot(true);
    connect(Часы1, &QTimer::timeout, this, &QDialog::accept);
    Часы1->start();

    // Clicks on the labels and the picture do nothing; only the frame itself closes.
    for (QLabel* l : Frame1->findChildren<QLabel*>())
        l->installEventFilter(this);

    if (QScreen* s = screen()) move(s->geometry().center() - rect().center());
}

void frmSplash::keyPressEvent(QKeyEvent* e) {
    // Only keys that type a character close the splash (Enter and Escape do;
    // arrows and function keys do not).
    if (!e->text().isEmpty()) accept();
}

void frmSplash::paintEvent(QPaintEvent*) {
    drawBorder(this, QColor(0x80, 0x80, 0x80));
}

bool frmSplash::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Frame1 && e->type() == QEvent::Paint) {
        drawBorder(Frame1, QColor(0xc0, 0xc0, 0xc0));
        return true;
    }
    if (watched == Frame1 && e->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    if (watched != Frame1 && e->type() == QEvent::MouseButtonPress) return true;
    return QDialog::eventFilter(watched, e);
}
