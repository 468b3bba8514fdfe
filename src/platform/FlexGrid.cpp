/*
 * Implements FlexGrid, a QTableView over FlexGridModel that behaves as a grid with one fixed row
 * and column: grid row and column 0 are the two headers, and model index (r, c) is grid cell (r +
 * 1, c + 1). The grid keeps its own current cell (row_, col_) and selection corner (rowSel_,
 * colSel_) instead of the view's selection; moveCursor changes them with events, clampCursor
 * silently after size changes, and FlexGridDelegate reads them back through Row, Col and
 * inMultiSelection to paint. Sizes cross the interface in twips, colours as OleColor values, keys
 * as the codes vbKeyCode builds.
 */
#include "platform/FlexGrid.h"

#include "core/Globals.h"
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>
#include <array>

namespace {

// Pictures of style columns sit at the right edge, vertically centred, which is
// where every caller puts them.
constexpr int DefaultPictureAlignment = 7;
// The width of a new column and of the number column, and what setColWidth restores for a negative
// width.
constexpr int DefaultColumnPixels = 64;

// System colour indexes of the Windows palette (COLOR_SCROLLBAR … COLOR_INFOBK)
// mapped to the nearest role of the Qt palette.
// clang-format off
constexpr std::array<QPalette::ColorRole, 25> SystemColorRoles = {
    QPalette::Button, QPalette::Dark, QPalette::Highlight, QPalette::Mid, QPalette::Window,
    QPalette::Base, QPalette::Shadow, QPalette::WindowText, QPalette::Text, QPalette::HighlightedText,
    QPalette::Button, QPalette::Button, QPalette::Mid, QPalette::Highlight, QPalette::HighlightedText,
    QPalette::Button, QPalette::Dark, QPalette::Text, QPalette::ButtonText, QPalette::WindowText,
    QPalette::Light, QPalette::Shadow, QPalette::Midlight, QPalette::ToolTipText, QPalette::ToolTipBase};
// clang-format on
constexpr int GrayTextIndex = 17;

// Pairs a Qt key with the code vbKeyCode reports for it; the keypad table is searched first when
// the keypad modifier is set, since it holds keys the main table also has.
struct KeyCode {
    int qtKey;
    int code;
};
// clang-format off
constexpr KeyCode KeyCodes[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9}, {Qt::Key_Backtab, 9}, {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13}, {Qt::Key_Shift, 16}, {Qt::Key_Control, 17}, {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19}, {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27}, {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35}, {Qt::Key_Home, 36},
    {Qt::Key_Left, 37}, {Qt::Key_Up, 38}, {Qt::Key_Right, 39}, {Qt::Key_Down, 40},
    {Qt::Key_Print, 44}, {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46}, {Qt::Key_Meta, 91},
    {Qt::Key_Menu, 93}, {Qt::Key_NumLock, 144}, {Qt::Key_ScrollLock, 145}, {Qt::Key_Semicolon, 186},
    {Qt::Key_Equal, 187}, {Qt::Key_Comma, 188}, {Qt::Key_Minus, 189}, {Qt::Key_Period, 190},
    {Qt::Key_Slash, 191}, {Qt::Key_QuoteLeft, 192}, {Qt::Key_BracketLeft, 219},
    {Qt::Key_Backslash, 220}, {Qt::Key_BracketRight, 221}, {Qt::Key_Apostrophe, 222}};
// The keypad's own codes where they differ.
constexpr KeyCode KeypadCodes[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107}, {Qt::Key_Minus, 109}, {Qt::Key_Period, 110},
    {Qt::Key_Slash, 111}};
// clang-format on

bool looksNumeric(const QString& text) {
    // A comma is read as the decimal point in the C locale, so "1,5" and "1.5" both count as
    // numbers while "70:14" does not; blank text never does.
    QString t = text.trimmed();
    if (t.isEmpty()) return false;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    QLocale::c().toDouble(t, &ok);
    return ok;
}

// Rounds the fractional twips of a pixel count, so every size the grid reports is a whole number.
int twips(int pixels) {
    return qRound(ПикселиВТвипыЧисло(pixels));
}

// A cell's text keeps this much room from either edge of the cell.
constexpr int CellTextMargin = 2;

// The text a cell shows on its one line: symbol marks as their characters,
// line breaks and tabs as spaces.
QString cellLine(const QString& text) {
    QString line = ТекстССимволами(text);
    for (QChar& c : line)
        if (c == u'\n' || c == u'\r' || c == u'\t') c = u' ';
    return line;
}

// Shrinks a cell only horizontally; paint, helpEvent and isCellTextCut all use it, so the room a
// text is cut to and the room tested for a cut are the same.
QRect cellTextRect(const QRect& cell) {
    return cell.adjusted(CellTextMargin, 0, -CellTextMargin, 0);
}

