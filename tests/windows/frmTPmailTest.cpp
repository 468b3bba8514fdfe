// The support mail form, driven offscreen: the archive of the plan's files, the
// checks at OK, the sending against a local SMTP server and what each result says.
#include "windows/frmTPmail.h"
#include "core/Globals.h"
#include "exchange/Password.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "testsupport.h"

#include "SmtpSink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// Turns this file's UTF-8 literals into QStrings.
QString q(const char* s) {
    return QString::fromUtf8(s);
}

// Lists a zip's entry names, sorted so comparisons ignore the order inside the archive. A file
// that cannot be opened gives an empty list.
QStringList entries(const QString& zipPath) {
    QStringList names;
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error);
    if (!z) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        names << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_close(z);
    names.sort();
    return names;
}

class MailForm : public ::testing::Test {
  protected:
    // Made once per suite and shared by every sink a test creates.
    static inline std::unique_ptr<testcerts::Identity> server;
    static void SetUpTestSuite() { server = testcerts::make(); }
    static void TearDownTestSuite() { server.reset(); }

    QString dir, archive;
    std::unique_ptr<SmtpSink> sink;
    QStringList statuses;

    void SetUp() override {
        dir = testsupport::freshDir(q("план"));
        archive = testsupport::home() + q("/Архив");
        QDir(archive).removeRecursively();
        // The sink's certificate is written out and then given as the CA file, so it is the
        // certificate the form trusts.
        testsupport::writeBytes(dir + q("/ca.pem"), testcerts::certPem(*server));
        sink = std::make_unique<SmtpSink>(*server);
        УстановитьПочтуДляТеста(sink->port(), dir + q("/ca.pem"));
        settings::save(q("mail"), q("supportmail"), q("support@zvt.invalid"));
        settings::save(q("mail"), q("smtpserver"), q("127.0.0.1"));
        settings::save(q("mail"), q("sendusername"), q("sender@zvt.invalid"));
        // The password is stored through ЗашифроватьПароль, not as plain text.
        settings::save(q("mail"), q("sendpassword"), ЗашифроватьПароль(q("пароль")));
        settings::save(q("Settings"), q("МПЛогин"), q("login1"));
        dlg::script::clear();
    }
    void TearDown() override {
        // Destroying the sink stops its thread and closes its port before the mail setup is reset.
        sink.reset();
        УстановитьПочтуДляТеста(0, QString());
        // "site" is removed too, because one test sets it.
        for (const char* key : {"supportmail", "smtpserver", "sendusername", "sendpassword", "site"})
            settings::remove(q("mail"), q(key));
        for (const char* key : {"frmMAILFIO", "frmMAILEmail", "frmMAILLogin"})
            settings::remove(q("User"), q(key));
        dlg::script::clear();
    }
    std::unique_ptr<frmTPmail> open(const ФайлыПисьма& files = {}) {
        // Every status text the form reports goes to statuses, in order.
        return std::make_unique<frmTPmail>(files, [this](const QString& t) { statuses << t; });
    }
    // Fills the name, the reply address and a two-line text. The subject and login are already
    // filled when the form opens.
    void fill(frmTPmail& w) {
        w.Text4->setText(q("Иванов Иван"));
        w.Text5->setText(q("ivanov@mail.ru"));
        w.Text2->setPlainText(q("Не открывается план.\nВторая строка"));
    }
    // Only the texts of the dialogs asked, in order.
    QStringList asked() const {
        QStringList texts;
        for (const dlg::Asked& a : dlg::script::asked())
            texts << a.text;
        return texts;
    }
};

} // namespace

