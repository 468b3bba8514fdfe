/*
 * Turns address data into XML by loading a fixed template with pugixml and editing it, and reads
 * such XML back into the stored list. Each writer finds elements with firstElementNamed, fills in
 * their text or their Name, Type and Value attributes, removes those whose value is empty, and
 * serialises the root with ТекстXML. Questions and type checks run along the way, and any refusal
 * returns "Error!" at once. ЗаписатьАдресLocation fills the older Location template from the
 * stored list, and ЗаписатьАдресXML fills a template chosen by mode from the window's boxes.
 * ПрочитатьАдресXML reverses the mapping by joining attributes back into "name type" texts.
 */
#include "address/AddressXml.h"

#include "address/AddressElements.h"
#include "address/RegionCodes.h"
#include "content/ElementWriter.h"
#include "core/Text.h"
#include "core/XmlFragment.h"
#include "definitions/Definitions.h"
#include "platform/Dialogs.h"

#include <cstring>
#include <sstream>

// Every element the writers may need is already present with empty content, so the writers only
// fill in or remove elements and never add any.
const char* const ШаблонПолногоАдреса =
    "<Address><OKATO/><KLADR/><OKTMO/><PostalCode/><RussianFederation>Российская "
    "Федерация</RussianFederation>"
    "<Region/><District Name=\"\" Type=\"\"/><City Name=\"\" Type=\"\"/><UrbanDistrict Name=\"\" Type=\"\"/>"
    "<SovietVillage Name=\"\" Type=\"\"/><Locality Name=\"\" Type=\"\"/><Street Name=\"\" Type=\"\"/>"
    "<Level1 Type=\"д\" Value=\"\"/><Level2 Type=\"корп\" Value=\"\"/><Level3 Type=\"строен\" Value=\"\"/>"
    "<Apartment Type=\"кв\" Value=\"\"/><Other/><Note/></Address>";

const char* const ШаблонАдресаСКомнатой =
    "<Address><OKATO/><KLADR/><OKTMO/><PostalCode/><RussianFederation>Российская "
    "Федерация</RussianFederation>"
    "<Region/><District Name=\"\" Type=\"\"/><City Name=\"\" Type=\"\"/><UrbanDistrict Name=\"\" Type=\"\"/>"
    "<SovietVillage Name=\"\" Type=\"\"/><Locality Name=\"\" Type=\"\"/><Street Name=\"\" Type=\"\"/>"
    "<Level1 Type=\"д\" Value=\"\"/><Level2 Type=\"корп\" Value=\"\"/><Level3 Type=\"строен\" Value=\"\"/>"
    "<Apartment Type=\"кв\" Value=\"\"/><Other/><Note/><NumberRoom/></Address>";

const char* const ШаблонАдресаНаселенногоПункта =
    "<Address><OKATO/><KLADR/><OKTMO/><PostalCode/><RussianFederation>Российская "
    "Федерация</RussianFederation>"
    "<Region/><District Name=\"\" Type=\"\"/><City Name=\"\" Type=\"\"/><UrbanDistrict Name=\"\" Type=\"\"/>"
    "<SovietVillage Name=\"\" Type=\"\"/><Locality Name=\"\" Type=\"\"/></Address>";

// In the mode 3 template every element carries the adrInp4 prefix, which the root declares, so
// lookups must add the prefix to each name.
const char* const ШаблонМестоположенияЗаявителя =
    "<Location  "
    "xmlns:adrInp4=\"adrInp4\"><adrInp4:OKATO/><adrInp4:KLADR/><adrInp4:OKTMO/><adrInp4:PostalCode/>"
    "<adrInp4:Region/><adrInp4:District Name=\"\" Type=\"\"/><adrInp4:City Name=\"\" Type=\"\"/>"
    "<adrInp4:UrbanDistrict Name=\"\" Type=\"\"/><adrInp4:SovietVillage Name=\"\" Type=\"\"/>"
    "<adrInp4:Locality Name=\"\" Type=\"\"/><adrInp4:Street Name=\"\" Type=\"\"/><adrInp4:Level1 Type=\"д\" "
    "Value=\"\"/><adrInp4:Level2 Type=\"корп\" Value=\"\"/><adrInp4:Level3 Type=\"строен\" Value=\"\"/>"
    "<adrInp4:Apartment Type=\"кв\" Value=\"\"/><adrInp4:Other/><adrInp4:Note/></Location>";

