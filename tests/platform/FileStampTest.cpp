// A save tells the file the window read or wrote, as it left it, from a file
// another program changed or put in its place since, and from another file
// that bears the name typed; it asks before replacing either, and never
// writes through a link the file was not reached by.
#include "platform/FileStamp.h"
#include "platform/AtomicFileSeams.h"
#include "platform/Dialogs.h"
#include "testsupport.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <thread>

using namespace testsupport;

namespace {

// The file's modification time moved by some milliseconds, its bytes kept.
void touch(const QString& path, int ms) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QDateTime t = f.fileTime(QFileDevice::FileModificationTime);
    ASSERT_TRUE(f.setFileTime(t.addMSecs(ms), QFileDevice::FileModificationTime));
}

struct timespec modifiedAt(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st.st_mtim;
}

void setModified(const QString& path, const struct timespec& t) {
    const struct timespec times[2] = {{0, UTIME_OMIT}, t};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// The system keeps file times by its clock tick: a change made within the
// tick of the stamp could bear the stamp's own change time.
void nextTick() {
    testsupport::pastFileClockTick(testsupport::home());
}

QString canonicalDir(const QString& name) {
    return QFileInfo(freshDir(name)).canonicalFilePath();
}

} // namespace

TEST(FileStamp, TellsWhatASaveWouldWriteOver) {
    const QString dir = canonicalDir(QStringLiteral("stamp"));
    const QString path = dir + QStringLiteral("/план.zvt");
    const QString other = dir + QStringLiteral("/другой.zvt");
    const QString link = dir + QStringLiteral("/ссылка.zvt");
    const QString fresh = dir + QStringLiteral("/новый.zvt");
    const QString moved = dir + QStringLiteral("/подложен.zvt");
    const QString folderLink = QFileInfo(dir).absolutePath() + QStringLiteral("/stamp-ярлык");
    QFile::remove(folderLink);
    ASSERT_TRUE(QFile::link(dir, folderLink));
    // Another program puts a link in the file's place.
    const auto linkInPlace = [](const QString& at, const QString& to) {
        return [at, to] {
            QFile::remove(at);
            ASSERT_TRUE(QFile::link(to, at));
        };
    };
    using Over = FileStamp::Over;
    struct Case {
        const char* what;
        QString opened;               // the name the window read the file by
        std::function<void()> change; // what happens after the stamp
        QString savedTo;              // the name the save goes to
        Over over;
        QString writes; // the file the save would replace
    };
    const Case cases[] = {
        {"left alone", path, [] {}, path, Over::Own, path},
        {"a colleague's newer version, longer", path, [&] { writeBytes(path, "plan, newer and longer"); },
         path, Over::Changed, path},
        {"the same size, written later", path, [&] { touch(path, 2000); }, path, Over::Changed, path},
        {"written a millisecond later", path, [&] { touch(path, 1); }, path, Over::Changed, path},
        {"an older version copied back with its old time", path, [&] { touch(path, -60000); }, path,
         Over::Changed, path},
        {"edited in place, its modification time set back", path,
         [&] {
             const struct timespec was = modifiedAt(path);
             nextTick();
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_EQ(f.write("PLAN"), 4);
             f.close();
             setModified(path, was);
         },
         path, Over::Changed, path},
        {"a file of the same size and time moved into place", path,
         [&] {
             writeBytes(moved, "PLAN");
             setModified(moved, modifiedAt(path));
             ASSERT_EQ(::rename(QFile::encodeName(moved).constData(), QFile::encodeName(path).constData()),
                       0);
         },
         path, Over::Changed, path},
        {"deleted: nothing of it to lose", path, [&] { QFile::remove(path); }, path, Over::Nothing, path},
        {"another plan of the folder", path, [] {}, other, Over::Another, other},
        {"a name no file bears", path, [] {}, fresh, Over::Nothing, fresh},
        {"replaced by a link to another plan", path, linkInPlace(path, other), path, Over::Changed, path},
        {"replaced by a link that leads nowhere", path, linkInPlace(path, fresh), path, Over::Changed, path},
        {"a link to it under another name", path, [] {}, link, Over::Another, link},
        {"its folder reached through a link", path, [] {}, folderLink + QStringLiteral("/план.zvt"),
         Over::Own, path},
        {"opened through a link, left alone", link, [] {}, link, Over::Own, path},
        {"opened through a link, saved under the file's own name", link, [] {}, path, Over::Own, path},
        {"opened through a link, the file changed", link, [&] { writeBytes(path, "plan, newer"); }, link,
         Over::Changed, path},
        {"opened through a link that now leads to another plan", link, linkInPlace(link, other), link,
         Over::Changed, link},
        {"opened through a link made a file", link,
         [&] {
             QFile::remove(link);
             writeBytes(link, "plan");
         },
         link, Over::Changed, link},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& f : {path, link, fresh, moved})
            QFile::remove(f);
        writeBytes(path, "plan");
        writeBytes(other, "other");
        ASSERT_TRUE(QFile::link(path, link));
        const FileStamp stamp = FileStamp::of(c.opened);
        ASSERT_FALSE(stamp.isNull());
        c.change();
        const FileStamp::Target t = stamp.target(c.savedTo);
        EXPECT_EQ(t.over, c.over);
        EXPECT_EQ(t.file, c.writes);
        EXPECT_EQ(stamp.unchangedOnDisk(c.savedTo), c.over == Over::Own);
        // Stamped again, the file is as the stamp says.
        if (const FileStamp again = FileStamp::of(c.savedTo); !again.isNull())
            EXPECT_EQ(again.target(c.savedTo).over, Over::Own);
    }
    // No file, no stamp: to such a window every existing file is another one.
    EXPECT_TRUE(FileStamp::of(fresh).isNull());
    EXPECT_TRUE(FileStamp::of(dir).isNull());
    EXPECT_EQ(FileStamp().target(path).over, Over::Another);
    EXPECT_EQ(FileStamp().target(fresh).over, Over::Nothing);
    EXPECT_EQ(FileStamp().target(dir).over, Over::Nothing)
        << "a folder is refused by the writer, not asked about";
    QFile::remove(folderLink);
}

