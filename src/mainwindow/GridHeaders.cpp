/*
 * Fits a grid's caption row so column captions wrap between words instead of being cut short.
 * ПодогнатьЗаголовкиГраф puts one shared proxy style on the horizontal header, moves width toward
 * columns too narrow for their longest caption word, then measures each caption's wrapped height
 * in the font ШрифтЗаголовкаГрафы picks and sets row 0 to the tallest. The style draws each
 * horizontal label with the same font choice and the same wrap option, so drawn and measured
 * heights match. All measuring is done at the width the grid is about to take.
 */
#include "mainwindow/GridHeaders.h"

#include "platform/FlexGrid.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionHeader>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Used for both measuring and drawing, so the height computed for a caption is the height it is
// drawn in.
QTextOption wrapping() {
    QTextOption o(Qt::AlignCenter);
    o.setWrapMode(QTextOption::WordWrap);
    return o;
}

// Lays the text out in lines of `width` pixels and sums their heights, rounded up; a width below 1
// is clamped to 1 so a layout is still made.
int wrappedHeight(const QFont& font, const QString& text, int width) {
    QTextLayout layout(text, font);
    layout.setTextOption(wrapping());
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        height += line.height();
    }
    layout.endLayout();
    return int(std::ceil(height));
}

// Draws the caption of a column section wrapped within the section.
class СтильЗаголовков : public QProxyStyle {
  public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                     const QWidget* widget) const override {
        const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
        // Only horizontal header labels are redrawn; other elements, vertical headers and
        // non-header options go to the base style unchanged.
        if (element != CE_HeaderLabel || !header || header->orientation != Qt::Horizontal) {
            QProxyStyle::drawControl(element, option, p, widget);
            return;
        }
        const QPalette::ColorGroup group =
            header->state & State_Enabled ? QPalette::Normal : QPalette::Disabled;
        // save/restore keeps the pen and font set here from reaching whatever the painter draws
        // next.
        p->save();
        p->setPen(header->palette.color(group, QPalette::ButtonText));
        p->setFont(ШрифтЗаголовкаГрафы(p->font(), header->text, header->rect.width()));
        p->drawText(QRectF(header->rect), header->text, wrapping());
        p->restore();
    }
};

// One style object serves every grid; it is created on the first call and parented to the
// application, and its pointer tells whether a header is already set up.
QStyle* стильЗаголовков() {
    static QStyle* style = [] {
        auto* s = new СтильЗаголовков;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

} // namespace

namespace {

// Width of the widest blank-separated word plus one pixel, measured in a huge rect so nothing
// wraps; 0 for an empty or all-blank caption.
int widestWord(const QFont& font, const QString& caption) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.boundingRect(QRect(0, 0, 100000, 1000), 0, word).width() + 1);
    return widest;
}

QFont smallest(const QFont& font) {
    QFont f = font;
    if (f.pointSizeF() > kНаименьшийШрифтЗаголовка) f.setPointSizeF(kНаименьшийШрифтЗаголовка);
    return f;
}