// The older form uses Code_OKATO, Code_KLADR, Postal_Code, Urban_District and Soviet_Village, and
// has no OKTMO, RussianFederation or NumberRoom element.
const char* const ШаблонLocation =
    "<Location><Code_OKATO/><Code_KLADR/><Postal_Code/><Region/><District Name=\"\" Type=\"\"/><City "
    "Name=\"\" "
    "Type=\"\"/><Urban_District Name=\"\" Type=\"\"/><Soviet_Village Name=\"\" Type=\"\"/><Locality "
    "Name=\"\" "
    "Type=\"\"/><Street Name=\"\" Type=\"\"/><Level1 Type=\"д\" Value=\"\"/><Level2 Type=\"корп\" "
    "Value=\"\"/>"
    "<Level3 Type=\"строен\" Value=\"\"/><Apartment Type=\"кв\" Value=\"\"/><Other/><Note/></Location>";

// The root itself is tested first, then the nodes below it depth-first. A null root gives a null
// node, which setAttribute skips.
pugi::xml_node firstElementNamed(const pugi::xml_node& root, const char* name) {
    if (!root) return {};
    if (root.type() == pugi::node_element && std::strcmp(root.name(), name) == 0) return root;
    return root.find_node([name](const pugi::xml_node& n) {
        return n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0;
    });
}

// Only even positions of the pairs are compared. For example, if the pairs hold "стр" at an even
// position, "12 стр" gives that entry as the type and "12" as the value. A value without a space
// is compared as a whole, and on a match the value becomes empty.
HouseValue splitHouseValue(const QString& value, const ПарыТиповАдреса& pairs) {
    HouseValue result{ТипПоУмолчанию(pairs).toLower(), value};
    const qsizetype space = value.lastIndexOf(u' ');
    const QString last = value.mid(space + 1);
    for (qsizetype i = 0; i < pairs.size(); i += 2) {
        if (pairs[i].compare(last, Qt::CaseInsensitive) != 0) continue;
        result.type = pairs[i];
        result.value = ОбрезатьПробелы(value.left(std::max<qsizetype>(space, 0)));
        break;
    }
    return result;
}

namespace {

// The type checks and the region coders return this same text on refusal, which is why their
// results are compared with it.
const QString kError = QStringLiteral("Error!");

// A lone dash counts as empty only in the stored-list writer; the box writer tests isEmpty alone.
bool isEmptyPart(const QString& v) {
    return v.isEmpty() || v == QStringLiteral("-");
}

void removeNode(pugi::xml_node node) {
    УдалитьУзелXML(node);
}

// Writes exactly what the address holds: texts are never read as dates, and
// an empty text leaves a short empty element.
void setText(pugi::xml_node node, const QString& value) {
    EditNode(node, value, false, QString(), false, true, false);
}
void setAttribute(pugi::xml_node node, const char* attr, const QString& value) {
    if (node) node.attribute(attr).set_value(value.toStdString().c_str());
}

// Writes this city without the final dot; the reader adds the dot back, so the stored text keeps
// "Циолковский г.".
QString fixCiolkovsky(const QString& v) {
    return v == QStringLiteral("Циолковский г.") ? QStringLiteral("Циолковский г") : v;
}

// The last word of an element text is its type, the words before it the name.
void splitNamed(const QString& text, QString& name, QString& type) {
    // For example, "Ленина ул" gives name "Ленина" and type "ул". A one-word text becomes the type
    // with an empty name, since the index -1 makes mid(0) the whole text.
    const qsizetype space = text.lastIndexOf(u' ');
    type = text.mid(space + 1);
    name = space < 0 ? QString() : ОбрезатьПробелы(text.left(space));
}

// One house level from a value of one or more words; false when the user
// refused the default type of a one-word value.
bool writeHouse(pugi::xml_node e, const QString& value, int level) {
    const ПарыТиповАдреса& pairs = ТипыАдресныхЭлементов2[size_t(level)];
    if (!value.contains(u' ')) {
        if (!askDefaultType(level, false)) return false;
        setAttribute(e, "Type", ТипПоУмолчанию(pairs).toLower());
        setAttribute(e, "Value", value);
        return true;
    }
    const HouseValue h = splitHouseValue(value, pairs);
    setAttribute(e, "Type", h.type);
    setAttribute(e, "Value", h.value);
    return true;
}

// level is both the index into the type pairs and the level passed to the type checks.
struct Level {
    const char* element;
    int part; // of the stored list
    int level;
};

} // namespace

