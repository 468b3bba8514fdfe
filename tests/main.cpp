#include "core/Files.h"
#include "core/UserPaths.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Every test ends in the current folder it began in: a test that changes it
// (or code that does, as opening a plan does) leaves no other test depending
// on whether it ran first.
class CurrentFolderKept : public ::testing::EmptyTestEventListener {
    QString before_;
    void OnTestStart(const ::testing::TestInfo&) override { before_ = QDir::currentPath(); }
    void OnTestEnd(const ::testing::TestInfo&) override { QDir::setCurrent(before_); }
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tmp;
    // The temporary folder of this run and of every program it starts (a
    // copy of itself killed on purpose included) lies inside its own folder,
    // which goes when the run ends: a run leaves nothing behind.
    QDir(tmp.path()).mkpath(QStringLiteral("tmp"));
    qputenv("TMPDIR", (tmp.path() + QStringLiteral("/tmp")).toUtf8());
    qputenv("ZVT_HOME", tmp.path().toUtf8());
    // Nothing a test program does lands in the user's home: the home, the
    // configuration (Qt's own, as the file dialog's last folder), the data,
    // the cache and the state are folders of this run.
    qputenv("HOME", (tmp.path() + QStringLiteral("/home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (tmp.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (tmp.path() + QStringLiteral("/xdg")).toUtf8());
    qputenv("XDG_CACHE_HOME", (tmp.path() + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_STATE_HOME", (tmp.path() + QStringLiteral("/state")).toUtf8());
    for (const char* folder : {"home", "config", "xdg", "cache", "state"})
        QDir(tmp.path()).mkpath(QString::fromLatin1(folder));
    QApplication app(argc, argv);
    settings::useFile(tmp.path() + QStringLiteral("/settings/zvt.ini"));
    // Every test runs in a folder that holds the working folders of the program,
    // as a build folder the program was once started from does: a relative path
    // taken from the current folder instead of the program folder leads there.
    QTemporaryDir started;
    for (const QString& folder : РабочиеПапки())
        QDir(started.path()).mkpath(QFileInfo(folder).fileName());
    QDir::setCurrent(started.path());
    dlg::script::enable(true);
    // No test may launch a program of the desktop.
    УстановитьОткрыватель([](const QUrl&) { return true; });
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CurrentFolderKept);
    const int result = RUN_ALL_TESTS();
    // The settings written while their folder is there: the store would write
    // what is pending as it ends, after the folder is gone, and make it anew.
    settings::sync();
    return result;
}
