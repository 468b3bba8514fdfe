/*
 * Fills a declaration section from a copy of the characteristics section and from the customers of
 * the plan. ЗаполнитьДекларацию copies the field pairs listed by ПоляДекларацииВерсии from the
 * source copy's block into the target block at offset. It breaks the building address into the ten
 * declaration address fields with РазобратьАдресДекларации and ends with
 * ЗаполнитьДекларациюЗаказчик. Customers come from the title fields in version 2 and otherwise
 * from the XML fragment parsed by РазобратьЗаказчиков; rows are added to the person and entity
 * grids only when not already present. The global ВерсияДокумента chooses the layout throughout.
 */
#include "content/Declaration.h"

#include "address/AddressElements.h"
#include "core/Combos.h"
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "core/XmlFragment.h"
#include "core/XmlPaths.h"
#include "definitions/Definitions.h"
#include "mainwindow/DocumentFile.h"
#include "mainwindow/Form1.h"
#include "platform/FlexGrid.h"

#include <QComboBox>
#include <QRegularExpression>
#include <pugixml.hpp>

namespace {

const QString kDash = QStringLiteral("-");

// A dash counts as empty, like the empty string.
bool usable(const QString& v) {
    return !v.isEmpty() && v != kDash;
}
// Keeps what follows the first '!', e.g. "77!Москва" gives "Москва"; a text without '!' is kept
// whole.
QString afterBang(const QString& v) {
    const qsizetype bang = v.indexOf(u'!');
    return bang < 0 ? v : v.mid(bang + 1);
}

// The kind of the main characteristic → the item of the list of ДХарОсн
// (length, depth, area, volume, height, built-up area).
struct ВидХарактеристики {
    const char16_t* kind;
    int position;
};
// Several kind texts share a position: both depth codes select the same combo item, and so do both
// volume codes. Each text appears once, so at most one entry matches.
constexpr ВидХарактеристики kВидыХарактеристик[] = {
    {u"01 - Протяженность", 0}, {u"02 - Глубина", 1},
    {u"03 - Глубина", 1},       {u"07 - Глубина залегания", 1},
    {u"05 - Площадь", 2},       {u"03 - Объем", 3},
    {u"04 - Объем", 3},         {u"02 - Высота", 4},
    {u"04 - Высота", 4},        {u"06 - Площадь застройки", 5},
};

struct Пара {
    const char16_t* declaration;
    const char16_t* source;
};
// Pairs of declaration key and source key, written in this order. ДПлощадь appears twice: in
// version 2 the later pair, with Ххарактер, is the value that stays, and in other versions both
// writes take the same table cell.
constexpr Пара kПары[] = {
    {u"ДКадНомерЗдания", u"ХКадНомер"}, {u"ДПлощадь", u"ХПлощадьЗд"},
    {u"ДКолЭтажей", u"ХКолЭтажей"},     {u"ДКолЭтажейПодзем", u"ХКолЭтПодземных"},
    {u"ДГодВВода", u"ХГодВвода"},       {u"ДМат", u"ХМатериалыСтен"},
    {u"ДНомКадКварт", u"ХКадКвартал"},  {u"ДНазнОНС", u"ХНазнЗд"},
    {u"ДПлощадь", u"Ххарактер"},        {u"ДСтепГот", u"Хготовность"},
};
// Added only outside version 2.
constexpr Пара kПарыНаследия[] = {
    {u"ДОКНРегНомер", u"ХОКНРегНомер"},         {u"ДОКНВид", u"ХОКНВид"},
    {u"ДОКННаименование", u"ХОКННаименование"}, {u"ДОКНРеквизиты", u"ХОКНРеквизиты"},
    {u"ДОКНДокументы", u"ХОКНДокументы"},
};

QString s(const char16_t* t) {
    return QString::fromUtf16(t);
}

// The name and the type word of a normalised element text.
QString namePart(const QString& n) {
    // Splits at the last blank: "Ленина ул" gives the name "Ленина" and the type "ул"; a text
    // without a blank is all name and has no type.
    const qsizetype blank = n.lastIndexOf(u' ');
    return blank < 0 ? n : n.left(blank);
}
QString typePart(const QString& n) {
    const qsizetype blank = n.lastIndexOf(u' ');
    return blank < 0 ? QString() : n.mid(blank + 1);
}
QString normalised(const QString& text, int level) {
    // An empty element becomes a dash, so callers test against the dash instead of emptiness.
    return text.isEmpty() ? kDash : НормализоватьАдресныйЭлемент(text, level);
}

// Dates of fragments are written day.month.year; a text that is no date is kept.
QString dateText(const QString& v) {
    if (v.isEmpty()) return v;
    const std::optional<QDate> d = documentDate(v);
    return d ? d->toString(QStringLiteral("dd.MM.yyyy")) : v;
}

} // namespace