namespace addressWindow {

QString ЗаписатьАдресLocation(const ЭлементыАдреса& list) {
    pugi::xml_document doc;
    doc.load_string(ШаблонLocation);
    const pugi::xml_node root = doc.document_element();
    const auto part = [&](int i) { return ОбрезатьПробелы(list[i]); };
    const auto textOrRemove = [&](const char* name, int i) {
        const pugi::xml_node e = firstElementNamed(root, name);
        if (isEmptyPart(part(i)))
            removeNode(e);
        else
            setText(e, part(i));
    };
    // Elements are filled from the end of the template backwards: note and other, then the house
    // levels from apartment up, then the named elements from street up to district. The first
    // refusal returns kError, so nothing later is asked.
    textOrRemove("Note", ЭлементыАдреса::Описание);
    textOrRemove("Other", ЭлементыАдреса::Иное);

    const Level houses[] = {{"Apartment", ЭлементыАдреса::Квартира, 10},
                            {"Level3", ЭлементыАдреса::Строение, 9},
                            {"Level2", ЭлементыАдреса::Корпус, 8},
                            {"Level1", ЭлементыАдреса::Дом, 7}};
    for (const Level& l : houses) {
        const pugi::xml_node e = firstElementNamed(root, l.element);
        const QString v = part(l.part);
        if (isEmptyPart(v)) {
            removeNode(e);
            continue;
        }
        if (!writeHouse(e, v, l.level)) return kError;
    }

    const Level named[] = {{"Street", ЭлементыАдреса::Улица, 6},
                           {"Locality", ЭлементыАдреса::НаселенныйПункт, 5},
                           {"Soviet_Village", ЭлементыАдреса::Сельсовет, 4},
                           {"Urban_District", ЭлементыАдреса::ГородскойРайон, 3},
                           {"City", ЭлементыАдреса::Город, 2},
                           {"District", ЭлементыАдреса::Район, 1}};
    for (const Level& l : named) {
        const pugi::xml_node e = firstElementNamed(root, l.element);
        const QString v = part(l.part);
        if (isEmptyPart(v)) {
            removeNode(e);
            continue;
        }
        // The type check sees the dotless form. The type is lowercased here, whereas the box
        // writer keeps its case.
        const QString checked = ПроверитьТипАдресногоЭлемента(fixCiolkovsky(v), l.level);
        if (checked == kError) return kError;
        QString name, type;
        splitNamed(checked, name, type);
        setAttribute(e, "Name", name);
        setAttribute(e, "Type", type.toLower());
    }

    // Region is never removed: even an empty part goes through RegionCod and its result is written
    // as text.
    const QString region = addressWindow::RegionCod(part(ЭлементыАдреса::Регион));
    if (region == kError) return kError;
    setText(firstElementNamed(root, "Region"), region);

    textOrRemove("Postal_Code", ЭлементыАдреса::Индекс);
    textOrRemove("Code_KLADR", ЭлементыАдреса::КодКЛАДР);
    textOrRemove("Code_OKATO", ЭлементыАдреса::КодОКАТО);
    return ТекстXML(root);
}

QString ЗаписатьАдресXML(const ПоляАдреса& boxes, int mode) {
    // All boxes are cleaned first, and only when every cleaned box, the room included, is empty
    // does the result become "".
    const auto clean = [](QString v) { return ОчиститьЗначение(v, false); };
    std::array<QString, 11> com;
    bool anything = false;
    for (size_t i = 0; i < com.size(); ++i) {
        com[i] = clean(boxes.Com[i]);
        anything = anything || !com[i].isEmpty();
    }
    const QString note = clean(boxes.Note), other = clean(boxes.Other), okato = clean(boxes.Txt1),
                  kladr = clean(boxes.Txt2), oktmo = clean(boxes.txt3), index = clean(boxes.Index1),
                  room = clean(boxes.txtNumberRoom);
    for (const QString* v : {&note, &other, &okato, &kladr, &oktmo, &index, &room})
        anything = anything || !v->isEmpty();
    if (!anything) return QString();

    // Mode 3 uses the applicant's prefixed Location, mode 4 the locality form, mode 5 the form
    // with NumberRoom, and any other value the full form.
    const char* const templ = mode == 3   ? ШаблонМестоположенияЗаявителя
                              : mode == 4 ? ШаблонАдресаНаселенногоПункта
                              : mode == 5 ? ШаблонАдресаСКомнатой
                                          : ШаблонПолногоАдреса;
    pugi::xml_document doc;
    doc.load_string(templ);
    const pugi::xml_node root = doc.document_element();
    const std::string prefix = mode == 3 ? "adrInp4:" : "";
    const auto find = [&](const char* name) { return firstElementNamed(root, (prefix + name).c_str()); };

    // The region is written before the KLADR question, so a refusal here means the user is never
    // asked about KLADR.
    const QString region = RegionCod2(com[0]);
    if (region == kError) return kError;
    setText(find("Region"), region);

    // On Yes, an empty KLADR element is still written rather than removed.
    if (kladr.isEmpty() &&
        dlg::message(QStringLiteral("Не заполнено обязательное поле \"! КЛАДР:\". Всё равно "
                                    "сохранить?"),
                     dlg::Buttons::YesNo, dlg::Icon::Question) == dlg::Answer::No)
        return kError;
    setText(find("KLADR"), kladr);

    // Elements the chosen template lacks, such as NumberRoom outside mode 5 or Note in mode 4, are
    // skipped by the null check.
    const std::pair<const char*, const QString*> texts[] = {{"Note", &note},        {"Other", &other},
                                                            {"OKATO", &okato},      {"OKTMO", &oktmo},
                                                            {"PostalCode", &index}, {"NumberRoom", &room}};
    for (const auto& [name, value] : texts) {
        const pugi::xml_node e = find(name);
        if (!e) continue;
        if (value->isEmpty())
            removeNode(e);
        else
            setText(e, *value);
    }

    // levels[level - 1] maps box Com[level] to its element, from district at 1 to apartment at 10.
    // A house level is recognised by the Value attribute its template element carries.
    const char* const levels[] = {"District", "City",   "UrbanDistrict", "SovietVillage", "Locality",
                                  "Street",   "Level1", "Level2",        "Level3",        "Apartment"};
    for (int level = 1; level <= 10; ++level) {
        const pugi::xml_node e = find(levels[level - 1]);
        if (!e) continue;
        const QString v = fixCiolkovsky(com[size_t(level)]);
        if (v.isEmpty()) {
            removeNode(e);
            continue;
        }
        if (e.attribute("Value")) {
            if (!writeHouse(e, v, level)) return kError;
            continue;
        }
        const QString checked = ПроверитьТипАдресногоЭлемента(v, level);
        if (checked == kError) return kError;
        QString name, type;
        splitNamed(checked, name, type);
        setAttribute(e, "Name", name);
        setAttribute(e, "Type", type);
    }

    if (!root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; }))
        return QString();
    // RussianFederation is kept only when the check box is both shown and ticked.
    if (!(boxes.chkRFShown && boxes.chkRF)) removeNode(find("RussianFederation"));
    return ТекстXML(root);
}

