#include "import/extracts/ParcelImport.h"

#include "import/extracts/ExtractXml.h"

namespace {

bool isElement(const pugi::xml_node& node, std::string_view name) {
    return node.type() == pugi::node_element && ЛокальноеИмя(node) == name;
}

bool пространственный(const pugi::xml_node& node) {
    return isElement(node, "Entity_Spatial") || isElement(node, "EntitySpatial");
}

// A contour of the container holds a spatial child of any of the three spellings.
bool контурыСКоординатами(const pugi::xml_node& container) {
    for (pugi::xml_node contour : container.children())
        for (pugi::xml_node b : contour.children())
            if (пространственный(b) || isElement(b, "entity_spatial")) return true;
    return false;
}

} // namespace

bool ЕстьEntitySpatial(const pugi::xml_node& node) {
    for (pugi::xml_node child : node.children())
        if (пространственный(child)) return true;
    return false;
}

bool ЕстьКоординаты(const pugi::xml_node& node) {
    for (pugi::xml_node child : node.children()) {
        if (пространственный(child)) return true;
        if (isElement(child, "Contours") && контурыСКоординатами(child)) return true;
        if (isElement(child, "contours_location") && контурыСКоординатами(child.first_child())) return true;
    }
    return false;
}

bool ЕстьEntitySpatialВСоставе(const pugi::xml_node& member) {
    // Only where the members' contours are read from: a child of the member.
    for (pugi::xml_node child : member.children())
        if (isElement(child, "EntitySpatial")) return true;
    return false;
}

bool ЕдиноеЗемлепользование(const pugi::xml_node& parcel) {
    if (const pugi::xml_attribute name = parcel.attribute("Name"))
        return std::string_view(name.value()) == "02";
    for (pugi::xml_node child : parcel.children())
        if (isElement(child, "Name")) return ТекстУзла(child) == QStringLiteral("02");
    return false;
}
