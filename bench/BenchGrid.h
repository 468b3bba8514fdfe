#pragma once
// Grid helpers of the benchmarks: a grid's texts as bytes (to check that two
// sides wrote the same), and the least cost of writing given texts into a grid.
#include "platform/FlexGrid.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace bench {

// The row count and every cell below the header row, row by row.
inline QByteArray gridCells(const FlexGrid& g, int firstCol = 1) {
    QString t = QString::number(g.Rows()) + u'\n';
    for (int r = 1; r < g.Rows(); ++r) {
        for (int c = firstCol; c < g.Cols(); ++c)
            t += g.TextMatrix(r, c) + u'\t';
        t += u'\n';
    }
    return t.toUtf8();
}

// The texts of a grid's rows below the header, as a program wrote them.
inline std::vector<QStringList> gridTexts(const FlexGrid& g, int firstCol = 1) {
    std::vector<QStringList> rows;
    for (int r = 1; r < g.Rows(); ++r) {
        QStringList row;
        for (int c = firstCol; c < g.Cols(); ++c)
            row << g.TextMatrix(r, c);
        rows.push_back(row);
    }
    return rows;
}

// Writes them into an empty grid of the same columns: the rows at once, then
// every cell that is not empty.
inline void writeTexts(FlexGrid& g, const std::vector<QStringList>& rows, int firstCol = 1) {
    g.setRows(int(rows.size()) + 1);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < rows[size_t(r)].size(); ++c)
            if (!rows[size_t(r)][c].isEmpty()) g.setTextMatrix(r + 1, c + firstCol, rows[size_t(r)][c]);
}

} // namespace bench