QStringList КлючиАдресаДекларации() {
    return {QStringLiteral("ДАдресСубъект"), QStringLiteral("ДАдресМОТип"),
            QStringLiteral("ДАдресМО"),      QStringLiteral("ДАдресНПТип"),
            QStringLiteral("ДАдресНП"),      QStringLiteral("ДАдресНекомОбъед"),
            QStringLiteral("ДАдресУлица"),   QStringLiteral("ДАдресДом"),
            QStringLiteral("ДАдресКорпус"),  QStringLiteral("ДАдресИное")};
}

QStringList РазобратьАдресДекларации(const QString& text, bool list, bool typeWords, bool typeFirst) {
    // An unusable address yields ten dashes, one per key of КлючиАдресаДекларации.
    if (!usable(text)) return QStringList(10, kDash);
    QString region, district, city, locality, street, house, building, structure, other, note, association;
    if (list) {
        // The list form is split at apostrophes and read by fixed positions from 3 to 16; a
        // position past the end reads as empty.
        const QStringList parts = text.split(u'\'');
        auto part = [&](int k) { return parts.value(k).trimmed(); };
        region = part(3);
        district = part(4);
        city = part(5);
        locality = part(6);
        street = part(7);
        house = part(8);
        building = part(9);
        structure = part(11);
        note = part(14);
        other = part(15);
        association = part(16);
    } else {
        // In the XML form each element text joins its name and type attributes with a blank,
        // trimmed so that a missing half leaves no blank.
        pugi::xml_document doc;
        const QByteArray utf8 = text.toUtf8();
        pugi::xml_node root;
        if (doc.load_buffer(utf8.constData(), size_t(utf8.size()))) root = doc.document_element();
        auto at = [&](const char* path) { return ЗначениеПоПути(root, QString::fromUtf8(path), 0); };
        auto element = [&](const char* name, const char* type) {
            return (at(name) + u' ' + at(type)).trimmed();
        };
        region = at("Address/Region");
        district = element("Address/District/@Name", "Address/District/@Type");
        city = element("Address/City/@Name", "Address/City/@Type");
        locality = element("Address/Locality/@Name", "Address/Locality/@Type");
        street = element("Address/Street/@Name", "Address/Street/@Type");
        house = element("Address/Level1/@Value", "Address/Level1/@Type");
        building = element("Address/Level2/@Value", "Address/Level2/@Type");
        structure = element("Address/Level3/@Value", "Address/Level3/@Type");
        other = at("Address/Other").trimmed();
        note = at("Address/Note").trimmed();
    }
    QStringList out(10, kDash);
    // afterBang is applied only to the region of the XML form; the list form's region is taken as
    // it stands.
    QString subject = list ? region : afterBang(region).trimmed();
    out[0] = usable(subject) ? subject : kDash;

    // A city fills the municipality slots 1 and 2 when there is no district, and otherwise the
    // settlement slots 3 and 4 when there is no locality. Example: with no district, city "Тверь
    // г" and no locality, out[2] is "Тверь", out[1] is the full type name of "г" at level 2, and
    // slots 3 and 4 stay dashes.
    const QString d = normalised(district, 1), c = normalised(city, 2), l = normalised(locality, 5);
    bool cityUsed = false;
    if (d != kDash) {
        out[2] = namePart(d);
        out[1] = ПолноеНазваниеТипаАдреса(typePart(d), 1);
    } else if (c != kDash) {
        out[2] = namePart(c);
        out[1] = ПолноеНазваниеТипаАдреса(typePart(c), 2);
        cityUsed = true;
    }
    if (l != kDash) {
        out[4] = namePart(l);
        out[3] = ПолноеНазваниеТипаАдреса(typePart(l), 5);
    } else if (!cityUsed && c != kDash) {
        out[4] = namePart(c);
        out[3] = ПолноеНазваниеТипаАдреса(typePart(c), 2);
    }
    // The association exists only in the list form, so an XML address always leaves slot 5 a dash.
    out[5] = list && usable(association) ? association : kDash;

    // АдресНеБезПреф is a global set here as a side effect; code that reads it afterwards sees
    // this call's setting.
    АдресНеБезПреф = !typeWords;
    // Without a street, slot 6 stays a dash. The type word is moved by ПеренестиТипАдреса only
    // when typeFirst is set or the type words are off.
    if (!street.isEmpty()) {
        const QString n = normalised(street, 6);
        // The street is written trimmed: dropping the type word leaves no blank behind.
        out[6] = ((typeFirst || АдресНеБезПреф) ? ПеренестиТипАдреса(n, АдресНеБезПреф) : n).trimmed();
        if (out[6].isEmpty()) out[6] = kDash;
    }
    // House, building and structure keep only their name parts. A structure is used only when
    // there is no building, as both go to slot 8.
    const QString h = normalised(house, 7);
    out[7] = h == kDash ? kDash : namePart(h);
    const QString b = normalised(building, 8);
    if (b != kDash) {
        out[8] = namePart(b);
    } else {
        const QString st = normalised(structure, 9);
        out[8] = st == kDash ? kDash : namePart(st);
    }
    // The free text prefers Other over Note; with neither, slot 9 stays a dash.
    if (usable(other))
        out[9] = other;
    else if (usable(note))
        out[9] = note;
    return out;
}

