// The viewer's computations without a window: frame, navigation, picking,
// the contour pass, pens, signs and panel texts.
#include "drawing/ViewLogic.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Builds a point with X, Y, contour label and name; every other field keeps its default.
ТочкаЧертежа pt(double x, double y, const QString& label = QString(), const QString& name = QString()) {
    ТочкаЧертежа p;
    p.X = x;
    p.Y = y;
    p.Контур = label;
    p.Имя = name;
    return p;
}

ЛинияЧертежа line(double x1, double y1, double x2, double y2) {
    ЛинияЧертежа l;
    l.X1 = x1;
    l.Y1 = y1;
    l.X2 = x2;
    l.Y2 = y2;
    return l;
}

class Drawing : public ::testing::Test {
  protected:
    // The point and line lists are shared, so each test starts and ends with them empty. TearDown
    // also resets the default locale set by the panel test.
    void SetUp() override {
        ТочкиЧертежа.clear();
        ЛинииЧертежа.clear();
    }
    void TearDown() override {
        ТочкиЧертежа.clear();
        ЛинииЧертежа.clear();
        QLocale::setDefault(QLocale::c());
    }
};

TEST_F(Drawing, FrameFitsTheDrawingIntoThePicture) {
    // With no raster and no points there is nothing to frame.
    EXPECT_FALSE(РассчитатьРамку(nullptr, 2000, 1000, 1, 0, 0));

    // A raster alone: its bounds are the extent; a 5 % margin on each side.
    const ГраницыРастра raster{0, 100, 0, 200};
    // X runs north and Y east. Y 0 … 200 plus 5 % each side gives −10 … 210 across, and X 0 … 100
    // gives −5 … 105 up. 220 : 110 equals the picture's 2000 : 1000, so neither axis widens. The
    // sign unit is 50 × 220 / 2000 = 5.5.
    auto f = РассчитатьРамку(&raster, 2000, 1000, 1, 0, 0);
    ASSERT_TRUE(f);
    EXPECT_EQ(std::vector<double>({f->МинимумX, f->МаксимумX, f->МинимумY, f->МаксимумY}),
              std::vector<double>({0, 100, 0, 200}));
    EXPECT_NEAR(f->Левый, -10, 1e-9);
    EXPECT_NEAR(f->Правый, 210, 1e-9);
    EXPECT_NEAR(f->Верхний, 105, 1e-9);
    EXPECT_NEAR(f->Нижний, -5, 1e-9);
    EXPECT_DOUBLE_EQ(f->ЕдиницаЗнака, 50 * 220.0 / 2000);
    // In a 400 × 200 picture, X 100, Y 0 lies 10 / 220 of the width from the left and 5 / 110 of
    // the height from the top. вМир maps it back.
    const QPointF corner = f->вКартинку(100, 0, 400, 200);
    EXPECT_NEAR(corner.x(), 10.0 / 220 * 400, 1e-9);
    EXPECT_NEAR(corner.y(), 5.0 / 110 * 200, 1e-9);
    const auto [X, Y] = f->вМир(corner, 400, 200);
    EXPECT_NEAR(X, 100, 1e-9);
    EXPECT_NEAR(Y, 0, 1e-9);

    // One point: a zero extent counts as 1; the picture's shape widens one axis.
    ТочкиЧертежа = {pt(10, 20)};
    // The extent is 1 north, so east widens to 4 for a 4 : 1 picture. The scroll ranges come out
    // 4.4 east and 1 north.
    f = РассчитатьРамку(nullptr, 4000, 1000, 1, 0, 0);
    EXPECT_DOUBLE_EQ(f->МаксимумY - f->МинимумY, 4);
    EXPECT_DOUBLE_EQ(f->ДиапазонПрокруткиY, 4.4);
    EXPECT_DOUBLE_EQ(f->ДиапазонПрокруткиX, 1);

    // A square in a picture four times wider than high: widened east and west alike.
    ТочкиЧертежа = {pt(0, 0), pt(10, 10)};
    // An extent of 10 both ways widens east to 40, centred on Y 5, giving −15 … 25; north stays
    // from 0.
    f = РассчитатьРамку(nullptr, 4000, 1000, 1, 0, 0);
    EXPECT_DOUBLE_EQ(f->МинимумY, -15);
    EXPECT_DOUBLE_EQ(f->МаксимумY, 25);
    EXPECT_DOUBLE_EQ(f->МинимумX, 0);
    const double span = f->ДиапазонПрокруткиY, U = f->ЕдиницаЗнака;

    // Zoomed out by 1.5: 1.5 spans shown, a bar at its end moves by 1.5 spans.
    auto out = РассчитатьРамку(nullptr, 4000, 1000, 1.5f, 1000, 0);
    EXPECT_DOUBLE_EQ(out->Правый - out->Левый, 1.5 * span);
    // Left = centre 5 − half of 1.5 spans + the 1.5-span shift.
    EXPECT_DOUBLE_EQ(out->Левый, 5 - 0.75 * span + 1.5 * span);
    EXPECT_DOUBLE_EQ(out->ЕдиницаЗнака, 1.5 * U); // signs keep their screen size
    // Zoomed in: 2/3 of the span shown, the bar's end moves by one span; the view moves south as VS1 grows.
    auto in = РассчитатьРамку(nullptr, 4000, 1000, float(1 / 1.5), 0, 1000);
    EXPECT_NEAR(in->Правый - in->Левый, span / 1.5, 1e-6);
    // Top = centre X 5 + half the shown north range − one full north range moved south.
    EXPECT_NEAR(in->Верхний, 5 + f->ДиапазонПрокруткиX / 1.5 / 2 - f->ДиапазонПрокруткиX, 1e-6);
}

