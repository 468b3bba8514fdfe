#include "exchange/Envelope.h"

#include "core/Choosers.h"
#include "core/Files.h"
#include "mainwindow/UserPaths.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <unistd.h>

std::optional<QByteArray> ПрочитатьФайлБайты(const QString& path, int* errorNumber, QString* error) {
    auto fail = [&](int number) -> std::optional<QByteArray> {
        if (errorNumber) *errorNumber = number;
        if (error) *error = cp1251::errorText(number);
        return std::nullopt;
    };
    const QByteArray name = QFile::encodeName(локальныйПуть(path));
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            return fail(e);
        }
        if (n == 0) break;
        bytes.append(buffer, n);
    }
    ::close(fd);
    return bytes;
}

bool ЗаписатьФайлБайты(const QString& path, const QByteArray& bytes, int* errorNumber, QString* error) {
    errno = 0;
    cp1251::AtomicFile file(локальныйПуть(path));
    file.write(bytes.constData(), bytes.size());
    if (file.commit(error)) return true;
    if (errorNumber) *errorNumber = errno ? errno : EIO;
    return false;
}

namespace {

template <class T, void (*F)(T*)> struct Free {
    void operator()(T* p) const { F(p); }
};
using Cms = std::unique_ptr<CMS_ContentInfo, Free<CMS_ContentInfo, CMS_ContentInfo_free>>;
using Bio = std::unique_ptr<BIO, Free<BIO, BIO_free_all>>;
using Key = std::unique_ptr<EVP_PKEY, Free<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Free<X509, X509_free>>;
using P12 = std::unique_ptr<PKCS12, Free<PKCS12, PKCS12_free>>;

void freeChain(STACK_OF(X509) * chain) {
    sk_X509_pop_free(chain, X509_free);
}

// A failure of the cryptography: OpenSSL's code and text, or ours where OpenSSL
// has none to give.
struct CryptoFailure {
    unsigned long code = 0;
    QString text;
};

CryptoFailure openSslFailure(const QString& fallback) {
    const unsigned long code = ERR_peek_last_error();
    CryptoFailure f;
    f.code = code;
    if (code != 0) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        f.text = QString::fromUtf8(text);
    } else {
        f.text = fallback;
    }
    ERR_clear_error();
    return f;
}

// The message as CMS: DER as it stands, PEM, or Base64 of DER. Text that is not
// Base64 goes to the DER reader as it is, which names what is wrong with it.
QByteArray messageBytes(const QByteArray& raw) {
    if (raw.isEmpty() || static_cast<unsigned char>(raw[0]) == 0x30) return raw;
    QByteArray text = raw;
    if (text.trimmed().startsWith("-----BEGIN")) {
        QByteArray body;
        for (const QByteArray& line : text.split('\n'))
            if (!line.trimmed().startsWith("-----")) body += line.trimmed();
        text = body;
    }
    QByteArray compact;
    compact.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\r' && c != '\n' && c != '\t') compact += c;
    const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    return decoded && !decoded.decoded.isEmpty() ? decoded.decoded : raw;
}

// The key and certificate of the user's PKCS#12 file.
struct Identity {
    Key key;
    Cert cert;
};

std::optional<Identity> identity(CryptoFailure& failure) {
    const QString file = settings::get(QStringLiteral("Settings"), QStringLiteral("CertFile")).trimmed();
    if (file.isEmpty()) {
        failure = {0, QStringLiteral("не указан файл сертификата с закрытым ключом (параметр \"CertFile\" "
                                     "раздела \"Settings\" в настройках программы)")};
        return std::nullopt;
    }
    int number = 0;
    QString error;
    const std::optional<QByteArray> bytes = ПрочитатьФайлБайты(file, &number, &error);
    if (!bytes) {
        failure = {0, QStringLiteral("не удалось прочитать файл сертификата \"") + file +
                          QStringLiteral("\": ") + error};
        return std::nullopt;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes->constData());
    P12 p12(d2i_PKCS12(nullptr, &p, long(bytes->size())));
    if (!p12) {
        failure = openSslFailure(QStringLiteral("файл сертификата не в формате PKCS#12"));
        return std::nullopt;
    }
    auto parse = [&](const QByteArray& pass) -> std::optional<Identity> {
        EVP_PKEY* key = nullptr;
        X509* cert = nullptr;
        STACK_OF(X509)* chain = nullptr;
        if (PKCS12_parse(p12.get(), pass.constData(), &key, &cert, &chain) != 1) return std::nullopt;
        freeChain(chain);
        return Identity{Key(key), Cert(cert)};
    };
    // A file without a pass phrase opens at once; otherwise the user types it.
    if (PKCS12_verify_mac(p12.get(), nullptr, 0) == 1 || PKCS12_verify_mac(p12.get(), "", 0) == 1) {
        if (auto id = parse(QByteArray())) return id;
    }
    ERR_clear_error();
    const std::optional<QString> pass = dlg::password(
        QStringLiteral("Введите пароль закрытого ключа из файла \"") + file + QStringLiteral("\":"),
        QStringLiteral("Расшифрование файла"));
    if (!pass) {
        failure = {0, QStringLiteral("пароль закрытого ключа не введен")};
        return std::nullopt;
    }
    QByteArray utf8 = pass->toUtf8();
    std::optional<Identity> id = parse(utf8);
    OPENSSL_cleanse(utf8.data(), size_t(utf8.size()));
    if (!id) failure = openSslFailure(QStringLiteral("неверный пароль закрытого ключа"));
    return id;
}

