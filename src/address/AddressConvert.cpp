#include "address/AddressConvert.h"

#include "core/Text.h"
#include "core/XmlFragment.h"
#include "definitions/Definitions.h"

#include <pugixml.hpp>

const char* const ШаблонПолногоАдреса =
    "<Address><OKATO/><KLADR/><OKTMO/><PostalCode/><RussianFederation>Российская Федерация</RussianFederation>"
    "<Region/><District Name=\"\" Type=\"\"/><City Name=\"\" Type=\"\"/><UrbanDistrict Name=\"\" Type=\"\"/>"
    "<SovietVillage Name=\"\" Type=\"\"/><Locality Name=\"\" Type=\"\"/><Street Name=\"\" Type=\"\"/>"
    "<Level1 Type=\"д\" Value=\"\"/><Level2 Type=\"корп\" Value=\"\"/><Level3 Type=\"строен\" Value=\"\"/>"
    "<Apartment Type=\"кв\" Value=\"\"/><Other/><Note/></Address>";

namespace {

const char* const kParts[16] = {"KLADR",  "OKATO",  "PostalCode", "Region",   "District",      "City",
                                "Locality", "Street", "Level1",     "Level2",   "Apartment",     "Level3",
                                "UrbanDistrict", "SovietVillage", "Note", "Other"};

std::string utf8(const QString& s) { return s.toStdString(); }
QString qs(const char* s) { return QString::fromUtf8(s); }

pugi::xml_node firstNamed(const pugi::xml_node& root, const char* name) {
    if (!root) return {};
    if (std::string(root.name()) == name) return root;
    return root.find_node([name](const pugi::xml_node& n) {
        return n.type() == pugi::node_element && std::string(n.name()) == name;
    });
}


} // namespace

void СобратьАдресXML(QString& text, bool toXml) {
    QString bare = text;
    bare.remove(u'\'');
    if (ОбрезатьПробелы(text).isEmpty() || ОбрезатьПробелы(bare).isEmpty()) {
        text.clear();
        return;
    }
    if (toXml) {
        pugi::xml_document doc;
        doc.load_string(ШаблонПолногоАдреса);
        const QStringList parts = text.split(u'\'');
        for (int i = 0; i < 16; ++i) {
            pugi::xml_node e = firstNamed(doc.document_element(), kParts[i]);
            if (!e) continue;
            const QString part = i < parts.size() ? parts[i] : QString();
            if (part.isEmpty()) {
                e.parent().remove_child(e);
                continue;
            }
            if (!e.first_attribute()) {
                // A region name whose code is not settled is marked "98!".
                const QString value = i == 3 ? QStringLiteral("98!") + part : part;
                e.text().set(utf8(value).c_str());
                continue;
            }
            QString rest = part, type;
            const qsizetype space = part.lastIndexOf(u' ');
            if (space >= 0) {
                type = ОбрезатьПробелы(part.mid(space + 1));
                rest = ОбрезатьПробелы(part.left(space));
            }
            if (pugi::xml_attribute v = e.attribute("Value")) v.set_value(utf8(rest).c_str());
            else if (pugi::xml_attribute n = e.attribute("Name")) n.set_value(utf8(rest).c_str());
            if (pugi::xml_attribute t = e.attribute("Type")) t.set_value(utf8(type).c_str());
        }
        text = ТекстXML(doc.document_element());
        return;
    }
    QString source = text;
    if (source.contains(QStringLiteral("adrInp2")) && !source.contains(QStringLiteral("xmlns:adrInp2"))) {
        const qsizetype gt = source.indexOf(u'>');
        if (gt >= 0) source.insert(gt, QStringLiteral(" xmlns:adrInp2=\"adrInp2\""));
    }
    pugi::xml_document doc;
    const bool parsed = bool(doc.load_string(utf8(source).c_str()));
    QStringList parts;
    for (int i = 0; i < 16; ++i) {
        pugi::xml_node e = parsed ? firstNamed(doc.document_element(), kParts[i]) : pugi::xml_node();
        QString part;
        if (e && !e.first_attribute()) {
            part = qs(e.text().get());
            if (i == 3) {
                // The region as a name: codes are looked up, "98!" marks an unsettled name.
                if (part == QStringLiteral("99")) part.clear();
                else if (part.size() >= 3 && part[2] == u'!') part = part.mid(3);
                else part = НайтиВКлассификатореТекст(part, QStringLiteral("dRegionsRF"));
            }
        } else if (e) {
            if (pugi::xml_attribute v = e.attribute("Value")) part = qs(v.value());
            if (pugi::xml_attribute n = e.attribute("Name")) part = qs(n.value());
            if (pugi::xml_attribute t = e.attribute("Type")) part = ОбрезатьПробелы(part + u' ' + qs(t.value()));
        }
        parts << part;
    }
    text = parts.join(u'\'');
}
