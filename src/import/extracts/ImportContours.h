#pragma once
// The members of a single land use ("CompositionEZ"): listed, chosen and read
// into ТочкиЧертежа after the points already read for the parcel.
#include <QString>
#include <pugixml.hpp>

class MainWindowImport;
struct ЦелиИмпорта;

void ИмпортКонтуров(MainWindowImport& window, const pugi::xml_node& parcel, const pugi::xml_node& composition,
                    const QString& number, int copy, int position, const ЦелиИмпорта& targets, bool single);
