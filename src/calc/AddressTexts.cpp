/*
 * Turns stored addresses into printed one-line texts for the computed-field pass. АдресТекст walks
 * the child elements of an XML Address. АдресаОбъекта applies it to each characteristics copy and
 * writes the address, other-address and date fields: for codes 6 and 63 it reads the rows of the
 * address table, for code 3 a single stored XML. АдресаВерсии2 and АдресаОбъектаВерсии2 do the
 * same for the apostrophe-separated list of version 2. The type-word settings come from the
 * МПАдресБезПреф and МПАдресПреф checkboxes.
 */
#include "calc/AddressTexts.h"

#include "address/AddressElements.h"
#include "calc/ComputedFields.h"
#include "calc/PassContext.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "core/XmlFragment.h"
#include "platform/FlexGrid.h"

#include <pugixml.hpp>

#include <cstring>

namespace {

const QString РФ = QStringLiteral("Российская Федерация");
const QString ОписаниеМестоположения = QStringLiteral("Описание местоположения объекта недвижимости");

QString текстУзла(const pugi::xml_node& node) {
    return ТекстЭлемента(node);
}

bool имяРавно(const pugi::xml_node& n, const char* name) {
    return std::strcmp(n.name(), name) == 0;
}

// Only Адрес is turned into text; for code 3, Другой makes the copy keep its dashes.
enum class ВидXML { Нет, Другой, Адрес };
// Loads a stored XML text: none (empty or not parsed), another element, or an `Address`.
ВидXML загрузитьАдрес(pugi::xml_document& doc, const QString& xml) {
    if (xml.isEmpty()) return ВидXML::Нет;
    const QByteArray bytes = xml.toUtf8();
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size())) || !doc.document_element())
        return ВидXML::Нет;
    const QString root = QString::fromUtf8(doc.document_element().name());
    // The root name is compared after its last colon, so a prefixed name such as ns:Address still
    // counts as an address.
    return root.section(u':', -1) == QStringLiteral("Address") ? ВидXML::Адрес : ВидXML::Другой;
}

// typeWords is read from МПАдресБезПреф and typeFirst from МПАдресПреф.
struct НастройкиАдреса {
    bool typeWords, typeFirst;
};
НастройкиАдреса настройки(const КонтекстРасчета& c) {
    return {c.отмечено(QStringLiteral("МПАдресБезПреф")), c.отмечено(QStringLiteral("МПАдресПреф"))};
}

} // namespace

QString АдресТекст(const pugi::xml_node& address, QString& other, bool locationFlag, bool typeWords,
                   bool typeFirst) {
    QString text;
    if (!address) return text;
    // Parts are joined with ", " in document order, and code elements are skipped.
    for (pugi::xml_node n : address.children()) {
        if (n.type() != pugi::node_element) continue;
        if (имяРавно(n, "OKATO") || имяРавно(n, "KLADR") || имяРавно(n, "OKTMO") ||
            имяРавно(n, "PostalCode") || (locationFlag && имяРавно(n, "Note")))
            continue;
        QString part;
        // Any attribute selects this branch. Value wins over Name, and the Type word goes before
        // or after when typeWords is set. Example: Street Name="Ленина" Type="ул", with typeWords
        // and without typeFirst, gives "Ленина ул".
        if (n.first_attribute()) {
            part = QString::fromUtf8(n.attribute("Name").value());
            if (pugi::xml_attribute value = n.attribute("Value")) part = QString::fromUtf8(value.value());
            if (pugi::xml_attribute type = n.attribute("Type"); typeWords && type) {
                const QString t = QString::fromUtf8(type.value());
                // With an empty name and the type after it, no blank is put before the type. The
                // trim removes the blank left when the type comes first and the name is empty.
                part = typeFirst ? t + u' ' + part
                                 : part + (part.isEmpty() ? QString() : QStringLiteral(" ")) + t;
                part = ОбрезатьПробелы(part);
            }
        } else if (имяРавно(n, "Other")) {
            // Other is kept aside for the caller and adds nothing to the line. A later Other
            // replaces an earlier one.
            other = текстУзла(n);
            continue;
        } else if (имяРавно(n, "RussianFederation")) {
            part = РФ;
        } else {
            part = текстУзла(n);
            if (имяРавно(n, "Region")) {
                // Only the text after the first "!" of a Region is printed. Its type is moved by
                // ПеренестиТипАдреса only when types come first or are not printed.
                const qsizetype bang = part.indexOf(u'!');
                if (bang >= 0) part = part.mid(bang + 1);
                const QString trimmed = ОбрезатьПробелы(part);
                if (!trimmed.isEmpty() && (typeFirst || !typeWords))
                    part = ОбрезатьПробелы(ПеренестиТипАдреса(trimmed, !typeWords));
            }
        }
        // Empty parts are skipped, so no doubled separators appear.
        if (part.isEmpty()) continue;
        if (!text.isEmpty()) text += QStringLiteral(", ");
        text += part;
    }
    return text;
}

