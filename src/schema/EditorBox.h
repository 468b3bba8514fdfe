#pragma once
// The viewer-editor's text box: a Scintilla editor that holds the document as
// UTF-8 with its own line ends, so a file saved unchanged gives back its bytes.
// A document of very long lines gets line breaks of display only, left out of
// the text read back. The box keeps their places itself, moving them with each
// change. A break is shown by a byte that is never a line end of the document
// on its own (editortext::BreakByte): whatever puts text in, a command that
// copies or rewrites text with breaks in it (a case change, a duplicate,
// lines moved or swapped, an undo) brings them along as breaks, and text from
// outside (typed, pasted, dropped) comes with the document's own line ends.
// A byte order mark is the file's, not text: it is kept beside the text box,
// never shown there, so that nothing selects or deletes it.
// The library's headers use Qt's keywords, which this program switches off.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintilla.h>
#undef signals
#undef slots

#include "schema/EditorText.h"

class EditorBox : public QsciScintilla {
    Q_OBJECT
  public:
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
    // The text has changed, and the display breaks are known again where it
    // changed (unlike textChanged(), which comes before).
    void changed();

  protected:
    // Copy, cut and drag take text without its display breaks.
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;
    // Text pasted or dropped comes with the document's line ends.
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;
    // Ctrl+U and Ctrl+Shift+U change the case of every letter of the
    // selection (Unicode case mapping).
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void modified(int position, int type, const char* text, int length);
    void changeCase(bool upper);
    editortext::BreakByte breakByte_;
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
    std::vector<Piece> documentPieces() const;
    QByteArray documentBytes(qsizetype from, qsizetype to) const;

    // The places of the display breaks in the text box, ascending: laid with
    // the text, moved by each insertion and deletion as it is notified, a
    // break deleted gone, each byte of breakByte_ inserted a break. Text
    // inserted at a break's place goes before it, so a break is never taken by it.
    std::vector<qsizetype> breaks_;
    // Display breaks before the place `pos` of the text box (`atPos`: the one
    // at `pos` too).
    qsizetype breaksBefore(qsizetype pos, bool atPos = false) const;

    // The place in the text box `charPos` UTF-16 units of the document on;
    // where display breaks stand there, the place after them (`afterBreaks`)
    // or before them.
    qsizetype bytePosOfChar(qsizetype charPos, bool afterBreaks) const;
    qsizetype charPosOfByte(qsizetype bytePos) const;
};
