/*
 * Builds the readable descriptions and XML fragments of source-data rows, and fills computed
 * columns of the coordinate-system and measuring-instrument tables. ОписанияИсходныхДанных walks
 * ИДГеоОснова, and in version 2 ИДДокументы, writing each row's description into a hidden column
 * past the table's own columns and, on XML passes, a <Document> fragment into ИДДРеквДокументаXML.
 * The builders take a row's cells with a blank first element, so column j is cells[j].
 */
#include "calc/SourceDataTexts.h"

#include "calc/PassContext.h"
#include "core/DocumentState.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "platform/FileSystem.h"
#include "platform/FlexGrid.h"

#include <string_view>

namespace {

// Columns 1 … 20 of the version-2 source documents: prefix, suffix and XML element.
struct ГрафаДокумента {
    std::u16string_view prefix, suffix, element;
};
// Indexed by column number, entry 0 unused; an empty element leaves that column out of the XML
// fragment.
constexpr ГрафаДокумента ГрафыДокумента[21] = {
    {},
    {u"", u"", u"CodeDocument"},
    {u"", u"", u"Name"},
    {u"серия ", u"", u"Series"},
    {u"№", u"", u"Number"},
    {u"от ", u" г.", u"Date"},
    {u"", u"", u"IssueOrgan"},
    {u"реестровый №", u"", u""},
    {u"зарегистрирован ", u" г.", u""},
    {u"действует с ", u" г.", u""},
    {u"по ", u" г.", u""},
    {u"зарегистрировал ", u"", u""},
    {u"", u"", u"AppliedFilePDF"},
    {u"", u"", u""},
    {u"", u"", u"Desc"},
    {u"подразделение ", u"", u""},
    {u"картографическое произведение ", u"", u""},
    {u"масштаб ", u"", u"Scale"},
    {u"форма ", u"", u"Form"},
    {u"создан ", u" г.", u"DateMap"},
    {u"обновлен ", u" г.", u"DateUpdate"},
};
constexpr int ГрафаФайла = 12, ГрафаАдреса = 13, ПерваяГрафаКарты = 17;

QString ячейка(const QStringList& cells, int j) {
    // Columns past the list read as empty, so rows shorter than the column range need no check.
    return j < cells.size() ? cells[j] : QString();
}

QString экранировать(QString t) {
    // The ampersand is replaced first; replaced later it would turn the entities just produced
    // into "&amp;lt;" and the like.
    t.replace(u'&', QStringLiteral("&amp;"));
    t.replace(u'<', QStringLiteral("&lt;"));
    t.replace(u'>', QStringLiteral("&gt;"));
    t.replace(u'"', QStringLiteral("&quot;"));
    return t;
}

QString элемент(const QString& name, const QString& text) {
    return u'<' + name + u'>' + экранировать(text) + QStringLiteral("</") + name + u'>';
}

// Appends the described columns first … last to the description and finishes it.
QString описание(const QStringList& cells, int first, int last, bool documents) {
    QString d;
    for (int j = first; j <= last; ++j) {
        const QString t = ячейка(cells, j);
        if (documents && j == ГрафаФайла) {
            // The file column may hold several paths split by '|'; each non-empty one adds its
            // bare file name, with no prefix and no ЕстьЗначение test.
            for (const QString& part : t.split(u'|'))
                if (!part.isEmpty()) d += ФайловаяСистема().GetFileName(part) + QStringLiteral(", ");
            continue;
        }
        if (!ЕстьЗначение(t)) continue;
        QString prefix = documents ? Текст(ГрафыДокумента[j].prefix) : QString();
        const QString suffix = documents ? Текст(ГрафыДокумента[j].suffix) : QString();
        QString text = t;
        if (documents && j == ГрафаАдреса) text.replace(u'|', QStringLiteral(", "));
        // The number prefix is dropped when the text already has one. Example: series "AB" and
        // number "12" in columns 3 and 4 give "серия AB, №12"; a row with nothing described gives
        // "-".
        if (prefix == QStringLiteral("№") && t.contains(u'№')) prefix.clear();
        d += prefix + text + suffix + QStringLiteral(", ");
    }
    if (d.isEmpty()) return QStringLiteral("-");
    d.chop(2);
    return d;
}

// The grid column after the table's own columns: the hidden description column.
int столбецОписания(const QString& table) {
    // Example: five columns of the table whose width is not "-1" put the description in column 6.
    int count = 0;
    for (int j = 0; j < ОписаниеГраф.ЧислоСтрок(); ++j)
        if (ОписаниеГраф.Таблица[j] == table && ОписаниеГраф.Ширина[j] != QStringLiteral("-1")) ++count;
    return count + 1;
}

} // namespace

QString ОписаниеДокумента(const QStringList& cells) {
    // Documents are described from column 3 on with prefixes and suffixes; a geo point from
    // columns 1 and 2, text only.
    return описание(cells, 3, 20, true);
}
QString ОписаниеГеоПункта(const QStringList& cells) {
    return описание(cells, 1, 2, false);
}