// Gives "-" for both texts when the list is blank after removing blanks, apostrophes and hyphens,
// or has fewer than 15 parts. Parts 3 to 9 and 11 form the line, each normalised at its type
// level. Parts 14 to 16 form the free text, joined with "; ".
std::pair<QString, QString> АдресаВерсии2(const QString& list, bool withoutTypes, bool typeFirst) {
    const std::pair<QString, QString> none{QStringLiteral("-"), QStringLiteral("-")};
    QString bare = list;
    bare.remove(u' ').remove(u'\'').remove(u'-');
    QStringList parts = list.split(u'\'');
    if (bare.isEmpty() || parts.size() < 15) return none;
    // A list of 15 or 16 parts lacks the last free texts; they read as empty.
    while (parts.size() < 17)
        parts << QString();
    // Types are moved or dropped whenever they are not printed or come first; otherwise the
    // normalised element is used as it is.
    const bool moved = typeFirst || withoutTypes;
    // Part of the list and the type level it is normalised at (-1: the region, kept as stored).
    constexpr std::pair<int, int> elements[] = {{3, -1}, {4, 1}, {5, 2}, {6, 5},
                                                {7, 6},  {8, 7}, {9, 8}, {11, 9}};
    QString line;
    for (const auto& [index, level] : elements) {
        const QString part = ОбрезатьПробелы(parts[index]);
        // A "-" in part 4 is skipped like an empty part.
        if (part.isEmpty() || (index == 4 && part == QStringLiteral("-"))) continue;
        const QString e = level < 0 ? part : НормализоватьАдресныйЭлемент(part, level);
        const QString text = ОбрезатьПробелы(moved ? ПеренестиТипАдреса(e, withoutTypes) : e);
        if (!line.isEmpty()) line += QStringLiteral(", ");
        line += text;
    }
    line = ОбрезатьПробелы(line);
    QString free;
    for (int index : {14, 15, 16}) {
        const QString part = ОбрезатьПробелы(parts[index]);
        if (part.isEmpty()) continue;
        if (!free.isEmpty()) free += QStringLiteral("; ");
        free += part;
    }
    return {line.isEmpty() ? QStringLiteral("-") : line, free.isEmpty() ? QStringLiteral("-") : free};
}

