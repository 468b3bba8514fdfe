#include "platform/BoundedChild.h"

#include "platform/LargePages.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <new>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Set by a checking tool (sanitizer) when the program runs under one; absent otherwise.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace platform {

namespace {

// The exit code of a child whose work ran out of memory.
constexpr int kOutOfMemory = 3;

// The address space the process holds now, in bytes.
rlim_t addressSpaceNow() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    return rlim_t(statm.readLine().split(' ').value(0).toULongLong()) * rlim_t(sysconf(_SC_PAGESIZE));
}

bool writeAll(int fd, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// The result goes over the pipe after its length, so that the parent takes
// room for it once: grown as it came, it would be copied again and again,
// into memory that the child still shares and that is copied a page at a
// time as it is written.
bool writeResult(int fd, const std::string& data) {
    const std::uint64_t size = data.size();
    return writeAll(fd, reinterpret_cast<const char*>(&size), sizeof size) &&
           writeAll(fd, data.data(), data.size());
}

// Memory the program freed and takes again is shared with the child until it
// ends: each page of it written while the child runs would be copied first.
// The whole pages of the room are given back, to come anew on first write.
void freshPages(char* room, size_t size) {
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (uintptr_t(room) + page - 1) & ~(page - 1),
                    to = (uintptr_t(room) + size) & ~(page - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

[[noreturn]] void runChild(int fd, const std::function<std::string()>& work, rlim_t limit, int seconds) {
    if (const int null = open("/dev/null", O_RDWR); null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
    }
    // Handlers the program (or a checking tool, or a fuzzer) installed would
    // report the child's fault as its own: the child ends by the signal itself.
    for (const int s : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGTRAP, SIGALRM, SIGXCPU, SIGXFSZ, SIGINT,
                        SIGTERM, SIGUSR1, SIGUSR2})
        signal(s, SIG_DFL);
    // A checking tool that stops the child (its memory ran out under the
    // limit) ends it with a code of its own, without the program's callback.
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(nullptr);
    const rlimit memory{limit, limit};
    setrlimit(RLIMIT_AS, &memory);
    const rlimit cpu{rlim_t(seconds), rlim_t(seconds) + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    alarm(unsigned(seconds) + 5);
    try {
        _exit(writeResult(fd, work()) ? 0 : 1);
    } catch (const std::bad_alloc&) {
        _exit(kOutOfMemory);
    } catch (...) {
        _exit(1);
    }
}

} // namespace

ИтогДочернего ВыполнитьВДочернемПроцессе(const std::function<std::string()>& work, std::uint64_t extraBytes,
                                         int seconds) {
    ИтогДочернего r;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return r;
    const auto started = std::chrono::steady_clock::now();
    // A larger pipe: fewer turns between the two processes for a large result.
    fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
    rlim_t limit = addressSpaceNow() + rlim_t(extraBytes);
    // A limit the program runs under already is never raised, only lowered.
    if (rlimit now; getrlimit(RLIMIT_AS, &now) == 0 && now.rlim_cur != RLIM_INFINITY)
        limit = std::min(limit, now.rlim_cur);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return r;
    }
    if (pid == 0) {
        close(fds[0]);
        runChild(fds[1], work, limit, seconds);
    }
    close(fds[1]);
    // The length of the result, then the result read straight into its room.
    std::uint64_t size = 0;
    size_t sizeRead = 0;
    std::string out;
    size_t got = 0;
    bool whole = false; // the length and as many bytes came, and then the end
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds + 10);
    bool ended = false, timedOut = false;
    while (!ended) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, int(std::min<long long>(left, 1000)));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        char end;
        char* to = &end;
        size_t room = 1; // past the result: only its end (or bytes too many) can come
        if (sizeRead < sizeof size) {
            to = reinterpret_cast<char*>(&size) + sizeRead;
            room = sizeof size - sizeRead;
        } else if (got < out.size()) {
            to = out.data() + got;
            room = out.size() - got;
        }
        const ssize_t n = read(fds[0], to, room);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ended = true;
            whole = sizeRead == sizeof size && got == out.size();
        } else if (sizeRead < sizeof size) {
            sizeRead += size_t(n);
            // No result is larger than the memory the child was given.
            if (sizeRead == sizeof size) {
                if (size > limit) break;
                try {
                    out.reserve(size_t(size));
                } catch (const std::bad_alloc&) {
                    break;
                }
                freshPages(out.data(), out.capacity());
                largepages::prefer(out.data(), out.capacity());
                out.resize(size_t(size));
            }
        } else if (got < out.size()) {
            got += size_t(n);
        } else {
            break;
        }
    }
    close(fds[0]);
    if (!ended || timedOut) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    r.секунд = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (timedOut || (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGALRM))) {
        r.конец = ИтогДочернего::Конец::Время;
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == kOutOfMemory) {
        r.конец = ИтогДочернего::Конец::Память;
    } else if (ended && whole && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        r.конец = ИтогДочернего::Конец::Выполнено;
        r.данные = std::move(out);
    }
    return r;
}

QString секундДочернего(const ИтогДочернего& итог) {
    return QString::number(итог.секунд, 'f', 1).replace(u'.', u',') + QStringLiteral(" с");
}

} // namespace platform
