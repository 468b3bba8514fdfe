#pragma once
// The viewer-editor's text box: a Scintilla editor that holds the document as
// UTF-8 with its own line ends, so a file saved unchanged gives back its bytes.
// Long lines get line breaks of display only, left out of the text read back:
// a file's long lines as it is laid in, and a shown line an edit makes longer
// than editortext::kLongestShownLine, whatever made it (typed, pasted,
// dropped, duplicated, lines joined), in the same step of the undo history.
// The box keeps the places of the breaks itself and knows where each break
// that text brings along comes from: a command that copies or rewrites text
// with breaks in it (a case change, a duplicate) brings them as breaks, an
// undo or redo gives back the breaks its text had, and text from outside
// (typed, pasted, dropped) holds none and comes with the document's own line
// ends, whatever line ends the document has (one kind, or several).
// A byte order mark is the file's, not text: it is kept beside the text box,
// never shown there, so that nothing selects or deletes it.
// The library's headers use Qt's keywords, which this program switches off.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintilla.h>
#undef signals
#undef slots

#include "schema/EditorText.h"

#include <QClipboard>

class EditorBox : public QsciScintilla {
    Q_OBJECT
  public:
    // What a test brings about that the platform it runs on lacks.
    struct seams {
        // Set, what the middle button pastes in place of the system's
        // selection, on a platform that keeps one or none (offscreen). A
        // rectangle in it is still the library's to paste, from the system's.
        static inline const QMimeData* selection = nullptr;
    };

    explicit EditorBox(QWidget* parent = nullptr);

    // Shows UTF-8 bytes; the undo history starts afresh.
    void setDocument(const QByteArray& utf8);
    // The document as the user wrote it (display breaks left out, its byte
    // order mark first where the text laid in had one).
    QByteArray documentBytes() const;
    QString toPlainText() const;
    void setPlainText(const QString& text);
    // Display breaks currently in the shown text.
    qsizetype displayBreaks() const;

    // Whether the text differs from the one last laid in (or taken as laid
    // in), by the change mark's rule (editortext::sameText).
    bool differsFromLoaded() const;
    // The text as it stands becomes the one compared with (after a save).
    void takeAsLoaded();

    // Positions in UTF-16 units of the document (toPlainText()): the display
    // breaks are not counted.
    qsizetype selectionStartChar() const;
    // The selection as the document holds it.
    QString selectedPlainText() const;
    void selectChars(qsizetype start, qsizetype length);
    // The 1-based line of the document at the selection's end.
    int lineOfSelectionEnd() const;

  Q_SIGNALS:
    // The text has changed: once an edit, an undo or a redo is over, its
    // display breaks known again.
    void changed();
    // Text pasted or dropped held characters that XML allows in no document,
    // which were left out: `note` says which, and how many.
    void leftOut(const QString& note);

  public Q_SLOTS:
    // As the keys do (the menu of the text box and the window's toolbar come here).
    void paste() override;
    void cut() override;
    void undo() override;
    void redo() override;

  protected:
    // Copy, cut and drag take text without its display breaks.
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;
    // Text pasted or dropped comes with the document's line ends, without
    // the characters XML forbids (leftOut_ counts them).
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;
    // Ctrl+U and Ctrl+Shift+U change the case of every letter of the
    // selection (Unicode case mapping). Every key, input method text and drop
    // that changes the text is one edit (editing()).
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    void modified(int position, int type, int length);
    // A paste of `source` (the clipboard's text, or the system's selection),
    // one edit; `library` pastes what the box leaves to the library.
    template <typename Library> void pasteFrom(const QMimeData* source, Library library);
    // What the text last taken from outside left out; told once it is put in.
    mutable editortext::LeftOut leftOut_;
    void tellLeftOut();
    // The line end Enter puts in at the main selection (editortext::LineEnds::newLineBetween).
    editortext::LineEnds::Eol newLineAtSelection() const;
    void changeCase(bool upper);
    editortext::LineEnds lineEnds_;
    // "\xEF\xBB\xBF" where the text laid in began with it, else empty.
    QByteArray mark_;
    qsizetype markUnits() const { return mark_.isEmpty() ? 0 : 1; }
    // Until the first change the text is the one laid in, and no comparison is needed.
    bool unchanged_ = true;
    QByteArray loaded_;

