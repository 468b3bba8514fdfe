#pragma once
// What the drawing viewer computes before it paints, without a window: the
// frame that fits the drawing into the picture (extent, spans, edges, the
// sign unit U), the navigation rules, picking and stepping, the contour pass's
// segments and labels, the pens of the line types, the point-sign figures and
// the texts of the status panels.
#include "geometry/DrawingRecords.h"

#include <QPointF>
#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

// The bounds of a registered raster, metres.
struct ГраницыРастра {
    double XНижнегоКрая = 0, XВерхнегоКрая = 0, YЛевогоКрая = 0, YПравогоКрая = 0;
};

// Scroll bars of the viewer: Min, Max, and the step of an arrow key.
inline constexpr int МинПрокрутки = -1000, МаксПрокрутки = 1000;
inline constexpr int ШагСтрелки = (МаксПрокрутки - МинПрокрутки) / 20;

// The world-to-picture frame of one redraw. Positions are handed to the
// picture as (Y, X): east to the right, north up.
struct РамкаЧертежа {
    double МинимумX = 0, МаксимумX = 0, МинимумY = 0, МаксимумY = 0; // the fitted extent
    double ДиапазонПрокруткиX = 0, ДиапазонПрокруткиY = 0;           // scroll spans, metres
    double Левый = 0, Правый = 1, Верхний = 1, Нижний = 0;           // edges of the view
    double ЕдиницаЗнака = 0;                                         // U: 50 twips of the screen, in metres

    // The pixel of a world point in a picture of width × height pixels.
    QPointF вКартинку(double X, double Y, double width, double height) const;
    // The world (X, Y) under a pixel.
    std::pair<double, double> вМир(QPointF pixel, double width, double height) const;
};

// The extent of ТочкиЧертежа (a sign's radius or size around its point) and
// ЛинииЧертежа, metres; nullopt without points and lines.
struct ПределыЧертежа {
    double minX = 1e15, maxX = -1e15, minY = 1e15, maxY = -1e15;
};
std::optional<ПределыЧертежа> ИзмеритьЧертеж();

// The frame for a picture of widthTwips × heightTwips at zoom factor zoom with
// the scroll bars at h and v (range МинПрокрутки … МаксПрокрутки), around the
// drawing's extent (as ИзмеритьЧертеж gives it) and the raster. Nothing to
// draw (no points, no lines, no raster): nullopt.
std::optional<РамкаЧертежа> РассчитатьРамку(const ГраницыРастра* raster,
                                            const std::optional<ПределыЧертежа>& drawing, double widthTwips,
                                            double heightTwips, float zoom, int h, int v);
// The same, measuring ТочкиЧертежа and ЛинииЧертежа.
std::optional<РамкаЧертежа> РассчитатьРамку(const ГраницыРастра* raster, double widthTwips,
                                            double heightTwips, float zoom, int h, int v);

// Zoom: in divides by 1.5 and stops at a lower bound; out multiplies by 1.5 and
// keeps the factor when that overflows. False when the factor did not change.
bool Увеличить(float& zoom);
bool Уменьшить(float& zoom);
// The drag: the point under the press comes back under (x, y) (x east, y
// north, in the frame of the press). Nothing when a span is not above 0.
void СдвинутьЧертеж(double x0, double y0, double x, double y, double spanX, double spanY, int& h, int& v);

// The selection: a point, or a line numbered 0 … P for the contour segment
// from point i and P + 1 + k for extra line k.
struct ВыборЧертежа {
    int точка = -1;
    int линия = -1;
};
// The pick at (x east, y north) with tolerance t: points first, then extra
// lines, then the contour segments the last redraw drew.
ВыборЧертежа ВыбратьНаЧертеже(double x, double y, double t);
// The selection panel's step to the next item.
void ШагВыбора(ВыборЧертежа& s);

// The contour pass: segments between consecutive points of one designation
// (СледующаяТочка written, -1 where none is drawn) and one label per run at
// the middle of its points, short (from the last colon) when asked.
struct МеткаКонтура {
    QString текст;
    double X = 0, Y = 0;
};
struct ПроходКонтуров {
    std::vector<std::pair<int, int>> отрезки;
    std::vector<МеткаКонтура> метки;
};
ПроходКонтуров ОбойтиКонтуры(СписокТочек& points, bool shortLabels);

// How a line type is drawn.
enum class ВидЛинии {
    Нет,
    Сплошная,
    Пунктирная,
    ДлинПунктир,
    ШирПунктир,
    Пунктир1,
    Пунктир2,
    Двойная,
    ДвПунктир,
    СтрелкаВлево,
    СтрелкаВправо
};
ВидЛинии ВидЛинииТипа(const QString& type);
// The pen width in pixels of a line type that is a width in millimetres; 1 otherwise.
int ТолщинаЛинии(const QString& type);
// The two lines 0.7 U either side of the segment (right, then left of its direction).
std::array<ЛинияЧертежа, 2> СмещенныеЛинии(const ЛинияЧертежа& l, double U);
// The base corners (X, Y) of an arrowhead 1 m long and 1 m half-wide with its
// tip at the second end (toSecond) or the first; none for a segment of no length.
std::optional<std::array<std::pair<double, double>, 2>> УголкиСтрелки(const ЛинияЧертежа& l, bool toSecond);

// The figure of a point-sign word (upper case) and its size in U.
enum class ФигураЗнака {
    Нет,
    Окружность,
    Диск,
    Квадрат,
    КвадратЗал,
    Станция,
    ТреугольникВверх,
    ТреугольникВниз,
    КвадратПол
};
struct ЗнакФигуры {
    ФигураЗнака фигура = ФигураЗнака::Нет;
    double размер = 0; // radius or half-size, in U
};
ЗнакФигуры ФигураЗнакаТочки(const QString& upperWord);

// Numbers as the panels show them: the locale's decimal separator, no grouping.
QString ЧислоДляПоказа(double value);
QString ТекстВыбраннойТочки(const ТочкаЧертежа& p);
QString ТекстВыбраннойЛинии(double X1, double Y1, double X2, double Y2);
QString ТекстКоординаты(const QString& axis, double value, bool pixels);
QString ТекстДлины(double length);
