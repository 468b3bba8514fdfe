/*
 * Shows the program's message boxes, input boxes, file and folder choosers and modal windows, or,
 * while scripting is enabled, records each request in g_asked and answers it from a queue of
 * replies without opening any window. Each entry point except show holds a FocusKeeper for its
 * whole run, so the control that had the focus gets it back afterwards. message and
 * messageEscapeNone share ask, which turns a Buttons set into its answers in button order, picks
 * the default and decides what Esc gives. script::enable empties both the queue and the record;
 * every request except show takes the front reply.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <algorithm>
#include <deque>

namespace dlg {
namespace {

// While true, every entry point records the request and answers it from g_replies instead of
// opening a window.
bool g_scripted = false;
// Replies in the order the script pushed them; when the queue is empty, each request falls back:
// the default button, nullopt, an empty list or Rejected.
std::deque<Reply> g_replies;
// Every request made while scripted, in order, for the script to inspect through script::asked.
std::vector<Asked> g_asked;

// Takes the front reply off the queue, or gives nullopt when nothing is queued.
std::optional<Reply> nextReply() {
    if (g_replies.empty()) return std::nullopt;
    Reply r = std::move(g_replies.front());
    g_replies.pop_front();
    return r;
}

// Answers in button order: ask picks the default as answers[def - 1], so with YesNoCancel a
// defaultButton of 2 means No. A value outside the switch gives a single Ok.
std::vector<Answer> answersOf(Buttons b) {
    switch (b) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::Ok};
}

// Only the button's role comes from here; ask replaces its text with buttonText. None has no
// button.
QMessageBox::StandardButton standardOf(Answer a) {
    switch (a) {
    case Answer::Ok: return QMessageBox::Ok;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Abort: return QMessageBox::Abort;
    case Answer::Retry: return QMessageBox::Retry;
    case Answer::Ignore: return QMessageBox::Ignore;
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::None: break;
    }
    return QMessageBox::NoButton;
}

QString buttonText(Answer a) {
    switch (a) {
    case Answer::Ok: return QStringLiteral("ОК");
    case Answer::Cancel: return QStringLiteral("Отмена");
    case Answer::Abort: return QStringLiteral("Прервать");
    case Answer::Retry: return QStringLiteral("Повтор");
    case Answer::Ignore: return QStringLiteral("Пропустить");
    case Answer::Yes: return QStringLiteral("Да");
    case Answer::No: return QStringLiteral("Нет");
    case Answer::None: break;
    }
    return {};
}

// May be null when no window of the program is active; the box then has no parent.
QWidget* activeParent() { return QApplication::activeWindow(); }

// Gives the focus back to the control that had it before a modal window: left
// alone, the window it returns to may hand it to its first control (the file
// name on the toolbar), where the next key would land unnoticed.
class FocusKeeper {
  public:
    // Taken at construction; the QPointer turns null if the control is destroyed while the modal
    // window runs, and the destructor then does nothing.
    FocusKeeper() : control_(QApplication::focusWidget()) {}
    FocusKeeper(const FocusKeeper&) = delete;
    FocusKeeper& operator=(const FocusKeeper&) = delete;
    ~FocusKeeper() {
        QWidget* control = control_;
        // A control now hidden or disabled cannot take the focus, so it is left alone.
        if (!control || !control->isVisible() || !control->isEnabled()) return;
        QWidget* window = control->window();
        // While another modal window is open over a different window, the focus stays with that
        // one.
        if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != window) return;
        control->setFocus(Qt::ActiveWindowFocusReason);
        if (QApplication::activeWindow() != window) window->activateWindow();
    }

  private:
    QPointer<QWidget> control_;
};

// Room the title bar takes besides the caption: the window icon, the title
// buttons and their spacing.
constexpr int kTitleFurniture = 140;

// Widens a window whose caption the title bar would cut.
void widenForCaption(QWidget& window) {
    // Zero for an empty caption, so such a window passes the check below untouched.
    const int need = captionWidth(window);
    // A window wide enough is not touched: a minimum width set, even to its
    // present value, becomes explicit, and the layout no longer sets it.
    if (window.width() >= need && window.minimumWidth() >= std::min(need, window.maximumWidth())) return;
    // The maximum is raised first, so that the window may become as wide as the caption needs.
    if (window.maximumWidth() < need) window.setMaximumWidth(need);
    window.setMinimumWidth(std::max(window.minimumWidth(), need));
    if (window.width() < need) window.resize(need, window.height());
}

} // namespace

// Width of the caption in the bold application font plus kTitleFurniture, capped at the screen's
// available width less 40: a caption of 200 pixels needs 340, but only 260 on a screen 300 pixels
// wide.
int captionWidth(const QWidget& window) {
    const QString caption = window.windowTitle();
    if (caption.isEmpty()) return 0;
    QFont font = QApplication::font();
    font.setBold(true);
    int need = QFontMetrics(font).horizontalAdvance(caption) + kTitleFurniture;
    if (const QScreen* screen = window.screen())
        need = std::min(need, screen->availableGeometry().width() - 40);
    return need;
}

QString programTitle() { return QStringLiteral("Тирлант: Техплан строительства"); }

namespace {

// escapeNone: Esc and the close box answer None; otherwise they are Cancel
// where there is a Cancel button.
Answer ask(const QString& text, Buttons buttons, Icon icon, int defaultButton, const QString& title,
           bool escapeNone) {
    const FocusKeeper keepFocus;
    const QString caption = title.isEmpty() ? programTitle() : title;
    const auto answers = answersOf(buttons);
    // defaultButton counts from 1; a value outside the buttons falls back to the first, so 3 with
    // OkCancel gives Ok.
    const int def = (defaultButton >= 1 && defaultButton <= int(answers.size())) ? defaultButton : 1;
    const bool hasCancel = std::find(answers.begin(), answers.end(), Answer::Cancel) != answers.end();
    // Without a Cancel button, Esc gives the last answer: Ignore for AbortRetryIgnore, No for
    // YesNo, Ok for Ok.
    const Answer escaped = escapeNone ? Answer::None : hasCancel ? Answer::Cancel : answers.back();
    if (g_scripted) {
        // The recorded default is the corrected one, counted from 1.
        g_asked.push_back({QStringLiteral("message"), text, caption, buttons, icon, def});
        auto r = nextReply();
        if (r && r->meanwhile) {
            const Asked shown = g_asked.back(); // a copy: what it does meanwhile may ask more
            // An answer other than None ends the request; None lets the same reply go on to closed
            // and answer below.
            const Answer decided = r->meanwhile(shown);
            if (decided != Answer::None) return decided;
        }
        // A reply made by script::close acts like Esc or the close box.
        if (r && r->closed) return escaped;
        if (r && r->answer != Answer::None) return r->answer;
        // No reply, or one with no answer, chooses the default button.
        return answers[def - 1];
    }
    QMessageBox box(activeParent());
    box.setWindowTitle(caption);
    // A message may hold a name, a path or a file's text: "<b>" in it is
    // letters to show, not markup, and its line breaks stay.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (icon) {
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::None: break;
    }
    std::vector<QPushButton*> pushed;
    // Buttons are added in answer order, so pushed[i] belongs to answers[i].
    for (Answer a : answers) pushed.push_back(box.addButton(standardOf(a)));
    for (size_t i = 0; i < answers.size(); ++i) pushed[i]->setText(buttonText(answers[i]));
    box.setDefaultButton(pushed[def - 1]);
    if (escapeNone) {
        // A button never shown takes Esc and the close box.
        QPushButton* escapeButton = box.addButton(QMessageBox::Close);
        escapeButton->hide();
        box.setEscapeButton(escapeButton);
    } else if (hasCancel) {
        // The index of Cancel among the answers is also its index in pushed.
        box.setEscapeButton(pushed[std::find(answers.begin(), answers.end(), Answer::Cancel) - answers.begin()]);
    } else if (answers.size() == 1) {
        // With a single button, Esc presses it; for YesNo and AbortRetryIgnore no escape button is
        // set here.
        box.setEscapeButton(pushed[0]);
    }
    // A message box sizes itself from its layout: a spacer as wide as the
    // caption needs keeps a short text from cutting the caption.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(captionWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
    // A click on none of the answer buttons, such as on the hidden Close button, gives the escaped
    // answer.
    for (size_t i = 0; i < answers.size(); ++i)
        if (box.clickedButton() == pushed[i]) return answers[i];
    return escaped;
}

// An input box whose prompt, which may hold a file's name, is shown as written.
std::optional<QString> askText(const QString& prompt, const QString& caption, QLineEdit::EchoMode echo,
                               const QString& defaultText) {
    QInputDialog box(activeParent());
    box.setWindowTitle(caption);
    // The prompt labels the input line, so a single "&" in it would be taken
    // for the mark of a shortcut letter and vanish.
    box.setLabelText(QString(prompt).replace(u'&', QStringLiteral("&&")));
    // Plain text, so that markup in a file name is shown as letters.
    if (auto* label = box.findChild<QLabel*>()) label->setTextFormat(Qt::PlainText);
    box.setTextValue(defaultText);
    box.setTextEchoMode(echo);
    // Cancel, Esc or the close box give nullopt, told apart from an empty text.
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return box.textValue();
}

} // namespace

Answer message(const QString& text, Buttons buttons, Icon icon, int defaultButton, const QString& title) {
    return ask(text, buttons, icon, defaultButton, title, false);
}

Answer messageEscapeNone(const QString& text, Buttons buttons, Icon icon, int defaultButton, const QString& title) {
    return ask(text, buttons, icon, defaultButton, title, true);
}

// Shown with a single Ok button and the warning icon, the number and description after the fixed
// sentence.
void unexpected(int number, const QString& description) {
    message(QStringLiteral("Произошла непредвиденная ошибка. ") + QString::number(number) + u' ' + description,
            Buttons::Ok, Icon::Exclamation);
}

std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) {
    const FocusKeeper keepFocus;
    const QString caption = title.isEmpty() ? programTitle() : title;
    if (g_scripted) {
        // The default text is recorded too, for the script to check.
        g_asked.push_back({QStringLiteral("input"), prompt, caption, Buttons::OkCancel, Icon::None, 1, defaultText});
        auto r = nextReply();
        // No reply means the box was cancelled; a reply's text may itself be nullopt, which is
        // returned as it is.
        if (!r) return std::nullopt;
        return r->text;
    }
    return askText(prompt, caption, QLineEdit::Normal, defaultText);
}

std::optional<QString> password(const QString& prompt, const QString& title) {
    const FocusKeeper keepFocus;
    const QString caption = title.isEmpty() ? programTitle() : title;
    if (g_scripted) {
        g_asked.push_back({QStringLiteral("password"), prompt, caption, Buttons::OkCancel, Icon::None, 1});
        auto r = nextReply();
        if (!r) return std::nullopt;
        return r->text;
    }
    return askText(prompt, caption, QLineEdit::Password, QString());
}

QStringList openFiles(FileRequest& request, QWidget* parent) {
    const FocusKeeper keepFocus;
    if (g_scripted) {
        // Records the folder as the text, the filter index plus one as the default and the filter
        // string.
        g_asked.push_back({QStringLiteral("open"), request.folder, request.title, Buttons::OkCancel,
                           Icon::None, request.filterIndex + 1, request.filter});
        auto r = nextReply();
        if (!r) return {};
        // The reply's filter index is adopted only when it is not negative and some files were
        // chosen.
        if (r->filterIndex >= 0 && !r->files.isEmpty()) request.filterIndex = r->filterIndex;
        // A request for one file gets only the first of the reply's files.
        return request.multiple ? r->files : r->files.mid(0, 1);
    }
    QFileDialog d(parent ? parent : activeParent(), request.title, request.folder, request.filter);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    const QStringList filters = request.filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    // A filter index outside the list is ignored and the dialog shows its own first filter.
    if (request.filterIndex >= 0 && request.filterIndex < filters.size())
        d.selectNameFilter(filters[request.filterIndex]);
    if (!request.fileName.isEmpty()) d.selectFile(request.fileName);
    if (d.exec() != QDialog::Accepted) return {};
    // The filter chosen goes back into the request, or 0 when it is not in the list.
    request.filterIndex = std::max<qsizetype>(0, filters.indexOf(d.selectedNameFilter()));
    return d.selectedFiles();
}

QString saveFile(FileRequest& request, QWidget* parent) {
    const FocusKeeper keepFocus;
    if (g_scripted) {
        g_asked.push_back({QStringLiteral("save"), request.folder, request.title, Buttons::OkCancel, Icon::None, 1});
        auto r = nextReply();
        // No reply, or one without a text, means the choice was cancelled: an empty name.
        if (!r || !r->text) return {};
        return *r->text;
    }
    QFileDialog d(parent ? parent : activeParent(), request.title, request.folder, request.filter);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    // The dialog does not ask before the name of an existing file is chosen.
    d.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = request.filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (request.filterIndex >= 0 && request.filterIndex < filters.size())
        d.selectNameFilter(filters[request.filterIndex]);
    if (!request.fileName.isEmpty()) d.selectFile(request.fileName);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    request.filterIndex = std::max<qsizetype>(0, filters.indexOf(d.selectedNameFilter()));
    return d.selectedFiles().first();
}

QString folder(const QString& title, const QString& start, QWidget* parent) {
    const FocusKeeper keepFocus;
    // Records the starting folder as the text; the reply's text is the folder chosen.
    if (g_scripted) {
        g_asked.push_back({QStringLiteral("folder"), start, title, Buttons::OkCancel, Icon::None, 1});
        auto r = nextReply();
        if (!r || !r->text) return {};
        return *r->text;
    }
    return QFileDialog::getExistingDirectory(parent ? parent : activeParent(), title, start);
}

int exec(QDialog& dialog) {
    const FocusKeeper keepFocus;
    // The dialog is not shown: the reply's modal callback acts on it and gives the result, else
    // Rejected.
    if (g_scripted) {
        g_asked.push_back({QStringLiteral("modal"), dialog.objectName(), dialog.windowTitle(), Buttons::OkCancel,
                           Icon::None, 1});
        auto r = nextReply();
        if (r && r->modal) return r->modal(dialog);
        return QDialog::Rejected;
    }
    // Widened before exec, so that the caption is not cut when the window first appears.
    widenForCaption(dialog);
    return dialog.exec();
}

// Recorded while scripted but takes no reply, and the window is shown in either mode.
void show(QWidget& window) {
    if (g_scripted) {
        g_asked.push_back(
            {QStringLiteral("show"), window.objectName(), window.windowTitle(), Buttons::Ok, Icon::None, 1});
    }
    window.show();
}

namespace script {
// Both turning scripting on and turning it off empty the queue and the record.
void enable(bool on) {
    g_scripted = on;
    clear();
}
bool enabled() { return g_scripted; }
void answer(Answer a) { g_replies.push_back(Reply{a, std::nullopt, {}, {}}); }
void input(std::optional<QString> text) { g_replies.push_back(Reply{Answer::None, std::move(text), {}, {}}); }
void files(QStringList f) { g_replies.push_back(Reply{Answer::None, std::nullopt, std::move(f), {}}); }
void modal(std::function<int(QDialog&)> act) { g_replies.push_back(Reply{Answer::None, std::nullopt, {}, std::move(act)}); }
void push(Reply r) { g_replies.push_back(std::move(r)); }
void close() {
    Reply r;
    r.closed = true;
    g_replies.push_back(std::move(r));
}
const std::vector<Asked>& asked() { return g_asked; }
// The replies queued and not yet taken by any request.
size_t pending() { return g_replies.size(); }
void clear() {
    g_replies.clear();
    g_asked.clear();
}
} // namespace script

} // namespace dlg
