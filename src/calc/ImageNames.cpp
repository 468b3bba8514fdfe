/*
 * Puts the first named file of each copy of the location and drawing tables into its PDF field. An
 * empty table gives an empty name, and a table with no named row leaves the last row's cell as it
 * stands.
 */
#include "calc/ImageNames.h"

#include "calc/PassContext.h"
#include "core/GridHelpers.h"
#include "platform/FlexGrid.h"

void ФайлыИзображений(КонтекстРасчета& c) {
    const std::pair<QString, QString> pairs[] = {
        {QStringLiteral("ФЛРасположение"), QStringLiteral("РУРасположениеПДФ")},
        {QStringLiteral("ФЛЧертеж"), QStringLiteral("ЧУЧертежПДФ")}};
    for (const auto& [table, target] : pairs)
        for (int k : КонтекстРасчета::копииПоля(table)) {
            QString name;
            const FlexGrid* g = c.таблица(table, k);
            if (!ТаблицаПустая(g))
                for (int r = 1; r < g->Rows(); ++r) {
                    name = g->TextMatrix(r, 1);
                    if (ЕстьЗначение(name)) break;
                }
            c.записать(target, k, name);
        }
}