// A column too narrow for the longest word of its caption even in the
// smallest caption letters takes the width it lacks from the columns that
// have width to spare; the table keeps its width. Sizes are those of the grid
// once scaled by `scale`.
void widenNarrowColumns(FlexGrid& grid, QHeaderView* h, const QFont& font, int margin, double scale) {
    const QFont least = smallest(font);
    std::vector<double> size(size_t(std::max(0, grid.Cols())), 0.0), floor(size);
    double lacking = 0, spare = 0;
    for (int c = 1; c < grid.Cols(); ++c) {
        if (grid.ColWidth(c) <= 0) continue;
        size[size_t(c)] = h->sectionSize(c - 1) * scale;
        floor[size_t(c)] = widestWord(least, grid.TextMatrix(0, c)) + 2 * margin + 1;
        const double d = size[size_t(c)] - floor[size_t(c)];
        (d < 0 ? lacking : spare) += std::abs(d);
    }
    // With no column short of width, or none with any to spare, the widths stay as they are.
    if (lacking <= 0 || spare <= 0) return;
    // Example: scaled widths 40 and 200 with floors 60 and 100 give lacking 20, spare 100, so
    // taken 0.2 and given 1: the first becomes 60, the second 200 − 100 × 0.2 = 180, and the total
    // 240 holds. When lacking exceeds spare, the wide columns drop to their floors and the narrow
    // ones gain only a share of their lack.
    const double taken = std::min(1.0, lacking / spare), given = std::min(1.0, spare / lacking);
    for (int c = 1; c < grid.Cols(); ++c) {
        if (size[size_t(c)] <= 0) continue;
        const double d = size[size_t(c)] - floor[size_t(c)];
        const double wanted = d < 0 ? size[size_t(c)] - d * given : size[size_t(c)] - d * taken;
        // Back to unscaled section pixels, never below 1.
        h->resizeSection(c - 1, std::max(1, int(std::floor(wanted / scale))));
    }
}

} // namespace

// Steps down by half a point while the widest word is wider than widthPx, stopping at the minimum:
// a 9 pt font goes 8.5, 8, … down to 6 at most. A font sized in pixels (no point size) is returned
// unchanged.
QFont ШрифтЗаголовкаГрафы(const QFont& font, const QString& caption, int widthPx) {
    QFont f = font;
    const qreal size = f.pointSizeF();
    if (size <= 0) return f;
    for (qreal s = size; widestWord(f, caption) > widthPx && s > kНаименьшийШрифтЗаголовка;) {
        s = std::max(kНаименьшийШрифтЗаголовка, s - 0.5);
        f.setPointSizeF(s);
    }
    return f;
}

int ПодогнатьЗаголовкиГраф(FlexGrid& grid, int widthPx, int heightPx) {
    QHeaderView* h = grid.horizontalHeader();
    if (h->isHidden()) return 0; // a table shown without captions keeps its height
    // Elision is turned off so the base style never shortens a caption with an ellipsis.
    if (h->style() != стильЗаголовков()) {
        h->setStyle(стильЗаголовков());
        h->setTextElideMode(Qt::ElideNone);
    }
    QStyleOptionHeader option;
    option.initFrom(h);
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, &option, h);
    const QFont font = h->font();
    // One line of "Ag", which has both tall and descending letters, plus the margins is the lowest
    // the row may be.
    const int oneLine = wrappedHeight(font, QStringLiteral("Ag"), 1000) + 2 * margin;
    // Ratio of the coming width to the present one; 1 while either is 0.
    const double scale = grid.width() > 0 && widthPx > 0 ? double(widthPx) / grid.width() : 1.0;
    // Runs before the heights are measured because it changes the section widths they depend on.
    widenNarrowColumns(grid, h, font, margin, scale);
    int need = oneLine;
    for (int c = 1; c < grid.Cols(); ++c) {
        if (grid.ColWidth(c) <= 0) continue;
        const int width = int(h->sectionSize(c - 1) * scale) - 2 * margin;
        const QString caption = grid.TextMatrix(0, c);
        need = std::max(need, wrappedHeight(ШрифтЗаголовкаГрафы(font, caption, width), caption, width) +
                                  2 * margin);
    }
    const int natural = std::max(oneLine, h->sizeHint().height());
    const int height = std::max(natural, need);
    // Row heights are kept in twips, so the pixel height is converted and rounded; nothing is set
    // when the header already has that height.
    if (h->height() != height) grid.setRowHeight(0, int(std::lround(ПикселиВТвипыЧисло(height))));
    const int twoRows = 2 * grid.verticalHeader()->defaultSectionSize();
    // Example: caption row 50 px, rows 20 px, frame 1 px need 50 + 40 + 2 = 92; a grid 80 px high
    // must grow by 12.
    return std::max(0, height + twoRows + 2 * grid.frameWidth() - heightPx);
}
