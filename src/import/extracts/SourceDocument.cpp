/*
 * Fills the tables ИДДокументы and ИДГеоОснова from an imported registry document.
 * ВидИсходногоДокумента maps the root element to a document code and name, and
 * РеквизитыИсходногоДокумента reads the certification number, date and issuer. ТекстРеквизитов and
 * ФрагментДокумента format these for the table. ИмпортСведенийОДокументе writes a row only when
 * its switch field is "1" and no equal row exists. Under a second switch, it then appends OMS
 * points not yet listed.
 */
#include "import/extracts/SourceDocument.h"

#include "core/DocumentState.h"
#include "core/GridHelpers.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "import/extracts/ExtractXml.h"
#include "mainwindow/MainWindowImport.h"
#include "platform/FlexGrid.h"

#include <QDate>
#include <string_view>

namespace {

struct СтрокаВида {
    std::string_view корень1, корень2;
    const char16_t* код;
    const char16_t* наименование;
};

// Each entry maps both spellings of a root name to a code and a name; the object passport roots
// are handled separately because their kind depends on the content.
const СтрокаВида ВидыПоКорню[] = {
    {"KVOKS", "KV_OKS", u"558214000000", u"Кадастровая выписка об объекте недвижимости"},
    {"KVZU", "Region_Cadastr_Vidimus_KV", u"558214010000", u"Кадастровая выписка о земельном участке"},
    {"KPT", "Region_Cadastr", u"558217000000", u"Кадастровый план территории"},
    {"KPZU", "Region_Cadastr_Vidimus_KP", u"558213010000", u"Кадастровый паспорт земельного участка"},
};

// Escapes element text only; quotes are left unchanged.
QString экранировать(QString text) {
    text.replace(u'&', QStringLiteral("&amp;"));
    text.replace(u'<', QStringLiteral("&lt;"));
    text.replace(u'>', QStringLiteral("&gt;"));
    return text;
}

// The registry's yyyy-MM-dd as dd.MM.yyyy; any other text as it is.
QString датаДокумента(const QString& text) {
    const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    // A text not in that form, or an impossible date, is returned unchanged.
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : text;
}

bool строкаПуста(const FlexGrid& grid, int row) {
    return СтрокаТаблицыПустая(&grid, row);
}

} // namespace

ВидДокумента ВидИсходногоДокумента(const pugi::xml_document& doc) {
    const pugi::xml_node root = doc.document_element();
    const std::string_view name = root.name();
    // Any Realty child holding Flat makes the whole document a room passport.
    if (name == "KP_OKS" || name == "KPOKS") {
        bool flat = false;
        for (pugi::xml_node realty : root.children())
            if (realty.type() == pugi::node_element && ЛокальноеИмя(realty) == "Realty" &&
                ДочернийЭлемент(realty, "Flat"))
                flat = true;
        if (flat) return {QStringLiteral("558213020000"), QStringLiteral("Кадастровый паспорт помещения")};
        return {
            QStringLiteral("558213030000"),
            QStringLiteral("Кадастровый паспорт здания, сооружения, объекта незавершенного строительства")};
    }
    for (const СтрокаВида& row : ВидыПоКорню)
        if (name == row.корень1 || name == row.корень2)
            return {QString::fromUtf16(row.код), QString::fromUtf16(row.наименование)};
    // An unknown root gives an empty code, which ИмпортСведенийОДокументе treats as nothing to
    // import.
    return {};
}

РеквизитыДокумента РеквизитыИсходногоДокумента(const pugi::xml_document& doc) {
    РеквизитыДокумента r;
    pugi::xml_node e = ПервыйЭлемент(doc, {"Certification_Doc"});
    if (!e) e = ПервыйЭлемент(doc, {"CertificationDoc"});
    if (!e) return r;
    // Найдены is set even when the element has none of the three children.
    r.Найдены = true;
    for (pugi::xml_node c : e.children()) {
        if (c.type() != pugi::node_element) continue;
        const std::string_view n = ЛокальноеИмя(c);
        if (n == "Number")
            r.Номер = ТекстУзла(c);
        else if (n == "Date")
            r.Дата = ТекстУзла(c);
        else if (n == "Organization")
            r.Орган = ТекстУзла(c);
    }
    // The date is trimmed first, so surrounding spaces do not defeat the yyyy-MM-dd parse.
    r.Дата = r.Дата.trimmed();
    if (!r.Дата.isEmpty()) r.Дата = датаДокумента(r.Дата);
    return r;
}

QString ТекстРеквизитов(const РеквизитыДокумента& d) {
    QString t;
    // Each present part adds its own prefix: number 12 and issuer X give " №12, X".
    if (!d.Номер.isEmpty()) t += QStringLiteral(" №") + d.Номер;
    if (!d.Дата.isEmpty()) t += QStringLiteral(" от ") + d.Дата;
    if (!d.Орган.isEmpty()) t += QStringLiteral(", ") + d.Орган;
    return t;
}

