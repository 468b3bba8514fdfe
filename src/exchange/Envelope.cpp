/*
 * Reads and writes whole files for the exchange and opens encrypted messages with the user's
 * PKCS#12 key. РасшифроватьФайлДиалог picks and checks the source and chooses a target name: it
 * strips ".enc", takes a free copy name, or asks whether to overwrite. It then calls
 * РасшифроватьФайл, which takes the message text or the file's bytes and turns them into DER with
 * messageBytes. It parses that as CMS enveloped data, loads the identity named in the settings and
 * decrypts into a memory buffer. Only after that succeeds does it write the target. Each failure
 * is turned into a Russian text, and the OpenSSL error queue is cleared through failed().
 */
#include "exchange/Envelope.h"

#include "core/Choosers.h"
#include "core/Files.h"
#include "core/UserPaths.h"
#include "platform/Cp1251.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/OutsideFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <memory>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <utility>

namespace {

// "размер файла 300 МБ (314572800 байт) больше допустимых 256 МБ"; a device or
// pipe (size -1) has no size of its own to name.
QString текстПревышенияРазмера(qint64 size) {
    // A negative size names just "файл"; otherwise both the readable size and the byte count are
    // given, followed by the limit.
    return (size < 0 ? QStringLiteral("файл")
                     : QStringLiteral("размер файла ") + outside::размерИБайты(size)) +
           QStringLiteral(" больше допустимых ") + outside::размер(kПределФайлаОбмена);
}

} // namespace

// The lambda fills *error only when a pointer was given, so callers that need only the bytes may
// pass nothing.
std::optional<QByteArray> ПрочитатьФайлБайты(const QString& path, QString* error) {
    auto fail = [&](const QString& text) -> std::optional<QByteArray> {
        if (error) *error = text;
        return std::nullopt;
    };
    outside::Чтение read = outside::считать(локальныйПуть(path), kПределФайлаОбмена);
    // Each outcome other than Прочитан ends in its own text: the reader's own reason, the
    // over-limit size, or the size that could not be held in memory.
    switch (read.итог) {
    case outside::Чтение::Итог::Прочитан:
        break;
    case outside::Чтение::Итог::Ошибка:
        return fail(read.причина());
    case outside::Чтение::Итог::Велик:
        return fail(текстПревышенияРазмера(read.размер));
    case outside::Чтение::Итог::НетПамяти:
        return fail(QStringLiteral("недостаточно памяти, чтобы прочитать файл размером ") +
                    outside::размер(read.размер));
    }
    // The bytes are moved out of the read result rather than copied, since files may be as large
    // as kПределФайлаОбмена.
    return std::move(read.байты);
}

// Example: "docs/plan.xml" gives "docs/plan (1).xml" if that is free, else "docs/plan (2).xml",
// and so on up to "(500)". With no extension no dot is added, and with no folder the bare name is
// returned.
std::optional<QString> СвободноеИмяКопии(const QString& path) {
    const FileSystemService& fs = ФайловаяСистема();
    const QString folder = fs.GetParentFolderName(path);
    const QString base = fs.GetBaseName(path), ext = fs.GetExtensionName(path);
    for (int n = 1; n <= kИменКопийМакс; ++n) {
        const QString name = base + QStringLiteral(" (") + QString::number(n) + u')' +
                             (ext.isEmpty() ? QString() : u'.' + ext);
        const QString candidate = folder.isEmpty() ? name : fs.BuildPath(folder, name);
        if (!QFileInfo::exists(локальныйПуть(candidate))) return candidate;
    }
    return std::nullopt;
}

// The result of commit alone decides success and fills *error; the target keeps its old content
// unless commit goes through.
bool ЗаписатьФайлБайты(const QString& path, const QByteArray& bytes, QString* error) {
    cp1251::AtomicFile file(локальныйПуть(path));
    file.write(bytes.constData(), bytes.size());
    return file.commit(error);
}