TEST_F(Drawing, ZoomStepsAndBounds) {
    // Each zoom in divides by 1.5, so 1/1.5³ = 1/3.375; one zoom out multiplies back to 1/2.25.
    float z = 1;
    for (int i = 0; i < 3; ++i)
        Увеличить(z);
    EXPECT_FLOAT_EQ(z, 1 / 3.375f);
    Уменьшить(z);
    EXPECT_FLOAT_EQ(z, 1 / 2.25f);
    // Both loops end when the call returns false at its bound, leaving z finite and above zero.
    while (Уменьшить(z)) {
    }
    EXPECT_TRUE(std::isfinite(z));
    EXPECT_FALSE(Уменьшить(z));
    z = 1;
    while (Увеличить(z)) {
    }
    EXPECT_GT(z, 0);
    EXPECT_FALSE(Увеличить(z)); // zooming in stops too
}

TEST_F(Drawing, DragMovesTheBarsBySpans) {
    // An east drag is set against the east span spanY and a north drag against spanX. 50 px over a
    // span of 50 moves the horizontal bar by −1000, so a span is 1000 bar units. Bars clamp to
    // ±1000 (−300 − 1000 → −1000, 950 + 1000 → 1000), and a zero span on either axis moves
    // nothing.
    struct Case {
        double dx, dy, spanX, spanY;
        int h0, v0, h, v;
    } cases[] = {
        {50, 0, 10, 50, 0, 0, -1000, 0},                                 // one span east
        {50, 0, 10, 50, -300, 0, -1000, 0},                              // clamped
        {25, 0, 10, 50, 0, 0, -500, 0},                                  // half a span
        {0, 10, 10, 50, 0, 950, 0, 1000},                                // north, clamped
        {0, -5, 10, 50, 0, 0, 0, -500},     {50, 10, 0, 50, 7, 8, 7, 8}, // no span yet: nothing
    };
    for (const Case& c : cases) {
        int h = c.h0, v = c.v0;
        СдвинутьЧертеж(100, 200, 100 + c.dx, 200 + c.dy, c.spanX, c.spanY, h, v);
        EXPECT_EQ(std::pair(h, v), std::pair(c.h, c.v)) << c.dx << " " << c.dy;
    }
    // The step is 100 bar units, a tenth of the 1000 a span takes in a drag.
    EXPECT_EQ(ШагСтрелки, 100);
}

TEST_F(Drawing, PickOrderAndStepping) {
    ТочкиЧертежа = {pt(0, 0, "1"), pt(0, 10, "1"), pt(10, 10, "1")};
    ЛинииЧертежа = {line(0, 4, 10, 4)};
    // The pass links 0 → 1 → 2. Segment i is numbered by its starting point, and the extra line
    // comes after all points as 3 + 0 = 3.
    ОбойтиКонтуры(ТочкиЧертежа, false);
    struct Case {
        double x, y; // east, north
        int point, line;
    } cases[] = {
        {0.5, 0.5, 0, -1}, // a point before the lines
        {4.2, 0.1, -1, 3}, // the extra line before the segment 0 → 1 under it
        {7, 0.2, -1, 0},   // the segment from point 0
        {10.3, 5, -1, 1},  // the segment from point 1
        {12, 0, -1, -1},   // beyond the segment's end
        {5, 5, -1, -1},    // the undrawn closing side 2 → 0 is not picked
    };
    for (const Case& c : cases) {
        const ВыборЧертежа s = ВыбратьНаЧертеже(c.x, c.y, 1);
        EXPECT_EQ(std::pair(s.точка, s.линия), std::pair(c.point, c.line)) << c.x << "," << c.y;
    }
    ТочкиЧертежа.push_back(pt(0.2, 0.2));
    // With two points in reach, the one earlier in the list wins.
    EXPECT_EQ(ВыбратьНаЧертеже(0.1, 0.1, 1).точка, 0); // the earlier of two points
    ТочкиЧертежа.pop_back();

    ВыборЧертежа s{-1, 3};
    ШагВыбора(s);
    EXPECT_EQ(s.линия, 0);
    s = {-1, 2};
    ШагВыбора(s);
    EXPECT_EQ(s.линия, 3);
    s = {2, -1};
    ШагВыбора(s);
    EXPECT_EQ(s.точка, 0);
    s = {};
    ШагВыбора(s);
    EXPECT_EQ(s.точка, 0);
    ТочкиЧертежа.clear();
    // With no points, the two extra lines are 0 and 1, and stepping wraps between them.
    ЛинииЧертежа.push_back(line(1, 1, 2, 2));
    s = {-1, 0};
    ШагВыбора(s);
    EXPECT_EQ(s.линия, 1);
    ШагВыбора(s);
    EXPECT_EQ(s.линия, 0);
}

