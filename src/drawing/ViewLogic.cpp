/*
 * View arithmetic for the drawing window over the shared ТочкиЧертежа and ЛинииЧертежа: the world
 * frame for a zoom and scroll position, zoom steps, drag scrolling, hit testing, selection
 * stepping, contour runs and labels, line and sign styles, and status texts. World X runs up the
 * picture and world Y to the right, so вКартинку and вМир swap axes, and ВыбратьНаЧертеже matches
 * a horizontal x against a point's Y. A selection uses one index space: a point number, or a line
 * number in which 0 to P are contour segments starting at point i and P + 1 onward are
 * ЛинииЧертежа entries. ОбойтиКонтуры sets each point's СледующаяТочка, which ВыбратьНаЧертеже
 * reads to find contour segments.
 */
#include "drawing/ViewLogic.h"

#include "core/Text.h"
#include "geometry/Contours.h"
#include "geometry/PlaneGeometry.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

// With Левый 0, Правый 100 and width 200, Y = 25 lands at pixel x 50; with Верхний 100, Нижний 0
// and height 200, X = 75 lands at pixel y 50.
QPointF РамкаЧертежа::вКартинку(double X, double Y, double width, double height) const {
    return {(Y - Левый) / (Правый - Левый) * width, (Верхний - X) / (Верхний - Нижний) * height};
}

// The exact inverse of вКартинку, returned as (X, Y).
std::pair<double, double> РамкаЧертежа::вМир(QPointF pixel, double width, double height) const {
    return {Верхний - pixel.y() / height * (Верхний - Нижний), Левый + pixel.x() / width * (Правый - Левый)};
}

// Bounds come from the points only; lines do not widen them, and an empty result is given only
// when both lists are empty.
std::optional<ПределыЧертежа> ИзмеритьЧертеж() {
    if (ТочкиЧертежа.empty() && ЛинииЧертежа.empty()) return std::nullopt;
    ПределыЧертежа e;
    int last = -1;
    ГраницыТочек(ТочкиЧертежа, e.minX, e.maxX, e.minY, e.maxY, 0, last);
    return e;
}

std::optional<РамкаЧертежа> РассчитатьРамку(const ГраницыРастра* raster, double widthTwips,
                                            double heightTwips, float zoom, int h, int v) {
    return РассчитатьРамку(raster, ИзмеритьЧертеж(), widthTwips, heightTwips, zoom, h, v);
}

