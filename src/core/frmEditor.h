#pragma once
// The text and XML viewer window: shows a protocol or a document in one large
// text box, titled by the file's path, with the caret's line in the status
// bar. A small stand-in until the full editor (search, saving, document
// commands) takes its place; its public variables are the ones callers set.
#include <QDialog>

class QPlainTextEdit;
class QStatusBar;

class frmEditor : public QDialog {
    Q_OBJECT
  public:
    explicit frmEditor(QWidget* parent = nullptr);

    // Set by the caller before the window loads.
    QString txt;          // the text shown
    QString sd;           // folder of the shown file
    QString sfl;          // its file name
    bool sLog = false;    // plain text (a protocol) rather than an electronic document
    bool sAct = false;    // kept for the caller; the window does not read it
    bool sEncode = false; // the text was decoded from UTF-8 rather than Windows-1251

    QPlainTextEdit* Text1 = nullptr;
    QStatusBar* SB1 = nullptr;

    // Puts txt into the text box, sets the caption and the size; runs once,
    // before the window is first shown at the latest.
    void Form_Load();
    // The caption: the path in log mode, the document kind and the path otherwise.
    void Заголовок();
    // The kind of electronic document in a file (0: none known). The stand-in
    // knows no kinds yet, so every file is shown as plain text.
    int ПроверитьВидXML(const QString& path);
    void ПоказатьНомерСтроки();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    QString shownPath() const;
    bool loaded_ = false;
};
