#pragma once
// The readers of a spatial entity of a registry extract: every run of points
// (a spatial element, or a ring of the lower-case documents) is
// appended to ТочкиЧертежа under the caller's designation and ends at its own
// first point, so that the contour engine finds where each contour closes.
// ЗапускИмпорта.СчетчикТочекИмпорта counts the points of the current collection.
#include <QString>
#include <pugixml.hpp>

// Values in attributes: Spatial_Element / SpatialElement, their units and
// Ordinate X, Y with the point name from Num_Geopoint, Su_Nmb or Ord_Nmb (each
// with its own prefix style); a decimal comma ends a number.
void ЧитатьОрдинаты(const pugi::xml_node& entity, const QString& designation);
// The same attributes for the newer plans of territory, with three
// differences: Ord_Nmb and OrdNmb name no point, a run closes on its first
// point only where the last point repeats its name as well as X and Y (else a
// copy of the first follows), and the points go to the list from the counter
// on, whatever the list held (a counter of 0 starts it anew).
void ЧитатьКонтур(const pugi::xml_node& entity, const QString& designation);
// Values in child elements: spatials_elements, rings, ordinate x, y with the
// name from num_geopoint or ord_nmb; a decimal comma reads as a point. Each
// ring closes on its own: one whose last point repeats its first gets no copy.
void ЧитатьОрдинатыНов(const pugi::xml_node& entity, const QString& designation);