// Unions drawing and raster bounds, stretches one axis to the window's proportions, adds a 10%
// margin, then applies zoom and scroll to get the frame edges.
std::optional<РамкаЧертежа> РассчитатьРамку(const ГраницыРастра* raster,
                                            const std::optional<ПределыЧертежа>& drawing, double widthTwips,
                                            double heightTwips, float zoom, int h, int v) {
    if (!drawing && !raster) return std::nullopt;
    РамкаЧертежа f;
    const ПределыЧертежа e = drawing.value_or(ПределыЧертежа{});
    double minX = e.minX, maxX = e.maxX, minY = e.minY, maxY = e.maxY;
    if (raster) {
        minX = std::min(minX, raster->XНижнегоКрая);
        maxX = std::max(maxX, raster->XВерхнегоКрая);
        minY = std::min(minY, raster->YЛевогоКрая);
        maxY = std::max(maxY, raster->YПравогоКрая);
    }
    // A zero span or size becomes 1, so the divisions below stay finite.
    const auto orOne = [](double d) { return d == 0 ? 1.0 : d; };
    const double dX = orOne(std::fabs(maxX - minX)), dY = orOne(std::fabs(maxY - minY));
    const double H = orOne(heightTwips), W = orOne(widthTwips);
    // X spans the height and Y the width. Example: dX 100, dY 200, H = W = 300: 1 > 0.5, so X must
    // span H·dY/W = 200, m = |(100 − 200)/2| = 50, and X widens by 50 on each side.
    if (H / W > dX / dY) {
        const double m = std::fabs((maxX - minX - H * dY / W) / 2);
        maxX += m;
        minX -= m;
    } else {
        const double m = std::fabs((maxY - minY - W * dX / H) / 2);
        maxY += m;
        minY -= m;
    }
    f.МинимумX = minX;
    f.МаксимумX = maxX;
    f.МинимумY = minY;
    f.МаксимумY = maxY;
    const double SY = orOne(1.1 * std::fabs(maxY - minY)), SX = orOne(1.1 * std::fabs(maxX - minX));
    const double cX = (maxX + minX) / 2, cY = (maxY + minY) / 2;
    const double half = (МаксПрокрутки - МинПрокрутки) / 2.0;
    // Scroll positions as fractions of half the scroll range; h at that half shifts the view by
    // one whole scroll range.
    const double vf = v / half, hf = h / half;
    const double z = zoom;
    // The scroll range grows with zoom only above 1.
    f.ДиапазонПрокруткиY = z > 1 ? z * SY : SY;
    f.ДиапазонПрокруткиX = z > 1 ? z * SX : SX;
    f.Левый = cY - z * SY / 2 + hf * f.ДиапазонПрокруткиY;
    f.Правый = cY + z * SY / 2 + hf * f.ДиапазонПрокруткиY;
    // A positive v lowers both top and bottom, so the view moves towards smaller X.
    f.Верхний = cX + z * SX / 2 - vf * f.ДиапазонПрокруткиX;
    f.Нижний = cX - z * SX / 2 - vf * f.ДиапазонПрокруткиX;
    // World length of 50 twips: 1100 m shown across 11000 twips gives 5 m.
    f.ЕдиницаЗнака = 50 * (f.Правый - f.Левый) / W;
    return f;
}

bool Увеличить(float& zoom) {
    // Far enough in to see a millimetre over a district; further would only
    // lose the precision of survey coordinates.
    constexpr float МинимальныйМасштаб = 1e-6f;
    // A smaller zoom narrows the visible span, which is z times the margined extent, so dividing
    // zooms in.
    const float z = zoom / 1.5f;
    if (z < МинимальныйМасштаб) return false;
    zoom = z;
    return true;
}

bool Уменьшить(float& zoom) {
    const float z = zoom * 1.5f;
    // Refuses once the float overflows to infinity.
    if (!std::isfinite(z)) return false;
    zoom = z;
    return true;
}

// (x0, y0) to (x, y) is a drag in world units shown horizontally and vertically; dragging a
// quarter of spanY to the right lowers h by a quarter of half the scroll range, so the drawing
// moves with the pointer.
void СдвинутьЧертеж(double x0, double y0, double x, double y, double spanX, double spanY, int& h, int& v) {
    // Zero, negative or NaN spans leave both scroll positions unchanged.
    if (!(spanX > 0) || !(spanY > 0)) return;
    const double half = (МаксПрокрутки - МинПрокрутки) / 2.0;
    const auto clamp = [](double value) {
        return int(std::clamp(std::nearbyint(value), double(МинПрокрутки), double(МаксПрокрутки)));
    };
    h = clamp(h - (x - x0) / spanY * half);
    v = clamp((y - y0) / spanX * half + v);
}

