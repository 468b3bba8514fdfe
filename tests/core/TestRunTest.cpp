// The test programs themselves: nothing a test does lands in the home of the
// user who runs them. Every test program has a home, a configuration, data and
// cache folders of its own run (tests/main.cpp), and Qt's own settings, as a
// file dialog's last folder, go there.
#include "testsupport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool within(const QString& path, const QString& folder) {
    const QString p = QDir::cleanPath(path), f = QDir::cleanPath(folder);
    return p == f || p.startsWith(f + u'/');
}

// What stands at the path: its change time, or -1 where nothing does.
long long changed(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return (long long)st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
}

} // namespace

TEST(TestRun, NothingATestWritesLandsInTheUsersHome) {
    const QString root = testsupport::home();
    ASSERT_FALSE(root.isEmpty());
    const QString places[] = {
        QDir::homePath(),
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
        QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName(),
    };
    for (const QString& place : places)
        EXPECT_TRUE(within(place, root)) << place.toStdString() << " is not in " << root.toStdString();

    // A file dialog keeps the folder it was last in, in Qt's own settings:
    // here those of the test program, not the user's.
    const passwd* user = ::getpwuid(::getuid());
    const QString usersOwn = user && user->pw_dir ? QString::fromLocal8Bit(user->pw_dir) +
                                                        QStringLiteral("/.config/QtProject.conf")
                                                  : QString();
    const long long before = usersOwn.isEmpty() ? -1 : changed(usersOwn);
    const QString visited = testsupport::freshDir(QStringLiteral("dialog-folder"));
    {
        QFileDialog dialog(nullptr, QStringLiteral("Открыть"), visited);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setDirectory(visited);
    }
    const QString ours = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    EXPECT_TRUE(within(ours, root));
    EXPECT_TRUE(QFileInfo::exists(ours)) << "the dialog kept its folder nowhere: " << ours.toStdString();
    if (!usersOwn.isEmpty()) EXPECT_EQ(changed(usersOwn), before) << usersOwn.toStdString() << " was written";
}