namespace {

// A deleter that calls the given OpenSSL free function, so every object below is released on each
// early return.
template <class T, void (*F)(T*)> struct Free {
    void operator()(T* p) const { F(p); }
};
using Cms = std::unique_ptr<CMS_ContentInfo, Free<CMS_ContentInfo, CMS_ContentInfo_free>>;
using Bio = std::unique_ptr<BIO, Free<BIO, BIO_free_all>>;
using Key = std::unique_ptr<EVP_PKEY, Free<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Free<X509, X509_free>>;
using P12 = std::unique_ptr<PKCS12, Free<PKCS12, PKCS12_free>>;

// The extra certificates PKCS12_parse returns are not used: each one and the stack itself are
// freed.
void freeChain(STACK_OF(X509) * chain) {
    sk_X509_pop_free(chain, X509_free);
}

// What went wrong, in Russian: OpenSSL's own texts are English and its codes mean
// nothing to the user, so each step says what failed with which file.
struct CryptoFailure {
    QString text;
};

// Clears the OpenSSL error queue so that errors from this step cannot show up in a later call's
// result.
CryptoFailure failed(const QString& text) {
    ERR_clear_error();
    return {text};
}

// The message as CMS: DER as it stands, PEM, or Base64 of DER. Text that is not
// Base64 goes to the DER reader as it is, which refuses it.
QByteArray messageBytes(const QByteArray& raw) {
    // A DER ContentInfo begins with a SEQUENCE tag (0x30), so such input, or an empty one, goes to
    // the DER reader untouched.
    if (raw.isEmpty() || static_cast<unsigned char>(raw[0]) == 0x30) return raw;
    QByteArray text = raw;
    // For PEM, every line starting with "-----" (the BEGIN and END markers) is dropped and the
    // rest are joined, trimmed, into one Base64 body.
    if (text.trimmed().startsWith("-----BEGIN")) {
        QByteArray body;
        for (const QByteArray& line : text.split('\n'))
            if (!line.trimmed().startsWith("-----")) body += line.trimmed();
        text = body;
    }
    // Whitespace is removed because the strict Base64 decode below fails on any character outside
    // the alphabet.
    QByteArray compact;
    compact.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\r' && c != '\n' && c != '\t') compact += c;
    const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    // A failed or empty decode falls back to the raw bytes, so the CMS parser, not this function,
    // reports the bad input.
    return decoded && !decoded.decoded.isEmpty() ? decoded.decoded : raw;
}

// The key and certificate of the user's PKCS#12 file.
struct Identity {
    Key key;
    Cert cert;
    QString file;
};

// Reads the PKCS#12 file named by CertFile, first trying it without a pass phrase and otherwise
// asking the user once. On any failure it returns nothing and puts the Russian reason in failure.
std::optional<Identity> identity(CryptoFailure& failure) {
    const QString file = settings::get(QStringLiteral("Settings"), QStringLiteral("CertFile")).trimmed();
    if (file.isEmpty()) {
        failure = {QStringLiteral("не указан файл сертификата с закрытым ключом (параметр \"CertFile\" "
                                  "раздела \"Settings\" в настройках программы)")};
        return std::nullopt;
    }
    QString error;
    const std::optional<QByteArray> bytes = ПрочитатьФайлБайты(file, &error);
    if (!bytes) {
        failure = {QStringLiteral("не удалось прочитать файл сертификата \"") + file +
                   QStringLiteral("\": ") + error};
        return std::nullopt;
    }
    ERR_clear_error();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes->constData());
    // Before parsing, the size is cast to long because that is the length type d2i_PKCS12 takes.
    P12 p12(d2i_PKCS12(nullptr, &p, long(bytes->size())));
    if (!p12) {
        failure = failed(QStringLiteral("файл сертификата \"") + file +
                         QStringLiteral("\" поврежден или не является файлом PKCS#12"));
        return std::nullopt;
    }
    // Both the key and the certificate are required. Whatever was returned is freed if either is
    // missing; otherwise ownership moves into Identity.
    auto parse = [&](const QByteArray& pass) -> std::optional<Identity> {
        EVP_PKEY* key = nullptr;
        X509* cert = nullptr;
        STACK_OF(X509)* chain = nullptr;
        if (PKCS12_parse(p12.get(), pass.constData(), &key, &cert, &chain) != 1) return std::nullopt;
        freeChain(chain);
        if (!key || !cert) {
            EVP_PKEY_free(key);
            X509_free(cert);
            return std::nullopt;
        }
        return Identity{Key(key), Cert(cert), file};
    };
    // A file without a pass phrase opens at once; otherwise the user types it.
    if (PKCS12_verify_mac(p12.get(), nullptr, 0) == 1 || PKCS12_verify_mac(p12.get(), "", 0) == 1) {
        if (auto id = parse(QByteArray())) return id;
        failure = failed(QStringLiteral("в файле сертификата \"") + file +
                         QStringLiteral("\" нет закрытого ключа с сертификатом или он поврежден"));
        return std::nullopt;
    }
    // The failed MAC checks above leave errors queued, and those are cleared before the dialog.
    ERR_clear_error();
    const std::optional<QString> pass = dlg::password(
        QStringLiteral("Введите пароль закрытого ключа из файла \"") + file + QStringLiteral("\":"),
        QStringLiteral("Расшифрование файла"));
    if (!pass) {
        failure = {QStringLiteral("пароль закрытого ключа не введен")};
        return std::nullopt;
    }
    QByteArray utf8 = pass->toUtf8();
    // The MAC is checked before parsing so that a wrong pass phrase can be told apart from a file
    // that opens but holds no usable key.
    const bool macFits = PKCS12_verify_mac(p12.get(), utf8.constData(), int(utf8.size())) == 1;
    std::optional<Identity> id = macFits ? parse(utf8) : std::nullopt;
    // The typed pass phrase is wiped from memory whether or not parsing succeeded.
    OPENSSL_cleanse(utf8.data(), size_t(utf8.size()));
    if (!id)
        failure =
            failed(macFits ? QStringLiteral("в файле сертификата \"") + file +
                                 QStringLiteral("\" нет закрытого ключа с сертификатом или он поврежден")
                           : QStringLiteral("неверный пароль закрытого ключа из файла \"") + file + u'"');
    return id;
}

