/*
 * Computes where the exchange window's controls go, in twips. Проект fills in the design places,
 * and РазместитьОбмен rewrites them for a given inner size. РазместитьОбмен first places the three
 * outer frames, then the trees and the details frames from the frames it has just placed, then
 * every details label and box from the frames' new sizes, so each step reads places set earlier in
 * the same call. Every write goes through поставить, which leaves a place untouched when a size
 * would be negative. ШиринаПодписей decides how wide the labels are.
 */
#include "exchange/frmExchangeLayout.h"

#include "exchange/Packages.h"

#include <cmath>

namespace {

constexpr double kLabelHeight = 240;
constexpr double kLineHeight = 285;
constexpr double kDesignLabelWidth = 1380;
constexpr double kSertLabelWidth = 2500;

// A control's new place, unless a size comes out negative.
void поставить(РазметкаОбмена& l, const QString& name, double left, double top, double width, double height) {
    // A negative size means the window is too small for that control. The control then keeps its
    // last place, and later steps that read it use that old place.
    if (width < 0 || height < 0) return;
    l.places[name] = QRectF(left, top, width, height);
}

// One details field of the design: its box name, the left edge of its label, and the top and
// height of its box. The label sits 85 lower than the box's top, and the box starts 60 past the
// label's right edge.
struct ПроектПоля {
    const char16_t* box;
    double labelLeft, boxTop, boxHeight;
};

} // namespace

РазметкаОбмена РазметкаОбмена::Проект() {
    РазметкаОбмена l;
    auto& p = l.places;
    p[QStringLiteral("Frame1")] = QRectF(20, 380, 4815, 7395);
    p[QStringLiteral("trMP")] = QRectF(120, 200, 4565, 7095);
    p[QStringLiteral("Frame2")] = QRectF(4795, 380, 11245, 2220);
    p[QStringLiteral("trFiles")] = QRectF(120, 195, 10995, 1920);
    p[QStringLiteral("Frame3")] = QRectF(4795, 2600, 11245, 5165);
    p[QStringLiteral("frWkq")] = QRectF(120, 240, 5497, 1455);
    p[QStringLiteral("frZIP")] = QRectF(5567, 240, 5547, 1455);
    p[QStringLiteral("frSend")] = QRectF(120, 1745, 10995, 3640);
    p[QStringLiteral("repair")] = QRectF(4212, 1080, 1215, 315);
    const ПроектПоля fields[] = {
        {u"wkqname", 120, 300, kLineHeight},      {u"wkqpath", 120, 690, kLineHeight},
        {u"date_change", 120, 1080, kLineHeight}, {u"filename", 120, 300, kLineHeight},
        {u"zippath", 120, 690, kLineHeight},      {u"num", 120, 300, kLineHeight},
        {u"status", 120, 690, kLineHeight},       {u"date_o", 5567, 300, kLineHeight},
        {u"datet", 5567, 690, kLineHeight},
    };
    for (const ПроектПоля& f : fields) {
        const QString box = QString::fromUtf16(f.box);
        // Example: wkqname at (120, 300) gives the label (120, 385, 1380, 240) and the box (1560,
        // 300, 3000, 285).
        p[QStringLiteral("lbl") + box] = QRectF(f.labelLeft, f.boxTop + 85, kDesignLabelWidth, kLabelHeight);
        p[box] = QRectF(f.labelLeft + kDesignLabelWidth + 60, f.boxTop, 3000, f.boxHeight);
    }
    p[QStringLiteral("lblsert")] = QRectF(120, 1080, kSertLabelWidth, kLabelHeight);
    p[QStringLiteral("sert")] = QRectF(120, 1320, 10755, 735);
    p[QStringLiteral("lbltextst")] = QRectF(120, 2140, kDesignLabelWidth, kLabelHeight);
    p[QStringLiteral("textst")] = QRectF(120, 2400, 10755, 1215);
    return l;
}

double ШиринаПодписей(double frWkqWidth, double labelWidth) {
    // Example: a frame 2000 wide keeps labels of 1380 because 2000 > 1400; a frame 1300 wide gets
    // labels of 650.
    return frWkqWidth > labelWidth + 20 ? labelWidth : std::nearbyint(frWkqWidth / 2);
}

