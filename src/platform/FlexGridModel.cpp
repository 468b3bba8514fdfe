/*
 * Keeps a grid's cells, the fixed row 0 and column 0 included, as row pointers into shared cell
 * blocks, and shows them to views as a table model whose row and column 0 are the grid's first
 * data row and column. addRows and dropRows change cells_ and reuse emptied rows kept in spare_.
 * releaseSpareLater and relay pack every row into one block once the spares outnumber the rows.
 * Public changes wrap those helpers in the matching begin/end model notifications. cellChanged
 * gathers changed cells and header sections into pending ranges, which announceHeaders emits once
 * per event loop pass.
 */
#include "platform/FlexGridModel.h"

#include <QBrush>
#include <algorithm>

// Turns a stored colour into a QColor; it is called only for non-zero colours, since 0 means the
// grid's own colour.
QColor colorFromOle(OleColor value); // FlexGrid.h

namespace {

// Clears `cols` consecutive cells starting at `row`, which is how each row pointer in cells_ or
// spare_ is laid out.
void emptyRow(FlexCell* row, int cols) {
    for (FlexCell *c = row, *end = row + cols; c != end; ++c)
        c->clear();
}

} // namespace

const std::shared_ptr<const QPixmap>& FlexCell::picture() const {
    // A cell without a look returns a reference to this empty pointer, so the reference stays
    // valid after the call.
    static const std::shared_ptr<const QPixmap> none;
    return look_ ? look_->picture : none;
}

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {
    // Starts with the single fixed row; as a lone added row it makes a block of 16 rows and keeps
    // 15 of them as spares.
    addRows(cells_.end(), 1);
}

void FlexGridModel::addRows(std::vector<FlexCell*>::iterator at, size_t count) {
    const size_t reused = std::min(count, spare_.size());
    // Spare rows come from the back of spare_. insert returns the first inserted position, and
    // stepping past the reused rows gives the place where new rows go.
    const auto place = cells_.insert(at, spare_.end() - qsizetype(reused), spare_.end()) + qsizetype(reused);
    spare_.resize(spare_.size() - reused);
    const size_t more = count - reused;
    if (more == 0) return;
    // A row added alone (rows appended one by one) makes room for a few more,
    // so that a table filled a row at a time still takes few blocks.
    const size_t made = count == 1 ? std::max<size_t>(16, cells_.size() / 8) : more;
    // Example: appending one row to a 200-row table makes max(16, 25) = 25 rows, uses 1 and keeps
    // 24 as spares.
    blocks_.push_back(std::make_unique<FlexCell[]>(made * size_t(cols_)));
    FlexCell* block = blocks_.back().get();
    const auto row = [&](size_t r) { return block + r * size_t(cols_); };
    const auto added = cells_.insert(place, more, nullptr);
    for (size_t r = 0; r < more; ++r)
        added[qsizetype(r)] = row(r);
    // Spares are pushed last row first, so rows taken later from the back of spare_ follow on in
    // address order.
    for (size_t r = made; r-- > more;)
        spare_.push_back(row(r));
}

void FlexGridModel::dropRows(std::vector<FlexCell*>::iterator first, std::vector<FlexCell*>::iterator last) {
    // Emptying a row releases what its cells hold, which is all a row taken
    // away costs: its block stays for rows added later.
    for (auto it = first; it != last; ++it) {
        // Emptied before it joins spare_, so a reused row always starts blank.
        emptyRow(*it, cols_);
        spare_.push_back(*it);
    }
    cells_.erase(first, last);
    // Example: removing 900 of 1000 rows leaves 100 rows and 900 spares, which is above 2 * 100 +
    // 64 = 264, so a compaction is queued.
    if (spare_.size() > 2 * cells_.size() + 64) releaseSpareLater();
}

void FlexGridModel::releaseSpareLater() {
    // Only one compaction is queued at a time. The lambda checks again because rows added before
    // it runs may have used up the spares.
    if (releasing_) return;
    releasing_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            releasing_ = false;
            if (spare_.size() > 2 * cells_.size() + 64) relay(cols_);
        },
        Qt::QueuedConnection);
}

