// The places of the exchange window's controls for its size.
#include "exchange/frmExchangeLayout.h"

#include <gtest/gtest.h>

namespace {
QRectF at(const РазметкаОбмена& l, const char* name) {
    return l.place(QString::fromUtf8(name));
}
} // namespace

// Lays out the design for a 16000 by 9000 window, with 300 as the third argument, and pins each
// control's rectangle. The expected places of inner controls are small numbers, such as trMP at
// 120, 200, so they read as offsets within their frames rather than window positions.
TEST(ExchangeLayout, PlacesForTheWindowSize) {
    РазметкаОбмена l = РазметкаОбмена::Проект();
    РазместитьОбмен(l, 16000, 9000, 300);
    struct Case {
        const char* name;
        QRectF place;
    };
    const Case cases[] = {
        {"Frame1", {20, 380, 4800, 8300}},     {"trMP", {120, 200, 4550, 8000}},
        {"Frame2", {4780, 380, 11200, 2490}},  {"trFiles", {120, 195, 10950, 2190}},
        {"Frame3", {4780, 2870, 11200, 5800}}, {"frWkq", {120, 240, 5475, 1455}},
        {"frZIP", {5545, 240, 5525, 1455}},    {"frSend", {120, 1745, 10950, 3965}},
        {"repair", {4190, 1080, 1215, 315}},   {"lblwkqname", {120, 385, 1380, 240}},
        {"wkqname", {1560, 300, 3795, 285}},   // frWkq width − label − 180
        {"filename", {1560, 300, 3845, 285}},  // in frZIP
        {"num", {1560, 300, 3795, 285}},       // as wide as a box of frWkq
        {"lbldate_o", {5665, 385, 1380, 240}}, // moved to the right column
        {"date_o", {7105, 300, 3725, 285}},    {"lblsert", {120, 1080, 2500, 240}}, // its own width
        {"sert", {120, 1320, 10710, 735}},     {"textst", {120, 2400, 10710, 1435}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(l, c.name), c.place) << c.name;
}

// A label keeps its full width of 1380 only when the frame is wider than 1400, that is, the label
// plus 20. Otherwise it gets half the frame, rounded half to even: 1400 gives 700 and 1001 gives
// 500. A second argument replaces 1380: with 1650 the limit becomes 1670.
TEST(ExchangeLayout, LabelsOfANarrowWindow) {
    EXPECT_EQ(ШиринаПодписей(1401), 1380);
    EXPECT_EQ(ШиринаПодписей(1400), 700);
    EXPECT_EQ(ШиринаПодписей(1001), 500); // 500.5: halves to the even number
    EXPECT_EQ(ШиринаПодписей(1003), 502); // 501.5
    // Captions wider in the screen's font than the design's labels.
    EXPECT_EQ(ШиринаПодписей(1671, 1650), 1650);
    EXPECT_EQ(ШиринаПодписей(1670, 1650), 835);

    РазметкаОбмена l = РазметкаОбмена::Проект();
    // frWkq = (0.7 × W − 250) × 0.5 = 1400 at W = 4357.142…; 4360 gives 1401.
    РазместитьОбмен(l, 4000, 9000, 300);
    EXPECT_DOUBLE_EQ(at(l, "frWkq").width(), 1275);
    EXPECT_DOUBLE_EQ(at(l, "lblwkqpath").width(), 638); // 637.5 → 638
    EXPECT_DOUBLE_EQ(at(l, "lblsert").width(), 2500);
}

// At W = 300, widths that would come out negative are not applied, so the inner controls keep the
// places they had at full size. Laying out at 16000 again restores every place exactly.
TEST(ExchangeLayout, ATinyWindowKeepsWhatWouldComeOutNegative) {
    РазметкаОбмена l = РазметкаОбмена::Проект();
    РазместитьОбмен(l, 16000, 9000, 300);
    const РазметкаОбмена big = l;
    РазместитьОбмен(l, 300, 9000, 300);
    EXPECT_EQ(at(l, "Frame1"), QRectF(20, 380, 90, 8300));
    EXPECT_EQ(at(l, "trMP"), at(big, "trMP")); // 90 − 250
    EXPECT_EQ(at(l, "Frame2"), QRectF(70, 380, 210, 2490));
    EXPECT_EQ(at(l, "trFiles"), at(big, "trFiles"));
    EXPECT_EQ(at(l, "frWkq"), at(big, "frWkq"));   // (210 − 250) × 0.5
    EXPECT_EQ(at(l, "frSend"), at(big, "frSend")); // 210 − 250
    РазместитьОбмен(l, 16000, 9000, 300);
    EXPECT_EQ(l.places, big.places);
}
