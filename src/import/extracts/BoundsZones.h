#pragma once
// What a plan of territory holds besides its parcels: the spatial data of the
// cadastral block, the boundaries and the zones, found in one pass over the
// document, offered in "Параметры импорта КПТ", and read record by record: the
// number and the contours of a boundary or zone are always taken inside its
// own record. Two formats: the older plans ("Bound" and "Zone" with their
// "AccountNumber") and the unified register ("*_record" with "reg_numb_border").
#include "import/extracts/BoundsChoice.h"
#include "import/extracts/ParcelLists.h"

#include <QString>
#include <array>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

class MainWindowGrids;

// One kind of boundary or zone record: the record's local name, the name of
// the element its number path requires above it (empty: any), and the steps
// from the record down to its number element.
struct ВидЗаписиГраниц {
    std::string_view Запись;
    std::string_view Родитель;
    std::array<std::string_view, 3> КНомеру;
    bool Зона;
    // Another name the first step may have (empty: none).
    std::string_view ИначеПервый = {};
};

// The older plans: boundaries, then zones.
inline constexpr ВидЗаписиГраниц ВидыЗаписейСтарые[] = {
    {"Bound", "Bounds", {"AccountNumber"}, false},
    {"Zone", "Zones", {"AccountNumber"}, true},
};
// The unified register: the four boundary kinds in the order of the one
// boundary list (subjects, municipalities, localities, coastlines), then zones.
inline constexpr ВидЗаписиГраниц ВидыЗаписейЕГРН[] = {
    {"subject_boundary_record", {}, {"b_object_subject_boundary", "b_object", "reg_numb_border"}, false},
    {"municipal_boundary_record", {}, {"b_object_municipal_boundary", "b_object", "reg_numb_border"}, false},
    {"inhabited_locality_boundary_record",
     {},
     {"b_object_inhabited_locality_boundary", "b_object", "reg_numb_border"},
     false},
    // Registry files also carry a coastline's number under the zone object.
    {"coastline_record",
     {},
     {"b_object_coastline", "b_object", "reg_numb_border"},
     false,
     "b_object_zones_and_territories"},
    {"zones_and_territories_record",
     {},
     {"b_object_zones_and_territories", "b_object", "reg_numb_border"},
     true},
};
inline constexpr size_t ЧислоВидовЗаписей = std::size(ВидыЗаписейЕГРН);

// The nodes of one document that the choice and the import of its boundaries
// and zones read, from one walk over the tree in document order.
struct ГраницыЗоныДокумента {
    bool ЕГРН = false;
    // The first block spatial data: "SpatialData" / "spatial_data".
    pugi::xml_node Квартал;
    // The first container of zones and of boundaries of any kind ("Zones" and
    // "Bounds"; "zones_and_territories_boundaries" and the four
    // "*_boundaries" of the unified register).
    pugi::xml_node КонтейнерЗон;
    pugi::xml_node КонтейнерГраниц;
    // The first "Cadastral_Block" and "CadastralBlock", or the first
    // "cadastral_number" right under a "cadastral_block".
    pugi::xml_node БлокКвартала;
    pugi::xml_node БлокКварталаCamel;
    // The records of each kind of the format's table, in document order.
    std::array<std::vector<pugi::xml_node>, ЧислоВидовЗаписей> Записи;

    // The kinds of the format (ВидыЗаписейСтарые or ВидыЗаписейЕГРН).
    const ВидЗаписиГраниц* Виды() const;
    size_t ЧислоВидов() const;
    // Block spatial data or a container of zones or boundaries is present.
    bool ЕстьЧтоВыбрать() const { return Квартал || КонтейнерЗон || КонтейнерГраниц; }
};
// parcels: when given, the same walk gathers the parcel nodes as НайтиУчастки does.
ГраницыЗоныДокумента НайтиГраницыЗоны(const pugi::xml_document& doc, bool egrn,
                                      УзлыУчастков* parcels = nullptr);

// The number of the cadastral block: the attribute "CadastralNumber" of the
// first "Cadastral_Block" (camelToo: of the first "CadastralBlock" when that
// gives nothing); in the unified register the text of its cadastral number.
QString НомерКвартала(const ГраницыЗоныДокумента& found, bool camelToo);

// The number element of a record of a kind; empty when the record has none
// (then it is offered only when it has contours, under its caption).
pugi::xml_node НомерЗаписи(const pugi::xml_node& record, const ВидЗаписиГраниц& kind);

// One box of "Параметры импорта КПТ" and the record it stands for.
struct ПунктГраницЗон {
    int Позиция = 0;  // the box's place in its frame, from 0
    size_t Вид = 0;   // index of the kind in the format's table
    size_t Номер = 0; // index of the record among those of its kind
    pugi::xml_node Запись;
    QString Текст;   // the number's text ("" when empty)
    QString Подпись; // the caption of the box: the number, or "Граница n" / "Зона n"
};
struct СпискиГраницЗон {
    std::vector<ПунктГраницЗон> Границы;
    std::vector<ПунктГраницЗон> Зоны;
};

// Builds СписокГраниц and СписокЗон of ВыборГраницЗон from the records (one box
// per record with a number element or with contours, captions "Граница n" and
// "Зона n" counted over every record of both lists), resets the block-boundary answer, shows the choice and
// gives 1 when OK chose something, else 2. items: the records the boxes stand
// for. An empty chooser shows the window. ЕстьГраницаКвартала is the caller's.
int СписокГраницЗон(MainWindowGrids& window, const ГраницыЗоныДокумента& found, СпискиГраницЗон& items,
                    const ОкноВыбораГраницЗон& choose = {});
// The same over the unified register's records.
int СписокГраницЗонЕГРН(MainWindowGrids& window, const ГраницыЗоныДокумента& found, СпискиГраницЗон& items,
                        const ОкноВыбораГраницЗон& choose = {});

// The items an answer of the window names ("/*/0/*/2"), in its order; a
// position that names no box is passed over.
std::vector<ПунктГраницЗон> ВыбранныеПункты(const QString& answer, const std::vector<ПунктГраницЗон>& items);

// The contours of a record with the labels they are read under.
struct КонтурЗаписи {
    pugi::xml_node Узел; // the spatial entity
    QString Подпись;
};
// The first child of node with one of the local names; empty when none.
pugi::xml_node ПервыйДочерний(const pugi::xml_node& node, std::initializer_list<std::string_view> names);
// The block's contour: the first "Entity_Spatial" child of its spatial data
// (anySpelling: "EntitySpatial" and "entity_spatial" too).
pugi::xml_node КонтурКвартала(const ГраницыЗоныДокумента& found, bool anySpelling);
// An older "Bound": the entity of its first "Boundaries/Boundary/Entity_Spatial".
pugi::xml_node КонтурГраницы(const pugi::xml_node& bound);
// An older "Bound": each child of its first "Boundaries", read from that
// child's first child node, labelled number or number(k) when there are more.
std::vector<КонтурЗаписи> КонтурыГраницы(const pugi::xml_node& bound, const QString& number);
// A unified-register record: each child of its first
// "b_contours_location/contours" that has an "entity_spatial", labelled
// number, followed by "(" its "number_pp" ")" when it has one.
std::vector<КонтурЗаписи> КонтурыЗаписиЕГРН(const pugi::xml_node& record, const QString& number);
