// Received encrypted documents: decrypted with the user's PKCS#12 key into a
// file named after the source, with the name-clash question.
#include "exchange/Envelope.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "testsupport.h"

#include "TestCertificates.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

class Decryption : public ::testing::Test {
  protected:
    static inline std::unique_ptr<testcerts::Identity> me, stranger;
    QString dir;
    static void SetUpTestSuite() {
        me = testcerts::make();
        // Another holder's certificate names another subject: a message for it
        // names a recipient that the key file's certificate is not. One of the
        // same name and serial number would be taken for ours, and its key,
        // not ours, would decrypt to noise that now and then passes for text.
        stranger = testcerts::make("stranger.invalid");
    }
    static void TearDownTestSuite() {
        me.reset();
        stranger.reset();
    }
    void SetUp() override {
        dir = testsupport::freshDir(q("получено"));
        useKey("");
        dlg::script::clear();
    }
    void TearDown() override {
        settings::remove(q("Settings"), q("CertFile"));
        dlg::script::clear();
    }
    void useKey(const char* pass) {
        const QString p12 = dir + q("/ключ.p12");
        testsupport::writeBytes(p12, testcerts::pkcs12(*me, pass));
        settings::save(q("Settings"), q("CertFile"), p12);
    }
    QString put(const char* name, const QByteArray& bytes) {
        const QString path = dir + u'/' + q(name);
        testsupport::writeBytes(path, bytes);
        return path;
    }
    QStringList asked() const {
        QStringList kinds;
        for (const dlg::Asked& a : dlg::script::asked())
            kinds << a.kind + u':' + a.text;
        return kinds;
    }
};

const QByteArray kPlain = QByteArray("<Ответ>короткий</Ответ>");

} // namespace

TEST_F(Decryption, TargetNamesAndTheClashQuestion) {
    const QByteArray message = testcerts::envelope(*me, kPlain);
    // The extension goes whatever its case; Base64 and DER both read.
    QString path = put("Ответ.ENC", message.toBase64());
    EXPECT_EQ(РасшифроватьФайлДиалог(path, true, QString()),
              q("Файл \"") + path + q("\" успешно расшифрован и сохранен в файл \"") + dir + q("/Ответ\"."));
    EXPECT_EQ(testsupport::readBytes(dir + q("/Ответ")), kPlain);
    EXPECT_TRUE(dlg::script::asked().empty());

    // Yes: the first free copy name.
    put("doc.xml", "старый");
    put("doc (1).xml", "копия");
    path = put("doc.xml.enc", message);
    dlg::script::answer(dlg::Answer::Yes);
    EXPECT_EQ(РасшифроватьФайлДиалог(path, false, QString()), QString());
    EXPECT_EQ(testsupport::readBytes(dir + q("/doc (2).xml")), kPlain);
    EXPECT_EQ(testsupport::readBytes(dir + q("/doc.xml")), "старый");
    ASSERT_EQ(dlg::script::asked().size(), 2u);
    EXPECT_EQ(
        dlg::script::asked()[0].text,
        q("Файл \"") + dir +
            q("/doc.xml\" уже существует. \"Да\" - сохранить копию, \"Нет\" - перезаписать существующий "
              "файл, \"Отмена\" - не расшифровывать исходный файл."));
    EXPECT_EQ(dlg::script::asked()[1].icon, dlg::Icon::Information);
    EXPECT_TRUE(dlg::script::asked()[1].text.contains(q("doc (2).xml")));

    // Cancel writes nothing.
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::Cancel);
    EXPECT_EQ(РасшифроватьФайлДиалог(path, false, QString()), QString());
    EXPECT_EQ(testsupport::readBytes(dir + q("/doc.xml")), "старый");
    EXPECT_FALSE(QFile::exists(dir + q("/doc (3).xml")));
    EXPECT_EQ(dlg::script::asked().size(), 1u);

    // The source is never the target, and a quiet call asks nothing and overwrites
    // nothing: both take the first free copy name, the source kept as it was.
    const struct {
        const char* source;
        bool quiet;
        const char* target;
    } copies[] = {
        {"self.xml", true, "self (1).xml"},
        {"self.xml", false, "self (2).xml"},
        {"doc.xml.enc", true, "doc (3).xml"},
        {"plain", false, "plain (1)"},
    };
    for (const auto& c : copies) {
        SCOPED_TRACE(c.source);
        path = QFile::exists(dir + u'/' + q(c.source)) ? dir + u'/' + q(c.source)
                                                       : put(c.source, message.toBase64());
        const QByteArray before = testsupport::readBytes(path);
        dlg::script::clear();
        const QString result = РасшифроватьФайлДиалог(path, c.quiet, QString());
        EXPECT_EQ(testsupport::readBytes(dir + u'/' + q(c.target)), kPlain);
        EXPECT_EQ(testsupport::readBytes(path), before);
        ASSERT_EQ(dlg::script::asked().size(), c.quiet ? 0u : 1u);
        EXPECT_EQ((c.quiet ? result : dlg::script::asked()[0].text),
                  q("Файл \"") + path + q("\" успешно расшифрован и сохранен в файл \"") + dir + u'/' +
                      q(c.target) + q("\"."));
    }

    // No answers the question by overwriting another file than the source.
    path = dir + q("/doc.xml.enc");
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::No);
    EXPECT_TRUE(РасшифроватьФайлДиалог(path, false, QString()).isEmpty());
    EXPECT_EQ(testsupport::readBytes(dir + q("/doc.xml")), kPlain);

    // The received content handed in: no check of the source file, which need not exist.
    path = dir + q("/пришло.enc");
    EXPECT_TRUE(РасшифроватьФайлДиалог(path, true, QString::fromLatin1(message.toBase64()))
                    .contains(q("успешно расшифрован")));
    EXPECT_EQ(testsupport::readBytes(dir + q("/пришло")), kPlain);
}

