/*
 * Sends a message to support over SMTP through libcurl and prepares what goes with it. Settings
 * come from the "mail" section. ОтправитьПисьмо first reads every attachment into memory, then
 * sets up a curl handle with STARTTLS, login, recipients, headers and a MIME body of base64 text
 * plus one part per attachment, and maps curl's code and the server's last reply to the kПочта
 * results. The body and non-ASCII header words use KOI8-R when every character fits there, else
 * UTF-8. A test hook under a mutex can change the port and the trusted certificate file, while the
 * address check and the ZIP archive of the plan's files run apart from sending.
 */
#include "windows/Mail.h"

#include "exchange/Envelope.h"
#include "exchange/Password.h"
#include "mainwindow/FieldRules.h"
#include "platform/Cp1251.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/office/ZipArchive.h"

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
#include <vector>

namespace {

// Surrounding blanks are trimmed, so a value of blanks alone counts as missing in the checks
// below.
QString mail(const char* key) {
    return settings::get(QStringLiteral("mail"), QString::fromLatin1(key)).trimmed();
}

// Written by УстановитьПочтуДляТеста and copied once per send; port 0 keeps 25, and an empty
// caFile leaves curl's own certificate setting untouched.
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
    // KOI8-R takes one byte per character and UTF-8 at least one, so as many bytes as the input
    // always gives room; the unused tail is cut off after conversion.
    QByteArray out(utf8.size() + 1, '\0');
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char* o = out.data();
    size_t outLeft = size_t(out.size());
    const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    // A character with no KOI8-R code makes iconv fail, so the whole text is rejected and the
    // caller falls back to UTF-8 rather than sending it half converted.
    if (r == size_t(-1) || inLeft != 0) return std::nullopt;
    // outLeft is the room left unused: "Привет" is 12 UTF-8 bytes, the buffer 13, 6 bytes written,
    // outLeft 7, so 6 bytes are kept.
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

struct Encoded {
    QByteArray bytes;
    QByteArray charset;
};
Encoded encodeText(const QString& text) {
    // Russian text goes as koi8-r; a text holding a character KOI8-R lacks goes entirely as utf-8.
    if (std::optional<QByteArray> k = koi8(text)) return {*k, "koi8-r"};
    return {text.toUtf8(), "utf-8"};
}

// A header word: as it stands when plain ASCII, else RFC 2047 encoded words of
// a few characters each, separated by blanks (which a reader drops between them).
QByteArray headerWord(const QString& text) {
    // Control characters as well as anything above '~' force encoding, so a plain ASCII word goes
    // into the header untouched.
    bool ascii = true;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) ascii = false;
    if (ascii) return text.toLatin1();
    QByteArray result;
    QString rest = text;
    while (!rest.isEmpty()) {
        // 20 characters a word: at most 80 bytes of UTF-8, so the encoded word stays under 120.
        qsizetype n = std::min<qsizetype>(rest.size(), 20);
        // A surrogate pair is never split: when the 20th unit is a high surrogate this word takes
        // 19 and the pair goes whole into the next.
        if (n < rest.size() && rest[n - 1].isHighSurrogate()) --n;
        const Encoded e = encodeText(rest.left(n));
        if (!result.isEmpty()) result += ' ';
        result += "=?" + e.charset + "?B?" + e.bytes.toBase64() + "?=";
        rest = rest.mid(n);
    }
    return result;
}

// Owns the handle and the lists and MIME tree attached to it, freeing them on every return from
// ОтправитьПисьмо; h stays null when curl_easy_init fails.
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

// Transport, name, timeout and TLS failures mean no connection; any other failure is judged by the
// last SMTP reply, so a 550 to RCPT gives kПочтаНеПринята and a failure without a 4xx or 5xx reply
// is counted as no connection.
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

// The stored password passes through РасшифроватьПароль, so the struct holds it in clear.
НастройкиПочты ПрочитатьНастройкиПочты() {
    НастройкиПочты s;
    s.smtpserver = mail("smtpserver");
    s.sendusername = mail("sendusername");
    s.sendpassword = РасшифроватьПароль(mail("sendpassword"));
    s.supportmail = mail("supportmail");
    s.site = mail("site");
    return s;
}