QString cryptoText(const QString& source, const CryptoFailure& f) {
    return QStringLiteral("Файл \"") + source + QStringLiteral("\" не расшифрован: ") + f.text + u'.';
}

} // namespace

// Errors left by earlier OpenSSL calls are cleared so that nothing stale is attributed to this
// message.
QString РасшифроватьФайл(const QString& source, const QString& target, const QString& message) {
    ERR_clear_error();
    QByteArray raw;
    if (!message.isEmpty()) {
        // A given message is taken as Latin-1 bytes, which suits Base64 or PEM text.
        raw = message.toLatin1();
    } else {
        QString error;
        const std::optional<QByteArray> bytes = ПрочитатьФайлБайты(source, &error);
        if (!bytes)
            return QStringLiteral("Не удалось прочитать файл \"") + source + QStringLiteral("\": ") + error +
                   u'.';
        raw = *bytes;
    }
    const QByteArray der = messageBytes(raw);
    const auto* p = reinterpret_cast<const unsigned char*>(der.constData());
    Cms cms(d2i_CMS_ContentInfo(nullptr, &p, long(der.size())));
    // A parsed CMS structure of any type other than enveloped data is refused just as unparsable
    // input is.
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_enveloped)
        return cryptoText(source,
                          failed(der.isEmpty() ? QStringLiteral("файл пуст")
                                               : QStringLiteral("содержимое не является зашифрованным "
                                                                "сообщением (CMS) или повреждено")));
    CryptoFailure failure;
    const std::optional<Identity> id = identity(failure);
    if (!id) return cryptoText(source, failure);
    Bio out(BIO_new(BIO_s_mem()));
    // CMS_BINARY keeps the decrypted bytes exactly as they are, with no line-ending translation.
    if (!out || CMS_decrypt(cms.get(), id->key.get(), id->cert.get(), nullptr, out.get(), CMS_BINARY) != 1)
        return cryptoText(source,
                          failed(QStringLiteral("сообщение зашифровано не для сертификата из файла \"") +
                                 id->file + QStringLiteral("\" или повреждено")));
    char* data = nullptr;
    const long size = BIO_get_mem_data(out.get(), &data);
    // The bytes are copied out of the memory BIO here, because that buffer is freed together with
    // out.
    const QByteArray plain(data, qsizetype(size));
    QString error;
    // The target is touched only now, after the decryption has succeeded.
    if (!ЗаписатьФайлБайты(target, plain, &error))
        return QStringLiteral("Файл \"") + source + QStringLiteral("\" расшифрован, но записать файл \"") +
               target + QStringLiteral("\" не удалось: ") + error + u'.';
    return QStringLiteral("Файл \"") + source +
           QStringLiteral("\" успешно расшифрован и сохранен в файл \"") + target + QStringLiteral("\".");
}

