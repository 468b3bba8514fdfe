// The user's text files: read in the encoding they are in, written back in
// it, and replaced only as a whole, also when the writer is killed midway.
#include "platform/TextFile.h"
#include "platform/Cp1251.h"
#include "platform/Settings.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace testsupport;

namespace {
const QByteArray kBom("\xEF\xBB\xBF");
}

// Each kind of file is read right and gets its new line in its own encoding.
TEST(TextFile, RewrittenInTheEncodingItWasReadIn) {
    const QString dir = freshDir(QStringLiteral("encodings"));
    struct Case {
        const char* name;
        QByteArray bytes;
        textfile::Encoding encoding;
        QByteArray added; // the bytes of the line "Ирина" in that encoding
    };
    const QString old = QStringLiteral("Иванов\tИван");
    const Case cases[] = {
        {"1251", cp1251::encode(old + "\r\n"), textfile::Encoding::Windows1251, cp1251::encode("Ирина")},
        {"utf8", (old + "\n").toUtf8(), textfile::Encoding::Utf8, QStringLiteral("Ирина").toUtf8()},
        {"bom", kBom + (old + "\r\n").toUtf8(), textfile::Encoding::Utf8Bom,
         QStringLiteral("Ирина").toUtf8()},
        {"ascii", "Ivanov\r\n", textfile::Encoding::Windows1251, cp1251::encode("Ирина")},
    };
    for (const Case& c : cases) {
        const QString path = dir + u'/' + QString::fromLatin1(c.name) + QStringLiteral(".txt");
        writeBytes(path, c.bytes);
        const textfile::Read read = textfile::read(path);
        ASSERT_TRUE(read.ok()) << c.name;
        EXPECT_EQ(read.encoding, c.encoding) << c.name;
        EXPECT_FALSE(read.text.startsWith(QChar(0xFEFF))) << c.name;
        ASSERT_TRUE(textfile::rewrite(path, QStringLiteral("Ирина\r\n") + read.text)) << c.name;
        const QByteArray now = readBytes(path);
        const QByteArray body = c.bytes.startsWith(kBom) ? c.bytes.mid(3) : c.bytes;
        EXPECT_EQ(now, (c.encoding == textfile::Encoding::Utf8Bom ? kBom : QByteArray()) + c.added + "\r\n" +
                           QByteArray(body).replace("\r\n", "\n").replace("\n", "\r\n"))
            << c.name;
    }
    // Only the first byte order mark is the file's; a second is text and stays.
    writeBytes(dir + QStringLiteral("/two.txt"), kBom + kBom + "Я");
    EXPECT_EQ(textfile::read(dir + QStringLiteral("/two.txt")).text, QStringLiteral("\uFEFFЯ"));
    ASSERT_TRUE(textfile::rewrite(dir + QStringLiteral("/two.txt"), QStringLiteral("\uFEFFЯ")));
    EXPECT_EQ(readBytes(dir + QStringLiteral("/two.txt")), kBom + kBom + "Я");
    // A new file is written as the program always wrote it.
    ASSERT_TRUE(textfile::rewrite(dir + QStringLiteral("/new.txt"), QStringLiteral("Ирина")));
    EXPECT_EQ(readBytes(dir + QStringLiteral("/new.txt")), cp1251::encode("Ирина"));
}

TEST(TextFile, TextTheFilesEncodingCannotHoldIsRefused) {
    const QString dir = freshDir(QStringLiteral("refused"));
    const QString path = dir + QStringLiteral("/list.txt");
    writeBytes(path, cp1251::encode("Иванов\r\n"));
    QString error;
    EXPECT_FALSE(textfile::rewrite(path, QStringLiteral("Иванов\r\nЛи 李\r\n"), {}, &error));
    EXPECT_EQ(error, QStringLiteral("в кодировке файла (Windows-1251) нет знака «李»"));
    EXPECT_EQ(readBytes(path), cp1251::encode("Иванов\r\n"));
    // The same text goes into a UTF-8 file.
    writeBytes(path, QByteArray("Иванов\r\n"));
    ASSERT_TRUE(textfile::append(path, QStringLiteral("Ли 李\r\n")));
    EXPECT_EQ(readBytes(path), QByteArray("Иванов\r\nЛи 李\r\n"));
}