// Points are tried first within a square of half-width t, then ЛинииЧертежа, then contour
// segments; the first hit wins, and with no hit both indices keep the values a fresh ВыборЧертежа
// has.
ВыборЧертежа ВыбратьНаЧертеже(double x, double y, double t) {
    ВыборЧертежа s;
    const int P = int(ТочкиЧертежа.size()) - 1;
    for (int i = 0; i <= P; ++i) {
        const ТочкаЧертежа& p = ТочкиЧертежа[size_t(i)];
        if (std::fabs(x - p.Y) < t && std::fabs(y - p.X) < t) {
            s.точка = i;
            return s;
        }
    }
    // x and y are swapped into the world axes for the distance test.
    ТочкаЧертежа press;
    press.X = y;
    press.Y = x;
    for (size_t k = 0; k < ЛинииЧертежа.size(); ++k)
        if (РасстояниеДоЛинии(ЛинииЧертежа[k], press) < t) {
            // Explicit lines are numbered after the points, so line k is P + 1 + k.
            s.линия = P + 1 + int(k);
            return s;
        }
    for (int i = 0; i <= P; ++i) {
        const int next = ТочкиЧертежа[size_t(i)].СледующаяТочка;
        if (next < 0 || next > P) continue; // no segment was drawn from this point
        ЛинияЧертежа segment;
        segment.X1 = ТочкиЧертежа[size_t(i)].X;
        segment.Y1 = ТочкиЧертежа[size_t(i)].Y;
        segment.X2 = ТочкиЧертежа[size_t(next)].X;
        segment.Y2 = ТочкиЧертежа[size_t(next)].Y;
        if (РасстояниеДоЛинии(segment, press) < t) {
            s.линия = i;
            return s;
        }
    }
    return s;
}

// A point selection moves to the next point and wraps to 0; a line selection walks all contour
// segments and then the explicit lines before wrapping.
void ШагВыбора(ВыборЧертежа& s) {
    const int P = int(ТочкиЧертежа.size()) - 1, L = int(ЛинииЧертежа.size()) - 1;
    if (P < 0 && L < 0) return;
    if (s.точка >= 0 && P >= 0) {
        if (++s.точка > P) s.точка = 0;
    } else if (s.линия >= 0) {
        if (++s.линия > P + 1 + L) s.линия = 0;
    }
    // With nothing selected, point 0 is chosen whenever there are points.
    if (P >= 0 && s.точка < 0 && s.линия < 0) s.точка = 0;
}

// Consecutive points with equal Контур form a run; each pair inside a run becomes a segment. With
// labels A, A, B this gives segment (0, 1), label A at the centre of points 0 and 1, and label B
// at point 2.
ПроходКонтуров ОбойтиКонтуры(СписокТочек& points, bool shortLabels) {
    ПроходКонтуров pass;
    pass.отрезки.reserve(points.size());
    // One walk over the points: each designation is compared once with the
    // next point's, which also tells where the next run starts.
    const QString* previous = nullptr;
    bool sameAsPrevious = false;
    double minX = 1e15, maxX = -1e15, minY = 1e15, maxY = -1e15;
    const auto label = [&] {
        QString text = *previous;
        pass.метки.push_back({ПослеДвоеточия(text, shortLabels), (maxX + minX) / 2, (maxY + minY) / 2});
        minX = minY = 1e15;
        maxX = maxY = -1e15;
    };
    const int N = int(points.size()) - 1;
    for (int i = 0; i <= N; ++i) {
        ТочкаЧертежа& p = points[size_t(i)];
        // The previous run has ended, so its label is placed and the bounds reset.
        if (previous && !sameAsPrevious) label();
        previous = &p.Контур;
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
        p.СледующаяТочка = -1;
        // The last point of each run keeps СледующаяТочка −1, which ВыбратьНаЧертеже skips.
        sameAsPrevious = i < N && points[size_t(i) + 1].Контур == p.Контур;
        if (sameAsPrevious) {
            p.СледующаяТочка = i + 1;
            pass.отрезки.emplace_back(i, i + 1);
        }
    }
    if (previous) label();
    return pass;
}

