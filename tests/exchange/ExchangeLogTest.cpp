// The exchange log kept between runs, its version stamp, and the sealing under
// the user's secret that keeps it and the portal password.
#include "exchange/ExchangeLog.h"
#include "exchange/LogFile.h"
#include "exchange/Password.h"
#include "exchange/Secrets.h"
#include "platform/Dialogs.h"
#include "platform/Settings.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

// Before and after each test the in-memory log is forgotten and both the log file and its copy are
// deleted. The dialog record is cleared too, so each test starts with no stored log and no shown
// messages.
class StoredLog : public ::testing::Test {
  protected:
    void SetUp() override {
        ЗабытьЖурнал();
        QFile::remove(ФайлЖурнала());
        QFile::remove(КопияФайлаЖурнала());
        dlg::script::clear();
    }
    void TearDown() override {
        ЗабытьЖурнал();
        QFile::remove(ФайлЖурнала());
        QFile::remove(КопияФайлаЖурнала());
        dlg::script::clear();
    }
    // Texts of every dialog shown since the last clear, in the order shown.
    static QStringList messages() {
        QStringList texts;
        for (const dlg::Asked& a : dlg::script::asked())
            texts << a.text;
        return texts;
    }
};

// Ending added to every message about a log that cannot be opened, as the cases below expect.
const QString kUnavailable = QStringLiteral("\nФункции отправки запросов на портал Росреестра недоступны.");

} // namespace