TEST_F(MailForm, ArchiveOfThePlanFilesAndItsDeletionAtClose) {
    // Nothing to pack: no archive, no "Архив" folder made.
    {
        // An empty first path and a missing XML file leave nothing to pack.
        auto w = open({q(""), dir + q("/нет.xml"), QString(), QString()});
        EXPECT_EQ(w->ПутьАрхива, QString());
        EXPECT_EQ(w->Text3[0]->text(), QString());
        EXPECT_EQ(w->Text1->text(), q("Тирлант: Техплан строительства ") + ВерсияПрограммы());
        EXPECT_EQ(w->Text6->text(), q("login1"));
    }
    // The archive folder is not even created when nothing is packed.
    EXPECT_FALSE(QDir(archive).exists());

    // A plan never saved with its XML file: mail.zip with the file and its protocol.
    testsupport::writeBytes(dir + q("/Техплан.xml"), "<a/>");
    testsupport::writeBytes(dir + q("/Протокол ошибок Техплан.txt"), "ошибки");
    testsupport::writeBytes(dir + q("/Заявление.xml"), "<b/>");
    {
        // The error protocol beside the XML file is packed too, though it is not among the paths
        // passed.
        auto w = open({QString(), dir + q("/Техплан.xml"), dir + q("/Заявление.xml"), QString()});
        EXPECT_EQ(w->ПутьАрхива, archive + q("/mail.zip"));
        EXPECT_EQ(w->Text3[0]->text(), q("mail.zip"));
        EXPECT_EQ(w->Вложение(0), archive + q("/mail.zip"));
        EXPECT_EQ(w->Text3[0]->toolTip(), archive + q("/mail.zip"));
        EXPECT_EQ(entries(w->ПутьАрхива),
                  (QStringList{q("Заявление.xml"), q("Протокол ошибок Техплан.txt"), q("Техплан.xml")}));
        // reject() deletes the archive it made.
        w->reject();
        EXPECT_FALSE(QFile::exists(archive + q("/mail.zip")));
    }

    // The archive cannot be written (a file stands where the folder should be): no archive.
    QDir(archive).removeRecursively();
    // A file where the archive folder should be makes the archive impossible to write.
    testsupport::writeBytes(archive, "файл");
    {
        auto w = open({QString(), dir + q("/Техплан.xml"), QString(), QString()});
        EXPECT_EQ(w->ПутьАрхива, QString());
        EXPECT_EQ(w->Вложение(0), QString());
    }
    QFile::remove(archive);
    QDir().mkpath(archive);

    // A saved plan: the archive is named after it; taken names are passed over.
    testsupport::writeBytes(dir + q("/План 1.zvt"), "plan");
    // A file "План 1.zip" and a folder "План 1 (1)" both count as taken, so the archive becomes
    // "План 1 (2).zip".
    testsupport::writeBytes(archive + q("/План 1.zip"), "чужой");
    QDir(archive).mkpath(q("План 1 (1)"));
    {
        auto w = open({dir + q("/План 1.zvt"), QString(), QString(), dir + q("/План 1.zvt")});
        EXPECT_EQ(w->ПутьАрхива, archive + q("/План 1 (2).zip"));
        EXPECT_EQ(entries(w->ПутьАрхива), QStringList{q("План 1.zvt")});
    } // closed without a button: deleted all the same
    // Only the archive the form made is deleted, and the things that held the taken names stay as
    // they were.
    EXPECT_FALSE(QFile::exists(archive + q("/План 1 (2).zip")));
    EXPECT_EQ(testsupport::readBytes(archive + q("/План 1.zip")), "чужой");
    EXPECT_TRUE(QDir(archive + q("/План 1 (1)")).exists());
}

