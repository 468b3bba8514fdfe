// Received documents and the encrypted messages among them: whatever the registry
// or anyone else sends must be refused with a message or decrypted, never crash.
// The first byte picks what the rest of the input is:
//   0  an encrypted message (DER, PEM or Base64 of CMS) decrypted with the user's key;
//   1  the user's key file (PKCS#12), opening a sound message;
//   2  a received document: its file name, a line feed, its content as Base64;
//      stored into the folder of received documents and decrypted when asked;
//   3  a plain text enveloped for the user: it must decrypt to exactly itself.
// The key is made once per run in a folder of its own (ZVT_HOME).
#include "../exchange/TestCertificates.h"
#include "core/UserPaths.h"
#include "exchange/Envelope.h"
#include "exchange/SaveReceived.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Every decrypted file is flushed to the disk: a folder in memory keeps runs fast.
QString memoryFolder() {
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/zvt-fuzz-XXXXXX") : QString();
}

struct Setup {
    QTemporaryDir home{memoryFolder()};
    std::unique_ptr<testcerts::Identity> me = testcerts::make();
    QString keyFile, message, target;
    QByteArray soundKey, soundMessage;
    Setup() {
        qputenv("ZVT_HOME", home.path().toUtf8());
        settings::useFile(home.path() + QStringLiteral("/zvt.ini"));
        dlg::script::enable(true);
        keyFile = home.path() + QStringLiteral("/ключ.p12");
        message = home.path() + QStringLiteral("/ответ.enc");
        target = home.path() + QStringLiteral("/ответ");
        soundKey = testcerts::pkcs12(*me, "");
        soundMessage = testcerts::envelope(*me, QByteArray("<Ответ/>"));
        settings::save(QStringLiteral("Settings"), QStringLiteral("CertFile"), keyFile);
        QDir().mkpath(ПапкаПолученныхПолная());
    }
    void writeKey(const QByteArray& bytes) const {
        QFile f(keyFile);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Setup& s = setup();
    const int pick = data[0] % 4;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    dlg::script::clear();
    // A key with a pass phrase asks for it: a wrong one is typed.
    dlg::script::input(QStringLiteral("неверный"));
    switch (pick) {
    case 0:
        s.writeKey(s.soundKey);
        РасшифроватьФайл(s.message, s.target, QString::fromLatin1(bytes));
        break;
    case 1:
        s.writeKey(bytes);
        РасшифроватьФайл(s.message, s.target, QString::fromLatin1(s.soundMessage.toBase64()));
        break;
    case 2: {
        s.writeKey(s.soundKey);
        const qsizetype nl = bytes.indexOf('\n');
        const QString name = QString::fromUtf8(bytes.left(nl < 0 ? 0 : nl));
        const QString content = QString::fromLatin1(bytes.mid(nl + 1));
        pugi::xml_document description;
        description.load_string(
            "<doc><name>Выписка</name><num>1</num><date>2024-01-02T03:04:05</date></doc>");
        pugi::xml_document log;
        const pugi::xml_node zip = log.append_child("zip");
        bool overwriteAll = true;
        СохранитьПолученныйДокумент(description.document_element(), content, name, zip, !name.endsWith(u'x'),
                                    overwriteAll, {});
        QDir(ПапкаПолученныхПолная()).removeRecursively();
        QDir().mkpath(ПапкаПолученныхПолная());
        break;
    }
    case 3: {
        s.writeKey(s.soundKey);
        QFile::remove(s.target);
        QString path = s.message;
        const QString result = РасшифроватьФайлДиалог(
            path, true, QString::fromLatin1(testcerts::envelope(*s.me, bytes).toBase64()));
        QFile f(s.target);
        if (!result.contains(QStringLiteral("успешно расшифрован")) || !f.open(QIODevice::ReadOnly) ||
            f.readAll() != bytes)
            std::abort(); // what was enveloped for the user comes back exactly
        break;
    }
    }
    return 0;
}
