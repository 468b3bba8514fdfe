#pragma once
// "Импорт координат...": the points of a file written, as numbered and ordered
// contours, into the point table that has the focus in the current section
// copy. The reader is chosen by the last four characters of the file name;
// every reader hands its points to one common tail, which the MapInfo import
// shares.
#include "geometry/DrawingRecords.h"
#include "geometry/GridWriter.h"
#include "import/coordinates/CoordinateReaders.h"

#include <QString>

class FlexGrid;
class MainWindowGrids;

// The columns of a table that may receive imported points, for the document's
// version; nullopt-like (X 0) for any other table.
struct ГрафыТаблицы {
    const char16_t* таблица;
    int имя, x, y, контур, примечание, радиус, знак, цветТочки, типЛинии, цветЛинии;
};
inline constexpr ГрафыТаблицы ГрафыИмпорта[2][8] = {
    {
        // version 2 and below
        {u"ЧастиА", 1, 2, 3, 0, 5, 0, 0, 0, 0, 0},
        {u"РУТочки", 2, 3, 4, 1, 11, 5, 5, 6, 7, 8},
        {u"ЧУТочки", 2, 3, 4, 1, 11, 5, 5, 6, 7, 8},
        {u"ИДГеоОснова", 1, 4, 5, 0, 0, 0, 0, 0, 0, 0},
        {u"МЗТочки", 2, 3, 4, 1, 6, 0, 0, 0, 0, 0},
        {u"МЗТочкиС", 2, 3, 4, 1, 7, 5, 5, 6, 7, 8},
        {u"ПлТочки", 2, 3, 4, 1, 11, 5, 5, 6, 7, 8},
        {u"ГПТочки", 2, 3, 4, 1, 11, 5, 5, 6, 7, 8},
    },
    {
        // later versions; the note of МЗТочкиС is fitted to the version
        {u"РУТочки", 2, 3, 4, 1, 11, 5, 5, 6, 7, 8},
        {u"ЧУТочки", 2, 3, 4, 1, 11, 5, 5, 6, 7, 8},
        {u"ИДГеоОснова", 1, 4, 5, 0, 0, 0, 0, 0, 0, 0},
        {u"МЗТочки", 2, 3, 4, 1, 6, 0, 0, 0, 0, 0},
        {u"МЗТочкиС", 2, 3, 4, 1, 7, 5, 0, 0, 0, 0},
        {u"ПлТочки", 2, 3, 4, 1, 11, 5, 5, 6, 7, 8},
        {u"ГПТочки", 2, 3, 4, 1, 11, 5, 5, 6, 7, 8},
        {u"МКоордИныхОН", 2, 3, 4, 1, 9, 0, 0, 0, 0, 0},
    },
};
// The row of the table in the version's list, the note of МЗТочкиС fitted;
// x == 0 when the table takes no points.
ГрафыТаблицы ГрафыДляТаблицы(const QString& tableKey, int version);

// The reader a file goes to.
enum class ЧитательФайла { MIF, DXF, Leica, ТА5, Текст, CSV, Объекты, Word, Excel, Нет };
// By the last four characters of the path, case ignored; the filter entry
// (from 1) only splits ".txt" (9: the 2ТА5 total station).
ЧитательФайла ВыбратьЧитателя(const QString& path, int filterEntry);
// The entries of the open dialog, Qt form, in their order.
QString ФильтрИмпортаКоординат();

// How the tail divides the points into contours.
enum class РазбивкаКонтуров { КакЗаписаны, Сортировать, Разбить, РазбитьЕслиНетНачал };
// Every point of contour k labelled "k+1/n" ("-" when there is one contour).
void НумероватьКонтурыMIF(СписокТочек& points, const НачалаКонтуров& starts);
// The points a reader gave become the drawing records of ТочкиЧертежа.
void ТочкиЧертежаИмпорта(ТочкиИзФайла&& read);
// The common tail over ТочкиЧертежа and КонтурыЧертежа: X and Y swapped, the
// contours formed, ordered and numbered as the insert options ask, written
// into the grid, the grid rounded and its rows renumbered.
void ЗаписатьТочкиИмпорта(MainWindowGrids& window, FlexGrid& grid, int fieldId, const СтолбцыТочек& columns,
                          РазбивкаКонтуров contours);

// The command.
void КомандаИмпортКоординат(MainWindowGrids& window);