TEST(FileStamp, AFileASaveWouldLoseIsReplacedOnlyWhenTheUserSaysYes) {
    const QString dir = canonicalDir(QStringLiteral("stamp-ask"));
    const QString path = dir + QStringLiteral("/план.zvt");
    const QString other = dir + QStringLiteral("/другой.zvt");
    const QString fresh = dir + QStringLiteral("/новый.zvt");
    const QString changed = QStringLiteral(" изменен другой программой после открытия. Заменить его?");
    const QString exists = QStringLiteral(" уже существует. Заменить его?");
    struct Case {
        const char* what;
        bool newPlan;                 // no file read or written yet
        std::function<void()> change; // after the stamp
        QString savedTo;
        QString question; // empty: none
    };
    const Case cases[] = {
        {"its own file as it was", false, [] {}, path, {}},
        {"its own file, changed", false, [&] { writeBytes(path, "plan, newer"); }, path, changed},
        {"its own file, replaced by a link", false,
         [&] {
             QFile::remove(path);
             ASSERT_TRUE(QFile::link(other, path));
         },
         path, changed},
        {"another existing file", false, [] {}, other, exists},
        {"a free name", false, [] {}, fresh, {}},
        {"a new plan over an existing file", true, [] {}, path, exists},
        {"a new plan under a free name", true, [] {}, fresh, {}},
    };
    for (const Case& c : cases) {
        for (const dlg::Answer a : {dlg::Answer::No, dlg::Answer::Yes}) {
            SCOPED_TRACE(std::string(c.what) + (a == dlg::Answer::Yes ? ", Да" : ", Нет"));
            QFile::remove(path);
            QFile::remove(fresh);
            writeBytes(path, "plan");
            writeBytes(other, "other");
            const FileStamp stamp = c.newPlan ? FileStamp() : FileStamp::of(path);
            c.change();
            dlg::script::clear();
            if (!c.question.isEmpty()) dlg::script::answer(a);
            const std::optional<SaveTarget> target = fileToWrite(stamp, c.savedTo);
            const std::optional<QString> written =
                target ? std::optional<QString>(target->file) : std::nullopt;
            if (c.question.isEmpty()) {
                EXPECT_TRUE(dlg::script::asked().empty());
                EXPECT_EQ(written, std::optional<QString>(c.savedTo));
                continue;
            }
            ASSERT_EQ(dlg::script::asked().size(), 1u);
            const dlg::Asked& q = dlg::script::asked()[0];
            EXPECT_EQ(q.text, QStringLiteral("Файл ") + c.savedTo + c.question);
            EXPECT_EQ(q.buttons, dlg::Buttons::YesNo);
            EXPECT_EQ(q.defaultButton, 2) << "a reflexive Enter keeps the file";
            EXPECT_EQ(written, a == dlg::Answer::Yes ? std::optional<QString>(c.savedTo) : std::nullopt);
        }
    }
    dlg::script::clear();
}