// Each case spoils one required field. OK must then name that field in a single message and move
// focus to it. Blanks, a lone dash, an empty field and bare newlines all count as empty.
TEST_F(MailForm, ChecksAtOk) {
    auto w = open();
    fill(*w);
    const struct {
        QWidget* field;
        std::function<void()> spoil, mend;
        const char* caption;
    } cases[] = {
        {w->Text1, [&] { w->Text1->setText(q("   ")); }, [&] { w->Text1->setText(q("Тема")); },
         "Тема сообщения"},
        {w->Text4, [&] { w->Text4->setText(q(" - ")); }, [&] { w->Text4->setText(q("Иванов")); },
         "Ваши фамилия, имя, отчество"},
        {w->Text6, [&] { w->Text6->clear(); }, [&] { w->Text6->setText(q("login")); },
         "Логин для входа на сайт "},
        {w->Text2, [&] { w->Text2->setPlainText(q("\n\n")); }, [&] { w->Text2->setPlainText(q("текст")); },
         "Текст сообщения"},
    };
    for (const auto& c : cases) {
        c.spoil();
        dlg::script::clear();
        w->Ok_Click();
        EXPECT_EQ(asked(),
                  QStringList{q("Необходимо обязательно заполнить поле \"") + q(c.caption) + q("\".")});
        EXPECT_EQ(w->focusWidget(), c.field);
        // Mended before the next case, so only one field is empty at a time.
        c.mend();
    }
    // Missing attachments, or one that cannot be read: one question for all; No stops.
    const QString locked = dir + q("/занят.txt");
    testsupport::writeBytes(locked, "x");
    w->УстановитьВложение(0, locked);
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::No);
    {
        testsupport::PermissionsBind bind;
        // With only write permission, the file exists but cannot be read.
        QFile::setPermissions(locked, QFile::WriteOwner);
        w->Ok_Click();
        // Read permission is restored, so the file can be read and removed later.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner);
    }
    const QStringList question{
        q("Некоторых приложенных файлов не обнаружено на вашем компьютере. Продолжить отправку без них?")};
    // An unreadable file gets the same question as a missing one.
    EXPECT_EQ(asked(), question);
    w->УстановитьВложение(0, QString());
    w->УстановитьВложение(1, dir + q("/нет1.txt"));
    w->УстановитьВложение(2, dir + q("/нет2.txt"));
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::No);
    // Two missing files still give one question.
    w->Ok_Click();
    EXPECT_EQ(asked(), question);
    // The reply address.
    w->Text5->setText(q("ivanov@mail"));
    dlg::script::clear();
    // Yes gets past the attachment question, which slots 1 and 2 still raise, so the second
    // message is the address check.
    dlg::script::answer(dlg::Answer::Yes);
    w->Ok_Click();
    EXPECT_EQ(asked().value(1),
              q("Сообщение не отправлено. Введенная электронная почта некорректна. ivanov@mail: "
                "Отсутствуют @ или .!"));
    // The address without a dot fails the check, and focus goes to its field.
    EXPECT_EQ(w->focusWidget(), w->Text5);
    // Settings of the mail that are not made.
    w->Text5->setText(q("ivanov@mail.ru"));
    settings::remove(q("mail"), q("smtpserver"));
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Yes);
    // With no SMTP server set, sending stops before any connection is made.
    w->Ok_Click();
    EXPECT_EQ(asked().value(1),
              q("Сообщение не отправлено. В настройках почты (раздел \"mail\") не задан SMTP сервер "
                "(\"smtpserver\")."));
    // No session reached the sink and no status was reported.
    EXPECT_TRUE(sink->sessions().empty());
    EXPECT_TRUE(statuses.isEmpty());
}

