// The sub-record editor's grid clipboard.
#include "EditorFixture.h"

#include "core/GridHelpers.h"

using Answer = dlg::Answer;

namespace {

class Clipboard : public EditorFixture {
  protected:
    // Every test works on the Clients/Organization grid of a Clients2017 editor, on its second
    // tab. The grid must have 11 columns, and FGIndexM is set to that grid so the editor's
    // clipboard commands act on it.
    void SetUp() override {
        EditorFixture::SetUp();
        w = open(QStringLiteral("Clients2017"));
        ASSERT_TRUE(w);
        w->TS1->setSelectedItem(1);
        g = w->FG.at(id(w, "Clients/Organization"));
        ASSERT_TRUE(g);
        ASSERT_EQ(g->Cols(), 11);
        w->FGIndexM = id(w, "Clients/Organization");
    }
    // Row 0 is the header, hence one extra row. Each string is split on spaces into columns from 1
    // onward, and cells it does not name are not written.
    void fill(const QStringList& rows) {
        g->setRows(int(rows.size()) + 1);
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = rows[r].split(u' ');
            for (int c = 0; c < cells.size(); ++c)
                g->setTextMatrix(r + 1, c + 1, cells[c]);
        }
    }
    // Joins the cells of one row with spaces, by default columns 1 to 5, so a whole row can be
    // compared as one string.
    QString row(int r, int from = 1, int to = 5) const {
        QStringList cells;
        for (int c = from; c <= to; ++c)
            cells << g->TextMatrix(r, c);
        return cells.join(u' ');
    }
    // Pastes with the grid focused, as the Paste button does.
    void paste(const QString& text) {
        QApplication::clipboard()->setText(text);
        g->setFocus();
        // true takes the Paste-button path; false, as in the cell-editor test, stands for Ctrl+V.
        w->Вставить(true);
    }
    frmMDMulti* w = nullptr;
    FlexGrid* g = nullptr;
};

} // namespace

TEST_F(Clipboard, CopiesTheSelection) {
    fill({"a b c", "d e f"});
    ВыделитьЯчейки(*g, 1, 1, 2, 3);
    // Yes copies the whole selection with tabs between cells and CR LF between rows, with no final
    // line break.
    dlg::script::answer(Answer::Yes);
    w->CopyClipboard(*g);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a\tb\tc\r\nd\te\tf"));
    // Selected upwards: the same block; No copies the current cell only.
    ВыделитьЯчейки(*g, 2, 3, 1, 1);
    dlg::script::answer(Answer::No);
    w->CopyClipboard(*g);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("f"));
    // One cell with the cell editor focused: what is selected in the editor.
    ВыделитьЯчейки(*g, 1, 2, 1, 2);
    w->txtEdit->show();
    w->txtEdit->setText(QStringLiteral("bcd"));
    w->txtEdit->setSelection(1, 2);
    w->txtEdit->setFocus();
    // With the cell editor focused, only its selected text is copied. Both scripted answers have
    // been used up by the two grid copies.
    w->КопироватьВБуфер();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("cd"));
    EXPECT_EQ(dlg::script::pending(), 0u);
}

TEST_F(Clipboard, SingleValueIntoSeveralCells) {
    fill({"a b c", "d e f", "g h i"});
    ВыделитьЯчейки(*g, 1, 1, 3, 2);
    dlg::script::answer(Answer::Yes);
    // The single value fills every cell of the 3-by-2 selection after one question. Column 3 keeps
    // its letters, which u"cfi" supplies row by row. The editor is marked unsaved and redrawing is
    // turned back on.
    paste(QStringLiteral("x"));
    EXPECT_EQ(dlg::script::asked().at(0).text, QStringLiteral("Вставить текст во все выделенные ячейки?"));
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(row(r, 1, 3), QStringLiteral("x x ") + QChar(u"cfi"[r - 1]));
    EXPECT_EQ(status(w), QStringLiteral("Вставка успешно выполнена."));
    EXPECT_TRUE(w->NoSaveM);
    EXPECT_TRUE(g->Redraw());
}

TEST_F(Clipboard, SingleValueIntoTheCellEditor) {
    fill({"abc"});
    w->Статус(QString());
    ВыделитьЯчейки(*g, 1, 1, 1, 1);
    w->txtEdit->show();
    w->txtEdit->setText(QStringLiteral("abc"));
    w->txtEdit->setSelection(1, 1);
    w->txtEdit->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("XY"));
    // Ctrl+V: the editor's own paste puts the value in; nothing said.
    w->Вставить(false);
    EXPECT_EQ(w->txtEdit->text(), QStringLiteral("abc"));
    EXPECT_EQ(status(w), QString());
    // The Paste button: the value replaces the editor's selection, the caret after it.
    w->Вставить(true);
    EXPECT_EQ(w->txtEdit->text(), QStringLiteral("aXYc"));
    EXPECT_EQ(w->txtEdit->cursorPosition(), 3);
    EXPECT_EQ(status(w), QStringLiteral("Вставка успешно выполнена."));
}

