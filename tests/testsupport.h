#pragma once
// Shared test set-up: every test program runs offscreen, with the program
// folder (ZVT_HOME) and the settings file in a fresh temporary folder, and the
// dialog service in scripted mode.
#include <QByteArray>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class QProcess;

namespace testsupport {

// A wait of a test that only a fault makes endless (a hang, a deadlock
// between two programs) gives up after this and fails the test, saying what
// it waited for. A net against a hang, not a measure of time: far above any
// real wait on a machine however busy, and well within the CTest TIMEOUT of
// every test program (CMakeLists.txt), so that a hang fails the test by name.
inline constexpr std::chrono::seconds kHangBound{120};
inline constexpr int kHangBoundMs = int(std::chrono::milliseconds(kHangBound).count());
// "still waiting for <what> after 120 s": the message of a wait given up.
std::string hangMessage(const std::string& what);

// Runs the window's events until `done` holds; a failure (naming `what`)
// once kHangBound has passed.
::testing::AssertionResult eventsUntil(const std::function<bool()>& done, const std::string& what);

// Waits for a child program of the test, each wait within kHangBound: when
// it passes, the test fails naming `what` and the child is killed.
::testing::AssertionResult started(QProcess& child, const std::string& what);
::testing::AssertionResult finished(QProcess& child, const std::string& what);
// The child's next line of output; none once it has ended (or failed, see above).
std::optional<QByteArray> lineFrom(QProcess& child, const std::string& what);

// Should it live kHangBound, calls `rescue` on a thread of its own, so that
// code under test that waits without end returns (the lock it waits for let
// go, the line it waits to read written), and fails the test naming `what`.
class HangRescue {
  public:
    HangRescue(std::string what, std::function<void()> rescue);
    ~HangRescue();
    HangRescue(const HangRescue&) = delete;
    HangRescue& operator=(const HangRescue&) = delete;

  private:
    std::mutex m_;
    std::condition_variable over_;
    bool done_ = false;
    std::thread thread_;
};

// The temporary program folder of this test program.
QString home();
// A fresh, empty folder inside it.
QString freshDir(const QString& name);
QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);
QString fixture(const QString& relative);

// While alive, file permissions bind this thread as they bind a user who is
// not root: root's power to pass over them is set aside, so that a file made
// unreadable or read-only by its mode is so in tests run under any user.
class PermissionsBind {
  public:
    PermissionsBind();
    ~PermissionsBind();
    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

  private:
    unsigned effective_ = 0;
    bool changed_ = false;
};

// A named pipe at `path` for as long as the object lives. A reader that opens
// it and waits for a writer is let go: a writer knocks (opens and closes the
// pipe) until the object ends, so that such a reader reads an empty file and
// the test fails on what it got instead of hanging. openedByAReader() tells
// whether the knock ever found a reader there, one waiting in its open
// included: code that refuses a pipe never opens it.
class NamedPipe {
  public:
    explicit NamedPipe(const QString& path);
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;
    const QString& path() const { return path_; }
    bool openedByAReader() const;

  private:
    QString path_;
    struct Knocker;
    Knocker* knocker_ = nullptr;
};

// Something at `path` that is neither a file, a folder nor a pipe, made in the
// test's own folder: a node of the null device where this user may make one,
// else a Unix socket. Returns the program's word for it: "устройство" or "сокет".
QString makeSpecialFile(const QString& path);

// While alive, every read in this process of the file at `path` fails as it
// does on a damaged disk (EIO): a regular file that opens but cannot be read.
class UnreadableFile {
  public:
    explicit UnreadableFile(const QString& path);
    ~UnreadableFile();
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;
};

// Writes into the ZIP archive at `path` the unpacked size that the entry
// `name` declares (in its local header and in the central directory), so
// that a tiny archive can claim a part of gigabytes or hide a larger one.
void setDeclaredZipSize(const QString& path, const QByteArray& name, quint32 size);

// Another process that holds the lock every save of the file at `path` takes
// (cp1251::SaveLock) from construction until release() or the object's end: a
// save of another program under way, which ends when the test says so.
class LockHeldElsewhere {
  public:
    explicit LockHeldElsewhere(const QString& path);
    ~LockHeldElsewhere();
    LockHeldElsewhere(const LockHeldElsewhere&) = delete;
    LockHeldElsewhere& operator=(const LockHeldElsewhere&) = delete;
    // The other process ends, and the lock is free once this returns.
    void release();
    // Its process number, and the name the system gives the process.
    long pid() const { return pid_; }
    static QString processName();

  private:
    long pid_ = -1;
};

// Returns once the clock the system stamps files with has moved on from the
// time of a change made before the call: a change after it never bears that
// change's time. Ended by a file of `dir` seen with a later time, not by a
// pause of some length.
void pastFileClockTick(const QString& dir);

// `levels` times `open`, then `inner`, then `levels` times `close`: a tree as
// deep as a stored value or a file may nest.
QByteArray nested(const QByteArray& open, const QByteArray& inner, const QByteArray& close, int levels);
// The depth at which a walk that recursed per level would overflow the stack.
inline constexpr int kDeep = 200000;
// Runs `work` in a forked child whose address space may grow by `room`
// bytes beyond what this process holds now: its exit status, -1 when it
// could not run or ended by a signal.
int inMemoryBoundedChild(qint64 room, const std::function<int()>& work);
} // namespace testsupport
