#pragma once
// The text and XML viewer-editor: shows a protocol, a template file or an
// electronic document in one large text box, titled by the file's path and,
// for a document, by its kind; marks the title when the text is edited and
// offers search, the caret's line, font size, undo and saving. The callers set
// the public variables before the window loads, or call ОткрытьФайл.
#include "platform/Dialogs.h"
#include "platform/FileStamp.h"

#include <QDateTime>
#include <QDialog>
#include <QPair>
#include <functional>
#include <optional>

class EditorBox;
class QAction;
class QStatusBar;
class QToolBar;

class frmEditor : public QDialog {
    Q_OBJECT
  public:
    // What a test brings about at a moment it cannot catch from outside.
    struct seams {
        // Called with the path once a file's bytes are read, before the
        // window takes them as the file's.
        static inline std::function<void(const QString& path)> afterRead;
    };

    explicit frmEditor(QWidget* parent = nullptr);

    // Set by the caller before the window loads.
    QString txt;       // the text shown when the window loads; the change mark compares with what was laid in
    bool sLog = false; // text mode: a plain text or protocol rather than an electronic document
    QString sd;        // folder of the shown file
    QString sfl;       // its file name
    bool sAct = false; // kept for the caller; the window does not read it
    QString sOpPath;   // a copy of sd made at load
    bool sEncode = false; // the text was decoded from UTF-8 rather than Windows-1251
    QByteArray sCodec;    // else the declared encoding it was decoded from; empty for Windows-1251

    EditorBox* Text1 = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QStatusBar* SB1 = nullptr;

    static int StrUtils_GetCountSubStrings(const QString& text, const QString& sub, int start);
    // Writes the text to the path in the encoding and line ends it was read in;
    // an empty path asks for one (Save as).
    bool СохранитьФайл(const QString& path);
    void Заголовок();
    void Создать();
    void Открыть();
    void СохранитьКак();
    // Shows the file's text; a file that cannot be read (or is larger than the
    // window reads) is not opened: a message says why, and the window keeps
    // what it showed. False then.
    bool ОткрытьФайл(const QString& path);
    int ПроверитьВидXML(const QString& path);
    void ShowButtons(bool visible);

    // Puts txt into the text box, sets the caption and the size; runs once,
    // before the window is first shown at the latest.
    void Form_Load();
    // The file sd and sfl name is what the text box shows: a save replaces it
    // without a question unless another program changes it from now on.
    void takeFileAsShown(const struct stat* opened = nullptr);
    void Найти(bool ask);
    void ПоказатьНомерСтроки();
    void РазмерШрифта(bool larger);
    void Отменить();
    // Asks whether to save the edited text; the button pressed.
    dlg::Answer ЗапросСохранения(bool& saved);

    void Toolbar1_ButtonClick(const QString& key);
    // The window's keys, seen before the text box: true when the key goes no further.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);

    int fontSize() const;
    bool marked() const;
    QString shownPath() const;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The edited text may go: asks first when the caption bears the mark.
    bool mayDropText();
    bool readFile(const QString& path);
    void textChanged();
    void status(const QString& text);
    // A status that the line indicator leaves standing until the selection
    // changes from what it is (what a paste left out).
    void statusUntilMoved(const QString& text);
    QPair<long, long> selection() const; // anchor, caret
    std::optional<QPair<long, long>> noteAt_;
    // A command this program does not carry out says so (core/Unavailable.h).
    void недоступно(const QString& what);

    bool loaded_ = false;
    bool filling_ = false;
    bool closingAsked_ = false;
    QString ТекстПоиска;
    // The shown file as it was read or last saved.
    FileStamp shownFile_;
    // The kind of the file last read, so the caption needs no second parse.
    struct KindCache {
        FileStamp file;
        int kind = 0;
    } kindCache_;
};
