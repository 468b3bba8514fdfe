/*
 * Imports the passport of an object of uncompleted construction (a KP_OKS root) into the five
 * target sections of the document. ИмпортПаспортаОКС adds missing section copies, asks about
 * filled ones, shows the insert parameters and clears what the user chose, then walks the field
 * descriptions. For each field with an import path it builds the id (copy − 1) · 1000 + row and
 * calls the handler picked by the field's bookmark key, with текст for keys that have no handler
 * of their own. Прогон carries the root, the window and a coordinate-system grid widened for the
 * run and narrowed again at the end. Table handlers add rows through СтрокаДляЗаписи.
 */
#include "import/extracts/PassportOks.h"

#include "core/DocumentState.h"
#include "core/Text.h"
#include "core/XmlPaths.h"
#include "definitions/Definitions.h"
#include "import/coordinates/InsertDialog.h"
#include "import/extracts/ExtractXml.h"
#include "import/extracts/ImportState.h"
#include "import/extracts/Importers.h"
#include "import/extracts/OldOrdinates.h"
#include "import/extracts/SectionServices.h"
#include "mainwindow/Copies.h"
#include "mainwindow/MainWindowImport.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"

#include <QScopeGuard>
#include <array>
#include <initializer_list>
#include <string_view>
#include <vector>

// Reuses the last row when each tested column of it is empty, else appends one: with 3 rows and
// text in row 2 column 1 the grid gets 4 rows and 3 is returned. A grid with only its header row
// always gets a new row, and tested columns past Cols() are ignored.
int СтрокаДляЗаписи(FlexGrid& grid, std::initializer_list<int> tested) {
    int last = grid.Rows() - 1;
    bool filled = last < 1;
    for (int c : tested)
        if (!filled && c < grid.Cols() && !grid.TextMatrix(last, c).isEmpty()) filled = true;
    if (filled) {
        grid.setRows(grid.Rows() + 1);
        last = grid.Rows() - 1;
    }
    return last;
}

namespace {

// Tabs with these tags get their copies checked and their first tab tested for data.
const std::array<const char16_t*, 5> ЦелевыеРазделы = {u"Местоположение", u"Исходные", u"Измерения",
                                                       u"Характеристики", u"Чертеж"};

// How an address part takes its value.
enum class ЗначениеЧасти { Текст, Регион, ИмяТип, ЗначениеТип };
// Maps one address element name to the way its value is built.
struct ПравилоЧасти {
    std::string_view имя;
    ЗначениеЧасти как;
};
// Elements not in this table keep an empty name and value, so they reach neither the line nor the
// stored slots.
const ПравилоЧасти ПравилаЧастей[] = {
    {"Code_OKATO", ЗначениеЧасти::Текст},      {"Code_KLADR", ЗначениеЧасти::Текст},
    {"Postal_Code", ЗначениеЧасти::Текст},     {"OKATO", ЗначениеЧасти::Текст},
    {"KLADR", ЗначениеЧасти::Текст},           {"PostalCode", ЗначениеЧасти::Текст},
    {"UrbanDistrict", ЗначениеЧасти::ИмяТип},  {"SovietVillage", ЗначениеЧасти::ИмяТип},
    {"Other", ЗначениеЧасти::Текст},           {"Note", ЗначениеЧасти::Текст},
    {"Region", ЗначениеЧасти::Регион},         {"District", ЗначениеЧасти::ИмяТип},
    {"City", ЗначениеЧасти::ИмяТип},           {"Urban_District", ЗначениеЧасти::ИмяТип},
    {"Soviet_Village", ЗначениеЧасти::ИмяТип}, {"Locality", ЗначениеЧасти::ИмяТип},
    {"Street", ЗначениеЧасти::ИмяТип},         {"Level1", ЗначениеЧасти::ЗначениеТип},
    {"Level2", ЗначениеЧасти::ЗначениеТип},    {"Level3", ЗначениеЧасти::ЗначениеТип},
    {"Apartment", ЗначениеЧасти::ЗначениеТип},
};
// The slots of the stored address, in their fixed order, in the underscore
// naming and in the CamelCase one.
const std::string_view СлотыАдреса[16] = {"Code_KLADR",     "Code_OKATO",     "Postal_Code", "Region",
                                          "District",       "City",           "Locality",    "Street",
                                          "Level1",         "Level2",         "Apartment",   "Level3",
                                          "Urban_District", "Soviet_Village", "Note",        "Other"};
// Same slots in the same order as СлотыАдреса, so both namings give the stored string the same
// layout.
const std::string_view СлотыАдресаCamel[16] = {
    "KLADR",  "OKATO",  "PostalCode", "Region", "District",      "City",          "Locality", "Street",
    "Level1", "Level2", "Apartment",  "Level3", "UrbanDistrict", "SovietVillage", "Note",     "Other"};

struct ИмяЗначение {
    std::string имя;
    QString значение;
};

// One run of the import: the passport root and the window.
struct Прогон {
    MainWindowImport& w;
    pugi::xml_node root;
    // A coordinate-system grid that shows no code column gets one for the
    // run (the name of the object's system is looked up by code), and loses
    // it again at the end: the table keeps the columns it is defined with.
    FlexGrid* расширенная = nullptr;
    // The column count before widening, set back at the end of the run.
    int столбцовБыло = 0;

