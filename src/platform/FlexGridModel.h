#pragma once
// The cells of a flex grid, fixed ones included, as the table model its view
// shows: data rows and columns from 1 are the model's rows and columns from 0,
// row 0 and column 0 its header sections. Rows are inserted, removed and
// numbered in time independent of how many cells a table holds. The cells of
// rows made together lie side by side in one block, so that a table of many
// rows costs a few allocations, not one a row.
#include <QAbstractTableModel>
#include <QExplicitlySharedDataPointer>
#include <QPixmap>
#include <QSharedData>
#include <QString>
#include <memory>
#include <vector>

using OleColor = quint32;

// Cell attributes beside the text, as roles of the model.
enum FlexGridRole { OleBackRole = Qt::UserRole + 1, OleForeRole, PictureRole, PictureAlignRole };

// What few cells have beside their text; cells of the same look (a column of
// styles written by an import) share one, and a change to one cell's look
// leaves the others as they are.
struct FlexCellLook : QSharedData {
    OleColor back = 0, fore = 0; // 0: the grid's own colour
    // Held apart and shared between cells of the same picture: an empty cell
    // is made and dropped without a pixmap's construction.
    std::shared_ptr<const QPixmap> picture;
    qint8 pictureAlignment = -1; // -1: the grid's default
};

// A cell: its text, and its colours and picture held apart, so that a large
// table of texts costs little more than its texts.
struct FlexCell {
    QString text;

    OleColor back() const { return look_ ? look_->back : 0; }
    OleColor fore() const { return look_ ? look_->fore : 0; }
    const std::shared_ptr<const QPixmap>& picture() const;
    qint8 pictureAlignment() const { return look_ ? look_->pictureAlignment : qint8(-1); }
    // The look to change, made on first use.
    FlexCellLook& look() {
        if (!look_)
            look_ = new FlexCellLook;
        else
            look_.detach();
        return *look_;
    }
    bool hasLook() const { return bool(look_); }
    // Empties the cell: no text, the grid's own look.
    void clear() {
        if (!text.isNull()) text = QString();
        if (look_) look_.reset();
    }
    // A look shared with other cells.
    void shareLook(const QExplicitlySharedDataPointer<FlexCellLook>& look) { look_ = look; }

  private:
    QExplicitlySharedDataPointer<FlexCellLook> look_;
};

class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit FlexGridModel(QObject* parent = nullptr);

    // Rows and columns of the grid, fixed ones included (at least 1 each).
    int rows() const { return int(cells_.size()); }
    int cols() const { return cols_; }
    void setRows(int rows);
    void setCols(int cols);
    // Inserts an empty row before grid row `row` (1 … rows()); removes grid row `row`.
    void insertGridRow(int row);
    void removeGridRow(int row);
    void removeGridRows(int row, int count);

    // Every cell of a table is reached through these: kept inline.
    const FlexCell* cell(int row, int col) const {
        if (row < 0 || col < 0 || row >= rows() || col >= cols_) return nullptr;
        return &cells_[size_t(row)][col];
    }
    FlexCell* cell(int row, int col) {
        if (row < 0 || col < 0 || row >= rows() || col >= cols_) return nullptr;
        return &cells_[size_t(row)][col];
    }
    // Tells the view that the cell changed.
    void cellChanged(int row, int col);
    // Empties every cell, fixed ones included.
    void clearCells();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static QVariant cellData(const FlexCell& c, int role);

  private:
    // Cells and header cells changed together (a table written row by row,
    // all the numbers of a table) are announced once, as the smallest range
    // that holds them, when the event loop runs next.
    void headerChanged(Qt::Orientation orientation, int section);
    void announceLater();
    void announceHeaders();
    struct Pending {
        int first = -1, last = -1;
    } pending_[2]; // horizontal, vertical
    struct PendingCells {
        int top = -1, left = -1, bottom = -1, right = -1; // model rows and columns
    } pendingCells_;
    bool announcing_ = false;

    // `count` rows of empty cells: rows taken away before, else one new block.
    void addRows(std::vector<FlexCell*>::iterator at, size_t count);
    // Rows taken away are emptied and kept for rows added later (a table
    // cleared for an import takes its rows again at once); those still
    // unused when the event loop runs next, if they outnumber the rows there,
    // are given back: every row is laid anew into one block.
    void dropRows(std::vector<FlexCell*>::iterator first, std::vector<FlexCell*>::iterator last);
    void releaseSpareLater();
    bool releasing_ = false;
    // Every row laid into one block of `cols` cells a row, the cells that fit kept.
    void relay(int cols);

    std::vector<FlexCell*> cells_; // each row's first cell, cols_ cells side by side
    std::vector<std::unique_ptr<FlexCell[]>> blocks_;
    std::vector<FlexCell*> spare_; // emptied rows of the blocks, no longer in the grid
    int cols_ = 1;
};