TEST_F(Drawing, ContourPassSegmentsAndLabels) {
    СписокТочек points{pt(0, 0, "1"), pt(0, 2, "1"), pt(2, 2, "1"), pt(10, 10, "2"), pt(12, 10, "2")};
    points[1].ТипЛинии = "нет"; // still a segment of the contour
    ПроходКонтуров pass = ОбойтиКонтуры(points, false);
    // A segment joins neighbours with the same label, and each contour's last point gets
    // СледующаяТочка −1.
    EXPECT_EQ(pass.отрезки, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {3, 4}}));
    std::vector<int> next;
    for (const ТочкаЧертежа& p : points)
        next.push_back(p.СледующаяТочка);
    EXPECT_EQ(next, (std::vector<int>{1, 2, -1, 4, -1}));
    ASSERT_EQ(pass.метки.size(), 2u);
    EXPECT_EQ(pass.метки[0].текст, "1");
    // There is one label per contour, at the centre of its bounds: X 0 … 2, Y 0 … 2 → (1, 1), and
    // X 10 … 12, Y 10 → (11, 10).
    EXPECT_EQ(std::pair(pass.метки[0].X, pass.метки[0].Y), std::pair(1.0, 1.0));
    EXPECT_EQ(std::pair(pass.метки[1].X, pass.метки[1].Y), std::pair(11.0, 10.0));

    СписокТочек alternating{pt(0, 0, "1"), pt(5, 5, "2"), pt(9, 9, "1")};
    pass = ОбойтиКонтуры(alternating, false);
    // Labels 1, 2, 1 give three one-point contours, because a label seen again after another
    // starts a new one.
    EXPECT_TRUE(pass.отрезки.empty());
    EXPECT_EQ(pass.метки.size(), 3u);

    СписокТочек cadastral{pt(3, 4, " 50:01:0010101:123 ")};
    // The label is trimmed; with the flag set, only the part from the last colon is kept.
    EXPECT_EQ(ОбойтиКонтуры(cadastral, true).метки[0].текст, ":123");
    EXPECT_EQ(ОбойтиКонтуры(cadastral, false).метки[0].текст, "50:01:0010101:123");
    // A one-point contour is labelled at the point itself.
    EXPECT_EQ(std::pair(ОбойтиКонтуры(cadastral, false).метки[0].X, 4.0), std::pair(3.0, 4.0));
}

