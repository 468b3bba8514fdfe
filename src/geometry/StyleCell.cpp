#include "geometry/StyleCell.h"

#include "core/DocumentState.h"
#include "core/StyleLists.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"

#include <vector>

namespace {

// The last word looked up and what it gave: the parcels of a plan written one
// after another repeat the same style.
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

// The pictures of the line types (list 2) and point signs (list 1), each made
// once and shared by every cell that shows it.
const std::shared_ptr<const QPixmap>& общаяКартинка(bool line, int number) {
    static std::vector<std::shared_ptr<const QPixmap>> pictures[2];
    static const std::shared_ptr<const QPixmap> none;
    const ImageList& list = ImageToch(line ? 2 : 1);
    if (number < 1 || number > list.Count()) return none;
    std::vector<std::shared_ptr<const QPixmap>>& made = pictures[line ? 1 : 0];
    if (made.size() < size_t(list.Count())) made.resize(size_t(list.Count()));
    std::shared_ptr<const QPixmap>& p = made[size_t(number - 1)];
    if (!p) p = std::make_shared<const QPixmap>(list.ListImages(number));
    return p;
}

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
    ОформлениеСтолбцаСтиля(grid, column)(row);
}

ОформлениеСтолбцаСтиля::ОформлениеСтолбцаСтиля(FlexGrid& grid, int column) : grid_(grid), column_(column) {
    const QString caption = grid.TextMatrix(0, column);
    if (caption == QStringLiteral("Цвет точки") || caption == QStringLiteral("Цвет линии"))
        kind_ = Вид::Цвет;
    else if (caption == QStringLiteral("Тип линии"))
        kind_ = Вид::Линия;
    else if (caption == QStringLiteral("Тип точки"))
        kind_ = Вид::Знак;
}

void ОформлениеСтолбцаСтиля::operator()(int row) {
    if (row < 0 || row >= grid_.Rows() || column_ < 0 || column_ >= grid_.Cols()) return;
    ПодъемЗагрузкиТаблицы guard;
    if (kind_ == Вид::Прочий) {
        grid_.setCellSharedPictureAt(row, column_, nullptr, -1);
        return;
    }
    const QString text = grid_.TextMatrix(row, column_);
    if (!filled_ || text != word_) {
        word_ = text;
        filled_ = true;
        if (kind_ == Вид::Цвет) {
            // A background of 0 gives the cell the grid's own colour back, so black is written as 1.
            static Память<qint64> цвет;
            back_ = OleColor(цвет(text, ЦветПоИмени));
            if (back_ == 0) back_ = 1;
            fore_ = OleColor(КонтрастныйЦвет(int(back_)));
        } else {
            const bool line = kind_ == Вид::Линия;
            static Память<int> линия, знак;
            const int number =
                (line ? линия : знак)(text, [line](const QString& t) { return НомерКартинкиСтиля(t, line); });
            pictured_ = number > 0;
            picture_ = общаяКартинка(line, number);
        }
        // What a cell without a look of its own comes to: the same look for every such cell.
        shared_.reset();
        if (kind_ == Вид::Цвет || pictured_) {
            shared_ = new FlexCellLook;
            if (kind_ == Вид::Цвет) {
                shared_->back = back_;
                shared_->fore = fore_;
            } else {
                if (picture_ && !picture_->isNull()) shared_->picture = picture_;
                shared_->pictureAlignment = 7;
            }
        }
    }
    if (shared_ && grid_.shareCellLookAt(row, column_, shared_)) return;
    if (kind_ == Вид::Цвет) {
        grid_.setCellSharedPictureAt(row, column_, nullptr, -1);
        grid_.setCellColorsAt(row, column_, back_, fore_);
    } else {
        // Beside the word, at the right edge, whatever alignment the cell had before.
        grid_.setCellSharedPictureAt(row, column_, picture_, pictured_ ? 7 : -1);
    }
}