    // The copy of a section's first tab (1 when its caption has no number).
    int копияРаздела(const QString& key) const {
        // The first tab with the key wins; the digits of its caption, bounded to 0..1000000, give
        // the copy, with 0 taken as 1.
        for (int i = 1; i <= w.ЧислоВкладок(); ++i)
            if (w.ТегВкладки(i) == key) {
                const int c = int(ЦелоеОграниченное(ЧислоИзЦифр(w.ЗаголовокВкладки(i)), 0, 1000000));
                return c == 0 ? 1 : c;
            }
        return 1;
    }
    // Paths are looked up from the passport root.
    pugi::xml_node найти(const QString& path) const { return НайтиУзелXML(root, path, 0); }
};

void ячейка(FlexGrid& grid, int row, int col, const QString& value) {
    // Rows or columns past the grid's size are skipped silently.
    if (row >= 0 && row < grid.Rows() && col < grid.Cols()) grid.setTextMatrix(row, col, value);
}

// A cell that takes an attribute keeps its text when the attribute is missing.
void ячейкаАтрибута(FlexGrid& grid, int row, int col, const pugi::xml_node& e, const char* name) {
    if (const pugi::xml_attribute a = e.attribute(name)) ячейка(grid, row, col, ТекстАтрибута(a));
}

// Only element children, so text and comment nodes take no rows.
std::vector<pugi::xml_node> дети(const pugi::xml_node& e) {
    std::vector<pugi::xml_node> r;
    for (pugi::xml_node c : e.children())
        if (c.type() == pugi::node_element) r.push_back(c);
    return r;
}

// The path is not used: the systems are found anywhere under the root.
void системыКоординат(Прогон& p, int id, const QString&) {
    // The passport's systems are under its root wherever they stand.
    const pugi::xml_node systems = ПервыйЭлемент(p.root, {"Coord_Systems"});
    FlexGrid* grid = p.w.таблицаПоля(id);
    if (!systems || !grid) return;
    const FlexGridRedrawOff quiet(grid); // repainted once the handler has written
    // Only the first narrow grid is widened, so the one saved column count stays right.
    if (grid->Cols() < 3 && !p.расширенная) {
        p.расширенная = grid;
        p.столбцовБыло = grid->Cols();
        grid->setCols(3);
    }
    for (const pugi::xml_node& c : дети(systems)) {
        const int last = grid->Rows() - 1;
        const bool lastFilled = last >= 1 && (!grid->TextMatrix(last, 1).isEmpty() ||
                                              (grid->Cols() > 2 && !grid->TextMatrix(last, 2).isEmpty()));
        // A system whose name equals the last filled row's name is skipped, so a repeated system
        // adds no second row.
        if (lastFilled && ТекстАтрибута(c.attribute("Name")) == grid->TextMatrix(last, 1)) continue;
        const int row = СтрокаДляЗаписи(*grid, {1, 2});
        ячейкаАтрибута(*grid, row, 1, c, "Name");
        ячейкаАтрибута(*grid, row, 2, c, "Cs_Id");
    }
}

// One row per child, its text in column 1.
void номераПоСтрокам(FlexGrid& grid, const pugi::xml_node& e) {
    for (const pugi::xml_node& c : дети(e)) {
        const int row = СтрокаДляЗаписи(grid, {1});
        ячейка(grid, row, 1, ТекстУзла(c));
    }
}

// Both the Prev_CadastralNumbers path and its Parent_CadastralNumbers variant are read, each
// appending rows after those already in the grid.
void исходныеОбъекты(Прогон& p, int id, const QString& path) {
    FlexGrid* grid = p.w.таблицаПоля(id);
    if (!grid) return;
    const pugi::xml_node e1 = p.найти(path);
    const pugi::xml_node e2 = p.найти(QString(path).replace(QStringLiteral("Prev_CadastralNumbers"),
                                                            QStringLiteral("Parent_CadastralNumbers")));
    const FlexGridRedrawOff quiet(grid); // repainted once the handler has written
    if (e1) номераПоСтрокам(*grid, e1);
    if (e2) номераПоСтрокам(*grid, e2);
}

void номераВТаблицу(Прогон& p, int id, const QString& path) {
    FlexGrid* grid = p.w.таблицаПоля(id);
    if (const pugi::xml_node e = p.найти(path); e && grid) номераПоСтрокам(*grid, e);
}

void имяСистемыКоординат(Прогон& p, int id, const QString& path) {
    const pugi::xml_node e = p.найти(path);
    if (!e) return;
    const QString code = ТекстАтрибута(e.attribute("Ent_Sys"));
    // The copy is recovered from the id: 1042 gives copy 2.
    const int copy = id / 1000 + 1;
    const FlexGrid* systems =
        p.w.таблицаПоля((copy - 1) * 1000 + НомерЗакладки(QStringLiteral("ИДСистемыКоординат")));
    // The codes sit in column 2, so a systems grid narrower than 3 columns cannot be searched. The
    // grid is read as it stands when this field's row is reached, so only systems already written
    // are found.
    if (!systems || systems->Cols() < 3) return;
    for (int r = 1; r < systems->Rows(); ++r)
        if (systems->TextMatrix(r, 2) == code) {
            p.w.УстановитьЗначениеПоля(id, systems->TextMatrix(r, 1));
            return;
        }
}

void квартал(Прогон& p, int id, const QString& path) {
    const pugi::xml_node e = p.найти(path);
    const QString number = ТекстУзла(e);
    // An empty number leaves the field as it was.
    if (number.isEmpty()) return;
    p.w.УстановитьЗначениеПоля(id, КварталИзНомера(number));
}

void кварталВТаблицу(Прогон& p, int id, const QString& path) {
    FlexGrid* grid = p.w.таблицаПоля(id);
    const QString number = ТекстУзла(p.найти(path));
    if (!grid || number.isEmpty()) return;
    ячейка(*grid, СтрокаДляЗаписи(*grid, {1}), 1, КварталИзНомера(number));
}

// One row per child, its File and Scale attributes in columns 1 and 2.
void файлыЧертежа(Прогон& p, int id, const QString& path) {
    FlexGrid* grid = p.w.таблицаПоля(id);
    const pugi::xml_node e = p.найти(path);
    if (!grid || !e) return;
    for (const pugi::xml_node& c : дети(e)) {
        const int row = СтрокаДляЗаписи(*grid, {1, 2});
        ячейкаАтрибута(*grid, row, 1, c, "File");
        ячейкаАтрибута(*grid, row, 2, c, "Scale");
    }
}

void прежниеНомера(Прогон& p, int id, const QString& path) {
    FlexGrid* grid = p.w.таблицаПоля(id);
    const pugi::xml_node e = p.найти(path);
    if (!grid || !e) return;
    for (const pugi::xml_node& c : дети(e)) {
        // Columns 1 to 4 decide whether the last row is taken, though only 1 and 2 are written.
        const int row = СтрокаДляЗаписи(*grid, {1, 2, 3, 4});
        ячейкаАтрибута(*grid, row, 1, c, "Type");
        ячейкаАтрибута(*grid, row, 2, c, "Number");
    }
}

void адрес(Прогон& p, int id, const QString& path) {
    const pugi::xml_node e = p.найти(path);
    if (!e) return;
    const АдресПаспорта a = АдресИзПаспорта(e);
    // An element with no children leaves both fields as they were.
    if (!e.first_child()) return;
    if (!a.Строка.isEmpty()) {
        const int copy = id / 1000 + 1;
        // The readable line goes to the ХАдресЗд field of the same copy, while this field takes
        // the slot string.
        p.w.УстановитьЗначениеПоля((copy - 1) * 1000 + НомерЗакладки(QStringLiteral("ХАдресЗд")), a.Строка);
    }
    p.w.УстановитьЗначениеПоля(id, a.Хранимый);
}

void адресВТаблицу(Прогон& p, int id, const QString& path) {
    FlexGrid* grid = p.w.таблицаПоля(id);
    const pugi::xml_node e = p.найти(path);
    if (!grid || !e) return;
    const QString line = АдресИзПаспорта(e).Строка;
    if (line.isEmpty()) return;
    ячейка(*grid, СтрокаДляЗаписи(*grid, {1}), 1, line);
}

void точкиКонтура(Прогон& p, int id, const QString& path) {
    // Coordinate elements go through ИмпортЭлементовКоординат with default ordinate columns.
    ИмпортЭлементовКоординат(p.w, p.root, path, id, СтолбцыОрдинат{});
}

// Keeps a field out of the default text handler so the import writes nothing into it.
void оставить(Прогон&, int, const QString&) {}

void текст(Прогон& p, int id, const QString& path) {
    const pugi::xml_node e = p.найти(path);
    if (!e) return;
    QString value;
    const qsizetype at = path.indexOf(u'@');
    // The text after '@' names an attribute read from the node found for the path; a missing
    // attribute writes nothing.
    if (at >= 0) {
        const pugi::xml_attribute a = e.attribute(path.mid(at + 1).toUtf8().constData());
        if (!a) return;
        value = ТекстАтрибута(a);
    } else {
        value = ТекстУзла(e);
    }
    // A table takes values only through its own handler: no subtree's text in a cell.
    if (p.w.таблицаПоля(id)) return;
    p.w.УстановитьЗначениеПоля(id, value);
}

using Обработчик = void (*)(Прогон&, int, const QString&);
struct ОбработчикПоля {
    std::u16string_view ключ;
    Обработчик что;
};
// Keyed by the field's bookmark key, in ОписаниеПолей.Закладка.
const ОбработчикПоля Обработчики[] = {
    {u"ИДСистемыКоординат", системыКоординат},
    {u"ИДЗдание", исходныеОбъекты},
    {u"МЗСистКоорд", имяСистемыКоординат},
    {u"ХКадКвартал", квартал},
    {u"ХКадНомераЗУ", номераВТаблицу},
    {u"ФЛЧертеж", файлыЧертежа},
    {u"ХКадНомераДо", прежниеНомера},
    {u"ЧАдресXML", адрес},
    {u"ХКадКварталТабл", кварталВТаблицу},
    {u"ХИДЗдание", номераВТаблицу},
    {u"ХАдресЗдТабл", адресВТаблицу},
    {u"МЗТочкиС", точкиКонтура},
    {u"МКоордИныхОН", оставить},
};

// Searched in order; any key not in the table goes to текст.
Обработчик обработчик(const QString& key) {
    for (const ОбработчикПоля& h : Обработчики)
        if (QStringView(key) == QStringView(h.ключ.data(), qsizetype(h.ключ.size()))) return h.что;
    return текст;
}

} // namespace