// Version 2 gives 11 pairs, with ДХарОсн matched to itself. Other versions give 16: the table form
// of the main characteristic and the five heritage pairs.
ПарыДекларации ПоляДекларацииВерсии(int version) {
    ПарыДекларации p;
    for (const Пара& pair : kПары) {
        p.декларация << s(pair.declaration);
        p.источник << s(pair.source);
    }
    p.декларация << (version == 2 ? QStringLiteral("ДХарОсн") : QStringLiteral("ДХарОснТабл"));
    p.источник << (version == 2 ? QStringLiteral("ДХарОсн") : QStringLiteral("ХхарактерТабл"));
    if (version != 2)
        for (const Пара& pair : kПарыНаследия) {
            p.декларация << s(pair.declaration);
            p.источник << s(pair.source);
        }
    return p;
}

ЗаказчикиФрагмента РазобратьЗаказчиков(const QString& fragment, int version) {
    ЗаказчикиФрагмента result;
    pugi::xml_document doc;
    const QByteArray utf8 = fragment.toUtf8();
    // An empty or unparsable fragment, or one without a root element, returns before прочитан is
    // set, and ЗаполнитьДекларациюЗаказчик then adds nothing.
    if (fragment.trimmed().isEmpty() || !doc.load_buffer(utf8.constData(), size_t(utf8.size())) ||
        !doc.document_element())
        return result;
    result.прочитан = true;
    // Namespace prefixes are dropped so that Person and Organization match under any prefix.
    auto localName = [](pugi::xml_node e) {
        const QString name = QString::fromUtf8(e.name());
        const qsizetype colon = name.indexOf(u':');
        return colon < 0 ? name : name.mid(colon + 1);
    };
    QList<pugi::xml_node> persons, organisations;
    // Every element is descended into, so Person and Organization elements are collected in
    // document order at any depth, even when one lies inside another.
    ОбойтиПотомков(doc, [&](const pugi::xml_node& c) {
        if (c.type() != pugi::node_element) return ШагОбхода::Мимо;
        const QString n = localName(c);
        if (n == QStringLiteral("Person"))
            persons << c;
        else if (n == QStringLiteral("Organization"))
            organisations << c;
        return ШагОбхода::Внутрь;
    });

    for (pugi::xml_node e : persons) {
        const QString b = localName(e) + u'/';
        auto at = [&](const QString& p) { return ЗначениеПоПути(e, b + p, 0); };
        auto element = [&](const QString& p, const char* nameAttr) {
            return (at(p + QStringLiteral("/@") + QString::fromUtf8(nameAttr)) + u' ' +
                    at(p + QStringLiteral("/@Type")))
                .trimmed();
        };
        // The SNILS flag is read without regard to case and accepts several spellings of true; any
        // other text means the identity document and the address are used instead.
        const QString flag = at(QStringLiteral("GroupSnils/XMLTextNode")).toLower();
        const bool snils = flag == QStringLiteral("да") || flag == QStringLiteral("-1") ||
                           flag == QStringLiteral("1") || flag == QStringLiteral("true") ||
                           flag == QStringLiteral("истина");
        // Every person row has 15 cells: the three name parts and SNILS, then either 11 blanks
        // (with SNILS) or document, issue, postal code, region, city, district, locality, street,
        // house, building and apartment.
        QStringList row{at(QStringLiteral("FamilyName")), at(QStringLiteral("FirstName")),
                        at(QStringLiteral("Patronymic")),
                        snils ? at(QStringLiteral("GroupSnils/SNILS")) : QString()};
        if (snils) {
            for (int k = 5; k <= 15; ++k)
                row << QString();
        } else {
            // The document name falls back to the classifier text of its code. Series and number
            // are then appended with blanks and trimmed, e.g. "Паспорт", "" and "123456" give
            // "Паспорт 123456".
            QString d = at(QStringLiteral("GroupSnils/Document/Name"));
            if (d.isEmpty())
                d = НайтиВКлассификатореТекст(at(QStringLiteral("GroupSnils/Document/CodeDocument")),
                                              QStringLiteral("dAllDocuments05"));
            d = (d + u' ' + at(QStringLiteral("GroupSnils/Document/Series"))).trimmed();
            d = (d + u' ' + at(QStringLiteral("GroupSnils/Document/Number"))).trimmed();
            // The issue cell joins the date, written day.month.year, with the issuing body.
            const QString issued = (dateText(at(QStringLiteral("GroupSnils/Document/Date"))) + u' ' +
                                    at(QStringLiteral("GroupSnils/Document/IssueOrgan")))
                                       .trimmed();
            // The building is the korpus (Level2), else the structure (Level3), as in addresses elsewhere.
            QString korpus = element(QStringLiteral("GroupSnils/Address/Level2"), "Value");
            if (korpus.isEmpty()) korpus = element(QStringLiteral("GroupSnils/Address/Level3"), "Value");
            row << d << issued << at(QStringLiteral("GroupSnils/Address/PostalCode"))
                << afterBang(at(QStringLiteral("GroupSnils/Address/Region")))
                << element(QStringLiteral("GroupSnils/Address/City"), "Name")
                << element(QStringLiteral("GroupSnils/Address/District"), "Name")
                << element(QStringLiteral("GroupSnils/Address/Locality"), "Name")
                << element(QStringLiteral("GroupSnils/Address/Street"), "Name")
                << element(QStringLiteral("GroupSnils/Address/Level1"), "Value") << korpus
                << element(QStringLiteral("GroupSnils/Address/Apartment"), "Value");
        }
        result.лица << row;
    }

    // Versions from 6 upward, except 33, read 17 places; the others read only the first five. An
    // empty place still adds a blank cell, so every cell keeps its position.
    const bool full = version >= 6 && version != 33;
    const QStringList places = full ? QStringList{"Name",
                                                  "OGRN",
                                                  "",
                                                  "INN",
                                                  "Country",
                                                  "RegDate",
                                                  "RegNumber",
                                                  "Location/PostalCode",
                                                  "Location/XMLTextAddr",
                                                  "Location/Region",
                                                  "Location/City",
                                                  "",
                                                  "Location/Locality",
                                                  "Location/Street",
                                                  "Location/Level1",
                                                  "Location/Level2",
                                                  "Email"}
                                    : QStringList{"Name", "OGRN", "", "INN", "Country"};
    for (pugi::xml_node e : organisations) {
        const QString b = localName(e) + u'/';
        auto at = [&](const QString& p) { return ЗначениеПоПути(e, b + p, 0); };
        QStringList row;
        for (const QString& place : places) {
            QString v;
            // Address elements take the Name attribute, else Value, and append Type only when one
            // of them is set. The text address, region and postal code are read as plain values.
            if (place.isEmpty()) {
            } else if (place.contains(QStringLiteral("Location")) &&
                       place != QStringLiteral("Location/XMLTextAddr") &&
                       place != QStringLiteral("Location/Region") &&
                       place != QStringLiteral("Location/PostalCode")) {
                v = at(place + QStringLiteral("/@Name"));
                if (v.isEmpty()) v = at(place + QStringLiteral("/@Value"));
                if (!v.isEmpty()) v = (v + u' ' + at(place + QStringLiteral("/@Type"))).trimmed();
            } else {
                v = at(place);
                if (place == QStringLiteral("Location/Region")) v = afterBang(v);
                if (place == QStringLiteral("RegDate")) v = dateText(v);
            }
            row << v;
        }
        result.организации << row;
    }
    return result;
}