// Names only the first missing setting in this fixed order; site is never required.
QString НедостающаяНастройкаПочты(const НастройкиПочты& s) {
    if (s.supportmail.isEmpty()) return QStringLiteral("адрес технической поддержки (\"supportmail\")");
    if (s.smtpserver.isEmpty()) return QStringLiteral("SMTP сервер (\"smtpserver\")");
    if (s.sendusername.isEmpty()) return QStringLiteral("почтовый ящик отправителя (\"sendusername\")");
    if (s.sendpassword.isEmpty())
        return QStringLiteral("пароль почтового ящика отправителя (\"sendpassword\")");
    return QString();
}

int ОтправитьПисьмо(const НастройкиПочты& s, const QString& MailTo, const QString& MailSubject,
                    const QString& MailText, const QStringList& MailAttachment, QString* unreadable) {
    // Without server, user or password nothing is tried; supportmail is not checked here, since
    // the caller passes the recipients in MailTo.
    if (s.smtpserver.isEmpty() || s.sendusername.isEmpty() || s.sendpassword.isEmpty()) return kПочтаНетСвязи;
    // Every attachment is read before the server is reached: one that cannot be
    // read stops the message, so what goes out is whole and reported as sent.
    struct Attachment {
        QString path;
        QByteArray bytes;
    };
    std::vector<Attachment> files;
    for (const QString& path : MailAttachment) {
        // Empty paths are passed over rather than counted as unreadable.
        if (path.isEmpty()) continue;
        QString error;
        std::optional<QByteArray> bytes = ПрочитатьФайлБайты(path, &error);
        if (!bytes) {
            if (unreadable)
                *unreadable = QStringLiteral("Не удалось прочитать приложенный файл \"") + path +
                              QStringLiteral("\": ") + error + u'.';
            // Returns before curl is touched, so nothing has gone out.
            return kПочтаВложениеНедоступно;
        }
        files.push_back({path, std::move(*bytes)});
    }
    static std::once_flag init;
    // curl_global_init must run once before any handle; call_once keeps that true when sends start
    // on several threads.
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
    // CURLUSESSL_ALL fails the send instead of going on in plain text when the server offers no
    // STARTTLS; that failure maps to kПочтаНетСвязи.
    curl_easy_setopt(c.h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c.h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c.h, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c.h, CURLOPT_MAIL_FROM, from.constData());
    // The certificate path is turned into the file system's byte form, the form curl takes a path
    // in.
    const QByteArray caPath = QFile::encodeName(caFile);
    if (!caFile.isEmpty()) curl_easy_setopt(c.h, CURLOPT_CAINFO, caPath.constData());
    // With these limits a silent server ends the send: 30 s to connect, 60 s for each reply, and
    // under 1 byte a second for 60 s aborts the transfer, all mapped to kПочтаНетСвязи.
    curl_easy_setopt(c.h, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c.h, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
    curl_easy_setopt(c.h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c.h, CURLOPT_LOW_SPEED_TIME, 60L);
    // Keeps curl from using signals for its timeouts, which a send off the main thread needs.
    curl_easy_setopt(c.h, CURLOPT_NOSIGNAL, 1L);

    QByteArrayList to;
    // Splitting "a; ;b;" gives "a", " ", "b"; the blank entry is dropped and the others trimmed.
    for (const QString& a : MailTo.split(u';', Qt::SkipEmptyParts))
        if (!a.trimmed().isEmpty()) to << a.trimmed().toUtf8();
    for (const QByteArray& a : to)
        c.recipients = curl_slist_append(c.recipients, ('<' + a + '>').constData());
    curl_easy_setopt(c.h, CURLOPT_MAIL_RCPT, c.recipients);

    // The sender's domain for the Message-ID; a username without "@" gives none and "localhost" is
    // used.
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
    // For SMTP, libcurl writes this list as the top-level headers of the MIME message.
    curl_easy_setopt(c.h, CURLOPT_HTTPHEADER, c.headers);

    c.mime = curl_mime_init(c.h);
    // The charset parameter names what encodeText chose, and base64 carries the 8-bit KOI8-R or
    // UTF-8 bytes through SMTP.
    const Encoded body = encodeText(MailText);
    curl_mimepart* text = curl_mime_addpart(c.mime);
    curl_mime_data(text, body.bytes.constData(), size_t(body.bytes.size()));
    curl_mime_type(text, ("text/plain; charset=" + body.charset).constData());
    curl_mime_encoder(text, "base64");

    for (const Attachment& a : files) {
        curl_mimepart* part = curl_mime_addpart(c.mime);
        curl_mime_data(part, a.bytes.constData(), size_t(a.bytes.size()));
        // Only the bare file name is sent, encoded like a subject word when it is not ASCII.
        curl_mime_filename(part, headerWord(QFileInfo(a.path).fileName()).constData());
        curl_mime_type(part, "application/octet-stream");
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c.h, CURLOPT_MIMEPOST, c.mime);
    curl_easy_setopt(c.h, CURLOPT_UPLOAD, 1L);

    const CURLcode code = curl_easy_perform(c.h);
    long response = 0;
    // The last reply code is read even after a failure, so resultOf can tell a refused message
    // from a lost connection.
    curl_easy_getinfo(c.h, CURLINFO_RESPONSE_CODE, &response);
    return resultOf(code, response);
}

int Send_Mail(const QString& MailTo, const QString& MailSubject, const QString& MailText,
              const QStringList& MailAttachment) {
    const НастройкиПочты s = ПрочитатьНастройкиПочты();
    // No unreadable text is asked for, so only the returned code tells of an attachment that could
    // not be read.
    if (s.smtpserver.isEmpty() || s.sendusername.isEmpty() || s.sendpassword.isEmpty()) return kПочтаНетСвязи;
    return ОтправитьПисьмо(s, MailTo, MailSubject, MailText, MailAttachment);
}

namespace {

// Characters a local part may hold besides letters and digits (RFC 5322 atext, and the dot).
bool localSpecial(char16_t u) {
    // '@' is not in the set; addressProblem admits it on its own and then counts it.
    return QStringView(u"!#$%&'*+/=?^_`{|}~-.").contains(QChar(u));
}

// A letter of any script, with the marks that combine with letters.
bool letter(QChar c) {
    // Combining marks count, so letters written with them, in scripts that need them, pass.
    return c.isLetter() || c.category() == QChar::Mark_NonSpacing ||
           c.category() == QChar::Mark_SpacingCombining;
}

bool letterOrDigit(QChar c) {
    return letter(c) || (c >= u'0' && c <= u'9');
}

// The reason text for one address (trimmed, lower-cased); "" when it is valid.
// A local part of letters, digits and the specials of mail addresses; one "@";
// a domain of labels of letters, digits and inner hyphens, in any script, whose
// last label, of two letters or more, is the top-level domain.
QString addressProblem(const QString& r) {
    if (r.size() < 6) return QStringLiteral(": Слишком короткая!");
    // One pass over the whole address; dots and hyphens pass here anywhere, and the part rules
    // below narrow where they may stand.
    for (QChar c : r)
        if (!letterOrDigit(c) && c != u'@' && !localSpecial(c.unicode()))
            return QStringLiteral(": Встречаются невалидные символы!");
    const qsizetype at = r.indexOf(u'@');
    // A dot must come after the '@'; a dot only before it fails with this reason.
    if (at < 0 || r.indexOf(u'.', at + 1) < 0) return QStringLiteral(": Отсутствуют @ или .!");
    if (r.indexOf(u'@', at + 1) >= 0) return QStringLiteral(": Очень много @!");
    const QStringView local = QStringView(r).left(at), domain = QStringView(r).mid(at + 1);
    const QString invalid = QStringLiteral(": Невалидная электронная почта!");
    if (local.isEmpty() || local.startsWith(u'.') || local.endsWith(u'.') || local.contains(u".."))
        return invalid;
    const QList<QStringView> labels = domain.split(u'.');
    for (const QStringView label : labels) {
        // A domain label may not be empty (from ".." or a final dot), start or end with a hyphen,
        // or exceed 63 characters.
        if (label.isEmpty() || label.startsWith(u'-') || label.endsWith(u'-') || label.size() > 63)
            return invalid;
        for (QChar c : label)
            if (!letterOrDigit(c) && c != u'-') return QStringLiteral(": Встречаются невалидные символы!");
    }
    const QStringView top = labels.last();
    if (top.size() < 2) return QStringLiteral(": Суффикс слишком короткий!");
    // The top-level domain is letters, or its ASCII form ("xn--p1ai" for "рф").
    if (!top.startsWith(u"xn--"))
        for (QChar c : top)
            if (!letter(c)) return invalid;
    return QString();
}

} // namespace

bool IsValidEmailAddress(const QString& strEmailIn, QString& sReason) {
    QString list = strEmailIn;
    // Only one final ';' is dropped; an empty list returns false without touching sReason.
    if (list.endsWith(u';')) list.chop(1);
    if (list.isEmpty()) return false;
    bool valid = false;
    for (const QString& address : list.split(u';')) {
        const QString r = address.trimmed().toLower();
        const QString reason = addressProblem(r);
        valid = reason.isEmpty();
        sReason = valid ? QString() : r + reason;
    }
    return valid;
}

// Takes the same mutex the sender copies under, so it may run while a send is in progress on
// another thread.
void УстановитьПочтуДляТеста(int port, const QString& caFile) {
    std::lock_guard g(hook().lock);
    hook().port = port;
    hook().caFile = caFile;
}

bool ЗаписатьАрхив(const QString& zipPath, const QStringList& files, std::vector<ФайлВложения>* packed) {
    // The files are read first, so that what is packed is exactly what the
    // list says; of files of one name the last is packed.
    std::vector<office::ЧастьАрхива> parts;
    std::vector<ФайлВложения> list;
    for (const QString& path : files) {
        // A file that cannot be read is passed over without a word.
        std::optional<QByteArray> bytes = ПрочитатьФайлБайты(path);
        if (!bytes) continue;
        const QString entry = QFileInfo(path).fileName();
        // parts and list grow together, so one index removes the earlier file of the same name
        // from both: a/x.txt, b/x.txt, c/y.txt packs b/x.txt, then c/y.txt.
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (parts[i].имя == entry) {
                parts.erase(parts.begin() + qsizetype(i));
                list.erase(list.begin() + qsizetype(i));
                break;
            }
        list.push_back({path, qint64(bytes->size())});
        parts.push_back({entry, std::move(*bytes), office::Сжатие::Сильное});
    }
    // packed is emptied before any failure return, so every false leaves it empty.
    if (packed) packed->clear();
    if (list.empty()) return false;
    // Made in memory and put in place by the atomic writer: a send cut short
    // leaves no half-written archive.
    office::УдалитьОстаткиЗаписиZip(zipPath);
    const std::optional<QByteArray> bytes = office::СобратьАрхивZip(parts, nullptr);
    // Assembly or write failure gives false with nothing put at zipPath by this call.
    if (!bytes || !cp1251::writeFileAtomically(zipPath, *bytes, nullptr)) return false;
    if (packed) *packed = std::move(list);
    return true;
}

QString СоздатьАрхивПисьма(const ФайлыПисьма& files, std::vector<ФайлВложения>* packed) {
    const QString archiveFolder = вПапкеПрограммы(QStringLiteral("Архив"));
    QStringList list;
    QString base;
    // Only an existing regular file counts, so an empty field or a folder path is passed over.
    auto exists = [](const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); };
    const QString document = локальныйПуть(files.документ.trimmed());
    if (exists(document)) {
        // completeBaseName drops only the last suffix: "План.v2.xml" gives "План.v2".
        base = archiveFolder + u'/' + QFileInfo(document).completeBaseName();
        list << document;
    }
    // The list order is the document first, then each path field's file followed by its protocol.
    for (const QString& field : {files.xml, files.xmlЗаявления, files.zip}) {
        const QString path = локальныйПуть(field.trimmed());
        if (!exists(path)) continue;
        list << path;
        const QFileInfo info(path);
        // The protocol sits beside the file, named "Протокол ошибок " plus the file's name without
        // extension and ".txt".
        const QString protocol = info.absolutePath() + QStringLiteral("/Протокол ошибок ") +
                                 GetFileNameWithoutExtension(info.fileName()) + QStringLiteral(".txt");
        if (exists(protocol)) list << protocol;
    }
    if (list.isEmpty()) return QString();
    if (base.isEmpty()) base = archiveFolder + QStringLiteral("/mail");
    QString candidate = base;
    // While "base.zip" exists, or a folder carries the bare candidate name, " (1)", " (2)", … are
    // tried.
    for (int n = 1; QFileInfo::exists(candidate + QStringLiteral(".zip")) || QFileInfo(candidate).isDir();
         ++n)
        candidate = base + QStringLiteral(" (") + QString::number(n) + u')';
    // The folder is made only once there is something to pack.
    if (!QDir().mkpath(archiveFolder)) return QString();
    const QString zipPath = candidate + QStringLiteral(".zip");
    return ЗаписатьАрхив(zipPath, list, packed) ? zipPath : QString();
}
