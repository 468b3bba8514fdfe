/*
 * Paints the toolbar pictures in code rather than loading them. Each Picture value has a drawing
 * on a 20-unit grid, painted by paintedImage at twice the button size. значок pairs that image
 * with a smoothly scaled copy at button size, so every icon carries both resolutions. Document
 * commands get a word or sign on a rounded plate through glyphImage, in the application's font.
 * картинкиПанели builds the whole set in enum order, so a vector index equals the Picture value.
 */
#include "mainwindow/ToolbarIcons.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <initializer_list>

namespace {

// The pictures are drawn on a grid of 20 units and scaled to the button size.
constexpr int IconSize = РазмерКартинки;

// A small picture drawn on a transparent square, with the pen and brush the
// toolbar pictures share; painted for screens of two pixels to the point.
template <class Draw> QImage paintedImage(Draw draw) {
    // Twice the button size in pixels, 32 by 32 for 16-pixel buttons, with an alpha channel so the
    // corners stay transparent.
    QImage image(IconSize * 2, IconSize * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A factor of 2 * 16 / 20 = 1.6 maps the 20-unit grid onto the 32 pixels, so grid coordinate
    // 20 falls on the image's far edge.
    p.scale(2.0 * IconSize / 20, 2.0 * IconSize / 20);
    // Each drawing starts from this dark blue 1.2-unit outline and off-white fill. A lambda that
    // changes them affects only its own picture, since each image gets a new painter.
    p.setPen(QPen(QColor(40, 60, 100), 1.2));
    p.setBrush(QColor(250, 250, 245));
    draw(p);
    p.end();
    // With a ratio of 2, Qt treats the 32-pixel image as 16 logical pixels.
    image.setDevicePixelRatio(2);
    return image;
}

// A word or sign on a rounded plate: the pictures of the document commands.
QImage glyphImage(const QString& text, const QColor& plate, const QFont& font, int pointSize = 7) {
    // Capturing by reference is enough, since paintedImage calls the lambda before returning.
    return paintedImage([&](QPainter& p) {
        p.setBrush(plate);
        p.drawRoundedRect(QRectF(1.5, 3.5, 17, 13), 2.5, 2.5);
        QFont f = font;
        f.setPointSizeF(pointSize);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(20, 30, 60));
        // The text is centred in the same rectangle as the plate, in a darker pen than the
        // outline.
        p.drawText(QRectF(1.5, 3.5, 17, 13), Qt::AlignCenter, text);
    });
}

void drawSheet(QPainter& p, const QRectF& r) {
    p.drawRect(r);
    // Two text rows, 3 and 6 units below the top, inset 2 units from each side.
    p.drawLine(QPointF(r.left() + 2, r.top() + 3), QPointF(r.right() - 2, r.top() + 3));
    p.drawLine(QPointF(r.left() + 2, r.top() + 6), QPointF(r.right() - 2, r.top() + 6));
}

void drawTable(QPainter& p) {
    p.drawRect(QRectF(1.5, 3.5, 13, 11));
    // Horizontal lines at 7.5 and 11 split the grid into three rows; the vertical one at 6 makes a
    // narrow first column.
    for (double y : {7.5, 11.0})
        p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
    p.drawLine(QPointF(6, 3.5), QPointF(6, 14.5));
}

// A closed outline through the points.
QPainterPath outline(std::initializer_list<QPointF> points) {
    QPainterPath path;
    // Needs at least one point, and every caller passes five or six; with one point the loop does
    // not run.
    path.moveTo(*points.begin());
    for (auto it = points.begin() + 1; it != points.end(); ++it)
        path.lineTo(*it);
    // Closing the path draws the last edge back to the first point, so callers do not repeat it.
    path.closeSubpath();
    return path;
}

void drawTab(QPainter& p) {
    // A tab with bevelled top corners, leaving the lower right corner free for a sign or arrow.
    p.drawPath(outline({{1.5, 16.5}, {1.5, 5.5}, {4, 3.5}, {11, 3.5}, {13.5, 5.5}, {13.5, 16.5}}));
}

void drawSign(QPainter& p, bool plus, const QColor& colour) {
    // The thicker pen stays set on the painter, so the sign is drawn last in each picture that
    // uses it.
    p.setPen(QPen(colour, 2.2));
    // The bar runs 12.5 to 18.5 and centres on 15.5, where the vertical bar of the plus crosses it
    // at y 15.
    p.drawLine(QPointF(12.5, 15), QPointF(18.5, 15));
    if (plus) p.drawLine(QPointF(15.5, 12), QPointF(15.5, 18));
}

QImage рисунок(Picture pic, const QFont& font) {
    // The section and row lambda captures these by reference; they outlive the call.
    const QColor add(20, 140, 40), del(200, 40, 30);
    switch (pic) {
    case Picture::New:
        return paintedImage([](QPainter& p) {
            // The outline cuts the top right corner from (12, 1.5) to (16.5, 6); the tinted
            // triangle then fills that fold.
            p.drawPath(outline({{3.5, 1.5}, {12, 1.5}, {16.5, 6}, {16.5, 18.5}, {3.5, 18.5}}));
            p.setBrush(QColor(215, 225, 240));
            p.drawPolygon(QPolygonF({QPointF(12, 1.5), QPointF(12, 6), QPointF(16.5, 6)}));
        });
    case Picture::Open:
        return paintedImage([](QPainter& p) {
            p.setBrush(QColor(225, 180, 80));
            // The back of the folder with its tab comes first, so the slanted lighter front drawn
            // next covers its lower part.
            p.drawPath(outline({{1.5, 16.5}, {1.5, 3.5}, {7, 3.5}, {8.5, 5.5}, {15.5, 5.5}, {15.5, 16.5}}));
            p.setBrush(QColor(250, 215, 120));
            p.drawPolygon(
                QPolygonF({QPointF(1.5, 16.5), QPointF(4.5, 8.5), QPointF(18.5, 8.5), QPointF(15.5, 16.5)}));
        });
    case Picture::Save:
        return paintedImage([](QPainter& p) {
            p.setBrush(QColor(70, 100, 160));
            p.drawRoundedRect(QRectF(2.5, 2.5, 15, 15), 1.5, 1.5);
            p.setBrush(QColor(250, 250, 245));
            p.drawRect(QRectF(5.5, 2.5, 9, 6));
            p.setBrush(QColor(190, 200, 215));
            p.drawRect(QRectF(6.5, 12.5, 7, 5));
        });
    case Picture::Undo:
    case Picture::Update:
        // pic is captured by value because the two cases share one lambda and pick colour and span
        // from it.
        return paintedImage([pic](QPainter& p) {
            const QColor colour = pic == Picture::Undo ? QColor(20, 140, 40) : QColor(20, 100, 180);
            p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // An arc with its head at the left end: back for Undo, round for Update.
            const int span = pic == Picture::Undo ? 200 : 290;
            // Angles are in sixteenths of a degree, and a negative span runs clockwise. From 160
            // degrees, Undo sweeps 200 to end at -40, while Update sweeps 290 to end at -130.
            p.drawArc(QRectF(4, 4, 12, 12), 160 * 16, -span * 16);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            // The head points down just below the arc's start at the left, near (4.5, 13).
            p.drawPolygon(QPolygonF({QPointF(1, 8.5), QPointF(8, 8.5), QPointF(4.5, 13)}));
        });
    case Picture::Version:
        // Always shows "06" here; ЗначокВерсии draws the plate for other codes.
        return glyphImage(QStringLiteral("06"), QColor(255, 236, 170), font);
    case Picture::Xml:
        // Three-letter words use size 6 to fit the 17-unit plate; single signs use 9 or 10.
        return glyphImage(QStringLiteral("XML"), QColor(210, 230, 255), font, 6);
    case Picture::Sign:
        return glyphImage(QStringLiteral("ЭП"), QColor(255, 220, 220), font);
    case Picture::Zip:
        return glyphImage(QStringLiteral("ZIP"), QColor(235, 225, 255), font, 6);
    case Picture::Exchange:
        return glyphImage(QStringLiteral("⇅"), QColor(200, 240, 210), font, 9);
    case Picture::Calculate:
        return glyphImage(QStringLiteral("Σ"), QColor(255, 245, 200), font, 9);
    case Picture::CopyXml:
        return glyphImage(QStringLiteral("</>"), QColor(230, 240, 250), font, 6);
    case Picture::Symbol:
        return glyphImage(QStringLiteral("Ω"), QColor(245, 245, 245), font, 9);
    case Picture::Edit:
        return glyphImage(QStringLiteral("✎"), QColor(245, 245, 245), font, 10);
    case Picture::Parameters:
        return glyphImage(QStringLiteral("⚙"), QColor(235, 235, 235), font, 10);
    case Picture::Mail:
        return glyphImage(QStringLiteral("✉"), QColor(255, 250, 230), font, 10);
    case Picture::Help:
        return glyphImage(QStringLiteral("?"), QColor(210, 235, 255), font, 9);
    case Picture::HintPanel:
        return glyphImage(QStringLiteral("i"), QColor(210, 235, 255), font, 9);
    case Picture::ExchangePanel:
        return glyphImage(QStringLiteral("⇆"), QColor(200, 240, 210), font, 9);
    case Picture::Print:
        return paintedImage([](QPainter& p) {
            // Paper in at the top, the printer body, and a sheet out at the bottom, each drawn
            // over the one before.
            p.drawRect(QRectF(5.5, 2.5, 9, 6));
            p.setBrush(QColor(190, 200, 215));
            p.drawRoundedRect(QRectF(1.5, 7.5, 17, 7), 1.5, 1.5);
            p.setBrush(QColor(250, 250, 245));
            p.drawRect(QRectF(5.5, 12.5, 9, 5));
        });
    case Picture::View:
        return paintedImage([](QPainter& p) {
            p.drawRect(QRectF(1.5, 2.5, 17, 15));
            p.setPen(QPen(QColor(200, 40, 30), 1.4));
            p.setBrush(Qt::NoBrush);
            // A red contour inside a frame; the fill is cleared so the frame's inside stays
            // visible.
            p.drawPolygon(QPolygonF({QPointF(4, 14), QPointF(7, 5), QPointF(15, 7), QPointF(13, 15)}));
        });
    case Picture::Copy:
        return paintedImage([](QPainter& p) {
            // The second sheet is drawn later with the fill, so it hides the lines of the first
            // where they overlap.
            drawSheet(p, QRectF(1.5, 1.5, 10, 12));
            drawSheet(p, QRectF(7.5, 6.5, 10, 12));
        });
    case Picture::Paste:
        return paintedImage([](QPainter& p) {
            p.setBrush(QColor(205, 170, 120));
            p.drawRoundedRect(QRectF(2.5, 2.5, 12, 15), 1.5, 1.5);
            p.setBrush(QColor(250, 250, 245));
            // The fill is reset to off-white so the sheet covers the board beneath it.
            drawSheet(p, QRectF(8.5, 7.5, 9, 11));
        });
    case Picture::SectionAdd:
    case Picture::SectionDel:
    case Picture::RowAdd:
    case Picture::RowDel:
        // A section tab or a table, with a plus to add or a minus to delete.
        return paintedImage([&](QPainter& p) {
            if (pic == Picture::SectionAdd || pic == Picture::SectionDel)
                drawTab(p);
            else
                drawTable(p);
            const bool plus = pic == Picture::SectionAdd || pic == Picture::RowAdd;
            // A green plus for adding and a red minus for deleting.
            drawSign(p, plus, plus ? add : del);
        });
    case Picture::CopyFrom:
        return paintedImage([](QPainter& p) {
            drawTab(p);
            p.setPen(QPen(QColor(20, 100, 180), 1.8));
            // An arrow pointing right out of the tab, its head at (18, 12).
            p.drawLine(QPointF(10, 12), QPointF(18, 12));
            p.drawLine(QPointF(15, 9), QPointF(18, 12));
            p.drawLine(QPointF(15, 15), QPointF(18, 12));
        });
    case Picture::Move:
        // Arrows out to the four sides: the drawing is dragged.
        return paintedImage([](QPainter& p) {
            const QColor colour(20, 100, 180);
            p.setPen(QPen(colour, 1.8, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(10, 3), QPointF(10, 17));
            p.drawLine(QPointF(3, 10), QPointF(17, 10));
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            // Four triangular heads at the arms' ends, reaching 0.5 and 19.5, just inside the
            // grid's edges.
            p.drawPolygon(QPolygonF({QPointF(10, 0.5), QPointF(13, 4.5), QPointF(7, 4.5)}));
            p.drawPolygon(QPolygonF({QPointF(10, 19.5), QPointF(13, 15.5), QPointF(7, 15.5)}));
            p.drawPolygon(QPolygonF({QPointF(0.5, 10), QPointF(4.5, 7), QPointF(4.5, 13)}));
            p.drawPolygon(QPolygonF({QPointF(19.5, 10), QPointF(15.5, 7), QPointF(15.5, 13)}));
        });
    case Picture::RasterRegister:
        // A scanned picture with a registration cross on it.
        return paintedImage([](QPainter& p) {
            p.setBrush(QColor(215, 235, 205));
            p.drawRect(QRectF(1.5, 2.5, 15, 12));
            p.setBrush(QColor(120, 170, 110));
            p.drawPolygon(QPolygonF(
                {QPointF(1.5, 14.5), QPointF(6, 8), QPointF(9, 11.5), QPointF(12, 9), QPointF(16.5, 14.5)}));
            const QColor red(200, 40, 30);
            p.setPen(QPen(red, 1.4));
            p.setBrush(Qt::NoBrush);
            // The circle and cross share the centre (14.5, 14.5); the lines reach 5 units out,
            // past the circle's radius of 3.2.
            p.drawEllipse(QPointF(14.5, 14.5), 3.2, 3.2);
            p.drawLine(QPointF(14.5, 9.5), QPointF(14.5, 19.5));
            p.drawLine(QPointF(9.5, 14.5), QPointF(19.5, 14.5));
        });
    case Picture::DrawPoints:
        // Points of a contour set one after another with a pen.
        return paintedImage([](QPainter& p) {
            p.setPen(QPen(QColor(40, 60, 100), 1, Qt::DashLine));
            // The dashed line joins the three points in the order they are set; the solid pen
            // returns for the dots and the pen.
            p.drawPolyline(QPolygonF({QPointF(3, 16), QPointF(6, 6), QPointF(13, 9)}));
            p.setPen(QPen(QColor(40, 60, 100), 1.2));
            p.setBrush(QColor(200, 40, 30));
            for (const QPointF c : {QPointF(3, 16), QPointF(6, 6), QPointF(13, 9)})
                p.drawEllipse(c, 2.2, 2.2);
            // The pen, its point at the next place.
            p.setBrush(QColor(250, 215, 120));
            p.drawPolygon(
                QPolygonF({QPointF(12, 17), QPointF(18, 11), QPointF(19.5, 12.5), QPointF(13.5, 18.5)}));
            p.setBrush(QColor(40, 60, 100));
            p.drawPolygon(QPolygonF({QPointF(12, 17), QPointF(13.5, 18.5), QPointF(11, 19.5)}));
        });
    case Picture::Count:
        // Count is no picture: it, and any value outside the enum, yields a null QImage.
        break;
    }
    return {};
}

// A picture at the button size beside the one for screens of two pixels to
// the point: the toolbar takes the one that fits instead of scaling the large
// one down at its first paint.
QIcon значок(const QImage& large) {
    // The 16-pixel copy gets ratio 1 so the icon treats it as the plain size.
    QImage small = large.scaled(IconSize, IconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    small.setDevicePixelRatio(1);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(small));
    // The icon holds both the 16- and 32-pixel pixmaps and picks between them by requested size
    // and screen.
    icon.addPixmap(QPixmap::fromImage(large));
    return icon;
}

} // namespace

std::vector<QIcon> картинкиПанели() {
    // The font is read once for the whole set; icons built earlier do not follow a later font
    // change.
    const QFont font = QApplication::font();
    std::vector<QIcon> icons;
    // The count of the enum sizes the vector, so index k holds Picture(k).
    icons.reserve(size_t(Picture::Count));
    for (int k = 0; k < int(Picture::Count); ++k)
        icons.push_back(значок(рисунок(Picture(k), font)));
    return icons;
}

QIcon картинкаПанели(Picture picture) {
    // Draws afresh on each call; nothing is cached.
    return значок(рисунок(picture, QApplication::font()));
}

QIcon ЗначокСТекстом(const QString& text, const QColor& plate, int pointSize) {
    return значок(glyphImage(text, plate, QApplication::font(), pointSize));
}

QIcon ЗначокВерсии(int version) {
    // Code 2 shows "02". Codes 6 and above show "06", except 33. Everything else shows "03": for
    // example 5 and 33 give "03", and 7 gives "06".
    const QString text = version == 2                      ? QStringLiteral("02")
                         : (version >= 6 && version != 33) ? QStringLiteral("06")
                                                           : QStringLiteral("03");
    // The same plate colour as Picture::Version, so the button looks alike whichever code it
    // shows.
    return ЗначокСТекстом(text, QColor(255, 236, 170));
}
