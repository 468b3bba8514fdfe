/*
 * Draws the program's style pictures with QPainter from compact tables of point signs, line
 * samples and colour swatches. ImageList serves them and draws a list's pictures only when one is
 * first asked for. ImageToch holds the three program-wide lists and builds them on first use.
 * ImageCombo is an editable combo box whose items store a picture number as item data and take
 * their icons from a bound ImageList. It reports user choices and typing as Click and Change, and
 * passes key presses, Tab included, to KeyDown handlers, which can swallow a key by zeroing its
 * code.
 */
#include "platform/ImageCombo.h"

#include "platform/FlexGrid.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <array>
#include <utility>

namespace {

constexpr int SignSize = 16;
// At this scale a 3 mm sign is 12 pixels across, leaving 2 pixels on each side of a SignSize
// picture.
constexpr double PixelsPerMm = 4.0;

// The point signs by picture number (1 … 17): the size of the circle or
// square in millimetres, whether it is filled, and what is drawn besides it,
// after the shapes the printed drawings use.
enum class Shape { None, Circle, Square };
enum class Extra {
    None,
    Station,
    HalfSquare,
    TriangleUp,
    TriangleDown,
    TriangleWithDot,
    CentreDot,
    FilledTriangle
};
// An entry with Shape::None and mm 0 leaves only its extra to draw.
struct SignPicture {
    double mm;
    Shape shape;
    bool filled;
    Extra extra;
};
// Indexed by picture number minus one; the array size fixes the count at 17.
constexpr std::array<SignPicture, 17> SignPictures = {{
    {1.5, Shape::Circle, false, Extra::None},        // окружн.
    {1.5, Shape::Circle, true, Extra::None},         // окружн. зал.
    {2, Shape::Square, false, Extra::None},          // квадрат 2 мм
    {2, Shape::Square, true, Extra::None},           // кв.зал. 2 мм
    {3, Shape::Square, false, Extra::None},          // квадрат 3 мм
    {3, Shape::Square, true, Extra::None},           // кв.зал. 3 мм
    {0.6, Shape::Circle, true, Extra::None},         // точка
    {3, Shape::Circle, false, Extra::Station},       // станция
    {3, Shape::Square, true, Extra::HalfSquare},     // квадрат пол.
    {0, Shape::None, false, Extra::TriangleUp},      // треуг. вверх
    {0, Shape::None, false, Extra::TriangleDown},    // треуг. вниз
    {3, Shape::Circle, true, Extra::None},           // окружн. зал. 3 мм
    {0, Shape::None, false, Extra::TriangleWithDot}, // треуг. 3 мм с точкой
    {2, Shape::Square, false, Extra::CentreDot},     // квадр. 2 мм с точкой
    {1, Shape::Circle, true, Extra::None},           // окружн. зал. 1 мм
    {1, Shape::Circle, false, Extra::CentreDot},     // окруж. 1 мм с точкой
    {0, Shape::None, false, Extra::FilledTriangle},  // треуг. зал. вверх
}};

// An isosceles triangle centred on c whose height and base are both mm * PixelsPerMm. For 3 mm, h
// = 6, so an upward one centred at (8, 8) has its apex at (8, 2) and its base from (2, 14) to (14,
// 14).
QPolygonF triangle(const QPointF& c, double mm, bool up) {
    const double h = mm * PixelsPerMm / 2;
    if (up) return QPolygonF({c + QPointF(0, -h), c + QPointF(h, h), c + QPointF(-h, h)});
    return QPolygonF({c + QPointF(0, h), c + QPointF(-h, -h), c + QPointF(h, -h)});
}

QPixmap signPicture(const SignPicture& sign) {
    QPixmap pm(SignSize, SignSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    const QPointF c(SignSize / 2.0, SignSize / 2.0);
    auto dot = [&] {
        p.setBrush(Qt::black);
        p.drawEllipse(c, 1.2, 1.2);
    };
    // The station's cross is drawn first, so the white-filled circle drawn over it hides the cross
    // inside and leaves the arms outside, with the centre dot on top.
    if (sign.extra == Extra::Station) {
        p.drawLine(QPointF(0.5, c.y()), QPointF(SignSize - 0.5, c.y()));
        p.drawLine(QPointF(c.x(), 0.5), QPointF(c.x(), SignSize - 0.5));
    }
    if (sign.shape != Shape::None) {
        // At least 2 pixels, so the smallest sign still shows.
        const double s = qMax(sign.mm * PixelsPerMm, 2.0);
        const QRectF box(c.x() - s / 2, c.y() - s / 2, s, s);
        p.setBrush(sign.filled                    ? QBrush(Qt::black)
                   : sign.extra == Extra::Station ? QBrush(Qt::white)
                                                  : QBrush());
        if (sign.shape == Shape::Circle)
            p.drawEllipse(box);
        else
            p.drawRect(box);
        // The filled square gets a white triangle over its lower right half. The triangle is drawn
        // without a pen and covers part of the border, so the outline is drawn again.
        if (sign.extra == Extra::HalfSquare) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawPolygon(QPolygonF({box.topRight(), box.bottomRight(), box.bottomLeft()}));
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(box);
        }
    }
    // The brush is reset, so shapes drawn next are outlines unless a case sets a brush.
    p.setBrush(Qt::NoBrush);
    switch (sign.extra) {
    case Extra::Station:
    case Extra::CentreDot:
        dot();
        break;
    case Extra::TriangleUp:
        p.drawPolygon(triangle(c, 3, true));
        break;
    case Extra::TriangleDown:
        p.drawPolygon(triangle(c, 3, false));
        break;
    case Extra::TriangleWithDot:
        dot();
        // dot leaves a black brush set, so it is cleared before the outline triangle is drawn.
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(triangle(c, 3, true));
        break;
    case Extra::FilledTriangle:
        p.setBrush(Qt::black);
        p.drawPolygon(triangle(c, 2, true));
        break;
    default:
        break;
    }
    return pm;
}

// The line types by picture number (1 … 10): pen width, a second parallel
// line, the dash pattern (ending at the first 0) and an arrowhead (-1 at the
// left end, 1 at the right).
struct LineSample {
    double width;
    bool doubled;
    std::array<qreal, 6> dashes;
    int arrow;
};
// clang-format off
constexpr std::array<LineSample, 10> LineSamples = {{
    {1, false, {}, 0},                 // сплошная
    {1, false, {4, 3}, 0},             // пунктирная
    {1, true, {}, 0},                  // двойная
    {1, true, {4, 3}, 0},              // дв.пунктир
    {1, false, {9, 3}, 0},             // длин.пунктир
    {3, false, {2, 1}, 0},             // шир.пунктир
    {1, false, {6, 2, 1, 2}, 0},       // пунктир 1 т.
    {1, false, {6, 2, 1, 2, 1, 2}, 0}, // пунктир 2 т.
    {1, false, {}, -1},                // стрелка влево
    {1, false, {}, 1},                 // стрелка вправо
}};
// clang-format on

constexpr int LinePictureWidth = 32, LinePictureHeight = 16;

QPixmap linePicture(const LineSample& sample) {
    constexpr int w = LinePictureWidth, h = LinePictureHeight;
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black, sample.width, Qt::SolidLine, Qt::FlatCap);
    // Unused slots of the fixed-size array are 0 and are skipped. Qt measures a dash pattern in
    // pen widths, so width 3 with {2, 1} gives 6-pixel dashes and 3-pixel gaps.
    QList<qreal> dashes;
    for (qreal d : sample.dashes)
        if (d > 0) dashes.append(d);
    if (!dashes.isEmpty()) pen.setDashPattern(dashes);
    p.setPen(pen);
    const double y = h / 2.0;
    // A doubled line is two lines at y ± 2, which are 6 and 10 pixels down.
    for (double dy : sample.doubled ? QList<double>{-2, 2} : QList<double>{0})
        p.drawLine(QPointF(2, y + dy), QPointF(w - 2, y + dy));
    if (sample.arrow != 0) {
        // The tip sits 2 pixels from the end and the base 6 pixels further in: a right arrow has
        // its tip at 30 and base at 24, a left one its tip at 2 and base at 8. The head is 7
        // pixels high.
        const double tip = sample.arrow < 0 ? 2 : w - 2, back = tip - sample.arrow * 6;
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPolygon(QPolygonF({QPointF(tip, y), QPointF(back, y - 3.5), QPointF(back, y + 3.5)}));
    }
    return pm;
}