// The type is matched whole and case-insensitively; blank means no line.
ВидЛинии ВидЛинииТипа(const QString& type) {
    const QString t = type.toUpper();
    struct Вид {
        const char16_t* слово;
        ВидЛинии вид;
    };
    static constexpr Вид виды[] = {{u"НЕТ", ВидЛинии::Нет},
                                   {u"ПУНКТИРНАЯ", ВидЛинии::Пунктирная},
                                   {u"ДЛИН.ПУНКТИР", ВидЛинии::ДлинПунктир},
                                   {u"ШИР.ПУНКТИР", ВидЛинии::ШирПунктир},
                                   {u"ПУНКТИР 1 Т.", ВидЛинии::Пунктир1},
                                   {u"ПУНКТИР 2 Т.", ВидЛинии::Пунктир2},
                                   {u"ДВОЙНАЯ", ВидЛинии::Двойная},
                                   {u"ДВ.ПУНКТИР", ВидЛинии::ДвПунктир},
                                   {u"СТРЕЛКА ВЛЕВО", ВидЛинии::СтрелкаВлево},
                                   {u"СТРЕЛКА ВПРАВО", ВидЛинии::СтрелкаВправо}};
    if (t.isEmpty()) return ВидЛинии::Нет;
    for (const Вид& v : виды)
        if (t == QString::fromUtf16(v.слово)) return v.вид;
    // Any other text, "сплошная" or a width such as "0,5" included, draws a solid line.
    return ВидЛинии::Сплошная;
}

// The text is read as millimetres: "0" is prepended so ".5" and an empty text parse, and commas
// become dots. "2" gives 5.67 points, drawn as 6; "0,5" gives 1.42, drawn as 1; nothing positive
// gives 1.
int ТолщинаЛинии(const QString& type) {
    const double w = ЗначениеЧисла(QStringLiteral("0") + ОбрезатьПробелы(type).replace(u',', u'.'));
    if (!(w > 0)) return 1;
    double p = std::nearbyint(w / 25.4 * 72 * 100) / 100; // points
    p = std::clamp(p, 1.0, 32767.0);
    return int(std::nearbyint(p));
}

// Two copies of the line, one on each side, 0.7·U away; b points back along the line, so pairing a
// + q at the first end with b − q at the second keeps each copy on one side.
std::array<ЛинияЧертежа, 2> СмещенныеЛинии(const ЛинияЧертежа& l, double U) {
    const double d = 0.7 * U, q = ПиУглов / 2;
    const double a = ТангенсУгла(l.X1, l.Y1, l.X2, l.Y2), b = ТангенсУгла(l.X2, l.Y2, l.X1, l.Y1);
    std::array<ЛинияЧертежа, 2> out;
    out[0].X1 = l.X1 + d * std::cos(a + q);
    out[0].Y1 = l.Y1 + d * std::sin(a + q);
    out[1].X1 = l.X1 + d * std::cos(a - q);
    out[1].Y1 = l.Y1 + d * std::sin(a - q);
    out[1].X2 = l.X2 + d * std::cos(b + q);
    out[1].Y2 = l.Y2 + d * std::sin(b + q);
    out[0].X2 = l.X2 + d * std::cos(b - q);
    out[0].Y2 = l.Y2 + d * std::sin(b - q);
    return out;
}

// Corners of an arrowhead at the second end when toSecond, else at the first; a zero-length line
// has none.
std::optional<std::array<std::pair<double, double>, 2>> УголкиСтрелки(const ЛинияЧертежа& l, bool toSecond) {
    const double dX = toSecond ? l.X2 - l.X1 : l.X1 - l.X2, dY = toSecond ? l.Y2 - l.Y1 : l.Y1 - l.Y2;
    const double tipX = toSecond ? l.X2 : l.X1, tipY = toSecond ? l.Y2 : l.Y1;
    if (dX == 0 && dY == 0) return std::nullopt;
    const auto sign = [](double d) { return d > 0 ? 1.0 : (d < 0 ? -1.0 : 0.0); };
    double sX = sign(dX), sY = sign(dY);
    // The direction is scaled so its larger component is ±1: dX 4, dY 2 gives (1, 0.5).
    if (std::fabs(dY) >= std::fabs(dX))
        sX = sY * dX / dY;
    else
        sY = sX * dY / dX;
    constexpr double a = 1, b = 1;
    return std::array<std::pair<double, double>, 2>{
        std::pair{tipX - a * sX + b * sY, tipY - a * sY - b * sX},
        std::pair{tipX - a * sX - b * sY, tipY - a * sY + b * sX}};
}