QString ПрочитатьАдресXML(const QString& stored, int mode, bool& chkRF) {
    QString text = stored;
    text = ОчиститьЗначение(text, true);
    if (text.isEmpty()) return QString();
    // Prefixed names are read as written, so a value whose namespace
    // declaration was lost still parses; nothing needs inserting.
    pugi::xml_document doc;
    const std::string utf8 = text.toStdString();
    // A parse failure returns "" with chkRF unchanged.
    if (!doc.load_string(utf8.c_str())) return QString();
    const pugi::xml_node root = doc.document_element();
    const std::string rootName = root.name();
    if (rootName != "Address" && rootName != "Location") return QString();

    // The older Location's Code_KLADR, Code_OKATO, Postal_Code, Urban_District and Soviet_Village
    // match none of these names, so those parts read empty.
    const std::string prefix = mode == 3 ? "adrInp4:" : "";
    static const std::pair<int, const char*> parts[] = {
        {ЭлементыАдреса::КодКЛАДР, "KLADR"},
        {ЭлементыАдреса::КодОКАТО, "OKATO"},
        {ЭлементыАдреса::Индекс, "PostalCode"},
        {ЭлементыАдреса::Регион, "Region"},
        {ЭлементыАдреса::Район, "District"},
        {ЭлементыАдреса::Город, "City"},
        {ЭлементыАдреса::НаселенныйПункт, "Locality"},
        {ЭлементыАдреса::Улица, "Street"},
        {ЭлементыАдреса::Дом, "Level1"},
        {ЭлементыАдреса::Корпус, "Level2"},
        {ЭлементыАдреса::Квартира, "Apartment"},
        {ЭлементыАдреса::Строение, "Level3"},
        {ЭлементыАдреса::ГородскойРайон, "UrbanDistrict"},
        {ЭлементыАдреса::Сельсовет, "SovietVillage"},
        {ЭлементыАдреса::Описание, "Note"},
        {ЭлементыАдреса::Иное, "Other"},
        {ЭлементыАдреса::ОКТМО, "OKTMO"},
    };
    ЭлементыАдреса list;
    for (const auto& [index, name] : parts) {
        const pugi::xml_node e = firstElementNamed(root, (prefix + name).c_str());
        QString value;
        // If the third character is '!', the text after it is kept, so "12!Name" gives "Name". The
        // text "99" gives empty, and anything else is looked up in dRegionsRF.
        if (index == ЭлементыАдреса::Регион && e) {
            const QString t = ТекстЭлемента(e);
            if (t.size() >= 3 && t[2] == u'!')
                value = t.mid(3);
            else if (t != QStringLiteral("99"))
                value = НайтиВКлассификатореТекст(t, QStringLiteral("dRegionsRF"));
        } else if (e && !e.first_attribute()) {
            value = ТекстЭлемента(e);
        } else if (e) {
            value = QString::fromUtf8(e.attribute("Name").value());
            for (const char* attr : {"Value", "Type"}) {
                const pugi::xml_attribute a = e.attribute(attr);
                if (!a) continue;
                if (!value.isEmpty()) value += u' ';
                value += QString::fromUtf8(a.value());
            }
            if (value == QStringLiteral("Циолковский г")) value = QStringLiteral("Циолковский г.");
        }
        list.set(index, ОбрезатьПробелы(value));
    }
    // In mode 5 the room is always set, so text() gives 18 parts.
    if (mode == 5) {
        QString room = ОбрезатьПробелы(ТекстЭлемента(firstElementNamed(root, "NumberRoom")));
        room.replace(u'\'', u'"');
        list.комната = room;
    }
    // The check box is ticked whenever the element exists anywhere, whatever its text.
    chkRF = bool(firstElementNamed(root, "RussianFederation"));
    return list.text();
}

} // namespace addressWindow
