#pragma once
// The look of a cell of a style column after its text changed: a colour
// column shows the colour, a line-type or point-sign column its picture.
#include "platform/FlexGridModel.h"

#include <QString>
#include <memory>

class FlexGrid;

// The picture number of a style word (case ignored, no trimming) among the
// line types (isLine) or the point signs; -1 for any other word.
int НомерКартинкиСтиля(const QString& word, bool isLine);

// Dresses cell (row, column) by the caption of its column in header row 0 and
// leaves it the current cell; cells of other columns keep their look.
void ОформитьЯчейкуСтиля(FlexGrid& grid, int row, int column);
// The same, the cursor left where it is (writers of many rows).
void ОформитьЯчейкуСтиляНаМесте(FlexGrid& grid, int row, int column);

// The same for the cells of one column that a writer of many rows fills: the
// caption is read once, and rows of the same word as the row before take
// the look found for it, one picture shared between them.
class ОформлениеСтолбцаСтиля {
  public:
    ОформлениеСтолбцаСтиля(FlexGrid& grid, int column);
    void operator()(int row);

  private:
    enum class Вид { Прочий, Цвет, Линия, Знак };
    FlexGrid& grid_;
    int column_;
    Вид kind_ = Вид::Прочий;
    bool filled_ = false;
    QString word_;
    quint32 back_ = 0, fore_ = 0;
    bool pictured_ = false; // the word is a line type or point sign of the list
    std::shared_ptr<const QPixmap> picture_;
    QExplicitlySharedDataPointer<FlexCellLook> shared_;
};
