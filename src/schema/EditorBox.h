#pragma once
// The viewer-editor's text box: a Scintilla editor that holds the document as
// UTF-8 with its own line ends, so a file saved unchanged gives back its bytes.
// A document of very long lines gets line breaks of display only, marked by an
// indicator and left out of the text read back.
// The library's headers use Qt's keywords, which this program switches off.
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qsciscintilla.h>
#undef signals
#undef slots

class EditorBox : public QsciScintilla {
    Q_OBJECT
  public:
    explicit EditorBox(QWidget* parent = nullptr);

    // Shows UTF-8 bytes; the undo history starts afresh.
    void setDocument(const QByteArray& utf8);
    // The document as the user wrote it (display breaks left out).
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

    // Positions in UTF-16 units of the shown text.
    qsizetype selectionStartChar() const;
    QString selectedPlainText() const;
    void selectChars(qsizetype start, qsizetype length);
    // The 1-based line of the selection's end, counting the breaks shown.
    int lineOfSelectionEnd() const;

  private:
    // Until the first change the text is the one laid in, and no comparison is needed.
    void beforeChange(int type);
    bool unchanged_ = true;
    QByteArray loaded_;

    // The document's bytes where they lie in the text box, in order, the
    // display breaks left out; valid until the text changes.
    struct Piece {
        const char* data;
        qsizetype size;
    };
    std::vector<Piece> documentPieces() const;

    qsizetype bytePosOfChar(qsizetype charPos) const;
    qsizetype charPosOfByte(qsizetype bytePos) const;
};