// The question waits without the lock every save of the file takes: another
// program's save meanwhile is neither kept waiting nor refused. Once the user
// answers, the lock is taken and the file looked at again: what that save
// changed is asked about anew, and only what the user agreed to is replaced.
TEST(FileStamp, TheQuestionWaitsWithoutTheLockAndWhatChangesMeanwhileIsAskedAgain) {
    const QString dir = canonicalDir(QStringLiteral("stamp-meanwhile"));
    const QString path = dir + QStringLiteral("/план.zvt");
    const QString question = QStringLiteral("Файл ") + path +
                             QStringLiteral(" изменен другой программой после открытия. Заменить его?");
    struct Case {
        const char* what;
        int savesMeanwhile; // by another program, each while a question is up
        dlg::Answer last;   // the answer to the last question
        int questions;
        QByteArray left; // at the path when this save has written, or kept the file
    };
    const Case cases[] = {
        {"nothing changes while the user answers", 0, dlg::Answer::Yes, 1, "mine"},
        {"another save while the user answers, then Да", 1, dlg::Answer::Yes, 2, "mine"},
        {"another save while the user answers, then Нет", 1, dlg::Answer::No, 2, "theirs 1"},
        {"another save at each question", 2, dlg::Answer::Yes, 3, "mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path, "plan");
        FileStamp stamp = FileStamp::of(path);
        nextTick();
        writeBytes(path, "changed"); // by another program after this one opened the plan
        cp1251::seams::writer().lockWait = std::chrono::milliseconds(300);
        int saves = 0;
        std::vector<bool> lockFree;
        dlg::script::clear();
        for (int q = 0; q < c.questions; ++q) {
            dlg::Reply r;
            r.meanwhile = [&, q](const dlg::Asked&) {
                lockFree.push_back(cp1251::SaveLock(path).state() == cp1251::SaveLock::State::Held);
                if (saves < c.savesMeanwhile) {
                    nextTick();
                    QString error;
                    EXPECT_TRUE(
                        cp1251::writeFileAtomically(path, "theirs " + QByteArray::number(++saves), &error))
                        << error.toStdString();
                }
                return q + 1 == c.questions ? c.last : dlg::Answer::Yes;
            };
            dlg::script::push(std::move(r));
        }
        const LockedSave saved = saveUnderLock(stamp, path, [](const QString& file, cp1251::SaveLock& lock) {
            return cp1251::writeFileAtomically(file, "mine", nullptr, cp1251::AtLink::Replace, {}, &lock);
        });
        cp1251::seams::writer() = {};
        EXPECT_EQ(saved, c.last == dlg::Answer::Yes ? LockedSave::Saved : LockedSave::NotWritten);
        EXPECT_EQ(saves, c.savesMeanwhile);
        ASSERT_EQ(dlg::script::asked().size(), size_t(c.questions));
        for (const dlg::Asked& a : dlg::script::asked())
            EXPECT_EQ(a.text, question);
        EXPECT_EQ(lockFree, std::vector<bool>(size_t(c.questions), true))
            << "a lock held while the user answers";
        EXPECT_EQ(readBytes(path), c.left);
        EXPECT_EQ(dlg::script::pending(), 0u);
    }
    dlg::script::clear();
}

// The stamp a save leaves is of the file it wrote, taken while the lock is
// still held: another program's save that waits for the lock and puts its
// file in place the moment it has it is not taken for this one's, so that the
// next save asks before replacing it.
TEST(FileStamp, TheStampOfASaveIsOfItsOwnFileThoughAWaitingSaveFollowsAtOnce) {
    // A deep folder: stamping a name there takes as long as resolving its
    // every folder, time enough for a save that follows at once to come in.
    QString dir = canonicalDir(QStringLiteral("stamp-held"));
    for (int i = 0; i < 60; ++i)
        dir += QStringLiteral("/папка");
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString path = dir + QStringLiteral("/план.zvt"), theirs = dir + QStringLiteral("/theirs");
    constexpr int kRounds = 40;
    int takenForOwn = 0;
    for (int round = 0; round < kRounds; ++round) {
        writeBytes(path, "the plan as opened");
        FileStamp stamp = FileStamp::of(path);
        writeBytes(theirs, "theirs");
        // Another program's save, its file ready, waiting for the lock this
        // save holds (trying again at once) and renaming its file over the plan
        // the moment it has it.
        std::optional<cp1251::SaveLock> waiting;
        std::atomic<bool> began{false};
        std::thread other([&] {
            const QDeadlineTimer deadline(testsupport::kHangBound);
            while (!began && !deadline.hasExpired())
                std::this_thread::yield();
            if (!began) {
                ADD_FAILURE() << testsupport::hangMessage("the save to begin");
                return;
            }
            // However long this save takes: its end lets the lock go (a hang
            // aside, which ends the wait).
            if (waiting->wait(testsupport::kHangBound,
                              [](std::chrono::milliseconds) { std::this_thread::yield(); }))
                ::rename(QFile::encodeName(theirs).constData(), QFile::encodeName(path).constData());
            else
                ADD_FAILURE() << testsupport::hangMessage("the save to let its lock go");
        });
        const LockedSave saved = saveUnderLock(stamp, path, [&](const QString& file, cp1251::SaveLock& lock) {
            waiting.emplace(path);
            EXPECT_EQ(waiting->state(), cp1251::SaveLock::State::Busy);
            began = true;
            return cp1251::writeFileAtomically(file, "mine", nullptr, cp1251::AtLink::Replace, {}, &lock);
        });
        other.join();
        ASSERT_EQ(saved, LockedSave::Saved);
        EXPECT_EQ(readBytes(path), "theirs");
        if (stamp.unchangedOnDisk(path)) ++takenForOwn;
    }
    EXPECT_EQ(takenForOwn, 0) << "of " << kRounds << " rounds, another program's file stamped as this save's";
}
