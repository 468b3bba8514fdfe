// The shared writer of files (cp1251::AtomicFile): saves of one file at once,
// what a save cut short leaves and which save takes it away, names already
// taken, and what the writer says of a file it cannot write.
#include "platform/AtomicFileSeams.h"
#include "platform/Cp1251.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using cp1251::seams::Step;
using testsupport::freshDir;
using testsupport::readBytes;
using testsupport::writeBytes;

namespace {

// The two ways the writer makes its temporary file: without a name, where the
// file system makes such files, and under its name, locked before anything is
// written (a file system without them, as a network disk).
struct Way {
    const char* name;
    bool nameless;
};
const Way kWays[] = {{"a file made without a name", true}, {"a file made under its name", false}};

class Writer : public ::testing::Test {
  protected:
    void TearDown() override { cp1251::seams::writer() = {}; }
    // The way taken, and `also` run at each step of the writer (an error number to fail it with, or 0).
    static void take(const Way& way, std::function<int(Step)> also = {}) {
        cp1251::seams::writer().at = [nameless = way.nameless, also](Step step) {
            if (step == Step::NamelessFile && !nameless) return EOPNOTSUPP;
            return also ? also(step) : 0;
        };
    }
};

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// The writer's temporary name of `path` with the random part given, and its pending twin.
QString temporaryName(const QString& path, const QByteArray& random) {
    cp1251::seams::writer().randomParts = {random};
    return cp1251::newTemporaryPathOf(path);
}
QString pendingName(const QString& path, const QByteArray& random) {
    return temporaryName(path, random).chopped(7) + ".zvtnew";
}

// A save under way in another process: its temporary file open and locked.
class Held {
  public:
    explicit Held(const QString& path) {
        writeBytes(path, "a save under way");
        fd_ = ::open(encoded(path).constData(), O_WRONLY | O_CLOEXEC);
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    ~Held() { ::close(fd_); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

  private:
    int fd_ = -1;
};

// Saves of the file at once, as many as the contents, each `saves` times:
// how many failed, and what the first of them said.
struct Failures {
    int count = 0;
    QString first;
};
Failures saveAtOnce(const QString& path, const std::vector<QByteArray>& contents, int saves) {
    std::atomic<int> failed{0};
    std::mutex firstMutex;
    QString first;
    std::vector<std::thread> writers;
    for (const QByteArray& content : contents) {
        writers.emplace_back([&] {
            for (int k = 0; k < saves; ++k) {
                QString error;
                if (cp1251::writeFileAtomically(path, content, &error)) continue;
                if (failed++ == 0) {
                    const std::lock_guard<std::mutex> lock(firstMutex);
                    first = error;
                }
            }
        });
    }
    for (std::thread& w : writers)
        w.join();
    return {failed, first};
}

} // namespace

// Saves of one file at once (four writers, each file opened on its own), each
// sweeping what saves cut short left while the others make their temporary
// files: every save succeeds, and a reader finds the file whole at every
// moment, one save's bytes or another's.
TEST_F(Writer, SavesOfOneFileAtOnceAllSucceedAndTheFileIsAlwaysWhole) {
    constexpr int kWriters = 4, kSaves = 300;
    constexpr qsizetype kSize = 4096;
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        take(way);
        const QString path = freshDir("at-once") + "/план.zvt";
        std::vector<QByteArray> contents;
        for (int i = 0; i < kWriters; ++i)
            contents.push_back(QByteArray(kSize, char('a' + i)));
        writeBytes(path, contents[0]);

        std::atomic<bool> done{false};
        std::atomic<int> badReads{0};
        std::thread reader([&] {
            std::vector<char> buffer(kSize + 1);
            while (!done) {
                const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
                ssize_t have = 0;
                for (ssize_t n = 1; fd >= 0 && n > 0 && have <= kSize; have += n)
                    n = std::max<ssize_t>(::read(fd, buffer.data() + have, buffer.size() - size_t(have)), 0);
                if (fd >= 0) ::close(fd);
                const char c = buffer[0];
                if (fd < 0 || have != kSize || c < 'a' || c >= 'a' + kWriters ||
                    std::count(buffer.begin(), buffer.begin() + kSize, c) != kSize)
                    ++badReads;
            }
        });
        const Failures failures = saveAtOnce(path, contents, kSaves);
        done = true;
        reader.join();
        EXPECT_EQ(failures.count, 0) << "the first: " << failures.first.toStdString();
        EXPECT_EQ(badReads, 0);
        EXPECT_TRUE(cp1251::temporaryFilesOf(path).isEmpty());
    }
}

// Saves of one file go one at a time. A save waits while another holds the
// file's lock; one held all the time it waits refuses the save, and nothing
// is written. A save that replaced the file while this one waited has it
// wait for the new file's lock too; a disk that gives no locks is saved to.
// The save under way ends when the waiting save has been seen to try the
// lock and find it held, however long that takes.
TEST_F(Writer, ASaveWaitsForTheSaveOfTheFileUnderWay) {
    using namespace std::chrono_literals;
    const QString dir = freshDir("save-lock"), path = dir + "/p.zvt";
    struct Case {
        const char* what;
        bool letGo;    // the save under way ends while this one waits
        int refusal;   // of the lock's taking
        bool replaced; // the save under way puts a file of its own in place
        bool saved;
    };
    const Case cases[] = {
        {"held all the time the save waits", false, 0, false, false},
        {"let go meanwhile", true, 0, false, true},
        {"the file replaced meanwhile, its new file held a moment more", true, 0, true, true},
        {"a disk that gives no locks", false, ENOLCK, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path, "old");
        // A save kept waiting gives up after a wait of its own; one that the
        // save under way lets go waits for as long as that takes (a hang
        // aside, which ends the wait).
        cp1251::seams::writer().lockWait =
            c.letGo ? std::chrono::milliseconds(testsupport::kHangBound) : 300ms;
        // The tries of the file's lock, each counted as the save begins it,
        // and the save's end.
        std::mutex m;
        std::condition_variable seen;
        int tries = 0;
        bool saveEnded = false;
        cp1251::seams::writer().at = [&](Step step) {
            if (step != Step::SaveLock) return 0;
            const std::lock_guard g(m);
            ++tries;
            seen.notify_all();
            return c.refusal;
        };
        // Waits until the save has begun `n` tries of the lock, or has ended:
        // the tries begun so far.
        const auto triedOrEnded = [&](int n) {
            std::unique_lock l(m);
            if (!seen.wait_for(l, testsupport::kHangBound, [&] { return tries >= n || saveEnded; }))
                ADD_FAILURE() << testsupport::hangMessage("the save to try the lock or end");
            return tries;
        };
        const int held = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        bool keptWhileHeld = true;
        std::thread underWay([&] {
            // A second try: the first found the lock held.
            triedOrEnded(c.letGo ? 2 : std::numeric_limits<int>::max());
            if (!c.replaced) {
                ::close(held);
                return;
            }
            const QString theirs = dir + "/theirs";
            writeBytes(theirs, "theirs");
            const int newFile = ::open(encoded(theirs).constData(), O_RDONLY | O_CLOEXEC);
            ::flock(newFile, LOCK_EX);
            ::rename(encoded(theirs).constData(), encoded(path).constData());
            ::close(held);
            // The tries begun after the old file was let go: one may take the
            // old file's lock and find another file at the name, the next
            // tries the new file's.
            const int before = triedOrEnded(0);
            triedOrEnded(before + 2);
            keptWhileHeld = readBytes(path) == "theirs";
            ::close(newFile);
        });
        QString error;
        const bool saved = cp1251::writeFileAtomically(path, "new", &error);
        {
            const std::lock_guard g(m);
            saveEnded = true;
            seen.notify_all();
        }
        underWay.join();
        cp1251::seams::writer() = {};
        EXPECT_EQ(saved, c.saved) << error.toStdString();
        EXPECT_TRUE(keptWhileHeld) << "written while the new file's lock was held";
        EXPECT_EQ(readBytes(path), c.saved ? "new" : "old");
        if (!c.saved) EXPECT_EQ(error, "файл сохраняется другой программой");
        EXPECT_TRUE(cp1251::temporaryFilesOf(path).isEmpty());
    }
}

namespace {
// A FUSE disk for as long as the object lives: bindfs shows `source` at
// `mount`; unmounted again whatever the test came to. Nothing mounted where
// the machine has no FUSE, no bindfs or no right to mount.
class FuseMount {
  public:
    FuseMount(const QString& source, const QString& mount) : mount_(mount) {
        if (!QFile::exists("/dev/fuse") || QStandardPaths::findExecutable("bindfs").isEmpty()) {
            why_ = "no /dev/fuse or no bindfs on this machine";
            return;
        }
        QProcess bindfs;
        bindfs.setProcessChannelMode(QProcess::MergedChannels);
        bindfs.start("bindfs", {source, mount});
        bindfs.waitForFinished(30000);
        mounted_ = bindfs.exitStatus() == QProcess::NormalExit && bindfs.exitCode() == 0;
        if (!mounted_)
            why_ = "bindfs could not mount here: " + QString::fromLocal8Bit(bindfs.readAll()).trimmed();
    }
    ~FuseMount() {
        if (!mounted_) return;
        for (const auto& [program, arguments] :
             {std::pair<QString, QStringList>{"fusermount", {"-u", mount_}},
              {"fusermount3", {"-u", mount_}},
              {"umount", {mount_}},
              {"umount", {"-l", mount_}}}) {
            if (QProcess::execute(program, arguments) == 0) return;
        }
        ADD_FAILURE() << "could not unmount " << mount_.toStdString();
    }
    FuseMount(const FuseMount&) = delete;
    FuseMount& operator=(const FuseMount&) = delete;
    bool mounted() const { return mounted_; }
    const QString& why() const { return why_; }

