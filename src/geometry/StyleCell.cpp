#include "geometry/StyleCell.h"

#include "core/DocumentState.h"
#include "core/StyleLists.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"

namespace {

// The last word looked up and what it gave: a table written row by row
// repeats the same style in every row.
template <typename T> struct Память {
    QString word;
    T value{};
    bool filled = false;
    template <typename F> T operator()(const QString& text, F&& find) {
        if (!filled || text != word) {
            value = find(text);
            word = text;
            filled = true;
        }
        return value;
    }
};

} // namespace

int НомерКартинкиСтиля(const QString& word, bool isLine) {
    const int n = isLine ? НомерКартинкиТипаЛинии(word) : НомерКартинкиЗнакаТочки(word);
    return n > 0 ? n : -1;
}

void ОформитьЯчейкуСтиля(FlexGrid& grid, int row, int column) {
    if (row < 0 || row >= grid.Rows() || column < 0 || column >= grid.Cols()) return;
    ПодъемЗагрузкиТаблицы guard;
    grid.setRow(row);
    grid.setCol(column);
    ОформитьЯчейкуСтиляНаМесте(grid, row, column);
}

void ОформитьЯчейкуСтиляНаМесте(FlexGrid& grid, int row, int column) {
    if (row < 0 || row >= grid.Rows() || column < 0 || column >= grid.Cols()) return;
    ПодъемЗагрузкиТаблицы guard;
    grid.setCellPictureAt(row, column, QPixmap());
    const QString caption = grid.TextMatrix(0, column);
    const QString text = grid.TextMatrix(row, column);
    if (caption == QStringLiteral("Цвет точки") || caption == QStringLiteral("Цвет линии")) {
        // A background of 0 gives the cell the grid's own colour back, so black is written as 1.
        static Память<qint64> цвет;
        OleColor back = OleColor(цвет(text, ЦветПоИмени));
        if (back == 0) back = 1;
        grid.setCellBackColorAt(row, column, back);
        grid.setCellForeColorAt(row, column, OleColor(КонтрастныйЦвет(int(back))));
    } else if (caption == QStringLiteral("Тип линии") || caption == QStringLiteral("Тип точки")) {
        const bool line = caption == QStringLiteral("Тип линии");
        static Память<int> линия, знак;
        const int n =
            (line ? линия : знак)(text, [line](const QString& t) { return НомерКартинкиСтиля(t, line); });
        if (n > 0) {
            grid.setCellPictureAt(row, column, ImageToch(line ? 2 : 1).ListImages(n));
            // Beside the word, at the right edge, whatever alignment the cell had before.
            grid.setCellPictureAlignmentAt(row, column, 7);
        }
    }
}
