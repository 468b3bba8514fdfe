#pragma once
// The contour engine every importer of points runs: split a flat point list
// into contours, sort contours by designation, start each at its north-west
// point and turn it clockwise, and number the points. A contour is a run of
// consecutive points; its closing point repeats the first exactly.
#include "geometry/DrawingRecords.h"

#include <QString>

struct ПараметрыВставки;
class MainWindowGrids;

// Rebuilds starts for points that came without contours: a contour ends at the
// point that repeats its first point, at the point before a change of label,
// or at the end of the list. A single point left over starts its own contour.
// Always at least the entry 0.
void РазбитьНаКонтуры(const СписокТочек& points, НачалаКонтуров& starts);
// The numeric designation of contour k: the label of its first point cut
// before "/" and "\", when that is a number; else empty.
QString НомерКонтура(const СписокТочек& points, const НачалаКонтуров& starts, int k);
// The extent of points first..last (last -1: the last point, written back),
// widened by the radius or size a point's sign carries, and, when the whole
// list is measured, by the ends of ЛинииЧертежа. Empty range: min 1e15, max -1e15.
void ГраницыТочек(const СписокТочек& points, double& minX, double& maxX, double& minY, double& maxY,
                  int first, int& last);
void ПоменятьXY(СписокТочек& points);

// Start point and direction of every contour as the options ask; contours
// whose first point is КонтурЗакреплен stay as they are.
void УпорядочитьКонтуры(СписокТочек& points, const НачалаКонтуров& starts, const ПараметрыВставки& options);
// The index of the contour's north-west point, measured on its own points.
int НачальнаяТочкаКонтура(const СписокТочек& points, int first, int& last);
// Rotates the contour to begin at start; a closed contour stays closed.
void НачатьКонтурС(СписокТочек& points, int start, int first, int& last);
// True when the contour runs clockwise on the map (and for one or two points).
bool КонтурПоЧасовой(const СписокТочек& points, int first, int& last);
// Reverses the running direction, the first point staying first.
void РазвернутьКонтур(СписокТочек& points, int first, int& last);
// Brings the contours with a numeric designation into ascending order of it;
// contours without one keep their places.
void СортироватьКонтуры(СписокТочек& points, НачалаКонтуров& starts);

// "н" before a name that does not begin with н or Н; the name trimmed.
QString ДобавитьПрефиксН(const QString& name);
// Names the points contour by contour as the options ask and advances
// options.НачальныйНомер. With ОдинНомер the catalogue of the document's points
// is rebuilt first, and points that coincide with one of it take its name.
void НумерацияИмпортируемыхТочек(СписокТочек& points, const НачалаКонтуров& starts, ПараметрыВставки& options,
                                 const MainWindowGrids& window);
