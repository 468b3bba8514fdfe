#pragma once
// Seams of the file writer (cp1251::AtomicFile) for its tests: the few things
// a test cannot bring about on a working disk at will (a file system without
// nameless files or locks, a read-only disk, a sweep at a given moment of a
// save, a short wait for another save). Left unset, as the program leaves
// them, the writer does what it always does.
#include <QByteArray>
#include <QList>
#include <chrono>
#include <functional>
#include <optional>

namespace cp1251::seams {

enum class Step {
    NamelessFile, // a temporary file made without a name (O_TMPFILE)
    NamedFile,    // a temporary file made under its name (no nameless files)
    NamedLock,    // that file made, its lock not yet taken
    SaveLock,     // the lock of the file every save of it takes
    WriteAccess,  // the check that the file may be written
    SweepLock,    // a sweep's lock of a leftover
    Rename,       // the temporary file written and locked, about to take the file's name
};

struct Writer {
    // The random parts of the next temporary names, in turn; the generator's after them.
    QList<QByteArray> randomParts;
    // Called at each step; a number other than 0 makes the step fail with that error number.
    std::function<int(Step)> at;
    // How long a save waits for the lock another save of the file holds (SaveLock::wait).
    std::optional<std::chrono::milliseconds> lockWait;
};
Writer& writer();

} // namespace cp1251::seams
