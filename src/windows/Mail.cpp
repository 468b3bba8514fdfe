#include "windows/Mail.h"

#include "exchange/Password.h"
#include "mainwindow/FieldRules.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <atomic>
#include <cerrno>
#include <curl/curl.h>
#include <iconv.h>
#include <memory>
#include <mutex>
#include <optional>
#include <zip.h>

namespace {

QString mail(const char* key) {
    return settings::get(QStringLiteral("mail"), QString::fromLatin1(key)).trimmed();
}

struct TestHook {
    std::mutex lock;
    int port = 0;
    QString caFile;
};
TestHook& hook() {
    static TestHook h;
    return h;
}

// The text in KOI8-R when every character has a place there.
std::optional<QByteArray> koi8(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open("KOI8-R", "UTF-8");
    if (cd == iconv_t(-1)) return std::nullopt;
    QByteArray out(utf8.size() + 1, '\0');
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char* o = out.data();
    size_t outLeft = size_t(out.size());
    const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (r == size_t(-1) || inLeft != 0) return std::nullopt;
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

struct Encoded {
    QByteArray bytes;
    QByteArray charset;
};
Encoded encodeText(const QString& text) {
    if (std::optional<QByteArray> k = koi8(text)) return {*k, "koi8-r"};
    return {text.toUtf8(), "utf-8"};
}

// A header word: as it stands when plain ASCII, else RFC 2047 encoded words of
// a few characters each, separated by blanks (which a reader drops between them).
QByteArray headerWord(const QString& text) {
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) ascii = false;
    if (ascii) return text.toLatin1();
    QByteArray result;
    QString rest = text;
    while (!rest.isEmpty()) {
        // 20 characters a word: at most 80 bytes of UTF-8, so the encoded word stays under 120.
        qsizetype n = std::min<qsizetype>(rest.size(), 20);
        if (n < rest.size() && rest[n - 1].isHighSurrogate()) --n;
        const Encoded e = encodeText(rest.left(n));
        if (!result.isEmpty()) result += ' ';
        result += "=?" + e.charset + "?B?" + e.bytes.toBase64() + "?=";
        rest = rest.mid(n);
    }
    return result;
}

bool readable(const QString& path) {
    QFile f(path);
    return QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly);
}

struct Curl {
    CURL* h = curl_easy_init();
    curl_slist* recipients = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    ~Curl() {
        curl_mime_free(mime);
        curl_slist_free_all(recipients);
        curl_slist_free_all(headers);
        curl_easy_cleanup(h);
    }
};

int resultOf(CURLcode code, long response) {
    switch (code) {
    case CURLE_OK:
        return kПочтаОтправлена;
    case CURLE_LOGIN_DENIED:
        return kПочтаОтказВхода;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_GOT_NOTHING:
        return kПочтаНетСвязи;
    default:
        break;
    }
    if (response >= 400 && response < 600) return kПочтаНеПринята;
    return kПочтаНетСвязи;
}

} // namespace

НастройкиПочты ПрочитатьНастройкиПочты() {
    НастройкиПочты s;
    s.smtpserver = mail("smtpserver");
    s.sendusername = mail("sendusername");
    s.sendpassword = РасшифроватьПароль(mail("sendpassword"));
    s.supportmail = mail("supportmail");
    s.site = mail("site");
    return s;
}

QString НедостающаяНастройкаПочты(const НастройкиПочты& s) {
    if (s.supportmail.isEmpty()) return QStringLiteral("адрес технической поддержки (\"supportmail\")");
    if (s.smtpserver.isEmpty()) return QStringLiteral("SMTP сервер (\"smtpserver\")");
    if (s.sendusername.isEmpty()) return QStringLiteral("почтовый ящик отправителя (\"sendusername\")");
    if (s.sendpassword.isEmpty())
        return QStringLiteral("пароль почтового ящика отправителя (\"sendpassword\")");
    return QString();
}