// Each failure case runs against a new sink. It must give the waiting status, one result status
// and one exclamation box, and leave the form open with OK enabled and the archive kept.
TEST_F(MailForm, SendsAndTellsEachResult) {
    settings::save(q("mail"), q("site"), q("https://service.zvt.invalid"));
    testsupport::writeBytes(dir + q("/Техплан.xml"), "<a/>");
    auto w = open({QString(), dir + q("/Техплан.xml"), QString(), QString()});
    EXPECT_EQ(w->Label6->text(), q("! Логин для входа на сайт https://service.zvt.invalid"));
    fill(*w);
    const QString other = dir + q("/снимок.png");
    testsupport::writeBytes(other, "png");
    w->УстановитьВложение(2, other);

    const struct {
        // Member pointer to the sink flag the case turns on; null turns none on.
        bool SmtpSink::*flag;
        // Nonzero: the sink is destroyed after its port is read, so nothing listens on that port.
        int closedPort;
        QStringList order; // "status:" or "box:" with the text
    } failures[] = {
        {&SmtpSink::refuseRecipient,
         0,
         {q("status:При отправке сообщения произошла ошибка"),
          q("box:Превышен лимит отправок сообщений в техническую поддержку. Попробуйте позже.")}},
        {&SmtpSink::refuseLogin,
         0,
         {q("status:При отправке сообщения произошла ошибка"), q("box:SMTP сервер ответил отказом")}},
        {nullptr,
         1,
         {q("box:При отправке сообщения произошла ошибка. Проверьте интернет соединение или повторите "
            "попытку "
            "позже."),
          q("status:При отправке сообщения произошла ошибка")}},
    };
    // A refused recipient gets the send-limit message, a refused login the server-refusal message,
    // and a closed port the connection message.
    for (const auto& f : failures) {
        sink = std::make_unique<SmtpSink>(*server);
        // Sets the chosen flag before the form connects.
        if (f.flag) (*sink).*f.flag = true;
        int port = sink->port();
        if (f.closedPort) sink.reset();
        УстановитьПочтуДляТеста(port, dir + q("/ca.pem"));
        statuses.clear();
        dlg::script::clear();
        // The order of status and box is read from when the box was asked.
        std::vector<QString> order;
        w->Ok_Click();
        EXPECT_EQ(statuses.value(0), q("Подождите, идет отправка письма в техническую поддержку"));
        // Exactly two statuses: the waiting one and the result.
        ASSERT_EQ(statuses.size(), 2);
        ASSERT_EQ(dlg::script::asked().size(), 1u);
        const QString box = q("box:") + dlg::script::asked()[0].text;
        const QString status = q("status:") + statuses[1];
        EXPECT_TRUE(f.order.contains(box)) << box.toStdString();
        EXPECT_TRUE(f.order.contains(status)) << status.toStdString();
        EXPECT_EQ(dlg::script::asked()[0].icon, dlg::Icon::Exclamation);
        // The form must not have closed as accepted.
        EXPECT_FALSE(w->isHidden() && w->result() == QDialog::Accepted);
        EXPECT_TRUE(w->Ok->isEnabled());
        // The archive survives a failed send, ready for another try.
        EXPECT_TRUE(QFile::exists(w->ПутьАрхива));
    }
    // Stored whatever the result.
    EXPECT_EQ(settings::get(q("User"), q("frmMAILFIO")), q("Иванов Иван"));
    EXPECT_EQ(settings::get(q("User"), q("frmMAILEmail")), q("ivanov@mail.ru"));
    EXPECT_EQ(settings::get(q("User"), q("frmMAILLogin")), q("login1"));

    // A fresh sink, so sessions() sees only the successful send.
    sink = std::make_unique<SmtpSink>(*server);
    УстановитьПочтуДляТеста(sink->port(), dir + q("/ca.pem"));
    statuses.clear();
    dlg::script::clear();
    // Kept to check, after success, that the archive was deleted.
    const QString zip = w->ПутьАрхива;
    // Ctrl+Enter in any field is OK.
    QTest::keyClick(w->Text4, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(asked(),
              QStringList{q("Сообщение успешно отправлено. Ждите ответа на указанную вами почту. Срок ответа "
                            "на обращения составляет от 1 до 3 рабочих дней.")});
    EXPECT_EQ(statuses.last(), q("Сообщение успешно отправлено"));
    EXPECT_EQ(w->result(), int(QDialog::Accepted));
    // A successful send deletes the archive.
    EXPECT_FALSE(QFile::exists(zip));
    ASSERT_EQ(sink->sessions().size(), 1u);
    const QByteArray m = sink->sessions()[0].data;
    EXPECT_TRUE(m.contains("filename=\"mail.zip\""));
    // The Cyrillic file name is sent as an RFC 2047 encoded word in Base64 over koi8-r, while
    // mail.zip goes as plain text.
    EXPECT_TRUE(m.contains("filename=\"=?koi8-r?B?"));
    EXPECT_TRUE(m.contains("To: <support@zvt.invalid>"));
    // The body, in KOI8-R, Base64 in the message.
    const qsizetype start = m.indexOf("charset=koi8-r");
    ASSERT_GE(start, 0);
    // The body starts after the blank line that follows the charset header and runs to the next
    // boundary line. Its line breaks are removed before Base64 decoding.
    const qsizetype from = m.indexOf("\r\n\r\n", start) + 4;
    const QByteArray encoded = m.mid(from, m.indexOf("\r\n--", from) - from).replace("\r\n", "");
    const QByteArray koi = QByteArray::fromBase64(encoded);
    // The body ends with CRLF and then the text's second line, so the LF typed in the field went
    // out as CRLF.
    EXPECT_TRUE(koi.endsWith(QByteArray("\r\n") +
                             QByteArray::fromHex("f7d4cfd2c1d120d3d4d2cfcbc1"))) // "Вторая строка"
        << koi.toHex().toStdString();
}

// Every file the message carries is listed before sending, with full path and
// size, the archive's content under it: a plan that names a file elsewhere (a key
// of the user's) shows it. An attachment that cannot be read when the message
// goes stops it: nothing is sent, the file is named, and the form stays open.
TEST_F(MailForm, ListsEveryFileItAttachesAndSendsNothingItCannotRead) {
    // The key lies outside the plan folder and is passed among the paths the form opens with.
    const QString key = testsupport::freshDir(q("ключи")) + q("/id_rsa");
    testsupport::writeBytes(key, QByteArray(1234, 'k'));
    testsupport::writeBytes(dir + q("/Техплан.xml"), "<a/>");
    auto w = open({QString(), dir + q("/Техплан.xml"), key, QString()});
    fill(*w);
    auto listed = [&] { return w->СписокВложений->toPlainText().split(u'\n'); };
    // The first line is the archive with its size in bytes. Each packed file, the key included,
    // follows indented by four spaces.
    const QString zipLine =
        w->ПутьАрхива + q(" (") + QString::number(QFileInfo(w->ПутьАрхива).size()) + q(" байт), в архиве:");
    EXPECT_EQ(listed(), (QStringList{zipLine, q("    ") + dir + q("/Техплан.xml (4 байт)"),
                                     q("    ") + key + q(" (1234 байт)")}));
    EXPECT_TRUE(w->СписокВложений->isReadOnly());

    const QString large = dir + q("/большой.bin");
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 256 × 1024 × 1024 + 1 = 268435457 bytes, one byte over the limit the form reports.
        ASSERT_TRUE(f.resize(qint64(256) * 1024 * 1024 + 1)); // sparse
    }
    w->УстановитьВложение(2, large);
    // The large file is listed last, unindented, with its byte count.
    EXPECT_EQ(listed().last(), large + q(" (268435457 байт)"));
    dlg::script::clear();
    w->Ok_Click();
    // The send stops while reading the file, with no question asked: the message names the file,
    // its size and the limit.
    EXPECT_EQ(asked(),
              QStringList{q("Сообщение не отправлено. Не удалось прочитать приложенный файл \"") + large +
                          q("\": размер файла 256 МБ (268435457 байт) больше допустимых 256 МБ.")});
    EXPECT_TRUE(sink->sessions().empty());
    EXPECT_NE(w->result(), int(QDialog::Accepted));

    // Cleared, the slot leaves the list; the message carries what is listed.
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Yes);
    // Clicking slot 2's clear button, with Yes scripted, empties the slot.
    QTest::mouseClick(w->Command2[2], Qt::LeftButton);
    // Back to three lines: the archive and its two entries.
    EXPECT_EQ(listed().size(), 3);
    w->Ok_Click();
    ASSERT_EQ(sink->sessions().size(), 1u);
    EXPECT_EQ(w->result(), int(QDialog::Accepted));
    // Only the archive is attached, so filename= appears once.
    EXPECT_EQ(sink->sessions()[0].data.count("filename="), 1);

    auto empty = open();
    // A form with no files shows a placeholder line instead of an empty list.
    EXPECT_EQ(empty->СписокВложений->toPlainText(), q("нет вложений"));
}