  private:
    QString mount_, why_;
    bool mounted_ = false;
};
} // namespace

// On a FUSE disk (network folders, USB disks in NTFS or exFAT) there are no
// nameless files and no renaming that keeps a name that is taken, and each
// name of a file is a file of its own to the locks. Saves of one file at once
// there, each sweeping what saves cut short left while the others make their
// temporary files, all succeed.
TEST_F(Writer, SavesOfOneFileAtOnceOnAFuseDiskAllSucceed) {
    constexpr int kWriters = 4, kSaves = 150;
    constexpr qsizetype kSize = 200 * 1024;
    const QString source = freshDir("fuse-source"), mount = freshDir("fuse-mount");
    const FuseMount fuse(source, mount);
    if (!fuse.mounted()) GTEST_SKIP() << fuse.why().toStdString();
    const QString path = mount + "/план.zvt";
    std::vector<QByteArray> contents;
    for (int i = 0; i < kWriters; ++i)
        contents.push_back(QByteArray(kSize, char('a' + i)));
    const Failures failures = saveAtOnce(path, contents, kSaves);
    EXPECT_EQ(failures.count, 0) << "the first: " << failures.first.toStdString();
    EXPECT_NE(std::find(contents.begin(), contents.end(), readBytes(path)), contents.end());
    EXPECT_TRUE(cp1251::temporaryFilesOf(path).isEmpty());
}

// A sweep that comes in the moment a save is at: while the save makes its
// temporary file, and between its last write and the rename. The save's file
// is never taken from it.
TEST_F(Writer, ASweepAtAnyMomentOfASaveLeavesTheSaveItsFile) {
    // A sweep in the middle of its work on the new file: the file locked, not yet removed.
    int sweepHolds = -1;
    QString sweepHeld;
    struct Moment {
        const char* what;
        Step step;
        std::function<void(const QString& dir)> sweep;
    };
    const auto sweep = [](const QString& dir) { cp1251::removeLeftoverTemporaries(dir, {"p.zvt"}); };
    const Moment moments[] = {
        {"a sweep between the last write and the rename", Step::Rename, sweep},
        {"a sweep before the new file is locked", Step::NamedLock, sweep},
        {"a sweep holding the new file's lock as the save takes it", Step::NamedLock,
         [&](const QString& dir) {
             sweepHeld = dir + "/" + QDir(dir).entryList({"*.zvttmp"}, QDir::Hidden | QDir::Files).value(0);
             sweepHolds = ::open(encoded(sweepHeld).constData(), O_WRONLY | O_CLOEXEC);
             ASSERT_EQ(::flock(sweepHolds, LOCK_EX | LOCK_NB), 0);
         }},
    };
    for (const Way& way : kWays) {
        for (const Moment& m : moments) {
            if (m.step == Step::NamedLock && way.nameless) continue;
            SCOPED_TRACE(std::string(way.name) + ", " + m.what);
            const QString dir = freshDir("sweep-moment"), path = dir + "/p.zvt";
            writeBytes(path, "old");
            int swept = 0;
            take(way, [&](Step step) {
                if (step == m.step && swept++ == 0) m.sweep(dir);
                return 0;
            });
            QString error;
            const bool saved = cp1251::writeFileAtomically(path, "new", &error);
            if (sweepHolds >= 0) { // the sweep ends its work
                ::unlink(encoded(sweepHeld).constData());
                ::close(std::exchange(sweepHolds, -1));
            }
            ASSERT_TRUE(saved) << error.toStdString();
            EXPECT_EQ(swept, m.step == Step::NamedLock ? 2 : 1) << "the save began again";
            EXPECT_EQ(readBytes(path), "new");
            EXPECT_TRUE(cp1251::temporaryFilesOf(path).isEmpty());
        }
    }
}

// A leftover is taken only when its lock is had: one a save holds, or one on
// a file system that refuses the lock (a network disk; a file opened for
// reading there), stays.
TEST_F(Writer, ASweepKeepsWhatItCannotLock) {
    const QString dir = freshDir("sweep-lock"), path = dir + "/p.zvt";
    struct Case {
        const char* what;
        int refusal; // of the sweep's lock
        bool held;
        bool removed;
    };
    const Case cases[] = {
        {"a leftover", 0, false, true},
        {"a leftover held by a save", 0, true, false},
        {"a lock refused (a descriptor the network disk locks not)", EBADF, false, false},
        {"a lock refused (no locks on the disk)", ENOLCK, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString left = cp1251::newTemporaryPathOf(path);
        std::optional<Held> held;
        if (c.held)
            held.emplace(left);
        else
            writeBytes(left, "cut short");
        cp1251::seams::writer().at = [&](Step step) { return step == Step::SweepLock ? c.refusal : 0; };
        cp1251::removeLeftoverTemporaries(dir, {"p.zvt"});
        cp1251::seams::writer().at = {};
        EXPECT_EQ(QFile::exists(left), !c.removed);
        QFile::remove(left);
    }
}

// A sweep looks at what an entry is before it opens it: a pipe, a folder or a
// link named as a leftover is neither opened nor removed, a pipe a program
// reads from included.
TEST_F(Writer, ASweepOpensAndRemovesNothingButARegularFile) {
    const QString dir = freshDir("sweep-kinds"), path = dir + "/p.zvt", user = dir + "/заметки.txt";
    writeBytes(user, "MY OWN NOTES");
    const QString pipe = cp1251::newTemporaryPathOf(path), read = cp1251::newTemporaryPathOf(path),
                  folder = cp1251::newTemporaryPathOf(path), link = cp1251::newTemporaryPathOf(path),
                  pendingPipe = pendingName(path, "pendpipe"), left = cp1251::newTemporaryPathOf(path);
    for (const QString& p : {pipe, read, pendingPipe})
        ASSERT_EQ(::mkfifo(encoded(p).constData(), 0600), 0);
    const int reader = ::open(encoded(read).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(QFile::link(user, link));
    writeBytes(left, "cut short");

    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, encoded(dir).constData(), IN_OPEN), 0);
    cp1251::removeLeftoverTemporaries(dir, {"p.zvt"});
    QStringList opened;
    alignas(inotify_event) char events[16384];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(events + at);
            if (e->len > 0) opened << QFile::decodeName(e->name);
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
    ::close(watch);
    ::close(reader);

    EXPECT_FALSE(QFile::exists(left)) << "the sweep ran";
    for (const QString& p : {pipe, read, folder, link, pendingPipe}) {
        SCOPED_TRACE(p.toStdString());
        EXPECT_TRUE(QFileInfo(p).exists() || QFileInfo(p).isSymLink());
        EXPECT_FALSE(opened.contains(QFileInfo(p).fileName()));
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(user), "MY OWN NOTES");
}

// The temporary name is the writer's own by its hash of the whole name: two
// files whose names begin with the same 24 bytes keep each other's leftovers.
TEST_F(Writer, NamesOfOneStartKeepEachOthersLeftovers) {
    const QString dir = freshDir("one-start");
    const QString a = dir + "/технический план 1.zvt", b = dir + "/технический план 2.zvt";
    ASSERT_EQ(encoded(a).mid(dir.size() + 1, 24), encoded(b).mid(dir.size() + 1, 24));
    const QString leftOfA = cp1251::newTemporaryPathOf(a);
    writeBytes(leftOfA, "cut short");
    ASSERT_TRUE(cp1251::writeFileAtomically(b, "b"));
    EXPECT_TRUE(QFile::exists(leftOfA));
    ASSERT_TRUE(cp1251::writeFileAtomically(a, "a"));
    EXPECT_FALSE(QFile::exists(leftOfA));
}

// A name the writer picks that some file bears already is passed over: a link
// there is not written through, a file of the user's is not written over, a
// save under way keeps its file; the save takes another name and succeeds.
TEST_F(Writer, ANameTakenIsNeitherWrittenThroughNorReplaced) {
    enum class Kind { Link, UsersFile, SaveUnderWay };
    struct Case {
        const char* what;
        bool pending; // at the pending name earlier saves used, else at the temporary one
        Kind kind;
    };
    const Case cases[] = {
        {"a link to the user's file at the temporary name", false, Kind::Link},
        {"a link to the user's file at the pending name", true, Kind::Link},
        {"a file of the user's at the pending name", true, Kind::UsersFile},
        {"a save under way at the temporary name", false, Kind::SaveUnderWay},
    };
    for (const Way& way : kWays) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(way.name) + ", " + c.what);
            const QString dir = freshDir("taken"), path = dir + "/p.zvt", user = dir + "/заметки.txt";
            writeBytes(path, "old");
            writeBytes(user, "MY OWN NOTES");
            const QString taken = c.pending ? pendingName(path, "takenone") : temporaryName(path, "takenone");
            std::optional<Held> held;
            switch (c.kind) {
            case Kind::Link:
                ASSERT_TRUE(QFile::link(user, taken));
                break;
            case Kind::UsersFile:
                writeBytes(taken, "MY OWN NOTES");
                break;
            case Kind::SaveUnderWay:
                held.emplace(taken);
                break;
            }
            take(way);
            cp1251::seams::writer().randomParts = {"takenone"};
            QString error;
            ASSERT_TRUE(cp1251::writeFileAtomically(path, "new", &error)) << error.toStdString();
            EXPECT_EQ(readBytes(path), "new");
            EXPECT_EQ(readBytes(user), "MY OWN NOTES");
            EXPECT_EQ(QFileInfo(taken).isSymLink(), c.kind == Kind::Link);
            EXPECT_EQ(readBytes(taken), c.kind == Kind::SaveUnderWay ? "a save under way" : "MY OWN NOTES");
        }
    }
}