QString ФрагментДокумента(const QStringList& cells) {
    QString f;
    bool map = false;
    for (int j = 1; j <= 20; ++j) {
        const QString name = Текст(ГрафыДокумента[j].element);
        const QString t = ячейка(cells, j);
        if (name.isEmpty() || !ЕстьЗначение(t)) continue;
        // Column 1 is written as its "dAllDocuments" code and left out when the classifier has
        // none; dates go through ДатаВФорматXML and are dropped when it returns empty.
        if (j == 1) {
            const QString code = НайтиВКлассификаторе(t, QStringLiteral("dAllDocuments"), false);
            if (!code.isEmpty()) f += элемент(name, code);
        } else if (name == QStringLiteral("Date")) {
            const QString date = ДатаВФорматXML(t);
            if (!date.isEmpty()) f += элемент(name, date);
        } else if (j == ГрафаФайла) {
            // The file cell becomes an attribute as it stands, '|' included.
            f += QStringLiteral("<AppliedFilePDF Name=\"") + экранировать(t) + QStringLiteral("\"/>");
        } else if (j >= ПерваяГрафаКарты) {
            if (!map) f += QStringLiteral("<AdditionalMap><XMLTextNode>true</XMLTextNode>");
            map = true;
            f += элемент(name, t);
        } else {
            f += элемент(name, t);
        }
    }
    if (map) f += QStringLiteral("</AdditionalMap>");
    return f;
}

void СистемыКоординат(КонтекстРасчета& c) {
    // Nothing is written when the definition set has no such tab; otherwise column 1 of every row
    // is joined, empty cells included.
    if (НомерЗакладки(QStringLiteral("ИДСистемыКоординат")) < 0) return;
    QString text;
    if (const FlexGrid* g = c.таблица(QStringLiteral("ИДСистемыКоординат")))
        for (int r = 1; r < g->Rows(); ++r) {
            if (!text.isEmpty()) text += QStringLiteral(", ");
            text += g->TextMatrix(r, 1);
        }
    c.записать(QStringLiteral("ИДСистемаКоординат"), 1, text);
}

void СертификатыПриборов(КонтекстРасчета& c) {
    const QString table = QStringLiteral("ИДСредстваИзмерений");
    const int number = НомерГрафы(table, QStringLiteral("ИДССертификатНом"));
    const int date = НомерГрафы(table, QStringLiteral("ИДССертификатДата"));
    const int target = НомерГрафы(table, QStringLiteral("ИДССертификатПрибора"));
    // Where the approval is a column the user fills (the version-2 layout), it is left alone.
    if (number <= 0 || date <= 0 || target <= 0) return;
    FlexGrid* g = c.таблица(table);
    if (!g || target >= g->Cols()) return;
    ПодъемЗагрузкиТаблицы loading;
    // Each row is rewritten from number, a blank and date, trimmed, so a rerun gives the same
    // text.
    for (int r = 1; r < g->Rows(); ++r)
        g->setTextMatrix(r, target,
                         ОбрезатьПробелы(g->TextMatrix(r, number) + u' ' + g->TextMatrix(r, date)));
}

void ОписанияИсходныхДанных(КонтекстРасчета& c) {
    QStringList tables;
    if (c.V == 2) tables << QStringLiteral("ИДДокументы");
    tables << QStringLiteral("ИДГеоОснова");
    ПодъемЗагрузкиТаблицы loading;
    for (const QString& table : tables) {
        FlexGrid* g = c.таблица(table);
        if (!g) continue;
        const bool documents = table == QStringLiteral("ИДДокументы");
        // One hidden description column per grid, the same on every run.
        const int d = столбецОписания(table);
        // A grid too narrow for the description column is widened, the new column at width 0.
        if (g->Cols() <= d) {
            g->setCols(d + 1);
            g->setColWidth(d, 0);
        }
        const int xmlColumn = documents ? НомерГрафы(table, QStringLiteral("ИДДРеквДокументаXML")) : 0;
        const int last = documents ? 20 : 2;
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList cells{QString()};
            for (int j = 1; j <= last; ++j)
                cells << g->TextMatrix(r, j);
            g->setTextMatrix(r, d, documents ? ОписаниеДокумента(cells) : ОписаниеГеоПункта(cells));
            // The XML cell is written only when it lies before the description column. A non-empty
            // fragment is wrapped in <Document>; a row with no value gets an empty cell, while a
            // row whose values all fall outside the fragment keeps its former text.
            if (documents && c.дляXML && xmlColumn > 0 && xmlColumn < d) {
                bool any = false;
                for (int j = 1; j <= 20; ++j)
                    any = any || ЕстьЗначение(cells[j]);
                const QString fragment = ФрагментДокумента(cells);
                if (!fragment.isEmpty())
                    g->setTextMatrix(r, xmlColumn,
                                     QStringLiteral("<Document>") + fragment + QStringLiteral("</Document>"));
                else if (!any)
                    g->setTextMatrix(r, xmlColumn, QString());
            }
        }
    }
}