int ОтправитьПисьмо(const НастройкиПочты& s, const QString& MailTo, const QString& MailSubject,
                    const QString& MailText, const QStringList& MailAttachment) {
    if (s.smtpserver.isEmpty() || s.sendusername.isEmpty() || s.sendpassword.isEmpty()) return kПочтаНетСвязи;
    static std::once_flag init;
    std::call_once(init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    int port = 25;
    QString caFile;
    {
        std::lock_guard g(hook().lock);
        if (hook().port > 0) port = hook().port;
        caFile = hook().caFile;
    }
    Curl c;
    if (!c.h) return kПочтаНетСвязи;
    const QByteArray url = "smtp://" + s.smtpserver.toUtf8() + ':' + QByteArray::number(port);
    const QByteArray user = s.sendusername.toUtf8(), password = s.sendpassword.toUtf8();
    const QByteArray from = '<' + s.sendusername.toUtf8() + '>';
    curl_easy_setopt(c.h, CURLOPT_URL, url.constData());
    curl_easy_setopt(c.h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c.h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c.h, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c.h, CURLOPT_MAIL_FROM, from.constData());
    const QByteArray caPath = QFile::encodeName(caFile);
    if (!caFile.isEmpty()) curl_easy_setopt(c.h, CURLOPT_CAINFO, caPath.constData());
    curl_easy_setopt(c.h, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c.h, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
    curl_easy_setopt(c.h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c.h, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(c.h, CURLOPT_NOSIGNAL, 1L);

    QByteArrayList to;
    for (const QString& a : MailTo.split(u';', Qt::SkipEmptyParts))
        if (!a.trimmed().isEmpty()) to << a.trimmed().toUtf8();
    for (const QByteArray& a : to)
        c.recipients = curl_slist_append(c.recipients, ('<' + a + '>').constData());
    curl_easy_setopt(c.h, CURLOPT_MAIL_RCPT, c.recipients);

    const QByteArray domain = s.sendusername.section(u'@', 1).toUtf8();
    const QByteArrayList headers = {
        "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1(),
        "From: " + from,
        "To: " + ('<' + to.join(">, <") + '>'),
        "Subject: " + headerWord(MailSubject),
        "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + '@' +
            (domain.isEmpty() ? QByteArray("localhost") : domain) + '>',
    };
    for (const QByteArray& h : headers)
        c.headers = curl_slist_append(c.headers, h.constData());
    curl_easy_setopt(c.h, CURLOPT_HTTPHEADER, c.headers);

    c.mime = curl_mime_init(c.h);
    const Encoded body = encodeText(MailText);
    curl_mimepart* text = curl_mime_addpart(c.mime);
    curl_mime_data(text, body.bytes.constData(), size_t(body.bytes.size()));
    curl_mime_type(text, ("text/plain; charset=" + body.charset).constData());
    curl_mime_encoder(text, "base64");

    int result = kПочтаОтправлена;
    for (const QString& path : MailAttachment) {
        if (path.isEmpty()) continue;
        if (!readable(path)) {
            result = kПочтаВложениеНедоступно;
            continue;
        }
        curl_mimepart* part = curl_mime_addpart(c.mime);
        const QByteArray local = QFile::encodeName(path);
        if (curl_mime_filedata(part, local.constData()) != CURLE_OK) {
            result = kПочтаВложениеНедоступно;
            continue;
        }
        curl_mime_filename(part, headerWord(QFileInfo(path).fileName()).constData());
        curl_mime_type(part, "application/octet-stream");
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c.h, CURLOPT_MIMEPOST, c.mime);
    curl_easy_setopt(c.h, CURLOPT_UPLOAD, 1L);

    const CURLcode code = curl_easy_perform(c.h);
    long response = 0;
    curl_easy_getinfo(c.h, CURLINFO_RESPONSE_CODE, &response);
    const int sent = resultOf(code, response);
    return sent != kПочтаОтправлена ? sent : result;
}

int Send_Mail(const QString& MailTo, const QString& MailSubject, const QString& MailText,
              const QStringList& MailAttachment) {
    const НастройкиПочты s = ПрочитатьНастройкиПочты();
    if (s.smtpserver.isEmpty() || s.sendusername.isEmpty() || s.sendpassword.isEmpty()) return kПочтаНетСвязи;
    return ОтправитьПисьмо(s, MailTo, MailSubject, MailText, MailAttachment);
}

bool IsValidEmailAddress(const QString& strEmailIn, QString& sReason) {
    QString list = strEmailIn;
    if (list.endsWith(u';')) list.chop(1);
    if (list.isEmpty()) return false;
    bool valid = false;
    for (const QString& address : list.split(u';')) {
        const QString r = address.trimmed().toLower();
        valid = false;
        const qsizetype at = r.indexOf(u'@');
        const qsizetype lastDot = r.lastIndexOf(u'.');
        auto allowed = [](QChar c) {
            const char16_t u = c.unicode();
            return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || u == '@' || u == '.' || u == '_' ||
                   u == '+' || u == '-';
        };
        bool badChar = false;
        for (QChar c : r)
            if (!allowed(c)) badChar = true;
        // "?*@?*.*?": a character before the "@", one between it and a later ".", one after that ".".
        const bool shaped = at >= 1 && r.indexOf(u'.', at + 2) >= 0 && r.indexOf(u'.', at + 2) < r.size() - 1;
        QString reason;
        if (r.size() <= 6)
            reason = QStringLiteral(": Слишком короткая!");
        else if (badChar)
            reason = QStringLiteral(": Встречаются невалидные символы!");
        else if (at < 0 || r.indexOf(u'.', at + 1) < 0)
            reason = QStringLiteral(": Отсутствуют @ или .!");
        else if (r.count(u'@') >= 2)
            reason = QStringLiteral(": Очень много @!");
        else if (r.endsWith(u'@') || r.endsWith(u'.') || r.startsWith(u'@') || r.startsWith(u'.') ||
                 r.contains(QStringLiteral("..")) || !shaped)
            reason = QStringLiteral(": Невалидная электронная почта!");
        else if (r.size() - lastDot - 1 >= 4)
            reason = QStringLiteral(": Суффикс слишком длинный!");
        else if (r.size() - lastDot - 1 < 2)
            reason = QStringLiteral(": Суффикс слишком короткий!");
        if (reason.isEmpty()) {
            sReason.clear();
            valid = true;
        } else {
            sReason = r + reason;
        }
    }
    return valid;
}

void УстановитьПочтуДляТеста(int port, const QString& caFile) {
    std::lock_guard g(hook().lock);
    hook().port = port;
    hook().caFile = caFile;
}

bool ЗаписатьАрхив(const QString& zipPath, const QStringList& files) {
    const QByteArray name = QFile::encodeName(zipPath);
    int error = 0;
    zip_t* z = zip_open(name.constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) return false;
    bool ok = true;
    for (const QString& path : files) {
        if (!readable(path)) continue;
        const QByteArray local = QFile::encodeName(path);
        const QByteArray entry = QFileInfo(path).fileName().toUtf8();
        zip_source_t* src = zip_source_file(z, local.constData(), 0, -1);
        if (!src) {
            ok = false;
            break;
        }
        const zip_int64_t existing = zip_name_locate(z, entry.constData(), 0);
        zip_int64_t index = existing;
        if (existing >= 0) {
            if (zip_file_replace(z, zip_uint64_t(existing), src, ZIP_FL_ENC_UTF_8) < 0) index = -1;
        } else {
            index = zip_file_add(z, entry.constData(), src, ZIP_FL_ENC_UTF_8);
        }
        if (index < 0) {
            zip_source_free(src);
            ok = false;
            break;
        }
        zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_DEFLATE, 9);
    }
    if (!ok) {
        zip_discard(z);
        QFile::remove(zipPath);
        return false;
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        QFile::remove(zipPath);
        return false;
    }
    return QFileInfo::exists(zipPath);
}

QString СоздатьАрхивПисьма(const ФайлыПисьма& files) {
    const QString archiveFolder = вПапкеПрограммы(QStringLiteral("Архив"));
    QStringList list;
    QString base;
    auto exists = [](const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); };
    const QString document = локальныйПуть(files.документ.trimmed());
    if (exists(document)) {
        base = archiveFolder + u'/' + QFileInfo(document).completeBaseName();
        list << document;
    }
    for (const QString& field : {files.xml, files.xmlЗаявления, files.zip}) {
        const QString path = локальныйПуть(field.trimmed());
        if (!exists(path)) continue;
        list << path;
        const QFileInfo info(path);
        const QString protocol = info.absolutePath() + QStringLiteral("/Протокол ошибок ") +
                                 GetFileNameWithoutExtension(info.fileName()) + QStringLiteral(".txt");
        if (exists(protocol)) list << protocol;
    }
    if (list.isEmpty()) return QString();
    if (base.isEmpty()) base = archiveFolder + QStringLiteral("/mail");
    QString candidate = base;
    for (int n = 1; QFileInfo::exists(candidate + QStringLiteral(".zip")) || QFileInfo(candidate).isDir();
         ++n)
        candidate = base + QStringLiteral(" (") + QString::number(n) + u')';
    if (!QDir().mkpath(archiveFolder)) return QString();
    const QString zipPath = candidate + QStringLiteral(".zip");
    return ЗаписатьАрхив(zipPath, list) ? zipPath : QString();
}