// A file reached through a link (the main window hands the writer the file
// the plan's name leads to): what a save that replaced the link itself left
// is removed with the file's own leftovers, unless a save still holds it.
TEST_F(Writer, ASaveThroughALinkClearsWhatSavesOfTheLinkLeft) {
    const QString dir = freshDir("link-leftovers"), file = dir + "/other.zvt", link = dir + "/plan.zvt";
    writeBytes(file, "old");
    ASSERT_TRUE(QFile::link(file, link));
    const QString left = cp1251::newTemporaryPathOf(link), ownLeft = cp1251::newTemporaryPathOf(file);
    writeBytes(left, "the whole new plan, cut short");
    writeBytes(ownLeft, "cut short");
    const QString live = cp1251::newTemporaryPathOf(link);
    const Held held(live);
    QString error;
    ASSERT_TRUE(cp1251::writeFileAtomically(file, "new", &error, cp1251::AtLink::Replace, link))
        << error.toStdString();
    EXPECT_EQ(readBytes(file), "new");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_FALSE(QFile::exists(ownLeft));
    EXPECT_EQ(readBytes(live), "a save under way");
}

// What stands in the file's place is what the failed save names: a pipe (never
// opened: the save would wait for a reader), a folder, a disk mounted
// read-only (the file's mode allows writing), a file read-only by its mode;
// and a temporary file taken away before the rename is told as such, not as
// a folder that is missing.
TEST_F(Writer, AFailedSaveSaysWhatIsInTheWay) {
    const auto kind = [](const QString& path) {
        struct stat st {};
        return ::lstat(encoded(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
    };
    struct Case {
        const char* what;
        std::function<void(const QString& path)> make;
        std::function<int(Step, const QString& path)> at; // the writer's steps
        QString told;
        bool readOnly;
    };
    const auto asItIs = [](Step, const QString&) { return 0; };
    const Case cases[] = {
        {"a named pipe", [](const QString& p) { ASSERT_EQ(::mkfifo(encoded(p).constData(), 0666), 0); },
         asItIs, "на месте файла именованный канал", false},
        {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }, asItIs, "на месте файла папка",
         false},
        {"a read-only disk", [](const QString& p) { writeBytes(p, "old"); },
         [](Step step, const QString&) { return step == Step::WriteAccess ? EROFS : 0; },
         "диск или папка доступны только для чтения", false},
        {"a file read-only by its mode",
         [](const QString& p) {
             writeBytes(p, "old");
             QFile::setPermissions(p, QFile::ReadOwner);
         },
         asItIs, "файл доступен только для чтения", true},
        {"the temporary file taken away before the rename", [](const QString& p) { writeBytes(p, "old"); },
         [](Step step, const QString& p) {
             if (step == Step::Rename)
                 for (const QString& t : cp1251::temporaryFilesOf(p))
                     QFile::remove(t);
             return 0;
         },
         "временный файл сохранения удален, прежде чем занял место файла", false},
    };
    const testsupport::PermissionsBind bind; // the superuser too writes by the file's rights
    for (const Case& c : cases) {
        for (const cp1251::AtLink atLink : {cp1251::AtLink::Follow, cp1251::AtLink::Replace}) {
            SCOPED_TRACE(std::string(c.what) + (atLink == cp1251::AtLink::Follow ? "" : ", a link replaced"));
            const QString dir = freshDir("in-the-way"), path = dir + "/p.zvt";
            c.make(path);
            const unsigned before = kind(path);
            cp1251::seams::writer().at = [&](Step step) { return c.at(step, path); };
            QString error;
            {
                cp1251::AtomicFile file(path, 0666, atLink);
                file.write("new", 3);
                EXPECT_FALSE(file.commit(&error));
                EXPECT_EQ(file.readOnly(), c.readOnly);
            }
            cp1251::seams::writer().at = {};
            EXPECT_EQ(error, c.told);
            EXPECT_EQ(kind(path), before);
            if (before == S_IFREG) EXPECT_EQ(readBytes(path), "old");
            EXPECT_TRUE(cp1251::temporaryFilesOf(path).isEmpty());
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
}

// A sweep removes a leftover by its name only while that name still leads to
// the file it locked: a save's file put under the name meanwhile stays.
TEST_F(Writer, ASweepRemovesByItsNameOnlyTheFileItLocked) {
    const QString dir = freshDir("sweep-recheck"), path = dir + "/p.zvt";
    const QString left = cp1251::newTemporaryPathOf(path), live = dir + "/a save under way";
    writeBytes(left, "cut short");
    const Held held(live);
    int sweeps = 0;
    // Between the sweep's opening of the leftover and its lock, the name comes to a save's file.
    cp1251::seams::writer().at = [&](Step step) {
        if (step == Step::SweepLock && sweeps++ == 0)
            EXPECT_EQ(::rename(encoded(live).constData(), encoded(left).constData()), 0);
        return 0;
    };
    cp1251::removeLeftoverTemporaries(dir, {"p.zvt"});
    cp1251::seams::writer().at = {};
    EXPECT_EQ(sweeps, 1);
    EXPECT_EQ(readBytes(left), "a save under way");
}

// A disk that refuses the lock of a file opened for reading (a network disk's)
// gives it through the file opened for writing: the save lock is had all the
// same, and another save waits for it. Where the file cannot be opened for
// writing either, there is no lock to be had and the save goes on as before.
TEST_F(Writer, TheSaveLockIsHadWhereTheDiskLocksOnlyFilesOpenedForWriting) {
    const QString dir = freshDir("lock-ebadf"), path = dir + "/p.zvt";
    struct Case {
        const char* what;
        bool writable;
        cp1251::SaveLock::State state;
    };
    const Case cases[] = {
        {"a file the user may write", true, cp1251::SaveLock::State::Held},
        {"a file the user may not write", false, cp1251::SaveLock::State::Open},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path, "plan");
        ASSERT_TRUE(QFile::setPermissions(path, c.writable ? QFile::ReadOwner | QFile::WriteOwner
                                                           : QFile::ReadOwner));
        const testsupport::PermissionsBind bind;
        int tries = 0;
        // The first try is through the file opened for reading: refused as such a disk refuses it.
        cp1251::seams::writer().at = [&](Step step) {
            return step == Step::SaveLock && tries++ == 0 ? EBADF : 0;
        };
        const cp1251::SaveLock lock(path);
        cp1251::seams::writer().at = {};
        EXPECT_EQ(lock.state(), c.state);
        EXPECT_EQ(tries, c.writable ? 2 : 1);
        if (c.writable) EXPECT_EQ(cp1251::SaveLock(path).state(), cp1251::SaveLock::State::Busy);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// A name that was free when the save looked at it, taken by another program
// while the save wrote, is not replaced: the save fails and says so, the
// other program's file left as it is.
TEST_F(Writer, ANameTakenDuringTheSaveIsNotReplacedAndTheSaveSaysSo) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        const QString dir = freshDir("taken-meanwhile"), path = dir + "/новый.zvt";
        const cp1251::SaveLock lock(path);
        ASSERT_EQ(lock.state(), cp1251::SaveLock::State::Absent);
        take(way, [&](Step step) {
            if (step == Step::Rename) writeBytes(path, "theirs");
            return 0;
        });
        QString error;
        EXPECT_FALSE(cp1251::writeFileAtomically(path, "mine", &error, cp1251::AtLink::Replace, {}, &lock));
        EXPECT_EQ(error, "файл создан другой программой во время сохранения");
        EXPECT_EQ(readBytes(path), "theirs");
        EXPECT_TRUE(lock.takenMeanwhile());
        EXPECT_TRUE(cp1251::temporaryFilesOf(path).isEmpty());
    }
}
