// A save tells a file another program changed since the window read or wrote
// it from the file as it left it, and asks before replacing such a file.
#include "platform/FileStamp.h"
#include "platform/Dialogs.h"
#include "testsupport.h"

#include <QDateTime>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The file's modification time moved by some milliseconds, its bytes kept.
void touch(const QString& path, int ms) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QDateTime t = f.fileTime(QFileDevice::FileModificationTime);
    ASSERT_TRUE(f.setFileTime(t.addMSecs(ms), QFileDevice::FileModificationTime));
}

} // namespace

TEST(FileStamp, TellsAChangedFileFromTheOneItStamped) {
    const QString dir = freshDir(QStringLiteral("stamp"));
    const QString path = dir + QStringLiteral("/план.zvt");
    const QString other = dir + QStringLiteral("/другой.zvt");
    const QString link = dir + QStringLiteral("/ссылка.zvt");
    struct Case {
        const char* what;
        std::function<void()> change; // what happens to the file after the stamp
        QString savedTo;              // the path the save goes to
        bool changed;
    };
    const Case cases[] = {
        {"left alone", [] {}, path, false},
        {"a colleague's newer version, longer", [&] { writeBytes(path, "plan, newer and longer"); }, path,
         true},
        {"the same size, written later", [&] { touch(path, 2000); }, path, true},
        {"written a millisecond later", [&] { touch(path, 1); }, path, true},
        {"an older version copied back with its old time", [&] { touch(path, -60000); }, path, true},
        {"deleted: nothing of it to lose", [&] { QFile::remove(path); }, path, false},
        {"another file of the same folder", [&] { writeBytes(other, "x"); }, other, false},
        {"reached through a link", [&] { writeBytes(path, "plan, newer"); }, link, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path, "plan");
        writeBytes(other, "other");
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(path, link));
        const FileStamp stamp = FileStamp::of(path);
        ASSERT_FALSE(stamp.isNull());
        c.change();
        EXPECT_EQ(stamp.changedOnDisk(c.savedTo), c.changed);
        // Stamped again, the file is as the stamp says.
        EXPECT_FALSE(FileStamp::of(c.savedTo).changedOnDisk(c.savedTo));
    }
    // No file, no stamp: a first save has nothing to ask about.
    EXPECT_TRUE(FileStamp::of(dir + QStringLiteral("/нет.zvt")).isNull());
    EXPECT_TRUE(FileStamp::of(dir).isNull());
    EXPECT_FALSE(FileStamp().changedOnDisk(path));
}

TEST(FileStamp, AChangedFileIsReplacedOnlyWhenTheUserSaysYes) {
    const QString path = freshDir(QStringLiteral("stamp-ask")) + QStringLiteral("/план.zvt");
    writeBytes(path, "plan");
    const FileStamp stamp = FileStamp::of(path);
    dlg::script::clear();
    EXPECT_TRUE(mayReplaceFile(stamp, path));
    EXPECT_TRUE(dlg::script::asked().empty());

    writeBytes(path, "plan, newer");
    for (const dlg::Answer a : {dlg::Answer::No, dlg::Answer::Yes}) {
        dlg::script::clear();
        dlg::script::answer(a);
        EXPECT_EQ(mayReplaceFile(stamp, path), a == dlg::Answer::Yes);
        ASSERT_EQ(dlg::script::asked().size(), 1u);
        const dlg::Asked& q = dlg::script::asked()[0];
        EXPECT_EQ(q.text, QStringLiteral("Файл ") + path +
                              QStringLiteral(" изменен другой программой после открытия. Заменить его?"));
        EXPECT_EQ(q.buttons, dlg::Buttons::YesNo);
        EXPECT_EQ(q.defaultButton, 2) << "a reflexive Enter keeps the colleague's version";
    }
    dlg::script::clear();
}
