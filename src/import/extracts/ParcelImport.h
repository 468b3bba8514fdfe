#pragma once
// Reading parcels of registry extracts: whether an element carries
// coordinates, and whether a parcel is a single land use.
#include <pugixml.hpp>

// A child "Entity_Spatial" or "EntitySpatial".
bool ЕстьEntitySpatial(const pugi::xml_node& node);
// Coordinates of the node's own, or of a contour of its "Contours" or
// "contours_location".
bool ЕстьКоординаты(const pugi::xml_node& node);
// A member of "CompositionEZ" with a child "EntitySpatial".
bool ЕстьEntitySpatialВСоставе(const pugi::xml_node& member);
// The parcel's name code ("Name" attribute, else its first "Name" child) is "02".
bool ЕдиноеЗемлепользование(const pugi::xml_node& parcel);