// A file that is there but cannot be read is never rewritten, and a read-only
// one never replaced (the rename would pass over its mode).
TEST(TextFile, UnreadableOrReadOnlyFilesStayAsTheyAre) {
    const QString dir = freshDir(QStringLiteral("unreadable"));
    const QString path = dir + QStringLiteral("/ini.txt");
    writeBytes(path, "old\r\n");
    {
        PermissionsBind bind;
        QFile::setPermissions(path, QFileDevice::Permissions());
        QString error;
        EXPECT_FALSE(textfile::read(path).ok());
        EXPECT_FALSE(textfile::rewrite(path, QStringLiteral("new"), {}, &error));
        EXPECT_EQ(error, QStringLiteral("нет прав на чтение"));
        EXPECT_FALSE(textfile::append(path, QStringLiteral("new")));
        textfile::WriteOptions backup;
        backup.backup = true;
        EXPECT_FALSE(textfile::write(path, QStringLiteral("new"), textfile::Encoding::Windows1251, backup));
        EXPECT_FALSE(QFile::exists(textfile::backupPath(path)));
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_EQ(readBytes(path), "old\r\n");

    QString error;
    cp1251::AtomicFile file(path);
    file.write("new", 3);
    EXPECT_FALSE(file.commit(&error));
    EXPECT_TRUE(file.readOnly());
    EXPECT_EQ(error, QStringLiteral("файл доступен только для чтения"));
    EXPECT_FALSE(textfile::write(path, QStringLiteral("new"), textfile::Encoding::Windows1251, {}, &error));
    EXPECT_EQ(readBytes(path), "old\r\n");
    EXPECT_TRUE(cp1251::temporaryFilesOf(path).isEmpty());
}

// A list or template file past its bound (a sparse file of 17 MiB) is refused
// with its size, not read.
TEST(TextFile, AListFilePastItsBoundIsNotRead) {
    const QString path = freshDir(QStringLiteral("bound")) + QStringLiteral("/temp.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(textfile::kMaxListFileBytes + 1));
    f.close();
    const textfile::Read read = textfile::read(path);
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.exists);
    EXPECT_TRUE(read.error.contains(QStringLiteral("МБ"))) << read.error.toStdString();
    EXPECT_TRUE(read.text.isEmpty());
}

// A write that fails midway (the disk full) leaves the old file and its backup
// and says why; the backup is written before the file and kept when it fails.
TEST(TextFile, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    const QString dir = freshDir(QStringLiteral("full"));
    const QString path = dir + QStringLiteral("/list.txt");
    writeBytes(path, "old\r\n");
    textfile::WriteOptions backup;
    backup.backup = true;
    ASSERT_TRUE(textfile::rewrite(path, QStringLiteral("second"), backup));
    EXPECT_EQ(readBytes(textfile::backupPath(path)), "old\r\n");

    // A file may grow no larger than 1000 bytes: the disk is as good as full.
    struct sigaction ignore = {}, before = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &before);
    rlimit limit{}, was{};
    getrlimit(RLIMIT_FSIZE, &was);
    limit = was;
    limit.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &limit);
    QString error;
    const bool written = textfile::rewrite(path, QString(5000, u'x'), backup, &error);
    setrlimit(RLIMIT_FSIZE, &was);
    sigaction(SIGXFSZ, &before, nullptr);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, QStringLiteral("на диске недостаточно места"));
    EXPECT_EQ(readBytes(path), "second");
    EXPECT_EQ(readBytes(textfile::backupPath(path)), "second"); // the backup made before the write
    EXPECT_TRUE(cp1251::temporaryFilesOf(path).isEmpty());

    // No backup, no write.
    {
        PermissionsBind bind;
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_FALSE(textfile::rewrite(path, QStringLiteral("third"), backup, &error));
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    EXPECT_TRUE(error.startsWith(QStringLiteral("не удалось сделать резервную копию list_bak.txt")))
        << error.toStdString();
    EXPECT_EQ(readBytes(path), "second");
    EXPECT_EQ(readBytes(textfile::backupPath(path)), "second");
}

// ---- killed while saving ----

namespace {
const char kLoopFile[] = "ZVT_SAVE_LOOP_FILE";
const char kLoopAppend[] = "ZVT_SAVE_LOOP_APPEND";

// The two contents a rewriting child swaps, large enough for a kill to land in a write.
QString version(int n) {
    return QString(200000, n == 0 ? u'а' : u'б') + QStringLiteral("\r\nконец ") + QString::number(n) +
           QStringLiteral("\r\n");
}
QString record(int n) {
    return QStringLiteral("\"Раздел\",\"Поле\",\"") + QString(3000, u'я') + QString::number(n) +
           QStringLiteral("\"\r\n");
}
// The appended file is whole when it is the header and records 1 … k, each whole.
bool wholeRecords(const QByteArray& bytes) {
    QString expected = QStringLiteral("заголовок\r\n");
    QString text = cp1251::decode(bytes);
    for (int n = 1; expected.size() < text.size(); ++n)
        expected += record(n);
    return text == expected;
}
// Starts a copy of the test program that saves the file at `path` until it is
// killed (TextFileSaveLoop); returns once it saves.
::testing::AssertionResult startSaving(QProcess& child, const QString& path, bool appending) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kLoopFile, path);
    if (appending) env.insert(kLoopAppend, QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=TextFileSaveLoop.*")});
    if (auto started = testsupport::started(child, "the saving program"); !started) return started;
    QByteArray out;
    // Until it saves, or has ended.
    while (!out.contains("saving"))
        if (const auto line = testsupport::lineFrom(child, "the saving program"))
            out += *line;
        else
            return ::testing::AssertionFailure() << "the saving program ended: " << out.constData();
    return ::testing::AssertionSuccess();
}
} // namespace

