#pragma once
// The flex grid of every table: one fixed header row (row 0, the captions) and
// one fixed number column (column 0), cells addressed by row and column or by
// linear index, a current cell with a selection corner, and the grid's events
// raised synchronously, also when code moves the cursor.
#include "platform/FlexGridModel.h"

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QTableView>
#include <array>
#include <memory>

class QKeyEvent;

// Windows colour values as the program writes them: &H00BBGGRR, or with the top
// bit set a system colour by its index (&H80000005 window background).
QColor colorFromOle(OleColor value);
OleColor oleFromColor(const QColor& color);

// Key codes and shift state in the form the key handlers compare: 13 Enter,
// 37..40 arrows, 46 Delete, 112.. F1..; shift 1 Shift, 2 Ctrl, 4 Alt, added.
int vbKeyCode(const QKeyEvent* event);
int vbShiftState(Qt::KeyboardModifiers modifiers);

// Errors a grid operation refuses with; the numbers are those the program knows.
enum class GridError { None = 0, InvalidRow = 30009, InvalidCol = 30010, LastNonFixedRow = 30015 };

class FlexGrid : public QTableView {
    Q_OBJECT
  public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // Size: Rows counts the header row, Cols the number column; both at least 1.
    int Rows() const;
    bool setRows(int rows);
    int Cols() const;
    bool setCols(int cols);
    int FixedRows() const { return 1; }
    int FixedCols() const { return 1; }

