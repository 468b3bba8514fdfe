#pragma once
// What a file on disk was when a window last read or wrote it: the name it
// was reached by, the file that name led to, and that file's identity (device,
// inode, change time), size and modification time. A save compares what it is
// about to write over with the stamp, so that neither a newer version another
// program put in place nor another file that happens to bear the name typed
// is overwritten without a question.
#include "platform/Cp1251.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

struct stat;

class FileStamp {
  public:
    FileStamp() = default;
    // The file at the path as it is now; no stamp when there is no regular file.
    static FileStamp of(const QString& path);
    // The file read through the path, by the status of the open file the
    // bytes were read from (fstat of its descriptor): the stamp of those
    // bytes, whatever has taken the name since.
    static FileStamp of(const QString& path, const struct stat& opened);

    bool isNull() const { return file_.isEmpty(); }
    // The same name leading to the same file, unchanged.
    bool operator==(const FileStamp&) const = default;

    // What a save to a path would write over.
    enum class Over {
        Nothing, // no file there: nothing to lose (or no file a question could keep)
        Own,     // the stamped file, reached by the same name, as it was
        Changed, // the stamped name, but its file changed, or the name leads elsewhere now
        Another, // a file (or a link) that is not the stamped one
    };
    struct Target {
        Over over = Over::Nothing;
        // The file the save replaces, links it must not follow already followed:
        // the stamped file through the link it was reached by, else the name
        // itself, a link there being replaced rather than written through.
        QString file;
    };
    Target target(const QString& path) const;

    // True when the path names the stamped file and it is as it was.
    bool unchangedOnDisk(const QString& path) const { return target(path).over == Over::Own; }

  private:
    QString entry_; // the name reached by: its folder with links resolved, the last part as it stands
    QString file_;  // the file it led to, every link resolved
    std::uint64_t device_ = 0, inode_ = 0;
    std::int64_t size_ = -1;
    std::int64_t modifiedNs_ = 0, changedNs_ = 0;
};

// Where a save to the path writes, once the user has agreed where a file
// would be lost: a file that another program changed since the stamp was
// taken, or another existing file, is replaced only on "Да" ("Нет" is the
// default). The check is made under the lock every save of the file takes,
// and the writer is given that lock, so that the file checked is the one
// replaced. No lock is held while the question waits for the user: once it is
// answered the lock is taken and the check made again, and what changed at
// the name meanwhile is asked about again. A wait for another save's lock
// keeps the window drawn and takes no input (the busy cursor), and `status`
// says what it waits for; a save that another program's save keeps waiting
// too long is refused with a message naming that program where the system
// tells it, the status saying first that the file was not saved. Nothing when
// the user keeps the file or the save is refused. The path returned is
// written with a link at it replaced, not followed (cp1251::AtLink::Replace);
// a save whose writer fails while lock.takenMeanwhile() (another save made
// the file it found missing) asks again.
struct SaveTarget {
    QString file;
    cp1251::SaveLock lock;
};
using SaveStatus = std::function<void(const QString& text)>;
std::optional<SaveTarget> fileToWrite(const FileStamp& stamp, const QString& path,
                                      const SaveStatus& status = {});

// A save of `path` through fileToWrite: `write` writes the file it is given
// under the lock, and `stamp` becomes the stamp of the file written while the
// lock is still held; where another program's save made the file this one
// found missing, it is asked about again.
enum class LockedSave {
    Saved,
    NotWritten,      // the user kept the file, or another save held it too long
    Failed,          // `write` failed; nothing stood at the name
    FailedOverAFile, // `write` failed; the file at the name is as it was
};
LockedSave saveUnderLock(FileStamp& stamp, const QString& path,
                         const std::function<bool(const QString& file, cp1251::SaveLock& lock)>& write,
                         const SaveStatus& status = {});