// A line wider than the room it has is shown cut, with "…" where it is cut.
bool lineIsCut(const QFontMetrics& fm, const QString& line, int width) {
    // Since paint elides to this same width, true here means the cell shows "…".
    return fm.horizontalAdvance(line) > width;
}

} // namespace

// A value with its top bit set names a system colour by its low byte; the grey-text index takes
// the disabled text colour, an index past the table the window colour. Any other value is packed
// red in the low byte: 0x0000FF is pure red, 0xFF0000 pure blue.
QColor colorFromOle(OleColor value) {
    if (value & 0x80000000u) {
        const int index = int(value & 0xFFu);
        const QPalette pal = QGuiApplication::palette();
        if (index == GrayTextIndex) return pal.color(QPalette::Disabled, QPalette::Text);
        if (index < int(SystemColorRoles.size())) return pal.color(QPalette::Active, SystemColorRoles[index]);
        return pal.color(QPalette::Window);
    }
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// The plain packed form only: alpha is dropped, and a system colour read back through colorFromOle
// returns as its current RGB, not as its index.
OleColor oleFromColor(const QColor& color) {
    return OleColor(color.red()) | (OleColor(color.green()) << 8) | (OleColor(color.blue()) << 16);
}

// Shift, Control and Alt add 1, 2 and 4: Shift with Control gives 3.
int vbShiftState(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

// Letters and top-row digits keep Qt's key value, which is their upper-case ASCII code; keypad
// digits are 96 plus the digit (keypad 3 gives 99) and F1 onward 112 plus the offset (F5 gives
// 116). 0 means no code, and keyPressEvent then raises no KeyDown.
int vbKeyCode(const QKeyEvent* event) {
    const int k = event->key();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return k;
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return keypad ? 96 + (k - Qt::Key_0) : k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    if (keypad)
        for (const KeyCode& kc : KeypadCodes)
            if (kc.qtKey == k) return kc.code;
    for (const KeyCode& kc : KeyCodes)
        if (kc.qtKey == k) return kc.code;
    // Letters of other layouts have no key code of their own here; the
    // upper-case character stands for them, so "any other key" still counts.
    const QString text = event->text();
    return text.isEmpty() ? 0 : int(text.toUpper().at(0).unicode());
}

// Paints a data cell as the original control does: its own colours and
// picture, texts that read as numbers to the right, symbol marks as their
// characters, the selection highlighted except its current cell, which gets a
// frame.
class FlexGridDelegate : public QStyledItemDelegate {
  public:
    // Parented to the grid, and reads the cursor back through it on every paint.
    explicit FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Model indexes start at the first data cell, so one is added to reach grid numbering.
        const int row = index.row() + 1, col = index.column() + 1;
        const QRect r = option.rect;
        const QPalette& pal = option.palette;
        const QPalette::ColorGroup group =
            option.state & QStyle::State_Enabled ? QPalette::Active : QPalette::Disabled;
        // The current cell is never in the highlight, even inside a selection: it gets the frame
        // drawn last below instead.
        const bool highlighted = grid_->inMultiSelection(row, col);
        p->save();
        const QVariant back = index.data(Qt::BackgroundRole);
        // The selection colour wins over a cell's own back colour; a cell with neither keeps the
        // view's background.
        if (highlighted)
            p->fillRect(r, pal.brush(group, QPalette::Highlight));
        else if (back.canConvert<QBrush>())
            p->fillRect(r, back.value<QBrush>());

        const QPixmap picture = index.data(PictureRole).value<QPixmap>();
        // The picture is drawn before the text, so a text overlapping it stays readable on top.
        if (!picture.isNull()) drawPicture(p, r, picture, index.data(PictureAlignRole));

        const QString text = cellLine(index.data(Qt::DisplayRole).toString());
        if (!text.isEmpty()) {
            const QVariant fore = index.data(Qt::ForegroundRole);
            QColor pen = pal.color(group, QPalette::Text);
            if (highlighted)
                pen = pal.color(group, QPalette::HighlightedText);
            else if (fore.canConvert<QBrush>())
                pen = fore.value<QBrush>().color();
            p->setPen(pen);
            // The alignment is decided per cell from its text, so one column can mix right-aligned
            // numbers and left-aligned words.
            const Qt::Alignment align =
                (looksNumeric(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            // A text that does not fit is cut with "…", never just clipped:
            // "70:14:0109003:12" clipped would read as another number.
            const QRect room = cellTextRect(r);
            p->drawText(room, int(align) | Qt::TextSingleLine,
                        p->fontMetrics().elidedText(text, Qt::ElideRight, room.width()));
        }
        // Drawn after the text and picture so nothing covers it; the rectangle is shrunk by one
        // pixel so its right and bottom edges fall inside the cell.
        if (row == grid_->Row() && col == grid_->Col()) {
            p->setPen(QPen(pal.color(group, QPalette::Highlight), 1));
            p->setBrush(Qt::NoBrush);
            p->drawRect(r.adjusted(0, 0, -1, -1));
        }
        p->restore();
    }

    // A cell whose text is cut shows the whole text as its tooltip.
    bool helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        // Only a cut text gets this tooltip, measured the same way paint cuts it; any other cell
        // falls back to the delegate's default help handling.
        if (e && e->type() == QEvent::ToolTip && index.isValid()) {
            const QString text = cellLine(index.data(Qt::DisplayRole).toString());
            if (lineIsCut(option.fontMetrics, text, cellTextRect(option.rect).width())) {
                QToolTip::showText(e->globalPos(), text, view->viewport(), view->visualRect(index));
                return true;
            }
        }
        return QStyledItemDelegate::helpEvent(e, view, option, index);
    }

  private:
    static void drawPicture(QPainter* p, const QRect& r, const QPixmap& picture, const QVariant& alignValue) {
        const int align = alignValue.isValid() ? alignValue.toInt() : DefaultPictureAlignment;
        // 9 stretches the picture over the whole cell; 0 to 8 place it at its own size.
        if (align == 9) {
            p->drawPixmap(r, picture);
            return;
        }
        const QSize s = picture.deviceIndependentSize().toSize();
        // The alignment splits into a horizontal and a vertical third: the default 7 gives 7 / 3 =
        // 2 (right) and 7 % 3 = 1 (centre).
        const int column = align / 3, line = align % 3; // 0 left/top, 1 centre, 2 right/bottom
        const int x = column == 0   ? r.left() + 1
                      : column == 1 ? r.center().x() - s.width() / 2
                                    : r.right() - s.width();
        const int y = line == 0   ? r.top() + 1
                      : line == 1 ? r.center().y() - s.height() / 2
                                  : r.bottom() - s.height();
        p->drawPixmap(QPoint(x, y), picture);
    }

    FlexGrid* grid_;
};

// A 2 by 2 grid with no view selection, editing or tab navigation: selection, keys and clicks are
// all handled by the grid's own overrides below.
FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), cells_(new FlexGridModel(this)) {
    cells_->setRows(2);
    cells_->setCols(2);
    setModel(cells_);
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setAutoScroll(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerItem);
    setFocusPolicy(Qt::StrongFocus);
    setItemDelegate(new FlexGridDelegate(this));

    QHeaderView* h = horizontalHeader();
    QHeaderView* v = verticalHeader();
    h->setMinimumSectionSize(1);
    v->setMinimumSectionSize(1);
    h->setDefaultSectionSize(DefaultColumnPixels);
    // Every data row gets the font's height plus four pixels, and the number column a fixed width;
    // rows are not resized by dragging.
    v->setDefaultSectionSize(fontMetrics().height() + 4);
    v->setSectionResizeMode(QHeaderView::Fixed);
    v->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->setHighlightSections(false);
    v->setHighlightSections(false);
    h->setSectionsClickable(true);
    v->setSectionsClickable(true);
    numberColumnWidth_ = DefaultColumnPixels;
    v->setFixedWidth(numberColumnWidth_);
    // A press on a fixed cell selects the whole column or row, as the original
    // control does, instead of the view's own selection.
    for (QHeaderView* header : {h, v}) {
        // Removes the view's own handling of header presses and drags, so only the handlers
        // connected next select through moveCursor.
        disconnect(header, SIGNAL(sectionPressed(int)), this, nullptr);
        disconnect(header, SIGNAL(sectionEntered(int)), this, nullptr);
        const Qt::Orientation o = header->orientation();
        connect(header, &QHeaderView::sectionPressed, this, [this, o](int s) { onHeaderPressed(o, s); });
        // Dragging over the row headers selects the rows from the one pressed.
        if (o == Qt::Vertical)
            connect(header, &QHeaderView::sectionEntered, this, [this](int s) {
                // The current row stays the anchor and the selection corner follows the header
                // under the mouse, across all data columns.
                if (Cols() > 1 && s >= 0) moveCursor(row_, 1, s + 1, Cols() - 1);
            });
        connect(header, &QHeaderView::sectionClicked, this, [this] { Q_EMIT Click(); });
    }
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { Q_EMIT Scroll(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { Q_EMIT Scroll(); });

    // Puts the initial colours into the palettes, as setBackColor and setForeColorFixed do later.
    setBackColor(backColor_);
    applyFixedForeColor();
}

FlexGrid::~FlexGrid() = default;

int FlexGrid::Rows() const {
    // One more than the model's count, for the fixed header row; Cols counts the fixed column the
    // same way.
    return rowCount() + 1;
}

bool FlexGrid::setRows(int rows) {
    // A grid needs at least its fixed row; the cursor is pulled back inside silently, with no cell
    // events.
    if (rows < 1) return false;
    cells_->setRows(rows);
    clampCursor();
    return true;
}

int FlexGrid::Cols() const {
    return columnCount() + 1;
}

bool FlexGrid::setCols(int cols) {
    if (cols < 1) return false;
    cells_->setCols(cols);
    clampCursor();
    return true;
}

QString FlexGrid::TextMatrix(int row, int col) const {
    const FlexCell* c = cells_->cell(row, col);
    return c ? c->text : QString();
}

// A cell that does not exist yields a reference to one static empty string, so the reference is
// always valid to read.
const QString& FlexGrid::TextMatrixRef(int row, int col) const {
    static const QString none;
    const FlexCell* c = cells_->cell(row, col);
    return c ? c->text : none;
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    FlexCell* c = cells_->cell(row, col);
    // An unchanged text neither repaints nor notifies the model.
    if (!c || c->text == text) return;
    c->text = text;
    cells_->cellChanged(row, col);
}

QString FlexGrid::TextArray(int index) const {
    // Numbers cells row by row across all columns, fixed ones included: with 4 columns, index 9 is
    // row 2, column 1.
    return index < 0 ? QString() : TextMatrix(index / Cols(), index % Cols());
}

void FlexGrid::setTextArray(int index, const QString& text) {
    if (index >= 0) setTextMatrix(index / Cols(), index % Cols(), text);
}

QString FlexGrid::Text() const {
    return TextMatrix(row_, col_);
}
void FlexGrid::setText(const QString& text) {
    setTextMatrix(row_, col_, text);
}

bool FlexGrid::setRow(int row) {
    if (row < 0 || row >= Rows()) return false;
    moveCursor(row, col_, row, col_);
    return true;
}

bool FlexGrid::setCol(int col) {
    if (col < 0 || col >= Cols()) return false;
    moveCursor(row_, col, row_, col);
    return true;
}

bool FlexGrid::setRowSel(int row) {
    if (row < 0 || row >= Rows()) return false;
    moveCursor(row_, col_, row, colSel_);
    return true;
}

bool FlexGrid::setColSel(int col) {
    if (col < 0 || col >= Cols()) return false;
    moveCursor(row_, col_, rowSel_, col);
    return true;
}

// LeaveCell fires before anything changes, then EnterCell and RowColChange only when the current
// cell moved, and SelChange for any change at all; a call that changes nothing raises no event.
void FlexGrid::moveCursor(int row, int col, int rowSel, int colSel) {
    const bool cellMoves = row != row_ || col != col_;
    if (!cellMoves && rowSel == rowSel_ && colSel == colSel_) return;
    if (cellMoves) Q_EMIT LeaveCell(); // the old cell is still current here
    row_ = row;
    col_ = col;
    rowSel_ = rowSel;
    colSel_ = colSel;
    clampCursor(); // a LeaveCell handler may have changed the grid's size
    viewport()->update();
    if (cellMoves) {
        Q_EMIT EnterCell();
        Q_EMIT RowColChange();
    }
    Q_EMIT SelChange();
}

// Size changes keep the cursor inside the grid without raising cursor events.
void FlexGrid::clampCursor() {
    // Only lowers the positions, to the last row and column that still exist.
    row_ = qMin(row_, Rows() - 1);
    rowSel_ = qMin(rowSel_, Rows() - 1);
    col_ = qMin(col_, Cols() - 1);
    colSel_ = qMin(colSel_, Cols() - 1);
}

// A selection of one cell highlights nothing; otherwise any cell in the rectangle between the
// current cell and the corner, the current cell excepted.
bool FlexGrid::inMultiSelection(int row, int col) const {
    if (rowSel_ == row_ && colSel_ == col_) return false;
    if (row == row_ && col == col_) return false;
    return row >= qMin(row_, rowSel_) && row <= qMax(row_, rowSel_) && col >= qMin(col_, colSel_) &&
           col <= qMax(col_, colSel_);
}

int FlexGrid::ColWidth(int col) const {
    // Column 0 is the vertical header; a hidden column or one out of range reports 0.
    if (col == 0) return verticalHeader()->isHidden() ? 0 : twips(numberColumnWidth_);
    if (col < 0 || col >= Cols() || horizontalHeader()->isSectionHidden(col - 1)) return 0;
    return twips(horizontalHeader()->sectionSize(col - 1));
}

void FlexGrid::setColWidth(int col, int twipsWidth) {
    // A negative width restores the default; 0 hides the column, or for column 0 the whole number
    // column; any other width is set in pixels.
    const int px = twipsWidth < 0 ? DefaultColumnPixels : ТвипыВПиксели(twipsWidth);
    if (col == 0) {
        numberColumnWidth_ = px;
        verticalHeader()->setVisible(px > 0);
        if (px > 0) verticalHeader()->setFixedWidth(px);
        return;
    }
    if (col < 0 || col >= Cols()) return;
    horizontalHeader()->setSectionHidden(col - 1, px == 0);
    if (px > 0) horizontalHeader()->resizeSection(col - 1, px);
}

int FlexGrid::cellTextWidth(const QString& text) {
    // A text is measured by the advances of its characters: laying out each
    // of thousands of labels whole (an import writes a contour at a time)
    // costs more than the import, and asking the font for every character
    // costs a good part of it. Pairs the font kerns may differ from the sum
    // by a pixel or two: half a character more keeps every label whole.
    const QFont& font = viewport()->font();
    const QFontMetrics fm(font);
    // The cache of advances is made once and cleared whenever the viewport font changes, since its
    // widths hold for one font only.
    if (!advances_ || advances_->font != font) {
        if (!advances_) advances_ = std::make_unique<Advances>();
        advances_->font = font;
        advances_->slack = fm.averageCharWidth() / 2 + 1;
        advances_->of.fill(-1);
    }
    Advances& a = *advances_;
    const QString line = ТекстССимволами(text);
    // The slack starts the sum: with an average character of 7 pixels, every text is measured 4
    // pixels wider.
    int width = a.slack;
    for (qsizetype i = 0; i < line.size(); ++i) {
        QChar c = line[i];
        if (c == u'\n' || c == u'\r' || c == u'\t') c = u' '; // as the cell shows them
        // Characters within the table are measured once and then read back; -1 marks one not yet
        // measured.
        if (c.unicode() < a.of.size()) {
            qint16& known = a.of[c.unicode()];
            if (known < 0) known = qint16(fm.horizontalAdvance(c));
            width += known;
        } else if (c.isHighSurrogate() && i + 1 < line.size()) {
            width += fm.horizontalAdvance(line.mid(i, 2));
            ++i;
        } else {
            width += fm.horizontalAdvance(c);
        }
    }
    return width;
}

void FlexGrid::fitColumnToTextWidth(int col, int textWidth) {
    // Only widens a data column that exists and is shown; a wider column is never narrowed.
    if (col < 1 || col >= Cols() || ColWidth(col) == 0) return;
    // The cell's room lies within the margins and the grid line.
    const int needed = textWidth + 2 * CellTextMargin + (showGrid() ? 1 : 0);
    if (horizontalHeader()->sectionSize(col - 1) < needed) horizontalHeader()->resizeSection(col - 1, needed);
}

bool FlexGrid::isCellTextCut(int row, int col) const {
    // Fixed cells and cells out of range count as never cut.
    if (row < 1 || col < 1 || row >= Rows() || col >= Cols()) return false;
    const QModelIndex index = model()->index(row - 1, col - 1);
    return lineIsCut(viewport()->fontMetrics(), cellLine(TextMatrixRef(row, col)),
                     cellTextRect(visualRect(index)).width());
}

int FlexGrid::RowHeight(int row) const {
    if (row == 0) {
        const QHeaderView* h = horizontalHeader();
        // A header height set through setRowHeight is reported as set; otherwise the header's own
        // preferred height.
        return h->isHidden() ? 0 : twips(headerRowHeight_ > 0 ? headerRowHeight_ : h->sizeHint().height());
    }
    if (row < 0 || row >= Rows() || verticalHeader()->isSectionHidden(row - 1)) return 0;
    return twips(verticalHeader()->sectionSize(row - 1));
}

void FlexGrid::setRowHeight(int row, int twipsHeight) {
    // As setColWidth: negative restores the default row height, 0 hides the row or, for row 0, the
    // header row.
    const int px = twipsHeight < 0 ? verticalHeader()->defaultSectionSize() : ТвипыВПиксели(twipsHeight);
    if (row == 0) {
        headerRowHeight_ = px;
        horizontalHeader()->setVisible(px > 0);
        if (px > 0) horizontalHeader()->setFixedHeight(px);
        return;
    }
    if (row < 0 || row >= Rows()) return;
    verticalHeader()->setSectionHidden(row - 1, px == 0);
    if (px > 0) verticalHeader()->resizeSection(row - 1, px);
}

// The rectangle of a cell in the grid control's own coordinates.
QRect FlexGrid::cellRect(int row, int col) const {
    const QRect vp = viewport()->geometry();
    const QHeaderView* h = horizontalHeader();
    const QHeaderView* v = verticalHeader();
    int x = 0, w = 0, y = 0, ht = 0;
    if (col == 0) {
        x = v->geometry().x();
        w = v->isHidden() ? 0 : v->width();
    } else {
        // The viewport's offset is added to the section's position in the viewport, so a
        // scrolled-away cell gets coordinates outside the visible area.
        x = vp.x() + h->sectionViewportPosition(col - 1);
        w = h->isSectionHidden(col - 1) ? 0 : h->sectionSize(col - 1);
    }
    if (row == 0) {
        y = h->geometry().y();
        ht = h->isHidden() ? 0 : h->height();
    } else {
        y = vp.y() + v->sectionViewportPosition(row - 1);
        ht = v->isSectionHidden(row - 1) ? 0 : v->sectionSize(row - 1);
    }
    return QRect(x, y, w, ht);
}

void FlexGrid::scrollToCell(int row, int col) {
    // Updates the geometries first, so rows just added are known to the view; a fixed row is never
    // scrolled to, and a fixed column keeps the current left column.
    if (row < 1 || columnCount() == 0) return;
    updateGeometries();
    const int column = col >= 1 ? col - 1 : qMax(0, LeftCol() - 1);
    scrollTo(model()->index(row - 1, column), EnsureVisible);
}

int FlexGrid::CellLeft() {
    // The cell is scrolled into view before it is measured, so the position reported is one where
    // it can be seen; the three below do the same.
    scrollToCell(row_, col_);
    return twips(cellRect(row_, col_).x());
}

int FlexGrid::CellTop() {
    scrollToCell(row_, col_);
    return twips(cellRect(row_, col_).y());
}

int FlexGrid::CellWidth() {
    scrollToCell(row_, col_);
    return twips(cellRect(row_, col_).width());
}

int FlexGrid::CellHeight() {
    scrollToCell(row_, col_);
    return twips(cellRect(row_, col_).height());
}

OleColor FlexGrid::CellBackColor() const {
    const FlexCell* c = cells_->cell(row_, col_);
    // A cell that does not exist reports colour 0.
    return c ? c->back() : 0;
}

void FlexGrid::setCellBackColor(OleColor color) {
    setCellBackColorAt(row_, col_, color);
}

void FlexGrid::setCellBackColorAt(int row, int col, OleColor color) {
    if (FlexCell* c = cells_->cell(row, col)) {
        c->look().back = color;
        cells_->cellChanged(row, col);
    }
}

OleColor FlexGrid::CellForeColor() const {
    const FlexCell* c = cells_->cell(row_, col_);
    return c ? c->fore() : 0;
}

void FlexGrid::setCellForeColor(OleColor color) {
    setCellForeColorAt(row_, col_, color);
}

void FlexGrid::setCellForeColorAt(int row, int col, OleColor color) {
    if (FlexCell* c = cells_->cell(row, col)) {
        c->look().fore = color;
        cells_->cellChanged(row, col);
    }
}

QPixmap FlexGrid::CellPicture() const {
    const FlexCell* c = cells_->cell(row_, col_);
    return c && c->picture() ? *c->picture() : QPixmap();
}

void FlexGrid::setCellPicture(const QPixmap& picture) {
    setCellPictureAt(row_, col_, picture);
}

void FlexGrid::setCellPictureAt(int row, int col, const QPixmap& picture) {
    if (FlexCell* c = cells_->cell(row, col)) {
        if (picture.isNull()) {
            if (c->picture()) c->look().picture.reset();
        } else {
            // A picture already given to one of the last few cells is shared by its cache key
            // instead of copied, so a column of identical icons holds one pixmap.
            const auto same = std::find_if(lastPictures_.begin(), lastPictures_.end(), [&](const auto& p) {
                return p && p->cacheKey() == picture.cacheKey();
            });
            if (same != lastPictures_.end()) {
                c->look().picture = *same;
            } else {
                c->look().picture = std::make_shared<const QPixmap>(picture);
                // The recent pictures form a ring: each new picture replaces the oldest.
                lastPictures_[nextPicture_++ % lastPictures_.size()] = c->picture();
            }
        }
        cells_->cellChanged(row, col);
    }
}

int FlexGrid::CellPictureAlignment() const {
    const FlexCell* c = cells_->cell(row_, col_);
    return c && c->pictureAlignment() >= 0 ? c->pictureAlignment() : DefaultPictureAlignment;
}

void FlexGrid::setCellPictureAlignment(int alignment) {
    setCellPictureAlignmentAt(row_, col_, alignment);
}

void FlexGrid::setCellPictureAlignmentAt(int row, int col, int alignment) {
    if (FlexCell* c = cells_->cell(row, col)) {
        // Any alignment is kept in the 0 to 9 range drawPicture knows.
        c->look().pictureAlignment = qint8(std::clamp(alignment, 0, 9));
        cells_->cellChanged(row, col);
    }
}

void FlexGrid::setCellColorsAt(int row, int col, OleColor back, OleColor fore) {
    if (FlexCell* c = cells_->cell(row, col)) {
        FlexCellLook& look = c->look();
        look.back = back;
        look.fore = fore;
        cells_->cellChanged(row, col);
    }
}

void FlexGrid::setCellSharedPictureAt(int row, int col, const std::shared_ptr<const QPixmap>& picture,
                                      int alignment) {
    FlexCell* c = cells_->cell(row, col);
    if (!c) return;
    // A null or empty picture removes the cell's picture; a negative alignment keeps the one the
    // cell has.
    if (picture && !picture->isNull())
        c->look().picture = picture;
    else if (c->picture())
        c->look().picture.reset();
    if (alignment >= 0) c->look().pictureAlignment = qint8(std::clamp(alignment, 0, 9));
    cells_->cellChanged(row, col);
}

bool FlexGrid::shareCellLookAt(int row, int col, const QExplicitlySharedDataPointer<FlexCellLook>& look) {
    FlexCell* c = cells_->cell(row, col);
    // Only a cell with no look of its own takes the shared one; false leaves the cell as it was.
    if (!c || c->hasLook()) return false;
    c->shareLook(look);
    cells_->cellChanged(row, col);
    return true;
}

void FlexGrid::setBackColor(OleColor color) {
    backColor_ = color;
    QPalette pal = palette();
    // The back colour becomes the palette's Base, which the view fills under cells with no colour
    // of their own.
    pal.setColor(QPalette::Base, colorFromOle(color));
    setPalette(pal);
}

void FlexGrid::setForeColorFixed(OleColor color) {
    foreColorFixed_ = color;
    applyFixedForeColor();
}

// Both headers get the colour for their text, whichever of the two roles their style paints with.
void FlexGrid::applyFixedForeColor() {
    const QColor c = colorFromOle(foreColorFixed_);
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        QPalette pal = header->palette();
        pal.setColor(QPalette::ButtonText, c);
        pal.setColor(QPalette::WindowText, c);
        header->setPalette(pal);
    }
}

void FlexGrid::setRedraw(bool on) {
    // Turning it back on repaints the whole grid once; turning it off again
    // while it is off changes nothing (writers of many parcels nest).
    if (!on && !redraw_ && !updatesEnabled()) return;
    redraw_ = on;
    setUpdatesEnabled(on);
}

int FlexGrid::TopRow() const {
    // The first data row at the top edge; an empty view, where no section is there, reports 1.
    return qMax(0, verticalHeader()->logicalIndexAt(0)) + 1;
}

void FlexGrid::setTopRow(int row) {
    if (rowCount() == 0) return;
    // The range of the scroll bar is brought up to date first; scrolling is per item, so row n is
    // scroll value n - 1.
    updateGeometries();
    verticalScrollBar()->setValue(qBound(1, row, Rows() - 1) - 1);
}

int FlexGrid::LeftCol() const {
    return qMax(0, horizontalHeader()->logicalIndexAt(0)) + 1;
}

GridError FlexGrid::AddItem(const QString& item, int index) {
    // A negative index appends after the last row; otherwise rows 1 to Rows() are accepted, never
    // the fixed row.
    if (index < 0) index = Rows();
    if (index < 1 || index > Rows()) return GridError::InvalidRow;
    cells_->insertGridRow(index);
    // Tab-separated fields fill the row from column 0, fixed column included: "a\tb\tc" in a
    // 2-column grid writes "a" and "b" and drops "c".
    const QStringList fields = item.split(QLatin1Char('\t'));
    for (int c = 0; c < qMin(int(fields.size()), Cols()); ++c)
        setTextMatrix(index, c, fields[c]);
    return GridError::None;
}

GridError FlexGrid::RemoveItem(int row) {
    if (row < 1 || row >= Rows()) return GridError::InvalidRow;
    // The last data row is never removed.
    if (Rows() <= 2) return GridError::LastNonFixedRow;
    cells_->removeGridRow(row);
    clampCursor();
    return GridError::None;
}

GridError FlexGrid::RemoveItems(int row, int count) {
    if (count <= 0) return GridError::None;
    if (row < 1 || row >= Rows()) return GridError::InvalidRow;
    // Rows past the end are not there to take, as RemoveItem finds them one by one.
    const int there = std::min(count, Rows() - row);
    const int taken = std::min(there, Rows() - 2);
    if (taken > 0) {
        cells_->removeGridRows(row, taken);
        clampCursor();
    }
    return taken < there ? GridError::LastNonFixedRow : GridError::None;
}

void FlexGrid::Clear() {
    cells_->clearCells();
}

void FlexGrid::onHeaderPressed(Qt::Orientation orientation, int section) {
    setFocus(Qt::MouseFocusReason);
    if (orientation == Qt::Horizontal) {
        // A column header selects the whole column from the first data row down.
        if (Rows() > 1) moveCursor(1, section + 1, Rows() - 1, section + 1);
    } else if (Cols() > 1) {
        // Shift extends the rows selected from the current row.
        const bool extend = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
        // A row header selects the row across all data columns; with Shift the current row stays
        // the anchor.
        moveCursor(extend ? row_ : section + 1, 1, section + 1, Cols() - 1);
    }
}

void FlexGrid::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    // Set even for a press outside any cell, so the release still raises Click.
    clickPending_ = true;
    const QModelIndex index = indexAt(e->position().toPoint());
    if (!index.isValid()) return;
    const int row = index.row() + 1, col = index.column() + 1;
    // Shift keeps the current cell and moves only the selection corner; a plain press makes the
    // pressed cell current and its only selection.
    if (e->modifiers() & Qt::ShiftModifier)
        moveCursor(row_, col_, row, col);
    else
        moveCursor(row, col, row, col);
    mouseSelecting_ = true;
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e) {
    // Only a drag that began with a press in a cell extends the selection, always from the current
    // cell.
    if (!mouseSelecting_ || !(e->buttons() & Qt::LeftButton)) return;
    const QModelIndex index = indexAt(e->position().toPoint());
    if (index.isValid()) moveCursor(row_, col_, index.row() + 1, index.column() + 1);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    mouseSelecting_ = false;
    // At most one Click per press, raised on release.
    if (clickPending_) {
        clickPending_ = false;
        Q_EMIT Click();
    }
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) Q_EMIT DblClick();
}

