/*
 * Adds Writer drawing shapes to an ODF document. Each primitive asks ДокументODF for a shape
 * record, in `cell` when one is given, and sets its properties by name. Lines take width, style,
 * dash and arrow from a table of named types; any other type is read as a width in millimetres.
 * Double types also call ЛинияДвойнаяOO, which draws two offset strokes through ЛинияOO, and
 * length labels go through НадписьOO. Point signs come from a second table; a sign may add a
 * circle or square, a cross, an inner dot, or a polygon drawn by МногоугольникOO.
 */
#include "print/WriterShapes.h"

#include "core/StyleLists.h"
#include "core/Text.h"
#include "geometry/PlaneGeometry.h"
#include "mainwindow/FieldRules.h"

#include <QLocale>

#include <cmath>

namespace oo {

namespace {

constexpr const char* kLine = "com.sun.star.drawing.LineShape";
constexpr const char* kEllipse = "com.sun.star.drawing.EllipseShape";
constexpr const char* kRect = "com.sun.star.drawing.RectangleShape";
constexpr const char* kPolygon = "com.sun.star.drawing.PolyPolygonShape";

// The colour name is resolved by ЦветRGBПоИмени and widened to the 64-bit integer the property
// record stores.
std::int64_t rgb(const QString& colour) {
    return std::int64_t(ЦветRGBПоИмени(colour));
}

// Steps 1 to 3 of every placement: made, put on the page or into the text, anchored, run through.
ЗаписьФигуры& place(ДокументODF& oDoc, const char* service, const ТекстODF* cell) {
    ЗаписьФигуры& r = oDoc.ДобавитьФигуру(service, cell);
    r.задать("AnchorType", std::int64_t(2));
    r.задать("TextWrap", std::int64_t(1));
    return r;
}

// Every shape made here goes on this same layer, by both its id and its name.
void layer(ЗаписьФигуры& r) {
    r.задать("LayerID", std::int64_t(1));
    r.задать("LayerName", QStringLiteral("Heaven"));
}

// One line type. The name is in upper case; a dash style of 0 means no LineDash is written; arrow,
// when set, is the property name that receives "Arrow".
struct ТипЛинии {
    const char16_t* name;
    std::int64_t width, style;
    LineDashOO dash; // Style 0: none
    const char* arrow = nullptr;
};

// ДвОЙНАЯ and ДВ.ПУНКТИР set no dash here: ЛинияOO draws their two extra strokes after the middle
// line.
const ТипЛинии kTypes[] = {
    {u"СПЛОШНАЯ", 20, 1, {}},
    {u"ПУНКТИРНАЯ", 20, 2, {1, 1, 111, 0, 0, 56}},
    {u"ДВОЙНАЯ", 100, 0, {}},
    {u"ДВ.ПУНКТИР", 100, 0, {}},
    {u"ДЛИН.ПУНКТИР", 30, 2, {1, 1, 222, 0, 0, 83}},
    {u"ШИР.ПУНКТИР", 80, 2, {1, 1, 389, 0, 0, 139}},
    {u"ПУНКТИР 1 Т.", 20, 2, {1, 1, 11, 1, 111, 56}},
    {u"ПУНКТИР 2 Т.", 20, 2, {1, 2, 11, 1, 111, 44}},
    {u"СТРЕЛКА ВЛЕВО", 20, 1, {}, "LineStartName"},
    {u"СТРЕЛКА ВПРАВО", 20, 1, {}, "LineEndName"},
};

// One point sign. Sizes are in millimetres and drawn at 100 page units per millimetre; a null
// service goes with size 0, so no circle or square is drawn for it.
struct Знак {
    const char16_t* name; // upper case
    double size;          // mm; 0: no circle or square
    const char* service;
    std::int64_t fill;
};

// ТРЕУГ. 3 ММ С ТОЧКОЙ combines a 0.3 mm filled dot from this row with the triangle PointOO adds
// afterwards.
const Знак kSigns[] = {
    {u"ОКРУЖН. ЗАЛ. 1 ММ", 1, kEllipse, 1}, {u"ОКРУЖН.", 1.5, kEllipse, 0},
    {u"ОКРУЖН. ЗАЛ.", 1.5, kEllipse, 1},    {u"ОКРУЖН. ЗАЛ. 3 ММ", 3, kEllipse, 1},
    {u"КВАДРАТ 2 ММ", 2, kRect, 0},         {u"КВ.ЗАЛ. 2 ММ", 2, kRect, 1},
    {u"КВАДРАТ 3 ММ", 3, kRect, 0},         {u"КВ.ЗАЛ. 3 ММ", 3, kRect, 1},
    {u"ТОЧКА", 0.6, kEllipse, 1},           {u"СТАНЦИЯ", 3, kEllipse, 1},
    {u"КВАДРАТ ПОЛ.", 3, kRect, 1},         {u"ТРЕУГ. ВВЕРХ", 0, nullptr, 0},
    {u"ТРЕУГ. ВНИЗ", 0, nullptr, 0},        {u"ТРЕУГ. 3 ММ С ТОЧКОЙ", 0.3, kEllipse, 1},
    {u"КВАДР. 2 ММ С ТОЧКОЙ", 2, kRect, 0}, {u"ОКРУЖ. 1 ММ С ТОЧКОЙ", 1, kEllipse, 0},
    {u"ТРЕУГ. ЗАЛ. ВВЕРХ", 0, nullptr, 0},
};

// An exact comparison, so callers upper-case the name before matching.
bool is(const QString& upper, const char16_t* name) {
    return upper == QStringView(name);
}

} // namespace

// Asks for neither the error number nor the reason, so a failure shows only as an empty result.
QString LoadGraphicIntoDocument(ДокументODF& oDoc, const QString& cUrl, const QString& cInternalName) {
    return oDoc.ЗарегистрироватьКартинку(cUrl, cInternalName);
}

LineDashOO MakeLineDash(std::int32_t nDashStyle, std::int32_t nDots, std::int32_t nDotLen,
                        std::int32_t nDashes, std::int32_t nDashLen, std::int32_t nDistance) {
    return {nDashStyle, nDots, nDotLen, nDashes, nDashLen, nDistance};
}

LineSpacingOO MakeLineSpacing(std::int16_t nHeight, std::int16_t nMode) {
    LineSpacingOO s;
    s.height = nHeight;
    s.Mode = nMode;
    return s;
}

void ГрафикаOO(ДокументODF& oDoc, СтраницаODF&, ::PointOO position, SizeOO size, const QString& cUrl,
               const ТекстODF* cell) {
    const QString internal = LoadGraphicIntoDocument(oDoc, cUrl, QStringLiteral("DBGif"));
    ЗаписьФигуры& r = place(oDoc, "com.sun.star.drawing.GraphicObjectShape", cell);
    r.задать("setSize", size);
    r.задать("SetPosition", position);
    r.задать("GraphicUrl", internal);
    layer(r);
}

// Character and paragraph settings go into свойстваТекста, which applies to the text, while
// position, size and rotation go on the shape. A rotation of 0 is simply not written.
void НадписьOO(ДокументODF& oDoc, СтраницаODF&, ::PointOO position, SizeOO size, const QString& text,
               const QString& colour, std::int32_t adjust, bool italic, bool underline, float charHeight,
               float rotation, const ТекстODF* cell) {
    ЗаписьФигуры& r = place(oDoc, "com.sun.star.drawing.TextShape", cell);
    r.задать("Position", position);
    r.задать("Size", size);
    r.строка = text;
    r.свойстваТекста.push_back({"CharPosture", std::int64_t(italic ? 2 : 0)});
    r.свойстваТекста.push_back({"CharUnderline", std::int64_t(underline ? 1 : 0)});
    r.свойстваТекста.push_back({"CharHeight", double(charHeight)});
    r.свойстваТекста.push_back({"ParaAdjust", std::int64_t(adjust)});
    r.свойстваТекста.push_back({"CharColor", rgb(colour)});
    if (rotation != 0) r.задать("RotateAngle", double(rotation));
    r.свойстваТекста.push_back({"ParaLineSpacing", MakeLineSpacing(100, 2)});
    layer(r);
}

// Only the decimal point and a leading minus are localised: "-3.25" in a locale with a comma
// becomes "-3,25", with the locale's own minus sign.
QString ТекстДлины(double length) {
    QString t = ОкруглитьДесятичное(length, 2, true);
    const QLocale locale;
    t.replace(u'.', locale.decimalPoint());
    if (t.startsWith(u'-')) t.replace(0, 1, locale.negativeSign());
    return t;
}

void ЛинияOO(ДокументODF& oDoc, СтраницаODF& Page, double X1, double Y1, double X2, double Y2,
             const QString& type, const QString& colour, bool label, float labelHeight, double length,
             const ТекстODF* cell) {
    // Upper-cased once for every table match below. "НЕТ" draws no line, but the label below can
    // still be written.
    const QString T = type.toUpper();
    if (T != QStringView(u"НЕТ")) {
        ::PointOO position{X1, Y1};
        const SizeOO size{X2 - X1, Y2 - Y1};
        if (size.width < 0) position.X += size.width;
        if (size.height < 0) position.Y += size.height;
        ЗаписьФигуры& r = place(oDoc, kLine, cell);
        r.задать("setSize", size);
        r.задать("SetPosition", position);
        r.задать("LineColor", rgb(colour));
        layer(r);
        const ТипЛинии* known = nullptr;
        // Each name is checked against every row; with distinct names, at most one row matches.
        for (const ТипЛинии& t : kTypes)
            if (is(T, t.name)) known = &t;
        if (known) {
            r.задать("LineWidth", known->width);
            r.задать("LineStyle", known->style);
            if (known->dash.Style != 0)
                r.задать("LineDash",
                         MakeLineDash(known->dash.Style, known->dash.Dots, known->dash.DotLen,
                                      known->dash.Dashes, known->dash.DashLen, known->dash.Distance));
            if (known->arrow) r.задать(known->arrow, QStringLiteral("Arrow"));
        } else {
            // A width in millimetres typed by the user: "0,5" is 0.5 mm.
            const double w = ЗначениеЧисла(u'0' + type.trimmed().replace(u',', u'.'));
            if (w > 0) r.задать("LineWidth", double(float(w * 100)));
            r.задать("LineStyle", std::int64_t(1));
        }
        // The original type is passed on, so ЛинияДвойнаяOO can choose dashed or solid strokes.
        if (is(T, u"ДВОЙНАЯ") || is(T, u"ДВ.ПУНКТИР"))
            ЛинияДвойнаяOO(oDoc, Page, X1, Y1, X2, Y2, type, colour, cell);
    }
    // Checked after the line itself, so a "НЕТ" line can still carry a label.
    if (!label) return;
    // The label runs along the segment as the page shows it and never stands upside down.
    const double rho = УголПодписиЛинии(Y1, X1, Y2, X2);
    // A 2000×1000 box whose left edge is 1000 left of the midpoint and whose top edge is 400 above
    // it.
    const ::PointOO position{(X1 + X2) / 2 - 1000, (Y1 + Y2) / 2 - 400};
    // The angle is written in hundredths, rounded: rho 45.5 gives 4550.
    НадписьOO(oDoc, Page, position, SizeOO{2000, 1000}, ТекстДлины(length), colour, 3, false, false,
              labelHeight, float(std::nearbyint(rho * 100)), cell);
}

void ЛинияДвойнаяOO(ДокументODF& oDoc, СтраницаODF& Page, double X1, double Y1, double X2, double Y2,
                    const QString& type, const QString& colour, const ТекстODF* cell) {
    // d = 50 page units, the 0.5 mm offset. a is the direction from the first point to the second
    // and b the reverse.
    constexpr double d = 50;
    МассивКоординат xy{{{X1, X2}, {Y1, Y2}}};
    const double a = ДирекционныйУголМассива(xy, 0, 1);
    const double b = ДирекционныйУголМассива(xy, 1, 0);
    const double h = ПиУглов / 2;
    const QString strokes = type.toUpper() == QStringView(u"ДВ.ПУНКТИР") ? QStringLiteral("ПУНКТИРНАЯ")
                                                                         : QStringLiteral("СПЛОШНАЯ");
    // Each end moves d units along its direction turned by +h or -h. The strokes use a plain type
    // with no label, so this does not recurse further.
    ЛинияOO(oDoc, Page, X1 + d * std::cos(a + h), Y1 + d * std::sin(a + h), X2 + d * std::cos(b - h),
            Y2 + d * std::sin(b - h), strokes, colour, false, 0, 0, cell);
    ЛинияOO(oDoc, Page, X1 + d * std::cos(a - h), Y1 + d * std::sin(a - h), X2 + d * std::cos(b + h),
            Y2 + d * std::sin(b + h), strokes, colour, false, 0, 0, cell);
}

// Draws in this order: the station cross, the circle or square, the station's inner dot, the
// polygons, then the small centre dot. A name not in kSigns draws nothing.
void PointOO(ДокументODF& oDoc, СтраницаODF& Page, double x, double y, const QString& p_t, const QString& p_c,
             double dRad, const ТекстODF* cell) {
    const QString N = p_t.toUpper();
    const Знак* sign = nullptr;
    for (const Знак& z : kSigns)
        if (is(N, z.name)) sign = &z;
    if (!sign) return;
    const double s = sign->size;
    ::PointOO position;
    SizeOO size;
    // For a size s in mm the box is 100·s wide and starts 50·s before the point: "ОКРУЖН." (1.5)
    // gives 150×150 from x−75. A positive dRad replaces this with a box of 2·dRad.
    if (s > 0) {
        if (dRad > 0) {
            position = {x - dRad, y - dRad};
            size = {2 * dRad, 2 * dRad};
        } else {
            position = {x - 50 * s, y - 50 * s};
            size = {100 * s, 100 * s};
        }
    }
    const bool station = is(N, u"СТАНЦИЯ");
    // Two 500-unit strokes are drawn first so the filled circle is added after them.
    if (station) {
        const QString solid = QStringLiteral("СПЛОШНАЯ");
        ЛинияOO(oDoc, Page, x - 250, y, x + 250, y, solid, p_c, false, 0, 0, cell);
        ЛинияOO(oDoc, Page, x, y - 250, x, y + 250, solid, p_c, false, 0, 0, cell);
    }
    if (s > 0) {
        ЗаписьФигуры& r = place(oDoc, sign->service, cell);
        r.задать("setSize", size);
        r.задать("SetPosition", position);
        r.задать("LineColor", rgb(p_c));
        // A station's fill is a fixed value instead of the sign colour; other signs fill by their
        // table style in the sign colour.
        if (station) {
            r.задать("FillStyle", std::int64_t(1));
            r.задать("FillColor", std::int64_t(16777215));
        } else {
            r.задать("FillStyle", sign->fill);
            r.задать("FillColor", rgb(p_c));
        }
        r.задать("LineWidth", std::int64_t(20));
        r.задать("LineStyle", std::int64_t(1));
        layer(r);
        // The record may move as more are added: nothing refers to it past here.
        if (station) PointOO(oDoc, Page, x, y, QStringLiteral("точка"), p_c, 0, cell);
    }
    // Besides the triangles, КВАДРАТ ПОЛ. also gets a polygon over its square, and ТРЕУГ. 3 ММ С
    // ТОЧКОЙ over its 0.3 mm dot.
    if (is(N, u"ТРЕУГ. ВВЕРХ") || is(N, u"КВАДРАТ ПОЛ.") || is(N, u"ТРЕУГ. ВНИЗ") ||
        is(N, u"ТРЕУГ. 3 ММ С ТОЧКОЙ"))
        МногоугольникOO(oDoc, Page, x, y, {x - 150, y - 150}, {300, 300}, N, p_c, cell);
    if (is(N, u"ТРЕУГ. ЗАЛ. ВВЕРХ"))
        МногоугольникOO(oDoc, Page, x, y, {x - 100, y - 100}, {200, 200}, N, p_c, cell);
    // A 30×30 filled dot centred on the point, added after the outer circle or square.
    if (is(N, u"ОКРУЖ. 1 ММ С ТОЧКОЙ") || is(N, u"КВАДР. 2 ММ С ТОЧКОЙ")) {
        ЗаписьФигуры& r = place(oDoc, kEllipse, cell);
        r.задать("setSize", SizeOO{30, 30});
        r.задать("SetPosition", ::PointOO{x - 15, y - 15});
        r.задать("LineColor", rgb(p_c));
        r.задать("FillColor", rgb(p_c));
        r.задать("FillStyle", std::int64_t(1));
        r.задать("LineWidth", std::int64_t(20));
        r.задать("LineStyle", std::int64_t(1));
        layer(r);
    }
}

// The points are absolute, around (x, y). An unknown name returns before any shape is added.
void МногоугольникOO(ДокументODF& oDoc, СтраницаODF&, double x, double y, ::PointOO position, SizeOO size,
                     const QString& sign, const QString& colour, const ТекстODF* cell) {
    const QString N = sign.toUpper();
    std::vector<::PointOO> points;
    std::vector<Свойство> style;
    if (is(N, u"КВАДРАТ ПОЛ.")) {
        // Three corners of the 300-unit square, forming the triangle of its lower right half.
        points = {{x + 150, y - 150}, {x + 150, y + 150}, {x - 150, y + 150}};
        style = {{"FillStyle", std::int64_t(1)},
                 {"FillColor", std::int64_t(16777215)},
                 {"LineStyle", std::int64_t(0)}};
    } else if (is(N, u"ТРЕУГ. ЗАЛ. ВВЕРХ")) {
        points = {{x, y - 100}, {x + 100, y + 100}, {x - 100, y + 100}};
        style = {{"FillStyle", std::int64_t(1)}, {"FillColor", rgb(colour)}, {"LineStyle", std::int64_t(1)}};
    } else if (is(N, u"ТРЕУГ. ВВЕРХ") || is(N, u"ТРЕУГ. 3 ММ С ТОЧКОЙ")) {
        points = {{x, y - 150}, {x + 150, y + 150}, {x - 150, y + 150}};
        style = {{"FillStyle", std::int64_t(0)}, {"LineStyle", std::int64_t(1)}};
    } else if (is(N, u"ТРЕУГ. ВНИЗ")) {
        points = {{x, y + 150}, {x - 150, y - 150}, {x + 150, y - 150}};
        style = {{"FillStyle", std::int64_t(0)}, {"LineStyle", std::int64_t(1)}};
    } else {
        return;
    }
    ЗаписьФигуры& r = oDoc.ДобавитьФигуру(kPolygon, cell);
    // The style properties are moved in before the common ones are set.
    for (Свойство& p : style)
        r.свойства.push_back(std::move(p));
    r.задать("LineWidth", std::int64_t(20));
    r.задать("PolyPolygon", std::move(points));
    r.задать("LineColor", rgb(colour));
    r.задать("AnchorType", std::int64_t(2));
    r.задать("TextWrap", std::int64_t(1));
    r.задать("Position", position);
    r.задать("setSize", size);
    layer(r);
}

} // namespace oo
