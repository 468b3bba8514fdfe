/*
 * Provides helpers for the tests. There are bounded waits on Qt events, child processes and output
 * lines, each failing with the same kHangBound message, and file helpers rooted at ZVT_HOME and
 * the fixtures folder. A byte-level rewrite adjusts sizes declared in ZIP headers. Linux-only
 * fixtures create FIFOs, device or socket files, a file whose reads fail, a lock held by another
 * process, dropped file-permission capabilities and memory-limited children. Most fixtures are
 * objects whose constructor sets a condition and whose destructor undoes it. The replacement of
 * read at the end consults the identity an UnreadableFile stores, so that file alone fails with
 * EIO while one lives.
 */
#include "testsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <tuple>

namespace testsupport {

// This is the common failure text of every bounded wait; kHangBound is given in seconds.
std::string hangMessage(const std::string& what) {
    return "still waiting for " + what + " after " + std::to_string(kHangBound.count()) + " s";
}

::testing::AssertionResult eventsUntil(const std::function<bool()>& done, const std::string& what) {
    const QDeadlineTimer deadline(kHangBound);
    // The wait's own timer wakes it to look again, however quiet the events.
    QTimer wake;
    wake.start(50);
    // done is checked before any events are processed, so a condition that is already true returns
    // at once.
    while (!done()) {
        if (deadline.hasExpired()) return ::testing::AssertionFailure() << hangMessage(what);
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return ::testing::AssertionSuccess();
}

namespace {
// An expired deadline is clamped to 0, because Qt's wait calls treat -1 as waiting forever.
int remainingMs(const QDeadlineTimer& deadline) {
    return int(std::max<qint64>(deadline.remainingTime(), 0));
}
::testing::AssertionResult killedFailing(QProcess& child, const std::string& what) {
    child.kill();
    child.waitForFinished(kHangBoundMs);
    return ::testing::AssertionFailure() << hangMessage(what) << ": killed";
}
} // namespace

::testing::AssertionResult started(QProcess& child, const std::string& what) {
    // There are three outcomes: started; still starting after the bound, in which case it is
    // killed; or failed to start, reported with Qt's error text.
    if (child.waitForStarted(kHangBoundMs)) return ::testing::AssertionSuccess();
    if (child.state() == QProcess::Starting) return killedFailing(child, what + " to start");
    return ::testing::AssertionFailure() << what << " did not start: " << child.errorString().toStdString();
}

::testing::AssertionResult finished(QProcess& child, const std::string& what) {
    // A child that has already exited counts as finished without any wait.
    if (child.state() == QProcess::NotRunning || child.waitForFinished(kHangBoundMs))
        return ::testing::AssertionSuccess();
    return killedFailing(child, what + " to end");
}

// Returns one whole line. It returns nullopt without a failure if the child exits first, and with
// a failure, after killing the child, once kHangBound passes.
std::optional<QByteArray> lineFrom(QProcess& child, const std::string& what) {
    const QDeadlineTimer deadline(kHangBound);
    while (!child.canReadLine()) {
        // A chunk without a newline loops back to wait for more, with the time left on the same
        // deadline.
        if (child.waitForReadyRead(remainingMs(deadline)) || child.canReadLine()) continue;
        if (child.state() == QProcess::NotRunning) return std::nullopt;
        if (deadline.hasExpired()) {
            ADD_FAILURE() << killedFailing(child, "a line from " + what).message();
            return std::nullopt;
        }
    }
    return child.readLine();
}

// The thread waits up to kHangBound for the destructor; if that time passes first, it records a
// failure and runs rescue on this thread.
HangRescue::HangRescue(std::string what, std::function<void()> rescue)
    : thread_([this, what = std::move(what), rescue = std::move(rescue)] {
          std::unique_lock l(m_);
          // The predicate covers spurious wakeups and a destructor that set done_ before the wait
          // began.
          if (over_.wait_for(l, kHangBound, [this] { return done_; })) return;
          // The lock is released before rescue runs, so the destructor can set done_ without
          // waiting for the rescue.
          l.unlock();
          ADD_FAILURE() << hangMessage(what) << ": ended by the test";
          rescue();
      }) {}

// done_ is set under the lock before notifying; join then blocks until the thread ends, including
// any rescue still running.
HangRescue::~HangRescue() {
    {
        const std::lock_guard g(m_);
        done_ = true;
    }
    over_.notify_all();
    thread_.join();
}

QString home() {
    return qEnvironmentVariable("ZVT_HOME");
}

// Removes whatever the folder held and recreates it, so each call yields an empty folder under
// home().
QString freshDir(const QString& name) {
    QDir d(home() + u'/' + name);
    d.removeRecursively();
    QDir().mkpath(d.path());
    return d.path();
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// Replaces the file's content; if the file cannot be opened, nothing is written or reported.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QString fixture(const QString& relative) {
    return QStringLiteral(ZVT_FIXTURES) + u'/' + relative;
}

// Wraps inner in levels copies of open and close; for example "[", "1", "]" with levels 3 gives
// "[[[1]]]", and levels 0 gives inner alone.
QByteArray nested(const QByteArray& open, const QByteArray& inner, const QByteArray& close, int levels) {
    QByteArray out;
    out.reserve((open.size() + close.size()) * levels + inner.size());
    for (int i = 0; i < levels; ++i)
        out += open;
    out += inner;
    for (int i = 0; i < levels; ++i)
        out += close;
    return out;
}

namespace {
// Both capabilities let the process pass file permission checks; their bit numbers are below 32,
// so they live in data[0].
constexpr unsigned kPassOver = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// Uses capget or capset with a version-3 header and two data words; pid 0 names the calling
// thread. Returns true on success.
bool capabilities(__user_cap_data_struct (&data)[2], bool set) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}
} // namespace

// Rewrites the 32-bit little-endian uncompressed size in every local header and central directory
// entry whose name equals name exactly. The whole file is read and written back.
void setDeclaredZipSize(const QString& path, const QByteArray& name, quint32 size) {
    QByteArray zip = readBytes(path);
    const auto put32 = [&](qsizetype at, quint32 v) {
        for (int k = 0; k < 4; ++k)
            zip[at + k] = char((v >> (8 * k)) & 0xFF);
    };
    const auto get16 = [&](qsizetype at) { return int(uchar(zip[at])) | int(uchar(zip[at + 1])) << 8; };
    // Local headers: size at 22, name length at 26, name at 30; central
    // directory entries: size at 24, name length at 28, name at 46.
    for (const auto& [signature, sizeAt, lengthAt, nameAt] :
         {std::tuple{QByteArray("PK\x03\x04", 4), 22, 26, 30},
          std::tuple{QByteArray("PK\x01\x02", 4), 24, 28, 46}})
        for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 4))
            if (at + nameAt + name.size() <= zip.size() && get16(at + lengthAt) == name.size() &&
                zip.mid(at + nameAt, name.size()) == name)
                put32(at + sizeAt, size);
    writeBytes(path, zip);
}

