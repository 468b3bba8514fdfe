#include "platform/FlexGridModel.h"

#include <QBrush>

QColor colorFromOle(OleColor value); // FlexGrid.h

const std::shared_ptr<const QPixmap>& FlexCell::picture() const {
    static const std::shared_ptr<const QPixmap> none;
    return look_ ? look_->picture : none;
}

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {
    cells_.resize(1);
    cells_[0].resize(1);
}

void FlexGridModel::setRows(int rows) {
    rows = std::max(rows, 1);
    const int before = this->rows();
    if (rows > before) {
        beginInsertRows(QModelIndex(), before - 1, rows - 2);
        cells_.resize(size_t(rows));
        for (size_t r = size_t(before); r < cells_.size(); ++r)
            cells_[r].resize(size_t(cols_));
        endInsertRows();
    } else if (rows < before) {
        beginRemoveRows(QModelIndex(), rows - 1, before - 2);
        cells_.resize(size_t(rows));
        endRemoveRows();
    }
}

void FlexGridModel::setCols(int cols) {
    cols = std::max(cols, 1);
    const int before = cols_;
    if (cols > before)
        beginInsertColumns(QModelIndex(), before - 1, cols - 2);
    else if (cols < before)
        beginRemoveColumns(QModelIndex(), cols - 1, before - 2);
    else
        return;
    cols_ = cols;
    for (auto& row : cells_)
        row.resize(size_t(cols));
    if (cols > before)
        endInsertColumns();
    else
        endRemoveColumns();
}

void FlexGridModel::insertGridRow(int row) {
    if (row < 1 || row > rows()) return;
    beginInsertRows(QModelIndex(), row - 1, row - 1);
    cells_.insert(cells_.begin() + row, std::vector<FlexCell>(size_t(cols_)));
    endInsertRows();
}

void FlexGridModel::removeGridRow(int row) {
    if (row < 1 || row >= rows()) return;
    beginRemoveRows(QModelIndex(), row - 1, row - 1);
    cells_.erase(cells_.begin() + row);
    endRemoveRows();
}

void FlexGridModel::removeGridRows(int row, int count) {
    count = std::min(count, rows() - row);
    if (row < 1 || count <= 0) return;
    beginRemoveRows(QModelIndex(), row - 1, row + count - 2);
    cells_.erase(cells_.begin() + row, cells_.begin() + row + count);
    endRemoveRows();
}

void FlexGridModel::cellChanged(int row, int col) {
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
    if (announcing_) return;
    announcing_ = true;
    QMetaObject::invokeMethod(this, &FlexGridModel::announceHeaders, Qt::QueuedConnection);
}

void FlexGridModel::announceHeaders() {
    announcing_ = false;
    const PendingCells c = pendingCells_;
    pendingCells_ = {};
    // Rows or columns removed since are left out.
    const int lastRow = std::min(c.bottom, rowCount() - 1), lastCol = std::min(c.right, columnCount() - 1);
    if (c.top >= 0 && c.top <= lastRow && c.left <= lastCol)
        Q_EMIT dataChanged(index(c.top, c.left), index(lastRow, lastCol));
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
    for (auto& row : cells_)
        for (FlexCell& c : row)
            c = FlexCell();
    if (rows() > 1 && cols_ > 1) Q_EMIT dataChanged(index(0, 0), index(rows() - 2, cols_ - 2));
    if (cols_ > 1) Q_EMIT headerDataChanged(Qt::Horizontal, 0, cols_ - 2);
    if (rows() > 1) Q_EMIT headerDataChanged(Qt::Vertical, 0, rows() - 2);
}

int FlexGridModel::rowCount(const QModelIndex& parent) const {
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
        return c.pictureAlignment() < 0 ? QVariant() : QVariant(int(c.pictureAlignment()));
    default:
        return {};
    }
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const {
    const FlexCell* c = index.isValid() ? cell(index.row() + 1, index.column() + 1) : nullptr;
    return c ? cellData(*c, role) : QVariant();
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const FlexCell* c = orientation == Qt::Horizontal ? cell(0, section + 1) : cell(section + 1, 0);
    return c ? cellData(*c, role) : QVariant();
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