void FlexGrid::focusInEvent(QFocusEvent* e) {
    // The view's own focus handling would pick a current index and scroll to it.
    QFrame::focusInEvent(e);
    viewport()->update();
    Q_EMIT GotFocus();
}

void FlexGrid::keyPressEvent(QKeyEvent* e) {
    int key = vbKeyCode(e);
    if (key) {
        Q_EMIT KeyDown(key, vbShiftState(e->modifiers()));
        if (key == 0) return;
    }
    const int lastRow = Rows() - 1, lastCol = Cols() - 1;
    const bool extend = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    // Visible rows less one, at least one: a 200-pixel viewport with 20-pixel rows pages by 9.
    const int page = qMax(1, viewport()->height() / qMax(1, verticalHeader()->defaultSectionSize()) - 1);
    // With Shift the keys move the selection corner and the current cell stays.
    int r = extend ? rowSel_ : row_, c = extend ? colSel_ : col_;
    bool navigation = true;
    switch (e->key()) {
    case Qt::Key_Up:
        --r;
        break;
    case Qt::Key_Down:
        ++r;
        break;
    case Qt::Key_Left:
        --c;
        break;
    case Qt::Key_Right:
        ++c;
        break;
    case Qt::Key_PageUp:
        r -= page;
        break;
    case Qt::Key_PageDown:
        r += page;
        break;
    case Qt::Key_Home:
        c = 1;
        if (ctrl) r = 1;
        break;
    case Qt::Key_End:
        c = lastCol;
        if (ctrl) r = lastRow;
        break;
    default:
        navigation = false;
    }
    if (navigation) {
        // A grid with no data rows or columns takes no navigation.
        if (lastRow < 1 || lastCol < 1) return;
        r = qBound(1, r, lastRow);
        c = qBound(1, c, lastCol);
        if (extend)
            moveCursor(row_, col_, r, c);
        else
            moveCursor(r, c, r, c);
        // The cell moved to, or the corner when extending, is scrolled into view.
        scrollToCell(r, c);
        return;
    }
    const QString text = e->text();
    if (!text.isEmpty()) {
        int ascii = text.at(0).unicode();
        // The code of the first character typed, for keys that are not navigation.
        Q_EMIT KeyPress(ascii);
    }
    // Left unaccepted, so the key goes on to the parent widgets.
    e->ignore();
}