void FlexGridModel::relay(int cols) {
    // kept uses the old cols_, which changes only at the end. Added columns stay
    // default-constructed, and dropped columns are freed with the old blocks.
    const size_t n = cells_.size(), kept = size_t(std::min(cols, cols_));
    auto block = std::make_unique<FlexCell[]>(n * size_t(cols));
    for (size_t r = 0; r < n; ++r) {
        FlexCell* row = block.get() + r * size_t(cols);
        std::move(cells_[r], cells_[r] + kept, row);
        cells_[r] = row;
    }
    // Every spare points into a block about to be freed, so spare_ is emptied together with
    // blocks_.
    spare_.clear();
    blocks_.clear();
    blocks_.push_back(std::move(block));
    cols_ = cols;
}

void FlexGridModel::setRows(int rows) {
    // Row 0 is fixed, so at least one row remains. Model rows are grid rows minus one: going from
    // 5 to 8 grid rows inserts model rows 4 … 6.
    rows = std::max(rows, 1);
    const int before = this->rows();
    if (rows > before) {
        beginInsertRows(QModelIndex(), before - 1, rows - 2);
        addRows(cells_.end(), size_t(rows - before));
        endInsertRows();
    } else if (rows < before) {
        beginRemoveRows(QModelIndex(), rows - 1, before - 2);
        dropRows(cells_.begin() + rows, cells_.end());
        endRemoveRows();
    }
}

void FlexGridModel::setCols(int cols) {
    cols = std::max(cols, 1);
    const int before = cols_;
    // The view is told before relay changes cols_ and again after it ends; an unchanged count
    // returns without either.
    if (cols > before)
        beginInsertColumns(QModelIndex(), before - 1, cols - 2);
    else if (cols < before)
        beginRemoveColumns(QModelIndex(), cols - 1, before - 2);
    else
        return;
    relay(cols);
    if (cols > before)
        endInsertColumns();
    else
        endRemoveColumns();
}

void FlexGridModel::insertGridRow(int row) {
    // row == rows() appends a row. Nothing can be inserted before the fixed row 0.
    if (row < 1 || row > rows()) return;
    beginInsertRows(QModelIndex(), row - 1, row - 1);
    addRows(cells_.begin() + row, 1);
    endInsertRows();
}

void FlexGridModel::removeGridRow(int row) {
    // The fixed row 0 is never removed, and row must name an existing row.
    if (row < 1 || row >= rows()) return;
    beginRemoveRows(QModelIndex(), row - 1, row - 1);
    dropRows(cells_.begin() + row, cells_.begin() + row + 1);
    endRemoveRows();
}

void FlexGridModel::removeGridRows(int row, int count) {
    // count is clipped to the rows that are left: row 3 with count 10 in a 6-row grid removes grid
    // rows 3 … 5, which are model rows 2 … 4.
    count = std::min(count, rows() - row);
    if (row < 1 || count <= 0) return;
    beginRemoveRows(QModelIndex(), row - 1, row + count - 2);
    dropRows(cells_.begin() + row, cells_.begin() + row + count);
    endRemoveRows();
}

void FlexGridModel::cellChanged(int row, int col) {
    // These are grid coordinates. Data cells widen the pending model rectangle, row 0 names a
    // column header and column 0 a row header; (0, 0) and negative values announce nothing.
    if (row >= 1 && col >= 1) {
        PendingCells& p = pendingCells_;
        if (p.top < 0) {
            p = {row - 1, col - 1, row - 1, col - 1};
        } else {
            p.top = std::min(p.top, row - 1);
            p.left = std::min(p.left, col - 1);
            p.bottom = std::max(p.bottom, row - 1);
            p.right = std::max(p.right, col - 1);
        }
        announceLater();
    } else if (row == 0 && col >= 1) {
        headerChanged(Qt::Horizontal, col - 1);
    } else if (col == 0 && row >= 1) {
        headerChanged(Qt::Vertical, row - 1);
    }
}

