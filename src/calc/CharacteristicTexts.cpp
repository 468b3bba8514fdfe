/*
 * Derives the hidden texts of the characteristics section during the computed-field pass. Each
 * function walks the copies of a section or field listed by КонтекстРасчета. It reads grids
 * through c.таблица or raw values through c.сырое, and it stores its results with c.записать.
 * ТекстХарактеристики writes the kind and value fields that СтрокаХарактеристики later reads, and
 * СтрокаХарактеристики then rebuilds ХКадХарактеристика from them. In the pass the first runs
 * before the second.
 */
#include "calc/CharacteristicTexts.h"

#include "calc/PassContext.h"
#include "calc/ValueFormat.h"
#include "core/GridHelpers.h"
#include "core/Protocol.h"
#include "definitions/Definitions.h"
#include "platform/FlexGrid.h"

#include <string_view>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// One line of the earlier registration numbers: kind, number, date, organisation.
QString строкаНомераДо(const FlexGrid& g, int r) {
    QString line;
    if (!Очищенное(g.TextMatrix(r, 1)).isEmpty()) line = БезКода(g.TextMatrix(r, 1));
    // Column 1 goes in without its code, and columns 2 to 4 follow with a space before the number
    // and ", " before the date and the organisation. A separator is added only after text that is
    // already there. Example: kind "K", number "5", empty date and organisation "O" give
    // БезКода("K") + " 5, O". With the kind and number empty, date "D" and organisation "O" give
    // "D, O".
    const QString separators[] = {QStringLiteral(" "), QStringLiteral(", "), QStringLiteral(", ")};
    for (int col = 2; col <= 4; ++col) {
        if (Очищенное(g.TextMatrix(r, col)).isEmpty()) continue;
        if (!line.isEmpty()) line += separators[col - 2];
        line += g.TextMatrix(r, col);
    }
    return line;
}

} // namespace

void ТекстХарактеристики(КонтекстРасчета& c) {
    for (int k : КонтекстРасчета::копииПоля(QStringLiteral("ХКадХарактеристика"))) {
        QString text, kind, value;
        if (const FlexGrid* g = c.таблица(QStringLiteral("ХхарактерТабл"), k))
            for (int r = 1; r < g->Rows(); ++r) {
                if (СтрокаТаблицыПустая(g, r)) continue;
                const QString kindCell = g->TextMatrix(r, 1), valueCell = g->TextMatrix(r, 2);
                // Only kind cells of at least five characters join the text, and their first five
                // characters are dropped. Shorter cells can still supply the kind and value picked
                // below.
                if (kindCell.size() >= 5)
                    text += kindCell.mid(5) + u' ' + (ЕстьЗначение(valueCell) ? valueCell : QString()) +
                            QStringLiteral(", ");
                // The first row whose kind or value cell is non-empty supplies the single kind and
                // value. Later rows leave them unchanged.
                if (kind.isEmpty() && value.isEmpty()) {
                    kind = kindCell;
                    value = valueCell;
                }
            }
        // When no row contributed, the text is "-". Otherwise chop(2) removes the ", " left after
        // the last item.
        if (text.isEmpty())
            text = QStringLiteral("-");
        else
            text.chop(2);
        c.записать(QStringLiteral("ХКадХарактеристика"), k, text);
        c.записать(QStringLiteral("ХхарактерВидПарам"), k, kind);
        c.записать(QStringLiteral("Ххарактер"), k, value);
    }
}

void КадастровыйНомерХарактеристик(КонтекстРасчета& c) {
    const QString number = c.сырое(QStringLiteral("ТЛКадНомер"));
    for (int k : КонтекстРасчета::копии(QStringLiteral("Характеристики")))
        c.записать(QStringLiteral("ХКадНомер"), k, number);
}

void КварталыХарактеристик(КонтекстРасчета& c) {
    for (int k : КонтекстРасчета::копии(QStringLiteral("Характеристики"))) {
        QString text;
        if (const FlexGrid* g = c.таблица(QStringLiteral("ХКадКварталТабл"), k))
            for (int r = 1; r < g->Rows(); ++r)
                if (!СтрокаТаблицыПустая(g, r)) Присоединить(text, g->TextMatrix(r, 1), QStringLiteral(", "));
        c.записать(QStringLiteral("ХКадКвартал"), k, text);
    }
}

void СводкиТаблицХарактеристик(КонтекстРасчета& c) {
    struct Пара {
        std::u16string_view table, target;
    };
    constexpr Пара пары[] = {{u"ХКадНомераДо", u"ХКадНомерДоП"},
                             {u"ХКадНомераЗУ", u"ХКадНомерЗУП"},
                             {u"ХМатериалыСтен", u"ХМатериалСтенП"}};
    for (const Пара& p : пары) {
        const QString table = Текст(p.table);
        const QString target = Текст(p.target);
        const bool earlier = table == QStringLiteral("ХКадНомераДо");
        // For code 3 the wall-materials target is left untouched in every copy.
        if (table == QStringLiteral("ХМатериалыСтен") && c.V == 3) continue;
        for (int k : КонтекстРасчета::копииПоля(target)) {
            QString text;
            if (const FlexGrid* g = c.таблица(table, k))
                for (int r = 1; r < g->Rows(); ++r) {
                    if (earlier) {
                        Присоединить(text, строкаНомераДо(*g, r), CRLF);
                    } else if (ЕстьЗначение(g->TextMatrix(r, 1))) {
                        text += g->TextMatrix(r, 1) + QStringLiteral(", ");
                    }
                }
            // Only the comma-joined digests get the "-" placeholder. The earlier-numbers text,
            // joined by line breaks, stays empty when no row yields a line.
            if (!earlier) {
                if (text.isEmpty())
                    text = QStringLiteral("-");
                else
                    text.chop(2);
            }
            c.записать(target, k, text);
        }
    }
}

void СтрокаХарактеристики(КонтекстРасчета& c) {
    const int valueRow = НомерЗакладки(QStringLiteral("Ххарактер"));
    for (int k : КонтекстРасчета::копии(QStringLiteral("Характеристики"))) {
        QString line = БезКода(c.сырое(QStringLiteral("ХхарактерВидПарам"), k));
        // This is the tab key of the copy: copy 1 is plain "Характеристики" and copy 3 is
        // "Характеристики (3)". The value is formatted only when that tab is the current section.
        const QString own = k == 1 ? QStringLiteral("Характеристики")
                                   : QStringLiteral("Характеристики (") + QString::number(k) + u')';
        QString value = c.сырое(QStringLiteral("Ххарактер"), k);
        if (КлючТекущегоРаздела == own) value = ЗначениеПоФормату(c.form, valueRow, value, false);
        if (ЕстьЗначение(value)) line += u' ' + value;
        c.записать(QStringLiteral("ХКадХарактеристика"), k, line.isEmpty() ? QStringLiteral("-") : line);
    }
}
