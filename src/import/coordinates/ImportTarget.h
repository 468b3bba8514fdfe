#pragma once
// The point table an import of coordinates writes into: the grid that has the
// focus (or was entered last, under an in-cell editor) on the selected tab's
// added section copy. The checks refuse in their order with the messages of
// every coordinate import and leave the grid untouched.
#include <QString>
#include <optional>

class FlexGrid;
class MainWindowGrids;

struct ЦельИмпорта {
    QString тег;       // the selected tab's tag, the section key
    int раздел = -1;   // section index
    int экземпляр = 1; // copy from 1
    int поле = -1;     // field id of the table
    QString таблица;   // its key (ОписаниеПолей.Закладка)
    FlexGrid* сетка = nullptr;
};

// The section copy, the focus and the field type checked; nullopt after the message.
std::optional<ЦельИмпорта> ТаблицаДляИмпорта(MainWindowGrids& window);
// "Импорт не выполнен." and the message of a table that takes no points.
void ТаблицаБезГрафКоординат(MainWindowGrids& window);
