// Conversion of a document read from another schema version: the values the
// older version kept in other fields or shapes move into the fields of the
// version the window now holds.
#include "mainwindow/Form1.h"

#include "address/AddressConvert.h"
#include "core/Globals.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "core/XmlFragment.h"
#include "core/XmlPaths.h"
#include "definitions/Definitions.h"
#include "mainwindow/Copies.h"
#include "platform/FlexGrid.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <pugixml.hpp>

namespace {

std::string utf8(const QString& s) { return s.toStdString(); }
QString qs(const char* s) { return QString::fromUtf8(s); }

// Runs the text through СПереводамиСтрок before handing it to РазобратьXML and returns that
// parser's result; callers skip the row or block when it is false.
bool parse(pugi::xml_document& doc, const QString& text) { return РазобратьXML(doc, СПереводамиСтрок(text)); }

// Searches the descendants of from, depth first, for the first element with exactly this name and
// returns an empty node when from is empty or nothing matches.
pugi::xml_node firstElement(const pugi::xml_node& from, const char* name) {
    if (!from) return {};
    return from.find_node([name](const pugi::xml_node& n) {
        return n.type() == pugi::node_element && std::string(n.name()) == name;
    });
}

// Words that say a flag element is not set.
bool noWord(const QString& s) {
    return s == QStringLiteral("0") || s == QStringLiteral("нет") || s == QStringLiteral("false") ||
           s == QStringLiteral("ложь") || s == QStringLiteral("no");
}

} // namespace

