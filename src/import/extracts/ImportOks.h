#pragma once
// The passports and extracts of objects of unfinished construction (KP_OKS
// "02", KPOKS, KVOKS, KV_OKS): the rule each field with an import path is
// filled by, the copies of the target sections the import writes into, and
// the filling of the fields from the document.
#include <QString>
#include <array>
#include <pugixml.hpp>
#include <string_view>

class MainWindowImport;

enum class ПравилоОКС {
    Значение,         // the text at the path (attribute after "@")
    СистемыКоординат, // the systems under the root: name and code
    ИсходныеОбъекты,  // numbers the object was formed from
    СсылкаСК,         // the name of the system the contour refers to
    ТочкиКонтура,     // the object's contour points
    ВидОбъекта,       // building or construction
    Квартал,          // the block of a cadastral number
    КварталыТаблица,  // the blocks, one row each
    СписокНомеров,    // the children's texts, one row each
    ПрежниеНомера,    // type and number of earlier numbers
    Планы,            // file and scale of attached plans
    СтеныМатериалы,   // wall codes with their texts
    ОсновнаяХарактеристика,
    Адрес,
    Нет, // has a path but takes nothing
};

struct ПравилоКлючаОКС {
    std::u16string_view ключ;
    ПравилоОКС правило;
};
inline constexpr ПравилоКлючаОКС ПравилаПолейОКС[] = {
    {u"ИДСистемыКоординат", ПравилоОКС::СистемыКоординат},
    {u"ИДЗдание", ПравилоОКС::ИсходныеОбъекты},
    {u"МЗСистКоорд", ПравилоОКС::СсылкаСК},
    {u"МЗТочкиС", ПравилоОКС::ТочкиКонтура},
    {u"МКоордИныхОН", ПравилоОКС::Нет},
    {u"ХТипОН", ПравилоОКС::ВидОбъекта},
    {u"ХКадКвартал", ПравилоОКС::Квартал},
    {u"ХКадКварталТабл", ПравилоОКС::КварталыТаблица},
    {u"ХКадНомераЗУ", ПравилоОКС::СписокНомеров},
    {u"ХИДЗдание", ПравилоОКС::СписокНомеров},
    {u"ХКадНомераДо", ПравилоОКС::ПрежниеНомера},
    {u"ФЛЧертеж", ПравилоОКС::Планы},
    {u"ХМатериалыСтен", ПравилоОКС::СтеныМатериалы},
    {u"ХхарактерВидПарам", ПравилоОКС::ОсновнаяХарактеристика},
    {u"ХхарактерТабл", ПравилоОКС::ОсновнаяХарактеристика},
    {u"ЧАдресXML", ПравилоОКС::Адрес},
    {u"ХАдресЗдТабл", ПравилоОКС::Адрес},
};
// The rule of a field key; keys without one of their own take the value.
ПравилоОКС ПравилоПоляОКС(const QString& key);

// The five sections the import writes into and the copy prepared in each (0:
// none, the section takes nothing under the active definitions).
inline constexpr std::array<std::u16string_view, 5> РазделыИмпортаОКС = {
    u"Местоположение", u"Исходные", u"Измерения", u"Характеристики", u"Чертеж"};
struct КопииИмпортаОКС {
    std::array<int, 5> копия{};
    // The prepared copy of a section; 0 for other sections.
    int копияРаздела(const QString& key) const;
};

// Whether any field of the section has an import path in the naming.
bool РазделПолучаетДанныеОКС(const QString& key, bool camelCase);

// Fills the fields of the prepared copies from the document whose root
// element is given (rootName: "KP_OKS", "KPOKS", "KVOKS" or "KV_OKS").
void ИмпортХарактеристикОКС(MainWindowImport& window, const pugi::xml_node& root, bool camelCase,
                            const QString& rootName, const КопииИмпортаОКС& copies);