// The Knocker is shared with the thread by pointer; it is freed only after the thread has joined.
struct NamedPipe::Knocker {
    std::atomic<bool> done{false};
    std::atomic<bool> found{false};
    std::thread thread;
};

// Creates a FIFO with mode 0600. Every 20 ms the thread tries a non-blocking write-only open,
// which fails while no reader has the FIFO open; found stays true once set.
NamedPipe::NamedPipe(const QString& path) : path_(path), knocker_(new Knocker) {
    const QByteArray name = QFile::encodeName(path);
    EXPECT_EQ(::mkfifo(name.constData(), 0600), 0) << name.constData();
    knocker_->thread = std::thread([name, k = knocker_] {
        while (!k->done) {
            // Opens only while a reader holds the pipe open (or waits in its open).
            if (const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0) {
                k->found = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
}

// The thread is stopped and joined before the Knocker it reads is deleted; then the FIFO is
// removed.
NamedPipe::~NamedPipe() {
    knocker_->done = true;
    knocker_->thread.join();
    delete knocker_;
    QFile::remove(path_);
}

bool NamedPipe::openedByAReader() const {
    return knocker_->found;
}

QString makeSpecialFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // Making a character device needs privilege; when mknod fails, a Unix socket file is made
    // instead. The returned word names the kind created.
    if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0) return QStringLiteral("устройство");
    // A socket's file stays when the socket is closed. Its address is short:
    // it is bound in its own folder.
    const QFileInfo info(path);
    const QByteArray local = QFile::encodeName(info.fileName());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    EXPECT_LT(size_t(local.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, local.constData(),
                std::min(size_t(local.size()), sizeof address.sun_path - 1));
    // Binding by the bare file name from within the target folder keeps the socket address short;
    // the working directory is process-wide and is restored right after the bind.
    const QString before = QDir::currentPath();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_TRUE(QDir::setCurrent(info.absolutePath()));
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << name.constData();
    QDir::setCurrent(before);
    ::close(fd);
    return QStringLiteral("сокет");
}

namespace {
// The file whose reads fail, while an UnreadableFile lives.
std::atomic<bool> g_unreadable{false};
// The file is identified by device and inode, so any path or descriptor to it matches.
dev_t g_unreadableDevice = 0;
ino_t g_unreadableInode = 0;
} // namespace

// The identity is stored before the flag is raised, so read never sees the flag paired with an old
// identity. The destructor only lowers the flag.
UnreadableFile::UnreadableFile(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    g_unreadableDevice = st.st_dev;
    g_unreadableInode = st.st_ino;
    g_unreadable = true;
}

UnreadableFile::~UnreadableFile() {
    g_unreadable = false;
}

// Only the effective set is changed, keeping the permitted set, so the destructor can restore the
// saved effective bits. changed_ is true only if capset succeeded.
PermissionsBind::PermissionsBind() {
    __user_cap_data_struct data[2] = {};
    if (!capabilities(data, false)) return;
    effective_ = data[0].effective;
    if ((effective_ & kPassOver) == 0) return;
    data[0].effective &= ~kPassOver;
    changed_ = capabilities(data, true);
}

PermissionsBind::~PermissionsBind() {
    if (!changed_) return;
    __user_cap_data_struct data[2] = {};
    if (!capabilities(data, false)) return;
    data[0].effective = effective_;
    capabilities(data, true);
}

// A forked child takes a non-blocking exclusive flock on its own descriptor, sends one byte on the
// pipe and then pauses until killed. The parent closes its write end first, so a child that exits
// before writing gives EOF instead of a hang.
LockHeldElsewhere::LockHeldElsewhere(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // Nothing but system calls in the child of a process with threads.
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) ::_exit(1);
        const char held = 1;
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    // If fork fails, child is negative, ok is false and pid_ stays negative, so release does
    // nothing.
    const bool ok = child > 0 && ::read(ready[0], &held, 1) == 1;
    ::close(ready[0]);
    pid_ = child;
    EXPECT_TRUE(ok) << "no other process holds the lock of " << name.constData();
}

// release can be called more than once: pid_ becomes -1 after the first.
void LockHeldElsewhere::release() {
    if (pid_ <= 0) return;
    // The lock goes with the process's last descriptor of the file: once it
    // has been waited for, the file is free.
    ::kill(pid_t(pid_), SIGKILL);
    ::waitpid(pid_t(pid_), nullptr, 0);
    pid_ = -1;
}

LockHeldElsewhere::~LockHeldElsewhere() {
    release();
}

// Returns the calling process's name with its trailing newline trimmed, or an empty string if it
// cannot be read.
QString LockHeldElsewhere::processName() {
    QFile comm(QStringLiteral("/proc/self/comm"));
    return comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : QString();
}

// Rewrites a scratch file until its change time differs from the first write, so later changes in
// dir carry a strictly later timestamp than changes before the call.
void pastFileClockTick(const QString& dir) {
    const QByteArray name = QFile::encodeName(dir + QStringLiteral("/.clock"));
    const auto touched = [&] {
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        struct stat st {};
        const bool ok = fd >= 0 && ::write(fd, "x", 1) == 1 && ::fstat(fd, &st) == 0;
        if (fd >= 0) ::close(fd);
        EXPECT_TRUE(ok) << name.constData();
        return ok ? std::pair(st.st_ctim.tv_sec, st.st_ctim.tv_nsec) : std::pair(time_t(0), long(0));
    };
    // The time of a change made now is at least that of any change before.
    const auto first = touched();
    // A zero second value marks a failed first write, which touched has already reported.
    if (first.first == 0) return;
    const QDeadlineTimer deadline(kHangBound);
    while (touched() == first) {
        if (deadline.hasExpired()) {
            ADD_FAILURE() << hangMessage("the file clock to move on");
            break;
        }
        std::this_thread::yield();
    }
    ::unlink(name.constData());
}

// Returns the child's exit status, 0 to 255, or -1 on any failure, including a child ended by a
// signal. For example, a VmSize of 200000 kB and 64 MiB of room bound the child's address space at
// 204800000 + 67108864 = 271908864 bytes.
int inMemoryBoundedChild(qint64 room, const std::function<int()>& work) {
    // The address space in use now, from the kernel's own count.
    qint64 used = 0;
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly)) return -1;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:")) used = line.mid(7).trimmed().split(' ').at(0).toLongLong() * 1024;
    }
    if (used <= 0) return -1;
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        const rlim_t bound = rlim_t(used + room);
        // The soft limit is only ever lowered: an existing limit below the bound is kept.
        if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > bound) limit.rlim_cur = bound;
        setrlimit(RLIMIT_AS, &limit);
        _exit(work());
    }
    int state = 0;
    if (waitpid(child, &state, 0) != child || !WIFEXITED(state)) return -1;
    return WEXITSTATUS(state);
}

} // namespace testsupport

// Every read of the program's and the libraries' in a test program comes here;
// only that of the file an UnreadableFile names fails.
extern "C" ssize_t read(int fd, void* buffer, size_t size) {
    // The flag is checked first, so fstat runs on each read only while an UnreadableFile lives.
    if (testsupport::g_unreadable) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_dev == testsupport::g_unreadableDevice &&
            st.st_ino == testsupport::g_unreadableInode) {
            errno = EIO;
            return -1;
        }
    }
    // All other reads go straight to the system call.
    return ::syscall(SYS_read, fd, buffer, size);
}
