#pragma once
// What a file on disk was when a window last read or wrote it: its size and
// modification time. A save compares the file with the stamp before it
// writes, so that a newer version another program put in its place is not
// overwritten without a question.
#include <QString>
#include <cstdint>

class FileStamp {
  public:
    FileStamp() = default;
    // The file at the path as it is now; no stamp when there is no file.
    static FileStamp of(const QString& path);

    bool isNull() const { return path_.isEmpty(); }
    // True when the stamp was taken of this path and the file there now has
    // another size or modification time. A file gone since, or another path,
    // holds nothing of the stamped file's to lose: false.
    bool changedOnDisk(const QString& path) const;
    // True when the stamp was taken of this path and the file there is as it was.
    bool unchangedOnDisk(const QString& path) const;

  private:
    QString path_; // absolute, symbolic links resolved
    std::int64_t size_ = -1;
    std::int64_t modifiedNs_ = 0;
};

// Asks before a save replaces a file another program changed since the stamp
// was taken: "Нет" (the default) keeps the file. True when the save may write.
bool mayReplaceFile(const FileStamp& stamp, const QString& path);