TEST_F(Drawing, PensOfTheLineTypes) {
    struct Case {
        const char* type;
        ВидЛинии kind;
        int width;
    } cases[] = {
        {"нет", ВидЛинии::Нет, 1},
        {"", ВидЛинии::Нет, 1},
        {"сплошная", ВидЛинии::Сплошная, 1},
        {"СПЛОШНАЯ", ВидЛинии::Сплошная, 1},
        {"сплошнаяя", ВидЛинии::Сплошная, 1},
        {"Пунктирная", ВидЛинии::Пунктирная, 1},
        {"длин.пунктир", ВидЛинии::ДлинПунктир, 1},
        {"шир.пунктир", ВидЛинии::ШирПунктир, 1},
        {"пунктир 1 т.", ВидЛинии::Пунктир1, 1},
        {"пунктир 2 т.", ВидЛинии::Пунктир2, 1},
        {"двойная", ВидЛинии::Двойная, 1},
        {"дв.пунктир", ВидЛинии::ДвПунктир, 1},
        {"стрелка влево", ВидЛинии::СтрелкаВлево, 1},
        {"стрелка вправо", ВидЛинии::СтрелкаВправо, 1},
        {"1,5", ВидЛинии::Сплошная, 4},
        {"0,3", ВидЛинии::Сплошная, 1},
        {"3", ВидЛинии::Сплошная, 8},
        {"2", ВидЛинии::Сплошная, 6},
        {"1", ВидЛинии::Сплошная, 3},
        {"0,5", ВидЛинии::Сплошная, 1},
        {"-2", ВидЛинии::Сплошная, 1},
        {",5", ВидЛинии::Сплошная, 1},
    };
    // Type names match regardless of case, and an empty type means none. A number gives a solid
    // line with the width from the table: 1 for 0.5 and below, including −2 and ",5".
    for (const Case& c : cases) {
        EXPECT_EQ(ВидЛинииТипа(QString::fromUtf8(c.type)), c.kind) << c.type;
        EXPECT_EQ(ТолщинаЛинии(QString::fromUtf8(c.type)), c.width) << c.type;
    }

    // Double lines on a segment running east: 0.7 U south (right) and north (left).
    const auto lines = СмещенныеЛинии(line(0, 0, 0, 10), 10);
    EXPECT_NEAR(lines[0].X1, -7, 1e-9);
    EXPECT_NEAR(lines[0].X2, -7, 1e-9);
    EXPECT_NEAR(lines[1].X1, 7, 1e-9);
    EXPECT_NEAR(lines[1].Y2, 10, 1e-9);

    // The corners lie one tenth of the length back from the end and the same distance to each
    // side. Length 10 gives (1, 9) and (−1, 9), and the diagonal of length 14.14 gives (10, 8) and
    // (8, 10). false puts the head at the start.
    const auto east = УголкиСтрелки(line(0, 0, 0, 10), true);
    ASSERT_TRUE(east);
    EXPECT_EQ((*east)[0], std::pair(1.0, 9.0));
    EXPECT_EQ((*east)[1], std::pair(-1.0, 9.0));
    const auto diagonal = УголкиСтрелки(line(0, 0, 10, 10), true);
    EXPECT_EQ((*diagonal)[0], std::pair(10.0, 8.0));
    EXPECT_EQ((*diagonal)[1], std::pair(8.0, 10.0));
    const auto back = УголкиСтрелки(line(0, 0, 0, 10), false);
    EXPECT_EQ((*back)[0], std::pair(-1.0, 1.0));
    // A zero-length line has no direction, so it gets no head.
    EXPECT_FALSE(УголкиСтрелки(line(3, 3, 3, 3), true));
}

TEST_F(Drawing, SignFigures) {
    struct Case {
        const char* word;
        ФигураЗнака figure;
        double size;
    } cases[] = {{"ОКРУЖН.", ФигураЗнака::Окружность, 1},
                 {"ОКРУЖН. ЗАЛ. 3 ММ", ФигураЗнака::Диск, 2},
                 {"КВ.ЗАЛ. 2 ММ", ФигураЗнака::КвадратЗал, 1},
                 {"ТРЕУГ. ЗАЛ. ВВЕРХ", ФигураЗнака::ТреугольникВверх, 1.2},
                 {"ТРЕУГ. ВВЕРХ", ФигураЗнака::ТреугольникВверх, 1.5},
                 {"КВАДРАТ ПОЛ.", ФигураЗнака::КвадратПол, 1.5},
                 {"ТОЧКА", ФигураЗнака::Нет, 0},
                 {"РАДИУС", ФигураЗнака::Нет, 0},
                 {"", ФигураЗнака::Нет, 0}};
    // ТОЧКА, РАДИУС and the empty word draw no figure and have size 0.
    for (const Case& c : cases) {
        const ЗнакФигуры z = ФигураЗнакаТочки(QString::fromUtf8(c.word));
        EXPECT_EQ(z.фигура, c.figure) << c.word;
        EXPECT_EQ(z.размер, c.size) << c.word;
    }
}

TEST_F(Drawing, PanelTextsUnderACommaLocale) {
    // Under the Russian locale, decimals use a comma.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The name is trimmed.
    EXPECT_EQ(ТекстВыбраннойТочки(pt(12.5, 7.25, {}, " н12 ")), "Точка №н12: x = 12,5; y = 7,25");
    // Large coordinates print in full, with no exponent or group separator.
    EXPECT_EQ(ТекстВыбраннойТочки(pt(12, 6170000, {}, "1")), "Точка №1: x = 12; y = 6170000");
    EXPECT_EQ(ТекстВыбраннойЛинии(12.5, 30, 1, 2), "Линия: x1 = 12,5; y1 = 30; x2 = 1; y2 = 2");
    EXPECT_EQ(ТекстКоординаты("X", 12.345, false), "X = 12,34 м"); // half to even
    // Pixels print without the metre unit.
    EXPECT_EQ(ТекстКоординаты("Y", 7, true), "Y = 7 пиксел");
    // Lengths always have two decimals after a leading space and no group separator.
    EXPECT_EQ(ТекстДлины(0.5), " 0,50");
    EXPECT_EQ(ТекстДлины(1234.5), " 1234,50");
}

} // namespace
