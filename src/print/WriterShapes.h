#pragma once
// The drawing primitives of Writer print documents: pictures, text boxes,
// lines of every line type of the program with an optional length label,
// double lines, and the point signs. Coordinates and lengths are page units
// of 1/100 mm, X to the right and Y downwards. Each shape goes to the draw
// page, or into `cell` (a text of the document) when one is given.
#include "print/OdfDocument.h"

#include <QString>

namespace oo {

// The picture file at a file URL stored in the document; its document URL, "" on failure.
QString LoadGraphicIntoDocument(ДокументODF& oDoc, const QString& cUrl, const QString& cInternalName);
LineDashOO MakeLineDash(std::int32_t nDashStyle, std::int32_t nDots, std::int32_t nDotLen,
                        std::int32_t nDashes, std::int32_t nDashLen, std::int32_t nDistance);
LineSpacingOO MakeLineSpacing(std::int16_t nHeight, std::int16_t nMode);

void ГрафикаOO(ДокументODF& oDoc, СтраницаODF& Page, ::PointOO position, SizeOO size, const QString& cUrl,
               const ТекстODF* cell);
void НадписьOO(ДокументODF& oDoc, СтраницаODF& Page, ::PointOO position, SizeOO size, const QString& text,
               const QString& colour, std::int32_t adjust, bool italic, bool underline, float charHeight,
               float rotation, const ТекстODF* cell);
// A segment of a line type; with `label` its length is written along it.
void ЛинияOO(ДокументODF& oDoc, СтраницаODF& Page, double X1, double Y1, double X2, double Y2,
             const QString& type, const QString& colour, bool label, float labelHeight, double length,
             const ТекстODF* cell);
// The two strokes of a double line, 0.5 mm to either side of it.
void ЛинияДвойнаяOO(ДокументODF& oDoc, СтраницаODF& Page, double X1, double Y1, double X2, double Y2,
                    const QString& type, const QString& colour, const ТекстODF* cell);

// The sign of one point, by its name (case ignored); dRad above 0 replaces
// the size of its circle or square by that radius.
void PointOO(ДокументODF& oDoc, СтраницаODF& Page, double x, double y, const QString& p_t, const QString& p_c,
             double dRad, const ТекстODF* cell);
void МногоугольникOO(ДокументODF& oDoc, СтраницаODF& Page, double x, double y, ::PointOO position,
                     SizeOO size, const QString& sign, const QString& colour, const ТекстODF* cell);

// The text of a length label: two decimals (a half to the even digit), the
// decimal separator of the user's locale, no grouping.
QString ТекстДлины(double length);

} // namespace oo