// The colour words' screen colours by picture number (1 … 7): черный,
// красный, голубой, зеленый, т.зеленый, желтый, синий.
constexpr std::array<QRgb, 7> SwatchColours = {0x000000, 0xFF0000, 0x00CCFF, 0x00FF00,
                                               0x006600, 0xFFFF00, 0x00007F};

QPixmap colourPicture(QRgb rgb) {
    QPixmap pm(SignSize, SignSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(QColor(rgb));
    // A rectangle inset to 13 by 11 pixels, with a grey border, filled with the swatch colour.
    p.drawRect(1, 2, SignSize - 3, SignSize - 5);
    return pm;
}

// kind is the list number that ImageToch uses. The drawers get picture numbers from 1 and index
// the tables from 0, and any other kind gives an empty list.
ImageList buildList(int kind) {
    if (kind == 1)
        return ImageList(int(SignPictures.size()), QSize(SignSize, SignSize),
                         [](int n) { return signPicture(SignPictures[size_t(n - 1)]); });
    if (kind == 2)
        return ImageList(int(LineSamples.size()), QSize(LinePictureWidth, LinePictureHeight),
                         [](int n) { return linePicture(LineSamples[size_t(n - 1)]); });
    if (kind == 3)
        return ImageList(int(SwatchColours.size()), QSize(SignSize, SignSize),
                         [](int n) { return colourPicture(SwatchColours[size_t(n - 1)]); });
    return ImageList();
}

} // namespace

