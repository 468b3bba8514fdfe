#include "platform/FileStamp.h"

#include "platform/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <sys/stat.h>
#include <thread>

namespace {

// The name a path reaches a file by: the folders resolved, so that one folder
// reached two ways is one, and the last part kept, so that a link there stays
// the link it is.
QString entryOf(const QString& path) {
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty()) return QDir::cleanPath(info.absoluteFilePath());
    return folder.endsWith(u'/') ? folder + info.fileName() : folder + u'/' + info.fileName();
}

bool statOf(const QString& path, struct stat& st, bool followLink) {
    const QByteArray name = QFile::encodeName(path);
    return (followLink ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) == 0;
}

std::int64_t nanoseconds(const struct timespec& t) {
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

} // namespace

FileStamp FileStamp::of(const QString& path) {
    if (path.isEmpty()) return {};
    struct stat st {};
    const QString file = QFileInfo(entryOf(path)).canonicalFilePath();
    if (file.isEmpty() || !statOf(file, st, true)) return {};
    return of(path, st);
}

FileStamp FileStamp::of(const QString& path, const struct stat& st) {
    FileStamp stamp;
    if (path.isEmpty()) return stamp;
    const QString entry = entryOf(path);
    const QString file = QFileInfo(entry).canonicalFilePath();
    if (file.isEmpty() || !S_ISREG(st.st_mode)) return stamp;
    stamp.entry_ = entry;
    stamp.file_ = file;
    stamp.device_ = std::uint64_t(st.st_dev);
    stamp.inode_ = std::uint64_t(st.st_ino);
    stamp.size_ = std::int64_t(st.st_size);
    // Nanoseconds: two writes within one millisecond still differ where the
    // file system keeps the time that finely. The change time is set by the
    // system on every write and cannot be set back, so a file edited in place
    // with its modification time restored is still told.
    stamp.modifiedNs_ = nanoseconds(st.st_mtim);
    stamp.changedNs_ = nanoseconds(st.st_ctim);
    return stamp;
}

FileStamp::Target FileStamp::target(const QString& path) const {
    Target t;
    if (path.isEmpty()) return t;
    t.file = entryOf(path);
    struct stat st {};
    if (!statOf(t.file, st, false)) return t;
    const bool link = S_ISLNK(st.st_mode);
    // A folder, a pipe or a device is no file to replace: the writer refuses it.
    if (!link && !S_ISREG(st.st_mode)) return t;
    // The stamped name, or the stamped file itself by its own name: nothing
    // else is the file the window read or wrote.
    if (isNull() || (t.file != entry_ && (link || t.file != file_))) {
        t.over = Over::Another;
        return t;
    }
    // The stamped name: written through the links it was reached by while
    // they still lead to the stamped file; a name that leads elsewhere now is
    // itself replaced.
    const QString file = link ? QFileInfo(t.file).canonicalFilePath() : t.file;
    if (file != file_) {
        t.over = Over::Changed;
        return t;
    }
    t.file = file;
    const bool same = statOf(file, st, true) && S_ISREG(st.st_mode) && std::uint64_t(st.st_dev) == device_ &&
                      std::uint64_t(st.st_ino) == inode_ && std::int64_t(st.st_size) == size_ &&
                      nanoseconds(st.st_mtim) == modifiedNs_ && nanoseconds(st.st_ctim) == changedNs_;
    t.over = same ? Over::Own : Over::Changed;
    return t;
}

namespace {

// The pause between tries of a lock another save holds: spent on the window's
// events, so that it is drawn and its timers run, with no input taken. (Not a
// nested event loop: one would end at once once the application is told to
// quit.) A thread without the window's events sleeps.
void pauseDrawn(std::chrono::milliseconds pause) {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        std::this_thread::sleep_for(pause);
        return;
    }
    QTimer over;
    over.setSingleShot(true);
    over.start(pause);
    while (over.isActive())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

// Takes the lock of the file at `path`, waiting while another save holds it;
// false, with the status and a message saying so, when it held it too long.
bool lockTaken(cp1251::SaveLock& lock, const QString& path, const SaveStatus& status) {
    if (lock.state() != cp1251::SaveLock::State::Busy) return true;
    // "файл … сохраняет другая программа (zvt, процесс 1234)"
    const auto holding = [&] {
        const QString holder = lock.holder();
        return QStringLiteral("файл ") + path + QStringLiteral(" сохраняет другая программа") +
               (holder.isEmpty() ? QString() : QStringLiteral(" (") + holder + u')');
    };
    if (status) status(QStringLiteral("Ожидание: ") + holding() + QStringLiteral("..."));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lock.wait(std::nullopt, pauseDrawn);
    QApplication::restoreOverrideCursor();
    if (lock.state() != cp1251::SaveLock::State::Busy) return true;
    QString told = holding();
    told[0] = told[0].toUpper();
    if (status) status(QStringLiteral("Файл не сохранен."));
    dlg::message(told + QStringLiteral(". Сохранение отменено, повторите его позже."), dlg::Buttons::Ok,
                 dlg::Icon::Exclamation);
    return false;
}

} // namespace

std::optional<SaveTarget> fileToWrite(const FileStamp& stamp, const QString& path, const SaveStatus& status) {
    // What stood at the name when the user said "Да" to replacing it.
    std::optional<FileStamp> agreed;
    for (;;) {
        std::optional<cp1251::SaveLock> lock(std::in_place, path);
        if (!lockTaken(*lock, path, status)) return std::nullopt;
        const FileStamp::Target t = stamp.target(path);
        QString question;
        switch (t.over) {
        case FileStamp::Over::Nothing:
        case FileStamp::Over::Own:
            return SaveTarget{t.file, std::move(*lock)};
        case FileStamp::Over::Changed:
            question = QStringLiteral(" изменен другой программой после открытия. Заменить его?");
            break;
        case FileStamp::Over::Another:
            question = QStringLiteral(" уже существует. Заменить его?");
            break;
        }
        const FileStamp now = FileStamp::of(path);
        if (agreed && *agreed == now) return SaveTarget{t.file, std::move(*lock)};
        // The question waits without the lock: another program's save meanwhile
        // is not kept waiting for this user. What it changes is asked about anew.
        lock.reset();
        if (dlg::message(QStringLiteral("Файл ") + path + question, dlg::Buttons::YesNo,
                         dlg::Icon::Exclamation, 2) != dlg::Answer::Yes)
            return std::nullopt;
        agreed = now;
    }
}

LockedSave saveUnderLock(FileStamp& stamp, const QString& path,
                         const std::function<bool(const QString& file, cp1251::SaveLock& lock)>& write,
                         const SaveStatus& status) {
    for (;;) {
        std::optional<SaveTarget> target = fileToWrite(stamp, path, status);
        if (!target) return LockedSave::NotWritten;
        if (write(target->file, target->lock)) {
            // Stamped while the lock is held: the file stamped is this save's,
            // not one another program put there a moment after.
            stamp = FileStamp::of(path);
            return LockedSave::Saved;
        }
        if (!target->lock.takenMeanwhile())
            return target->lock.fileThere() ? LockedSave::FailedOverAFile : LockedSave::Failed;
    }
}
