/*
 * Builds and runs the support-mail dialog. The constructor lays out the form, then Form_Load
 * restores the user's saved details and packs the open plan's files into an archive for attachment
 * slot 0. Each slot keeps its full path in the line edit's "Tag" property, and ПоказатьВложения
 * rebuilds the attachment list from the slots. Ok_Click checks the input, then sends on a worker
 * thread while a local event loop keeps the window painting. sending_ makes done() a no-op during
 * the send, and Form_Unload deletes the archive exactly once, from done() or from the destructor.
 */
#include "windows/frmTPmail.h"

#include "core/Globals.h"
#include "core/Text.h"
#include "definitions/Definitions.h"
#include "mainwindow/Form1.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/Twips.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>

namespace {
// Settings section for per-user values: name, reply address, login and the last folder browsed.
const QString User = QStringLiteral("User");

// Program title and version, used both as the default subject and in the first line of the body.
QString версия() {
    return ЗаголовокПрограммы + u' ' + ВерсияПрограммы();
}

// True only for a regular file that can be opened for reading, so a directory or a locked file
// fails; the QFile closes itself on return.
bool readableFile(const QString& path) {
    QFile f(path);
    return QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly);
}
} // namespace

frmTPmail::frmTPmail(const ФайлыПисьма& files, Статус status, QWidget* owner)
    : QDialog(owner), status_(std::move(status)) {
    setObjectName(QStringLiteral("frmTPmail"));
    setWindowTitle(QStringLiteral("Письмо в техническую поддержку"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    if (owner) setWindowIcon(owner->window()->windowIcon());

    auto* frame = new QGroupBox(QStringLiteral("Заполните форму обращения"), this);
    auto* grid = new QGridLayout(frame);
    // Captions get a fixed width of 2055 twips and wrap in column 0, so every field starts at the
    // same x.
    auto label = [&](const QString& text, const char* name, int row) {
        auto* l = new QLabel(text, frame);
        l->setObjectName(QString::fromLatin1(name));
        l->setWordWrap(true);
        l->setFixedWidth(ТвипыВПиксели(2055));
        grid->addWidget(l, row, 0, Qt::AlignTop);
        return l;
    };
    // Fields span columns 1–3 and are filtered so that Enter moves focus between them (see
    // eventFilter).
    auto line = [&](const char* name, int row) {
        auto* e = new QLineEdit(frame);
        e->setObjectName(QString::fromLatin1(name));
        grid->addWidget(e, row, 1, 1, 3);
        e->installEventFilter(this);
        return e;
    };
    // The "! " prefix marks a required field; Ok_Click strips it when it names the field in a
    // warning.
    Label1 = label(QStringLiteral("! Тема сообщения"), "Label1", 0);
    Text1 = line("Text1", 0);
    Label4 = label(QStringLiteral("! Ваши фамилия, имя, отчество"), "Label4", 1);
    Text4 = line("Text4", 1);
    Label5 = label(QStringLiteral("! Эл. почта для обратной связи"), "Label5", 2);
    Text5 = line("Text5", 2);
    const QString site = ПрочитатьНастройкиПочты().site;
    Label6 = label(QStringLiteral("! Логин для входа на сайт ") + site, "Label6", 3);
    Text6 = line("Text6", 3);
    Label2 = label(QStringLiteral("! Текст сообщения"), "Label2", 4);
    Text2 = new QPlainTextEdit(frame);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->installEventFilter(this);
    grid->addWidget(Text2, 4, 1, 1, 3);
    label(QStringLiteral("Файлы вложения"), "Label3", 5);
    // Three attachment rows: a read-only box in column 1, a "..." browse button in column 2 and a
    // clear button in column 3. The lambdas capture i so each handler knows its slot, and
    // autoDefault is off so Enter in a field never clicks them.
    for (int i = 0; i < 3; ++i) {
        Text3[size_t(i)] = new QLineEdit(frame);
        Text3[size_t(i)]->setObjectName(QStringLiteral("Text3_%1").arg(i));
        Text3[size_t(i)]->setReadOnly(true);
        Text3[size_t(i)]->installEventFilter(this);
        Command1[size_t(i)] = new QPushButton(QStringLiteral("..."), frame);
        Command1[size_t(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[size_t(i)]->setAutoDefault(false);
        Command2[size_t(i)] = new QPushButton(frame);
        Command2[size_t(i)]->setObjectName(QStringLiteral("Command2_%1").arg(i));
        Command2[size_t(i)]->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
        Command2[size_t(i)]->setToolTip(QStringLiteral("Очистить поле"));
        Command2[size_t(i)]->setAutoDefault(false);
        grid->addWidget(Text3[size_t(i)], 6 + i, 1);
        grid->addWidget(Command1[size_t(i)], 6 + i, 2);
        grid->addWidget(Command2[size_t(i)], 6 + i, 3);
        connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        connect(Command2[size_t(i)], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
    }
    label(QStringLiteral("Будут отправлены"), "Label7", 9);
    СписокВложений = new QPlainTextEdit(frame);
    СписокВложений->setObjectName(QStringLiteral("ListAttachments"));
    СписокВложений->setReadOnly(true);
    СписокВложений->setLineWrapMode(QPlainTextEdit::NoWrap);
    СписокВложений->setFixedHeight(ТвипыВПиксели(1200));
    grid->addWidget(СписокВложений, 9, 1, 1, 3);
    grid->setColumnStretch(1, 1);

    Ok = new QPushButton(QStringLiteral("OK"), this);
    Ok->setObjectName(QStringLiteral("Ok"));
    // Not auto-default: plain Enter is taken by the event filter, and Ctrl+Enter sends.
    Ok->setAutoDefault(false);
    Cancel = new QPushButton(QStringLiteral("Отмена"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setAutoDefault(false);
    connect(Ok, &QPushButton::clicked, this, &frmTPmail::Ok_Click);
    connect(Cancel, &QPushButton::clicked, this, &frmTPmail::Cancel_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    resize(ТвипыВПиксели(6990), ТвипыВПиксели(8250));

    // Runs last because it writes into the text fields and the attachment list, which must already
    // exist.
    Form_Load(files);
}

// Covers a window destroyed without done(); unloaded_ keeps the archive from being removed twice.
frmTPmail::~frmTPmail() {
    Form_Unload();
}

void frmTPmail::Form_Load(const ФайлыПисьма& files) {
    Text4->setText(settings::get(User, QStringLiteral("frmMAILFIO")));
    Text5->setText(settings::get(User, QStringLiteral("frmMAILEmail")));
    // The login comes from the "Settings" section key МПЛогин rather than from the User section.
    if (Text6->text().isEmpty())
        Text6->setText(settings::get(QStringLiteral("Settings"), QStringLiteral("МПЛогин")));
    // An empty path means no archive was made; otherwise СоставАрхива lists the packed files.
    ПутьАрхива = СоздатьАрхивПисьма(files, &СоставАрхива);
    // Setting the slot lists the attachments; without an archive the list says there are none.
    if (!ПутьАрхива.isEmpty())
        УстановитьВложение(0, ПутьАрхива);
    else
        ПоказатьВложения();
    // The subject defaults to the program title and version.
    Text1->setText(версия());
}

// Called from both done() and the destructor; the flag makes the second call do nothing.
void frmTPmail::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    if (!ПутьАрхива.isEmpty() && QFileInfo(ПутьАрхива).isFile()) QFile::remove(ПутьАрхива);
}

// Every close path (OK, Отмена, Esc, the close box) ends here. Ignoring it while sending keeps the
// window open and stops the archive from being deleted while it is being attached.
void frmTPmail::done(int result) {
    if (sending_) return; // the window stays until the message has gone
    Form_Unload();
    QDialog::done(result);
}

// The box shows only the file name; the full path lives in its "Tag" property.
QString frmTPmail::Вложение(int i) const {
    return Text3[size_t(i)]->property("Tag").toString();
}

// For example, "C:/a/b.zip" shows "b.zip" with the full path as its tooltip; an empty path clears
// the slot. The list is refreshed after every change.
void frmTPmail::УстановитьВложение(int i, const QString& path) {
    QLineEdit* box = Text3[size_t(i)];
    box->setText(path.isEmpty() ? QString() : QFileInfo(path).fileName());
    box->setProperty("Tag", path);
    box->setToolTip(path);
    ПоказатьВложения();
}

// Rebuilds the whole list from the three slots. A missing file is listed with a note saying it
// will not be sent. A line reads like "C:\a\b.zip (1024 байт)".
void frmTPmail::ПоказатьВложения() {
    auto line = [](const QString& path, qint64 size) {
        return QDir::toNativeSeparators(path) + QStringLiteral(" (") + QString::number(size) +
               QStringLiteral(" байт)");
    };
    QStringList lines;
    for (int i = 0; i < 3; ++i) {
        const QString path = Вложение(i);
        if (path.isEmpty()) continue;
        const QFileInfo info(path);
        if (!info.isFile()) {
            lines << QDir::toNativeSeparators(path) + QStringLiteral(" (файл не найден, не будет отправлен)");
            continue;
        }
        lines << line(path, info.size());
        // The archive is recognised by equal paths, so its contents are listed only while its path
        // sits in a slot, each packed file indented by four spaces.
        if (!ПутьАрхива.isEmpty() && path == ПутьАрхива) {
            lines.last() += QStringLiteral(", в архиве:");
            for (const ФайлВложения& f : СоставАрхива)
                lines << QStringLiteral("    ") + line(f.путь, f.размер);
        }
    }
    СписокВложений->setPlainText(lines.isEmpty() ? QStringLiteral("нет вложений") : lines.join(u'\n'));
}

// Starts in the folder saved under frmMAILFile, or the program folder. Only the first chosen file
// is used, and cancelling (an empty list) leaves the slot as it was.
void frmTPmail::Command1_Click(int i) {
    dlg::FileRequest r;
    r.folder = settings::get(User, QStringLiteral("frmMAILFile"), ПапкаПрограммы());
    r.title = QStringLiteral("Письмо в техническую поддержку");
    r.filter = QStringLiteral("Все файлы (*)");
    const QStringList chosen = dlg::openFiles(r, this);
    if (chosen.isEmpty()) return;
    const QString path = chosen.first().trimmed();
    // A blank path clears the slot.
    if (path.isEmpty()) {
        УстановитьВложение(i, QString());
        return;
    }
    // Remembers the folder for the next browse.
    settings::save(User, QStringLiteral("frmMAILFile"), QFileInfo(path).absolutePath());
    УстановитьВложение(i, path);
}

// Asks only when the slot shows something.
void frmTPmail::Command2_Click(int i) {
    if (Text3[size_t(i)]->text().isEmpty()) return;
    if (dlg::message(QStringLiteral("Очистить поле?"), dlg::Buttons::YesNo, dlg::Icon::Question, 2) ==
        dlg::Answer::Yes)
        УстановитьВложение(i, QString());
}

void frmTPmail::Cancel_Click() {
    reject();
}

// Checks run in order: required fields, unreadable attachments, the reply address, then the mail
// settings. The first failure returns without sending.
void frmTPmail::Ok_Click() {
    // Required fields.
    const struct {
        QWidget* field;
        QLabel* label;
    } required[] = {{Text1, Label1}, {Text4, Label4}, {Text5, Label5}, {Text6, Label6}, {Text2, Label2}};
    for (const auto& r : required) {
        // Only Text2 is a QPlainTextEdit; the other fields are QLineEdits. Line breaks are removed
        // from the message before the emptiness check.
        QString copy = r.field == Text2 ? Text2->toPlainText() : static_cast<QLineEdit*>(r.field)->text();
        if (r.field == Text2) {
            copy.remove(u'\r');
            copy.remove(u'\n');
        }
        if (!ОчиститьЗначение(copy, true).isEmpty()) continue;
        QString caption = r.label->text();
        if (caption.startsWith(QStringLiteral("! "))) caption = caption.mid(2);
        dlg::warning(QStringLiteral("Необходимо обязательно заполнить поле \"") + caption +
                     QStringLiteral("\"."));
        r.field->setFocus();
        return;
    }
    // Attachments that are gone (or cannot be read) go with the user's consent only.
    for (int i = 0; i < 3; ++i) {
        const QString path = Вложение(i);
        if (path.isEmpty() || readableFile(path)) continue;
        if (dlg::message(QStringLiteral("Некоторых приложенных файлов не обнаружено на вашем компьютере. "
                                        "Продолжить отправку без них?"),
                         dlg::Buttons::YesNo, dlg::Icon::Exclamation) != dlg::Answer::Yes)
            return;
        break;
    }
    QString reason;
    // An invalid address is signalled by a non-empty reason; the return value is not used here.
    IsValidEmailAddress(Text5->text(), reason);
    if (!reason.isEmpty()) {
        dlg::warning(QStringLiteral("Сообщение не отправлено. Введенная электронная почта некорректна. ") +
                     reason);
        Text5->setFocus();
        return;
    }
    const НастройкиПочты mail = ПрочитатьНастройкиПочты();
    // Names a mail setting that is not set, or is empty when all are present.
    if (const QString missing = НедостающаяНастройкаПочты(mail); !missing.isEmpty()) {
        dlg::warning(
            QStringLiteral("Сообщение не отправлено. В настройках почты (раздел \"mail\") не задан ") +
            missing + QStringLiteral("."));
        return;
    }
    // One entry per slot, keeping slot positions: empty for a free or unreadable slot. A fourth
    // empty entry follows.
    QStringList attachments;
    for (int i = 0; i < 3; ++i) {
        const QString path = Вложение(i);
        attachments << (!path.isEmpty() && readableFile(path) ? path : QString());
    }
    attachments << QString();
    QString text = Text2->toPlainText();
    // Line breaks become CRLF to match the line joins of the body.
    text.replace(u'\n', QStringLiteral("\r\n"));
    const QString body = QStringList{QStringLiteral("Программа: ") + версия(),
                                     QStringLiteral("ФИО пользователя: ") + Text4->text(),
                                     QStringLiteral("Логин пользователя: ") + Text6->text(),
                                     QStringLiteral("Эл. почта для обратной связи: ") + Text5->text(),
                                     QStringLiteral("Текст сообщения: "),
                                     text}
                             .join(QStringLiteral("\r\n"));

    // The buttons are disabled and sending_ is set before the thread starts, so neither a button
    // nor closing can act during the send.
    Ok->setEnabled(false);
    Cancel->setEnabled(false);
    sending_ = true;
    auto say = [this](const QString& t) {
        if (status_) status_(t);
    };
    say(QStringLiteral("Подождите, идет отправка письма в техническую поддержку"));
    // The window goes on painting while the message goes.
    int result = kПочтаНетСвязи;
    QString unreadable;
    const QString to = mail.supportmail, subject = Text1->text();
    // result and unreadable are captured by reference and stay valid because this method waits for
    // the thread before leaving. Everything else is copied into the lambda.
    QThread* worker = QThread::create([&result, &unreadable, mail, to, subject, body, attachments] {
        result = ОтправитьПисьмо(mail, to, subject, body, attachments, &unreadable);
    });
    QEventLoop wait;
    // Connected before start so the finished signal is not missed. ExcludeUserInputEvents lets the
    // window repaint but ignores clicks and keys, and wait() ensures the thread has ended before
    // it is deleted.
    connect(worker, &QThread::finished, &wait, &QEventLoop::quit);
    worker->start();
    if (!worker->isFinished()) wait.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delete worker;
    sending_ = false;
    Ok->setEnabled(true);
    Cancel->setEnabled(true);

    // Saved whatever the outcome, so the next form is prefilled with the name and address.
    settings::save(User, QStringLiteral("frmMAILFIO"), Text4->text());
    settings::save(User, QStringLiteral("frmMAILEmail"), Text5->text());
    settings::save(User, QStringLiteral("frmMAILLogin"), Text6->text());

    const QString failed = QStringLiteral("При отправке сообщения произошла ошибка");
    // Only success closes the window; on any failure it stays open with the input kept for another
    // try.
    switch (result) {
    case kПочтаОтправлена:
        dlg::info(QStringLiteral(
            "Сообщение успешно отправлено. Ждите ответа на указанную вами почту. Срок ответа на "
            "обращения составляет от 1 до 3 рабочих дней."));
        say(QStringLiteral("Сообщение успешно отправлено"));
        accept();
        return;
    case kПочтаНетСвязи:
        dlg::warning(
            QStringLiteral("При отправке сообщения произошла ошибка. Проверьте интернет соединение или "
                           "повторите попытку позже."));
        say(failed);
        return;
    case kПочтаНеПринята:
        say(failed);
        dlg::warning(
            QStringLiteral("Превышен лимит отправок сообщений в техническую поддержку. Попробуйте позже."));
        return;
    case kПочтаОтказВхода:
        say(failed);
        dlg::warning(QStringLiteral("SMTP сервер ответил отказом"));
        return;
    // Any other code; unreadable then holds the reason.
    default: // an attachment could not be read: nothing went
        say(failed);
        dlg::warning(QStringLiteral("Сообщение не отправлено. ") + unreadable);
        return;
    }
}

// Ctrl+Enter sends from any filtered field. Plain Enter moves focus along
// Text1→Text4→Text5→Text6→Text2; in Text2 it passes through, and in the attachment boxes it is
// swallowed.
bool frmTPmail::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad Enter carries KeypadModifier; masking it makes both Enter keys behave alike.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (mods == Qt::ControlModifier) {
                Ok_Click();
                return true;
            }
            if (mods == Qt::NoModifier) {
                QWidget* next = watched == Text1   ? static_cast<QWidget*>(Text4)
                                : watched == Text4 ? static_cast<QWidget*>(Text5)
                                : watched == Text5 ? static_cast<QWidget*>(Text6)
                                : watched == Text6 ? static_cast<QWidget*>(Text2)
                                                   : nullptr;
                if (next) {
                    next->setFocus();
                    return true;
                }
                return watched != Text2; // Enter in the message makes a new line
            }
            // Enter with any other modifiers is swallowed everywhere except the message.
            return watched != Text2;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Attaches the document only when its local file exists. Each XML path comes from the field with
// that bookmark key, and a negative row means there is no such field, giving an empty path. Status
// texts go to the main form's status line.
void ПисьмоВПоддержку(Form1& form) {
    ФайлыПисьма files;
    const QString document = form.documentFilePath();
    if (!document.isEmpty() && QFileInfo(локальныйПуть(document)).isFile()) files.документ = document;
    auto field = [&form](const char16_t* key) {
        const int row = НомерЗакладки(QString::fromUtf16(key));
        return row >= 0 ? form.ЗначениеПоля(row) : QString();
    };
    files.xml = field(u"XMLПутьКФайлу");
    files.xmlЗаявления = field(u"XMLПутьКФайлуЗаявления");
    files.zip = field(u"XMLПутьКФайлуZIP");
    // The window lives on the stack, so its destructor runs Form_Unload after the modal run.
    frmTPmail window(
        files, [&form](const QString& t) { form.Статус(t); }, &form);
    dlg::exec(window);
}
