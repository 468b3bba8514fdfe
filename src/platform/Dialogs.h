#pragma once
// The one way the program asks its user anything: message boxes, questions,
// input boxes, file and folder dialogs and modal windows. Real runs show Qt
// dialogs; tests switch the service to scripted mode, queue the answers and
// read back what was asked, so no test ever waits for a person.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QWidget;

namespace dlg {

enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
// Answers keep the numbers the program has always compared with.
enum class Answer { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

// The program title, the caption of every box that names none of its own.
QString programTitle();

// defaultButton counts the buttons from 1, as they stand left to right.
Answer message(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
               int defaultButton = 1, const QString& title = QString());
inline void info(const QString& text) { message(text, Buttons::Ok, Icon::Information); }
inline void warning(const QString& text) { message(text, Buttons::Ok, Icon::Exclamation); }
inline void error(const QString& text) { message(text, Buttons::Ok, Icon::Critical); }
// "Произошла непредвиденная ошибка. " with a number and a description: what a
// command reports when something it did not expect went wrong.
void unexpected(int number, const QString& description);
// As message, for a question whose Cancel button does work of its own: Esc and
// the close box answer None, not Cancel.
Answer messageEscapeNone(const QString& text, Buttons buttons = Buttons::YesNoCancel, Icon icon = Icon::Question,
                         int defaultButton = 1, const QString& title = QString());

// Input box; nullopt when the user cancels.
std::optional<QString> input(const QString& prompt, const QString& title = QString(),
                             const QString& defaultText = QString());

// The same for a password: what is typed is not shown (scripted: kind "password").
std::optional<QString> password(const QString& prompt, const QString& title = QString());

struct FileRequest {
    QString title;
    QString folder;     // start folder
    QString fileName;   // proposed name
    QString filter;     // Qt form: "Документы (*.zvt);;Все файлы (*)"
    int filterIndex = 0; // from 0; on return the index the user chose
    bool multiple = false;
};
// Open dialog: the chosen files (one unless multiple); empty when cancelled.
QStringList openFiles(FileRequest& request, QWidget* parent = nullptr);
// Save dialog: the chosen file; empty when cancelled. It does not ask before
// an existing file is chosen: the caller asks, knowing the name it will write
// (an extension added) and whether that file is its own.
QString saveFile(FileRequest& request, QWidget* parent = nullptr);
// Folder browser: the chosen folder; empty when cancelled.
QString folder(const QString& title, const QString& start, QWidget* parent = nullptr);

// Shows a dialog modally and returns its result (QDialog::Accepted / Rejected).
// A dialog narrower than its caption needs is widened first (captionWidth).
int exec(QDialog& dialog);
// The width a window needs for the window manager to show its caption whole:
// the caption in a bold title font, the window icon and the title buttons;
// never more than the work area of its screen less a margin.
int captionWidth(const QWidget& window);
// Shows a window without waiting.
void show(QWidget& window);

// ---- scripted mode (tests) ----
struct Asked {
    QString kind; // "message", "input", "password", "open", "save", "folder", "modal", "show"
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    int defaultButton = 1; // open dialogs: the filter entry offered first, from 1
    QString defaultText;   // input boxes: the proposed answer; open dialogs: the filter
};

struct Reply {
    Answer answer = Answer::None;           // message boxes
    std::optional<QString> text;            // input boxes, save and folder dialogs
    QStringList files;                      // open dialogs
    std::function<int(QDialog&)> modal;     // modal windows: act on the window, return its result
    bool closed = false;                    // message boxes: Esc or the close box
    int filterIndex = -1;                   // open dialogs: the entry chosen, from 0; -1 the one offered
    // Message boxes: called while the box is up, as a person looks at what
    // the program shows meanwhile and acts; its answer is the box's (None: as
    // `answer` and `closed` say).
    std::function<Answer(const Asked&)> meanwhile;
};

namespace script {
void enable(bool on = true);
bool enabled();
void answer(Answer a);
void input(std::optional<QString> text);
void files(QStringList files);
void modal(std::function<int(QDialog&)> act);
// The next message box is closed with Esc or its close box.
void close();
void push(Reply r);
// What was asked since the last clear(), in order.
const std::vector<Asked>& asked();
// Replies still queued (a test that queues too many has a fault to show).
size_t pending();
void clear();
} // namespace script

} // namespace dlg