    // The document's bytes where they lie in the text box, in order, the
    // display breaks left out; valid until the text changes.
    struct Piece {
        const char* data;
        qsizetype size;
    };
    std::vector<Piece> documentPieces(qsizetype from, qsizetype to) const;
    // The bytes of the text box from `from` to `to` as they lie, breaks and all.
    std::vector<Piece> rangePieces(qsizetype from, qsizetype to) const;
    QByteArray rangeBytes(qsizetype from, qsizetype to) const;
    // A copy's text (`text`) without its display breaks: where the selection,
    // or its whole lines, hold that text, what the document holds there.
    QByteArray copiedDocument(const QByteArray& text) const;
    std::vector<Piece> documentPieces() const;
    QByteArray documentBytes(qsizetype from, qsizetype to) const;

    // The places of the display breaks in the text box, ascending: laid with
    // the text, moved by each insertion and deletion as it is notified, a
    // break deleted gone. Text inserted at a break's place goes before it, so
    // a break is never taken by it.
    std::vector<qsizetype> breaks_;
    // The display breaks that text inserted brings, by their places in it:
    // of an undo or redo, those the text had (history_); of a command of the
    // box's own (pending_: a break put in, a case change) those it says; of
    // a duplicate those of the text it copies; of anything else none.
    struct Change {
        bool insertion;
        qsizetype position, length;
        std::vector<qsizetype> breaks;
    };
    // The changes of the text box's undo history, one for each change it
    // keeps, in order; `done_` of them are done (the others can be redone).
    std::vector<Change> history_;
    size_t done_ = 0;
    struct Pending {
        qsizetype position = -1, length = 0;
        std::vector<qsizetype> breaks;
    } pending_;
    bool duplicating_ = false;
    std::vector<qsizetype> insertedBreaks(qsizetype position, qsizetype length);

    // How a command of the user's goes into the undo history. Once it is
    // over, the shown lines it left longer than editortext::kLongestShownLine
    // are broken: in its own step (OneStep: a command that may join long
    // lines or put in long text, for an undo must not take the breaks away
    // alone), or in a step of their own after it (AsItComes: a command that
    // could not make such a line, so never, and whose step the library may
    // join to the one before, as it does with letters typed). An undo or
    // redo (History) gives back the text with the breaks it had.
    enum class Edit { AsItComes, OneStep, History };
    template <typename Run> void editing(Edit edit, Run run);
    // Whether typing `added` bytes or deleting at each selection may leave a
    // shown line longer than the longest kept.
    bool mayMakeLongLine(qsizetype added) const;
    int editDepth_ = 0;
    bool breaking_ = false;
    // The text changed since changed() was last told.
    bool changedSince_ = false;
    bool settleQueued_ = false;
    // The stretch of the text box the edits of the user since the last
    // breaking changed, [from, to]; from > to: none.
    qsizetype touchedFrom_ = 1, touchedTo_ = 0;
    void touch(qsizetype position, qsizetype inserted, qsizetype deleted);
    // Breaks the shown lines of the stretch touched that are too long, as a
    // step of the undo history of its own when `ownStep`.
    void breakLongLines(bool ownStep);
    // Puts in a display break at `position`.
    void insertBreak(qsizetype position);

    // Display breaks before the place `pos` of the text box (`atPos`: the one
    // at `pos` too).
    qsizetype breaksBefore(qsizetype pos, bool atPos = false) const;

    // The place in the text box `charPos` UTF-16 units of the document on;
    // where display breaks stand there, the place after them (`afterBreaks`)
    // or before them.
    qsizetype bytePosOfChar(qsizetype charPos, bool afterBreaks) const;
    qsizetype charPosOfByte(qsizetype bytePos) const;
};