// Keeps the first three parts of a trimmed number: "10:20:30:40" gives "10:20:30", and "10:20"
// stays whole.
QString КварталИзНомера(const QString& number) {
    const QStringList parts = number.trimmed().split(u':');
    return parts.mid(0, 3).join(u':');
}

АдресПаспорта АдресИзПаспорта(const pugi::xml_node& location, bool camelCase) {
    std::vector<ИмяЗначение> parts;
    // Each child, non-elements included, adds one part, and unmatched ones stay empty.
    for (pugi::xml_node c : location.children()) {
        ИмяЗначение part;
        if (c.type() == pugi::node_element) {
            const std::string_view name = ЛокальноеИмя(c);
            // The first rule with the element's name decides its value.
            for (const ПравилоЧасти& rule : ПравилаЧастей) {
                if (rule.имя != name) continue;
                part.имя = std::string(name);
                switch (rule.как) {
                case ЗначениеЧасти::Текст:
                    part.значение = ТекстУзла(c);
                    break;
                case ЗначениеЧасти::Регион:
                    // The region text is looked up in the dRegionsRF directory.
                    part.значение = ЗначениеСправочника(ТекстУзла(c), QStringLiteral("dRegionsRF"));
                    break;
                case ЗначениеЧасти::ИмяТип:
                    // Name then Type, one space apart: Name "A" and Type "ул" give "A ул".
                    part.значение =
                        ТекстАтрибута(c.attribute("Name")) + u' ' + ТекстАтрибута(c.attribute("Type"));
                    break;
                case ЗначениеЧасти::ЗначениеТип:
                    part.значение =
                        ТекстАтрибута(c.attribute("Value")) + u' ' + ТекстАтрибута(c.attribute("Type"));
                    break;
                }
                break;
            }
        }
        parts.push_back(std::move(part));
    }
    АдресПаспорта a;
    QStringList line;
    // Code parts are left out of the readable line, and the rest are joined by commas with no
    // space.
    for (const ИмяЗначение& part : parts)
        if (!part.значение.isEmpty() && part.имя != "Code_OKATO" && part.имя != "Code_KLADR" &&
            part.имя != "OKATO" && part.имя != "KLADR")
            line << part.значение;
    a.Строка = line.join(u',');
    QStringList slots;
    // The stored string always has 16 slots and 15 apostrophes; missing parts leave empty slots in
    // their places.
    for (std::string_view slot : camelCase ? СлотыАдресаCamel : СлотыАдреса) {
        QString value;
        // When a name appears twice the first part with it fills the slot.
        for (const ИмяЗначение& part : parts)
            if (part.имя == slot) {
                value = part.значение;
                break;
            }
        slots << value;
    }
    a.Хранимый = slots.join(u'\'');
    return a;
}

