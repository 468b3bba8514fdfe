/*
 * Carries rows between the documents-used table and the appendices table. СтолбцыПереноса maps the
 * cells and ДокументРеестра filters out registry documents. ФрагментДокумента and ФайлФрагмента
 * move an attached file between an appendix's file cell and the Document XML fragment kept in
 * column 3 of the documents used. ПеренестиДокументы is the calculate command that ties these
 * together. It appends one target row per source row, renumbers the tables, and marks the document
 * modified only if the target's cells changed.
 */
#include "calc/DocumentLists.h"

#include "calc/Branches.h"
#include "calc/CalcCommon.h"
#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "geometry/TableTools.h"
#include "mainwindow/Form1.h"
#include "platform/FlexGrid.h"

#include <pugixml.hpp>

QList<ПереносСтолбца> СтолбцыПереноса(bool version2Layout, bool intoAppendices) {
    QList<ПереносСтолбца> pairs;
    if (!version2Layout) {
        pairs << ПереносСтолбца{1, 1};
    } else {
        // Documents used: code, name, then series … subdivision in 3 … 15;
        // appendices: name, pages, code, then series … subdivision in 4 … 16.
        pairs << ПереносСтолбца{2, 1} << ПереносСтолбца{1, 3};
        // Example: version 2 into the appendices gives 2→1, 1→3, then 3→4 up to 15→16. Into the
        // documents used the same pairs are reversed below, giving 1→2, 3→1, 4→3 and so on.
        for (int c = 3; c <= 15; ++c)
            pairs << ПереносСтолбца{c, c + 1};
    }
    if (!intoAppendices)
        for (ПереносСтолбца& p : pairs)
            std::swap(p.из, p.в);
    return pairs;
}

bool ДокументРеестра(const QString& name) {
    const QString lower = name.toLower();
    return lower.contains(QStringLiteral("кадастровая выписка")) ||
           lower.contains(QStringLiteral("кадастровый паспорт")) ||
           lower.contains(QStringLiteral("кадастровый план"));
}

namespace {

QString элементФайла(int code) {
    return code == 3 || code == 33 ? QStringLiteral("AppliedFilePDF") : QStringLiteral("AppliedFile");
}

// Names and files are typed by people: "&", "<" and quotes must not break the fragment.
QString экранировать(const QString& text) {
    QString out = text;
    // The ampersand is replaced first so that the entities added for "<" and quotes are not
    // escaped a second time.
    out.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;"));
    out.replace(u'"', QStringLiteral("&quot;"));
    return out;
}

} // namespace

// Example: name "A&B", file "f.pdf" and code 3 give <Document><Name>A&amp;B</Name><AppliedFilePDF
// Name="f.pdf"/></Document>. With an empty file only the Name element is written.
QString ФрагментДокумента(const QString& name, const QString& file, int code) {
    QString xml = QStringLiteral("<Document><Name>") + экранировать(name);
    if (file.isEmpty()) return xml + QStringLiteral("</Name></Document>");
    return xml + QStringLiteral("</Name><") + элементФайла(code) + QStringLiteral(" Name=\"") +
           экранировать(file) + QStringLiteral("\"/></Document>");
}

QString ФайлФрагмента(const QString& fragment, int code) {
    const QString element = элементФайла(code);
    pugi::xml_document doc;
    const QByteArray utf8 = fragment.toUtf8();
    if (doc.load_buffer(utf8.constData(), size_t(utf8.size()), pugi::parse_default, pugi::encoding_utf8)) {
        const std::string name = element.toStdString();
        // The first element in document order with the expected name decides the result. A
        // fragment that parses but has no such element gives an empty string.
        for (pugi::xpath_node n : doc.select_nodes("//*"))
            if (name == n.node().name()) return QString::fromUtf8(n.node().attribute("Name").value());
        return QString();
    }
    // Fragments written before names were escaped may not parse; their file
    // still stands after the marker.
    const QString marker = u'<' + element + QStringLiteral(" Name=\"");
    const qsizetype at = fragment.indexOf(marker);
    if (at < 0) return QString();
    const QString rest = fragment.mid(at + marker.size());
    // The name runs to the next quote, or to the end of the text when no quote follows. Entities
    // are left as they stand here.
    return rest.left(rest.indexOf(u'"') < 0 ? rest.size() : rest.indexOf(u'"'));
}

bool ПеренестиДокументы(ПолеКоманды& f) {
    FlexGrid* target = ТаблицаПоля(f.form, f.id);
    const bool intoAppendices = f.key == QStringLiteral("СДПриложения");
    const FlexGrid* source =
        ТаблицаПоля(f.form, ПолеКоманды::первой(intoAppendices ? QStringLiteral("ИДДокументы")
                                                               : QStringLiteral("СДПриложения")));
    // When either grid is missing nothing is copied and true is returned. False means the user
    // kept the non-empty table.
    if (!target || !source) return true;
    if (!СпроситьПроТаблицу(f.form, f.id, QStringLiteral("Выбранная таблица не пуста."))) return false;
    const QStringList before = ЯчейкиТаблицы(target);
    // The linear-object variants keep the tables of version 2.
    const bool version2 = ТаблицыВерсии2();
    const QList<ПереносСтолбца> columns = СтолбцыПереноса(version2, intoAppendices);
    const int code = ВерсияДокумента;
    const int rows = source->Rows();
    for (int r = 1; r < rows; ++r) {
        // Registry extracts, passports and plans are dropped only when filling the appendices of
        // the newer layouts.
        if (intoAppendices && !version2 && ДокументРеестра(source->TextMatrix(r, 1))) continue;
        const int row = СтрокаДляДобавления(*target);
        for (const ПереносСтолбца& p : columns)
            target->setTextMatrix(row, p.в, source->TextMatrix(r, p.из));
        if (version2) continue;
        if (intoAppendices) {
            const QString file = ФайлФрагмента(source->TextMatrix(r, 3), code);
            if (!file.isEmpty()) target->setTextMatrix(row, 3, file);
        } else {
            const QString file = source->TextMatrix(r, 3);
            const bool hasFile = !file.isEmpty() && file != QStringLiteral("-");
            // The fragment takes the name just copied into column 1 of the target. An empty file
            // or "-" gives a fragment without a file element.
            target->setTextMatrix(
                row, 3, ФрагментДокумента(target->TextMatrix(row, 1), hasFile ? file : QString(), code));
        }
    }
    ПронумероватьВсеТаблицы();
    f.form.УбратьКомбо();
    if (ЯчейкиТаблицы(target) != before) ОтметитьИзменение(f.form);
    return true;
}
