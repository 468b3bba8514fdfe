// Mail to technical support: the reply-address rules, the sending against a local
// SMTP server with STARTTLS, and the archive of the plan's files.
#include "windows/Mail.h"
#include "exchange/Password.h"
#include "platform/Settings.h"
#include "testsupport.h"

#include "SmtpSink.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <iconv.h>
#include <zip.h>

namespace {
// Turns UTF-8 literals into QString, since most strings here are Cyrillic.
QString q(const char* s) {
    return QString::fromUtf8(s);
}
} // namespace

// Each case gives an address list, whether it passes, and the expected reason, built as
// "<offending part>: <message>".
TEST(MailAddress, Rules) {
    const struct {
        const char* list;
        bool valid;
        const char* reason; // "=" : left as it was
    } cases[] = {
        {"user@mail.ru", true, ""},
        {"  User.Name+tag@Mail.COM ", true, ""},
        // What mail servers take: any top-level domain of two letters or more, in any script.
        {"a@b.cc", true, ""},
        {"user@mail.info", true, ""},
        {"someone@example.museum", true, ""},
        {"user@пример.рф", true, ""},
        {"Иван@Почта.РФ", true, ""},
        {"user@xn--e1afmkfd.xn--p1ai", true, ""},
        {"o'brien#1@sub.mail-box.co.uk", true, ""},
        {"a@b.c", false, "a@b.c: Слишком короткая!"},
        {"ab cd@mail.ru", false, "ab cd@mail.ru: Встречаются невалидные символы!"},
        {"user@ma_il.ru", false, "user@ma_il.ru: Встречаются невалидные символы!"},
        {"user(1)@mail.ru", false, "user(1)@mail.ru: Встречаются невалидные символы!"},
        {"usermail.ru", false, "usermail.ru: Отсутствуют @ или .!"},
        {"user.name@mailru", false, "user.name@mailru: Отсутствуют @ или .!"},
        {"us@er@mail.ru", false, "us@er@mail.ru: Очень много @!"},
        {"user..x@mail.ru", false, "user..x@mail.ru: Невалидная электронная почта!"},
        {".user@mail.ru", false, ".user@mail.ru: Невалидная электронная почта!"},
        {"user@mail.ru.", false, "user@mail.ru.: Невалидная электронная почта!"},
        {"@usermail.ru", false, "@usermail.ru: Невалидная электронная почта!"},
        {"user@.mailru", false, "user@.mailru: Невалидная электронная почта!"},
        {"user@mail..ru", false, "user@mail..ru: Невалидная электронная почта!"},
        {"user@-mail.ru", false, "user@-mail.ru: Невалидная электронная почта!"},
        {"user@mail.r2", false, "user@mail.r2: Невалидная электронная почта!"},
        {"user@mail.r", false, "user@mail.r: Суффикс слишком короткий!"},
        {"user@mail.com;", true, ""},
        {"bad;user@mail.ru", true, ""},
        {"user@mail.ru;bad", false, "bad: Слишком короткая!"},
        {"", false, "="},
        {";", false, "="},
    };
    for (const auto& c : cases) {
        // The reason is preset to a known text so a case can check that the function left it
        // alone.
        QString reason = q("прежняя");
        EXPECT_EQ(IsValidEmailAddress(q(c.list), reason), c.valid) << c.list;
        // "=" cases expect the preset text back: an empty list or a lone ";" fails without a
        // reason being written.
        EXPECT_EQ(reason, std::string(c.reason) == "=" ? q("прежняя") : q(c.reason)) << c.list;
    }
}

