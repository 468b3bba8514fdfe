#pragma once
// A main window reduced to what the coordinate-table tools ask of it: a few
// tabs and the grids of field ids, the status line and the caption calls.
#include "mainwindow/MainWindowGrids.h"
#include "platform/FlexGrid.h"

#include <QMap>
#include <QStringList>
#include <vector>

class FakeWindow : public MainWindowGrids {
  public:
    struct Tab {
        QString tag, caption;
    };
    std::vector<Tab> tabs;
    int selected = 0;
    QMap<int, FlexGrid*> grids;
    QStringList statuses;
    int captions = 0;
    bool moving = false;

    FlexGrid* таблицаПоля(int id) const override { return grids.value(id, nullptr); }
    int ЧислоВкладок() const override { return int(tabs.size()); }
    QString ТегВкладки(int i) const override {
        return i >= 1 && i <= int(tabs.size()) ? tabs[size_t(i - 1)].tag : QString();
    }
    QString ЗаголовокВкладки(int i) const override {
        return i >= 1 && i <= int(tabs.size()) ? tabs[size_t(i - 1)].caption : QString();
    }
    int ВыбраннаяВкладка() const override { return selected; }
    void Статус(const QString& text) override { statuses << text; }
    void ЗаголовокОкна() override { ++captions; }
    void УбратьКомбо() override {}
    void Cells(FlexGrid* grid, int row, int col) override {
        grid->setRow(row);
        grid->setCol(col);
    }
    bool ПереходЯчейки() const override { return moving; }
    void ОчиститьТаблицу(FlexGrid* grid) override { grid->setRows(2); }
};

// A grid with the given header captions (column 0 included) and rows of cells from column 1.
inline void fillGrid(FlexGrid& g, const QStringList& header, const std::vector<QStringList>& rows) {
    g.setCols(int(header.size()));
    g.setRows(int(rows.size()) + 1);
    for (int c = 0; c < int(header.size()); ++c)
        g.setTextMatrix(0, c, header[c]);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[size_t(r)].size()); ++c)
            g.setTextMatrix(r + 1, c + 1, rows[size_t(r)][c]);
}

inline std::vector<QStringList> gridRows(const FlexGrid& g, int lastCol = -1) {
    std::vector<QStringList> out;
    const int last = lastCol < 0 ? g.Cols() - 1 : lastCol;
    for (int r = 1; r < g.Rows(); ++r) {
        QStringList row;
        for (int c = 1; c <= last; ++c)
            row << g.TextMatrix(r, c);
        out.push_back(row);
    }
    return out;
}
