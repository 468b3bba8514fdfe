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

namespace {

bool within(const QString& path, const QString& folder) {
    const QString p = QDir::cleanPath(path), f = QDir::cleanPath(folder);
    return p == f || p.startsWith(f + u'/');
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
    const QString visited = testsupport::freshDir(QStringLiteral("dialog-folder"));
    {
        QFileDialog dialog(nullptr, QStringLiteral("Открыть"), visited);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setDirectory(visited);
    }
    const QString ours = QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName();
    EXPECT_TRUE(within(ours, root));
    EXPECT_TRUE(QFileInfo::exists(ours)) << "the dialog kept its folder nowhere: " << ours.toStdString();
}