// stored is the version the document was read with and target is ВерсияДокумента; each block below
// runs only for its own pair of versions, and several can run in one call. The whole pass runs
// with ЗагрузкаТаблицы forced true, and every table is renumbered at the end.
void Form1::преобразоватьДокументИзВерсии(int stored) {
    const int target = ВерсияДокумента;
    // Fields of the copies of a section are spaced 1000 apart: for a key on row 15, copy 1 gives
    // 15 and copy 3 gives 2015. An unknown key gives -1.
    auto fieldId = [](const QString& key, int copy) {
        const int row = НомерЗакладки(key);
        return row < 0 ? -1 : (copy - 1) * 1000 + row;
    };
    auto value = [&](const QString& key, int copy = 1) { return ЗначениеПоля(fieldId(key, copy)); };
    // Unknown keys are skipped silently, so a field the current version lacks is simply not
    // written.
    auto setValue = [&](const QString& key, int copy, const QString& v) {
        const int id = fieldId(key, copy);
        if (id >= 0) УстановитьЗначениеПоля(id, v);
    };
    // Gives nullptr for an unknown key, and every caller tests for it before use.
    auto grid = [&](const QString& key, int copy) -> FlexGrid* {
        const int id = fieldId(key, copy);
        return id < 0 ? nullptr : FG.at(id);
    };
    // Lists the copies 1 to ЧислоКопийМакс that ЭкземплярДобавлен reports for the section. An
    // unknown section gives an empty list, so the loops over it do nothing.
    auto addedCopies = [](const QString& section) {
        QList<int> copies;
        const int s = НомерРаздела(section);
        if (s < 0) return copies;
        for (int c = 1; c <= ЧислоКопийМакс; ++c)
            if (ЭкземплярДобавлен(c, s)) copies << c;
        return copies;
    };
    auto column = [](const QString& table, const QString& key) { return НомерГрафы(table, key); };
    // Row 0 and column 0 are never written, and neither is a null grid or a column of -1 from an
    // unknown key. For a grid of 5 rows and 4 columns, row 5 or column 4 is ignored too.
    auto setCell = [](FlexGrid* g, int row, int col, const QString& text) {
        if (!g || col <= 0 || col >= g->Cols() || row <= 0 || row >= g->Rows()) return;
        g->setTextMatrix(row, col, text);
    };
    // The previous value is kept here and put back just before the tables are renumbered at the
    // end.
    const bool savedLoading = ЗагрузкаТаблицы;
    ЗагрузкаТаблицы = true;

    УбратьКомбо();

    // Applied files of document entries: the element changed its name between versions.
    {
        // This block runs for every conversion whatever the stored version. Going to 6 or 63
        // renames AppliedFilePDF to AppliedFile, and any other target renames the other way.
        const bool toNew = target == 6 || target == 63;
        const char* oldName = toNew ? "AppliedFilePDF" : "AppliedFile";
        const char* newName = toNew ? "AppliedFile" : "AppliedFilePDF";
        if (FlexGrid* g = grid(QStringLiteral("ИДДокументы"), 1)) {
            // The entry XML sits in the last column; last > 0 stops the loop when the grid has
            // only column 0.
            const int last = g->Cols() - 1;
            for (int row = 1; row < g->Rows() && last > 0; ++row) {
                QString cell = g->TextMatrix(row, last);
                // ОчиститьЗначение works on a copy, and the parse below reads the cell afresh, so
                // only the emptiness test uses the cleaned text.
                if (ОчиститьЗначение(cell, true).isEmpty()) continue;
                pugi::xml_document doc;
                if (!parse(doc, g->TextMatrix(row, last))) continue;
                // Every such element is renamed; its attributes and content stay.
                bool any = false;
                // Each pass searches from the document again, because a renamed element no longer
                // matches; the loop ends when no element with the old name is left.
                for (pugi::xml_node e = firstElement(doc, oldName); e; e = firstElement(doc, oldName)) {
                    e.set_name(newName);
                    any = true;
                }
                // The cell is rewritten only when something was renamed, so other entries keep
                // their text exactly.
                if (any) g->setTextMatrix(row, last, СМеткамиСтрок(ТекстXML(doc.document_element())));
            }
        }
    }

    // Addresses into the address table: only documents whose versions kept the
    // address in the single fields have anything to move, and an empty source
    // never overwrites what the table holds.
    if ((target == 6 || target == 63) && stored != 6 && stored != 33 && stored != 63) {
        for (int c : addedCopies(QStringLiteral("Характеристики"))) {
            FlexGrid* g = grid(QStringLiteral("ХАдресЗдТабл"), c);
            if (!g) continue;
            const QString t = QStringLiteral("ХАдресЗдТабл");
            const QString address = value(QStringLiteral("ХАдресЗд"), c);
            const QString date = value(QStringLiteral("ХАдресДата"), c);
            const QString xml = value(QStringLiteral("ЧАдресXML"), c);
            // A copy whose three sources are all empty is skipped, so row 1 of its table is left
            // as it is.
            if (address.isEmpty() && date.isEmpty() && xml.isEmpty()) continue;
            if (!address.isEmpty()) setCell(g, 1, column(t, QStringLiteral("ХАдресЗдТаблТекст")), address);
            // Once any source is present, the type column is always set. ЛогическоеЗначение of
            // ХКадАдресГал chooses which of the two texts goes in.
            setCell(g, 1, column(t, QStringLiteral("ЧАдресXMLТаблТип")),
                    ЛогическоеЗначение(value(QStringLiteral("ХКадАдресГал"), c))
                        ? QStringLiteral("Описание местоположения объекта недвижимости")
                        : QStringLiteral("Присвоенный в установленном порядке адрес объекта недвижимости"));
            if (!date.isEmpty()) setCell(g, 1, column(t, QStringLiteral("ЧАдресXMLТаблДата")), date);
            if (!xml.isEmpty()) setCell(g, 1, column(t, QStringLiteral("ХАдресЗдТаблXML")), xml);
        }
    }

    // Version 2017 to version 06: the coordinate zone and the customer's organisation elements.
    if ((stored == 2017 && target == 6) || (stored == 20173 && target == 63)) {
        for (int c : addedCopies(QStringLiteral("Местоположение"))) {
            QString zone = value(QStringLiteral("МЗЗона"), c);
            // The test uses the cleaned zone, but the value copied into МЗСистКоорд is the field
            // as read, without cleaning.
            if (!ОчиститьЗначение(zone, true).isEmpty())
                setValue(QStringLiteral("МЗСистКоорд"), c, value(QStringLiteral("МЗЗона"), c));
        }
        pugi::xml_document doc;
        // The customer XML is read from copy 1 only; when it doesn't parse, the field stays
        // unchanged.
        if (parse(doc, value(QStringLiteral("ТЛЗаказчикXML")))) {
            // Each Organization element anywhere in the XML is rewritten in place. Where RegDate
            // goes is decided while Mail still exists: it goes before Mail, else before Location,
            // else at the end. Mail is removed only afterwards, when Email is appended at the end.
            for (pugi::xpath_node xn : doc.select_nodes("//Organization")) {
                pugi::xml_node org = xn.node();
                if (pugi::xml_node d = org.child("DateReg")) {
                    pugi::xml_node before = org.child("Mail") ? org.child("Mail") : org.child("Location");
                    pugi::xml_node r = before ? org.insert_child_before("RegDate", before) : org.append_child("RegDate");
                    r.text().set(d.text().get());
                    УдалитьУзелXML(d);
                }
                // RegNumber takes the place of RN, just before it, and RN is then removed.
                if (pugi::xml_node rn = org.child("RN")) {
                    pugi::xml_node r = org.insert_child_before("RegNumber", rn);
                    r.text().set(rn.text().get());
                    УдалитьУзелXML(rn);
                }
                if (pugi::xml_node m = org.child("Mail")) {
                    pugi::xml_node e = org.append_child("Email");
                    e.text().set(m.text().get());
                    УдалитьУзелXML(m);
                }
            }
            // The document is serialized back even when it holds no Organization element.
            setValue(QStringLiteral("ТЛЗаказчикXML"), 1, СМеткамиСтрок(ТекстXML(doc.document_element())));
        }
    }

    // Example: stored 3 with target 63 is forward. Stored 2017 or 20173 is also ≥ 6, so with
    // target 3 or 33 it goes back too.
    const bool forward = (stored == 3 || stored == 33) && target >= 6 && target != 33;
    const bool back = stored >= 6 && stored != 33 && (target == 3 || target == 33);
    // Main characteristic of the declaration.
    if (forward) {
        // Codes not in the map pass through unchanged; for example, "3" becomes "05".
        static const QHash<QString, QString> map = {{"1", "01"}, {"2", "02"}, {"3", "05"},
                                                    {"4", "03"}, {"5", "04"}, {"6", "06"}};
        for (int c : addedCopies(QStringLiteral("Декларация"))) {
            FlexGrid* g = grid(QStringLiteral("ДХарОснТабл"), c);
            if (!g) continue;
            // The code is found from the ДХарОсн text in Характеристики, remapped, and then given
            // " - " plus its text from dType_Parameter03. For example, code "3" becomes "05 - "
            // followed by the text for 05. An empty code leaves the type cell empty.
            QString code = НайтиВКлассификаторе(value(QStringLiteral("ДХарОсн"), c), QStringLiteral("Характеристики"),
                                                false);
            code = map.value(code, code);
            if (!code.isEmpty())
                code += QStringLiteral(" - ") + НайтиВКлассификатореТекст(code, QStringLiteral("dType_Parameter03"));
            // Row 1 of ДХарОснТабл gets the type in one column and the ДПлощадь value in the
            // other.
            setCell(g, 1, column(QStringLiteral("ДХарОснТабл"), QStringLiteral("ДХарОснТаблТип")), code);
            setCell(g, 1, column(QStringLiteral("ДХарОснТабл"), QStringLiteral("ДХарОснТаблЗнач")),
                    value(QStringLiteral("ДПлощадь"), c));
        }
        // The building and structure plan names collapse into one name for the whole object and
        // one for its part.
        for (int c : addedCopies(QStringLiteral("План"))) {
            const QString kind = value(QStringLiteral("ВидПлана"), c);
            if (kind == QStringLiteral("План здания") || kind == QStringLiteral("План сооружения"))
                setValue(QStringLiteral("ВидПлана"), c, QStringLiteral("План объекта недвижимости"));
            else if (kind == QStringLiteral("План части здания") || kind == QStringLiteral("План части сооружения"))
                setValue(QStringLiteral("ВидПлана"), c, QStringLiteral("План части объекта недвижимости"));
        }
    }
    if (back) {
        // Both "02" and "07" go back to "2", so a value read back is not always the one that was
        // converted forward. Codes not in the map pass through unchanged.
        static const QHash<QString, QString> map = {{"01", "1"}, {"02", "2"}, {"03", "4"}, {"04", "5"},
                                                    {"05", "3"}, {"06", "6"}, {"07", "2"}};
        for (int c : addedCopies(QStringLiteral("Декларация"))) {
            // The lookup goes the other way from the forward block: from dType_Parameter03 to the
            // Характеристики text. An empty code leaves ДХарОсн untouched.
            QString code = НайтиВКлассификаторе(value(QStringLiteral("ДХарОсн"), c),
                                                QStringLiteral("dType_Parameter03"), false);
            code = map.value(code, code);
            if (!code.isEmpty())
                setValue(QStringLiteral("ДХарОсн"), c,
                         НайтиВКлассификатореТекст(code, QStringLiteral("Характеристики")));
        }
        // The object names always come back as the building names, never as the structure names.
        for (int c : addedCopies(QStringLiteral("План"))) {
            const QString kind = value(QStringLiteral("ВидПлана"), c);
            if (kind == QStringLiteral("План объекта недвижимости"))
                setValue(QStringLiteral("ВидПлана"), c, QStringLiteral("План здания"));
            else if (kind == QStringLiteral("План части объекта недвижимости"))
                setValue(QStringLiteral("ВидПлана"), c, QStringLiteral("План части здания"));
        }
    }

    // Into version 03 from version 02.
    if (stored == 2 && (target == 3 || target == 33)) {
        // The customer becomes a Clients value, built as XML so that every text is escaped.
        const QString t = value(QStringLiteral("ЗакТип")).toLower();
        pugi::xml_document doc;
        pugi::xml_node clients = doc.append_child("Clients");
        // The text is set through pugixml as UTF-8, and the serializer escapes it when the XML is
        // written out.
        auto child = [](pugi::xml_node parent, const char* name, const QString& text) {
            parent.append_child(name).text().set(utf8(text).c_str());
        };
        const QString name = value(QStringLiteral("ЗакНаим"));
        const QString snils = value(QStringLiteral("ЗакСНИЛС"));
        int orgCode = 0;
        if (t == QStringLiteral("юридическое лицо")) orgCode = 2;
        else if (t == QStringLiteral("орган государственной власти, орган местного самоуправления")) orgCode = 3;
        else if (t == QStringLiteral("иностранное юридическое лицо")) orgCode = 4;
        if (orgCode) {
            pugi::xml_node org = clients.append_child("Organization");
            // The ЗакСНИЛС value goes into INN, and Country is added only for code 4.
            child(org, "XMLText", QString::number(orgCode));
            child(org, "Name", name);
            child(org, "INN", snils);
            if (orgCode == 4) child(org, "Country", value(QStringLiteral("ЗакСтрана")));
        } else {
            // A person's full name is split into surname, first name and patronymic.
            const QStringList words = ОбрезатьПробелы(name).split(u' ', Qt::SkipEmptyParts);
            pugi::xml_node person = clients.append_child("Person");
            child(person, "FamilyName", words.value(0));
            child(person, "FirstName", words.value(1));
            child(person, "Patronymic", words.mid(2).join(u' '));
            // XMLTextNode is set to "Да", and the number goes into both SNILS and XMLText.
            pugi::xml_node group = person.append_child("GroupSnils");
            child(group, "XMLTextNode", QStringLiteral("Да"));
            child(group, "SNILS", snils);
            child(group, "XMLText", snils);
        }
        setValue(QStringLiteral("ТЛЗаказчикXML"), 1, СМеткамиСтрок(ТекстXML(clients)));
        setValue(QStringLiteral("ЗакКР"), 1, СПереводамиСтрок(value(QStringLiteral("ЗакКР"))));
        const QString kad = value(QStringLiteral("ТЛКадНомер"));
        // The cadastral number of copy 1 is taken from ХКадНомер only when ТЛКадНомер is empty or
        // "-".
        if (kad.isEmpty() || kad == QStringLiteral("-"))
            setValue(QStringLiteral("ТЛКадНомер"), 1, value(QStringLiteral("ХКадНомер")));
        // The engineer, from the fields of the engineer's kind.
        const bool person = value(QStringLiteral("КИТип")).toLower() == QStringLiteral("физическое лицо");
        // Each pair is written as target, source. Only the person list fills КИДокФЮ, so for an
        // organisation that field keeps its value.
        const QList<std::pair<const char*, const char*>> pairs =
            person ? QList<std::pair<const char*, const char*>>{{"КИФФам", "КИФамилия"},       {"КИФИмя", "КИИмя"},
                                                                {"КИФОтч", "КИОтчество"},      {"КИДокФЮ", "КИАттестат"},
                                                                {"КИТелефонКИ", "КИТелефонФиз"}, {"КИАдрес", "КИАдресФиз"},
                                                                {"КИЭлАдрес", "КИЭлПочтаФиз"}, {"КИОргКИ", "КИОргНаимФиз"},
                                                                {"КИОргКИАдрес", "КИАдресОргФиз"}}
                   : QList<std::pair<const char*, const char*>>{{"КИФФам", "КИОргФамилия"}, {"КИФИмя", "КИОргИмя"},
                                                                {"КИФОтч", "КИОргОтчество"}, {"КИТелефонКИ", "КИТелефон"},
                                                                {"КИАдрес", "КИАдрес"},      {"КИЭлАдрес", "КИЭлПочта"},
                                                                {"КИОргКИ", "КИОргНаим"}};
        // Each target is overwritten even when its source is empty.
        for (const auto& [to, from] : pairs) setValue(qs(to), 1, value(qs(from)));
        // Measuring instruments: the certificate moves into the register number column.
        if (FlexGrid* g = grid(QStringLiteral("ИДСредстваИзмерений"), 1)) {
            const int from = column(QStringLiteral("ИДСредстваИзмерений"), QStringLiteral("ИДССертификатПрибора"));
            const int to = column(QStringLiteral("ИДСредстваИзмерений"), QStringLiteral("ИДССертификатНом"));
            // Each row is read before its source cell is cleared. An unknown target column is
            // ignored by setCell, but the source cell is still cleared.
            for (int row = 1; row < g->Rows(); ++row) {
                setCell(g, row, to, g->TextMatrix(row, from));
                setCell(g, row, from, QString());
            }
        }
        // Cadastral quarters: one per row.
        for (int c : addedCopies(QStringLiteral("Характеристики"))) {
            FlexGrid* g = grid(QStringLiteral("ХКадКварталТабл"), c);
            if (!g) continue;
            // The list is split on commas, and pieces that are empty or "-" are dropped after
            // trimming.
            const QString list = value(QStringLiteral("ХКадКвартал"), c);
            if (list.isEmpty()) continue;
            for (const QString& part : list.split(u',')) {
                const QString trimmed = ОбрезатьПробелы(part);
                if (trimmed.isEmpty() || trimmed == QStringLiteral("-")) continue;
                // A new row is added only when СтрокаТаблицыПустая reports that the last row is
                // not empty, so a blank last row is filled first.
                if (!СтрокаТаблицыПустая(g, g->Rows() - 1)) g->setRows(g->Rows() + 1);
                setCell(g, g->Rows() - 1, 1, part);
            }
        }
        // Address and main characteristic.
        for (int c : addedCopies(QStringLiteral("Характеристики"))) {
            QString address = value(QStringLiteral("ЧАдресXML"), c);
            // The address is passed by reference and written back; true is passed here and false
            // in the branch back to version 02.
            СобратьАдресXML(address, true);
            setValue(QStringLiteral("ЧАдресXML"), c, address);
            if (FlexGrid* g = grid(QStringLiteral("ХхарактерТабл"), c)) {
                // Row 1 of ХхарактерТабл gets the parameter kind in column 1 and its value in
                // column 2.
                setCell(g, 1, 1, value(QStringLiteral("ХхарактерВидПарам"), c));
                setCell(g, 1, 2, value(QStringLiteral("Ххарактер"), c));
            }
        }
    } else if (stored != 2 && target == 2) {
        // Back into version 02.
        pugi::xml_document doc;
        if (parse(doc, value(QStringLiteral("ТЛЗаказчикXML")))) {
            const pugi::xml_node root = doc.document_element();
            // A Person element anywhere in the XML makes the customer a person; otherwise the
            // Organization paths are read.
            if (pugi::xml_node person = firstElement(doc, "Person")) {
                setValue(QStringLiteral("ЗакТип"), 1, QStringLiteral("Физическое лицо"));
                QString full;
                // Each step appends a space and the next value, then trims. An empty part
                // therefore leaves no extra space: A, empty and C give "A C".
                for (const char* path : {"Person/FamilyName", "Person/FirstName", "Clients/Person/Patronymic"})
                    full = ОбрезатьПробелы(full + u' ' + ЗначениеПоПути(root, qs(path), 0));
                setValue(QStringLiteral("ЗакНаим"), 1, full);
                // Since the flag is lower-cased and an empty flag counts as set, the SNILS is
                // copied unless a no word is present.
                if (!noWord(ЗначениеПоПути(root, QStringLiteral("Person/GroupSnils/XMLTextNode"), 0).toLower()))
                    setValue(QStringLiteral("ЗакСНИЛС"), 1,
                             ЗначениеПоПути(root, QStringLiteral("Person/GroupSnils/SNILS"), 0));
            } else {
                // A missing organisation code is taken as "2" before it is looked up in
                // psTipZakaz.
                QString code = ЗначениеПоПути(root, QStringLiteral("Organization/XMLText"), 0);
                if (code.isEmpty()) code = QStringLiteral("2");
                setValue(QStringLiteral("ЗакТип"), 1, НайтиВКлассификатореТекст(code, QStringLiteral("psTipZakaz")));
                setValue(QStringLiteral("ЗакНаим"), 1, ЗначениеПоПути(root, QStringLiteral("Organization/Name"), 0));
                // INN and OGRN are joined with ", ": "1" and "2" give "1, 2". An empty INN gives
                // the OGRN alone, and an empty OGRN leaves the INN as it is.
                QString inn = ЗначениеПоПути(root, QStringLiteral("Organization/INN"), 0);
                const QString ogrn = ЗначениеПоПути(root, QStringLiteral("Organization/OGRN"), 0);
                if (!ogrn.isEmpty())
                    inn = ОбрезатьПробелы((inn.isEmpty() ? QString() : inn + QStringLiteral(", ")) + ogrn);
                setValue(QStringLiteral("ЗакСНИЛС"), 1, inn);
                setValue(QStringLiteral("ЗакСтрана"), 1, ЗначениеПоПути(root, QStringLiteral("Organization/Country"), 0));
            }
        }
        // ХКадНомер is written only in copy 1, and only when that copy has been added.
        const int characteristics = НомерРаздела(QStringLiteral("Характеристики"));
        if (characteristics >= 0 && ЭкземплярДобавлен(1, characteristics))
            setValue(QStringLiteral("ХКадНомер"), 1, value(QStringLiteral("ТЛКадНомер")));
        for (int c : addedCopies(QStringLiteral("Характеристики"))) {
            QString address = value(QStringLiteral("ЧАдресXML"), c);
            СобратьАдресXML(address, false);
            setValue(QStringLiteral("ЧАдресXML"), c, address);
        }
        // Picture files go back into the file tables.
        const QList<std::pair<QString, QString>> pictures = {{"РУРасположениеПДФ", "ФЛРасположение"},
                                                             {"ЧУЧертежПДФ", "ФЛЧертеж"}};
        for (const auto& [from, to] : pictures) {
            const int row = НомерЗакладки(from);
            if (row < 0) continue;
            const int s = РазделСтроки(row);
            if (s < 0) continue;
            for (int c = 1; c <= ЧислоКопийМакс; ++c) {
                if (!ЭкземплярДобавлен(c, s)) continue;
                const QString file = value(from, c);
                // The file goes into row 1, column 1; a missing table gives a null grid, which
                // setCell ignores.
                if (!file.isEmpty()) setCell(grid(to, c), 1, 1, file);
            }
        }
        // Source documents: one XML entry per row back into the columns of version 02.
        if (FlexGrid* g = grid(QStringLiteral("ИДДокументы"), 1)) {
            const int last = g->Cols() - 1;
            struct Item {
                const char* path;
                int col;
            };
            // Each path is read under the Document element, and its text goes to the fixed column
            // given here. Columns beyond the grid's width are dropped by setCell.
            static const Item items[] = {{"CodeDocument", 1},        {"Name", 2},          {"Series", 3},
                                         {"Number", 4},              {"Date", 5},          {"IssueOrgan", 6},
                                         {"Desc", 14},               {"AppliedFilePDF/@Name", 12},
                                         {"AdditionalMap/Scale", 17}, {"AdditionalMap/Form", 18},
                                         {"AdditionalMap/DateMap", 19}, {"AdditionalMap/DateUpdate", 20}};
            for (int row = 1; row < g->Rows() && last > 0; ++row) {
                pugi::xml_document entry;
                if (!parse(entry, g->TextMatrix(row, last))) continue;
                pugi::xml_node document = firstElement(entry, "Document");
                if (!document) continue;
                const QString name = qs(document.name());
                // The map values are copied only when XMLTextNode is not a no word; a missing flag
                // counts as set.
                const bool map =
                    !noWord(ЗначениеПоПути(document, name + QStringLiteral("/AdditionalMap/XMLTextNode"), 0));
                for (const Item& item : items) {
                    const QString path = qs(item.path);
                    const QString text = ЗначениеПоПути(document, name + u'/' + path, 0);
                    // The order of tests matters. The AdditionalMap dates also contain "Date", so
                    // they are caught by the AdditionalMap branch and copied as stored instead of
                    // being reformatted.
                    if (path.contains(QStringLiteral("CodeDocument"))) {
                        // The code is replaced by its text from dAllDocuments.
                        setCell(g, row, item.col, НайтиВКлассификатореТекст(text, QStringLiteral("dAllDocuments")));
                    } else if (path.contains(QStringLiteral("AdditionalMap"))) {
                        if (map) setCell(g, row, item.col, text);
                    } else if (path.contains(QStringLiteral("Date"))) {
                        // The first ten characters in the form yyyy-MM-dd become dd.MM.yyyy, and
                        // text that doesn't parse is written unchanged.
                        const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
                        setCell(g, row, item.col, d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : text);
                    } else {
                        setCell(g, row, item.col, text);
                    }
                }
            }
        }
    }

    ЗагрузкаТаблицы = savedLoading;
    // Renumbering runs after the flag is restored and after every block, whichever blocks ran.
    ПронумероватьВсеТаблицы();
}