TEST_F(Clipboard, BlockIntoOneCellWidenedOrNot) {
    fill({"1 2 3", "4 5 6"});
    ВыделитьЯчейки(*g, 2, 1, 2, 1);
    dlg::script::answer(Answer::Yes);
    // A 2-by-2 block into one cell asks whether to widen. Yes grows the grid from 3 rows to 4 and
    // numbers the new row 3 in column 0. Cell 2,3 keeps "6".
    paste(QStringLiteral("a\tb\r\nc\td"));
    EXPECT_TRUE(dlg::script::asked().at(0).text.startsWith(QStringLiteral("Выделенная Вами область меньше")));
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_EQ(row(2, 1, 3), QStringLiteral("a b 6"));
    EXPECT_EQ(row(3, 1, 2), QStringLiteral("c d"));
    EXPECT_EQ(g->TextMatrix(3, 0), QStringLiteral("3"));
    EXPECT_EQ(status(w), QStringLiteral("Вставка успешно выполнена."));

    fill({"1 2 3", "4 5 6"});
    ВыделитьЯчейки(*g, 1, 1, 1, 1);
    // Answered No, only the block's first value goes into the selected cell, and the rest of the
    // grid is untouched.
    dlg::script::answer(Answer::No);
    paste(QStringLiteral("a\tb\r\nc\td"));
    EXPECT_EQ(row(1, 1, 3), QStringLiteral("a 2 3"));
    EXPECT_EQ(row(2, 1, 3), QStringLiteral("4 5 6"));
}

TEST_F(Clipboard, BlockRepeatedOverTheSelection) {
    fill({"1 2 3 4 5"});
    ВыделитьЯчейки(*g, 1, 1, 1, 5);
    dlg::script::answer(Answer::Yes);
    // A 1-by-2 block is repeated only as many whole times as it fits: five or four selected cells
    // both get "a b a b", and column 5 keeps its value.
    paste(QStringLiteral("a\tb"));
    EXPECT_EQ(dlg::script::asked().at(0).text, QStringLiteral("Вставить данные в выделенную область?"));
    EXPECT_EQ(row(1), QStringLiteral("a b a b 5"));
    fill({"1 2 3 4 5"});
    ВыделитьЯчейки(*g, 1, 1, 1, 4);
    dlg::script::answer(Answer::Yes);
    paste(QStringLiteral("a\tb"));
    EXPECT_EQ(row(1), QStringLiteral("a b a b 5"));
}

TEST_F(Clipboard, BlockPastTheLastColumn) {
    fill({"1"});
    // Column 9 of 11 leaves only columns 9 and 10, so a second question follows. Yes pastes the
    // two values that fit and drops "c".
    ВыделитьЯчейки(*g, 1, 9, 1, 9);
    dlg::script::answer(Answer::Yes); // widen
    dlg::script::answer(Answer::Yes); // not enough columns: paste anyway
    paste(QStringLiteral("a\tb\tc"));
    ASSERT_EQ(dlg::script::asked().size(), 2u);
    EXPECT_EQ(dlg::script::asked()[1].text,
              QStringLiteral("Не хватает столбцов для вставки. Все равно вставить?"));
    EXPECT_EQ(row(1, 9, 10), QStringLiteral("a b"));
    // Answered No: nothing changes and the paste says so.
    dlg::script::clear();
    fill({"1"});
    ВыделитьЯчейки(*g, 1, 9, 1, 9);
    dlg::script::answer(Answer::Yes);
    dlg::script::answer(Answer::No);
    paste(QStringLiteral("x\ty\tz"));
    EXPECT_EQ(row(1, 9, 10), QStringLiteral("a b"));
    EXPECT_EQ(status(w), QStringLiteral("Вставка не выполнена."));
    EXPECT_TRUE(g->Redraw());
}

TEST_F(Clipboard, ShortLinesAndTheFinalLineBreak) {
    fill({"1 2 3", "4 5 6"});
    ВыделитьЯчейки(*g, 1, 1, 1, 1);
    dlg::script::answer(Answer::Yes);
    // A spreadsheet ends its text with CR LF: that is no third row.
    paste(QStringLiteral("a\tb\tc\r\nd\r\n"));
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(row(1, 1, 3), QStringLiteral("a b c"));
    EXPECT_EQ(row(2, 1, 3), QStringLiteral("d 5 6"));
}

TEST_F(Clipboard, CancelledPasteChangesNothing) {
    fill({"1 2"});
    ВыделитьЯчейки(*g, 1, 1, 1, 1);
    // Cancel leaves the cells and the unsaved flag as they were, but still restores redrawing and
    // reports failure.
    dlg::script::answer(Answer::Cancel);
    paste(QStringLiteral("a\tb"));
    EXPECT_EQ(row(1, 1, 2), QStringLiteral("1 2"));
    EXPECT_EQ(status(w), QStringLiteral("Вставка не выполнена."));
    EXPECT_TRUE(g->Redraw());
    EXPECT_FALSE(w->NoSaveM);
}