QString ФрагментДокумента(const ВидДокумента& kind, const РеквизитыДокумента& d) {
    QString x = QStringLiteral("<Document><CodeDocument>") + экранировать(kind.Код) +
                QStringLiteral("</CodeDocument><Name>") + экранировать(kind.Наименование) +
                QStringLiteral("</Name>");
    if (!d.Номер.isEmpty())
        x += QStringLiteral("<Number>") + экранировать(d.Номер) + QStringLiteral("</Number>");
    if (!d.Дата.isEmpty()) {
        const QString date = ДатаВФорматXML(d.Дата);
        // A date that ДатаВФорматXML cannot convert is left out of the fragment.
        if (!date.isEmpty()) x += QStringLiteral("<Date>") + date + QStringLiteral("</Date>");
    }
    if (!d.Орган.isEmpty())
        x += QStringLiteral("<IssueOrgan>") + экранировать(d.Орган) + QStringLiteral("</IssueOrgan>");
    return x + QStringLiteral("</Document>");
}

void ИмпортСведенийОДокументе(MainWindowImport& window, const pugi::xml_document& doc) {
    // Field ids here carry no copy offset, so the first copy's fields are read.
    if (window.ЗначениеПоля(НомерЗакладки(QStringLiteral("СведДокXML"))) != QLatin1String("1")) return;
    const ВидДокумента kind = ВидИсходногоДокумента(doc);
    if (kind.Код.isEmpty()) return;

    if (FlexGrid* grid = window.таблицаПоля(НомерЗакладки(QStringLiteral("ИДДокументы")))) {
        const РеквизитыДокумента d = РеквизитыИсходногоДокумента(doc);
        if (d.Найдены) {
            // Version 2 tables keep code, name, number, date and issuer in separate columns;
            // otherwise columns 1 to 3 hold the name, the joined text and the XML fragment.
            const bool v2 = ВерсияДокумента == 2;
            const QString details = ТекстРеквизитов(d);
            const QString fragment = ФрагментДокумента(kind, d);
            bool present = false;
            // Row 0 is the header; the scan stops at the first equal row.
            for (int r = 1; r < grid->Rows() && !present; ++r) {
                if (v2)
                    present = grid->TextMatrix(r, 1) == kind.Код &&
                              grid->TextMatrix(r, 2) == kind.Наименование &&
                              grid->TextMatrix(r, 4) == d.Номер && grid->TextMatrix(r, 5) == d.Дата &&
                              grid->TextMatrix(r, 6) == d.Орган;
                else
                    present = grid->TextMatrix(r, 1) == kind.Наименование &&
                              grid->TextMatrix(r, 2) == details &&
                              QString(grid->TextMatrix(r, 3)).remove(QStringLiteral("<ENTER>")) == fragment;
            }
            if (!present) {
                // The record is always written into row 1, so an occupied row 1 first gets a row
                // inserted through the window after the table takes focus.
                if (!ТаблицаПустая(grid, 0)) {
                    grid->setFocus();
                    window.Cells(grid, 1, std::max(1, grid->Col()));
                    if (!СтрокаТаблицыПустая(grid, 1)) window.ВставитьСтроку(true, grid);
                }
                // Columns past the table's width are skipped, so a narrower table still takes what
                // fits.
                const auto set = [&](int c, const QString& v) {
                    if (c < grid->Cols()) grid->setTextMatrix(1, c, v);
                };
                if (v2) {
                    set(1, kind.Код);
                    set(2, kind.Наименование);
                    set(4, d.Номер);
                    set(5, d.Дата);
                    set(6, d.Орган);
                } else {
                    set(1, kind.Наименование);
                    set(2, details);
                    set(3, fragment);
                }
            }
        }
    }

    if (window.ЗначениеПоля(НомерЗакладки(QStringLiteral("ОМСXML"))) != QLatin1String("1")) return;
    FlexGrid* points = window.таблицаПоля(НомерЗакладки(QStringLiteral("ИДГеоОснова")));
    if (!points) return;
    // Both spellings of the block path are tried.
    pugi::xml_node oms = ПервыйЭлемент(doc, {"Cadastral_Blocks", "Cadastral_Block", "OMSPoints"});
    if (!oms) oms = ПервыйЭлемент(doc, {"CadastralBlocks", "CadastralBlock", "OMSPoints"});
    if (!oms) return;
    for (pugi::xml_node point : oms.children()) {
        if (point.type() != pugi::node_element) continue;
        QString name, klass, x, y;
        for (pugi::xml_node c : point.children()) {
            if (c.type() != pugi::node_element) continue;
            const std::string_view n = ЛокальноеИмя(c);
            if (n == "PName")
                name = ТекстУзла(c);
            else if (n == "PKlass")
                klass = ТекстУзла(c);
            else if (n == "OrdX")
                x = ТекстУзла(c);
            else if (n == "OrdY")
                y = ТекстУзла(c);
        }
        // A point the table already holds (same name, X and Y) is not entered twice.
        bool present = false;
        // Empty rows never count as matches.
        for (int r = 1; r < points->Rows() && !present; ++r)
            present = !строкаПуста(*points, r) && points->TextMatrix(r, 1) == name &&
                      points->TextMatrix(r, 4) == x && points->TextMatrix(r, 5) == y;
        if (present) continue;
        // An empty last row is reused; a table with only its header, or with a filled last row,
        // grows by one row.
        int last = points->Rows() - 1;
        if (last < 1 || !строкаПуста(*points, last)) {
            points->setRows(points->Rows() + 1);
            last = points->Rows() - 1;
        }
        // Column 2 is left as it is.
        const auto set = [&](int c, const QString& v) {
            if (c < points->Cols()) points->setTextMatrix(last, c, v);
        };
        set(1, name);
        set(3, klass);
        set(4, x);
        set(5, y);
    }
}