namespace {

// Re-encodes UTF-8 text as KOI8-R with iconv, to build the bytes the mailer is expected to
// base64-encode.
QByteArray toKoi8(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open("KOI8-R", "UTF-8");
    // KOI8-R takes one byte per character and UTF-8 at least one, so the UTF-8 size is room enough
    // for text KOI8-R can hold. The unused tail is cut off using the count left in outLeft.
    QByteArray out(utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = size_t(utf8.size()), outLeft = size_t(out.size());
    char* o = out.data();
    iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

// Runs each test against a local SMTP sink that speaks STARTTLS with a certificate shared by the
// whole suite.
class Sending : public ::testing::Test {
  protected:
    // The server identity, made once in SetUpTestSuite and dropped in TearDownTestSuite.
    static inline std::unique_ptr<testcerts::Identity> server;
    static void SetUpTestSuite() { server = testcerts::make(); }
    static void TearDownTestSuite() { server.reset(); }

    QString dir;
    std::unique_ptr<SmtpSink> sink;
    НастройкиПочты settings;

    void SetUp() override {
        dir = testsupport::freshDir(q("почта"));
        // The sink's certificate, written as the CA file the mailer is told to trust.
        testsupport::writeBytes(dir + q("/ca.pem"), testcerts::certPem(*server));
        sink = std::make_unique<SmtpSink>(*server);
        // Points the mailer at the sink's port and this CA file; TearDown undoes it with port 0
        // and an empty path.
        УстановитьПочтуДляТеста(sink->port(), dir + q("/ca.pem"));
        // These settings go to ОтправитьПисьмо directly, so these sends do not depend on stored
        // settings.
        settings.smtpserver = q("127.0.0.1");
        settings.sendusername = q("sender@zvt.invalid");
        settings.sendpassword = q("пароль-1");
        settings.supportmail = q("support@zvt.invalid");
    }
    void TearDown() override {
        sink.reset();
        УстановитьПочтуДляТеста(0, QString());
    }
};

} // namespace

TEST_F(Sending, HeadersBodyAndAttachmentsOverStartTls) {
    const QString a = dir + q("/План 1.zvt"), b = dir + q("/report.txt");
    testsupport::writeBytes(a, "содержимое плана");
    testsupport::writeBytes(b, "report");
    const QString body = q("Программа: ЗВТ 1.0.0\r\nТекст сообщения: \r\nне открывается");
    EXPECT_EQ(
        ОтправитьПисьмо(settings, settings.supportmail, q("Тема письма"), body, {a, QString(), b, QString()}),
        kПочтаОтправлена);
    const auto sessions = sink->sessions();
    ASSERT_EQ(sessions.size(), 1u);
    const SmtpSink::Session& s = sessions[0];
    EXPECT_TRUE(s.tls);
    // EHLO comes first and STARTTLS second, before any login, and the session must end up under
    // TLS.
    ASSERT_GE(s.commands.size(), 6);
    EXPECT_TRUE(s.commands[0].startsWith("EHLO"));
    EXPECT_EQ(s.commands[1], "STARTTLS");
    // SASL PLAIN credentials are base64 of NUL, user name, NUL, password, with the password as
    // UTF-8 bytes.
    const QByteArray credentials =
        (QByteArray(1, '\0') + "sender@zvt.invalid" + QByteArray(1, '\0') + q("пароль-1").toUtf8())
            .toBase64();
    // The credentials may follow "AUTH PLAIN" on one line or come alone after the server's prompt;
    // either form is accepted.
    EXPECT_TRUE(s.commands.contains(credentials) || s.commands.contains("AUTH PLAIN " + credentials))
        << s.commands.join('|').toStdString();
    auto starting = [&](const QByteArray& prefix) {
        for (const QByteArray& c : s.commands)
            if (c.startsWith(prefix)) return true;
        return false;
    };
    // Only a prefix is checked, since MAIL FROM may carry extra parameters.
    EXPECT_TRUE(starting("MAIL FROM:<sender@zvt.invalid>"));
    EXPECT_TRUE(s.commands.contains("RCPT TO:<support@zvt.invalid>"));
    const QByteArray m = s.data;
    EXPECT_TRUE(m.contains("From: <sender@zvt.invalid>\r\n")) << m.toStdString();
    EXPECT_TRUE(m.contains("To: <support@zvt.invalid>\r\n"));
    // A Cyrillic subject goes as an RFC 2047 encoded word: charset koi8-r and B (base64) encoding
    // of the KOI8-R bytes.
    EXPECT_TRUE(m.contains("Subject: =?koi8-r?B?" + toKoi8(q("Тема письма")).toBase64() + "?=\r\n"));
    EXPECT_TRUE(m.contains("Date: "));
    EXPECT_TRUE(m.contains("Content-Type: text/plain; charset=koi8-r"));
    EXPECT_TRUE(m.contains(toKoi8(body).toBase64()));
    // Non-ASCII attachment names are encoded words too, while an ASCII name such as report.txt
    // stays plain. Contents are base64 of the raw bytes.
    EXPECT_TRUE(m.contains("filename=\"=?koi8-r?B?" + toKoi8(q("План 1.zvt")).toBase64() + "?=\""));
    EXPECT_TRUE(m.contains(QByteArray("содержимое плана").toBase64()));
    EXPECT_TRUE(m.contains("filename=\"report.txt\""));
    EXPECT_TRUE(m.contains(QByteArray("report").toBase64()));
}

TEST_F(Sending, TextOutsideKoi8GoesInUtf8) {
    // The emoji has no place in KOI8-R, so both subject and body must go in UTF-8.
    const QString text = q("Заявление № 5 😀");
    EXPECT_EQ(ОтправитьПисьмо(settings, settings.supportmail, text, text, {}), kПочтаОтправлена);
    const QByteArray m = sink->sessions().at(0).data;
    EXPECT_TRUE(m.contains("charset=utf-8"));
    EXPECT_TRUE(m.contains(text.toUtf8().toBase64()));
    EXPECT_TRUE(m.contains("Subject: =?utf-8?B?" + text.toUtf8().toBase64() + "?="));
    // A long subject: encoded words of a few characters on the one header line.
    const QString longSubject = q("Тирлант: Техплан строительства 1.0.0");
    EXPECT_EQ(ОтправитьПисьмо(settings, settings.supportmail, longSubject, text, {}), kПочтаОтправлена);
    const QByteArray second = sink->sessions().at(1).data;
    const qsizetype at = second.indexOf("Subject: ");
    ASSERT_GE(at, 0);
    // 9 is the length of "Subject: "; the slice runs to the end of that header line.
    const QByteArray subject = second.mid(at + 9, second.indexOf("\r\n", at) - at - 9);
    QString decoded;
    for (const QByteArray& word : subject.split(' ')) {
        ASSERT_TRUE(word.startsWith("=?koi8-r?B?") && word.endsWith("?=")) << subject.toStdString();
        // 11 is the length of "=?koi8-r?B?", and 13 adds the closing "?=", leaving only the base64
        // payload.
        const QByteArray koi = QByteArray::fromBase64(word.mid(11, word.size() - 13));
        // Each word must hold the next 20 characters of the subject. The 36-character subject
        // gives words of 20 and 16 characters, and any mismatch appends "?" so the final
        // comparison fails.
        decoded +=
            koi == toKoi8(longSubject.mid(decoded.size(), 20)) ? longSubject.mid(decoded.size(), 20) : q("?");
    }
    EXPECT_EQ(decoded, longSubject);
}

TEST_F(Sending, FailuresGiveTheirCodes) {
    // An attachment that cannot be read stops the message before the server is
    // reached, and is named with the reason.
    const QString readable = dir + q("/план.xml"), locked = dir + q("/занят.txt"),
                  large = dir + q("/большой.zip");
    // The readable file stays in every list, so one unreadable attachment alone must stop the
    // message.
    testsupport::writeBytes(readable, "x");
    testsupport::writeBytes(locked, "x");
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 256 × 1024 × 1024 + 1 = 268435457 bytes, one byte over the 256 MB limit. resize makes
        // the file without writing its data.
        ASSERT_TRUE(f.resize(qint64(256) * 1024 * 1024 + 1)); // sparse
    }
    {
        testsupport::PermissionsBind bind;
        // Write-only rights leave the file present but unreadable.
        QFile::setPermissions(locked, QFile::WriteOwner);
        const struct {
            QString path, reason;
        } unread[] = {
            {locked, q("нет прав на чтение")},
            {dir + q("/нет.txt"), q("файл не найден")},
            {large, q("размер файла 256 МБ (268435457 байт) больше допустимых 256 МБ")},
        };
        for (const auto& u : unread) {
            QString why;
            EXPECT_EQ(
                ОтправитьПисьмо(settings, settings.supportmail, q("s"), q("t"), {readable, u.path}, &why),
                kПочтаВложениеНедоступно);
            // The reason names the path in quotes, then the cause, and ends with a full stop.
            EXPECT_EQ(why,
                      q("Не удалось прочитать приложенный файл \"") + u.path + q("\": ") + u.reason + u'.');
        }
    }
    // No session at all: each failure above was found before any connection.
    EXPECT_TRUE(sink->sessions().empty());

    const struct {
        const char* what;
        // A pointer to one of the sink's bool members, set on a fresh sink to make it refuse one
        // step.
        bool SmtpSink::*flag;
        int code;
    } cases[] = {
        {"login refused", &SmtpSink::refuseLogin, kПочтаОтказВхода},
        {"sender refused", &SmtpSink::refuseMail, kПочтаНеПринята},
        {"recipient refused", &SmtpSink::refuseRecipient, kПочтаНеПринята},
    };
    for (const auto& c : cases) {
        // A new sink per case keeps flags from the previous case from carrying over. Its new port
        // must then be given to the mailer again.
        sink = std::make_unique<SmtpSink>(*server);
        (*sink).*c.flag = true;
        УстановитьПочтуДляТеста(sink->port(), dir + q("/ca.pem"));
        // A refused login maps to kПочтаОтказВхода; a refused sender or recipient maps to
        // kПочтаНеПринята.
        EXPECT_EQ(ОтправитьПисьмо(settings, settings.supportmail, q("s"), q("t"), {}), c.code) << c.what;
    }
    // No secure connection offered: nothing goes in clear.
    sink = std::make_unique<SmtpSink>(*server);
    sink->offerStartTls = false;
    УстановитьПочтуДляТеста(sink->port(), dir + q("/ca.pem"));
    // Without STARTTLS on offer, the mailer stops with kПочтаНетСвязи.
    EXPECT_EQ(ОтправитьПисьмо(settings, settings.supportmail, q("s"), q("t"), {}), kПочтаНетСвязи);
    const auto plain = sink->sessions();
    ASSERT_EQ(plain.size(), 1u);
    // The one session holds no AUTH command, so the password never crossed the plain connection.
    for (const QByteArray& c : plain[0].commands)
        EXPECT_FALSE(c.startsWith("AUTH"));
    // A certificate not trusted.
    const auto other = testcerts::make();
    testsupport::writeBytes(dir + q("/other.pem"), testcerts::certPem(*other));
    // The CA file now holds another certificate, so the sink's certificate fails verification and
    // the send gives kПочтаНетСвязи.
    УстановитьПочтуДляТеста(sink->port(), dir + q("/other.pem"));
    sink->offerStartTls = true;
    EXPECT_EQ(ОтправитьПисьмо(settings, settings.supportmail, q("s"), q("t"), {}), kПочтаНетСвязи);
    // A closed port.
    const int port = sink->port();
    sink.reset();
    УстановитьПочтуДляТеста(port, dir + q("/ca.pem"));
    EXPECT_EQ(ОтправитьПисьмо(settings, settings.supportmail, q("s"), q("t"), {}), kПочтаНетСвязи);
}

TEST_F(Sending, SettingsOfTheStoreWithTheSealedPassword) {
    // Clears the four stored mail keys so the store starts without them.
    for (const char* key : {"smtpserver", "sendusername", "sendpassword", "supportmail"})
        settings::remove(q("mail"), q(key));
    EXPECT_EQ(НедостающаяНастройкаПочты(ПрочитатьНастройкиПочты()),
              q("адрес технической поддержки (\"supportmail\")"));
    // Send_Mail reads the stored settings. With them incomplete it returns kПочтаНетСвязи and
    // never reaches the sink.
    EXPECT_EQ(Send_Mail(q("support@zvt.invalid"), q("s"), q("t"), {}), kПочтаНетСвязи);
    EXPECT_TRUE(sink->sessions().empty());
    settings::save(q("mail"), q("supportmail"), q("support@zvt.invalid"));
    settings::save(q("mail"), q("smtpserver"), q("127.0.0.1"));
    settings::save(q("mail"), q("sendusername"), q("sender@zvt.invalid"));
    EXPECT_EQ(НедостающаяНастройкаПочты(ПрочитатьНастройкиПочты()),
              q("пароль почтового ящика отправителя (\"sendpassword\")"));
    settings::save(q("mail"), q("sendpassword"), q("пароль-1")); // stored in clear: not read
    // A password saved as plain text is not taken: the read leaves it empty.
    EXPECT_EQ(ПрочитатьНастройкиПочты().sendpassword, QString());
    // A password sealed by ЗашифроватьПароль is read back, which completes the settings.
    settings::save(q("mail"), q("sendpassword"), ЗашифроватьПароль(q("пароль-1")));
    EXPECT_EQ(НедостающаяНастройкаПочты(ПрочитатьНастройкиПочты()), QString());
    EXPECT_EQ(Send_Mail(q("support@zvt.invalid"), q("s"), q("t"), {}), kПочтаОтправлена);
    // Removes the keys again so later tests find the store without them.
    for (const char* key : {"smtpserver", "sendusername", "sendpassword", "supportmail"})
        settings::remove(q("mail"), q(key));
}

TEST(MailArchive, BareNamesLaterWinsUnreadablePassedOver) {
    const QString dir = testsupport::freshDir(q("архив"));
    QDir(dir).mkpath(q("a"));
    QDir(dir).mkpath(q("b"));
    // Two files share the bare name план.xml in different folders. Entries are keyed by bare name,
    // so the later one in the list replaces the earlier.
    testsupport::writeBytes(dir + q("/a/план.xml"), "first");
    testsupport::writeBytes(dir + q("/b/план.xml"), "second");
    testsupport::writeBytes(dir + q("/b/Протокол ошибок план.txt"), QByteArray(5000, 'x'));
    const QString zipPath = dir + q("/mail.zip");
    // What a send cut short left beside the archive goes with the next one.
    testsupport::writeBytes(zipPath + q(".Xy12Ab"), QByteArray());
    std::vector<ФайлВложения> packed;
    // нет.xml does not exist and is skipped rather than failing the archive.
    ASSERT_TRUE(ЗаписатьАрхив(zipPath,
                              {dir + q("/a/план.xml"), dir + q("/нет.xml"), dir + q("/b/план.xml"),
                               dir + q("/b/Протокол ошибок план.txt")},
                              &packed));
    // What the form lists is what the archive holds: the files and their sizes.
    ASSERT_EQ(packed.size(), 2u);
    // Only files left in the archive are reported: the replaced a/план.xml and the missing file
    // are absent. Sizes are byte counts, 6 for "second".
    EXPECT_EQ(packed[0].путь, dir + q("/b/план.xml"));
    EXPECT_EQ(packed[0].размер, 6);
    EXPECT_EQ(packed[1].путь, dir + q("/b/Протокол ошибок план.txt"));
    EXPECT_EQ(packed[1].размер, 5000);
    EXPECT_FALSE(QFile::exists(zipPath + q(".Xy12Ab")));
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error);
    ASSERT_TRUE(z);
    ASSERT_EQ(zip_get_num_entries(z, 0), 2);
    zip_stat_t st;
    ASSERT_EQ(zip_stat(z, "план.xml", 0, &st), 0);
    EXPECT_EQ(st.size, 6u);
    ASSERT_EQ(zip_stat(z, "Протокол ошибок план.txt", 0, &st), 0);
    // The 5000 repeated bytes must be deflated to under 100 bytes.
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
    EXPECT_LT(st.comp_size, 100u);
    zip_file_t* f = zip_fopen(z, "план.xml", 0);
    // The zeroed buffer keeps a terminator after the six bytes read, as EXPECT_STREQ needs.
    char buf[16] = {};
    EXPECT_EQ(zip_fread(f, buf, sizeof buf), 6);
    EXPECT_STREQ(buf, "second");
    zip_fclose(f);
    zip_close(z);
    // Nothing readable: no archive.
    packed = {{q("прежний"), 1}};
    // With no readable file, the call fails, clears packed and creates no archive.
    EXPECT_FALSE(ЗаписатьАрхив(dir + q("/empty.zip"), {dir + q("/нет.xml")}, &packed));
    EXPECT_TRUE(packed.empty());
    EXPECT_FALSE(QFile::exists(dir + q("/empty.zip")));
}