void FlexGridModel::headerChanged(Qt::Orientation orientation, int section) {
    Pending& p = pending_[orientation == Qt::Horizontal ? 0 : 1];
    p.first = p.first < 0 ? section : std::min(p.first, section);
    p.last = std::max(p.last, section);
    announceLater();
}

void FlexGridModel::announceLater() {
    // Several changes made before the event loop runs share one queued announceHeaders call.
    if (announcing_) return;
    announcing_ = true;
    QMetaObject::invokeMethod(this, &FlexGridModel::announceHeaders, Qt::QueuedConnection);
}

void FlexGridModel::announceHeaders() {
    // The flag and the pending ranges are reset before emitting, so changes made by connected
    // slots queue a new announcement.
    announcing_ = false;
    const PendingCells c = pendingCells_;
    pendingCells_ = {};
    // Rows or columns removed since are left out.
    const int lastRow = std::min(c.bottom, rowCount() - 1), lastCol = std::min(c.right, columnCount() - 1);
    if (c.top >= 0 && c.top <= lastRow && c.left <= lastCol)
        Q_EMIT dataChanged(index(c.top, c.left), index(lastRow, lastCol));
    // i = 0 covers the column headers, bounded by columnCount; i = 1 covers the row headers,
    // bounded by rowCount.
    for (int i = 0; i < 2; ++i) {
        Pending p = pending_[i];
        pending_[i] = {};
        const int count = i == 0 ? columnCount() : rowCount();
        if (p.first < 0 || p.first >= count) continue;
        Q_EMIT headerDataChanged(i == 0 ? Qt::Horizontal : Qt::Vertical, p.first,
                                 std::min(p.last, count - 1));
    }
}

void FlexGridModel::clearCells() {
    for (FlexCell* row : cells_)
        emptyRow(row, cols_);
    // The guards skip a signal when the model has no data rows or columns, as when only the fixed
    // row exists.
    if (rows() > 1 && cols_ > 1) Q_EMIT dataChanged(index(0, 0), index(rows() - 2, cols_ - 2));
    if (cols_ > 1) Q_EMIT headerDataChanged(Qt::Horizontal, 0, cols_ - 2);
    if (rows() > 1) Q_EMIT headerDataChanged(Qt::Vertical, 0, rows() - 2);
}

int FlexGridModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent has no children, and the fixed row is not counted.
    return parent.isValid() ? 0 : rows() - 1;
}

int FlexGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cols_ - 1;
}

QVariant FlexGridModel::cellData(const FlexCell& c, int role) {
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return c.text;
    case Qt::BackgroundRole:
        // Colour 0 gives no value, so the view keeps its default; any other colour goes through
        // colorFromOle as a brush.
        return c.back() ? QVariant(QBrush(colorFromOle(c.back()))) : QVariant();
    case Qt::ForegroundRole:
        return c.fore() ? QVariant(QBrush(colorFromOle(c.fore()))) : QVariant();
    case OleBackRole:
        return c.back() ? QVariant(c.back()) : QVariant();
    case OleForeRole:
        return c.fore() ? QVariant(c.fore()) : QVariant();
    case PictureRole:
        return c.picture() ? QVariant(*c.picture()) : QVariant();
    case PictureAlignRole:
        // -1 means the grid's default alignment and gives no value.
        return c.pictureAlignment() < 0 ? QVariant() : QVariant(int(c.pictureAlignment()));
    default:
        return {};
    }
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const {
    // Model coordinates are shifted by one past the fixed row and column; cell returns null
    // outside the grid.
    const FlexCell* c = index.isValid() ? cell(index.row() + 1, index.column() + 1) : nullptr;
    return c ? cellData(*c, role) : QVariant();
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Header sections come from row 0 or column 0, shifted past the fixed corner cell.
    const FlexCell* c = orientation == Qt::Horizontal ? cell(0, section + 1) : cell(section + 1, 0);
    return c ? cellData(*c, role) : QVariant();
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const {
    // Items are enabled and selectable but never editable through the view.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