namespace {

// Null for a negative id or when the element's control is not a grid.
FlexGrid* gridOf(Form1& form, int id) {
    return id < 0 ? nullptr : qobject_cast<FlexGrid*>(form.Элемент(id, 0).control);
}
// A key missing from the definitions gives -1, and write then does nothing, so such keys are
// skipped.
int fieldId(const QString& key, int base) {
    const int row = НомерЗакладки(key);
    return row < 0 ? -1 : row + base;
}
void write(Form1& form, const QString& key, int base, const QString& value) {
    const int id = fieldId(key, base);
    if (id >= 0) form.УстановитьЗначениеПоля(id, value);
}

// The usable cells of column 1 joined by ", "; "-" for an empty or missing table.
QString joined(const FlexGrid* grid) {
    if (!grid || ТаблицаПустая(grid, 0)) return kDash;
    QStringList cells;
    for (int r = 1; r < grid->Rows(); ++r) {
        const QString v = grid->TextMatrix(r, 1);
        if (usable(v)) cells << v;
    }
    return cells.isEmpty() ? kDash : cells.join(QStringLiteral(", "));
}

// The text the right-holder rows already stand for: per row, CR LF and each
// compared column's text followed by a TAB.
QString seenText(const FlexGrid& g, const QList<int>& columns) {
    QString seen;
    for (int r = 1; r < g.Rows(); ++r) {
        seen += QStringLiteral("\r\n");
        // A column number of 0 or less adds an empty slot, so {1, 2, 0, 0, 5, 4} yields six
        // TAB-ended slots per row.
        for (int c : columns)
            seen += (c > 0 ? g.TextMatrix(r, c) : QString()) + u'\t';
    }
    return seen;
}

// Appends a row of values unless it is empty or already there; true when appended.
bool appendRow(FlexGrid& g, const QStringList& values, QString& seen) {
    QString r;
    for (const QString& v : values)
        r += v + u'\t';
    // A row whose values are all blank is never added.
    if (QString(r).remove(u'\t').trimmed().isEmpty()) return false;
    // Presence is a text match of CR LF plus the row's slots, so a shorter value list matches any
    // row whose leading slots agree. The five entity values are checked against the first five of
    // the six slots.
    if (seen.contains(QStringLiteral("\r\n") + r)) return false;
    // The leading TAB leaves column 0 empty. Once another row exists, an empty row 1 is removed.
    g.AddItem(u'\t' + r, g.Rows());
    if (СтрокаТаблицыПустая(&g, 1) && g.Rows() > 2) g.RemoveItem(1);
    // The new row joins seen, so a duplicate later in the same batch is skipped too.
    seen += QStringLiteral("\r\n") + r;
    return true;
}

QList<int> range(int first, int last) {
    QList<int> r;
    for (int c = first; c <= last; ++c)
        r << c;
    return r;
}

void renumber(FlexGrid& g) {
    int id = -1;
    ПронумероватьСтроки(g, id);
}

// "рф" stands for the Russian Federation only as a word of its own.
bool namesFederation(const QString& name) {
    // Example: "Администрация РФ" matches but "РФЦ" does not, because the split is on runs of
    // non-word characters.
    const QString n = name.toLower();
    if (n.contains(QStringLiteral("российская федерация")) || n.contains(QStringLiteral("россия")))
        return true;
    static const QRegularExpression words(QStringLiteral("[^\\w]+"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    return n.split(words, Qt::SkipEmptyParts).contains(QStringLiteral("рф"));
}

} // namespace

void ЗаполнитьДекларациюЗаказчик(Form1& form, int offset) {
    // Title values are read at their own rows with no offset, while the grids are taken from the
    // block at offset.
    auto title = [&](const char16_t* key) {
        const int row = НомерЗакладки(s(key));
        return row < 0 ? QString() : form.ЗначениеПоля(row);
    };
    FlexGrid* persons = gridOf(form, fieldId(QStringLiteral("ФизЛицо"), offset));
    FlexGrid* entities = gridOf(form, fieldId(QStringLiteral("ЮрЛицо"), offset));

    if (ВерсияДокумента == 2) {
        const QString kind = title(u"ЗакТип");
        if (kind == QStringLiteral("Физическое лицо")) {
            if (persons) {
                QString seen = seenText(*persons, range(1, 4));
                // ЗакНаим is split at single blanks into the first word as family name, the second
                // as first name and the rest as patronymic; "Иванов Иван Петрович" fills all
                // three.
                const QStringList words = title(u"ЗакНаим").trimmed().split(u' ');
                const QStringList values{words.value(0), words.value(1), words.mid(2).join(u' ').trimmed(),
                                         title(u"ЗакСНИЛС")};
                if (appendRow(*persons, values, seen)) renumber(*persons);
            }
        } else if (kind == QStringLiteral("Юридическое лицо") ||
                   kind == QStringLiteral("Иностранное юридическое лицо")) {
            if (entities) {
                // A row counts as present by its name, its numbers and its country.
                QString seen = seenText(*entities, {1, 2, 0, 0, 5, 4});
                // The SNILS field goes to column 2 for an entity, columns 3 and 4 stay blank, and
                // the country goes to column 5.
                const QStringList values{title(u"ЗакНаим"), title(u"ЗакСНИЛС"), QString(), QString(),
                                         title(u"ЗакСтрана")};
                if (appendRow(*entities, values, seen)) renumber(*entities);
            }
        } else if (kind == QStringLiteral("Орган государственной власти, орган местного самоуправления")) {
            // An authority fills either ДРФ with "РФ" or ДРФИмя with its name, clearing the other;
            // an empty name changes neither.
            const QString name = title(u"ЗакНаим");
            if (!name.isEmpty()) {
                const bool federation = namesFederation(name);
                write(form, QStringLiteral("ДРФ"), offset, federation ? QStringLiteral("РФ") : QString());
                write(form, QStringLiteral("ДРФИмя"), offset, federation ? QString() : name);
            }
        }
        // The representative's name parts are written for every kind but a natural person, an
        // empty kind included.
        if (kind != QStringLiteral("Физическое лицо")) {
            write(form, QStringLiteral("ДПФЛФам"), offset, title(u"ЗакФамилия").trimmed());
            write(form, QStringLiteral("ДПФЛИмя"), offset, title(u"ЗакИмя").trimmed());
            write(form, QStringLiteral("ДПФЛОтч"), offset, title(u"ЗакОтчество").trimmed());
        }
        return;
    }

    // Other versions take the customers from the XML fragment, and a fragment that was not read
    // adds nothing.
    const ЗаказчикиФрагмента customers = РазобратьЗаказчиков(title(u"ТЛЗаказчикXML"), ВерсияДокумента);
    if (!customers.прочитан) return;
    if (!customers.лица.isEmpty() && persons) {
        // Rows are compared over every grid column but 0. Each parsed row is appended unless
        // already present, and the grid is renumbered once after the batch.
        QString seen = seenText(*persons, range(1, persons->Cols() - 1));
        for (const QStringList& row : customers.лица)
            appendRow(*persons, row, seen);
        renumber(*persons);
    }
    if (!customers.организации.isEmpty() && entities) {
        const bool full = ВерсияДокумента >= 6 && ВерсияДокумента != 33;
        // The short layout compares columns 1 to 5 only, the five places it parses.
        QString seen = seenText(*entities, range(1, full ? entities->Cols() - 1 : 5));
        for (const QStringList& row : customers.организации)
            appendRow(*entities, row, seen);
        renumber(*entities);
    }
}

void ЗаполнитьДекларацию(Form1& form, const QStringList& поляДекларации, const QStringList& поляИсточника,
                         int offset, int copy) {
    // Nothing is copied for a copy of 0 or less, but the customers are still filled.
    if (copy > 0) {
        // The source block is that of the chosen copy, e.g. copy 2 reads fields 1000 + row.
        const int source = (copy - 1) * 1000;
        auto sourceGrid = [&](const QString& key) { return gridOf(form, fieldId(key, source)); };
        auto sourceValue = [&](const QString& key) {
            const int id = fieldId(key, source);
            return id < 0 ? QString() : form.ЗначениеПоля(id);
        };
        for (int i = 0; i < поляДекларации.size(); ++i) {
            const QString key = поляДекларации[i];
            const int target = fieldId(key, offset);
            if (target < 0) continue;
            const QString from = поляИсточника.value(i);
            // Outside version 2 the area is the cell in row 1, column 2 of the characteristics
            // table, when the table has one.
            if (key == QStringLiteral("ДПлощадь") && ВерсияДокумента != 2) {
                const FlexGrid* g = sourceGrid(QStringLiteral("ХхарактерТабл"));
                if (g && g->Rows() > 1 && g->Cols() > 2)
                    form.УстановитьЗначениеПоля(target, g->TextMatrix(1, 2));
            } else if (key == QStringLiteral("ДХарОснТабл")) {
                FlexGrid* t = gridOf(form, target);
                const FlexGrid* g = sourceGrid(from);
                if (!t) continue;
                form.ОчиститьТаблицу(t);
                for (int r = 1; g && r < g->Rows(); ++r) {
                    if (t->Rows() - 1 < r) t->setRows(t->Rows() + 1);
                    for (int c = 1; c <= 2; ++c)
                        t->setTextMatrix(r, c, c < g->Cols() ? g->TextMatrix(r, c) : QString());
                }
                renumber(*t);
            } else if (key == QStringLiteral("ДХарОсн")) {
                form.УстановитьЗначениеПоля(target, kDash);
                const QString kind = sourceValue(QStringLiteral("ХхарактерВидПарам"));
                for (const ВидХарактеристики& k : kВидыХарактеристик)
                    if (s(k.kind) == kind)
                        if (auto* box = qobject_cast<QComboBox*>(form.Элемент(target, 0).control);
                            box && k.position < box->count())
                            box->setCurrentIndex(k.position);
            } else if (key == QStringLiteral("ДНомКадКварт") && ВерсияДокумента != 2) {
                // The cadastral quarters in column 1 of the table are joined by ", ".
                form.УстановитьЗначениеПоля(target, joined(sourceGrid(QStringLiteral("ХКадКварталТабл"))));
            } else {
                form.УстановитьЗначениеПоля(target, sourceValue(from));
            }
        }

        QString address;
        // Versions 33 and from 6 take the address text from row 1, column 4 of the building
        // address table and parse it as XML. Version 2 parses ЧАдресXML as the apostrophe list,
        // and the other versions parse it as XML.
        if (ВерсияДокумента == 33 || ВерсияДокумента >= 6) {
            const FlexGrid* g = sourceGrid(QStringLiteral("ХАдресЗдТабл"));
            if (g && g->Rows() > 1 && g->Cols() > 4) address = g->TextMatrix(1, 4);
        } else {
            address = sourceValue(QStringLiteral("ЧАдресXML"));
        }
        // A setting is on only when its field holds exactly "1"; it is read at its row with no
        // offset.
        auto setting = [&](const char16_t* key) {
            const int row = НомерЗакладки(s(key));
            return row >= 0 && form.ЗначениеПоля(row) == QStringLiteral("1");
        };
        const QStringList values = РазобратьАдресДекларации(
            address, ВерсияДокумента == 2, setting(u"МПАдресБезПреф"), setting(u"МПАдресПреф"));
        const QStringList keys = КлючиАдресаДекларации();
        // Each of the ten values goes to the key at the same position.
        for (int k = 0; k < keys.size(); ++k)
            write(form, keys[k], offset, values[k]);

        // The land plot numbers are joined from column 1 of ХКадНомераЗУ.
        write(form, QStringLiteral("ДКадНомерЗУ"), offset,
              joined(sourceGrid(QStringLiteral("ХКадНомераЗУ"))));
    }
    // The customers are filled in every case.
    ЗаполнитьДекларациюЗаказчик(form, offset);
}
