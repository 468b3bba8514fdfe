#include "platform/FileStamp.h"

#include "platform/Dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

FileStamp FileStamp::of(const QString& path) {
    FileStamp stamp;
    const QString canonical = path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
    struct stat st {};
    if (canonical.isEmpty() || ::stat(QFile::encodeName(canonical).constData(), &st) != 0 ||
        !S_ISREG(st.st_mode))
        return stamp;
    stamp.path_ = canonical;
    stamp.size_ = std::int64_t(st.st_size);
    // Nanoseconds: two writes within one millisecond still differ where the
    // file system keeps the time that finely.
    stamp.modifiedNs_ = std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return stamp;
}

bool FileStamp::changedOnDisk(const QString& path) const {
    const FileStamp now = of(path);
    if (isNull() || now.isNull() || now.path_ != path_) return false;
    return now.size_ != size_ || now.modifiedNs_ != modifiedNs_;
}

bool FileStamp::unchangedOnDisk(const QString& path) const {
    const FileStamp now = of(path);
    return !isNull() && now.path_ == path_ && now.size_ == size_ && now.modifiedNs_ == modifiedNs_;
}

bool mayReplaceFile(const FileStamp& stamp, const QString& path) {
    if (!stamp.changedOnDisk(path)) return true;
    return dlg::message(QStringLiteral("Файл ") + path +
                            QStringLiteral(" изменен другой программой после открытия. Заменить его?"),
                        dlg::Buttons::YesNo, dlg::Icon::Exclamation, 2) == dlg::Answer::Yes;
}