// upperWord must already be upper case and match whole; an unknown word yields a default
// ЗнакФигуры.
ЗнакФигуры ФигураЗнакаТочки(const QString& upperWord) {
    struct Знак {
        const char16_t* слово;
        ФигураЗнака фигура;
        double размер;
    };
    static constexpr Знак знаки[] = {
        {u"ОКРУЖН.", ФигураЗнака::Окружность, 1},
        {u"ОКРУЖ. 1 ММ С ТОЧКОЙ", ФигураЗнака::Окружность, 2.0 / 3},
        {u"ОКРУЖН. ЗАЛ.", ФигураЗнака::Диск, 1},
        {u"ОКРУЖН. ЗАЛ. 1 ММ", ФигураЗнака::Диск, 2.0 / 3},
        {u"ОКРУЖН. ЗАЛ. 3 ММ", ФигураЗнака::Диск, 2},
        {u"КВ.ЗАЛ. 2 ММ", ФигураЗнака::КвадратЗал, 1},
        {u"КВАДРАТ 3 ММ", ФигураЗнака::Квадрат, 1.5},
        {u"КВ.ЗАЛ. 3 ММ", ФигураЗнака::КвадратЗал, 1.5},
        {u"СТАНЦИЯ", ФигураЗнака::Станция, 1},
        {u"КВАДРАТ 2 ММ", ФигураЗнака::Квадрат, 1},
        {u"КВАДР. 2 ММ С ТОЧКОЙ", ФигураЗнака::Квадрат, 1},
        {u"ТРЕУГ. 3 ММ С ТОЧКОЙ", ФигураЗнака::ТреугольникВверх, 1.5},
        {u"КВАДРАТ ПОЛ.", ФигураЗнака::КвадратПол, 1.5},
        {u"ТРЕУГ. ЗАЛ. ВВЕРХ", ФигураЗнака::ТреугольникВверх, 1.2},
        {u"ТРЕУГ. ВВЕРХ", ФигураЗнака::ТреугольникВверх, 1.5},
        {u"ТРЕУГ. ВНИЗ", ФигураЗнака::ТреугольникВниз, 1.5},
    };
    for (const Знак& z : знаки)
        if (upperWord == QString::fromUtf16(z.слово)) return {z.фигура, z.размер};
    return {};
}

// Only the decimal point changes to the locale's; digit grouping is never added.
QString ЧислоДляПоказа(double value) {
    return ЧислоВТекст(value).replace(u'.', QLocale().decimalPoint());
}

QString ТекстВыбраннойТочки(const ТочкаЧертежа& p) {
    return QStringLiteral("Точка №") + ОбрезатьПробелы(p.Имя) + QStringLiteral(": x = ") +
           ЧислоДляПоказа(p.X) + QStringLiteral("; y = ") + ЧислоДляПоказа(p.Y);
}

QString ТекстВыбраннойЛинии(double X1, double Y1, double X2, double Y2) {
    return QStringLiteral("Линия: x1 = ") + ЧислоДляПоказа(X1) + QStringLiteral("; y1 = ") +
           ЧислоДляПоказа(Y1) + QStringLiteral("; x2 = ") + ЧислоДляПоказа(X2) + QStringLiteral("; y2 = ") +
           ЧислоДляПоказа(Y2);
}

// The value is rounded to hundredths: 12.3456 shows as 12.35, followed by " м", or by " пиксел"
// for pixels.
QString ТекстКоординаты(const QString& axis, double value, bool pixels) {
    return axis + QStringLiteral(" = ") + ЧислоДляПоказа(std::nearbyint(value * 100) / 100) +
           (pixels ? QStringLiteral(" пиксел") : QStringLiteral(" м"));
}

// Always two decimals with the locale's decimal point, after a leading space.
QString ТекстДлины(double length) {
    return u' ' + QString::number(length, 'f', 2).replace(u'.', QLocale().decimalPoint());
}