// ---- switching the document between versions ----

QString Form1::ИмяПланаВерсии(int version) {
    // Example: 33 and 63 get their "(лин)" names, anything below 3 gets " 1", 6 gets " 1_2017",
    // and 3 gets " 1_03".
    QString suffix;
    if (version == 33) suffix = QStringLiteral(" 1_03 (лин)");
    else if (version == 63) suffix = QStringLiteral(" 1_2017 (лин)");
    else if (version < 3) suffix = QStringLiteral(" 1");
    else if (version == 6) suffix = QStringLiteral(" 1_2017");
    else suffix = QStringLiteral(" 1_0") + QString::number(version);
    const QString name = ИмяПланаПоУмолчанию + suffix + u'.' + РасширениеДокумента();
    const QString folder = вПапкеПрограммы(ПапкаПланов);
    const QDir dir(folder);
    // The folder is searched without regard to case, so an existing file is found and returned
    // with its own spelling. Otherwise the constructed path is returned even though no such file
    // exists.
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return dir.filePath(name);
}

// Returns whether the plan of this version could be opened. A missing plan file is first built and
// written, and either path ends by opening the file with ИдетЗагрузка held true.
bool Form1::ОткрытьПланВерсии(int version) {
    const QString path = ИмяПланаВерсии(version);
    if (!QFileInfo::exists(path)) {
        // A missing blank plan is made from a new, empty document of that version.
        const bool loading = ИдетЗагрузка;
        ИдетЗагрузка = true;
        // ВерсияДокумента is switched before the form is cleared and rebuilt, so the blank is
        // built for the new version.
        ВерсияДокумента = version;
        ИзменитьВерсиюXML();
        ОчиститьФорму();
        СоздатьЭлементыРаздела(false, 0);
        const int row = НомерЗакладки(QStringLiteral("МПВерсияXML"));
        // The row is used directly as the field id, which by the scheme above is copy 1. For
        // version 6, the code looked up is "06".
        if (row >= 0)
            УстановитьЗначениеПоля(row, НайтиВКлассификатореТекст(QStringLiteral("0") + QString::number(version),
                                                                   QStringLiteral("dVersion")));
        // The plans folder is created if it doesn't exist, so that the write can succeed.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QString error;
        const bool written = writeDocumentFile(path, &error);
        // The flag is put back before the outcome is checked, so it is restored on failure too.
        ИдетЗагрузка = loading;
        if (!written) {
            dlg::message(QStringLiteral("Не удалось создать бланк плана \"") + path + QStringLiteral("\": ") + error,
                         dlg::Buttons::Ok, dlg::Icon::Exclamation);
            return false;
        }
    }
    const bool loading = ИдетЗагрузка;
    ИдетЗагрузка = true;
    // The previous ИдетЗагрузка value is restored whether or not the open succeeds.
    const bool opened = Открыть(path, false);
    ИдетЗагрузка = loading;
    return opened;
}