void ИмпортПаспортаОКС(MainWindowImport& window, pugi::xml_document& doc) {
    СостояниеИмпорта& run = ЗапускИмпорта;
    Прогон p{window, ПервыйЭлемент(doc, {"KP_OKS"})};
    // A file without the path KP_OKS/Realty/Uncompleted_Construction is refused before any section
    // changes.
    if (!p.root || !НайтиУзелXML(p.root, QStringLiteral("KP_OKS/Realty/Uncompleted_Construction"), 0)) {
        dlg::info(
            QStringLiteral("Данный файл невозможно импортировать в программу, так как в нем не содержатся "
                           "сведения об объекте незавершенного строительства."));
        return;
    }

    // Copies of the target sections become part of the document; the copy of
    // each section's first tab, the one written, is tested for data. The
    // answer is gathered now and acted on after the insert parameters' OK.
    ОтветОЗаполненных answer = ОтветОЗаполненных::НеСпрошено;
    std::vector<std::pair<QString, int>> toClear;
    QStringList tested;
    const int tabs = window.ЧислоВкладок();
    for (int i = 1; i <= tabs; ++i) {
        const QString tag = window.ТегВкладки(i);
        bool target = false;
        for (const char16_t* key : ЦелевыеРазделы)
            if (tag == QStringView(key)) target = true;
        if (!target) continue;
        const QString caption = window.ЗаголовокВкладки(i);
        const int section = НомерРаздела(tag);
        int copy = int(ЦелоеОграниченное(ЧислоИзЦифр(caption), 0, 1000000));
        if (copy == 0) copy = 1;
        // A missing copy is added and the tag marked tested, so a later tab of the same tag is not
        // asked about.
        if (!ЭкземплярДобавлен.at(copy, section)) {
            window.ВыбратьВкладкуБезПоказа(i);
            window.ДобавитьРаздел(QString(), true);
            run.РазделыИзменены = true;
            tested << tag;
            continue;
        }
        // Only the first tab of each tag is tested for data.
        if (tested.contains(tag)) continue;
        tested << tag;
        if (!РазделЗаполнен(window, caption, tag)) continue;
        // A cancel stops the import, though copies added so far stay; the answer is passed by
        // reference through every question of the loop.
        if (!СпроситьОЗаполненных(
                answer,
                QStringLiteral("В разделе \"") + caption +
                    QStringLiteral("\" данные уже заполнены. Очистить все имеющиеся данные - нажмите \"Да\", "
                                   "некоторые значения полей будут перезаписаны - \"Нет\", отменить импорт - "
                                   "\"Отмена\".")))
            return;
        if (answer == ОтветОЗаполненных::Очистить) toClear.emplace_back(tag, copy);
    }

    run.ТаблицаГраницУточненных = false;
    // A cancel here leaves all data in place, since no clearing has happened yet.
    if (!ПоказатьПараметрыВставки(window)) return;

    const bool loading = ИдетЗагрузка;
    ИдетЗагрузка = true;
    // The guard restores ИдетЗагрузка on an early exit; it is also restored in line before the
    // columns are reset.
    const auto restore = qScopeGuard([&] { ИдетЗагрузка = loading; });
    for (const auto& [tag, copy] : toClear) {
        window.очиститьВкладку(tag, copy);
        run.РазделыИзменены = true;
    }

    const int rows = int(ОписаниеПолей.ПутьИмпорта1.size());
    for (int r = 0; r < rows; ++r) {
        const QString path = ОписаниеПолей.ПутьИмпорта1[r];
        if (path.isEmpty()) continue;
        // A field at row 42 whose section's first tab is copy 2 gets id 1042.
        const int id = (p.копияРаздела(ОписаниеПолей.Раздел[r]) - 1) * 1000 + r;
        обработчик(ОписаниеПолей.Закладка[r])(p, id, path);
    }
    ИдетЗагрузка = loading;
    // The grid widened by системыКоординат gets back its own column count.
    if (p.расширенная) p.расширенная->setCols(p.столбцовБыло);

    ДокументИзменен = true;
    window.ЗаголовокОкна();
    window.ПоследнийФайл();
    window.Статус(СтатусИмпортЗавершен());
    run.ИмпортВыполнен = true;
}
