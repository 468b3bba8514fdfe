#include "mainwindow/GridHeaders.h"

#include "platform/FlexGrid.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionHeader>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

QTextOption wrapping() {
    QTextOption o(Qt::AlignCenter);
    // Words are kept whole where they fit; a word wider than its column is broken.
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return o;
}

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
        if (element != CE_HeaderLabel || !header || header->orientation != Qt::Horizontal) {
            QProxyStyle::drawControl(element, option, p, widget);
            return;
        }
        const QPalette::ColorGroup group =
            header->state & State_Enabled ? QPalette::Normal : QPalette::Disabled;
        p->save();
        p->setPen(header->palette.color(group, QPalette::ButtonText));
        p->drawText(QRectF(header->rect), header->text, wrapping());
        p->restore();
    }
};

QStyle* стильЗаголовков() {
    static QStyle* style = [] {
        auto* s = new СтильЗаголовков;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

} // namespace

int ПодогнатьЗаголовкиГраф(FlexGrid& grid, int widthPx, int heightPx) {
    QHeaderView* h = grid.horizontalHeader();
    if (h->isHidden()) return 0; // a table shown without captions keeps its height
    if (h->style() != стильЗаголовков()) {
        h->setStyle(стильЗаголовков());
        h->setTextElideMode(Qt::ElideNone);
    }
    QStyleOptionHeader option;
    option.initFrom(h);
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, &option, h);
    const QFont font = h->font();
    const int oneLine = wrappedHeight(font, QStringLiteral("Ag"), 1000) + 2 * margin;
    const double scale = grid.width() > 0 && widthPx > 0 ? double(widthPx) / grid.width() : 1.0;
    int need = oneLine;
    for (int c = 1; c < grid.Cols(); ++c) {
        if (grid.ColWidth(c) <= 0) continue;
        const int width = int(h->sectionSize(c - 1) * scale) - 2 * margin;
        need = std::max(need, wrappedHeight(font, grid.TextMatrix(0, c), width) + 2 * margin);
    }
    const int natural = std::max(oneLine, h->sizeHint().height());
    const int height = std::max(natural, need);
    if (h->height() != height) grid.setRowHeight(0, int(std::lround(ПикселиВТвипыЧисло(height))));
    const int twoRows = 2 * grid.verticalHeader()->defaultSectionSize();
    return std::max(0, height + twoRows + 2 * grid.frameWidth() - heightPx);
}