QString РасшифроватьФайлДиалог(QString& path, bool quiet, const QString& message) {
    const FileSystemService& fs = ФайловаяСистема();
    // A given message skips choosing and checking the source; path still decides the target name.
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
            // The chosen folder is remembered for the next dialog, and the current folder is set
            // back to the program folder.
            sOpenXMLPath = fs.GetParentFolderName(path);
            if (fs.FolderExists(ПапкаПрограммы())) УстановитьТекущуюПапку(ПапкаПрограммы());
        }
        if (path.isEmpty()) {
            dlg::warning(QStringLiteral("Файл не выбран."));
            return QString();
        }
        QString forbidden;
        // ПроверитьИмяФайла reports a disallowed character through forbidden, which stays empty
        // when the name passes.
        ПроверитьИмяФайла(path, forbidden);
        if (!forbidden.isEmpty()) {
            dlg::warning(QStringLiteral("Обнаружен недопустимый символ в имени файла ") + forbidden);
            return QString();
        }
        if (const QString why =
                outside::почемуНеЧитать(локальныйПуть(path), QStringLiteral("Файл не существует."));
            !why.isEmpty()) {
            dlg::warning(why);
            return QString();
        }
    }

    QString target = path;
    // Example: "in/plan.xml.ENC" gives "in/plan.xml" (the check ignores case), while "in/plan.xml"
    // keeps its own name, so the copy rule below applies.
    if (target.right(4).compare(QLatin1String(".enc"), Qt::CaseInsensitive) == 0) target.chop(4);
    // The source is never overwritten by its own plain text, and a quiet call
    // overwrites nothing: both take a free copy name without asking.
    bool copy = target == path || quiet;
    if (!copy && QFileInfo::exists(локальныйПуть(target))) {
        const dlg::Answer a = dlg::message(
            QStringLiteral("Файл \"") + target +
                QStringLiteral("\" уже существует. \"Да\" - сохранить копию, \"Нет\" - перезаписать "
                               "существующий файл, \"Отмена\" - не расшифровывать исходный файл."),
            dlg::Buttons::YesNoCancel, dlg::Icon::Question);
        // Closing the question without choosing is taken as Cancel.
        if (a == dlg::Answer::Cancel || a == dlg::Answer::None) return QString();
        copy = a == dlg::Answer::Yes;
    }
    // A copy name is looked for only when the target exists; a free target is used as it is even
    // in copy mode.
    if (copy && QFileInfo::exists(локальныйПуть(target))) {
        const std::optional<QString> free = СвободноеИмяКопии(target);
        if (!free) {
            const QString text =
                QStringLiteral("Файл \"") + path + QStringLiteral("\" не расшифрован: в папке \"") +
                fs.GetParentFolderName(target) + QStringLiteral("\" заняты все имена копий файла \"") +
                fs.GetFileName(target) + QStringLiteral("\", от (1) до (") + QString::number(kИменКопийМакс) +
                QStringLiteral(").");
            if (quiet) return text;
            dlg::warning(text);
            return QString();
        }
        target = *free;
    }
    const QString result = РасшифроватьФайл(path, target, message);
    // Without quiet, the result is shown whether it reports success or failure, and an empty
    // string is returned.
    if (quiet) return result;
    dlg::info(result);
    return QString();
}