// Run only as the child of the test below: saves the file until it is killed.
TEST(TextFileSaveLoop, SavesUntilKilled) {
    const QString path = qEnvironmentVariable(kLoopFile);
    if (path.isEmpty()) GTEST_SKIP() << "run by TextFile.AKillLeavesTheOldOrTheNewFileWhole";
    const bool appending = qEnvironmentVariableIsSet(kLoopAppend);
    textfile::WriteOptions backup;
    backup.backup = true;
    int n = int(cp1251::decode(readBytes(path)).count(u'\n'));
    for (bool told = false;; told = true) {
        const bool ok = appending ? textfile::append(path, record(n++), backup)
                                  : textfile::rewrite(path, version(++n % 2), backup);
        if (!ok) std::abort();
        if (!told) fprintf(stdout, "saving\n"), fflush(stdout);
    }
}

TEST(TextFile, AKillLeavesTheOldOrTheNewFileWhole) {
    const QString dir = freshDir(QStringLiteral("kill"));
    for (const bool appending : {false, true}) {
        const QString path =
            dir + (appending ? QStringLiteral("/append.txt") : QStringLiteral("/rewrite.txt"));
        const QString bak = textfile::backupPath(path);
        const QByteArray a = cp1251::encode(version(0)), b = cp1251::encode(version(1));
        writeBytes(path, appending ? cp1251::encode(QStringLiteral("заголовок\r\n")) : a);
        writeBytes(bak, readBytes(path));
        for (int kill = 0; kill < 50; ++kill) {
            QProcess child;
            ASSERT_TRUE(startSaving(child, path, appending));
            QThread::usleep(QRandomGenerator::global()->bounded(30000));
            ::kill(pid_t(child.processId()), SIGKILL);
            ASSERT_TRUE(testsupport::finished(child, "the saving program killed"));
            for (const QString& file : {path, bak}) {
                const QByteArray now = readBytes(file);
                if (appending)
                    ASSERT_TRUE(wholeRecords(now)) << kill << " " << file.toStdString() << " " << now.size();
                else
                    ASSERT_TRUE(now == a || now == b)
                        << kill << " " << file.toStdString() << " " << now.size();
            }
        }
        // Killed between its two renames, a writer may leave its temporary file; the next save takes it away.
        ASSERT_TRUE(textfile::rewrite(path, QStringLiteral("заголовок\r\n")));
        EXPECT_TRUE(cp1251::temporaryFilesOf(path).isEmpty());
    }
}

// ---- a test run leaves nothing behind ----

namespace {
const char kRunChild[] = "ZVT_LEFT_BEHIND_RUN";
}

// Run only as the child of the test below: writes a setting, which the store
// keeps until it ends, and kills a copy of the test program while it saves.
TEST(LeftBehindRun, WritesASettingAndKillsACopy) {
    if (!qEnvironmentVariableIsSet(kRunChild))
        GTEST_SKIP() << "run by TestRun.LeavesNothingInTheTemporaryFolder";
    settings::save(QStringLiteral("User"), QStringLiteral("sLeftBehind"), QStringLiteral("1"));
    const QString path = freshDir(QStringLiteral("killed")) + QStringLiteral("/file.txt");
    writeBytes(path, "x");
    QProcess child;
    ASSERT_TRUE(startSaving(child, path, false));
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(testsupport::finished(child, "the saving program killed"));
}

// A run of a test program leaves the temporary folder as it found it: its own
// folders, the settings written as it ends and the folders of a copy of it
// killed midway all go with it.
TEST(TestRun, LeavesNothingInTheTemporaryFolder) {
    const QString folder = freshDir(QStringLiteral("temporary"));
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), folder);
    env.insert(kRunChild, QStringLiteral("1"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=LeftBehindRun.*")});
    ASSERT_TRUE(testsupport::started(run, "the test run"));
    ASSERT_TRUE(testsupport::finished(run, "the test run"));
    ASSERT_EQ(run.exitCode(), 0) << run.readAll().constData();
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList());
}