// When every copy name is taken the user is told, and nothing is written.
TEST_F(Decryption, NoFreeNameForTheDecryptedFile) {
    const QByteArray message = testcerts::envelope(*me, kPlain);
    const QString path = put("doc.xml", message);
    for (int n = 1; n <= 500; ++n)
        put(QStringLiteral("doc (%1).xml").arg(n).toUtf8().constData(), "n");
    const QString told = q("Файл \"") + path + q("\" не расшифрован: в папке \"") + dir +
                         q("\" заняты все имена копий файла \"doc.xml\", от (1) до (500).");
    QString p = path;
    EXPECT_EQ(РасшифроватьФайлДиалог(p, true, QString()), told);
    EXPECT_EQ(РасшифроватьФайлДиалог(p, false, QString()), QString());
    ASSERT_EQ(dlg::script::asked().size(), 1u);
    EXPECT_EQ(dlg::script::asked()[0].text, told);
    EXPECT_EQ(dlg::script::asked()[0].icon, dlg::Icon::Exclamation);
    EXPECT_EQ(testsupport::readBytes(path), message);
    EXPECT_EQ(testsupport::readBytes(dir + q("/doc (500).xml")), "n");
}

// What cannot be decrypted leaves nothing written; the reason is told in Russian
// and names the file it concerns.
TEST_F(Decryption, FailuresWriteNothingAndSayWhy) {
    const QByteArray foreign = testcerts::envelope(*stranger, kPlain);
    const QString key = dir + q("/ключ.p12");
    const struct {
        const char* what;
        QByteArray content;
        QString reason;
    } cases[] = {
        {"foreign key", foreign,
         q("сообщение зашифровано не для сертификата из файла \"") + key + q("\" или повреждено")},
        {"not cms", QByteArray("0\x03\x02\x01\x05", 5),
         q("содержимое не является зашифрованным сообщением (CMS) или повреждено")},
        {"bad base64", "это не base64 и не DER",
         q("содержимое не является зашифрованным сообщением (CMS) или повреждено")},
        {"empty", "", q("файл пуст")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString path = put("x.enc", c.content);
        put("x", "прежний");
        dlg::script::clear();
        dlg::script::answer(dlg::Answer::No);
        EXPECT_EQ(РасшифроватьФайлДиалог(path, false, QString()), QString());
        EXPECT_EQ(dlg::script::asked().back().text,
                  q("Файл \"") + path + q("\" не расшифрован: ") + c.reason + u'.');
        EXPECT_EQ(testsupport::readBytes(dir + q("/x")), "прежний");
    }
    // The key file: damaged, unreadable.
    const QString message = put("y.enc", testcerts::envelope(*me, kPlain));
    testsupport::writeBytes(key, "не PKCS#12");
    EXPECT_EQ(РасшифроватьФайл(message, dir + q("/y"), QString()),
              q("Файл \"") + message + q("\" не расшифрован: файл сертификата \"") + key +
                  q("\" поврежден или не является файлом PKCS#12."));
    // A source that cannot be read, is missing or is larger than the bound: the
    // file's name and the real reason (and its size), nothing read into memory.
    const QString locked = put("закрыт.enc", testcerts::envelope(*me, kPlain));
    const QString large = dir + q("/большой.enc");
    {
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kПределФайлаОбмена + 1)); // sparse
    }
    testsupport::PermissionsBind bind;
    QFile::setPermissions(locked, QFile::WriteOwner);
    const struct {
        QString source;
        QString reason;
    } unread[] = {
        {dir + q("/нет.enc"), q("файл не найден")},
        {locked, q("нет прав на чтение")},
        {large, q("размер файла 256 МБ (268435457 байт) больше допустимых 256 МБ")},
    };
    for (const auto& u : unread) {
        EXPECT_EQ(РасшифроватьФайл(u.source, dir + q("/нет"), QString()),
                  q("Не удалось прочитать файл \"") + u.source + q("\": ") + u.reason + u'.');
        EXPECT_FALSE(QFile::exists(dir + q("/нет")));
    }
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(Decryption, PassPhraseIsAskedAndChecksOfTheChosenFile) {
    useKey("секрет");
    QString path = put("a.enc", testcerts::envelope(*me, kPlain));
    dlg::script::input(q("неверный"));
    EXPECT_EQ(РасшифроватьФайлДиалог(path, true, QString()),
              q("Файл \"") + path + q("\" не расшифрован: неверный пароль закрытого ключа из файла \"") +
                  dir + q("/ключ.p12\"."));
    EXPECT_FALSE(QFile::exists(dir + q("/a")));
    dlg::script::input(std::nullopt);
    EXPECT_EQ(РасшифроватьФайлДиалог(path, true, QString()),
              q("Файл \"") + path + q("\" не расшифрован: пароль закрытого ключа не введен."));
    dlg::script::clear();
    dlg::script::input(q("секрет"));
    EXPECT_TRUE(РасшифроватьФайлДиалог(path, true, QString()).contains(q("успешно")));
    EXPECT_EQ(asked(), QStringList{q("password:Введите пароль закрытого ключа из файла \"") + dir +
                                   q("/ключ.p12\":")});
    EXPECT_EQ(testsupport::readBytes(dir + q("/a")), kPlain);

    // The file asked for: cancelled, missing, a forbidden character, a folder, a pipe.
    QDir().mkpath(dir + q("/папка.enc"));
    const testsupport::NamedPipe pipe(dir + q("/канал.enc"));
    const struct {
        QStringList chosen;
        QString warning;
    } cases[] = {
        {{}, q("Файл не выбран.")},
        {{dir + q("/нет.enc")}, q("Файл не существует.")},
        {{dir + q("/a?.enc")}, q("Обнаружен недопустимый символ в имени файла ?")},
        {{dir + q("/папка.enc")},
         q("Не удалось прочитать файл \"") + dir + q("/папка.enc\": на месте файла папка.")},
        {{pipe.path()},
         q("Не удалось прочитать файл \"") + pipe.path() + q("\": это именованный канал, не обычный файл.")},
    };
    for (const auto& c : cases) {
        dlg::script::clear();
        dlg::script::files(c.chosen);
        QString none;
        EXPECT_EQ(РасшифроватьФайлДиалог(none, true, QString()), QString());
        ASSERT_EQ(dlg::script::asked().size(), 2u);
        EXPECT_EQ(dlg::script::asked()[0].title, q("Выберите файл"));
        EXPECT_EQ(dlg::script::asked()[1].text, c.warning);
        EXPECT_EQ(dlg::script::asked()[1].icon, dlg::Icon::Exclamation);
    }
}