// The order is fixed: confirm, save, open the plan of the new version, then load the saved file
// onto it with true as the second argument. A failure after saving reopens the saved file.
void Form1::СменитьВерсиюДокумента(int code) {
    // A code of -1 only shows an error; a code equal to the current version does nothing.
    if (code == -1) {
        dlg::message(QStringLiteral("Не удалось изменить версию документа!"), dlg::Buttons::Ok, dlg::Icon::Exclamation);
        return;
    }
    if (code == ВерсияДокумента) return;
    if (dlg::message(QStringLiteral("При изменении версии документа изменяется состав полей. Программа сохранит "
                                    "текущий файл, после этого создаст новый файл и перенесет сведения из текущего "
                                    "файла в новый. При этом часть сведений может быть утеряна.\r\nИзменить версию?"),
                     dlg::Buttons::YesNo, dlg::Icon::Question, 2) != dlg::Answer::Yes)
        return;
    // The current document is saved first: it is what the new version is filled from.
    if (!saveDocument()) {
        Статус(QStringLiteral("Версия файла не изменена: документ не сохранен."));
        return;
    }
    // The path is taken after saving; restore and the second load both read that file.
    const QString saved = documentFilePath();
    const int oldVersion = ВерсияДокумента;
    // restore reopens the saved file with ИдетЗагрузка held true, then shows the reason and sets
    // the status.
    auto restore = [&](const QString& why) {
        // Whatever failed, the user gets the document back as it was saved.
        const bool loading = ИдетЗагрузка;
        ИдетЗагрузка = true;
        Открыть(saved, false);
        ИдетЗагрузка = loading;
        dlg::message(why + QStringLiteral(" Версия документа не изменена."), dlg::Buttons::Ok, dlg::Icon::Exclamation);
        Статус(QStringLiteral("Версия файла не изменена."));
        (void)oldVersion;
    };
    if (!ОткрытьПланВерсии(code)) {
        restore(QStringLiteral("Не удалось открыть бланк плана новой версии \"") + ИмяПланаВерсии(code) +
                QStringLiteral("\"."));
        return;
    }
    const bool loading = ИдетЗагрузка;
    ИдетЗагрузка = true;
    // Unlike the plain reopen in restore, the saved file is loaded here with true as the second
    // argument.
    const bool converted = Открыть(saved, true);
    ИдетЗагрузка = loading;
    if (!converted) {
        restore(QStringLiteral("Не удалось перенести сведения из файла \"") + saved + QStringLiteral("\"."));
        return;
    }
    // The notice appears only when the NoMSGVersionMPXML setting is empty and БезСообщенияВерсии
    // is false. Answering Cancel stores "1", which suppresses the notice in later calls.
    if (settings::get(QStringLiteral("Settings"), QStringLiteral("NoMSGVersionMPXML")).isEmpty() &&
        !БезСообщенияВерсии) {
        if (dlg::message(QStringLiteral("При изменении версии документа меняется состав полей. Перед выгрузкой "
                                        "отредактируйте файл в соответствии с измененной структурой, т.е. "
                                        "проверьте правильность и полноту заполнения сведений.\r\nБольше не "
                                        "показывать это сообщение - нажмите \"Отмена\"."),
                         dlg::Buttons::OkCancel, dlg::Icon::Information) == dlg::Answer::Cancel)
            settings::save(QStringLiteral("Settings"), QStringLiteral("NoMSGVersionMPXML"), QStringLiteral("1"));
    }
    Статус(QStringLiteral("Версия файла успешно изменена."));
    // The converted form is marked as changed, and the title and XML parameters are updated after
    // it.
    ДокументИзменен = true;
    ЗаголовокОкна();
    запомнитьПараметрыXML();
}