    // Cell texts; every cell, fixed ones included, is addressable. Reading a
    // cell outside the grid gives the empty text, writing one does nothing.
    QString TextMatrix(int row, int col) const;
    // The same without a copy, for passes over many cells; valid until the grid changes.
    const QString& TextMatrixRef(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    QString TextArray(int index) const; // index = row × Cols + col
    void setTextArray(int index, const QString& text);
    QString Text() const; // of the current cell
    void setText(const QString& text);

    // The cursor. Setting Row or Col moves the current cell and collapses the
    // selection to it; a value outside the grid is refused (false).
    int Row() const { return row_; }
    bool setRow(int row);
    int Col() const { return col_; }
    bool setCol(int col);
    int RowSel() const { return rowSel_; }
    bool setRowSel(int row);
    int ColSel() const { return colSel_; }
    bool setColSel(int col);

    // Widths and heights in twips; a column width of 0 hides the column, -1
    // gives it the default width. Row 0 and column 0 are the fixed ones.
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);
    // The room in pixels a data cell's text takes on its line. Measured by the
    // advances of its characters, which the grid keeps for its font, so that
    // a writer of many rows can find its widest text as it writes.
    int cellTextWidth(const QString& text);
    // Widens a column so that a text of `textWidth` (cellTextWidth) shows
    // whole in its data cells; a column wide enough already, or hidden, stays
    // as it is.
    void fitColumnToTextWidth(int col, int textWidth);
    // True when a data cell's text does not fit its cell, which then shows it
    // cut with "…" and gives the whole text as its tooltip.
    bool isCellTextCut(int row, int col) const;
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);

    // The current cell's place in the grid control, in twips. As in the
    // original control, reading them scrolls the current cell into view.
    int CellLeft();
    int CellTop();
    int CellWidth();
    int CellHeight();

    // Attributes of the current cell. A colour of 0 gives the cell back the
    // grid's own colour and reads as 0; black is therefore written as 1.
    OleColor CellBackColor() const;
    void setCellBackColor(OleColor color);
    OleColor CellForeColor() const;
    void setCellForeColor(OleColor color);
    QPixmap CellPicture() const; // null: no picture
    void setCellPicture(const QPixmap& picture);
    int CellPictureAlignment() const; // 0..8 left/centre/right × top/centre/bottom, 9 stretch
    void setCellPictureAlignment(int alignment);
    // The same attributes of any cell, the cursor left where it is.
    void setCellBackColorAt(int row, int col, OleColor color);
    void setCellForeColorAt(int row, int col, OleColor color);
    void setCellPictureAt(int row, int col, const QPixmap& picture);
    void setCellPictureAlignmentAt(int row, int col, int alignment);
    // Writers of many rows: both colours in one step, and a picture that
    // cells share (null: none) with its alignment (-1: as the cell has it).
    void setCellColorsAt(int row, int col, OleColor back, OleColor fore);
    void setCellSharedPictureAt(int row, int col, const std::shared_ptr<const QPixmap>& picture,
                                int alignment);
    // Gives a cell that has no colour or picture of its own a look it shares
    // with other cells; false, changing nothing, for a cell that has one.
    bool shareCellLookAt(int row, int col, const QExplicitlySharedDataPointer<FlexCellLook>& look);

    // Colours of the grid: data cells' background, fixed cells' text.
    OleColor BackColor() const { return backColor_; }
    void setBackColor(OleColor color);
    OleColor ForeColorFixed() const { return foreColorFixed_; }
    void setForeColorFixed(OleColor color);

    // While Redraw is false the grid is not repainted.
    bool Redraw() const { return redraw_; }
    void setRedraw(bool on);

    // First visible scrollable row and column.
    int TopRow() const;
    void setTopRow(int row);
    int LeftCol() const;

    // Rows. AddItem fills the new row from column 0 with the TAB-separated
    // fields; without an index the row is appended. RemoveItem refuses to
    // take the last data row (LastNonFixedRow) and fixed rows.
    GridError AddItem(const QString& item, int index = -1);
    GridError RemoveItem(int row);
    // RemoveItem `count` times at `row`, in one change of the view: where the
    // rows would take the last data row, that one stays and LastNonFixedRow
    // is returned.
    GridError RemoveItems(int row, int count);
    // Empties every cell, fixed ones included: texts, pictures and colours.
    void Clear();

  Q_SIGNALS:
    // Cursor events, in the original order: LeaveCell while the old cell is
    // still current, then EnterCell, RowColChange and SelChange.
    void LeaveCell();
    void EnterCell();
    void RowColChange();
    void SelChange();
    void Scroll();
    void Click();
    void DblClick();
    void GotFocus();
    // A handler swallows the key by setting it to 0.
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

  private:
    friend class FlexGridDelegate;
    int rowCount() const { return cells_->rowCount(); }
    int columnCount() const { return cells_->columnCount(); }
    void moveCursor(int row, int col, int rowSel, int colSel);
    void clampCursor();
    void scrollToCell(int row, int col);
    QRect cellRect(int row, int col) const;
    bool inMultiSelection(int row, int col) const;
    void applyFixedForeColor();
    void onHeaderPressed(Qt::Orientation orientation, int section);

    // The advances of the characters of Latin and Cyrillic in the font they
    // were taken from (-1: not taken yet), and the room kerning may add.
    struct Advances {
        QFont font;
        int slack = 0;
        std::array<qint16, 0x500> of;
    };
    std::unique_ptr<Advances> advances_;

    int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    int numberColumnWidth_ = 0; // pixels; 0 hides the number column
    int headerRowHeight_ = 0;   // pixels; 0 while the header keeps its natural height
    bool redraw_ = true;
    // The pictures set last, which cells given the same picture share.
    std::array<std::shared_ptr<const QPixmap>, 4> lastPictures_;
    size_t nextPicture_ = 0;
    bool mouseSelecting_ = false;
    bool clickPending_ = false;
    OleColor backColor_ = 0x80000005;
    OleColor foreColorFixed_ = 0x80000012;
    FlexGridModel* cells_; // every cell, fixed ones included
};

// Repainting of a grid off while a writer fills it, and set back as it was
// when the writer is done, so that writers nest; a grid (may be null) deleted
// meanwhile is left alone.
class FlexGridRedrawOff {
  public:
    explicit FlexGridRedrawOff(FlexGrid* grid) : grid_(grid) {
        if (!grid_) return;
        redraw_ = grid_->Redraw();
        grid_->setRedraw(false);
    }
    ~FlexGridRedrawOff() {
        if (grid_) grid_->setRedraw(redraw_);
    }
    FlexGridRedrawOff(const FlexGridRedrawOff&) = delete;
    FlexGridRedrawOff& operator=(const FlexGridRedrawOff&) = delete;

  private:
    QPointer<FlexGrid> grid_;
    bool redraw_ = true;
};