QString cryptoText(const QString& source, const CryptoFailure& f) {
    return QStringLiteral("Для  расшифрования файла \"") + source +
           QStringLiteral("\" используется стандартная библиотека CAPICOM, в которой произошла ошибка при "
                          "расшифровании файла: ") +
           QString::number(f.code) + u' ' + f.text;
}

QString runTimeText(const QString& source, int number, const QString& text) {
    return QStringLiteral("Во время операции расшифрования файла \"") + source +
           QStringLiteral("\" произошла непредвиденная ошибка: ") + QString::number(number) + u' ' + text +
           QStringLiteral(". Проверьте, расшифрован ли файл.");
}

} // namespace

QString РасшифроватьФайл(const QString& source, const QString& target, const QString& message) {
    ERR_clear_error();
    QByteArray raw;
    if (!message.isEmpty()) {
        raw = message.toLatin1();
    } else {
        int number = 0;
        QString error;
        const std::optional<QByteArray> bytes = ПрочитатьФайлБайты(source, &number, &error);
        if (!bytes) return runTimeText(source, number, error);
        raw = *bytes;
    }
    const QByteArray der = messageBytes(raw);
    const auto* p = reinterpret_cast<const unsigned char*>(der.constData());
    Cms cms(d2i_CMS_ContentInfo(nullptr, &p, long(der.size())));
    if (!cms) return cryptoText(source, openSslFailure(QStringLiteral("данные не являются сообщением CMS")));
    CryptoFailure failure;
    const std::optional<Identity> id = identity(failure);
    if (!id) return cryptoText(source, failure);
    Bio out(BIO_new(BIO_s_mem()));
    if (!out || CMS_decrypt(cms.get(), id->key.get(), id->cert.get(), nullptr, out.get(), CMS_BINARY) != 1)
        return cryptoText(source, openSslFailure(QStringLiteral("сообщение не удалось расшифровать")));
    char* data = nullptr;
    const long size = BIO_get_mem_data(out.get(), &data);
    const QByteArray plain(data, qsizetype(size));
    int number = 0;
    QString error;
    if (!ЗаписатьФайлБайты(target, plain, &number, &error)) return runTimeText(source, number, error);
    return QStringLiteral("Файл \"") + source +
           QStringLiteral("\" успешно расшифрован и сохранен в файл \"") + target + QStringLiteral("\".");
}

QString РасшифроватьФайлДиалог(QString& path, bool quiet, const QString& message) {
    const FileSystemService& fs = ФайловаяСистема();
    if (message.isEmpty()) {
        if (path.isEmpty()) {
            dlg::FileRequest r;
            r.folder =
                fs.FolderExists(sOpenXMLPath) ? sOpenXMLPath : вПапкеПрограммы(QStringLiteral("Экспорт"));
            r.title = QStringLiteral("Выберите файл");
            r.filter = QStringLiteral("Все файлы (*);;Зашифрованный файл (*.enc)");
            r.filterIndex = 1;
            const QStringList chosen = dlg::openFiles(r);
            if (chosen.isEmpty()) {
                dlg::warning(QStringLiteral("Файл не выбран."));
                return QString();
            }
            path = chosen.first().trimmed();
            sOpenXMLPath = fs.GetParentFolderName(path);
            if (fs.FolderExists(ПапкаПрограммы())) УстановитьТекущуюПапку(ПапкаПрограммы());
        }
        if (path.isEmpty()) {
            dlg::warning(QStringLiteral("Файл не выбран."));
            return QString();
        }
        QString forbidden;
        ПроверитьИмяФайла(path, forbidden);
        if (!forbidden.isEmpty()) {
            dlg::warning(QStringLiteral("Обнаружен недопустимый символ в имени файла ") + forbidden);
            return QString();
        }
        if (!fs.FileExists(path)) {
            dlg::warning(QStringLiteral("Файл не существует."));
            return QString();
        }
    }

    QString target = path;
    if (target.right(4).compare(QLatin1String(".enc"), Qt::CaseInsensitive) == 0) target.chop(4);
    if (fs.FileExists(target)) {
        const dlg::Answer a = dlg::message(
            QStringLiteral("Файл \"") + target +
                QStringLiteral("\" уже существует. \"Да\" - сохранить копию, \"Нет\" - перезаписать "
                               "существующий файл, \"Отмена\" - не расшифровывать исходный файл."),
            dlg::Buttons::YesNoCancel, dlg::Icon::Question);
        if (a == dlg::Answer::Cancel || a == dlg::Answer::None)
            return quiet ? QStringLiteral("Расшифровка отменена.") : QString();
        if (a == dlg::Answer::Yes) {
            const QString folder = fs.GetParentFolderName(target);
            const QString base = fs.GetBaseName(target);
            const QString ext = fs.GetExtensionName(target);
            QString free;
            for (int n = 1; n <= 500 && free.isEmpty(); ++n) {
                const QString name = base + QStringLiteral(" (") + QString::number(n) + u')' +
                                     (ext.isEmpty() ? QString() : u'.' + ext);
                const QString candidate = folder.isEmpty() ? name : fs.BuildPath(folder, name);
                if (!QFileInfo::exists(локальныйПуть(candidate))) free = candidate;
            }
            if (free.isEmpty()) return QString();
            target = free;
        }
    }
    const QString result = РасшифроватьФайл(path, target, message);
    if (quiet) return result;
    dlg::info(result);
    return QString();
}
