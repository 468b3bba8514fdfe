#pragma once
// Mail to technical support: the check of a reply address, the sending over SMTP
// (port 25, STARTTLS required, login) and the ZIP archive of the plan's files.
// No address, server or account is built into the program: all come from the
// section "mail" of the settings, empty until the user fills them.
#include <QString>
#include <QStringList>
#include <vector>

// Results of the sending.
inline constexpr int kПочтаОтправлена = 0;
// The server cannot be reached: name, connection, secure connection, time-out.
inline constexpr int kПочтаНетСвязи = -2147220973; // 0x80040213
// The server did not take the message (4xx or 5xx to MAIL, RCPT or DATA).
inline constexpr int kПочтаНеПринята = -2147220975; // 0x80040211
// The server refused the login.
inline constexpr int kПочтаОтказВхода = -2147220969; // 0x80040217
// An attachment could not be read; nothing was sent.
inline constexpr int kПочтаВложениеНедоступно = -2147024864; // 0x80070020

struct НастройкиПочты {
    QString smtpserver;   // host of the SMTP server
    QString sendusername; // the mailbox that logs in; also the sender (From)
    QString sendpassword; // its password, in clear here (stored sealed)
    QString supportmail;  // the support mailbox the messages go to
    QString site;         // web address of the sending service's site, shown on the form
};
// Section "mail"; the stored password goes through РасшифроватьПароль.
НастройкиПочты ПрочитатьНастройкиПочты();
// The setting that must be made before a message can go, as the user is told
// it; "" when all are there.
QString НедостающаяНастройкаПочты(const НастройкиПочты& s);

// Sends one message with the given settings; safe off the window thread. Every
// attachment is read first: when one cannot be read nothing is sent, and
// *unreadable says which file and why.
int ОтправитьПисьмо(const НастройкиПочты& s, const QString& MailTo, const QString& MailSubject,
                    const QString& MailText, const QStringList& MailAttachment,
                    QString* unreadable = nullptr);
// The same with the settings of the store; nothing is sent when one is missing.
int Send_Mail(const QString& MailTo, const QString& MailSubject, const QString& MailText,
              const QStringList& MailAttachment);

// True when the last address of the ";"-separated list is valid; sReason gets
// the last address with the rule it breaks, "" when valid, and is left as it
// was for a list without addresses.
bool IsValidEmailAddress(const QString& strEmail, QString& sReason);

// Tests talk to a server of their own: its port and the certificate to trust
// (0 and "" restore port 25 and the system's certificates).
void УстановитьПочтуДляТеста(int port, const QString& caFile);

// A file that goes with a message, as the form lists it.
struct ФайлВложения {
    QString путь;
    qint64 размер = 0;
};

// Writes the files into a new ZIP archive under their bare names (a later file of
// the same name wins), deflated at the best level. Files that cannot be read are
// passed over. *packed gets the files in the archive, with the sizes packed.
// False, with no archive left behind, when it could not be written or there was
// nothing to pack.
bool ЗаписатьАрхив(const QString& zipPath, const QStringList& files,
                   std::vector<ФайлВложения>* packed = nullptr);

// The files of the open plan that go with a message to support.
struct ФайлыПисьма {
    QString документ;     // the document file (empty for a plan never saved)
    QString xml;          // XMLПутьКФайлу
    QString xmlЗаявления; // XMLПутьКФайлуЗаявления
    QString zip;          // XMLПутьКФайлуZIP
};
// The archive of the plan's files in the "Архив" folder of the program (made when
// missing): named after the document, else "mail", with " (n)" while the name
// is taken. The files are the document and, for each path field, its file and
// the file's error protocol where they exist. "" when there is nothing to pack
// or the archive could not be written (nothing is left behind then).
QString СоздатьАрхивПисьма(const ФайлыПисьма& files, std::vector<ФайлВложения>* packed = nullptr);
