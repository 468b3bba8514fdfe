#pragma once
// What the coordinate-table tools (numbering, contour sort, point catalogue,
// extra connection lines) need of the main window: its field grids, its tabs,
// the status line and caption, and its grid services. Form1 implements it;
// tests drive the tools through a small fake.
#include <QString>

class FlexGrid;

class MainWindowGrids {
  public:
    virtual ~MainWindowGrids() = default;
    // The grid of a field id (part 0 of the field); nullptr when the field has none.
    virtual FlexGrid* таблицаПоля(int id) const = 0;
    // Tabs of the section copies, numbered from 1: Tag is the section key,
    // Caption the section's label and copy number. 0: no tab selected.
    virtual int ЧислоВкладок() const = 0;
    virtual QString ТегВкладки(int index) const = 0;
    virtual QString ЗаголовокВкладки(int index) const = 0;
    virtual int ВыбраннаяВкладка() const = 0;
    // The value of a field as its control holds it (a check box "1" or "0").
    virtual QString ЗначениеПоля(int id) const = 0;
    // The first panel of the status bar.
    virtual void Статус(const QString& text) = 0;
    // Renews the caption (document name, modified mark, program title).
    virtual void ЗаголовокОкна() = 0;
    // Hides the floating in-cell editors.
    virtual void УбратьКомбо() = 0;
    // Moves a grid's current cell with the window's own cell-move flag raised.
    virtual void Cells(FlexGrid* grid, int row, int col) = 0;
    // True while Cells is moving a cell: the cell-entry work then does nothing.
    virtual bool ПереходЯчейки() const = 0;
    // Clears a grid to its header row and one empty row.
    virtual void ОчиститьТаблицу(FlexGrid* grid) = 0;

    // The section key of the selected tab; empty when none is selected.
    QString ТегВыбраннойВкладки() const { return ТегВкладки(ВыбраннаяВкладка()); }

    // ---- what the importers ask ----
    // The window's focused control: its name, whether it is an element of a
    // control array (has an index) and then its field id; read is false when
    // there is no control to read.
    struct АктивныйЭлемент {
        bool read = false;
        QString имя;
        bool элементМассива = false;
        int номер = -1;
    };
    virtual АктивныйЭлемент АктивныйЭлементОкна() const { return {}; }
    // The field id of the grid whose cell was entered last (АктивнаяТаблица); -1 before any.
    virtual int НомерТекущейТаблицы() const { return -1; }
    // Rounds the numeric cells of a grid by its column formats (округлениеТаблиц).
    virtual void ОкруглитьТаблицу(int id) { (void)id; }
};