void РазместитьОбмен(РазметкаОбмена& l, double W, double H, double S, double labelWidth) {
    auto r = [&](const char* name) { return l.place(QString::fromUtf8(name)); };
    const QString Frame1 = QStringLiteral("Frame1"), Frame2 = QStringLiteral("Frame2"),
                  Frame3 = QStringLiteral("Frame3"), frWkq = QStringLiteral("frWkq"),
                  frZIP = QStringLiteral("frZIP"), frSend = QStringLiteral("frSend");
    // Example: W 16000, H 8500 and S 300 give inner 7800, so Frame1 is 4800 × 7800, Frame2 starts
    // at 4780 and is 11200 × 2340, and Frame3 starts at top 2720 and is 5450 high.
    const double inner = H - 400 - S;

    поставить(l, Frame1, 20, 380, 0.3 * W, inner);
    // Each r() reads the place as it stands at that moment, so trMP follows the Frame1 just
    // placed; the order of these calls is what carries sizes from frames to their contents.
    поставить(l, QStringLiteral("trMP"), r("trMP").left(), r("trMP").top(), r("Frame1").width() - 250,
              r("Frame1").height() - 300);
    // Frame2 overlaps Frame1 by 40 twips.
    поставить(l, Frame2, r("Frame1").left() + r("Frame1").width() - 40, 380, 0.7 * W, inner * 0.3);
    поставить(l, QStringLiteral("trFiles"), r("trFiles").left(), r("trFiles").top(),
              r("Frame2").width() - 250, r("Frame2").height() - 300);
    поставить(l, Frame3, r("Frame2").left(), r("Frame2").top() + r("Frame2").height(), 0.7 * W,
              inner * 0.7 - 10);
    поставить(l, frWkq, r("frWkq").left(), r("frWkq").top(), (r("Frame3").width() - 250) * 0.5,
              r("frWkq").height());
    // frZIP starts 50 before frWkq ends and is 50 wider, so its right edge lies twice frWkq's
    // width past frWkq's left edge.
    const double zipWidth = r("frWkq").width() + 50;
    поставить(l, frZIP, r("frWkq").left() + r("frWkq").width() - 50, r("frZIP").top(), zipWidth,
              r("frZIP").height());
    поставить(l, frSend, r("frSend").left(), r("frWkq").top() + r("frWkq").height() + 50,
              r("Frame3").width() - 250, r("Frame3").height() - r("frWkq").height() - 380);

    // L comes from frWkq's new width, so the labels shrink to half of it once frWkq is no wider
    // than labelWidth + 20.
    const double L = ШиринаПодписей(r("frWkq").width(), labelWidth);
    for (const ПолеСведений& f : ПоляСведений) {
        const QString box = QString::fromUtf16(f.box);
        const QString label = QStringLiteral("lbl") + box;
        // F is the place, as set above, of the frame this details field sits in.
        const QRectF F = l.place(QString::fromUtf16(f.frame));
        QRectF lb = l.place(label);
        // The certificate's label keeps its design width of 2500.
        if (box != QStringLiteral("sert")) {
            lb.setWidth(L);
            l.places[label] = lb;
        }
        const QRectF b = l.place(box);
        if (box == QStringLiteral("textst")) {
            // textst fills its frame below its label, starting 20 under the label and ending 150
            // above the frame's bottom.
            поставить(l, box, b.left(), lb.top() + lb.height() + 20, F.width() - 240,
                      F.height() - lb.top() - lb.height() - 150);
        } else if (box == QStringLiteral("date_o") || box == QStringLiteral("datet")) {
            // The second column's labels line up 120 past frZIP's left edge.
            lb.moveLeft(r("frZIP").left() + 120);
            l.places[label] = lb;
            поставить(l, box, lb.left() + lb.width() + 60, b.top(), F.width() - lb.left() - lb.width() - 180,
                      b.height());
        } else if (box == QStringLiteral("num") || box == QStringLiteral("status")) {
            // The boxes of num and status are bounded by frWkq's width, ending 180 inside it, not
            // by the width of their own frame.
            поставить(l, box, lb.left() + lb.width() + 60, b.top(),
                      r("frWkq").width() - lb.left() - lb.width() - 180, b.height());
        } else if (box == QStringLiteral("sert")) {
            поставить(l, box, b.left(), b.top(), F.width() - 240, b.height());
        } else {
            поставить(l, box, lb.left() + lb.width() + 60, b.top(), F.width() - lb.left() - lb.width() - 180,
                      b.height());
        }
    }
    const QRectF repair = r("repair");
    // repair is right-aligned 120 inside frZIP; in the design this gives 5547 − 1215 − 120 = 4212.
    поставить(l, QStringLiteral("repair"), r("frZIP").width() - repair.width() - 120, repair.top(),
              repair.width(), repair.height());
}
