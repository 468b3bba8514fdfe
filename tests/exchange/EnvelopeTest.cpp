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
        stranger = testcerts::make();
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

    // Cancel writes nothing, quiet or not.
    for (bool quiet : {true, false}) {
        dlg::script::clear();
        dlg::script::answer(dlg::Answer::Cancel);
        EXPECT_EQ(РасшифроватьФайлДиалог(path, quiet, QString()),
                  quiet ? q("Расшифровка отменена.") : QString());
        EXPECT_EQ(testsupport::readBytes(dir + q("/doc.xml")), "старый");
        EXPECT_FALSE(QFile::exists(dir + q("/doc (3).xml")));
        EXPECT_EQ(dlg::script::asked().size(), 1u);
    }

    // A file without ".enc" decrypts into itself: the question always comes, and No
    // leaves exactly the plain content in place of the longer message.
    path = put("self.xml", message.toBase64());
    dlg::script::clear();
    dlg::script::answer(dlg::Answer::No);
    EXPECT_TRUE(РасшифроватьФайлДиалог(path, true, QString()).contains(q("успешно расшифрован")));
    EXPECT_EQ(testsupport::readBytes(path), kPlain);

    // The received content handed in: no check of the source file, which need not exist.
    path = dir + q("/пришло.enc");
    EXPECT_TRUE(РасшифроватьФайлДиалог(path, true, QString::fromLatin1(message.toBase64()))
                    .contains(q("успешно расшифрован")));
    EXPECT_EQ(testsupport::readBytes(dir + q("/пришло")), kPlain);
}

// What cannot be decrypted leaves nothing written: the failure names OpenSSL's code.
TEST_F(Decryption, FailuresWriteNothing) {
    const QByteArray foreign = testcerts::envelope(*stranger, kPlain);
    const struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"foreign key", foreign},
        {"not cms", QByteArray("0\x03\x02\x01\x05", 5)},
        {"bad base64", "это не base64 и не DER"},
        {"empty", ""},
    };
    const QString prefix = q("Для  расшифрования файла \"");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString path = put("x.enc", c.content);
        put("x", "прежний");
        dlg::script::clear();
        dlg::script::answer(dlg::Answer::No);
        const QString result = РасшифроватьФайлДиалог(path, true, QString());
        EXPECT_TRUE(result.startsWith(prefix + path +
                                      q("\" используется стандартная библиотека CAPICOM, в которой произошла "
                                        "ошибка при расшифровании файла: ")))
            << result.toStdString();
        const QString code = result.section(q("файла: "), 1).section(u' ', 0, 0);
        EXPECT_NE(code.toULongLong(), 0u) << result.toStdString();
        EXPECT_EQ(testsupport::readBytes(dir + q("/x")), "прежний");
    }
    // A source that cannot be read: the run-time failure with the system's number.
    EXPECT_EQ(РасшифроватьФайл(dir + q("/нет.enc"), dir + q("/нет"), QString()),
              q("Во время операции расшифрования файла \"") + dir +
                  q("/нет.enc\" произошла непредвиденная ошибка: 2 ") + cp1251::errorText(2) +
                  q(". Проверьте, расшифрован ли файл."));
}

TEST_F(Decryption, PassPhraseIsAskedAndChecksOfTheChosenFile) {
    useKey("секрет");
    QString path = put("a.enc", testcerts::envelope(*me, kPlain));
    dlg::script::input(q("неверный"));
    EXPECT_TRUE(РасшифроватьФайлДиалог(path, true, QString()).startsWith(q("Для  расшифрования")));
    EXPECT_FALSE(QFile::exists(dir + q("/a")));
    dlg::script::input(std::nullopt);
    EXPECT_TRUE(РасшифроватьФайлДиалог(path, true, QString()).startsWith(q("Для  расшифрования")));
    dlg::script::clear();
    dlg::script::input(q("секрет"));
    EXPECT_TRUE(РасшифроватьФайлДиалог(path, true, QString()).contains(q("успешно")));
    EXPECT_EQ(asked(), QStringList{q("password:Введите пароль закрытого ключа из файла \"") + dir +
                                   q("/ключ.p12\":")});
    EXPECT_EQ(testsupport::readBytes(dir + q("/a")), kPlain);

    // The file asked for: cancelled, missing, a forbidden character.
    const struct {
        QStringList chosen;
        QString warning;
    } cases[] = {
        {{}, q("Файл не выбран.")},
        {{dir + q("/нет.enc")}, q("Файл не существует.")},
        {{dir + q("/a?.enc")}, q("Обнаружен недопустимый символ в имени файла ?")},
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