TEST_F(MailForm, EnterMovesOnThroughTheFields) {
    auto w = open();
    w->show();
    // Return moves focus through the subject, name, address and login fields, then into the text.
    const std::pair<QWidget*, QWidget*> steps[] = {
        {w->Text1, w->Text4}, {w->Text4, w->Text5}, {w->Text5, w->Text6}, {w->Text6, w->Text2}};
    for (auto [from, to] : steps) {
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        EXPECT_EQ(w->focusWidget(), to);
    }
    QTest::keyClick(w->Text2, Qt::Key_Return);
    // In the multi-line text, Return types a newline instead of moving on.
    EXPECT_EQ(w->Text2->toPlainText(), q("\n"));
    EXPECT_TRUE(dlg::script::asked().empty());
    // Clearing a slot asks first; an empty slot asks nothing.
    w->Command2_Click(1);
    // Clearing an empty slot asks nothing.
    EXPECT_TRUE(dlg::script::asked().empty());
    w->УстановитьВложение(1, dir + q("/a.txt"));
    dlg::script::answer(dlg::Answer::No);
    w->Command2_Click(1);
    // No keeps the path, Yes clears it, and both clicks asked the same question.
    EXPECT_EQ(w->Вложение(1), dir + q("/a.txt"));
    dlg::script::answer(dlg::Answer::Yes);
    w->Command2_Click(1);
    EXPECT_EQ(w->Вложение(1), QString());
    EXPECT_EQ(asked(), QStringList(2, q("Очистить поле?")));
    // The chooser: a cancelled dialog leaves the slot as it was.
    w->УстановитьВложение(0, dir + q("/a.txt"));
    // With the chooser returning no file, the slot keeps its path.
    dlg::script::files({});
    w->Command1_Click(0);
    EXPECT_EQ(w->Вложение(0), dir + q("/a.txt"));
    dlg::script::files({dir + q("/b.txt")});
    w->Command1_Click(0);
    EXPECT_EQ(w->Text3[0]->text(), q("b.txt"));
    // The folder of the chosen file is stored as frmMAILFile.
    EXPECT_EQ(settings::get(q("User"), q("frmMAILFile")), dir);
}
