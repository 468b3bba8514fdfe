#pragma once
// Windows-1251 text: the code page of the program's documents, lists, layouts
// and protocols. One codec for every such file; lines may end in CRLF or LF on
// reading and always end in CRLF on writing.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

struct stat;

namespace cp1251 {

QString decode(QByteArrayView bytes);
// Characters with no place in the code page become "?"; *lossy tells whether any did.
QByteArray encode(const QString& text, bool* lossy = nullptr);
// The same, appended to `out`; true when some character had no place.
bool encodeAppend(QStringView text, QByteArray& out);
// The same, into text.size() bytes at `out`.
bool encodeInto(QStringView text, char* out);

// Splits a decoded file into lines at CRLF or LF; a final line break gives no empty last line.
QStringList splitLines(const QString& text);

struct ReadResult {
    QStringList lines;
    QString error; // empty on success
    bool ok() const { return error.isEmpty(); }
};
// The program's own files of Windows-1251 (the default rows, the protocols):
// read whole, within the bound of the program's lists (textfile); a larger
// file is not read, and *error says why.
ReadResult readLines(const QString& path);
// `opened`, when given, gets the status of the open file read (outside::считать).
std::optional<QString> readText(const QString& path, QString* error = nullptr, struct stat* opened = nullptr);

// Writes the lines, each ended by CRLF, to a temporary file beside `path` and
// renames it over `path`: a failed write leaves the old file as it was.
bool writeLines(const QString& path, const QStringList& lines, QString* error = nullptr);
// Writes `text` as it stands (line breaks normalised to CRLF), same atomic rule.
bool writeText(const QString& path, const QString& text, QString* error = nullptr);
// Appends text (line breaks normalised to CRLF) without creating the file when `create` is false.
bool appendText(const QString& path, const QString& text, bool create, QString* error = nullptr);

QString toCrlf(const QString& text);
// The lines, each ended by CR LF.
QString crlfLines(const QStringList& lines);

// The lock every save of a file holds from the check of what it would write
// over (FileStamp) to the rename, so that the file the check saw is the file
// replaced: the lock of the file the name leads to, its own (flock), taken
// again on the file another save put in its place meanwhile. Where nothing
// stands at the name nothing is locked, and a save through the check takes
// the name only while it is free. A disk that gives no locks, or something at
// the name that is no file, is saved to as it was before there were locks.
class SaveLock {
  public:
    enum class State {
        Held,   // the file's lock is held
        Absent, // nothing at the name: a file that comes there meanwhile is not replaced
        Open,   // nothing to lock (no regular file there, or a disk without locks)
        Busy,   // another save holds the lock
    };
    // Takes the lock if no other save holds it.
    explicit SaveLock(const QString& path);
    SaveLock(SaveLock&& other) noexcept;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    SaveLock& operator=(SaveLock&&) = delete;
    ~SaveLock();
    // While another save holds the lock, waits for it a bounded time (`bound`,
    // else some seconds); false when it held it all that time. `pause` spends
    // each pause between tries (a window's caller keeps it drawn meanwhile);
    // without one the thread sleeps.
    using Pause = std::function<void(std::chrono::milliseconds)>;
    bool wait(std::optional<std::chrono::milliseconds> bound = std::nullopt, const Pause& pause = {});
    State state() const { return state_; }
    // The program holding the lock while it is Busy, as the system tells it
    // ("zvt, процесс 1234"); empty where it does not tell, or where it is this
    // very process.
    QString holder() const;
    // A regular file stood at the name when the lock was taken.
    bool fileThere() const { return fileThere_; }
    // Nothing stood at the name, and something does now: another save put it there.
    bool takenMeanwhile() const;

  private:
    void take(std::chrono::milliseconds wait, const Pause& pause = {});
    QByteArray path_;
    int fd_ = -1;
    State state_ = State::Open;
    bool fileThere_ = false;
};

// Replaces a file safely: the bytes go to a temporary file beside it, are
// flushed to the disk and renamed over `path` by commit(). The temporary file
// is hidden and named by the writer alone, created under a name no file held
// (".<start of the name>.<hash of the name>.<random>.zvttmp", 58 bytes at most
// whatever the length of the file's own name), so that no file of the user's
// is ever taken for it, and it is locked before it bears that name (where the
// disk makes no files without a name, under that name before anything is
// written: a save whose file a sweep took first begins again). What a
// save cut short left is removed by the next save of the same file (only the
// writer's own names of that file, and none that a save under way holds);
// a writer destroyed without commit() leaves none. The replaced file keeps its
// permissions; a new one gets `newMode` less the umask.
// A file that is read-only by its permissions (or that the user may not write)
// is not replaced: commit() fails and says so (readOnly() tells that case).
// A symbolic link at the path is followed, so that the file it names is
// replaced, unless the caller has the link itself replaced (a save that must
// not write through a link it did not open the file through). `reachedBy` is
// the name the user reached the file by when the caller has resolved it
// already: what saves under that name left is removed too.
// The rename is made under the file's SaveLock: the caller's, taken for its
// check of the file (`held`; a name that was free then is taken by commit()
// only while it still is), else the writer's own, waited for while another
// save holds it (commit() fails when it does all the time).
enum class AtLink { Follow, Replace };
class AtomicFile {
  public:
    explicit AtomicFile(const QString& path, unsigned newMode = 0666, AtLink atLink = AtLink::Follow,
                        const QString& reachedBy = QString(), const SaveLock* held = nullptr);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    void write(const char* data, qsizetype size);
    // Russian text of the failure in *error.
    bool commit(QString* error = nullptr);
    // The same for a file that must not be there yet: fails (EEXIST) rather
    // than replace one that another writer made meanwhile.
    bool commitNew(QString* error = nullptr);
    bool readOnly() const { return readOnly_; }

  private:
    const SaveLock* lock_ = nullptr;
    QByteArray path_, temporary_;
    int fd_ = -1;
    int errno_ = 0;
    bool readOnly_ = false;
    bool renaming_ = false; // errno_ is the rename's
    QString notAFile_;      // what stands in the file's place when it is neither a file nor a folder
    AtLink atLink_;
    bool finish(bool replace, QString* error);
    QString failure() const;
};
// A system error number as the program tells it (Russian for the usual ones),
// of a write or, with `reading`, of a read.
QString errorText(int number, bool reading = false);
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                         AtLink atLink = AtLink::Follow, const QString& reachedBy = QString(),
                         const SaveLock* held = nullptr);
// A name of the writer's temporary files of `path` that no file holds now (not made).
QString newTemporaryPathOf(const QString& path);
// The writer's temporary files of `path` there now (regular files only).
QStringList temporaryFilesOf(const QString& path);
// Removes what saves cut short left of the files of these names in `folder`
// (a save that may write any of several names clears them all).
void removeLeftoverTemporaries(const QString& folder, const QStringList& fileNames);

} // namespace cp1251