void АдресаОбъекта(КонтекстРасчета& c) {
    if (c.V != 3 && c.V != 6 && c.V != 63) return;
    const НастройкиАдреса set = настройки(c);
    // In print mode (neither толькоКИ nor дляXML) only the first table row is read; otherwise all
    // rows are joined. Code 3 is handled only in print mode.
    const bool printing = !c.толькоКИ && !c.дляXML;
    for (int k : КонтекстРасчета::копии(QStringLiteral("Характеристики"))) {
        // Each copy starts with dashes and an empty computed date, so a copy without data prints
        // "-".
        c.записать(QStringLiteral("ХАдресЗдНеИное"), k, QStringLiteral("-"));
        c.записать(QStringLiteral("ХАдресЗдНеПрисв"), k, QStringLiteral("-"));
        c.записать(QStringLiteral("ХАдресИное"), k, QStringLiteral("-"));
        c.записать(QStringLiteral("ХАдресДатаРасчет"), k, QString());
        const FlexGrid* table = c.таблица(QStringLiteral("ХАдресЗдТабл"), k);
        // Codes 6 and 63 clear the raw fields first. The first row fills them again, so an empty
        // table leaves them empty.
        if ((c.V == 6 || c.V == 63) && table) {
            for (const char16_t* key : {u"ЧАдресXML", u"ХАдресЗд", u"ХАдресДата", u"ХКадАдресГал"})
                c.записать(QString::fromUtf16(key), k, QString());
            if (ТаблицаПустая(table)) continue;
            QString address, other, dates;
            bool location = false;
            for (int r = 1; r < table->Rows(); ++r) {
                const QString date = Очищенное(table->TextMatrix(r, 3));
                if (!date.isEmpty()) dates += (dates.isEmpty() ? QString() : QStringLiteral(", ")) + date;
                // location is overwritten on each row. The last row read decides whether the text
                // goes to ХАдресЗдНеПрисв or ХАдресЗдНеИное.
                location = table->TextMatrix(r, 2) == ОписаниеМестоположения;
                if (r == 1) {
                    c.записать(QStringLiteral("ЧАдресXML"), k, table->TextMatrix(r, 4));
                    c.записать(QStringLiteral("ХАдресЗд"), k, table->TextMatrix(r, 1));
                    c.записать(QStringLiteral("ХАдресДата"), k, table->TextMatrix(r, 3));
                    c.записать(QStringLiteral("ХКадАдресГал"), k,
                               location ? QStringLiteral("Да") : QStringLiteral("0"));
                }
                pugi::xml_document doc;
                if (загрузитьАдрес(doc, table->TextMatrix(r, 4)) == ВидXML::Адрес) {
                    QString rowOther;
                    const QString text =
                        АдресТекст(doc.document_element(), rowOther, location, set.typeWords, set.typeFirst);
                    if (!text.isEmpty())
                        address += (address.isEmpty() ? QString() : QStringLiteral(", ")) + text;
                    if (!rowOther.isEmpty())
                        other += (other.isEmpty() ? QString() : QStringLiteral(", ")) + rowOther;
                }
                if (printing) break;
            }
            c.записать(QStringLiteral("ХАдресДатаРасчет"), k, dates);
            if (address.isEmpty()) address = QStringLiteral("-");
            if (other.isEmpty()) other = QStringLiteral("-");
            // A location description gets the country name in front, unless it is "-" or already
            // starts with it.
            if (location) {
                if (address != QStringLiteral("-") && !address.startsWith(РФ))
                    address = РФ + QStringLiteral(", ") + address;
                c.записать(QStringLiteral("ХАдресЗдНеПрисв"), k, address);
            } else {
                c.записать(QStringLiteral("ХАдресЗдНеИное"), k, address);
            }
            c.записать(QStringLiteral("ХАдресИное"), k, other);
        } else if (c.V == 3 && printing) {
            const QString xml = c.сырое(QStringLiteral("ЧАдресXML"), k);
            pugi::xml_document doc;
            const ВидXML kind = загрузитьАдрес(doc, xml);
            if (kind == ВидXML::Другой) continue;
            const bool address = kind == ВидXML::Адрес;
            // Here the ХКадАдресГал checkbox chooses the location text, not the table's type
            // column. Only the non-location text copies the stored date.
            const bool location = c.отмечено(QStringLiteral("ХКадАдресГал"), k);
            QString other;
            QString text =
                address ? АдресТекст(doc.document_element(), other, location, set.typeWords, set.typeFirst)
                        : QString();
            if (text.isEmpty()) text = QStringLiteral("-");
            if (other.isEmpty()) other = QStringLiteral("-");
            if (location) {
                c.записать(QStringLiteral("ХАдресЗдНеПрисв"), k, text);
            } else {
                c.записать(QStringLiteral("ХАдресЗдНеИное"), k, text);
                c.записать(QStringLiteral("ХАдресДатаРасчет"), k, c.сырое(QStringLiteral("ХАдресДата"), k));
            }
            c.записать(QStringLiteral("ХАдресИное"), k, other);
        }
    }
}

// Reads copy 1 only. The shared flag АдресНеБезПреф is set from the МПАдресБезПреф checkbox and
// passed as withoutTypes, so types are dropped when that box is unchecked. РасчетВиртуальныхАдрес
// runs after both texts are written.
void АдресаОбъектаВерсии2(КонтекстРасчета& c) {
    АдресНеБезПреф = !c.отмечено(QStringLiteral("МПАдресБезПреф"));
    const auto [line, free] = АдресаВерсии2(c.сырое(QStringLiteral("ЧАдресXML")), АдресНеБезПреф,
                                            c.отмечено(QStringLiteral("МПАдресПреф")));
    c.записать(QStringLiteral("ХАдресЗдНеИное"), 1, line);
    c.записать(QStringLiteral("ХАдресИное"), 1, free);
    РасчетВиртуальныхАдрес(c.form);
}