void ImageList::drawPictures() const {
    if (!draw_) return;
    // draw_ is cleared before drawing, so Count and PictureSize switch to images_ and a second
    // call does nothing. All pictures are drawn in one pass.
    const auto draw = std::exchange(draw_, nullptr);
    images_.reserve(size_t(count_));
    for (int n = 1; n <= count_; ++n)
        images_.push_back(draw(n));
}

QSize ImageList::PictureSize() const {
    // Before drawing, the declared size is reported, so asking for it draws nothing.
    if (draw_) return count_ > 0 ? size_ : QSize();
    return images_.empty() ? QSize() : images_.front().size();
}

QPixmap ImageList::ListImages(int index) const {
    // The number is checked against Count before drawing, so a bad number draws nothing.
    if (index < 1 || index > Count()) return QPixmap();
    drawPictures();
    return images_[size_t(index - 1)];
}

const ImageList& ImageToch(int index) {
    // Built once, on the first call. Only the drawing functions are stored here; the pictures are
    // drawn when first requested.
    static const std::array<ImageList, 3> lists = {buildList(1), buildList(2), buildList(3)};
    static const ImageList none;
    return index >= 1 && index <= 3 ? lists[size_t(index - 1)] : none;
}

ImageCombo::ImageCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // NoInsert keeps typed text out of the item list; the text stays in the edit part.
    setInsertPolicy(NoInsert);
    setCompleter(nullptr); // a typed free value stays as typed
    // activated and textEdited fire only on user action, so setting the selection or text in code
    // raises neither Click nor Change.
    connect(this, &QComboBox::activated, this, [this] { Q_EMIT Click(); });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { Q_EMIT Change(); });
}

void ImageCombo::setImageList(const ImageList* images) {
    images_ = images;
    // An empty list leaves the icon size unchanged. Existing items get icons from the picture
    // numbers in their item data; with no list or a null picture, the icon is cleared.
    if (images_ && images_->Count() > 0) setIconSize(images_->PictureSize());
    for (int i = 0; i < count(); ++i) {
        const QPixmap pm = images_ ? images_->ListImages(itemData(i).toInt()) : QPixmap();
        setItemIcon(i, pm.isNull() ? QIcon() : QIcon(pm));
    }
}

void ImageCombo::ComboItemsAdd(const QString& text, int image) {
    const QPixmap pm = images_ && image > 0 ? images_->ListImages(image) : QPixmap();
    // The picture number is stored as item data for ComboItemImage, SelectedPicture and any later
    // setImageList.
    addItem(pm.isNull() ? QIcon() : QIcon(pm), text, image);
}

QString ImageCombo::ComboItemText(int index) const {
    return index >= 1 && index <= count() ? itemText(index - 1) : QString();
}

int ImageCombo::ComboItemImage(int index) const {
    return index >= 1 && index <= count() ? itemData(index - 1).toInt() : 0;
}

void ImageCombo::setSelectedItem(int index) {
    // Out-of-range numbers, 0 included, clear the selection.
    setCurrentIndex(index >= 1 && index <= count() ? index - 1 : -1);
}

QPixmap ImageCombo::SelectedPicture() const {
    if (!images_ || currentIndex() < 0) return QPixmap();
    return images_->ListImages(itemData(currentIndex()).toInt());
}

bool ImageCombo::event(QEvent* e) {
    // Tab would otherwise move the focus before any key handler saw it.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            // Tab and Backtab both report code 9 with the shift state. A handler that sets the
            // code to 0 consumes the key, so the focus stays put.
            int code = 9;
            Q_EMIT KeyDown(code, vbShiftState(k->modifiers()));
            if (code == 0) return true;
        }
    }
    return QComboBox::event(e);
}

void ImageCombo::keyPressEvent(QKeyEvent* e) {
    // Tab keys were already reported in event, so they are skipped here. Keys that vbKeyCode maps
    // to 0 raise no KeyDown and go straight to the combo box.
    if (e->key() != Qt::Key_Tab && e->key() != Qt::Key_Backtab) {
        int code = vbKeyCode(e);
        if (code) {
            Q_EMIT KeyDown(code, vbShiftState(e->modifiers()));
            // A handler that zeroed the code keeps the key from reaching the combo box.
            if (code == 0) return;
        }
    }
    QComboBox::keyPressEvent(e);
}