TEST_F(StoredLog, SurvivesARestartSealedAndIsWrittenOnlyWhenChanged) {
    // With no file present, loading begins a new log and writes it at once in sealed form. That is
    // why the file exists and begins with the "v1:" stamp.
    ASSERT_TRUE(ЖурналЗагружен(true));
    const QByteArray first = testsupport::readBytes(ФайлЖурнала());
    ASSERT_TRUE(first.startsWith("v1:"));
    EXPECT_FALSE(QFile::exists(КопияФайлаЖурнала()));
    // The stored log must not be readable by group or others.
    EXPECT_EQ(QFileInfo(ФайлЖурнала()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    // Nothing changed: the file stays as it is (a new seal would differ in every byte).
    ASSERT_TRUE(ЖурналЗагружен(true));
    EXPECT_EQ(testsupport::readBytes(ФайлЖурнала()), first);

    // A path with characters outside the code page survives: "№" is in it, the rest are references.
    const QString path = QStringLiteral("/home/инженер/Планы ЗВТ/План №1 \U0001F600 ĳ.zvt");
    pugi::xml_node e = ЖурналОбмена.document_element().append_child("zvtfiles");
    e.append_attribute("path").set_value(path.toUtf8().constData());
    e.append_child("send").append_child("zip").append_attribute("num").set_value("77");
    // Saving a changed log first keeps the previous file as the copy, so the copy equals the first
    // bytes. The new file is sealed, so the added element name does not appear in it.
    ASSERT_TRUE(СохранитьЖурнал(true));
    EXPECT_EQ(testsupport::readBytes(КопияФайлаЖурнала()), first);
    EXPECT_FALSE(testsupport::readBytes(ФайлЖурнала()).contains("zvtfiles"));
    // Unsealing gives XML declared as windows-1251. Characters outside that code page are written
    // as numeric references: U+1F600 becomes &#128512; and ĳ becomes &#307;, while "№" stays
    // literal.
    const QString plain =
        РасшифроватьМодульОтправки(QString::fromLatin1(testsupport::readBytes(ФайлЖурнала())));
    EXPECT_TRUE(plain.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?><root ")));
    EXPECT_TRUE(plain.contains(QStringLiteral("План №1 &#128512; &#307;.zvt"))) << plain.toStdString();

    ЗабытьЖурнал(); // the next run
    ASSERT_TRUE(ЖурналЗагружен(true));
    const pugi::xml_node read = ЖурналОбмена.document_element().child("zvtfiles");
    // Loading decodes those references, so the path comes back identical, emoji included.
    EXPECT_EQ(QString::fromUtf8(read.attribute("path").value()), path);
    EXPECT_STREQ(read.child("send").child("zip").attribute("num").value(), "77");
    EXPECT_TRUE(messages().isEmpty());
}

// A stored log that cannot be opened (damaged, sealed under another user's
// secret, its key lost or damaged, too large, not readable) or that is no log:
// the user is told what happened to which file, once, the log is not ready, and
// the file is never replaced, not even when a log is put in memory by other means.
TEST_F(StoredLog, UnreadableFileIsToldOnceAndNeverOverwritten) {
    // The value is sealed while settings point to another user's file, so the current secret
    // cannot open it, which is what the "foreign key" case expects.
    const QString other = testsupport::freshDir(QStringLiteral("other-user")) + QStringLiteral("/zvt.ini");
    QString foreign;
    settings::useFile(other);
    foreign = *ЗашифроватьМодульОтправки(QStringLiteral("<?xml version=\"1.0\"?><root/>"));
    settings::useFile(testsupport::home() + QStringLiteral("/settings/zvt.ini"));
    // Sealed under the current secret. The last four cases reuse it and break something else in
    // their spoil step.
    const QByteArray sealed = ЗашифроватьМодульОтправки(QStringLiteral("<root/>"))->toLatin1();
    const QString log = ФайлЖурнала(), key = ФайлСекретаПаролей();
    const QByteArray secret = testsupport::readBytes(key);
    // The secret is 32 bytes. It is written back after each case because two of the cases delete
    // it or damage it.
    ASSERT_EQ(secret.size(), 32);

    const QString damaged = QStringLiteral("Файл журнала обмена \"") + log +
                            QStringLiteral("\" поврежден: в нем нет зашифрованного журнала.");
    const QString notLog =
        QStringLiteral("Файл журнала обмена \"") + log +
        QStringLiteral("\" поврежден: в нем нет журнала, который программа может прочитать.");
    const QString otherKey =
        QStringLiteral("Журнал обмена \"") + log + QStringLiteral("\" не открывается ключом из файла \"") +
        key +
        QStringLiteral(
            "\": журнал поврежден или зашифрован другим ключом (например, ключ был утерян и создан "
            "заново). Прочитать его больше нельзя.\nЧтобы начать новый журнал, удалите или "
            "переместите файл \"") +
        log + QStringLiteral("\".");
    const struct {
        const char* what;
        QByteArray bytes;
        QString message;
        std::function<void()> spoil;
    } cases[] = {
        {"junk", "not a sealed log at all", damaged, {}},
        {"bad base64", "v1:@@@@", damaged, {}},
        {"foreign key", foreign.toLatin1(), otherKey, {}},
        {"not xml", ЗашифроватьМодульОтправки(QStringLiteral("<root"))->toLatin1(), notLog, {}},
        {"wrong root", ЗашифроватьМодульОтправки(QStringLiteral("<journal/>"))->toLatin1(), notLog, {}},
        {"key lost", sealed,
         QStringLiteral("Журнал обмена \"") + log + QStringLiteral("\" зашифрован ключом из файла \"") + key +
             QStringLiteral("\", а этого файла больше нет. Без него журнал не прочитать: сведения об "
                            "отправленных пакетах из него утрачены.\nЧтобы начать новый журнал, удалите или "
                            "переместите файл \"") +
             log + QStringLiteral("\"."),
         [&] { QFile::remove(key); }},
        {"key damaged", sealed,
         QStringLiteral("Файл ключа \"") + key + QStringLiteral("\", которым зашифрован журнал обмена \"") +
             log + QStringLiteral("\", поврежден: журнал не прочитать."),
         [&] { testsupport::writeBytes(key, "short"); }},
        {"too large", sealed,
         QStringLiteral("Не удалось прочитать файл журнала обмена \"") + log +
             QStringLiteral("\": размер файла 256 МБ (268435457 байт) больше допустимых 256 МБ."),
         [&] { QFile(log).resize(qint64(256) * 1024 * 1024 + 1); }},
        {"not readable", sealed,
         QStringLiteral("Не удалось прочитать файл журнала обмена \"") + log +
             QStringLiteral("\": нет прав на чтение."),
         [&] { QFile::setPermissions(log, QFile::WriteOwner); }},
    };
    testsupport::PermissionsBind bind;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ЗабытьЖурнал();
        dlg::script::clear();
        testsupport::writeBytes(log, c.bytes);
        if (c.spoil) c.spoil();
        // The size is taken after spoiling, so the sparse file of 256 MB plus one byte is checked
        // by size. Its contents are compared only when the size still equals the bytes written.
        const qint64 size = QFileInfo(log).size();
        EXPECT_FALSE(ЖурналЗагружен(true));
        EXPECT_EQ(messages(), QStringList{c.message + kUnavailable});
        // A second load of the unchanged file must fail without showing the message again.
        EXPECT_FALSE(ЖурналЗагружен(true));
        EXPECT_EQ(messages().size(), 1) << "told once while the file stays as it is";
        // Even with a log loaded in memory by other means, saving must fail and leave the file and
        // its copy alone.
        ЖурналОбмена.load_string("<root/>");
        EXPECT_FALSE(СохранитьЖурнал(true));
        // Read permission is restored before the checks, since the "not readable" case removed it.
        QFile::setPermissions(log, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(QFileInfo(log).size(), size);
        if (size == c.bytes.size()) EXPECT_EQ(testsupport::readBytes(log), c.bytes);
        EXPECT_FALSE(QFile::exists(КопияФайлаЖурнала()));
        testsupport::writeBytes(key, secret);
    }
}

// What stands where the log was expected is named, the log is not ready, and
// nothing is written in its place; only where nothing stands is a new log begun.
TEST_F(StoredLog, WhatStandsInTheLogsPlaceIsNamedAndKept) {
    const QString log = ФайлЖурнала();
    // Encoded path for the POSIX calls below: mkfifo, bind and lstat.
    const QByteArray name = QFile::encodeName(log);
    const auto notRead = [&](const QString& why) {
        return "Не удалось прочитать файл журнала обмена \"" + log + "\": " + why + "." + kUnavailable;
    };
    int socketFd = -1;
    const QString special = QFileInfo(log).absolutePath() + "/особый";
    // Creates a device or socket beside the log and returns its kind in words. The link case's
    // message names that kind.
    const QString kind = testsupport::makeSpecialFile(special);
    const struct {
        const char* what;
        std::function<void()> make;
        QString message; // empty: a new log is begun
        mode_t type;     // of what stands at the path afterwards (not following a link)
    } cases[] = {
        {"missing", [] {}, QString(), S_IFREG},
        {"a folder", [&] { QDir().mkpath(log); }, notRead("на месте файла папка"), S_IFDIR},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(name.constData(), 0600), 0); },
         notRead("это именованный канал, не обычный файл"), S_IFIFO},
        {"a link to a device or a socket", [&] { QFile::link(special, log); },
         notRead("это " + kind + ", не обычный файл"), S_IFLNK},
        {"a socket",
         [&] {
             // Binding a Unix socket to the log's path creates a socket file there. The path must
             // fit in sun_path, as checked below.
             socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
             std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
             ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         },
         notRead("это сокет, не обычный файл"), S_IFSOCK},
        {"a link to itself", [&] { QFile::link(log, log); }, notRead("путь замкнут ссылками сам на себя"),
         S_IFLNK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ЗабытьЖурнал();
        dlg::script::clear();
        c.make();
        // Loading and saving succeed only when nothing stands at the path. In every other case
        // both fail and the message is the only one shown.
        EXPECT_EQ(ЖурналЗагружен(true), c.message.isEmpty());
        EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        ЖурналОбмена.load_string("<root/>");
        EXPECT_EQ(СохранитьЖурнал(true), c.message.isEmpty());
        // lstat does not follow links, so a link is checked as itself. The type found must be what
        // was made, which shows nothing was written in its place. In the missing case it is the
        // new regular file.
        struct stat there {};
        ASSERT_EQ(::lstat(name.constData(), &there), 0);
        EXPECT_EQ(there.st_mode & S_IFMT, c.type);
        if (!c.message.isEmpty()) EXPECT_FALSE(QFile::exists(КопияФайлаЖурнала()));
        QFile::remove(КопияФайлаЖурнала());
        // The socket descriptor is closed and whatever was made is removed, so the next case
        // starts with an empty path.
        if (socketFd >= 0) ::close(std::exchange(socketFd, -1));
        QFile::remove(log);
        QDir(log).removeRecursively();
    }
}

// In these cases the three stamps below 0.0.0 clear lastEventID on every certificates element at
// any depth. A stamp of 0.0.0, no stamp, or a non-number major keep "e7". Loading then restamps
// the root with this build's version. The default of −9 makes a missing attribute fail the check.
TEST_F(StoredLog, VersionStampClearsEventIdsOfOlderLogsOnly) {
    const struct {
        const char* root;
        const char* eventId;
    } cases[] = {
        {"<root major='-1' minor='5'>", ""},
        {"<root major='0' minor='-1'>", ""},
        {"<root major='0' minor='0' revision='-3'>", ""},
        {"<root major='0' minor='0' revision='0'>", "e7"},
        {"<root>", "e7"},
        {"<root major='x'>", "e7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        ЗабытьЖурнал();
        const std::string xml =
            std::string(c.root) +
            "<certificates lastEventID='e7'/><a><certificates lastEventID='e7'/></a></root>";
        ASSERT_TRUE(ЖурналОбмена.load_string(xml.c_str()));
        // The log is already in memory from load_string, so this check and upgrade happens without
        // the file being read.
        ASSERT_TRUE(ЖурналЗагружен(true));
        for (const pugi::xpath_node& n : ЖурналОбмена.select_nodes("//certificates"))
            EXPECT_STREQ(n.node().attribute("lastEventID").value(), c.eventId);
        const pugi::xml_node root = ЖурналОбмена.document_element();
        EXPECT_EQ(root.attribute("major").as_int(-9), ZVT_VERSION_MAJOR);
        EXPECT_EQ(root.attribute("minor").as_int(-9), ZVT_VERSION_MINOR);
        EXPECT_EQ(root.attribute("revision").as_int(-9), ZVT_VERSION_PATCH);
    }
}

// Per these cases, "parent/name" finds the index-th element with that name whose parent has the
// parent name, in document order, searching from start, and start itself may be the parent.
// "@attr" in place of a name selects parent elements that carry the attribute. Names are
// case-sensitive, and a path without a parent finds nothing.
TEST(ExchangeLogFinder, MatchesParentAndNameInDocumentOrder) {
    pugi::xml_document log;
    ASSERT_TRUE(
        log.load_string("<root><zvtfiles path='p'><send><zip n='s0'/><x><zip n='x0'/></x><zip n='s1'/>"
                        "</send><plan><zip n='p0'/></plan><file/></zvtfiles><zvtfiles n='np'/>"
                        "<zvtfiles path='q'/></root>"));
    const pugi::xml_node entry = log.document_element().first_child();
    const pugi::xml_node send = entry.child("send");
    // The found element's n and path values are joined, or "-" when nothing is found. A bare file
    // element gives "".
    auto n = [](pugi::xml_node e) {
        return e ? std::string(e.attribute("n").value()) + e.attribute("path").value() : "-";
    };
    const struct {
        pugi::xml_node start;
        const char* path;
        int index;
        std::string found;
    } cases[] = {
        {send, "send/zip", 0, "s0"},
        {send, "send/zip", 1, "s1"}, // the zip inside x has another parent
        {send, "send/zip", 2, "-"},
        {entry, "send/zip", 1, "s1"},
        {entry, "plan/zip", 0, "p0"},
        {entry, "zvtfiles/file", 0, ""},
        {log.document_element(), "root/zvtfiles", 1, "np"},
        {log.document_element(), "root/@path", 0, "-"},
        {log.document_element(), "zvtfiles/@path", 1, "q"},
        {entry, "Send/zip", 0, "-"},
        {entry, "zip", 0, "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(n(НайтиУзелЖурнала(c.start, QString::fromUtf8(c.path), c.index)), c.found)
            << c.path << " #" << c.index;
}

// A 22-byte value with an embedded NUL must open to exactly the same bytes.
TEST(Secrets, SealedValuesOpenAgainAndNothingElseDoes) {
    const QByteArray plain("пароль \0 и всё", 22);
    const std::optional<QString> sealed = Запечатать(plain);
    ASSERT_TRUE(sealed);
    EXPECT_TRUE(sealed->startsWith(QStringLiteral("v1:")));
    EXPECT_EQ(Распечатать(*sealed), plain);
    EXPECT_EQ(Распечатать(sealed->mid(3)), plain) << "the bare Base64 of older values";
    // The empty string, the bare stamp, non-Base64 text, a value too short, and a value whose tail
    // was altered must all fail to open.
    for (const QString& junk :
         {QString(), QStringLiteral("v1:"), QStringLiteral("v1:не base64"), QStringLiteral("v1:AAAA"),
          sealed->left(sealed->size() - 4) + QStringLiteral("AAA=")})
        EXPECT_FALSE(Распечатать(junk)) << junk.toStdString();
    // An unopenable log yields "N", while an empty input yields empty. An unopenable password
    // yields empty.
    EXPECT_EQ(РасшифроватьМодульОтправки(QString()), QString());
    EXPECT_EQ(РасшифроватьМодульОтправки(QStringLiteral("v1:AAAA")), QStringLiteral("N"));
    EXPECT_EQ(РасшифроватьПароль(QStringLiteral("v1:AAAA")), QString());

    // The log's key is derived once per run: one salt, a fresh nonce each time.
    const QByteArray a =
        QByteArray::fromBase64(ЗашифроватьМодульОтправки(QStringLiteral("a"))->mid(3).toLatin1());
    const QByteArray b =
        QByteArray::fromBase64(ЗашифроватьМодульОтправки(QStringLiteral("a"))->mid(3).toLatin1());
    EXPECT_EQ(a.left(16), b.left(16));
    EXPECT_NE(a.mid(16, 12), b.mid(16, 12));
    // A password gets a salt of its own.
    const QByteArray p = QByteArray::fromBase64(ЗашифроватьПароль(QStringLiteral("a")).mid(3).toLatin1());
    // A password's salt differs from the log's salt, and a non-Latin password with an emoji
    // round-trips.
    EXPECT_NE(p.left(16), a.left(16));
    EXPECT_EQ(РасшифроватьПароль(ЗашифроватьПароль(QStringLiteral("№ 😀"))), QStringLiteral("№ 😀"));
}
