// Stand-in of the contour sort that the coordinate tools bring: a click on the
// caption of the first column of a filled contour table says so in the status
// bar and changes nothing.
#include "mainwindow/Form1.h"

#include "core/GridHelpers.h"
#include "platform/FlexGrid.h"

void Form1::SortContours(FlexGrid* grid, const QString& tableKey) {
    if (ИдетПереходЯчейки || !grid) return;
    static const QStringList contourTables = {QStringLiteral("ЧастиА"),   QStringLiteral("РУТочки"),
                                              QStringLiteral("ЧУТочки"),  QStringLiteral("МЗТочки"),
                                              QStringLiteral("МЗТочкиС"), QStringLiteral("МКоордИныхОН")};
    if (!contourTables.contains(tableKey) || ТаблицаПустая(grid) || СтолбецПустой(grid, 1)) return;
    КомандаНеГотова(QStringLiteral("Сортировка контуров по обозначению"));
}
